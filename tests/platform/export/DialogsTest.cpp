/*
 * Plays the user against the export and import dialogs, with a real server table on one side and
 * real files in a temporary folder on the other. A test first lays down the file choice and a
 * callback that will act on the dialog, and only then calls showModal() or runImport(), because
 * both are answered while they run. Exports are checked by reading the written file back; imports
 * by the returned result, the messages shown and the rows found in t_golongan. The table is shared
 * by the suite and emptied before each test.
 */
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/export/ExportDialog.h"
#include "platform/export/ImportDialog.h"
#include "platform/xlsx/Reader.h"
#include "platform/xlsx/Writer.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

class ExportImportDialogTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite()
    {
        // Only the name is kept for the suite; SetUp() uses it to connect anew for each test.
        database = testsupport::createScratchDatabase(QStringLiteral("exportdialogs"));
        db::Connection c(testsupport::paramsFor(database));
        // The constraints matter to the tests: the primary key produces the duplicate refusal, and
        // the default 'Y' shows whether an unmapped column was left out of the insert or written
        // as NULL.
        c.exec(QStringLiteral("CREATE TABLE t_golongan (KodeGol VARCHAR(10) NOT NULL PRIMARY KEY, "
                              "NamaGol VARCHAR(50) NULL, Batas DECIMAL(19,4) NULL, TglBuat DATE NULL, "
                              "Aktif VARCHAR(1) NULL DEFAULT 'Y') ENGINE=InnoDB"));
    }

    void SetUp() override
    {
        FormTest::SetUp();
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        // Rows of an earlier test would otherwise clash on the primary key or appear in
        // storedGroups().
        conn.exec(QStringLiteral("DELETE FROM t_golongan"));
    }

    // G01 holds a separator and G02 holds quotes, so both need quoting in CSV. The NULLs in G02
    // must come out as empty cells or empty fields.
    void fillGroups()
    {
        conn.exec(QStringLiteral("INSERT INTO t_golongan VALUES "
                                 "('G01', 'Baut; mur', 1500.5, '2024-01-31', 'Y'),"
                                 "('G02', 'Cat \"tembok\"', NULL, NULL, 'T')"));
    }

    // Gives one string per row with NULL spelled out, for example "G02|Lama|null|null|Y", so that
    // a NULL and an empty text differ. The ORDER BY keeps the comparison independent of storage
    // order.
    QStringList storedGroups()
    {
        db::Query q(conn, QStringLiteral("SELECT KodeGol, NamaGol, Batas, TglBuat, Aktif FROM t_golongan ORDER BY 1"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString());
            out << row.join(u'|');
        }
        return out;
    }

    dataexport::ImportSettings groupSettings() const
    {
        dataexport::ImportSettings s;
        s.table = QStringLiteral("t_golongan");
        // Larger than any workbook used here, so the rows of one import fit into a single batch.
        s.batchSize = 200;
        s.errorLogFolder = folder.path();
        return s;
    }

    // The titles differ in case from the table's columns, and "Lain" has no column there at all.
    // Cells are written as text, so amounts have to be parsed. A row may be shorter than the
    // titles; its remaining cells are simply absent.
    QString writeGroupWorkbook(const std::vector<QStringList> &rows)
    {
        const QString path = folder.filePath(QStringLiteral("groups.xlsx"));
        xlsx::Workbook book(path);
        xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Sheet 1"));
        sheet.writeHeaderRow(0, {QStringLiteral("KODEGOL"), QStringLiteral("namagol"), QStringLiteral("Batas"),
                                 QStringLiteral("Lain")});
        // Row 0 holds the titles, so data row r goes to sheet row r + 1.
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.writeText(int(r) + 1, c, rows[r][c]);
        book.close();
        return path;
    }

    static inline QString database;
    db::Connection conn;
    QTemporaryDir folder;
};

TEST_F(ExportImportDialogTest, ExportsASpreadsheetThatReadsBackAsTheDataset)
{
    fillGroups();
    // The expected cells are addressed by position, so the record order must be fixed.
    db::Query QryUmum(conn, QStringLiteral("Select * from t_golongan ORDER BY KodeGol"));
    QryUmum.open();

    const QString path = folder.filePath(QStringLiteral("golongan.xlsx"));
    chooseSaveFile(path);
    // The callback runs while the dialog is open. Spreadsheet is the format already chosen, and F9
    // both writes the file and opens it, unlike btnExport in the next test.
    answerDialog([this](QDialog &) {
        EXPECT_TRUE(widget<QRadioButton>(QStringLiteral("rbSpreadsheet"))->isChecked());
        press(Qt::Key_F9);
        return QDialog::Accepted;
    });
    dataexport::ExportDialog dialog(QryUmum);
    EXPECT_EQ(dialog.showModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.writtenFile(), path);
    EXPECT_EQ(openedFiles(), QStringList{path});

    xlsx::Reader reader(path);
    EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("Sheet 1")});
    const xlsx::SheetData sheet = reader.sheet(0);
    struct Expected {
        const char *ref;
        xlsx::CellType type;
        QVariant value;
    };
    // Row 1 carries the field names, so G01 is in row 2 and G02 in row 3. Amounts and dates must
    // arrive as number and date cells, not as text.
    const std::vector<Expected> cells{
        {"A1", xlsx::CellType::Text, QStringLiteral("KodeGol")},
        {"E1", xlsx::CellType::Text, QStringLiteral("Aktif")},
        {"A2", xlsx::CellType::Text, QStringLiteral("G01")},
        {"B2", xlsx::CellType::Text, QStringLiteral("Baut; mur")},
        {"C2", xlsx::CellType::Number, 1500.5},
        {"D2", xlsx::CellType::Date, QDate(2024, 1, 31)},
        {"E2", xlsx::CellType::Text, QStringLiteral("Y")},
        {"B3", xlsx::CellType::Text, QStringLiteral("Cat \"tembok\"")},
        {"C3", xlsx::CellType::Empty, QVariant()},
        {"D3", xlsx::CellType::Empty, QVariant()},
    };
    for (const Expected &e : cells) {
        const xlsx::Cell &cell = sheet.cell(QString::fromLatin1(e.ref));
        EXPECT_EQ(cell.type, e.type) << e.ref;
        // An invalid expected value means that only the cell type is compared.
        if (e.value.isValid()) {
            EXPECT_EQ(cell.value, e.value) << e.ref;
        }
    }
    // Both are zero-based: row 2 is the second record below the titles, column 4 is E.
    EXPECT_EQ(sheet.lastRow(), 2);
    EXPECT_EQ(sheet.lastColumn(), 4);
}

TEST_F(ExportImportDialogTest, ExportsCsvWithSemicolonsAndSavesOnly)
{
    fillGroups();
    db::Query QryUmum(conn, QStringLiteral("Select * from t_golongan ORDER BY KodeGol"));
    QryUmum.open();

    // The chosen name lacks the extension; the format's is added.
    const QString chosen = folder.filePath(QStringLiteral("golongan"));
    chooseSaveFile(chosen);
    answerDialog([this](QDialog &) {
        // The format has to be picked first, since the dialog starts on the spreadsheet.
        click(QStringLiteral("rbCsv"));
        click(QStringLiteral("btnExport"));
        return QDialog::Accepted;
    });
    dataexport::ExportDialog dialog(QryUmum);
    dialog.showModal();
    EXPECT_EQ(dialog.writtenFile(), chosen + QStringLiteral(".csv"));
    EXPECT_EQ(openedFiles(), QStringList());

    QFile file(chosen + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Amounts use a decimal comma and dates day/month/year. Inner quotes are doubled, and the two
    // NULLs of G02 leave three semicolons in a row.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("KodeGol;NamaGol;Batas;TglBuat;Aktif\r\n"
                             "G01;\"Baut; mur\";1500,5;31/01/2024;Y\r\n"
                             "G02;\"Cat \"\"tembok\"\"\";;;T\r\n"));
}

TEST_F(ExportImportDialogTest, ACancelledFileChoiceWritesNothing)
{
    db::MemTable empty;
    empty.addField(QStringLiteral("Kode"), db::FieldType::String);
    chooseSaveFile(QString());
    answerDialog([this](QDialog &) {
        click(QStringLiteral("btnExport"));
        // The cancelled choice has not ended the dialog, so it is closed explicitly.
        click(QStringLiteral("btnClose"));
        return QDialog::Rejected;
    });
    dataexport::ExportDialog dialog(empty);
    EXPECT_EQ(dialog.showModal(), QDialog::Rejected);
    EXPECT_EQ(dialog.writtenFile(), QString());
    EXPECT_EQ(openedFiles(), QStringList());
}

TEST_F(ExportImportDialogTest, ImportsTheMatchedColumnsAfterAPreview)
{
    // "1.500,5" is 1500.5 with a dot for thousands and a comma for decimals. The text "Null"
    // stands for a NULL, and the last field falls under "Lain", which is not imported.
    chooseOpenFile(writeGroupWorkbook({{"G01", "Baut", "1.500,5", "x"}, {"G02", "Null", "Null", "y"}}));
    answerDialog([this](QDialog &d) {
        auto &dialog = static_cast<dataexport::ImportDialog &>(d);
        EXPECT_EQ(widget<QComboBox>(QStringLiteral("map_KodeGol"))->currentText(), QStringLiteral("KODEGOL"));
        EXPECT_EQ(widget<QComboBox>(QStringLiteral("map_TglBuat"))->currentText(), QStringLiteral("(none)"));
        EXPECT_TRUE(widget<QCheckBox>(QStringLiteral("chkTitles"))->isChecked());
        // The preview has only the mapped columns, so index 2 is Batas.
        db::MemTable &preview = dialog.preview();
        EXPECT_EQ(preview.fieldNames(),
                  (QStringList{QStringLiteral("KodeGol"), QStringLiteral("NamaGol"), QStringLiteral("Batas")}));
        // Raw units are ten-thousandths: 15005000 / 10000 = 1500.5.
        EXPECT_EQ(preview.cell(0, 2).value<db::Currency>(), db::Currency::fromRaw(15005000));
        EXPECT_TRUE(preview.cell(1, 1).isNull());
        press(Qt::Key_F9);
        return QDialog::Accepted;
    });
    const auto result = dataexport::runImport(conn, groupSettings());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->succeeded());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Rows imported into t_golongan: 2.")});
    // Neither TglBuat nor Aktif is mapped, so TglBuat stays NULL and Aktif takes the table's 'Y'.
    EXPECT_EQ(storedGroups(), (QStringList{QStringLiteral("G01|Baut|1500.5|null|Y"),
                                           QStringLiteral("G02|null|null|null|Y")}));
}

TEST_F(ExportImportDialogTest, ARefusedRowIsToldWithTheServersMessage)
{
    conn.exec(QStringLiteral("INSERT INTO t_golongan (KodeGol, NamaGol) VALUES ('G02', 'Lama')"));
    chooseOpenFile(writeGroupWorkbook({{"G01", "Baut"}, {"G02", "Baru"}, {"G03", "Cat"}}));
    answerDialog([this](QDialog &) {
        // The user leaves the names out.
        widget<QComboBox>(QStringLiteral("map_NamaGol"))->setCurrentIndex(0);
        click(QStringLiteral("btnStart"));
        return QDialog::Accepted;
    });
    const auto result = dataexport::runImport(conn, groupSettings());
    ASSERT_TRUE(result.has_value());
    // Rows are counted from 1 below the titles: G02 is in sheet row 3 but is data row 2.
    EXPECT_EQ(result->failedRow, 2);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back().kind, ui::MessageKind::Error);
    EXPECT_EQ(messages().back().text,
              QStringLiteral("Row 2: Duplicate entry 'G02' for key 'PRIMARY'\nRows stored before it: 0."));
    // G01 came before the refused row in the same batch and must not remain either.
    EXPECT_EQ(storedGroups(), QStringList{QStringLiteral("G02|Lama|null|null|Y")});
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("error.log"))));
}

TEST_F(ExportImportDialogTest, ASheetWithoutDataRowsIsToldNotImportedAsZeroRows)
{
    chooseOpenFile(writeGroupWorkbook({}));
    answerDialog([this](QDialog &) {
        press(Qt::Key_F9);
        return QDialog::Rejected;
    });
    EXPECT_FALSE(dataexport::runImport(conn, groupSettings()).has_value());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back().kind, ui::MessageKind::Warning);
    EXPECT_TRUE(messages().back().text.endsWith(QStringLiteral("tidak berisi baris data untuk diimpor ..!")))
        << messages().back().text.toStdString();
    EXPECT_EQ(storedGroups(), QStringList());
}

TEST_F(ExportImportDialogTest, AnOldWorkbookOrACancelledChoiceImportsNothing)
{
    const QString xls = folder.filePath(QStringLiteral("barang.xls"));
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    f.close();

    // No dialog answer is prepared in this test, because neither call should get as far as showing
    // the dialog.
    chooseOpenFile(xls);
    EXPECT_FALSE(dataexport::runImport(conn, groupSettings()).has_value());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back().kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages().back().text.contains(QStringLiteral("cannot read")));
    // Without this the last check would still see the refusal of the first file.
    clearMessages();

    chooseOpenFile(QString());
    EXPECT_FALSE(dataexport::runImport(conn, groupSettings()).has_value());
    EXPECT_EQ(messages(), QList<testsupport::ShownMessage>());
}

} // namespace
