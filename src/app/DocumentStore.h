#pragma once

// What the GUI-free save and delete of a header-plus-lines document hand
// back to their form: the outcome, the message, the entry to focus, the
// number written and the warnings found inside the transaction. The form
// shows them with app::DocumentForm::showOutcome.
//
// Which save a new document takes: one db::Transaction around the header and
// every line (docs/architecture.md, "A header-plus-lines document").
// db::AutocommitBracket is for the documents that already send their
// statements one by one, app::DocumentScript for those that call the
// database's bookkeeping routines in one script.

#include "platform/db/Transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace db {
class AutocommitBracket;
class Connection;
}

namespace app {

// Asks the user a question; true for Yes/OK.
using Confirm = std::function<bool(const QString &question)>;

struct DocumentSaveResult {
    enum Outcome {
        Invalid,   // an input check: nothing sent
        Declined,  // "No" to the question: nothing written
        Refused,   // a refusal found on the way: everything rolled back
        Saved,
    };
    // The entry the form moves the focus to after an Invalid or Refused save;
    // Field: the header entry of `field`.
    enum class Focus { None, Number, Grid, Warehouse, Partner, Date, DueDate, Field };
    Outcome outcome = Invalid;
    QString message;
    Focus focus = Focus::None;
    QString field;
    // With Focus::Grid: the line at fault (0-based among the document's
    // lines), -1 for none.
    int line = -1;
    // The message is shown as an error (else as a warning)...
    bool asError = false;
    // ... or as a plain message.
    bool plain = false;
    QString number;
    bool isNew = false;
    // Warnings found inside the transaction, shown after the commit.
    QStringList warnings;
    // Saved by an earlier save of the same entry, whose outcome was not
    // known then (its answer to COMMIT lost): this save wrote nothing, and
    // `message` tells the user so (see savedBefore).
    bool storedBefore = false;

    // The outcomes as a store answers them.
    static DocumentSaveResult invalid(const QString &message, Focus focus, int line = -1)
    {
        DocumentSaveResult r;
        r.message = message;
        r.focus = focus;
        r.line = line;
        return r;
    }
    // An input check at the header entry of `field` (Focus::Field).
    static DocumentSaveResult invalidField(const QString &message, const QString &field)
    {
        DocumentSaveResult r = invalid(message, Focus::Field);
        r.field = field;
        return r;
    }
    static DocumentSaveResult refused(const QString &message, Focus focus = Focus::None, int line = -1)
    {
        DocumentSaveResult r = invalid(message, focus, line);
        r.outcome = Refused;
        return r;
    }
    static DocumentSaveResult declined()
    {
        DocumentSaveResult r;
        r.outcome = Declined;
        return r;
    }
    static DocumentSaveResult saved(const QString &number, bool isNew)
    {
        DocumentSaveResult r;
        r.outcome = Saved;
        r.number = number;
        r.isNew = isNew;
        return r;
    }
};

struct DocumentDeleteResult {
    enum Outcome { Deleted, Declined, Refused };
    Outcome outcome = Declined;
    QString message;
    bool headerDeleted = false;

    // A refusal found before anything is deleted.
    static DocumentDeleteResult refused(const QString &message)
    {
        DocumentDeleteResult r;
        r.outcome = Refused;
        r.message = message;
        return r;
    }
};

// The end of a document's delete inside its bracket: a refusal found on the
// way (a journal the delete may not rewrite) rolls the delete back and comes
// back with its message; otherwise the delete is committed, `headerDeleted`
// saying whether the header went with its lines.
DocumentDeleteResult finishDelete(db::AutocommitBracket &bracket, const QString &refusal, bool headerDeleted);
// The refusal of a delete inside its bracket whose question rested on
// figures another PC changed meanwhile: rolled back, with the message that
// names `document` as the document's own messages name it.
DocumentDeleteResult deleteChangedMeanwhile(db::AutocommitBracket &bracket, const QString &document);

// The identity of a new document across the runs of one save and across
// the user's saves of one entry: its number, and with it the save token a
// save writes with the document where it has one. Drawn on the first run;
// the same on every run db::retryDeadlocks makes after a deadlock (a number
// drawn again would leave a gap, or take the next document's), and on every
// save again of the same entry until it is known stored. A form keeps one
// for the entry on its screen and forgets it when it starts another; the
// store forgets it once the document is stored. So a save whose answer to
// COMMIT was lost, with the server out of reach to be asked, leaves the
// identity with the entry, and F9 again finds out first whether that
// document is stored (savedBefore) instead of storing a second one.
class DrawnNumber {
public:
    // The number drawn before, or draw()'s answer, kept.
    QString take(const std::function<QString()> &draw)
    {
        if (m_number.isEmpty())
            m_number = draw();
        return m_number;
    }
    // The same for a drawing that may find no number free (a day's numbers
    // all taken): none then, and nothing kept.
    std::optional<QString> tryTake(const std::function<std::optional<QString>()> &draw)
    {
        if (m_number.isEmpty()) {
            const std::optional<QString> number = draw();
            if (!number)
                return std::nullopt;
            m_number = *number;
        }
        return m_number;
    }
    // Keeps a number a run drew itself (a header written with a retry of
    // its own), with the token drawn with it.
    void keep(const QString &number, const QString &token = {})
    {
        m_number = number;
        m_token = token;
    }
    const QString &number() const { return m_number; }
    const QString &token() const { return m_token; }
    bool isEmpty() const { return m_number.isEmpty(); }
    // A new entry, a document stored, or a number found taken.
    void forget() { keep({}); }

private:
    QString m_number;
    QString m_token;
};

// The first step of a new document's save when `drawn` holds the number an
// earlier save of the same entry drew and did not see stored (an unknown
// outcome, or a refusal): `isStored(number)` asks whether that document is
// stored. When it is, the earlier save got through: the answer is that
// document (Saved, `storedBefore`, a message naming the document as
// `label(number)` names it), nothing is written again and `drawn` is
// forgotten. None when there is no such number or it is not stored: the
// save goes on with it.
std::optional<DocumentSaveResult> savedBefore(DrawnNumber &drawn, const std::function<bool(const QString &)> &isStored,
                                              const std::function<QString(const QString &)> &label);
// The same step as a store takes it: for a new document only (`isNew`; an
// edit has no number drawn), and with `number` (the document's own number
// field, where given) set to the stored document's number when found.
std::optional<DocumentSaveResult> savedBefore(bool isNew, DrawnNumber &drawn,
                                              const std::function<bool(const QString &)> &isStored,
                                              const std::function<QString(const QString &)> &label,
                                              QString *number = nullptr);
// The look-up most documents are found by: a row of `table` whose `column`
// holds the number and that meets `condition` (":Name" values bound from
// `values`). Table, column and condition are written by the caller, never
// from user text.
std::function<bool(const QString &)> storedIn(db::Connection &connection, const QString &table, const QString &column,
                                              const QString &condition = {}, const QVariantMap &values = {});
// What the user is told then: `document` (its kind and number, as the
// document's own messages name it) was stored by the save before.
QString storedBeforeMessage(const QString &document);

// The save of a document whose new number is drawn inside the save: a run
// that meets the document's key (a number stored meanwhile that the counter
// did not hand out: typed in mode Edit, or by another program) draws again,
// at most kNumberRuns runs, and then answers `tooOften` (the refusal that
// says so); every run is also run again after a deadlock
// (db::retryDeadlocks), with the number `drawn` keeps, which a clash
// forgets. Where no number is drawn (`drawsNumber` false: the number was
// given), a clash is an error as any other. `run` is one whole run of the
// save (its own transaction).
inline constexpr int kNumberRuns = 3;
// The next number of a day: the date as yymmdd and a sequence of `digits`
// digits, taken from the day's counter (`tb_nomor`, which holds no lock
// until the drawing transaction ends, so concurrent saves never draw the
// same number) and above the highest stored in `column` of `table` (written
// by the caller, never from user text) among the numbers of that shape that
// meet `condition` (":Name" values bound from `values`; they name the
// series too), "...001" first; none when the day's numbers are all taken.
std::optional<QString> nextDayNumber(db::Connection &connection, const QString &table, const QString &column,
                                     const QDate &date, int digits, const QString &condition = {},
                                     const QVariantMap &values = {});
// The runs of a save that draws its number inside: `run` (one whole run,
// its own transaction) again after a deadlock (db::retryDeadlocks) with the
// number `drawn` keeps, which is forgotten once the document is stored.
template <typename Run>
auto saveKeepingNumber(DrawnNumber &drawn, Run &&run)
{
    auto r = db::retryDeadlocks(std::forward<Run>(run));
    if (r.outcome == decltype(r)::Saved)
        drawn.forget();
    return r;
}

DocumentSaveResult saveDrawingNumber(bool drawsNumber, const std::function<DocumentSaveResult()> &run,
                                     const std::function<DocumentSaveResult()> &tooOften,
                                     DrawnNumber *drawn = nullptr);

// The refusals of a save that draws a day's number (nextDayNumber), naming
// `document` ("No Produksi") and the date: the day's `capacity` numbers all
// taken, and a number found taken by another PC on every run.
QString dayFullMessage(const QString &document, const QDate &date, int capacity);
QString numberTakenMessage(const QString &document, const QDate &date);

// A whole save of a document whose number its runs draw (a new one,
// `isNew`) or that keeps its own: first whether the number an earlier save
// of the entry drew is stored (savedBefore, with `isStored` and `label`);
// then the runs (saveDrawingNumber, refusing with `tooOften`), which ask
// `confirm` once between them. `kept` is the form's drawn number (none: the
// save keeps its own); `number`, the entry's number, is as it was again
// after a save that stored nothing. `run` is one whole run of the save.
struct NumberedSave {
    bool isNew = false;
    DrawnNumber *kept = nullptr;
    QString *number = nullptr;
    std::function<bool(const QString &)> isStored;
    std::function<QString(const QString &)> label;
    QString tooOften;
};
DocumentSaveResult saveNumbered(const NumberedSave &save, const Confirm &confirm,
                                const std::function<DocumentSaveResult(const Confirm &ask, DrawnNumber &drawn)> &run);

} // namespace app
