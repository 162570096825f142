/*
 * Shows a text print from the Report folder in a maximized, read-only window. NotepadView builds
 * the window, loads the file into the memo and only then runs it modally, so a file that cannot be
 * opened never brings up an empty preview. Loading reports failure by exception, which NotepadView
 * turns into an error box and a false result.
 */
#include "output/ViewFile.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/print/Windows1252.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <stdexcept>

namespace output {

using namespace Qt::StringLiterals;

namespace {

QString decodeTextPrint(const QByteArray &bytes)
{
    // UTF-8 is tried first because it can be told apart: a lone 0xE9 before a space is invalid
    // UTF-8, so the whole file is decoded again as Windows-1252. Plain ASCII reads the same either
    // way.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = print::fromWindows1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The column layouts of the text prints line up only in a fixed-pitch
// font; the printouts were designed in Lucida Console, which Linux
// desktops seldom have.
QFont fixedPitchFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono")});
    // The style hint lets Qt pick some other monospace font where neither family is installed.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

} // namespace

TFViewFile::TFViewFile(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(QStringLiteral("FViewFile"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btnKeluar = ui::button(Panel1, u"&Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(btnKeluar);
    top->addStretch();

    memLaporan = new QPlainTextEdit(this);
    memLaporan->setObjectName(QStringLiteral("memLaporan"));
    memLaporan->setReadOnly(true);
    // Wrapping would break a wide line and put its columns out of line with the rows above.
    memLaporan->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLaporan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLaporan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLaporan->setFont(fixedPitchFont());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(memLaporan, 1);

    // Enter and Esc in the memo would otherwise move the focus back to the
    // button; arrows and paging are the memo's.
    keys().keepEnter(memLaporan);
    keys().keepEscape(memLaporan);
    FormCreate();
}

TFViewFile::~TFViewFile() = default;

void TFViewFile::FormCreate()
{
    // Adds the maximized flag and keeps the other window state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    move(0, 0);
}

void TFViewFile::FormShow()
{
    // Enter or Space closes the preview at once.
    btnKeluar->setFocus();
}

void TFViewFile::showEvent(QShowEvent *event)
{
    // The base class goes first, so the focus FormShow sets is the one that stays.
    ui::ModalForm::showEvent(event);
    FormShow();
}

void TFViewFile::btnKeluarClick()
{
    close();
}

void TFViewFile::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Thrown before the memo is touched, so its earlier text stays. The message travels as
        // UTF-8 in what(), and NotepadView converts it back.
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    }
    memLaporan->setPlainText(decodeTextPrint(file.readAll()));
}

QString textPrintPath(const QString &fileName)
{
    const QString base = app::runFolder();
    return base + QStringLiteral("/Report/") + fileName;
}

bool NotepadView(const QString &fileName, const QString &caption, QWidget *owner)
{
    // The window lives on the stack and is destroyed on return, so it must not be set to delete
    // itself on close.
    TFViewFile view(owner ? owner : QApplication::activeWindow());
    view.setWindowTitle(caption);
    try {
        view.loadFile(textPrintPath(fileName));
    } catch (const std::runtime_error &e) {
        ui::Dialogs::error(QString::fromStdString(e.what()));
        return false;
    }
    view.showModal();
    return true;
}

} // namespace output
