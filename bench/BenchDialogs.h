#pragma once

// The dialogs of a bench's forms, with nobody there to click.

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QString>

#include <cstdio>
#include <string>
#include <utility>

namespace bench {

// Messages are counted and printed to stderr, questions answered Yes (No
// to a question whose text holds `noWhen`, when given), dialogs closed. A
// message stands for a box the user reads and closes, which no timing takes
// in; nor its print: the messages are kept and printed when the dialogs
// are taken down (at the bench's end, an error's included), not inside the
// save that told them (stderr is unbuffered: a write each, and a wake-up of
// whoever reads the pipe).
class UnattendedDialogs : public ui::DialogBackend {
public:
    explicit UnattendedDialogs(QString noWhen = {}) : noWhen_(std::move(noWhen)) {}
    ~UnattendedDialogs() override { printMessages(); }
    UnattendedDialogs(const UnattendedDialogs &) = delete;
    UnattendedDialogs &operator=(const UnattendedDialogs &) = delete;

    void message(ui::MessageKind, const QString &, const QString &text) override
    {
        kept_ += "bench: message: ";
        kept_ += text.toStdString();
        kept_ += '\n';
        ++messages;
    }
    // Prints the messages kept so far.
    void printMessages()
    {
        if (kept_.empty())
            return;
        std::fputs(kept_.c_str(), stderr);
        kept_.clear();
    }
    ui::Answer ask(const QString &, const QString &text, ui::Buttons) override
    {
        return !noWhen_.isEmpty() && text.contains(noWhen_) ? ui::Answer::No : ui::Answer::Yes;
    }
    int exec(QDialog &) override { return QDialog::Rejected; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool openFile(const QString &) override { return false; }

    int messages = 0;

private:
    QString noWhen_;
    std::string kept_;
};

} // namespace bench
