// F11 and F12 of the item and item-group masters: rows read from a workbook
// are appended in committed batches, and the whole table is exported.
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "masterdata/MasterBarang.h"
#include "masterdata/MasterGolongan.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MdiHost.h"
#include "platform/xlsx/Reader.h"
#include "platform/xlsx/Writer.h"

#include "support/MasterFormTest.h"

#include <QTemporaryDir>

#include <limits>

namespace {

// Drives the import and export handlers of the two master forms and checks what they leave in the
// database. Each test sets up the file chooser and the dialog callback first and calls the form's
// click handler afterwards, since the handler needs both answers while it runs. The results are
// then read back with column(), from the message list or from the exported workbook, so the
// outcome does not rest on what the form itself reports.
class MasterExcelTest : public testsupport::MasterFormTest {
protected:
    MasterExcelTest() : MasterFormTest(QStringLiteral("mexcel")) {}

    // I14 is stored beforehand so that an imported row can collide with it. G01 is the one group
    // that the import count and the export check build on. tb_saldoawal is emptied because a test
    // expects the item import to leave it without rows.
    void prepareBranch() override
    {
        branch->exec(QStringLiteral("DELETE FROM tm_barang; DELETE FROM tb_saldoawal; DELETE FROM tm_golongan;"
                                    "INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES ('I14', 'Sudah ada');"
                                    "INSERT INTO tm_golongan (KodeGol, NamaGol, Aktif) VALUES ('G01', 'Sabun', 'Y')"));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs against a folder that
        // could not be created.
        ASSERT_TRUE(folder.isValid());
        // The application path points into the temporary folder, which is where the refused import
        // is expected to leave error.log.
        fields().PathAplikasi = folder.path();
        dm().HakAkses = QStringLiteral("01");
    }

    // Writes the titles to row 0 and the data from row 1 on, with each cell as text, so a price
    // such as 1.500,5 reaches the import exactly as typed. The file name is fixed, so one test
    // works with one import file at a time.
    QString workbook(const QStringList &titles, const QList<QStringList> &rows)
    {
        xlsx::Workbook book(folder.filePath(QStringLiteral("impor.xlsx")));
        xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Impor"));
        sheet.writeHeaderRow(0, titles);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.writeText(r + 1, c, rows[r][c]);
        return book.close();
    }

    // Returns the first field of each result row in query order, and an empty list when nothing
    // matches. It queries the branch connection directly, not the form's dataset.
    QStringList column(const QString &sql)
    {
        db::Query q(*branch, sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    // The folder and its files are removed when the fixture is destroyed.
    QTemporaryDir folder;
};

// A refused row ends the import: its own batch is undone, earlier batches stay and later rows are
// not tried. With 25 rows in batches of ten, I01 to I10 are committed, I11 to I13 are undone with
// the failing I14, and I15 to I25 never arrive.
TEST_F(MasterExcelTest, ItemImportKeepsTheBatchesBeforeARefusedRow)
{
    QList<QStringList> rows;
    // The number is padded to two digits, so 1 becomes I01 and 14 becomes I14, the stored code.
    // Padding also makes ORDER BY on the code follow the row order.
    for (int i = 1; i <= 25; ++i)
        rows << QStringList{QStringLiteral("I%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Barang %1").arg(i),
                            QStringLiteral("1.500,5")};
    chooseOpenFile(workbook({QStringLiteral("KodeBrg"), QStringLiteral("NamaBrg"), QStringLiteral("HargaRetail")},
                            rows));
    auto *form = host().open<masterdata::TFMasterBarang>();
    showWindow(form->window());
    // The callback has to be in place before btnImportClick(), because it presses F9 while the
    // dialog is up.
    answerDialog([this](QDialog &) {
        press(Qt::Key_F9);
        return QDialog::Accepted;
    });
    form->btnImportClick();

    // Row 14 holds a code that is stored already: batches 1-10 stay, 11-13 go.
    EXPECT_EQ(column(QStringLiteral("SELECT KodeBrg FROM tm_barang WHERE KodeBrg <> 'I14' ORDER BY KodeBrg")),
              (QStringList{u"I01"_qs, u"I02"_qs, u"I03"_qs, u"I04"_qs, u"I05"_qs, u"I06"_qs, u"I07"_qs, u"I08"_qs,
                           u"I09"_qs, u"I10"_qs}));
    EXPECT_EQ(column(QStringLiteral("SELECT NamaBrg FROM tm_barang WHERE KodeBrg = 'I14'")),
              QStringList{QStringLiteral("Sudah ada")}); // refused, not updated
    // In the text 1.500,5 the dot groups thousands and the comma marks decimals, so the stored
    // value is 1500.5 and not 1.5.
    EXPECT_EQ(column(QStringLiteral("SELECT HargaRetail FROM tm_barang WHERE KodeBrg = 'I01'")),
              QStringList{QStringLiteral("1500.5")});
    EXPECT_TRUE(column(QStringLiteral("SELECT KodeBrg FROM tb_saldoawal")).isEmpty());
    ASSERT_FALSE(messages().isEmpty());
    // The number in the message counts data rows: I14 is data row 14, although the heading puts it
    // on sheet row 15.
    EXPECT_TRUE(messages().back().text.startsWith(QStringLiteral("Row 14: Duplicate entry 'I14'")))
        << messages().back().text.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("error.log"))));
}

// Each case puts one bad row between two good ones. All three fall into the same batch, so the
// good first row must vanish too and I14 is all that remains.
TEST_F(MasterExcelTest, ItemImportRefusesAValueItsColumnCannotHoldWithTheRowNumber)
{
    struct Case {
        const char *what;
        QStringList second;   // KodeBrg, NamaBrg, HargaRetail, Aktif, StockMin of data row 2
        QString message;      // how the closing message starts
    };
    const QString beyond = QStringLiteral("Nilai melebihi batas perhitungan (\u00b1 922.337.203.685.477) ..!");
    // Two kinds of refusal are covered. Messages that name a cell give its sheet position: data
    // row 2 lies on sheet row 3 below the heading, so HargaRetail, the third column, is C3 and
    // KodeBrg is A3. The others carry the server's wording for the column, as for 3000000000,
    // which exceeds the INT maximum of 2147483647. A code of two spaces counts as empty.
    const Case cases[] = {
        {"a word for the active flag", {u"I02"_qs, u"Mur"_qs, u"10"_qs, u"Tidak"_qs, u"1"_qs},
         u"Row 2: Data too long for column 'Aktif'"_qs},
        {"a code of 25 characters", {u"I0200000000000000000000002"_qs, u"Mur"_qs, u"10"_qs, u"Y"_qs, u"1"_qs},
         u"Row 2: Data too long for column 'KodeBrg'"_qs},
        {"a blank code", {u"  "_qs, u"Mur"_qs, u"10"_qs, u"Y"_qs, u"1"_qs},
         u"Row 2: Column KodeBrg, cell A3: KodeBrg tidak boleh kosong ..!"_qs},
        {"a minimum stock beyond INT", {u"I02"_qs, u"Mur"_qs, u"10"_qs, u"Y"_qs, u"3000000000"_qs},
         u"Row 2: Out of range value for column 'StockMin'"_qs},
        {"a price beyond an amount", {u"I02"_qs, u"Mur"_qs, u"930000000000000"_qs, u"Y"_qs, u"1"_qs},
         u"Row 2: Column HargaRetail, cell C3: 930000000000000: "_qs + beyond},
        {"a price that is no number", {u"I02"_qs, u"Mur"_qs, u"nan"_qs, u"Y"_qs, u"1"_qs},
         u"Row 2: Column HargaRetail, cell C3: nan is not a number"_qs},
    };
    // Numbers are written as number cells, as a spreadsheet program keeps them.
    const auto numbersWorkbook = [this](const QStringList &titles, const QList<QStringList> &rows) {
        xlsx::Workbook book(folder.filePath(QStringLiteral("impor.xlsx")));
        xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Impor"));
        sheet.writeHeaderRow(0, titles);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                bool number = false;
                const double n = rows[r][c].toDouble(&number);
                if (number || rows[r][c] == u"nan"_qs)
                    sheet.writeNumber(r + 1, c, number ? n : std::numeric_limits<double>::quiet_NaN());
                else
                    sheet.writeText(r + 1, c, rows[r][c]);
            }
        }
        return book.close();
    };
    auto *form = host().open<masterdata::TFMasterBarang>();
    showWindow(form->window());
    // The same form serves all cases, so each one after the first also shows that a refused import
    // leaves the form able to run another.
    for (const Case &c : cases) {
        chooseOpenFile(numbersWorkbook({u"KodeBrg"_qs, u"NamaBrg"_qs, u"HargaRetail"_qs, u"Aktif"_qs, u"StockMin"_qs},
                                       {{u"I01"_qs, u"Baut"_qs, u"12"_qs, u"Y"_qs, u"2"_qs}, c.second,
                                        {u"I03"_qs, u"Ring"_qs, u"5"_qs, u"N"_qs, u"0"_qs}}));
        answerDialog([this](QDialog &) {
            press(Qt::Key_F9);
            return QDialog::Accepted;
        });
        form->btnImportClick();
        // back() on an empty list is undefined, so a missing message must stop the test here.
        ASSERT_FALSE(messages().isEmpty()) << c.what;
        EXPECT_EQ(messages().back().kind, ui::MessageKind::Error) << c.what;
        EXPECT_TRUE(messages().back().text.startsWith(c.message)) << c.what << ": "
                                                                 << messages().back().text.toStdString();
        // The refused row's batch goes with it; nothing cut or clamped is kept.
        EXPECT_EQ(column(QStringLiteral("SELECT KodeBrg FROM tm_barang ORDER BY KodeBrg")), QStringList{u"I14"_qs})
            << c.what;
        // Outside strict mode MySQL shortens or clamps such values with a mere warning. The
        // session the application uses must therefore still have the expected mode after a refused
        // import.
        db::Query mode(dm().dbMydac, QStringLiteral("SELECT @@SESSION.sql_mode"));
        mode.open();
        EXPECT_EQ(mode.field(0).asString(), QString::fromLatin1(db::kSessionSqlMode)) << c.what;
    }
}

// The loop makes 150 groups, G002 to G151, none equal to the seeded G01, so the table must end at
// 151 rows. The form was opened before the import, so the same count in QGrid shows that its
// dataset was read again.
TEST_F(MasterExcelTest, GroupImportStoresEveryRowAndRefreshesTheGrid)
{
    QList<QStringList> rows;
    for (int i = 2; i <= 151; ++i)
        rows << QStringList{QStringLiteral("G%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Golongan %1").arg(i),
                            QStringLiteral("Y")};
    chooseOpenFile(workbook({QStringLiteral("KodeGol"), QStringLiteral("NamaGol"), QStringLiteral("Aktif")}, rows));
    auto *form = host().open<masterdata::TFMasterGolongan>();
    showWindow(form->window());
    answerDialog([this](QDialog &) {
        press(Qt::Key_F9);
        return QDialog::Accepted;
    });
    form->btnImportClick();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tm_golongan")), QStringList{QStringLiteral("151")});
    EXPECT_EQ(form->QGrid.recordCount(), 151);
}

// The seeded G01 must come back as the first data row beneath the field names, and the finished
// file must be opened exactly once.
TEST_F(MasterExcelTest, ExportWritesTheWholeTable)
{
    const QString target = folder.filePath(QStringLiteral("golongan.xlsx"));
    chooseSaveFile(target);
    auto *form = host().open<masterdata::TFMasterGolongan>();
    showWindow(form->window());
    answerDialog([this](QDialog &) {
        click(QStringLiteral("btnExport"));
        return QDialog::Accepted;
    });
    form->btnExportClick();
    ASSERT_TRUE(QFile::exists(target));
    // The file is parsed again from disk after the handler returns, so the check covers what was
    // really saved.
    const xlsx::Reader reader(target);
    const xlsx::SheetData sheet = reader.sheet();
    EXPECT_EQ(sheet.cell(0, 0).value.toString(), QStringLiteral("KodeGol"));
    EXPECT_EQ(sheet.cell(1, 0).value.toString(), QStringLiteral("G01"));
    EXPECT_EQ(sheet.cell(1, 1).value.toString(), QStringLiteral("Sabun"));
    EXPECT_EQ(openedFiles(), QStringList{target});
}

} // namespace
