#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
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

} // namespace

void Dialogs::message(const QString &text, const QString &title)
{
    backend().message(MessageKind::Plain, titleOr(title), text);
}

void Dialogs::information(const QString &text, const QString &title)
{
    backend().message(MessageKind::Information, titleOr(title), text);
}

void Dialogs::warning(const QString &text, const QString &title)
{
    backend().message(MessageKind::Warning, titleOr(title), text);
}

void Dialogs::error(const QString &text, const QString &title)
{
    backend().message(MessageKind::Error, titleOr(title), text);
}

bool Dialogs::confirm(const QString &text, const QString &title, Buttons buttons)
{
    return backend().ask(titleOr(title), text, buttons) == Answer::Yes;
}

Answer Dialogs::ask(const QString &text, Buttons buttons, const QString &title)
{
    return backend().ask(titleOr(title), text, buttons);
}

int Dialogs::exec(QDialog &dialog)
{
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
    QMessageBox box(icon, title, text, QMessageBox::Ok, ownerWindow());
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
    QMessageBox box(QMessageBox::Question, title, text, choices, ownerWindow());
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

QString DesktopDialogs::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(ownerWindow(), caption, dir, filter);
}

QString DesktopDialogs::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(ownerWindow(), caption, dir, filter);
}

bool DesktopDialogs::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace ui
