#pragma once

#include <QString>

#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

namespace ui {

enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

// The buttons a question offers. "OK" counts as Yes and, in an OK/Cancel
// question, "Cancel" as No; only a Yes/No/Cancel question answers Cancel.
enum class Buttons { YesNo, OkCancel, YesNoCancel };
enum class Answer { Yes, No, Cancel };

// Where message boxes, questions, modal dialogs, file choices and opening
// files end up. The program uses the desktop one; tests install a scripted
// one that records what was said and answers from a queue.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;

    // title is never empty here: Dialogs fills in the application's name.
    virtual void message(MessageKind kind, const QString &title, const QString &text) = 0;
    virtual Answer ask(const QString &title, const QString &text, Buttons buttons) = 0;
    // Shows the dialog modally and returns its result (QDialog::DialogCode
    // or the value given to done()).
    virtual int exec(QDialog &dialog) = 0;
    // An empty path means the user cancelled.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // Opens a file in the desktop's default program for its type; false
    // when no program of the desktop opens files of its type.
    virtual bool openFile(const QString &path) = 0;
};

// The one way a form talks to its user outside its own window. Texts are
// shown as given; an empty title becomes the application's name.
class Dialogs {
public:
    static void message(const QString &text, const QString &title = {});
    static void information(const QString &text, const QString &title = {});
    static void warning(const QString &text, const QString &title = {});
    static void error(const QString &text, const QString &title = {});
    // A message with the question icon and only OK.
    static void confirmation(const QString &text, const QString &title = {});

    // True for Yes (or OK).
    static bool confirm(const QString &text, const QString &title = {}, Buttons buttons = Buttons::YesNo);
    static Answer ask(const QString &text, Buttons buttons, const QString &title = {});

    static int exec(QDialog &dialog);

    static QString openFileName(const QString &caption = {}, const QString &dir = {},
                                const QString &filter = {});
    static QString saveFileName(const QString &caption = {}, const QString &dir = {},
                                const QString &filter = {});
    static bool openFile(const QString &path);
    // Opens a file the program wrote for the user (a workbook) in the
    // desktop's program for its type. Where none opens it, says where the
    // file is ("File Excel" for `kind`) and offers to save a copy where the
    // user chooses (`filter` of the save dialog). False when no program
    // opened it.
    static bool showFile(const QString &path, const QString &kind, const QString &filter);

    static DialogBackend &backend();
    // Replaces the backend and returns the previous one (null for the
    // built-in desktop backend); pass null to go back to the desktop.
    static std::unique_ptr<DialogBackend> setBackend(std::unique_ptr<DialogBackend> backend);
};

// The desktop backend: QMessageBox, QFileDialog, QDesktopServices (a file
// opens only where the desktop has a program for its type, applicationsFor).
class DesktopDialogs : public DialogBackend {
public:
    void message(MessageKind kind, const QString &title, const QString &text) override;
    Answer ask(const QString &title, const QString &text, Buttons buttons) override;
    int exec(QDialog &dialog) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    bool openFile(const QString &path) override;
};

// The file dialog the desktop backend shows to open or to save a file: the
// program's own, in the program's language.
enum class FileChoice { Open, Save };
std::unique_ptr<QFileDialog> fileDialog(QWidget *parent, FileChoice choice, const QString &caption,
                                        const QString &dir, const QString &filter);

} // namespace ui
