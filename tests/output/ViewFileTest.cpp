// The preview of the text prints: the file as it was written, in a window
// that cannot change it and that goes away when it is closed.

#include "output/ViewFile.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"

#include "support/FormTest.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using output::TFViewFile;

namespace {

// Plain ASCII with bare \n line ends, so toLatin1() loses nothing and the text read back can be
// compared with this constant character for character.
const QString kReceipt = QStringLiteral("TOKO VELMORA\n"
                                        "KODE      NAMA              QTY      JUMLAH\n"
                                        "BRG-001   SABUN MANDI 90G     2      25.000\n"
                                        "BRG-002   KOPI BUBUK          1      18.750\n"
                                        "                            TOTAL    43.750\n");

// Gives each test its own temporary program folder with a Report subfolder. NotepadView is handed
// bare file names and finds them through the global app::FUtama, so that pointer must be set
// before a test body runs.
class ViewFileTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        fields.PathAplikasi = folder.path();
        app::FUtama = &fields;
        QDir(folder.path()).mkpath(QStringLiteral("Report"));
    }

    void TearDown() override
    {
        // FUtama points at a member of this fixture, so it is cleared before the fixture is
        // destroyed; otherwise the global would dangle.
        app::FUtama = nullptr;
        FormTest::TearDown();
    }

    // The ASSERT here only leaves this helper: if the file cannot be opened the failure is
    // recorded, but the calling test carries on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.path() + QStringLiteral("/Report/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes and flushes when it goes out of scope, so the bytes are on disk before
        // NotepadView reads them.
        file.write(bytes);
    }

    app::MainFields fields;
    QTemporaryDir folder;
};

TEST_F(ViewFileTest, TheReceiptShowsReadOnlyInAFixedPitchFont)
{
    writeFile(QStringLiteral("CetakStruk.txt"), kReceipt.toLatin1());
    // A QPointer turns null when its object is destroyed, which lets the test ask after the window
    // once NotepadView has returned.
    QPointer<TFViewFile> shown;
    answerDialog([&](QDialog &dialog) {
        auto *view = dynamic_cast<TFViewFile *>(&dialog);
        EXPECT_NE(view, nullptr);
        // EXPECT_NE does not stop the lambda, so this guard keeps a null view from being used
        // below.
        if (!view)
            return int(QDialog::Rejected);
        shown = view;
        EXPECT_EQ(view->windowTitle(), "CetakStruk");
        EXPECT_EQ(view->memLaporan->toPlainText(), kReceipt);
        EXPECT_TRUE(view->memLaporan->isReadOnly());
        EXPECT_EQ(view->memLaporan->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_TRUE(view->windowState() & Qt::WindowMaximized);

        // Columns line up only when every character is as wide as the next.
        const QFontMetricsF metrics(view->memLaporan->font());
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("iiiii")),
                         metrics.horizontalAdvance(QStringLiteral("MMMMM")));
        EXPECT_TRUE(QFontInfo(view->memLaporan->font()).fixedPitch());

        // Typing into the memo changes nothing.
        type(QStringLiteral("memLaporan"), QStringLiteral("xyz"));
        EXPECT_EQ(view->memLaporan->toPlainText(), kReceipt);

        // The button has the focus when the window opens: Enter closes it.
        view->btnKeluar->setFocus();
        EXPECT_EQ(focusedName(), "btnKeluar");
        press(Qt::Key_Return);
        EXPECT_FALSE(view->isVisible());
        return int(QDialog::Rejected);
    });
    // The dialog was answered with Rejected and the call still returns true: the result tells that
    // the file was shown, not how the window was closed.
    EXPECT_TRUE(output::NotepadView(QStringLiteral("CetakStruk.txt"), QStringLiteral("CetakStruk")));
    EXPECT_TRUE(shown.isNull()) << "the window does not outlive the call";
    EXPECT_EQ(messageTexts(), QStringList());
}

TEST_F(ViewFileTest, TheFocusStartsOnKeluar)
{
    // Written with \r\n but expected back with \n alone, because the memo's plain text separates
    // lines with a single \n.
    writeFile(QStringLiteral("CetakInvoice.txt"), "INVOICE\r\nNO. 0001\r\n");
    answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(focusedName(), "btnKeluar");
        auto *view = dynamic_cast<TFViewFile *>(&dialog);
        if (view) {
            EXPECT_EQ(view->memLaporan->toPlainText(), "INVOICE\nNO. 0001\n");
            click(QStringLiteral("btnKeluar"));
            EXPECT_FALSE(view->isVisible());
        }
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(output::NotepadView(QStringLiteral("CetakInvoice.txt"), QStringLiteral("CetakInvoice")));
}

TEST_F(ViewFileTest, AFileInThePrintersCodePageReadsAsWritten)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    // In the first case E9 followed by a space is not valid UTF-8, so the bytes must be read as
    // Windows-1252, where E9 is é and 80 is the euro sign. In the second, C3 A9 is valid UTF-8 for
    // one é and must not appear as two characters.
    for (const Case &c : {Case{QByteArray("Caf\xE9 \x80 5.000\n"), QStringLiteral("Caf\u00E9 \u20AC 5.000\n")},
                          Case{QByteArray("Caf\xC3\xA9\n"), QStringLiteral("Caf\u00E9\n")}}) {
        writeFile(QStringLiteral("CetakStruk.prn"), c.bytes);
        answerDialog([&](QDialog &dialog) {
            if (auto *view = dynamic_cast<TFViewFile *>(&dialog)) {
                EXPECT_EQ(view->memLaporan->toPlainText(), c.shown);
            }
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(output::NotepadView(QStringLiteral("CetakStruk.prn"), QStringLiteral("CetakStruk")));
    }
}

TEST_F(ViewFileTest, AMissingFileIsReportedAndNoWindowOpens)
{
    EXPECT_FALSE(output::NotepadView(QStringLiteral("TidakAda.txt"), QStringLiteral("CetakStruk")));
    // The size is asserted, not just expected, because the lines below index the first message.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Cannot open file \""))) << messages()[0].text.toStdString();
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("/Report/TidakAda.txt")));
}

} // namespace
