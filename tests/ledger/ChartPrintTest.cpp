// "Cetak Perkiraan": the chart of the chosen year on the statement layout
// and in the workbook.

#include "ledger/PrintPerkiraan.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"

#include "support/MasterFormTest.h"
#include "support/Workbooks.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ledger;

namespace {

// The rows go in out of code order, so the sorted rows expected below can only come from the
// print's own ordering. Code 1110 exists in 2026 and 2025, which shows a chart leaking in from the
// wrong year. The two sub accounts carry a fraction and a negative balance to exercise the number
// format.
constexpr auto kChart = R"SQL(
DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM mperkiraan;
INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK) VALUES
  (2026, '4100', 'PENDAPATAN', 0, 'False', 0, 'K'),
  (2026, '1110', 'KAS', 0, 'False', 1, 'D'),
  (2026, '111001', 'Kas Besar', 1250000.5, 'True', 2, 'D'),
  (2026, '111002', 'Kas Kecil', -1500.25, 'True', 2, 'D'),
  (2026, '1100', 'AKTIVA LANCAR', 0, 'False', 0, 'D'),
  (2025, '1110', 'KAS LAMA', 10, 'False', 1, 'D');
)SQL";

class ChartPrintTest : public testsupport::MasterFormTest {
protected:
    ChartPrintTest() : MasterFormTest(u"chartprint"_s) {}

    void prepareBranch() override { branch->exec(QString::fromUtf8(kChart)); }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 5, 20);
        fields().NamaPerusahaan = u"PT DREVANHOLT"_s;
    }

    // The detail rows of the one print job: code|name|balance.
    static QStringList printedRows(const report::Document &document)
    {
        // Pages and their bands are walked in print order, so comparing the list checks the
        // sequence of the rows as well as their text.
        QStringList rows;
        for (const report::Page &page : document.pages)
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                rows << band->text(u"qrkode_perk"_s) + u'|' + band->text(u"qrnama_perk"_s) + u'|'
                            + band->text(u"qrsaldo_awal"_s);
        return rows;
    }

    // Opens the window, sets the year and presses F8; the printed document.
    report::Document printYear(int year)
    {
        report::OutputRecorder recorder;
        TFPrintPerkiraan form;
        // The handler is registered before showModal, because the modal call returns only when the
        // window closes. The date checks, the key press and the button check therefore run while
        // the window is open.
        answerDialog([&](QDialog &) {
            EXPECT_EQ(form.dbTanggal->date(), QDate(2026, 5, 20));
            EXPECT_EQ(form.dbTanggal->text(), u"2026"_s);
            form.dbTanggal->setDate(QDate(year, 1, 1));
            press(Qt::Key_F8);
            EXPECT_TRUE(form.btnCetak->isEnabled());
            return int(QDialog::Rejected);
        });
        form.showModal();
        // A function that returns a value cannot use ASSERT macros, so a wrong job count is added
        // as a failure and an empty document is returned. This also keeps front() from being
        // called on an empty job list.
        if (recorder.jobs().size() != 1) {
            ADD_FAILURE() << "print jobs: " << recorder.jobs().size() << " " << messageTexts().join(u'|').toStdString();
            return {};
        }
        return recorder.jobs().front().document;
    }
};

TEST_F(ChartPrintTest, TheYearsAccountsPrintInCodeOrderSubAccountsIndentedNegativesInBrackets)
{
    const report::Document document = printYear(2026);
    // The stored 1250000.5 prints as 1.250.000,50 and -1500.25 as (1.500,25). Sub accounts get " -
    // " before the name, and the 2025 row is absent.
    EXPECT_EQ(printedRows(document), QStringList({u"1100|AKTIVA LANCAR|0,00"_s, u"1110|KAS|0,00"_s,
                                                  u"111001| - Kas Besar|1.250.000,50"_s,
                                                  u"111002| - Kas Kecil|(1.500,25)"_s, u"4100|PENDAPATAN|0,00"_s}));
    ASSERT_FALSE(document.pages.empty());
    const auto titles = document.pages.front().bandsOf(report::BandKind::Title);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front()->text(u"lblJudul"_s), u"MASTER PERKIRAAN"_s);
    EXPECT_EQ(titles.front()->item(u"lblPeriode"_s), nullptr);
}

TEST_F(ChartPrintTest, AYearWithoutAChartPrintsTheHeadingsOnly)
{
    // The chart holds no row for 2024, yet one page with its column headings is still expected.
    const report::Document document = printYear(2024);
    EXPECT_TRUE(printedRows(document).isEmpty());
    ASSERT_EQ(document.pages.size(), 1u);
    const auto titles = document.pages.front().bandsOf(report::BandKind::Title);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front()->text(u"lblkode_perk"_s), u"KODE PERKIRAAN"_s);
}

TEST_F(ChartPrintTest, TheRightButtonExportsTheSameRowsToAWorkbook)
{
    TFPrintPerkiraan form;
    answerDialog([&](QDialog &) {
        form.dbTanggal->setDate(QDate(2026, 1, 1));
        // The events go straight to the button with sendEvent, which handles them before it
        // returns. The press lists the right button as held and the release lists none, as Qt
        // reports a real click.
        const QPoint at = form.btnCetak->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, form.btnCetak->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, form.btnCetak->mapToGlobal(at), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.btnCetak, &press);
        QApplication::sendEvent(form.btnCetak, &release);
        return int(QDialog::Rejected);
    });
    form.showModal();
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    // A workbook may keep text in the shared strings and numbers in the sheet, so both parts are
    // joined and searched as one. The balance is looked for as the plain number -1500.25, not in
    // brackets.
    const std::string sheet = testsupport::part(openedFiles().front(), "xl/sharedStrings.xml")
                              + testsupport::part(openedFiles().front(), "xl/worksheets/sheet1.xml");
    for (const char *text : {"kode_perk", "nama_perk", "saldo_awal", " - Kas Kecil", "AKTIVA LANCAR", "-1500.25"})
        EXPECT_NE(sheet.find(text), std::string::npos) << text;
    EXPECT_EQ(sheet.find("KAS LAMA"), std::string::npos);
}

TEST_F(ChartPrintTest, TheLayoutRendersToPdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"perkiraan.pdf"_s);
    TFQrPerkiraan report;
    report.lblJudul = u"MASTER PERKIRAAN"_s;
    // The layout is filled without the print window, so its query needs both the SQL and the year
    // bound before the export.
    report.QryMasterPrint.setSql(chartPrintSql());
    report.QryMasterPrint.bind(u"tahun"_s, 2026);
    report.exportPdf(path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the signature %PDF, and the size check then rules out a file that
    // holds little more than that.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

} // namespace
