/*
 * Moves journals between their states and supplies the SQL that lists them. Validation copies
 * Tgl_validasi into Tanggal and sets Status_Val, the undo reverses both, and posting then sets or
 * clears Pst for a range of Tanggal. The list, the line query and the choice of journals all take
 * the same step, so a caller has to pass one step throughout. The updates test Pst again
 * themselves, because a journal may have been posted since it was listed.
 */
#include "ledger/JournalStates.h"

#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// The headers of a step's state; only automatic journals are validated and
// returned (a manual journal is born with its date and keeps it).
QString stateCondition(ValidationStep step)
{
    // The undo leaves out posted journals: they have to be unposted before their validation can be
    // taken back.
    return step == ValidationStep::Validate ? u"m.Jns_jurnal = 'JK' AND m.Status_Val = '0'"_s
                                            : u"m.Jns_jurnal = 'JK' AND m.Status_Val = '1' AND m.Pst = 0"_s;
}

QString dateText(const QDate &date)
{
    return date.toString(u"dd/MM/yyyy"_s);
}

} // namespace

bool tickedWhenListed(ValidationStep step)
{
    // The undo list opens fully ticked and journalsToChange collects what was unticked, so leaving
    // the list untouched changes nothing in either step.
    return step == ValidationStep::Undo;
}

std::vector<JournalId> journalsToChange(ValidationStep step, const std::vector<ListedJournal> &rows)
{
    // Validation takes what the user ticked, the undo what he unticked.
    const bool changeTicked = step == ValidationStep::Validate;
    std::vector<JournalId> out;
    for (const ListedJournal &row : rows)
        if (row.ticked == changeTicked)
            out.push_back(row.id);
    return out;
}

QString journalListSql(ValidationStep step, const QString &where)
{
    QString sql = u"SELECT CAST(m.Status_Val AS UNSIGNED) AS Status_val, m.Tanggal, m.Tgl_validasi, m.Sandi_Trans_Id AS Sandi_trans_id,"
                  u" m.No_bukti, m.Keterangan, m.Jns_jurnal FROM tjurnal_m m"
                  u" WHERE m.Tgl_validasi BETWEEN :Awal AND :Akhir AND "_s
        + stateCondition(step);
    // The condition is added as SQL text, without brackets of its own, and can refer to the header
    // as m.
    if (!where.isEmpty())
        sql += u" AND "_s + where;
    return sql + u" ORDER BY m.Tgl_validasi, m.No_bukti, m.Jns_jurnal"_s;
}

QString journalLinesSql(ValidationStep step, bool wholeDate)
{
    // The caller binds to match: :Tgl alone for a whole date, or :Jenis, :NoBukti and :Tgl for one
    // journal. Lines are joined on Tgl_validasi, which both steps leave unchanged, so they are
    // found in either state.
    const QString which = wholeDate ? u"m.Tgl_validasi = :Tgl"_s
                                    : u"m.Jns_jurnal = :Jenis AND m.No_bukti = :NoBukti AND m.Tgl_validasi = :Tgl"_s;
    return u"SELECT d.Tanggal, d.Kode_perk, p.Nama_perk AS nama_perk, d.Debet, d.Kredit"
           u" FROM tjurnal_m m JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
           u" AND d.Tanggal = m.Tgl_validasi"
           u" LEFT JOIN mperkiraan p ON p.Tahun = d.Tahun AND p.Kode_perk = d.Kode_perk"
           u" WHERE "_s
        + which + u" AND "_s + stateCondition(step) + u" ORDER BY m.No_bukti, m.Jns_jurnal, d.Row_id"_s;
}

int changeValidation(db::Connection &connection, ValidationStep step, const std::vector<JournalId> &journals,
                     int perStatement)
{
    if (journals.empty())
        return 0;
    const QString set = step == ValidationStep::Validate
                            ? u"UPDATE tjurnal_m SET Tanggal = Tgl_validasi, Status_Val = '1'"_s
                            : u"UPDATE tjurnal_m SET Tanggal = '0000-00-00', Status_Val = '0'"_s;
    // The journals of one kind and date go up to `perStatement` to a
    // statement, found on the header's key.
    std::map<std::pair<QString, QDate>, QStringList> numbers;
    // Number, kind and date together identify a header, so numbers may share an IN list only
    // within one kind and date.
    for (const JournalId &j : journals)
        numbers[{j.kind, j.date}] << connection.quote(j.number);
    // At least 1, since a step of zero would never end the loop below. Five numbers with a limit
    // of 2 give statements of 2, 2 and 1.
    const qsizetype chunk = std::max(1, perStatement);
    std::vector<QString> statements;
    for (const auto &[group, quoted] : numbers)
        for (qsizetype first = 0; first < quoted.size(); first += chunk)
            statements.push_back(set + u" WHERE Jns_jurnal = %1 AND Tgl_validasi = %2 AND No_bukti IN (%3) AND Pst = 0"_s.arg(
                                           connection.quote(group.first), connection.literal(group.second),
                                           quoted.mid(first, chunk).join(u',')));
    // The whole block runs again after a deadlock, so the count starts inside it; kept outside, it
    // would add the rows of the attempt that was rolled back.
    return db::retryDeadlocks([&] {
        db::Transaction tx(connection);
        std::int64_t changed = 0;
        for (const QString &statement : statements)
            changed += connection.exec(statement);
        tx.commit();
        return int(changed);
    });
}

PostingRange postingRange(const QDate &from, const QDate &to, bool superUser, const QDate &workDate)
{
    // Without superUser the given end is ignored and the work date used. If `from` lies after it,
    // the range is reversed and BETWEEN matches no journal.
    return {from, superUser ? to : workDate};
}

QString postingQuestion(PostingStep step, const PostingRange &range)
{
    return u"%1 jurnal tanggal %2 s/d %3 ..?"_s.arg(step == PostingStep::Post ? u"Posting"_s : u"UnPosting"_s,
                                                     dateText(range.from), dateText(range.to));
}

int runPosting(db::Connection &connection, PostingStep step, const PostingRange &range)
{
    // Selects on Tanggal, not Tgl_validasi, so a journal put back to the zero date by the undo
    // falls outside a normal range. Testing the old Pst limits the update to journals that really
    // change state. Manual journals are included, as Jns_jurnal is not tested.
    const QString sql = step == PostingStep::Post
                            ? u"UPDATE tjurnal_m SET Pst = 1 WHERE Tanggal BETWEEN %1 AND %2 AND Pst = 0"_s
                            : u"UPDATE tjurnal_m SET Pst = 0 WHERE Tanggal BETWEEN %1 AND %2 AND Pst = 1"_s;
    const QString statement = sql.arg(connection.literal(range.from), connection.literal(range.to));
    return db::retryDeadlocks([&] {
        db::AutocommitBracket bracket(connection);
        const std::int64_t changed = connection.exec(statement);
        bracket.commit();
        return int(changed);
    });
}

QString openLinesSql()
{
    // Account names come from the chart of the one year bound as :Tahun, whatever the date of the
    // line; an account missing there keeps its line with a null name.
    return u"SELECT m.Tanggal, m.No_bukti, d.Kode_perk, p.Nama_perk, m.Keterangan, m.Sandi_Trans_Id, d.Debet, d.Kredit,"
           u" m.Pst FROM tjurnal_m m JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti"
           u" AND d.Tanggal = m.Tgl_validasi"
           u" LEFT JOIN mperkiraan p ON p.Tahun = :Tahun AND p.Kode_perk = d.Kode_perk"
           u" WHERE m.Tanggal BETWEEN :Awal AND :Akhir AND m.Pst = 0"
           u" ORDER BY m.Tanggal, m.No_bukti, m.Jns_jurnal, d.Row_id"_s;
}

} // namespace ledger
