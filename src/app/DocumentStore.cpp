/*
 * Holds the steps that saves and deletes of numbered documents share: ending a delete, drawing a
 * day's number, and saving so that a lost answer does not store a document twice. saveNumbered
 * leads the save. It first asks savedBefore whether a number kept from an earlier try is already
 * stored, and only then runs the caller's save through saveDrawingNumber, which repeats it after a
 * deadlock or a taken number. The DrawnNumber is the state they share: while it holds a number,
 * the outcome of an earlier try may be open, and it is emptied once the save is known to be
 * stored.
 */
#include "app/DocumentStore.h"

#include "app/AskedFigures.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

// In saveDrawingNumber this server error is read as "another PC took the number first".
constexpr int kDuplicateKey = 1062;

} // namespace

// An empty refusal means the delete may stand and is committed; any text rolls it back.
// headerDeleted is passed on only with the commit, as a refused delete has removed nothing.
DocumentDeleteResult finishDelete(db::AutocommitBracket &bracket, const QString &refusal, bool headerDeleted)
{
    DocumentDeleteResult r;
    if (!refusal.isEmpty()) {
        bracket.rollback();
        r.outcome = DocumentDeleteResult::Refused;
        r.message = refusal;
        return r;
    }
    bracket.commit();
    r.outcome = DocumentDeleteResult::Deleted;
    r.headerDeleted = headerDeleted;
    return r;
}

DocumentDeleteResult deleteChangedMeanwhile(db::AutocommitBracket &bracket, const QString &document)
{
    return finishDelete(bracket, changedMeanwhile(document, u"Hapus"_s), false);
}

// Two retries are nested: a deadlock repeats inside retryDeadlocks and keeps the drawn number,
// while a duplicate key comes out here and empties it. If kNumberRuns were 3, two duplicates would
// each lead to another run and the third would return tooOften().
DocumentSaveResult saveDrawingNumber(bool drawsNumber, const std::function<DocumentSaveResult()> &run,
                                     const std::function<DocumentSaveResult()> &tooOften, DrawnNumber *drawn)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return db::retryDeadlocks(run);
        } catch (const db::Error &e) {
            // A save that draws no number would meet the same duplicate again, so its error goes
            // straight to the caller.
            if (!drawsNumber || e.code() != kDuplicateKey)
                throw;
            if (attempt >= kNumberRuns)
                return tooOften();
            // The number is taken: the next run draws another.
            if (drawn)
                *drawn = DrawnNumber();
        }
    }
}

QString dayFullMessage(const QString &document, const QDate &date, int capacity)
{
    return document + u" Tanggal "_s + date.toString(u"dd-MM-yyyy"_s) + u" Sudah Penuh ("_s
           + QString::number(capacity) + u"), Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
}

QString numberTakenMessage(const QString &document, const QDate &date)
{
    return document + u" Tanggal "_s + date.toString(u"dd-MM-yyyy"_s) + u" Sudah Dipakai PC Lain "_s
           + QString::number(kNumberRuns) + u" Kali, Silahkan Simpan Ulang ..!"_s;
}

DocumentSaveResult saveNumbered(const NumberedSave &save, const Confirm &confirm,
                                const std::function<DocumentSaveResult(const Confirm &ask, DrawnNumber &drawn)> &run)
{
    DrawnNumber local;
    // With save.kept the number outlives this call, and a later call can recognise it. With the
    // local one, each call starts without a number.
    DrawnNumber &drawn = save.kept ? *save.kept : local;
    if (auto before = savedBefore(save.isNew, drawn, save.isStored, save.label, save.number))
        return *before;
    // Runs made again (a deadlock, a number taken meanwhile) ask once.
    std::optional<bool> answer;
    const Confirm askOnce = db::askedOnce(confirm, answer);
    // Remembered because the entry may be changed during the run. Every ending except Saved puts
    // it back, so the user sees what was typed.
    const QString typed = save.number ? *save.number : QString();
    // A deadlock runs the save again with the number of its first run; so
    // does the user after an outcome that was not known (see DrawnNumber).
    try {
        const DocumentSaveResult r = saveDrawingNumber(
            save.isNew, [&] { return run(askOnce, drawn); },
            [&] { return DocumentSaveResult::refused(save.tooOften); }, &drawn);
        if (r.outcome == DocumentSaveResult::Saved)
            drawn.forget();
        else if (save.number)
            *save.number = typed;
        return r;
    } catch (const db::Error &) {
        // The drawn number is not emptied here: after an error it may be unknown whether the
        // COMMIT went through, and the next call checks exactly this number.
        if (save.number)
            *save.number = typed;
        throw;
    }
}

std::optional<DocumentSaveResult> savedBefore(DrawnNumber &drawn, const std::function<bool(const QString &)> &isStored,
                                              const std::function<QString(const QString &)> &label)
{
    if (drawn.isEmpty())
        return std::nullopt;
    const QString number = drawn.number();
    // A server out of reach throws here, as the save itself would: the
    // entry keeps its number for the next try.
    if (!isStored(number))
        return std::nullopt;
    // Emptied so that the next save counts as a new document instead of finding this one again.
    drawn.forget();
    DocumentSaveResult r = DocumentSaveResult::saved(number, true);
    r.storedBefore = true;
    r.message = storedBeforeMessage(label(number));
    return r;
}

// Only new documents are checked, as an edit is expected to find its number stored. The caller's
// entry is overwritten only when the earlier save is found.
std::optional<DocumentSaveResult> savedBefore(bool isNew, DrawnNumber &drawn,
                                              const std::function<bool(const QString &)> &isStored,
                                              const std::function<QString(const QString &)> &label, QString *number)
{
    if (!isNew)
        return std::nullopt;
    auto before = savedBefore(drawn, isStored, label);
    if (before && number)
        *number = before->number;
    return before;
}

// The returned function holds the connection by reference, so the connection must outlive it; the
// other arguments are copied. Table, column and condition become SQL text, while the number and
// values are bound. The keys of values must match the placeholders in condition, and StoredNumber
// is already used.
std::function<bool(const QString &)> storedIn(db::Connection &connection, const QString &table, const QString &column,
                                              const QString &condition, const QVariantMap &values)
{
    return [&connection, table, column, condition, values](const QString &number) {
        db::Query q(connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :StoredNumber%3")
                                    .arg(table, column, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition));
        q.bind(QStringLiteral("StoredNumber"), number);
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            q.bind(v.key(), v.value());
        q.open();
        return !q.isEmpty();
    };
}

QString storedBeforeMessage(const QString &document)
{
    return QStringLiteral("%1 sudah tersimpan pada simpan sebelumnya, saat jawaban server database terputus; "
                          "data tidak disimpan dua kali.")
        .arg(document);
}

std::optional<QString> nextDayNumber(db::Connection &connection, const QString &table, const QString &column,
                                     const QDate &date, int digits, const QString &condition, const QVariantMap &values)
{
    const QString day = date.toString(QStringLiteral("yyMMdd"));
    // One series per table, column and the values that narrow it (a
    // transaction code), one counter row per day.
    QString series = QStringLiteral("hari|") + table.toLower() + u'|' + column.toLower();
    // A QVariantMap iterates in key order, so the same values give the same series name however
    // the caller filled the map.
    for (auto v = values.begin(); v != values.end(); ++v)
        series += u'|' + v.value().toString();
    // The condition is inserted last, so that a marker-like text in it is not replaced by a later
    // arg(). The inner select gives the highest number stored for the day, or 0 when there is
    // none, as the floor for the counter.
    db::Query q(connection,
                QStringLiteral("select nmr_BerikutDiAtas(:series, :period, (select ifnull(max(cast(right(%1, %3)"
                               " as unsigned)), 0) from %2 where %1 like :day and char_length(%1)=%4%5))")
                    .arg(column, table)
                    .arg(digits)
                    .arg(day.size() + digits)
                    .arg(condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition));
    q.bind(QStringLiteral("series"), series.left(80));
    q.bind(QStringLiteral("period"), day);
    // Each underscore matches one character: with 3 digits, 5 March 2024 gives "240305___", and
    // the length check asks for 9 characters.
    q.bind(QStringLiteral("day"), day + QString(digits, u'_'));
    for (auto v = values.begin(); v != values.end(); ++v)
        q.bind(v.key(), v.value());
    q.open();
    const qint64 next = q.field(0).asInteger();
    // With 3 digits, 8 becomes "240305008", while 1000 no longer fits and returns nothing: the day
    // is full.
    if (QString::number(next).size() > digits)
        return std::nullopt;
    return day + QStringLiteral("%1").arg(next, digits, 10, QLatin1Char('0'));
}

} // namespace app
