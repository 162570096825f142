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

#include "support/AppSession.h"
#include "support/FormTest.h"

#include <QTemporaryDir>

#include <memory>

namespace {

class MasterExcelTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        db::Connection &c = branch();
        c.exec(QStringLiteral("DELETE FROM tm_barang; DELETE FROM tb_saldoawal; DELETE FROM tm_golongan;"
                              "INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES ('I14', 'Sudah ada');"
                              "INSERT INTO tm_golongan (KodeGol, NamaGol, Aktif) VALUES ('G01', 'Sabun', 'Y')"));
        session = std::make_unique<testsupport::AppSession>(c.params());
        fields().PathAplikasi = folder.path();
        module().HakAkses = QStringLiteral("01");
    }

    void TearDown() override
    {
        FormTest::TearDown();
        session.reset();
    }

    static db::Connection &branch() { return branchDatabase(QStringLiteral("mexcel")); }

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

    QStringList column(const QString &sql)
    {
        db::Query q(branch(), sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    QTemporaryDir folder;
    app::MainFields &fields() { return session->fields(); }
    app::TDmodul &module() { return session->dm(); }

    std::unique_ptr<testsupport::AppSession> session;
};

TEST_F(MasterExcelTest, ItemImportKeepsTheBatchesBeforeARefusedRow)
{
    QList<QStringList> rows;
    for (int i = 1; i <= 25; ++i)
        rows << QStringList{QStringLiteral("I%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Barang %1").arg(i),
                            QStringLiteral("1.500,5")};
    chooseOpenFile(workbook({QStringLiteral("KodeBrg"), QStringLiteral("NamaBrg"), QStringLiteral("HargaRetail")},
                            rows));
    auto *form = host().open<masterdata::TFMasterBarang>();
    showWindow(form->window());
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
    EXPECT_EQ(column(QStringLiteral("SELECT HargaRetail FROM tm_barang WHERE KodeBrg = 'I01'")),
              QStringList{QStringLiteral("1500.5")});
    EXPECT_TRUE(column(QStringLiteral("SELECT KodeBrg FROM tb_saldoawal")).isEmpty());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().back().text.startsWith(QStringLiteral("Row 14: Duplicate entry 'I14'")))
        << messages().back().text.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("error.log"))));
}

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
    const xlsx::Reader reader(target);
    const xlsx::SheetData sheet = reader.sheet();
    EXPECT_EQ(sheet.cell(0, 0).value.toString(), QStringLiteral("KodeGol"));
    EXPECT_EQ(sheet.cell(1, 0).value.toString(), QStringLiteral("G01"));
    EXPECT_EQ(sheet.cell(1, 1).value.toString(), QStringLiteral("Sabun"));
    EXPECT_EQ(openedFiles(), QStringList{target});
}

} // namespace
