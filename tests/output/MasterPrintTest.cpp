// The base window and the base layout of the accounting statements, as a
// statement built on them uses them.

#include "output/MasterPrint.h"
#include "output/QrMasterPrint.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"

#include "support/FormTest.h"

#include <QLabel>
#include <QPushButton>

using output::TFMasterPrint;
using output::TFQrMasterPrint;

namespace {

// A statement as subsystems 8 and 9 build them: a column title, one field
// per row and a total.
class TFQrContoh : public TFQrMasterPrint {
public:
    // Fills the bands and labels of the base before anything is previewed. The three header labels
    // are left alone here, because the base takes them from the main window unless KeepHeader is
    // set.
    explicit TFQrContoh(db::Connection &connection) : TFQrMasterPrint(connection)
    {
        reportName = QStringLiteral("Contoh");
        report::Element title;
        // The element's name is the key by which the tests later find it in a placed band with
        // text() or item().
        title.name = QStringLiteral("JudulKode");
        title.text = QStringLiteral("KODE PERKIRAAN");
        title.rect = QRectF(0, 0, 60, 5);
        ColumnHederBand.height = 6;
        ColumnHederBand.elements.push_back(title);

        report::Element kode;
        kode.kind = report::ElementKind::Field;
        kode.name = QStringLiteral("Kode");
        // The source must match the alias "Kode" in the SELECT of previewed(); renaming one side
        // alone would leave the field without its column.
        kode.source = QStringLiteral("Kode");
        kode.rect = QRectF(0, 0, 60, 5);
        DetailBand.height = 5;
        DetailBand.elements.push_back(kode);
        lblJudul = QStringLiteral("MASTER PERKIRAAN");
        lblPeriode = QStringLiteral("Tahun 2025");
        lblKota_tdtgn = QStringLiteral("Bandung, 31 Desember 2025");
        lblJabatan_tdtgn = QStringLiteral("Pimpinan");
        lblNama_tdtgn = QStringLiteral("Budi");
    }
};

// Gives the statements a main window to read the company from and a branch database to query.
class MasterPrintTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        fields.NamaPerusahaan = QStringLiteral("PT VELMORA JAYA");
        fields.AlamatPerusahaan = QStringLiteral("Jl. Merdeka 10, Bandung");
        fields.TeleponPerusahaan = QStringLiteral("022-1234567");
        // The global points at a member of the fixture, so TearDown has to clear it before the
        // fixture is destroyed and the address goes stale.
        app::FUtama = &fields;
    }

    void TearDown() override
    {
        app::FUtama = nullptr;
        FormTest::TearDown();
    }

    db::Connection &branch() { return branchDatabase(QStringLiteral("labels")); }

    // The statement over `rows` account codes, as the preview gets it.
    report::Document previewed(TFQrContoh &statement, int rows)
    {
        // seq_1_to_1000 is a virtual sequence table of MariaDB, so no rows need inserting. Row 7
        // comes out as K0007; `rows` of 0 gives an empty result, and more than 1000 gives no
        // further rows.
        statement.QryMasterPrint.setSql(QStringLiteral("SELECT CONCAT('K', LPAD(seq, 4, '0')) AS Kode "
                                                       "FROM seq_1_to_1000 WHERE seq <= :rows ORDER BY seq"));
        statement.QryMasterPrint.bind(QStringLiteral("rows"), rows);
        // The recorder has to exist before preview() runs, since it is what holds the job
        // afterwards.
        report::OutputRecorder recorder;
        statement.preview();
        // ADD_FAILURE does not leave the function, and front() on an empty list is undefined, so
        // an empty document is returned. The callers notice it by their check of the pages.
        if (recorder.jobs().empty()) {
            ADD_FAILURE() << "nothing went to the preview";
            return {};
        }
        // The job is filed under the statement's reportName.
        EXPECT_EQ(recorder.jobs().front().target, "Contoh");
        return recorder.jobs().front().document;
    }

    app::MainFields fields;
};

// Finds the first band of a kind on a page, or null when the page has none. The result points at a
// band rather than copying it, so callers keep the document in a local variable while they use it.
const report::PlacedBand *band(const report::Page &page, report::BandKind kind)
{
    const auto bands = page.bandsOf(kind);
    return bands.empty() ? nullptr : bands.front();
}

TEST_F(MasterPrintTest, TheWindowHasTheTitleAndTheTwoButtons)
{
    TFMasterPrint form;
    // The ampersand stays in the text of a Qt button; it marks the letter of the shortcut and is
    // not drawn.
    EXPECT_EQ(form.btnCetak->text(), "F8 - &Cetak");
    EXPECT_EQ(form.btnKeluar->text(), "F10 - &Keluar");
    EXPECT_EQ(form.lblForm->objectName(), "lblForm");
    EXPECT_NE(form.findChild<QWidget *>(QStringLiteral("FlatPanel1")), nullptr);
    EXPECT_NE(form.findChild<QLabel *>(QStringLiteral("Image1")), nullptr);
}

TEST_F(MasterPrintTest, F8PrintsThroughTheDescendantAndF10Closes)
{
    TFMasterPrint form;
    int printed = 0;
    QObject::connect(form.btnCetak, &QPushButton::clicked, [&printed] { ++printed; });
    // The answer is set up before showModal(), because that call blocks until the dialog is
    // closed. F8 must leave the window open, so that F10 can be tried in the same run.
    answerDialog([&](QDialog &) {
        press(Qt::Key_F8);
        EXPECT_EQ(printed, 1);
        press(Qt::Key_F10);
        EXPECT_FALSE(form.isVisible());
        return int(QDialog::Rejected);
    });
    form.showModal();
}

TEST_F(MasterPrintTest, TheHeaderCarriesTheCompanyOfTheMainWindow)
{
    TFQrContoh statement(branch());
    const report::Document document = previewed(statement, 3);
    ASSERT_FALSE(document.pages.empty());
    const report::PlacedBand *header = band(document.pages[0], report::BandKind::PageHeader);
    ASSERT_NE(header, nullptr);
    // The labels do not hold what their names suggest: lblGroupPT shows the company name,
    // lblNamaPT the address and lblAlamat the telephone number.
    EXPECT_EQ(header->text(QStringLiteral("lblGroupPT")), "PT VELMORA JAYA");
    EXPECT_EQ(header->text(QStringLiteral("lblNamaPT")), "Jl. Merdeka 10, Bandung");
    EXPECT_EQ(header->text(QStringLiteral("lblAlamat")), "022-1234567");
    const report::PlacedBand *title = band(document.pages[0], report::BandKind::Title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(QStringLiteral("lblJudul")), "MASTER PERKIRAAN");
    EXPECT_EQ(title->text(QStringLiteral("lblPeriode")), "Tahun 2025");
    EXPECT_GT(title->top, header->top);
}

TEST_F(MasterPrintTest, KeepHeaderPrintsTheCallersTexts)
{
    TFQrContoh statement(branch());
    // With the flag set, the texts assigned below must survive the preview instead of being
    // replaced by those of `fields`.
    statement.KeepHeader = true;
    statement.lblGroupPT = QStringLiteral("KONSOLIDASI");
    statement.lblNamaPT = QStringLiteral("Semua Cabang");
    // A null string has to print as an empty line, not fall back to the telephone number.
    statement.lblAlamat = QString();
    const report::Document document = previewed(statement, 1);
    ASSERT_FALSE(document.pages.empty());
    const report::PlacedBand *header = band(document.pages[0], report::BandKind::PageHeader);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(QStringLiteral("lblGroupPT")), "KONSOLIDASI");
    EXPECT_EQ(header->text(QStringLiteral("lblNamaPT")), "Semua Cabang");
    EXPECT_EQ(header->text(QStringLiteral("lblAlamat")), "");
}

TEST_F(MasterPrintTest, TheColumnHeaderFollowsTheTitleAndStartsEveryContinuedPage)
{
    TFQrContoh statement(branch());
    // 120 rows of height 5 need 600 units for the details alone, which is meant to force at least
    // one page break.
    const report::Document document = previewed(statement, 120);
    ASSERT_GE(document.pages.size(), 2u);
    for (const report::Page &page : document.pages) {
        SCOPED_TRACE(page.number);
        const report::PlacedBand *columns = band(page, report::BandKind::GroupHeader);
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->text(QStringLiteral("JudulKode")), "KODE PERKIRAAN");
        // Only page 1 has the title band, so there the column header hangs below the title; on
        // later pages it hangs directly below the page header.
        const report::PlacedBand *above = band(page, page.number == 1 ? report::BandKind::Title
                                                                         : report::BandKind::PageHeader);
        ASSERT_NE(above, nullptr);
        // The positions are sums of floating-point heights, hence a tolerance instead of an exact
        // comparison.
        EXPECT_NEAR(columns->top, above->top + above->height, 1e-6);
        const report::PlacedBand *footer = band(page, report::BandKind::PageFooter);
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->text(QStringLiteral("QRSysData2")), QString::number(page.number));
    }
    const report::PlacedBand *summary = band(document.pages.back(), report::BandKind::Summary);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(QStringLiteral("lblKota_tdtgn")), "Bandung, 31 Desember 2025");
    EXPECT_EQ(summary->text(QStringLiteral("lblJabatan_tdtgn")), "Pimpinan");
    EXPECT_EQ(summary->text(QStringLiteral("lblNama_tdtgn")), "Budi");
}

TEST_F(MasterPrintTest, AStatementWithoutRowsPrintsItsHeadings)
{
    TFQrContoh statement(branch());
    const report::Document document = previewed(statement, 0);
    ASSERT_EQ(document.pages.size(), 1u);
    const report::PlacedBand *title = band(document.pages[0], report::BandKind::Title);
    ASSERT_NE(title, nullptr);
    // Without a row there is no group header to carry the column titles, so they are expected
    // inside the title band.
    EXPECT_EQ(title->text(QStringLiteral("JudulKode")), "KODE PERKIRAAN");
    EXPECT_TRUE(document.pages[0].rows(report::BandKind::Detail).empty());
    EXPECT_NE(band(document.pages[0], report::BandKind::Summary), nullptr);
    EXPECT_NE(band(document.pages[0], report::BandKind::PageFooter), nullptr);
}

TEST_F(MasterPrintTest, ADescendantLeavesOutThePeriodAndTheSignatures)
{
    TFQrContoh statement(branch());
    statement.removeElement(QStringLiteral("lblPeriode"));
    // An empty band in place of the signature band makes the whole summary disappear, which the
    // last check confirms.
    statement.QRChildBand1 = {};
    const report::Document document = previewed(statement, 2);
    ASSERT_FALSE(document.pages.empty());
    const report::PlacedBand *title = band(document.pages[0], report::BandKind::Title);
    ASSERT_NE(title, nullptr);
    // item() tells a removed element, which is null, from one that is still there with a blank
    // text.
    EXPECT_EQ(title->item(QStringLiteral("lblPeriode")), nullptr);
    EXPECT_EQ(band(document.pages.back(), report::BandKind::Summary), nullptr);
}

} // namespace
