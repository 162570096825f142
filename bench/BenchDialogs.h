#pragma once

// The dialogs of a bench's forms, with nobody there to click.

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Nanoseconds on the steady clock, the one the dialogs stamp with.
inline qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A click that saves, cut where a user at the form stops waiting: the
// form's work before the user answers its last question (as "Simpan Data
// Baru ..?"), what the user then waits for until the box that tells the
// outcome comes up ("..., Berhasil .."), and the form's work once that box
// is closed (the next document made ready). All the save's statements fall
// in the middle part. In milliseconds.
struct SaveWaits {
    double beforeMs = 0, waitMs = 0, afterMs = 0;
};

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
        stamp(false);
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
        stamp(true);
        return !noWhen_.isEmpty() && text.contains(noWhen_) ? ui::Answer::No : ui::Answer::Yes;
    }
    int exec(QDialog &) override
    {
        stamp(true);
        return QDialog::Rejected;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool openFile(const QString &) override { return false; }

    // The parts of the click from `click` to `end` whose statements were
    // sent from `firstSent` to `lastSent` (steadyNs()): the wait runs from
    // the last answer before the first statement (the click when none) to
    // the first box after the last statement (the click's end when none).
    // A box or question between the statements stays inside the wait.
    SaveWaits waits(qint64 click, qint64 firstSent, qint64 lastSent, qint64 end) const
    {
        qint64 from = click, to = end;
        for (const Stamp &s : stamps_) {
            if (s.question && s.ns >= click && s.ns <= firstSent)
                from = std::max(from, s.ns);
            if (s.ns >= lastSent && s.ns <= end)
                to = std::min(to, s.ns);
        }
        return {double(from - click) / 1e6, double(to - from) / 1e6, double(end - to) / 1e6};
    }
    void forgetStamps() { stamps_.clear(); }

    int messages = 0;

protected:
    // A box comes up (question: false), or the user has answered one or
    // closed a dialog (true).
    void stamp(bool question) { stamps_.push_back({steadyNs(), question}); }

private:
    struct Stamp {
        qint64 ns;
        bool question;
    };
    std::vector<Stamp> stamps_;
    QString noWhen_;
    std::string kept_;
};

} // namespace bench
