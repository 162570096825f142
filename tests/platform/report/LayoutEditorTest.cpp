/*
 * Drives the layout editor as a user would, by typing in its text box and clicking its buttons,
 * and checks the preview, the status line, the message boxes and the layout file on disk. The
 * fixture builds a small stock report in code, with its data and a file path in a temporary
 * folder. A test calls open() to show the editor on these, and a test that needs a saved file
 * writes it before that call. After an edit the preview follows only when the refresh timer runs
 * out or refresh() is called.
 */
#include "platform/db/MemTable.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "support/FormTest.h"
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>

using namespace report;

namespace {

class LayoutEditorTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // Only a path at this point: nothing here creates the folders below the temporary one, so
        // saving has to.
        m_folder = m_dir.filePath(QStringLiteral("Report/Stok"));
        m_path = layoutFilePath(m_folder, QStringLiteral("LapStok"));

        m_rows.addField(QStringLiteral("Kode"), db::FieldType::String);
        // The twelve rows are chosen with the page size below. A page is 50 high and the title and
        // each row take 10, so page 1 holds the title and rows 0 to 3, page 2 rows 4 to 8 and page
        // 3 rows 9 to 11. Changing the count, a height or a margin changes the page labels and
        // rows that the tests expect.
        for (int i = 1; i <= 12; ++i) {
            m_rows.append();
            m_rows.field(QStringLiteral("Kode")).setValue(QStringLiteral("B%1").arg(i));
            m_rows.post();
        }
        m_data.setPipeline(QStringLiteral("main"), m_rows);

        m_builtIn.name = QStringLiteral("LapStok");
        m_builtIn.page = PageSetup::continuousPaper(80, 50);
        m_builtIn.page.margins = QMarginsF(0, 0, 0, 0);
        Element title;
        title.name = QStringLiteral("Judul");
        title.rect = QRectF(0, 0, 80, 10);
        title.text = QStringLiteral("LAPORAN STOK");
        m_builtIn.title.height = 10;
        m_builtIn.title.elements = {title};
        Element code;
        code.kind = ElementKind::Field;
        code.name = QStringLiteral("Kode");
        code.rect = QRectF(0, 0, 40, 10);
        code.source = QStringLiteral("Kode");
        m_builtIn.detail.height = 10;
        m_builtIn.detail.elements = {code};
    }

    // The editor goes first, so that its window is gone before the base fixture cleans up.
    void TearDown() override
    {
        m_editor.reset();
        FormTest::TearDown();
    }

    // The returned reference is valid until the next open() or TearDown, as m_editor owns the
    // window.
    LayoutEditor &open()
    {
        m_editor = std::make_unique<LayoutEditor>(m_builtIn, m_data, m_path);
        showWindow(m_editor.get());
        return *m_editor;
    }

    // Puts the cursor over the first `from` in the text and types `to`
    // in its place, as the user would after selecting it.
    void replaceInText(const QString &from, const QString &to)
    {
        auto *edit = widget<QPlainTextEdit>(QStringLiteral("layoutText"));
        ASSERT_TRUE(edit);
        focus(QStringLiteral("layoutText"));
        // The search starts at the cursor and does not wrap, so a second call finds only text
        // after the previous edit. Matching case keeps STOK from hitting the Stok in LapStok. The
        // match stays selected, which is why typing replaces it.
        ASSERT_TRUE(edit->find(from, QTextDocument::FindCaseSensitively)) << from.toStdString();
        QTest::keyClicks(edit, to);
        settle();
    }

    // Runs the event loop, without which the timer could not fire, until the timer stops. If no
    // edit has started the timer, this returns at once.
    void waitForPreview()
    {
        auto *timer = m_editor->findChild<QTimer *>(QStringLiteral("refreshTimer"));
        ASSERT_TRUE(timer);
        EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }));
    }

    // Reads the laid-out document and not the text box, so it shows what the last successful
    // layout produced. A first page without a title band gives an empty string.
    std::string titleText() const
    {
        const auto bands = m_editor->document().pages.front().bandsOf(BandKind::Title);
        return bands.empty() ? std::string() : bands.front()->text(QStringLiteral("Judul")).toStdString();
    }

    // Converted to an image because QImage compares by content, which the tests need to tell two
    // previews apart. A missing label gives a null image.
    QImage previewImage()
    {
        auto *label = widget<QLabel>(QStringLiteral("previewPage"));
        return label ? label->pixmap().toImage() : QImage();
    }

    std::string statusText() { return widget<QLabel>(QStringLiteral("status"))->text().toStdString(); }
    std::string pageLabel() { return widget<QLabel>(QStringLiteral("pageLabel"))->text().toStdString(); }

    // Removed with its contents when the fixture is destroyed. gtest makes a new fixture for each
    // test, so a saved layout never reaches the next one.
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
    db::MemTable m_rows;
    Data m_data;
    Layout m_builtIn;
    // Declared last and so destroyed first, before the data and layout it was opened on.
    std::unique_ptr<LayoutEditor> m_editor;
};

TEST_F(LayoutEditorTest, TheBuiltInLayoutOpensAsTextWithItsPreview)
{
    LayoutEditor &editor = open();

    // Compares the parsed text with the layout, not with fixed wording, so this checks that
    // nothing is lost in writing the layout out as text.
    EXPECT_TRUE(parseLayout(editor.text(), QStringLiteral("LapStok.rtm")) == m_builtIn);
    EXPECT_EQ(titleText(), "LAPORAN STOK");
    EXPECT_FALSE(previewImage().isNull());
    EXPECT_EQ(pageLabel(), "Halaman 1 dari 3");
    EXPECT_EQ(statusText(), "Memakai layout bawaan");
}

TEST_F(LayoutEditorTest, AnEditShowsInThePreviewAfterAPause)
{
    LayoutEditor &editor = open();
    const QImage before = previewImage();

    replaceInText(QStringLiteral("STOK"), QStringLiteral("PERSEDIAAN"));

    // Nothing is laid out while the user is still typing.
    EXPECT_EQ(titleText(), "LAPORAN STOK");
    waitForPreview();
    EXPECT_EQ(titleText(), "LAPORAN PERSEDIAAN");
    EXPECT_NE(previewImage(), before);
    EXPECT_TRUE(editor.problem().isEmpty());
    EXPECT_EQ(statusText(), "Memakai layout bawaan (belum disimpan)");
}

TEST_F(LayoutEditorTest, AFaultyTextShowsItsLineAndKeepsTheLastGoodPreview)
{
    LayoutEditor &editor = open();
    replaceInText(QStringLiteral("STOK"), QStringLiteral("BARU"));
    // Lays out at once instead of waiting for the timer, so the preview with BARU becomes the last
    // good one.
    editor.refresh();
    const QImage good = previewImage();

    struct Fault {
        const char *from;
        const char *to;
        const char *message;
    };
    // The first fault is in the text itself, so its message names the file and line. The second is
    // well-formed but asks for a field the data does not have, so its message names the report
    // instead.
    const Fault faults[] = {
        {"rect=0,0,40,10", "rect=0,0,40", "LapStok.rtm, line 9: rect takes 4 numbers separated by commas"},
        {"source=Kode", "source=KodeBarang", "report LapStok: unknown field \"KodeBarang\""},
    };
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.to);
        const QString text = editor.text();
        replaceInText(QString::fromLatin1(fault.from), QString::fromLatin1(fault.to));
        editor.refresh();

        EXPECT_EQ(editor.problem().toStdString(), fault.message);
        EXPECT_EQ(statusText(), fault.message);
        // BARU shows that the preview kept is the last good edit and not the built-in layout.
        EXPECT_EQ(titleText(), "LAPORAN BARU");
        EXPECT_EQ(previewImage(), good);

        // Restores the good text so the next fault stands alone. This also puts the cursor back at
        // the start, which the next search needs.
        widget<QPlainTextEdit>(QStringLiteral("layoutText"))->setPlainText(text);
        editor.refresh();
        EXPECT_TRUE(editor.problem().isEmpty());
    }
}

TEST_F(LayoutEditorTest, SimpanWritesTheFileThatReplacesTheBuiltInLayout)
{
    LayoutEditor &editor = open();
    replaceInText(QStringLiteral("STOK"), QStringLiteral("PERSEDIAAN"));

    // Clicked without waiting for the preview, so saving has to take the text as it stands now.
    click(QStringLiteral("btnSimpan"));

    ASSERT_TRUE(QFile::exists(m_path));
    const Layout loaded = loadLayout(m_builtIn, m_folder, QStringLiteral("LapStok"));
    EXPECT_EQ(loaded.title.elements.front().text.toStdString(), "LAPORAN PERSEDIAAN");
    // Comparing the whole layout proves that the title text is the only thing the edit and the
    // trip through the file changed.
    Layout expected = m_builtIn;
    expected.title.elements.front().text = QStringLiteral("LAPORAN PERSEDIAAN");
    EXPECT_TRUE(loaded == expected);
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LayoutEditorTest, ATextThatDoesNotReadIsNotSaved)
{
    open();
    replaceInText(QStringLiteral("height=10"), QStringLiteral("height=sepuluh"));

    click(QStringLiteral("btnSimpan"));

    EXPECT_FALSE(QFile::exists(m_path));
    EXPECT_THAT(messageTexts(), ::testing::ElementsAre("Layout belum bisa disimpan:\n"
                                                       "LapStok.rtm, line 5: height: \"sepuluh\" is not a number"));
}

TEST_F(LayoutEditorTest, TheSavedFileOpensAsItWasWritten)
{
    const QString text = QStringLiteral("# edited by hand\nreport LapStok\npage paper=80x50 margins=0,0,0,0\n"
                                        "band title height=10\n  text name=Judul rect=0,0,80,10 text=\"DARI FILE\"\n");
    saveLayoutText(m_path, text);

    LayoutEditor &editor = open();

    // The comment line has to survive too, so the editor must show the file's own text and not one
    // rebuilt from the parsed layout.
    EXPECT_EQ(editor.text().toStdString(), text.toStdString());
    EXPECT_EQ(titleText(), "DARI FILE");
    EXPECT_EQ(statusText(), ("Memakai file " + QDir::toNativeSeparators(m_path)).toStdString());
}

TEST_F(LayoutEditorTest, RevertingDeletesTheFileAfterConfirmation)
{
    saveLayoutText(m_path, QStringLiteral("report LapStok\nband title height=10\n"
                                          "  text name=Judul rect=0,0,80,10 text=\"DARI FILE\"\n"));
    LayoutEditor &editor = open();

    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    answerNo();
    click(QStringLiteral("btnBawaan"));
    EXPECT_TRUE(QFile::exists(m_path));
    EXPECT_EQ(titleText(), "DARI FILE");

    answerYes();
    click(QStringLiteral("btnBawaan"));
    EXPECT_FALSE(QFile::exists(m_path));
    EXPECT_EQ(titleText(), "LAPORAN STOK");
    EXPECT_EQ(editor.text().toStdString(), layoutToText(m_builtIn).toStdString());
    EXPECT_FALSE(editor.isModified());
    // With the file gone, loading falls back to the built-in layout.
    EXPECT_TRUE(loadLayout(m_builtIn, m_folder, QStringLiteral("LapStok")) == m_builtIn);
    // The question is recorded twice, once for the refusal and once for the consent.
    EXPECT_THAT(messageTexts(), ::testing::ElementsAre("Hapus file layout " + QDir::toNativeSeparators(m_path) +
                                                           " dan kembali ke layout bawaan?",
                                                       "Hapus file layout " + QDir::toNativeSeparators(m_path) +
                                                           " dan kembali ke layout bawaan?"));
}

TEST_F(LayoutEditorTest, PagesAreTurnedAndAnEditKeepsThePage)
{
    LayoutEditor &editor = open();

    click(QStringLiteral("btnNext"));
    click(QStringLiteral("btnNext"));
    EXPECT_EQ(pageLabel(), "Halaman 3 dari 3");
    EXPECT_FALSE(widget(QStringLiteral("btnNext"))->isEnabled());
    replaceInText(QStringLiteral("STOK"), QStringLiteral("BARU"));
    editor.refresh();
    // currentPage() counts from 0 and the label from 1, so 2 here is "Halaman 3".
    EXPECT_EQ(editor.currentPage(), 2);

    click(QStringLiteral("btnPrev"));
    EXPECT_EQ(pageLabel(), "Halaman 2 dari 3");
    const auto rows = editor.document().pages[size_t(editor.currentPage())].rows();
    EXPECT_THAT(rows, ::testing::ElementsAre(4, 5, 6, 7, 8));
}

TEST_F(LayoutEditorTest, ClosingWithUnsavedChangesAsks)
{
    LayoutEditor &editor = open();
    replaceInText(QStringLiteral("STOK"), QStringLiteral("BARU"));

    // Cancel must leave the window open with the edit still in it, so that the second attempt asks
    // again.
    answerCancel();
    click(QStringLiteral("btnTutup"));
    EXPECT_TRUE(editor.isVisible());

    answerYes();
    click(QStringLiteral("btnTutup"));
    // The editor can still be read after closing, because m_editor keeps owning it until TearDown.
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(loadLayout(m_builtIn, m_folder, QStringLiteral("LapStok")).title.elements.front().text.toStdString(),
              "LAPORAN BARU");
    EXPECT_THAT(messageTexts(), ::testing::ElementsAre("Simpan perubahan layout?", "Simpan perubahan layout?"));
}

} // namespace
