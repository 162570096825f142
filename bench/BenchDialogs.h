#pragma once

// The dialogs of a bench's forms, with nobody there to click.

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QString>

#include <cstdio>
#include <utility>

namespace bench {

// Messages are printed to stderr and counted, questions answered Yes (No
// to a question whose text holds `noWhen`, when given), dialogs closed.
class UnattendedDialogs : public ui::DialogBackend {
public:
    explicit UnattendedDialogs(QString noWhen = {}) : noWhen_(std::move(noWhen)) {}

    void message(ui::MessageKind, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "bench: message: %s\n", qPrintable(text));
        ++messages;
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
};

} // namespace bench
