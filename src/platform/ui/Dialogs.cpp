#include "platform/ui/Dialogs.h"

#include "platform/ui/DesktopApps.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace ui {

namespace {

std::unique_ptr<DialogBackend> &installed()
{
    static std::unique_ptr<DialogBackend> backend;
    return backend;
}

QString titleOr(const QString &title)
{
    if (!title.isEmpty())
        return title;
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

// Message boxes sit over the window the user is working in.
QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMdiSubWindow *frameOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame;
    return nullptr;
}

void activateFrame(QMdiSubWindow *frame)
{
    if (!frame || frame->isHidden())
        return;
    if (QMdiArea *area = frame->mdiArea(); area && area->activeSubWindow() != frame)
        area->setActiveSubWindow(frame);
}

// Brings the frame of a form to the front again when its main window gets
// its activation back later than the box's end (a window manager hands it
// back by an event of its own); once.
class FrameOnActivation : public QObject {
public:
    FrameOnActivation(QWidget *window, QMdiSubWindow *frame) : QObject(window), m_frame(frame)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            activateFrame(m_frame);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_frame;
};

// The focus of the form a box was raised from. A box hands the activation
// back to the main window, whose MDI area may then bring another form to
// the front with the focus on one of its buttons, so that the next Enter
// acts in the wrong form: the form and the field come back when the box is
// gone. The field itself may be gone by then (a grid's cell editor whose
// value was refused): its nearest surviving container takes the focus.
class FocusReturn {
public:
    FocusReturn()
    {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            m_chain << w;
            if (w->isWindow())
                break;
        }
    }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

    ~FocusReturn()
    {
        QWidget *target = nullptr;
        QWidget *anchor = nullptr;
        for (const QPointer<QWidget> &w : std::as_const(m_chain)) {
            if (!w)
                continue;
            if (!anchor)
                anchor = w;
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() != Qt::NoFocus || w == m_chain.front())) {
                target = w;
                break;
            }
        }
        if (!anchor)
            return;
        QMdiSubWindow *frame = frameOf(anchor);
        activateFrame(frame);
        QWidget *window = anchor->window();
        if (QApplication::activeWindow() != window && window->isVisible()) {
            window->activateWindow();
            if (frame && QApplication::activeWindow() != window)
                new FrameOnActivation(window, frame);
        }
        if (target && QApplication::focusWidget() != target)
            target->setFocus(Qt::OtherFocusReason);
    }

private:
    QList<QPointer<QWidget>> m_chain;
};

// Texts that line their parts up with tab stops (a summary of approvals,
// "Username\t: ...") are shown as a table, whose columns line up in any
// font; lines break at CR, LF or both.
void setBoxText(QMessageBox &box, const QString &text)
{
    if (!text.contains(u'\t')) {
        box.setText(text);
        return;
    }
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    for (const QString &line : text.split(lineBreak)) {
        html += QStringLiteral("<tr>");
        const QStringList cells = line.split(tabs);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QString cell = cells[i].toHtmlEscaped();
            html += i + 1 == cells.size() && cells.size() == 1
                        ? QStringLiteral("<td colspan=\"9\" style=\"white-space:pre\">%1&nbsp;</td>").arg(cell)
                        : QStringLiteral("<td style=\"white-space:pre; padding-right:8px\">%1</td>").arg(cell);
        }
        html += QStringLiteral("</tr>");
    }
    box.setTextFormat(Qt::RichText);
    box.setText(html + QStringLiteral("</table>"));
}

} // namespace

void Dialogs::message(const QString &text, const QString &title)
{
    const FocusReturn focus;
    backend().message(MessageKind::Plain, titleOr(title), text);
}

void Dialogs::information(const QString &text, const QString &title)
{
    const FocusReturn focus;
    backend().message(MessageKind::Information, titleOr(title), text);
}

void Dialogs::confirmation(const QString &text, const QString &title)
{
    const FocusReturn focus;
    backend().message(MessageKind::Confirmation, titleOr(title), text);
}

void Dialogs::warning(const QString &text, const QString &title)
{
    const FocusReturn focus;
    backend().message(MessageKind::Warning, titleOr(title), text);
}

void Dialogs::error(const QString &text, const QString &title)
{
    const FocusReturn focus;
    backend().message(MessageKind::Error, titleOr(title), text);
}

bool Dialogs::confirm(const QString &text, const QString &title, Buttons buttons)
{
    const FocusReturn focus;
    return backend().ask(titleOr(title), text, buttons) == Answer::Yes;
}

Answer Dialogs::ask(const QString &text, Buttons buttons, const QString &title)
{
    const FocusReturn focus;
    return backend().ask(titleOr(title), text, buttons);
}

int Dialogs::exec(QDialog &dialog)
{
    // A pick list's end hands the activation back to the main window only
    // later, by the window manager; a box raised at once after it (a refused
    // choice) would find no focus to return to, and the form's keys would be
    // dead until the user clicks into it.
    const FocusReturn focus;
    return backend().exec(dialog);
}

QString Dialogs::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return backend().openFileName(caption, dir, filter);
}

QString Dialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return backend().saveFileName(caption, dir, filter);
}

bool Dialogs::openFile(const QString &path)
{
    return backend().openFile(path);
}

bool Dialogs::showFile(const QString &path, const QString &kind, const QString &filter)
{
    if (openFile(path))
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    if (!confirm(QStringLiteral("%1 tersimpan di \"%2\", tetapi tidak ada program yang membukanya.\n"
                                "Simpan salinannya di tempat lain ..?")
                     .arg(kind, shown)))
        return false;
    QString target = saveFileName(QStringLiteral("Simpan ") + kind, QDir::homePath() + u'/' + QFileInfo(path).fileName(),
                                  filter);
    if (target.isEmpty())
        return false;
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty() && QFileInfo(target).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        target += u'.' + suffix;
    // The save dialog asked before replacing a file of that name.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        QFile::remove(target);
        if (!QFile::copy(path, target)) {
            error(QStringLiteral("%1 tidak bisa disimpan di \"%2\" ..!").arg(kind, QDir::toNativeSeparators(target)));
            return false;
        }
    }
    information(QStringLiteral("%1 tersimpan di \"%2\".").arg(kind, QDir::toNativeSeparators(target)));
    return false;
}

DialogBackend &Dialogs::backend()
{
    static DesktopDialogs desktop;
    if (auto &b = installed())
        return *b;
    return desktop;
}

std::unique_ptr<DialogBackend> Dialogs::setBackend(std::unique_ptr<DialogBackend> backend)
{
    std::unique_ptr<DialogBackend> previous = std::move(installed());
    installed() = std::move(backend);
    return previous;
}

void DesktopDialogs::message(MessageKind kind, const QString &title, const QString &text)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case MessageKind::Plain: icon = QMessageBox::NoIcon; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Confirmation: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, title, QString(), QMessageBox::Ok, ownerWindow());
    setBoxText(box, text);
    box.exec();
}

Answer DesktopDialogs::ask(const QString &title, const QString &text, Buttons buttons)
{
    QMessageBox::StandardButtons choices;
    QMessageBox::StandardButton first = QMessageBox::Yes;
    switch (buttons) {
    case Buttons::YesNo: choices = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::OkCancel: choices = QMessageBox::Ok | QMessageBox::Cancel; first = QMessageBox::Ok; break;
    case Buttons::YesNoCancel: choices = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox box(QMessageBox::Question, title, QString(), choices, ownerWindow());
    setBoxText(box, text);
    box.setDefaultButton(first);
    switch (box.exec()) {
    case QMessageBox::Yes:
    case QMessageBox::Ok:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Closing the box is a cancel; a Yes/No question has no cancel, so No.
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

int DesktopDialogs::exec(QDialog &dialog)
{
    return dialog.exec();
}

std::unique_ptr<QFileDialog> fileDialog(QWidget *parent, FileChoice choice, const QString &caption,
                                        const QString &dir, const QString &filter)
{
    const bool save = choice == FileChoice::Save;
    auto dialog = std::make_unique<QFileDialog>(parent, caption, dir, filter);
    // The program's own dialog, whose texts it can give in its language.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Lihat di:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Nama file:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Jenis file:"));
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("&Simpan") : QStringLiteral("&Buka"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Batal"));
    return dialog;
}

namespace {

QString chosenFile(FileChoice choice, const QString &caption, const QString &dir, const QString &filter)
{
    const std::unique_ptr<QFileDialog> dialog = fileDialog(ownerWindow(), choice, caption, dir, filter);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

} // namespace

QString DesktopDialogs::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return chosenFile(FileChoice::Open, caption, dir, filter);
}

QString DesktopDialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return chosenFile(FileChoice::Save, caption, dir, filter);
}

bool DesktopDialogs::openFile(const QString &path)
{
    // The desktop's opener reports success whenever it starts, also when it
    // finds no program for the type (or hands the file to a web browser).
    if (applicationsFor(path).isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace ui
