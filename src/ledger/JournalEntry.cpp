/*
 * Saves, loads and deletes the journals of kind `kManualJournal`: plain manual journals and, when
 * a header points to a voucher member, the cash and bank vouchers. A save checks its input without
 * locks, asks the user, then opens a transaction that checks the posted flag again under a row
 * lock before it writes. Header and lines live in two tables matched by kind, number and date, so
 * a changed date means removing the journal and writing it anew. The line rules, totals, prefills
 * and row numbering work on their arguments alone, without the database. `loadJournal` supplies
 * the row numbers with which a later save recognises its stored lines.
 */
#include "ledger/JournalEntry.h"
#include "app/Umum.h"

#include "app/SetupTable.h"
#include "ledger/JournalWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"

#include <QSet>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {


// The ISO text under which the statements here compare their date columns; each lookup of a header
// or line goes through it, so they agree on the form.
QString sqlDate(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

// The surrounding quotes belong to the result, so messages insert it as it stands.
QString shownDate(const QDate &date)
{
    return u"'"_s + report::formatValue(date, u"dd-mmm-yyyy"_s) + u"'"_s;
}

// `posted` means something only with `exists`. A missing header leaves both false, which lets
// callers test `posted` alone.
struct HeaderState {
    bool exists = false;
    bool posted = false;
};

// The header of kind "JU" of that date and number; `lock` holds it for the
// transaction.
HeaderState headerState(db::Connection &connection, const QDate &date, const QString &number, bool lock)
{
    // The header is matched on `Tgl_validasi`, while the line statements match `Tanggal`; both
    // hold the journal's date.
    db::Query q(connection, u"SELECT Pst FROM tjurnal_m WHERE Jns_jurnal = :jns AND No_bukti = :no"
                            u" AND Tgl_validasi = :tgl"_s
                                + (lock ? u" FOR UPDATE"_s : QString()));
    q.bind(u"jns"_s, kManualJournal);
    q.bind(u"no"_s, number);
    q.bind(u"tgl"_s, sqlDate(date));
    q.open();
    if (q.isEmpty())
        return {};
    // Only the value 1 counts as posted; `writeHeader` resets an edited journal to 0.
    return {true, q.field(u"Pst"_s).asInteger() == 1};
}

// Reads the row numbers of the stored lines and locks those rows. The lock lasts only as long as
// the surrounding transaction, so this belongs after `Transaction tx`, as in `saveJournal`.
std::vector<int> storedRowIds(db::Connection &connection, const QDate &date, const QString &number)
{
    db::Query q(connection, u"SELECT Row_id FROM tjurnal_d WHERE Jns_jurnal = :jns AND No_bukti = :no"
                            u" AND Tanggal = :tgl ORDER BY Row_id FOR UPDATE"_s);
    q.bind(u"jns"_s, kManualJournal);
    q.bind(u"no"_s, number);
    q.bind(u"tgl"_s, sqlDate(date));
    q.open();
    std::vector<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids.push_back(int(q.field(u"Row_id"_s).asInteger()));
    return ids;
}

// Deletes the lines and then the header in two statements. It opens no transaction itself: the
// caller must hold one, or a failure between the two would leave a header without lines.
void removeJournal(db::Connection &connection, const QDate &date, const QString &number)
{
    for (const QString &sql : {u"DELETE FROM tjurnal_d WHERE Jns_jurnal = :jns AND No_bukti = :no AND Tanggal = :tgl"_s,
                               u"DELETE FROM tjurnal_m WHERE Jns_jurnal = :jns AND No_bukti = :no AND Tgl_validasi = :tgl"_s}) {
        db::Query q(connection, sql);
        q.bind(u"jns"_s, kManualJournal);
        q.bind(u"no"_s, number);
        q.bind(u"tgl"_s, sqlDate(date));
        q.exec();
    }
}

// A line the save cannot write, in the words of the refusals; empty when none.
QString lineRefusal(const JournalHeader &header, const JournalLine &line, int position)
{
    // `position` counts from 1, as the user sees the grid. The reason is appended after the
    // substitution, so a percent sign in it would not be taken for a placeholder.
    const auto refusal = [&](const QString &what) {
        return u"Baris %1 jurnal %2: "_s.arg(position).arg(header.number) + what;
    };
    // Negative amounts must be caught before `lineFault`, which compares with zero and above only:
    // debit -5 with credit 10 would come back from it as `None`.
    if (line.debit.raw() < 0 || line.credit.raw() < 0)
        return refusal(u"Debet dan Kredit tidak boleh negatif ..!"_s);
    switch (lineFault(line)) {
    case LineFault::NoAccount: return refusal(u"Perkiraan belum diisi ..!"_s);
    case LineFault::NoAmount: return refusal(u"Debet atau Kredit belum diisi ..!"_s);
    case LineFault::BothAmounts: return refusal(u"hanya Debet atau Kredit yang boleh diisi ..!"_s);
    case LineFault::None: break;
    }
    return {};
}

// Every line's account code, trimmed and quoted for the statements, once for
// the account check and the lines' INSERT.
QStringList quotedAccounts(const db::Connection &connection, const std::vector<JournalLine> &lines)
{
    // The result runs parallel to `lines`, one entry for each line with duplicates kept, because
    // `missingAccounts` picks a quoted code by its line's index.
    QStringList quoted;
    quoted.reserve(qsizetype(lines.size()));
    for (const JournalLine &l : lines)
        quoted << connection.quote(l.account.trimmed());
    return quoted;
}

// The accounts of the lines missing in the chart of the year, asked in one
// statement; `quoted` holds the lines' codes as quotedAccounts gives them.
QStringList missingAccounts(db::Connection &connection, int year, const std::vector<JournalLine> &lines,
                            const QStringList &quoted)
{
    // `accounts` keeps the order of first appearance, so the refusal names missing codes in the
    // order of the grid, while `seen` keeps a code used on several lines from being asked or named
    // twice.
    QStringList accounts;
    QSet<QString> seen;
    QString list;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString account = lines[i].account.trimmed();
        if (seen.contains(account))
            continue;
        seen.insert(account);
        accounts << account;
        if (!list.isEmpty())
            list += u", "_s;
        list += quoted[qsizetype(i)];
    }
    // Without lines the list would be empty, and `IN ()` is not valid SQL in MySQL.
    if (accounts.isEmpty())
        return {};
    db::Query q(connection, u"SELECT Kode_perk FROM mperkiraan WHERE Tahun = :thn AND Kode_perk IN (%1)"_s.arg(list));
    q.bind(u"thn"_s, year);
    q.open();
    QSet<QString> found;
    for (q.first(); !q.eof(); q.next())
        found.insert(q.field(0).asString());
    // What remains are the codes the query did not return. This comparison is exact to the
    // character, so a code the database returns in another spelling still counts as missing.
    accounts.removeIf([&found](const QString &account) { return found.contains(account); });
    return accounts;
}

// `line` is the index from 0 of the grid line to focus; -1 stands for no particular line.
app::DocumentSaveResult invalid(const QString &message, app::DocumentSaveResult::Focus focus, int line = -1)
{
    app::DocumentSaveResult r;
    r.outcome = app::DocumentSaveResult::Invalid;
    r.message = message;
    r.focus = focus;
    r.line = line;
    return r;
}

// Updates or inserts the header as `exists` tells it, without looking for itself. The caller
// passes false for a moved journal, whose old header is already deleted by then.
void writeHeader(db::Connection &connection, const JournalHeader &header, bool exists, const QDateTime &now)
{
    const bool voucher = header.voucher != nullptr;
    // The update may set `Pst` to 0 because `saveJournal` has already refused a posted header
    // under the row lock. Number and date are only matched here, never changed.
    if (exists) {
        // A voucher keeps the time it was written; a journal records its edit.
        db::Query q(connection, u"UPDATE tjurnal_m SET Keterangan = :ket, Pst = 0, User = :user"_s
                                    + (voucher ? u", Penerima = :pen"_s : u", Tgl_Edit = :now"_s)
                                    + u" WHERE Jns_jurnal = :jns AND No_bukti = :no AND Tgl_validasi = :tgl"_s);
        q.bind(u"ket"_s, header.description);
        q.bind(u"user"_s, header.user);
        // The statement holds either `:pen` or `:now`, so the name bound must follow the same
        // `voucher` test that built the text.
        q.bind(voucher ? u"pen"_s : u"now"_s, voucher ? QVariant(header.party) : QVariant(now));
        q.bind(u"jns"_s, kManualJournal);
        q.bind(u"no"_s, header.number);
        q.bind(u"tgl"_s, sqlDate(header.date));
        q.exec();
        return;
    }
    // Manual journals and vouchers are born validated.
    JournalHeaderRow row;
    row.date = header.date;
    row.number = header.number;
    row.description = header.description;
    row.validated = u"1"_s;
    row.kind = kManualJournal;
    // Later lookups find the header by the same date as its lines, so the validation date has to
    // equal the journal date.
    row.validatedOn = header.date;
    row.edited = now;
    row.user = header.user;
    if (voucher) {
        row.party = header.party;
        row.voucherKind = header.voucher->kind;
    }
    journalHeaderTable().insert(connection, row);
}

// A stored line of the journal rewritten under its Row_id.
void updateLine(db::Connection &connection, const JournalHeader &header, const JournalLine &line, int rowId)
{
    // A voucher's line leaves `Divisi` untouched, so both the column and its bind depend on this
    // flag. The row is matched by `header.date`, which works because a journal with a changed date
    // keeps no stored rows and never comes here.
    const bool voucher = header.voucher != nullptr;
    db::Query q(connection, u"UPDATE tjurnal_d SET Kode_perk = :perk, Debet = :debet, Kredit = :kredit%1"
                            u" WHERE Jns_jurnal = :jns AND No_bukti = :no AND Tanggal = :tgl AND Row_id = :row"_s
                                .arg(voucher ? QString() : u", Divisi = :div"_s));
    q.bind(u"tgl"_s, sqlDate(header.date));
    q.bind(u"no"_s, header.number);
    q.bind(u"row"_s, rowId);
    q.bind(u"perk"_s, line.account.trimmed());
    q.bind(u"debet"_s, line.debit);
    q.bind(u"kredit"_s, line.credit);
    if (!voucher)
        q.bind(u"div"_s, header.division);
    q.bind(u"jns"_s, kManualJournal);
    q.exec();
}

// The new lines of a journal in one statement: the lines of `added` (their
// index in `lines` and their Row_id). The values are written into the text
// with the connection's quoting rather than bound by name: a 50-line journal
// has some 250 of them, and expanding that many names was most of the
// client's share of a save.
void insertLines(db::Connection &connection, const JournalHeader &header, const std::vector<JournalLine> &lines,
                 const std::vector<std::pair<size_t, int>> &added)
{
    // An edit that adds no line is normal, and an INSERT needs at least one row of values.
    if (added.empty())
        return;
    // The fields that all lines share are set once and copied into each row; the loop below fills
    // in only the number, account and amounts.
    JournalLineRow common;
    common.year = header.date.year();
    common.date = header.date;
    common.number = header.number;
    common.kind = kManualJournal;
    if (!header.voucher)
        common.division = header.division;
    std::vector<JournalLineRow> rows(added.size(), common);
    std::vector<db::Table::ValueOf> values;
    values.reserve(added.size());
    const auto &t = journalLineTable();
    for (size_t i = 0; i < added.size(); ++i) {
        const auto [index, rowId] = added[i];
        rows[i].rowId = rowId;
        rows[i].account = lines[index].account.trimmed();
        rows[i].debit = lines[index].debit;
        rows[i].credit = lines[index].credit;
        values.push_back(t.valuesOf(rows[i]));
    }
    connection.exec(t.insertSql(connection, values));
}

} // namespace

bool VoucherMember::firstLineAccount(const QString &code) const
{
    const QString c = code.trimmed();
    if (!bank)
        return c == u"111001"_s;
    // The range is compared as text, which matches numeric order only at equal length. Without the
    // size test 1110025 would pass, since it sorts after 111002 and before 111999.
    return c.size() == 6 && c >= u"111002"_s && c <= u"111999"_s;
}

// The table is built once and lives until the program ends, so the pointers that `voucherMember`
// hands out into it stay valid.
const std::vector<VoucherMember> &voucherMembers()
{
    const QString decimals = u"#,0.00 ;(#,0.00)"_s;
    const QString whole = u"#,##0"_s;
    static const std::vector<VoucherMember> members{
        {u"TFJurnalBKM"_s, u"BKM"_s, u"Bukti Kas Masuk"_s, u"Pemberi"_s, true, false, u"BUKTI KAS MASUK"_s,
         u"Dari"_s, decimals, u"LapBKM"_s, u"&Design BKM"_s},
        {u"TFJurnalBKK"_s, u"BKK"_s, u"Bukti Kas Keluar"_s, u"Penerima"_s, false, false, u"BUKTI KAS KELUAR"_s,
         u"Penerima"_s, whole, u"LapBKK"_s, u"&Design BKK"_s},
        {u"TFJurnalBBM"_s, u"BBM"_s, u"Bukti Bank Masuk"_s, u"Pemberi"_s, true, true, u"BUKTI BANK MASUK"_s,
         u"Dari"_s, decimals, u"LapBBM"_s, u"&Design BBM"_s},
        {u"TFJurnalBBK"_s, u"BBK"_s, u"Bukti Bank Keluar"_s, u"Penerima"_s, false, true, u"BUKTI BANK KELUAR"_s,
         u"Penerima"_s, whole, u"LapBBK"_s, u"&Design BBK"_s},
    };
    return members;
}

// Finds a voucher kind regardless of case and surrounding blanks, so " bkm " gives BKM. An unknown
// or empty kind gives null, and a null voucher in a journal header means a plain manual journal.
const VoucherMember *voucherMember(const QString &kind)
{
    for (const VoucherMember &m : voucherMembers())
        if (m.kind.compare(kind.trimmed(), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// Returns the first fault in a fixed order: account, missing amount, both amounts. An account
// counts as not filled only when code and name are both blank.
LineFault lineFault(const JournalLine &line)
{
    if (line.account.trimmed().isEmpty() && line.name.trimmed().isEmpty())
        return LineFault::NoAccount;
    if (line.debit.isZero() && line.credit.isZero())
        return LineFault::NoAmount;
    // Looks only at amounts above zero; `lineRefusal` has turned away negative ones before it
    // asks.
    if (line.debit.raw() > 0 && line.credit.raw() > 0)
        return LineFault::BothAmounts;
    return LineFault::None;
}

// An empty grid gives zero on both sides, so `saveJournal` can take it through the same balance
// check as a filled one.
JournalTotals journalTotals(const std::vector<JournalLine> &lines)
{
    JournalTotals t;
    for (const JournalLine &l : lines) {
        t.debit += l.debit;
        t.credit += l.credit;
    }
    return t;
}

// Proposes the amount that evens out the totals, on the side that is short: debit 150 against
// credit 100 proposes credit 50. Even totals propose nothing.
Prefill prefillFor(const JournalTotals &totals, PrefillRule rule)
{
    const db::Currency difference = totals.debit - totals.credit;
    Prefill p;
    if (difference.isZero())
        return p;
    if (rule == PrefillRule::Journal) {
        if (difference.raw() > 0)
            p.credit = difference;
        else
            p.debit = -difference;
        return p;
    }
    // Under the other rule the proposal is rounded, a credit to 2 decimals and a debit to whole
    // units: debit 100 against credit 150.60 differs by -50.60 and proposes debit 51.
    if (difference.raw() > 0)
        p.credit = difference.rounded(2, db::RoundMode::HalfAwayFromZero);
    else
        p.debit = (-difference).rounded(0, db::RoundMode::HalfAwayFromZero);
    return p;
}

// Gives each line its row number, parallel to `lines`. New numbers start above the highest stored
// one, so the number of a line deleted in the same save is not reused. With 1, 2 and 5 stored,
// lines numbered 2, 2, 0 and 5 get 2, 6, 7 and 5. With nothing stored the numbering starts at 1,
// whatever numbers the lines carry.
std::vector<int> rowIdsForSave(const std::vector<JournalLine> &lines, const std::vector<int> &storedRowIds)
{
    const std::set<int> stored(storedRowIds.begin(), storedRowIds.end());
    int highest = stored.empty() ? 0 : *stored.rbegin();
    for (const JournalLine &l : lines)
        if (stored.contains(l.rowId))
            highest = std::max(highest, l.rowId);
    std::vector<int> ids;
    std::set<int> taken;
    for (const JournalLine &l : lines) {
        // A line keeps its stored number once; a copy of it (or a line whose
        // number no stored line holds) is written as a new line.
        if (l.rowId > 0 && stored.contains(l.rowId) && taken.insert(l.rowId).second) {
            ids.push_back(l.rowId);
            continue;
        }
        ids.push_back(++highest);
    }
    return ids;
}

// Picks the division the form starts with. The first is preset and can be changed when divisions
// are not in use or the user is admin; other users are locked to the division of their warehouse.
// Without divisions the choice stays at its defaults.
DivisionChoice chooseDivision(const std::vector<Division> &divisions, const QString &userId, const QString &warehouse)
{
    DivisionChoice choice;
    if (divisions.empty())
        return choice;
    choice.current = 0;
    if (!divisionsInUse(divisions) || userId.trimmed().toLower() == u"admin"_s)
        return choice;
    choice.locked = true;
    // The subtraction yields an index only because the pointer is expected to lie inside this same
    // vector; a pointer into a copy would break it.
    choice.current = int(divisionOfWarehouse(divisions, warehouse) - divisions.data());
    return choice;
}

// Must choose between voucher and manual numbering just as `drawJournalNumber` does, or the prefix
// shown would not fit the number drawn. A voucher ignores the division.
QString journalNumberPrefix(const VoucherMember *voucher, const Division *division, const QDate &date)
{
    return voucher ? voucherPrefix(voucher->kind, date) : manualPrefix(date, division);
}

// Draws by the voucher kind's prefix or, for a manual journal, by date and division.
QString drawJournalNumber(db::Connection &connection, const VoucherMember *voucher, const Division *division,
                          const QDate &date)
{
    const JournalStore store(connection);
    return voucher ? store.drawNumber(voucherPrefix(voucher->kind, date)) : store.drawManualNumber(date, division);
}

// Reads a journal with its lines in row order. An empty `voucherKind` loads any journal of that
// date and number; otherwise one of another kind is not found. `found` stays false when no row
// matches.
StoredJournal loadJournal(db::Connection &connection, const QDate &date, const QString &number,
                          const QString &voucherKind)
{
    // The left join keeps a line whose account is not in that year's chart; an inner join would
    // drop it from the grid, and the next save would then delete it.
    db::Query q(connection, u"SELECT j.Row_id, j.Kode_perk, p.Nama_perk, j.Debet, j.Kredit, j.Divisi, j.Pst,"
                            u" j.Keterangan, j.Penerima, j.JenisBukti"
                            u" FROM tjurnal j LEFT JOIN mperkiraan p ON p.Tahun = YEAR(j.Tgl_validasi)"
                            u" AND p.Kode_perk = j.Kode_perk"
                            u" WHERE j.Jns_jurnal = :jns AND j.Tanggal = :tgl AND j.No_bukti = :no%1"
                            u" ORDER BY j.Row_id"_s
                                .arg(voucherKind.isEmpty() ? QString() : u" AND j.JenisBukti = :jenis"_s));
    q.bind(u"jns"_s, kManualJournal);
    q.bind(u"tgl"_s, sqlDate(date));
    q.bind(u"no"_s, number);
    if (!voucherKind.isEmpty())
        q.bind(u"jenis"_s, voucherKind);
    q.open();
    StoredJournal j;
    if (q.isEmpty())
        return j;
    // The header's fields stand on every row; the first gives them.
    static const db::Mapping<StoredJournal> head({
        {u"Pst"_s, &StoredJournal::posted},
        {u"Keterangan"_s, &StoredJournal::description},
        {u"Divisi"_s, &StoredJournal::division},
        {u"Penerima"_s, &StoredJournal::party},
        {u"JenisBukti"_s, &StoredJournal::voucherKind},
    });
    // `Row_id` must travel with each line: `rowIdsForSave` uses it to tell a stored line from a
    // new one.
    static const db::Mapping<JournalLine> line({
        {u"Kode_perk"_s, &JournalLine::account},
        {u"Nama_perk"_s, &JournalLine::name},
        {u"Debet"_s, &JournalLine::debit},
        {u"Kredit"_s, &JournalLine::credit},
        {u"Row_id"_s, &JournalLine::rowId},
    });
    // The header fields are read from the current row, so the cursor has to stand on the first one
    // before `head.read`.
    q.first();
    j.found = true;
    head.read(q, j);
    j.lines = line.readAll(q);
    return j;
}

// Serves both the early check and the one under the lock, so the user reads the same words
// whichever of them refuses.
QString postedEditMessage(const QDate &date, const QString &number)
{
    return u"Data tanggal "_s + shownDate(date) + u" nomor bukti "_s + number
           + u" tidak bisa di Edit, hubungi administrator ...!"_s;
}

QString postedDeleteMessage(const QDate &date, const QString &number)
{
    return u"Data tanggal "_s + shownDate(date) + u" nomor bukti "_s + number
           + u" tidak bisa dihapus, hubungi administrator ...!"_s;
}

// Runs in three stages: checks, question, transaction. Bad input returns `Invalid` with the place
// to focus, a no returns `Declined`, and a `db::Error` from the transaction returns `Refused`. A
// database error during the earlier lookups is not caught here and reaches the caller.
app::DocumentSaveResult saveJournal(db::Connection &connection, const JournalHeader &header,
                                    const std::vector<JournalLine> &lines, const app::Confirm &confirm,
                                    app::DrawnNumber *drawn)
{
    using Focus = app::DocumentSaveResult::Focus;
    const QString number = header.number.trimmed();
    // Another number typed, or a stored journal loaded: not the one kept.
    if (drawn && (header.loaded || drawn->number() != number))
        drawn->forget();
    if (number.isEmpty() || !header.date.isValid())
        return invalid(u"Pengisian data tidak lengkap ..!"_s, Focus::Number);
    // Numbers are drawn with letters and digits; a quote is a typing slip.
    if (number.contains(u'\'') || number.contains(u'"') || number.contains(u'`'))
        return invalid(u"Nomor bukti %1 tidak boleh memuat tanda petik ..!"_s.arg(number), Focus::Number);
    // The first faulty line ends the save. The message counts lines from 1, the focus from 0.
    for (size_t i = 0; i < lines.size(); ++i)
        if (const QString refusal = lineRefusal(header, lines[i], int(i) + 1); !refusal.isEmpty())
            return invalid(refusal, Focus::Grid, int(i));
    if (header.voucher && !lines.empty() && !header.voucher->firstLineAccount(lines.front().account))
        return invalid(u"Baris 1 %1 %2 harus perkiraan %3 ..!"_s.arg(header.voucher->caption, number,
                                                                      header.voucher->bank ? u"bank 111002 s/d 111999"_s
                                                                                           : u"kas 111001"_s),
                       Focus::Grid, 0);
    // A failed save leaves its number kept in `drawn`. Here the store is asked whether a header
    // with that number exists after all; this has to precede the clash check below, which would
    // take the user's own journal for another one.
    if (drawn)
        if (auto before = app::savedBefore(
                *drawn, [&](const QString &n) { return headerState(connection, header.date, n, false).exists; },
                [](const QString &n) { return u"Jurnal "_s + n; }))
            return *before;
    // The date under which the journal stands in the store. It differs from `header.date` when the
    // user changed the date of a loaded journal, and the old rows can be found only by it.
    const QDate storedDate = header.loaded && header.storedDate.isValid() ? header.storedDate : header.date;
    const HeaderState before = headerState(connection, storedDate, number, false);
    // An early answer from a read without lock, so that nobody is asked to confirm a save that
    // cannot go through. The check inside the transaction is the one that decides.
    if (before.posted)
        return invalid(postedEditMessage(storedDate, number), Focus::Number);
    // A new journal's stored date is its date: the header just read is the one that would clash.
    if (!header.loaded && before.exists)
        return invalid(u"Nomor bukti %1 tanggal %2 sudah dipakai jurnal lain, muat jurnal itu dulu ..!"_s
                           .arg(number, shownDate(header.date)),
                       Focus::Number);
    if (!journalTotals(lines).balanced())
        return invalid(u"Debet Dan Kredit Tidak Balance ..!"_s, Focus::Grid);
    // The statements below are the store's own: their texts are held to
    // their columns here, as the table descriptions hold theirs.
    try {
        journalHeaderTable().checkText(u"Keterangan"_s, header.description);
        if (header.voucher)
            journalHeaderTable().checkText(u"Penerima"_s, header.party);
        else
            journalLineTable().checkText(u"Divisi"_s, header.division);
    } catch (const db::Error &e) {
        // Only a text too long for its column becomes a message to the user; other errors go on to
        // the caller.
        if (e.code() != db::Error::TooLong)
            throw;
        return invalid(e.message(), Focus::None);
    }
    const QStringList quoted = quotedAccounts(connection, lines);
    // A manual journal takes its accounts from the lists; a voucher's typed
    // account is left for the store to refuse.
    if (!header.voucher) {
        // The chart is that of the new date's year, so a journal moved into another year must have
        // its accounts there.
        const QStringList missing = missingAccounts(connection, header.date.year(), lines, quoted);
        if (!missing.isEmpty())
            return invalid(u"Perkiraan %1 tidak ada di perkiraan tahun %2, jurnal %3 tidak disimpan ..!"_s.arg(
                               missing.join(u", "_s))
                               .arg(header.date.year())
                               .arg(number),
                           Focus::Grid);
    }
    app::DocumentSaveResult result;
    result.number = number;
    result.isNew = !header.loaded;
    // Asked before the transaction opens, so no row stays locked while the dialog waits.
    if (!confirm(header.loaded ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        result.outcome = app::DocumentSaveResult::Declined;
        return result;
    }
    // An empty grid is asked about like any journal and writes nothing.
    if (lines.empty()) {
        result.outcome = app::DocumentSaveResult::Saved;
        return result;
    }
    // Taken once outside the retried block, so a repeated attempt writes the same time.
    const QDateTime now = ui::Clock::now();
    // Kept until the journal is known stored.
    if (drawn && !header.loaded)
        drawn->keep(number);
    try {
        // After a deadlock the whole block runs again. Each attempt opens its own transaction and
        // builds its lists afresh from `header` and `lines`, so nothing may be carried over from a
        // failed one.
        db::retryDeadlocks([&] {
            db::Transaction tx(connection);
            app::cekTglPosting(connection, header.date);
            // A move takes the journal out of one date and puts it into another, so both dates
            // have to pass the posting check.
            const bool moved = storedDate != header.date;
            if (moved)
                app::cekTglPosting(connection, storedDate);
            // The journal may have been posted while the question was open. The lock keeps the
            // answer true until the commit.
            const HeaderState stored = headerState(connection, storedDate, number, true);
            if (stored.posted)
                throw db::Error::usage(postedEditMessage(storedDate, number));
            // Stays empty for a new or moved journal. All its lines are then inserted and numbered
            // from 1: rows 3 and 4 of a moved journal become 1 and 2.
            std::vector<int> keep;
            if (header.loaded && stored.exists && !moved)
                keep = storedRowIds(connection, storedDate, number);
            if (moved && stored.exists)
                removeJournal(connection, storedDate, number);
            // After a move the old header is gone, so the header is inserted under the new date
            // instead of updated.
            writeHeader(connection, header, stored.exists && !moved, now);
            // With rows 1, 2 and 3 stored and a grid of 1, 3 and a new line, `ids` is 1, 3, 4: row
            // 2 is deleted, 1 and 3 are updated and 4 is inserted.
            const std::vector<int> ids = rowIdsForSave(lines, keep);
            // The lines removed from the grid leave the store with this save.
            for (int id : keep)
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                    db::Query q(connection, u"DELETE FROM tjurnal_d WHERE Jns_jurnal = :jns AND No_bukti = :no"
                                            u" AND Tanggal = :tgl AND Row_id = :row"_s);
                    q.bind(u"jns"_s, kManualJournal);
                    q.bind(u"no"_s, number);
                    // The new date also finds the stored row, because `keep` is filled only when
                    // the date has not changed.
                    q.bind(u"tgl"_s, sqlDate(header.date));
                    q.bind(u"row"_s, id);
                    q.exec();
                }
            // Holds each new line's index in `lines` with its row number, so that they go out in a
            // single INSERT after the updates.
            std::vector<std::pair<size_t, int>> added;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (std::find(keep.begin(), keep.end(), ids[i]) != keep.end())
                    updateLine(connection, header, lines[i], ids[i]);
                else
                    added.emplace_back(i, ids[i]);
            }
            insertLines(connection, header, lines, added);
            tx.commit();
        });
    } catch (const db::Error &e) {
        // `drawn` still keeps the number of a new journal here, so the next attempt can find out
        // whether this one was stored.
        result.outcome = app::DocumentSaveResult::Refused;
        result.message = e.message();
        result.asError = true;
        return result;
    }
    // Reached only after the commit has returned, when the number is used up and needs no further
    // watching.
    if (drawn)
        drawn->forget();
    result.outcome = app::DocumentSaveResult::Saved;
    return result;
}

// Follows the pattern of the save: a posted journal is refused before the question, then checked
// again under the lock. A no returns the result with its default outcome.
app::DocumentDeleteResult deleteJournal(db::Connection &connection, const QDate &date, const QString &number,
                                        const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    if (headerState(connection, date, number, false).posted) {
        result.outcome = app::DocumentDeleteResult::Refused;
        result.message = postedDeleteMessage(date, number);
        return result;
    }
    if (!confirm(u"Yakin Hapus Data Tanggal "_s + shownDate(date) + u" Nomor Bukti "_s + number + u" ..?"_s))
        return result;
    try {
        // Lines and header go in one transaction, which is repeated as a whole after a deadlock.
        db::retryDeadlocks([&] {
            db::Transaction tx(connection);
            app::cekTglPosting(connection, date);
            // Thrown rather than returned, so that the block is left without a commit and the
            // catch below turns the text into the refusal.
            if (headerState(connection, date, number, true).posted)
                throw db::Error::usage(postedDeleteMessage(date, number));
            removeJournal(connection, date, number);
            tx.commit();
        });
    } catch (const db::Error &e) {
        result.outcome = app::DocumentDeleteResult::Refused;
        result.message = e.message();
        return result;
    }
    result.outcome = app::DocumentDeleteResult::Deleted;
    result.headerDeleted = true;
    return result;
}

} // namespace ledger
