/*
 * Sends a small report to preview, printer and PDF and checks which job comes out and with which
 * pages. The fixture builds six rows and a layout that puts four of them on a page, so a plain job
 * has two pages. Tests of the job flow declare an OutputRecorder first and read its jobs after the
 * Output call; the PDF export test declares none and so meets the printer backend. The preview
 * tests drive a real dialog over LazyPages and wait for its window before they check it.
 */
#include "platform/db/MemTable.h"
#include "platform/report/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"

#include <QAction>
#include <QFile>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using namespace report;

namespace {

// A list of codes, four rows to a 40 mm page.
class OutputTest : public ::testing::Test {
protected:
    // The rows are posted and handed over as the "main" pipeline first, then the layout is set up
    // to match them. Tests that append rows later still see them in the page count, so the
    // pipeline reads the table itself.
    OutputTest()
    {
        m_rows.addField(QStringLiteral("Kode"), db::FieldType::String);
        for (const char *code : {"A1", "A2", "A3", "A4", "A5", "A6"}) {
            m_rows.append();
            m_rows.field(QStringLiteral("Kode")).setValue(code);
            m_rows.post();
        }
        m_data.setPipeline(QStringLiteral("main"), m_rows);

        m_layout.name = QStringLiteral("DaftarKode");
        m_layout.page = PageSetup::continuousPaper(60, 40);
        // With no margins the whole 40 mm carries detail bands of 10 mm: 40 / 10 = 4 rows a page,
        // and six rows give pages of 4 and 2.
        m_layout.page.margins = QMarginsF(0, 0, 0, 0);
        Element code;
        code.kind = ElementKind::Field;
        // The name is what codes() looks the text up by, while the source below names the data
        // field. A test can break the source and leave the name alone.
        code.name = QStringLiteral("Kode");
        code.rect = QRectF(0, 0, 30, 10);
        code.source = QStringLiteral("Kode");
        m_layout.detail.height = 10;
        m_layout.detail.elements = {code};
    }

    // Gives one string per page, its codes joined by spaces. A page without detail bands still
    // adds an empty string, so the list's length is the page count.
    static QStringList codes(const Document &document)
    {
        QStringList out;
        for (const Page &page : document.pages) {
            QStringList onPage;
            for (const PlacedBand *band : page.bandsOf(BandKind::Detail))
                onPage << band->text(QStringLiteral("Kode"));
            out << onPage.join(u' ');
        }
        return out;
    }

    static std::vector<std::string> jobs(const OutputRecorder &recorder)
    {
        std::vector<std::string> out;
        for (const OutputJob &job : recorder.jobs()) {
            const char *kind = job.kind == OutputKind::Preview ? "preview"
                               : job.kind == OutputKind::Print ? "print"
                                                               : "pdf";
            out.push_back(kind + (u' ' + job.target).toStdString());
        }
        return out;
    }

    // Declared before m_data, which reads it, and so destroyed after it.
    db::MemTable m_rows;
    Data m_data;
    Layout m_layout;
};

TEST_F(OutputTest, TheRecorderKeepsThePagesOfEveryJob)
{
    // Must stand before the Output calls, since it receives the jobs sent while it is alive.
    OutputRecorder recorder;

    Output::preview(m_layout, m_data, QStringLiteral("Daftar Kode"));
    Output::print(m_layout, m_data, QStringLiteral("EPSON-LX300"));
    Output::exportPdf(m_layout, m_data, QStringLiteral("/tmp/daftar.pdf"));

    EXPECT_THAT(jobs(recorder), ElementsAre("preview Daftar Kode", "print EPSON-LX300", "pdf /tmp/daftar.pdf"));
    for (const OutputJob &job : recorder.jobs()) {
        EXPECT_THAT(codes(job.document), ElementsAre("A1 A2 A3 A4", "A5 A6"));
        EXPECT_EQ(job.document.setup.paper, QSizeF(60, 40));
    }
}

TEST_F(OutputTest, APreviewWithoutATitleIsNamedAfterTheLayout)
{
    OutputRecorder recorder;

    Output::preview(m_layout, m_data);

    EXPECT_THAT(jobs(recorder), ElementsAre("preview DaftarKode"));
}

TEST_F(OutputTest, ALayoutFaultStopsTheJobBeforeItIsSent)
{
    OutputRecorder recorder;
    // The table has no such field, so the job fails while it is being laid out. The empty job list
    // then shows that nothing reached the backend.
    m_layout.detail.elements.front().source = QStringLiteral("KodeBarang");

    EXPECT_THROW(Output::print(m_layout, m_data, QStringLiteral("EPSON-LX300")), Error);
    EXPECT_TRUE(recorder.jobs().empty());
}

TEST_F(OutputTest, TheRecorderPutsThePreviousBackendBack)
{
    OutputRecorder outer;
    {
        // The inner recorder takes over until its block ends. Its destructor has to put the outer
        // one back, or the job "luar" would be lost to the outer list.
        OutputRecorder inner;
        Output::print(m_layout, m_data, QStringLiteral("dalam"));
        EXPECT_THAT(jobs(inner), ElementsAre("print dalam"));
    }
    Output::print(m_layout, m_data, QStringLiteral("luar"));
    EXPECT_THAT(jobs(outer), ElementsAre("print luar"));
}

TEST_F(OutputTest, ThePrinterBackendWritesAPdfFile)
{
    // Casting the pointer gives null for another backend, where casting the reference would throw.
    // The check also fails if an earlier recorder was left in place.
    ASSERT_NE(dynamic_cast<PrinterOutput *>(&Output::backend()), nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("DaftarKode.pdf"));

    Output::exportPdf(m_layout, m_data, path);

    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
}

// The preview lays out the page it shows, whatever the page count: the keys
// go to the last page and back without laying out those between.
TEST_F(OutputTest, ThePreviewShowsThePagesTheKeysGoTo)
{
    // Rows 7 to 400 join the fixture's six: 400 / 4 = 100 pages.
    for (int i = 7; i <= 400; ++i) {
        m_rows.append();
        m_rows.field(QStringLiteral("Kode")).setValue(QStringLiteral("A%1").arg(i));
        m_rows.post();
    }
    const Document whole = Engine::paginate(m_layout, m_data);
    LazyPages pages(m_layout, m_data);
    PreviewDialog preview(pages, QStringLiteral("Daftar Kode"));
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview, 2000));
    ASSERT_EQ(pages.count(), 100);
    // The 60 mm page fills the window's width, less the scroll bar.
    EXPECT_GT(preview.zoom() * 60, preview.width() * 0.8);
    EXPECT_EQ(preview.currentPage(), 0);
    ASSERT_TRUE(preview.shownPage());
    EXPECT_TRUE(*preview.shownPage() == whole.pages[0]);

    // Each step names the page expected after the key. Page Down on page 99 and Page Up on page 0
    // must stay where they are.
    const std::vector<std::pair<Qt::Key, int>> steps = {
        {Qt::Key_End, 99}, {Qt::Key_PageUp, 98}, {Qt::Key_PageDown, 99}, {Qt::Key_PageDown, 99},
        {Qt::Key_Home, 0}, {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 1},
    };
    for (const auto &[key, page] : steps) {
        QTest::keyClick(&preview, key);
        EXPECT_EQ(preview.currentPage(), page) << "after key " << key;
        ASSERT_TRUE(preview.shownPage());
        EXPECT_TRUE(*preview.shownPage() == whole.pages[size_t(page)]) << "page " << page + 1;
    }
    // The steps show four different pages: 0, 1, 98 and 99. The bound leaves room for some extra
    // layout but fails if all 100 pages are laid out.
    EXPECT_LT(pages.laidOut(), 40);
}

// The preview's tool bar shows all its buttons in a window of 1229 pixels
// (the main window's area on a 1366 x 768 screen): none hides behind the
// bar's overflow arrow, whatever the page count.
TEST_F(OutputTest, ThePreviewsToolBarFitsAWindowOf1229Pixels)
{
    // 4000 rows make 1000 pages, so the bar must also fit a page count of four digits.
    for (int i = 7; i <= 4000; ++i) {
        m_rows.append();
        m_rows.field(QStringLiteral("Kode")).setValue(QStringLiteral("A%1").arg(i));
        m_rows.post();
    }
    LazyPages pages(m_layout, m_data);
    PreviewDialog preview(pages, QStringLiteral("Daftar Kode"));
    QToolBar *bar = preview.findChild<QToolBar *>();
    ASSERT_NE(bar, nullptr);
    preview.resize(1229, 700);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview, 2000));
    EXPECT_LE(bar->sizeHint().width(), 1229);
    for (QAction *action : bar->actions()) {
        QWidget *button = bar->widgetForAction(action);
        // Separators are skipped, as are actions for which the bar has no widget.
        if (button && !action->isSeparator()) {
            EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
        }
    }
}

TEST_F(OutputTest, ThePrinterBackendRefusesAPrinterThatIsNotThere)
{
    // Qt would otherwise quietly print into a file nobody asked for.
    try {
        PrinterOutput().print(Engine::paginate(m_layout, m_data), QStringLiteral("Velmora-no-such-printer"));
        // Reached when print() returns normally. An exception of another type passes the handler
        // below and fails the test too.
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message().toStdString(), "report: no printer named \"Velmora-no-such-printer\"");
    }
}

} // namespace
