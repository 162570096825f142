/*
 * Stores, loads and deletes raw-material issues, mapping header and lines to their tables through
 * two record descriptions. A save passes checkIssue, then app::saveNumbered runs saveOnce, which
 * writes the document inside one autocommit bracket and replaces the caller's copy only after the
 * commit. loadIssue and saveOnce mark each line with the issue's code and number, and those marks,
 * read by isStoredOf, later tell an update from an insert. Questions to the user come through a
 * callback, asked before the bracket opens.
 */
#include "production/IssueStore.h"

#include "app/DocumentQuestions.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PostedReads.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "trade/LineStock.h"

#include <algorithm>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace production {

// The key is the code followed by the number, so load, exists and remove take {kIssueCode, number}
// in that order.
VELMORA_RECORD_TABLE(BahanKeluarM, IssueHeader, u"tr_bbKeluar_m"_s, {
    {u"Transbb"_s, &Row::Transbb, 2, Column::Key},
    {u"Nobb"_s, &Row::Nobb, 11, Column::Key},
    {u"Tglbb"_s, &Row::Tglbb},
    {u"Nilai"_s, &Row::Nilai},
    {u"KodeBeban"_s, &Row::KodeBeban, 10},
    {u"Divisi"_s, &Row::Divisi, 25, Column::ReadOnly},
});

// Transbb and Nobb have no member in IssueLine, so whoever writes a line must supply them;
// saveOnce passes them to valuesOf beside the line. A line's key therefore has three parts, with
// Itembb last.
VELMORA_RECORD_TABLE(BahanKeluarD, IssueLine, u"tr_bbKeluar_d"_s, {
    {u"Transbb"_s, db::FieldType::String, 2, Column::Key},
    {u"Nobb"_s, db::FieldType::String, 11, Column::Key},
    {u"Itembb"_s, &Row::Itembb, 0, Column::Key},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"KodeGd"_s, &Row::KodeGd, 5},
    {u"NamaBrg"_s, &Row::NamaBrg, 50},
    {u"Jml"_s, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"Konv"_s, &Row::Konv},
    {u"HargaAvg"_s, &Row::HargaAvg},
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, &Row::Disc},
    {u"DiscPersen"_s, &Row::DiscPersen},
    {u"Total"_s, &Row::Total},
    // The form's working fields beside the stored ones.
    {u"TotalAvg"_s, &Row::TotalAvg, 0, Column::Display},
    {u"JenisBrg"_s, &Row::JenisBrg, 0, Column::Display},
    {u"TransRetail"_s, &Row::TransRetail, 0, Column::Display},
    {u"NoJualR"_s, &Row::NoJualR, 0, Column::Display},
});

// With stockMinus on, the stock is not read at all.
std::optional<QString> CekStock(db::Connection &connection, const IssueLine &line, bool stockMinus)
{
    if (stockMinus || !trade::lineStock(connection, line.KodeBrg, line.KodeGd).shortage())
        return std::nullopt;
    return stockRefusalText(line);
}

std::vector<ExpenseAccount> expenseAccounts(db::Connection &connection, int year)
{
    // Both conditions must hold: 511001 qualifies, while 5110 is too short and 411001 belongs to
    // another group. The chart is kept by year, so the same code can exist in one year and be
    // absent in the next.
    db::Query q(connection, u"select Kode_Perk, Nama_Perk from mperkiraan where Tahun=:tahun"
                            u" and Kode_Perk like '5%' and char_length(Kode_Perk)=6 order by Kode_Perk"_s);
    q.bind(u"tahun"_s, year);
    q.open();
    std::vector<ExpenseAccount> accounts;
    for (q.first(); !q.eof(); q.next())
        accounts.push_back({q.field(0).asString(), q.field(1).asString()});
    return accounts;
}

std::optional<QString> nextIssueNumber(db::Connection &connection, const QDate &date)
{
    // Every code's numbers count: the number alone names an issue to the journal.
    return app::nextDayNumber(connection, u"tr_bbKeluar_m"_s, u"Nobb"_s, date, 3);
}

namespace {

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;
using Focus = SaveResult::Focus;

// The procedure is given the number without the document code, which is why nextIssueNumber counts
// the numbers of every code. In a save this call also carries the statements posted before it, so
// it runs with exec() and comes last.
void callJournal(db::Connection &c, const QString &number, const QString &account)
{
    db::Query q(c, u"CALL SimpanJurnal_BahanKeluar(:no, :akun)"_s);
    q.bind(u"no"_s, number);
    q.bind(u"akun"_s, account);
    q.exec();
}

void deleteJournal(db::Connection &c, const QString &number)
{
    db::Query q(c, u"CALL HapusJurnal_BahanKeluar(:no)"_s);
    q.bind(u"no"_s, number);
    q.exec();
}

// One attempt at the save. It works on the copies h and lines, so an attempt that is declined,
// refused or fails leaves the caller's header and lines as they were, ready for another try.
SaveResult saveOnce(db::Connection &connection, IssueDocument &issue, const IssueSettings &settings,
                    const app::Confirm &confirm, app::DrawnNumber &drawn)
{
    IssueHeader h = issue.header;
    h.Transbb = kIssueCode;
    std::optional<IssueHeader> stored;
    // An issue opened for editing may no longer have its header row. `stored` then stays empty,
    // and the issue is inserted again under its own number, with its lines numbered from 1.
    if (settings.editMode) {
        IssueHeader s;
        if (BahanKeluarM().load(connection, {kIssueCode, h.Nobb}, s))
            stored = s;
    }
    // Asked before the bracket opens, so no lock is held while the user thinks.
    if (!confirm(app::saveQuestion(settings.editMode, stored.has_value(), u"BB "_s + h.Nobb)))
        return SaveResult::declined();

    db::AutocommitBracket bracket(connection);
    // The items first, in key order, as every document's save takes them.
    app::SharedRows shared;
    for (const IssueLine &l : issue.lines)
        shared.items << l.KodeBrg;
    // A stored line may name an item that is no longer among the lines given, so the stored
    // document is named to the lock as well.
    if (stored)
        shared.stored = {u"tr_bbKeluar_m"_s, u"tr_bbKeluar_d"_s, u"Nobb"_s, h.Nobb};
    app::lockShared(connection, shared);
    // A closed period refuses the issue's date, and a stored issue's old date.
    app::cekTglPosting(connection, h.Tglbb);
    if (stored && stored->Tglbb.isValid() && stored->Tglbb != h.Tglbb)
        app::cekTglPosting(connection, stored->Tglbb);
    // Only a new issue draws a number, and it does so inside the bracket, after the locks and the
    // period check. When the day has none left, the bracket is rolled back before the refusal is
    // returned.
    if (!settings.editMode) {
        const std::optional<QString> number = drawn.tryTake([&] { return nextIssueNumber(connection, h.Tglbb); });
        if (!number) {
            bracket.rollback();
            return SaveResult::refused(app::dayFullMessage(u"No Pengeluaran Bahan Baku"_s, h.Tglbb, 999));
        }
        h.Nobb = *number;
    }
    // The issue keeps exactly the lines given: a stored line still shown keeps
    // its number, the others stored go first (their stock comes back), a new
    // line takes a number above every one the issue had.
    const std::set<qint64> before =
        stored ? BahanKeluarD().lineNumbers(connection, {kIssueCode, h.Nobb}) : std::set<qint64>{};
    // The line's mark alone is not enough: its row may have been deleted since it was loaded. Such
    // a line is not in `before`, so it is not kept and is later inserted under a new number.
    std::set<qint64> kept;
    for (const IssueLine &l : issue.lines)
        if (l.isStoredOf(h.Nobb) && before.contains(l.Itembb))
            kept.insert(l.Itembb);
    // The header, the lines with their audit rows and each line's stock
    // read go to the server together with the journal's call, one round
    // trip for all of them; the reads are judged in line order after it
    // (a shortage rolls the journal back with the rest).
    connection.post(BahanKeluarM().writeSql(connection, BahanKeluarM().valuesOf(h), stored.has_value()));
    for (qint64 item : before)
        if (!kept.contains(item))
            connection.post(BahanKeluarD().deleteSql(connection, {kIssueCode, h.Nobb, item}));
    int next = before.empty() ? 1 : int(*before.rbegin()) + 1;

    std::vector<IssueLine> lines = issue.lines;
    std::set<int> written;
    db::PostedReads stockReads;
    for (IssueLine &l : lines) {
        // `written` guards against two given lines with the same stored number: the first updates
        // the row, the second is inserted under a new number instead of overwriting it.
        const bool update = l.isStoredOf(h.Nobb) && kept.contains(l.Itembb) && !written.contains(l.Itembb);
        if (!update)
            l.Itembb = next++;
        written.insert(l.Itembb);
        const auto values =
            BahanKeluarD().valuesOf(l, {{u"Transbb"_s, kIssueCode}, {u"Nobb"_s, h.Nobb}, {u"Itembb"_s, l.Itembb}});
        app::PostUserLog(update ? u"Transaksi Update Pengeluran Bahan Baku (NoBB="_s + h.Nobb + u")"_s
                                : u"Transaksi Pengeluaran Bahan Baku Baru (NoBB="_s + h.Nobb + u")"_s);
        connection.post(BahanKeluarD().writeSql(connection, values, update));
        // One read is added per line, in the order of `lines`, so the index of a read is also the
        // index of its line; the refusal below relies on that. When stock may go below zero no
        // reads are added.
        if (!settings.stockMinus)
            stockReads.add(trade::postLineStock(connection, l.KodeBrg, l.KodeGd));
        // Marks the line as stored, so that the next save of the same document updates it instead
        // of inserting it again.
        l.TransRetail = kIssueCode;
        l.NoJualR = h.Nobb;
    }
    // The header and lines must be posted before this, and the stock reads can be judged only
    // after it, when the batch has been answered.
    callJournal(connection, h.Nobb, h.KodeBeban);
    if (const int i = stockReads.first(connection, [](db::Query &read) { return trade::lineStock(read).shortage(); });
        i >= 0) {
        // The rollback also undoes the deletes, the audit rows and the journal. The index goes
        // back with the refusal so the form can point at the line.
        bracket.rollback();
        return SaveResult::refused(stockRefusalText(lines[size_t(i)]), Focus::Grid, i);
    }
    bracket.commit();

    issue.header = h;
    issue.lines = std::move(lines);
    return SaveResult::saved(h.Nobb, !stored);
}

} // namespace

SaveResult checkIssue(db::Connection &connection, const IssueDocument &issue, const IssueSettings &settings)
{
    const IssueHeader &h = issue.header;
    for (size_t i = 0; i < issue.lines.size(); ++i)
        if (issue.lines[i].Satuan.trimmed().isEmpty())
            return SaveResult::invalid(u"Satuan untuk kode barang: "_s + issue.lines[i].KodeBrg
                                           + u" belum diisi\nPenyimpanan dibatalkan"_s,
                                       Focus::Grid, int(i));
    for (size_t i = 0; i < issue.lines.size(); ++i)
        if (issue.lines[i].Konv == 0)
            return SaveResult::invalid(u"Konversi satuan "_s + issue.lines[i].Satuan + u" kode barang "_s
                                           + issue.lines[i].KodeBrg
                                           + u" di Master Barang belum diisi\nPenyimpanan dibatalkan"_s,
                                       Focus::Grid, int(i));
    for (size_t i = 0; i < issue.lines.size(); ++i)
        if (!(issue.lines[i].Jml > 0))
            return SaveResult::invalid(u"Jumlah Kode Barang : "_s + issue.lines[i].KodeBrg
                                           + u" Tidak Boleh Kosong atau Negatif ..!"_s,
                                       Focus::Grid, int(i));
    if (settings.editMode && (h.Nobb.trimmed().isEmpty() || h.Transbb.trimmed().isEmpty()))
        return SaveResult::invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, Focus::Number);
    if (h.KodeBeban.trimmed().isEmpty())
        return SaveResult::invalidField(u"Beban wajib diisi..!"_s, u"KodeBeban"_s);
    // The chart of the issue's own year decides, not that of the current one, so changing the date
    // can make an account invalid.
    const std::vector<ExpenseAccount> accounts = expenseAccounts(connection, h.Tglbb.year());
    if (std::none_of(accounts.begin(), accounts.end(),
                     [&](const ExpenseAccount &a) { return a.Kode_Perk == h.KodeBeban.trimmed(); }))
        return SaveResult::invalidField(u"Beban "_s + h.KodeBeban.trimmed() + u" Tidak Ada di Perkiraan Tahun "_s
                                            + QString::number(h.Tglbb.year()) + u" ..!"_s,
                                        u"KodeBeban"_s);
    if (issue.lines.empty())
        return SaveResult::invalid(u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                                   Focus::Grid);
    // Here Saved means only that the checks passed; nothing is stored and no number is given.
    return SaveResult::saved({}, false);
}

// The input is checked once, outside the numbering. saveNumbered gets the means to see whether a
// number already exists and to name it in messages, and may call saveOnce again with another
// number, so saveOnce must stay repeatable.
SaveResult saveIssue(db::Connection &connection, IssueDocument &issue, const IssueSettings &settings,
                     const app::Confirm &confirm, app::DrawnNumber *kept)
{
    const SaveResult checked = checkIssue(connection, issue, settings);
    if (checked.outcome != SaveResult::Saved)
        return checked;
    return app::saveNumbered(
        {!settings.editMode, kept, &issue.header.Nobb,
         [&](const QString &n) { return BahanKeluarM().exists(connection, {kIssueCode, n}); },
         [](const QString &n) { return u"No Pengeluaran Bahan Baku : BB "_s + n; },
         app::numberTakenMessage(u"No Pengeluaran Bahan Baku"_s, issue.header.Tglbb)},
        confirm, [&](const app::Confirm &ask, app::DrawnNumber &drawn) {
            return saveOnce(connection, issue, settings, ask, drawn);
        });
}

// The caller's issue is assigned only after header and lines are both read; on false, or if a read
// fails, it keeps its contents.
bool loadIssue(db::Connection &connection, const QString &number, IssueDocument &issue)
{
    IssueHeader h;
    if (!BahanKeluarM().load(connection, {kIssueCode, number}, h))
        return false;
    db::Query q(connection, u"select a.*, (select JenisBrg from tm_barang where KodeBrg=a.KodeBrg) as JenisBrg"
                            u" from tr_bbKeluar_d a where a.Transbb=:code and a.Nobb=:no order by a.Itembb"_s);
    q.bind(u"code"_s, kIssueCode);
    q.bind(u"no"_s, number);
    q.open();
    std::vector<IssueLine> lines;
    for (q.first(); !q.eof(); q.next()) {
        IssueLine l = BahanKeluarD().read(q);
        l.JenisBrg = q.field(u"JenisBrg"_s).asString();
        l.TransRetail = kIssueCode;
        l.NoJualR = number;
        // The table has no cost total, so it is worked out again from HargaAvg and Jml.
        l.TotalAvg = l.totalAvg();
        lines.push_back(l);
    }
    issue.header = h;
    issue.lines = std::move(lines);
    return true;
}

// The stored issue is read again, so the database and not the form's grid decides the case. With
// no stored lines the whole issue goes; with lines, only `item` goes, and an item that is not
// among them deletes nothing. A missing issue or a declined question returns the result untouched.
DeleteResult deleteIssueLine(db::Connection &connection, const QString &number, int item, const QString &account,
                             const app::Confirm &confirm)
{
    DeleteResult result;
    IssueDocument stored;
    if (!loadIssue(connection, number, stored))
        return result;
    const std::vector<IssueLine> &lines = stored.lines;
    // With no lines this is end(), so `line` may be dereferenced only in the branches where a
    // stored line was found.
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const IssueLine &l) { return l.Itembb == item; });
    if (lines.empty()) {
        if (!confirm(u"Yakin Hapus Transaksi Pengeluaran Bahan Baku, No Bahan Baku : '"_s + number + u"'..?"_s))
            return result;
    } else if (line == lines.end()) {
        return result; // the current line is not a stored one
    } else if (!confirm(u"Yakin Hapus Pengeluaran Bahan Baku, No Penjualan : '"_s + number + u"', No Item Jual : '"_s
                        + QString::number(item) + u"'..?"_s)) {
        return result;
    }

    db::AutocommitBracket bracket(connection);
    app::cekTglPosting(connection, stored.header.Tglbb);
    if (lines.empty()) {
        app::WriteUserLog(u"Transaksi Hapus Pengeluaran Barang (NoJual="_s + number + u")"_s);
        deleteJournal(connection, number);
        BahanKeluarM().remove(connection, {kIssueCode, number});
        result.headerDeleted = true;
    } else {
        app::WriteUserLog(u"Transaksi Hapus Pengeluaran Bahan Baku (NoJual="_s + number + u", KodeBrg="_s
                          + line->KodeBrg + u")"_s);
        BahanKeluarD().remove(connection, {kIssueCode, number, item});
        // The stored value follows: the line's cost total comes off.
        db::Query upd(connection, u"update tr_bbKeluar_m set Nilai=Nilai-:cost where Transbb=:code and Nobb=:no"_s);
        upd.bind(u"cost"_s, line->totalAvg());
        upd.bind(u"code"_s, kIssueCode);
        upd.bind(u"no"_s, number);
        upd.exec();
        // An empty box charges the account the issue was stored with.
        callJournal(connection, number, account.trimmed().isEmpty() ? stored.header.KodeBeban : account.trimmed());
    }
    bracket.commit();
    result.outcome = DeleteResult::Deleted;
    return result;
}

} // namespace production
