/*
 * Stores, changes and deletes retail returns together with their totals and their journal. A save
 * checks its input, asks the user, and only then opens a transaction in which it locks the items
 * and the sale lines, stores header and lines, tests the quantities and writes the journal; a
 * refusal on the way rolls all of it back. A delete follows the same pattern of asking first and
 * reading again inside the transaction. Totals come from computeTotals in both cases, so a
 * return's discount and surcharge follow those of the sale it came from. The quantity test depends
 * on the database recounting the sale lines' Diretur, and so has to come after the lines are
 * stored.
 */
#include "pos/ReturnStore.h"

#include "app/AskedFigures.h"
#include "app/DocumentQuestions.h"
#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"
#include "trade/LineValues.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// Quantities are floats; a difference below this is none.
constexpr double kQuantityEpsilon = 1e-9;

ReturnSaveResult refused(const QString &message)
{
    ReturnSaveResult r;
    r.outcome = ReturnSaveResult::Refused;
    r.message = message;
    return r;
}

QString quantityText(double q)
{
    return QString::number(q, 'f', 2);
}

// The stored header's date, invalid when the return is not stored.
QDate storedDate(db::Connection &connection, const QString &code, const QString &number, bool &found)
{
    // found tells a return that is not stored from one whose date is merely invalid; the date
    // alone could not.
    db::Query q(connection, u"Select TglRetJ from tr_retjualr_m where NoRetJ=:no and TransRetJ=:code"_s);
    q.bind(u"no"_s, number);
    q.bind(u"code"_s, code);
    q.open();
    found = !q.isEmpty();
    return found ? q.field(u"TglRetJ"_s).asDate() : QDate();
}

// The sale lines a return takes from are held (in one order for every
// return) before its lines are stored; once they are stored, and the
// database has recounted the sale lines' Diretur, checkLimits finds a line
// that returns more than it sold. It returns the refusal, empty when every
// line is within its limit.
using SaleLineKey = std::tuple<QString, QString, int>; // NoJual, TransJual, ItemJual

// The row locks last until the transaction ends, so this must run inside one. The keys have to
// arrive sorted: two returns that share sale lines then ask for them in the same order, and one
// waits for the other instead of both blocking each other. A sale line that does not exist passes
// here and is reported by checkLimits.
void lockSaleLines(db::Connection &connection, const std::vector<SaleLineKey> &keys)
{
    for (const auto &[no, code, item] : keys) {
        db::Query q(connection, u"select Jml from tr_jualr_d where NoJualR=:no and TransRetail=:code"
                                u" and ItemJual=:item for update"_s);
        q.bind(u"no"_s, no);
        q.bind(u"code"_s, code);
        q.bind(u"item"_s, item);
        q.open();
    }
}

QString checkLimits(db::Connection &connection, const std::vector<ReturnLine> &lines)
{
    // Several lines of a return may take from the same sale line. Their quantities are added up
    // first, because Diretur already contains them all and the message must take all of them out
    // again.
    std::map<SaleLineKey, double> own;
    for (const ReturnLine &l : lines)
        own[{l.NoJual, l.TransJual, l.ItemJual}] += l.Jml;
    for (const ReturnLine &l : lines) {
        // A line that returns nothing cannot exceed a limit, so it is accepted even when its sale
        // line is gone.
        if (l.Jml <= kQuantityEpsilon && l.Jml >= -kQuantityEpsilon)
            continue;
        db::Query q(connection, u"select KodeBrg, Jml, ifnull(Diretur,0) as Diretur from tr_jualr_d"
                                u" where NoJualR=:no and TransRetail=:code and ItemJual=:item"_s);
        q.bind(u"no"_s, l.NoJual);
        q.bind(u"code"_s, l.TransJual);
        q.bind(u"item"_s, l.ItemJual);
        q.open();
        const QString line = u"Kode Barang : "_s + l.KodeBrg + u", Item Jual : "_s + QString::number(l.ItemJual);
        // The item is compared as well as the key: a sale line that meanwhile holds another item
        // must not take this return.
        if (q.isEmpty() || q.field(u"KodeBrg"_s).asString().compare(l.KodeBrg, Qt::CaseInsensitive) != 0)
            return line + u" Tidak Ada Di Penjualan No : "_s + l.TransJual + u"-"_s + l.NoJual + u" ..!"_s;
        if (l.Jml < 0)
            return line + u", Jumlah Retur Tidak Boleh Kurang Dari Nol ..!"_s;
        const double sold = q.field(u"Jml"_s).asFloat();
        const double returned = q.field(u"Diretur"_s).asFloat();
        if (returned > sold + kQuantityEpsilon) {
            // The message names what was left before this return. With 10 sold, 7 returned earlier
            // and 5 on this return, Diretur is 12 and exceeds 10; left is 10 - (12 - 5) = 3.
            const double left = sold - (returned - own[{l.NoJual, l.TransJual, l.ItemJual}]);
            return line + u", Jumlah Retur Melebihi Sisa Yang Belum Diretur ("_s + quantityText(std::max(left, 0.0))
                   + u") Penjualan No : "_s + l.TransJual + u"-"_s + l.NoJual + u" ..!"_s;
        }
    }
    return {};
}

} // namespace

// The key columns stand in the order code, then number. Calls to load, remove and the like pass
// their key values in that order, so swapping the two entries would break each of them.
VELMORA_RECORD_TABLE(RetJualRM, ReturnHeader, u"tr_retjualr_m"_s, {
    {u"TransRetJ"_s, &Row::TransRetJ, 2, Column::Key},
    {u"NoRetJ"_s, &Row::NoRetJ, 11, Column::Key},
    {u"TglRetJ"_s, &Row::TglRetJ},
    {u"TglBatal"_s, FieldType::DateTime, 0, Column::ReadOnly},
    {u"NamaCust"_s, &Row::NamaCust, 50},
    {u"Alamat"_s, &Row::Alamat, 50},
    {u"Kota"_s, &Row::Kota, 30},
    {u"Keterangan"_s, &Row::Keterangan, 200},
    {u"TransJual"_s, &Row::TransJual, 2},
    {u"NoJual"_s, &Row::NoJual, 11},
    {u"DiscRp"_s, &Row::DiscRp},
    {u"Tambahan"_s, &Row::Tambahan},
    {u"KetTambahan"_s, &Row::KetTambahan, 50},
    {u"PPN"_s, &Row::PPN},
    {u"PPNRps"_s, &Row::PPNRps},
    {u"Nilai"_s, &Row::Nilai},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
    {u"Sisa"_s, FieldType::Currency, 0, Column::ReadOnly},
});

const db::RecordTable<ReturnLine> &RetJualRD()
{
    using db::Column;
    using db::FieldType;
    using L = ReturnLine;
    // The item's name, and the cost of a unit: the sale line's, or the
    // item's current average times the factor when that sale line is gone.
    const auto itemName = [](const db::Connection &, const QString &) {
        return u"(select b.NamaBrg from tm_barang b where b.KodeBrg=tr_retjualr_d.KodeBrg)"_s;
    };
    // When the sale line is gone, an item averaging 500 with a Konv of 12 costs 6,000 a unit. A
    // Konv of NULL or 0 counts as 1, and the cost is 0 when the item is missing too.
    const auto unitCost = [](const db::Connection &, const QString &) {
        return u"coalesce((select s.HargaAvg from tr_jualr_d s where s.NoJualR=tr_retjualr_d.NoJual"
               u" and s.TransRetail=tr_retjualr_d.TransJual and s.ItemJual=tr_retjualr_d.ItemJual),"
               u" (select b.HargaAvg from tm_barang b where b.KodeBrg=tr_retjualr_d.KodeBrg)"
               u" * if(ifnull(tr_retjualr_d.Konv,0)=0, 1, tr_retjualr_d.Konv), 0)"_s;
    };
    static const db::RecordTable<ReturnLine> t(u"tr_retjualr_d"_s, {
        // The return's key, given beside the line.
        {u"TransRetJ"_s, FieldType::String, 2, Column::Key},
        {u"NoRetJ"_s, FieldType::String, 11, Column::Key},
        {u"ItemRetJ"_s, &L::ItemRetJ, 0, Column::Key},
        {u"TransJual"_s, &L::TransJual, 2},
        {u"NoJual"_s, &L::NoJual, 11},
        {u"ItemJual"_s, &L::ItemJual},
        {u"KodeBrg"_s, &L::KodeBrg, 20},
        {u"KodeGd"_s, &L::KodeGd, 5},
        {u"Harga"_s, &L::Harga},
        {u"Disc"_s, &L::Disc},
        {u"Jml"_s, &L::Jml},
        {u"Satuan"_s, &L::Satuan, 10},
        {u"Konv"_s, &L::Konv},
        db::MappedColumn<ReturnLine>(u"NamaBrg"_s, &L::NamaBrg, 0, Column::Display).with({}, itemName),
        db::MappedColumn<ReturnLine>(u"HargaAvg"_s, &L::HargaAvg, 0, Column::Display).with({}, unitCost),
        // The most the line may return, kept by the form.
        {u"Jmlx"_s, &L::Jmlx, 0, Column::Display},
    });
    return t;
}
VELMORA_TABLE(RetJualRD);

// Disc is an amount for each unit, not a percentage of the line: 3 units at 10,000 with a Disc of
// 500 make 30,000 - 1,500 = 28,500.
db::Currency ReturnLine::total() const
{
    return Harga * Jml - Disc * Jml;
}

db::Currency ReturnLine::totalAvg() const
{
    return HargaAvg * Jml;
}

SaleShare SaleShare::of(db::Connection &connection, const QString &transJual, const QString &noJual)
{
    // An s returned with known still false means that the sale is not stored; computeTotals then
    // leaves the header's discount and surcharge alone. The subtotal is summed over the full
    // quantities sold, without taking off what was returned.
    SaleShare s;
    db::Query q(connection, u"select m.DiscRp, m.Tambahan,"
                            u" (select coalesce(sum(d.Jml*(d.Harga-d.Disc)),0) from tr_jualr_d d"
                            u"  where d.NoJualR=m.NoJualR and d.TransRetail=m.TransRetail) as SubTotal"
                            u" from tr_jualr_m m where m.NoJualR=:no and m.TransRetail=:code"_s);
    q.bind(u"no"_s, noJual);
    q.bind(u"code"_s, transJual);
    q.open();
    if (q.isEmpty())
        return s;
    static const db::Mapping<SaleShare> share({
        {u"DiscRp"_s, &SaleShare::discRp},
        {u"Tambahan"_s, &SaleShare::tambahan},
        {u"SubTotal"_s, &SaleShare::subTotal},
    });
    s.known = true;
    share.read(q, s);
    return s;
}

// The order matters: the subtotal decides the share of the sale's discount and surcharge, and
// headerAmounts needs both to reach the VAT and the final value. Results are written into the
// header, replacing what it held.
void computeTotals(ReturnHeader &header, const std::vector<ReturnLine> &lines, const SaleShare &sale)
{
    db::Currency sub, avg;
    for (const ReturnLine &l : lines) {
        sub += l.total();
        avg += l.totalAvg();
    }
    header.SubTotal = sub;
    header.GtAvg = avg;
    // The share is set by the return's subtotal against the sale's subtotal. A return of an
    // unknown sale keeps the DiscRp and Tambahan it came with.
    if (sale.known) {
        header.DiscRp = trade::shareOf(sale.discRp, sub, sale.subTotal);
        header.Tambahan = trade::shareOf(sale.tambahan, sub, sale.subTotal);
    }
    const HeaderAmounts amounts = headerAmounts(sub, header.DiscRp, header.PPN, header.Tambahan);
    header.PPNRps = amounts.ppnRps;
    header.Nilai = amounts.nilai;
}

std::vector<ReturnLine> saleLinesToReturn(db::Connection &connection, const QString &transJual,
                                          const QString &noJual, int itemJual)
{
    QString sql = u"Select * from tr_jualr_d where NoJualR=:no and TransRetail=:code"_s;
    // An itemJual of 0 or less means all lines of the sale. The parameter is bound under the same
    // test, so the statement and its values stay in step.
    if (itemJual > 0)
        sql += u" and ItemJual=:item"_s;
    sql += u" order by ItemJual"_s;
    db::Query q(connection, sql);
    q.bind(u"no"_s, noJual);
    q.bind(u"code"_s, transJual);
    if (itemJual > 0)
        q.bind(u"item"_s, itemJual);
    q.open();
    std::vector<ReturnLine> lines;
    for (q.first(); !q.eof(); q.next()) {
        // The sale line's columns the return line shares its names with.
        ReturnLine l = RetJualRD().read(q);
        // The sale table calls its key TransRetail and NoJualR, names that the return line does
        // not have, so the reference to the sale is filled in by hand.
        l.TransJual = transJual;
        l.NoJual = noJual;
        // A line with 10 sold and 4 returned offers 6. Max turns a negative rest into 0; such a
        // line is still listed, with nothing left to return.
        l.Jml = std::max(q.field(u"Jml"_s).asFloat() - q.field(u"Diretur"_s).asFloat(), 0.0);
        l.Jmlx = l.Jml;
        lines.push_back(l);
    }
    return lines;
}

std::vector<ReturnLine> storedReturnLines(db::Connection &connection, const QString &transRetJ,
                                          const QString &noRetJ)
{
    // Jmlx is not stored, so it is set from the line's own quantity. What the sale really has left
    // is tested by checkLimits when the return is saved.
    std::vector<ReturnLine> lines = RetJualRD().loadAll(connection, {transRetJ, noRetJ});
    for (ReturnLine &l : lines)
        l.Jmlx = l.Jml;
    return lines;
}

// Books the return against the sale's entries: goods go back into stock at cost, and revenue and
// cash go down. A return worth 100,000 that cost 70,000 credits Hpp 70,000 and Kas 100,000, and
// debits PersediaanBarang 70,000 and PendapatanPenjualan 100,000, which is 170,000 on each side.
std::vector<ledger::JournalWriter::Line> returnJournal(db::Currency gtAvg, db::Currency nilai,
                                                    const JournalAccounts &accounts)
{
    struct Row {
        QString account, setting;
        db::Currency debit, credit;
    };
    const Row rows[] = {
        {accounts.hpp, u"Hpp"_s, {}, gtAvg},
        {accounts.kas, u"Kas"_s, {}, nilai},
        {accounts.persediaanBarang, u"PersediaanBarang"_s, gtAvg, {}},
        {accounts.pendapatanPenjualan, u"PendapatanPenjualan"_s, nilai, {}},
    };
    std::vector<ledger::JournalWriter::Line> lines;
    for (const Row &r : rows) {
        // Each row is netted to one signed amount. Zero rows are dropped, so a return without
        // value or cost gives an empty list, and a negative amount moves to the other side as a
        // positive one.
        const db::Currency amount = r.debit - r.credit; // debit positive
        if (amount.isZero())
            continue;
        ledger::JournalWriter::Line l;
        l.account = r.account;
        l.setting = r.setting;
        if (amount > db::Currency())
            l.debit = amount;
        else
            l.credit = -amount;
        lines.push_back(l);
    }
    return lines;
}

ledger::JournalWriter::Document returnJournalDocument(const ReturnHeader &h, const QString &userName)
{
    // Save and delete both build the journal's document here, so a return is found again under the
    // same code and number. The text includes h.Kasir, which RetJualRM does not load.
    return {h.TransRetJ, h.NoRetJ, h.TglRetJ,
            u"Retur Penjualan Retail No: "_s + h.TransJual + u"-"_s + h.NoJual + u", Kasir: "_s + h.Kasir + u", a.n "_s
                + h.NamaCust,
            userName, false, u"No Retur Penjualan : "_s + h.TransRetJ + u"-"_s + h.NoRetJ};
}

namespace {

// One run of saveReturn, its input checked and its question asked: `asked`
// is whether a return of mode Edit was stored when the question was put.
// `drawn` keeps the new return's number from the first run.
ReturnSaveResult saveReturnOnce(db::Connection &connection, ReturnHeader &header, std::vector<ReturnLine> lines,
                                const ReturnSettings &settings, const app::AskedFigures<bool> &asked,
                                app::DrawnNumber &drawn)
{
    ReturnSaveResult result;
    const QString code = header.TransRetJ;

    db::AutocommitBracket bracket(connection);
    // The items first, in key order, as every document's save takes them.
    app::SharedRows shared;
    for (const ReturnLine &l : lines)
        shared.items << l.KodeBrg;
    if (settings.editMode)
        shared.stored = {u"tr_retjualr_m"_s, u"tr_retjualr_d"_s, u"NoRetJ"_s, header.NoRetJ};
    // The locks come before anything is read for the save, so that the figures compared and
    // computed below cannot be changed by another save in between.
    app::lockShared(connection, shared);
    // Whether the return is stored was read before the question. If that has changed since, the
    // user agreed to something else, and nothing is saved.
    if (asked.changed()) {
        bracket.rollback();
        return refused(
            app::changedMeanwhile(u"No Retur Penjualan : "_s + code + u"-"_s + header.NoRetJ, u"Simpan"_s));
    }
    // Edit mode alone does not make this an update: a number that is not stored is saved as a new
    // return, under the number given.
    const bool isNew = !asked.asked();
    QDate oldDate;
    if (!isNew) {
        bool found = false;
        oldDate = storedDate(connection, code, header.NoRetJ, found);
    }

    // A closed period refuses the return's date, and a stored return's old date.
    app::cekTglPosting(connection, header.TglRetJ);
    // Moving a return from a closed January to an open February would alter January as well, so
    // its old date is checked when it differs.
    if (oldDate.isValid() && oldDate != header.TglRetJ)
        app::cekTglPosting(connection, oldDate);

    // The sale lines the return takes from are held until the commit.
    std::vector<SaleLineKey> keys;
    for (const ReturnLine &l : lines)
        keys.emplace_back(l.NoJual, l.TransJual, l.ItemJual);
    // Sorting gives the fixed lock order that lockSaleLines needs, and unique, which removes only
    // neighbouring duplicates, depends on the sort.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    lockSaleLines(connection, keys);

    // The totals are computed again from the lines and the stored sale, so figures the caller left
    // in the header do not decide what is stored.
    computeTotals(header, lines, SaleShare::of(connection, header.TransJual, header.NoJual));

    if (!settings.editMode) {
        // A run repeated after a deadlock gets the number drawn earlier, so BuatNo is not asked
        // for a second one. In edit mode the number stays as given.
        header.NoRetJ = drawn.take([&] {
            db::Query no(connection, u"Select BuatNo('Tr_RetJualR', :code, :tgl, :code, '07000001') as NoRetJ"_s);
            no.bind(u"code"_s, code);
            no.bind(u"tgl"_s, header.TglRetJ.toString(u"yyyy-MM-dd"_s));
            no.open();
            return no.field(u"NoRetJ"_s).asString();
        });
    }
    RetJualRM().store(connection, RetJualRM().valuesOf(header), !isNew);

    // The lines, 1..n in screen order: a number stored is updated, any other inserted.
    const std::set<qint64> storedItems =
        isNew ? std::set<qint64>{} : RetJualRD().lineNumbers(connection, {code, header.NoRetJ});
    int n = 0;
    for (ReturnLine &line : lines) {
        // Lines are renumbered by position. With 1, 2 and 3 stored and two lines in the grid, 1
        // and 2 are updated with the grid's contents and 3 is removed after the loop.
        line.ItemRetJ = ++n;
        const bool update = storedItems.count(n) > 0;
        app::WriteUserLog(update ? u"Transaksi Update Retur Penjualan Retail (NoRetur="_s + header.NoRetJ + u")"_s
                                 : u"Transaksi Retur Penjualan Retail Baru (NoRetur="_s + header.NoRetJ + u")"_s);
        RetJualRD().store(connection,
                          RetJualRD().valuesOf(line, {{u"TransRetJ"_s, header.TransRetJ}, {u"NoRetJ"_s, header.NoRetJ}}),
                          update);
    }
    // No line stays stored under a number the grid no longer has.
    if (!isNew)
        RetJualRD().removeLinesAfter(connection, {code, header.NoRetJ}, n);

    // Header and lines are stored by now, so a refusal has to roll back and not merely return.
    const QString limit = checkLimits(connection, lines);
    if (!limit.isEmpty()) {
        bracket.rollback();
        return refused(limit);
    }

    if (settings.autojurnal) {
        const std::vector<ledger::JournalWriter::Line> rows = returnJournal(header.GtAvg, header.Nilai, settings.accounts);
        if (!rows.empty()) {
            const ledger::JournalWriter writer(connection);
            ledger::JournalWriter::Result written = ledger::JournalWriter::Written;
            try {
                written = writer.write(isNew ? ledger::JournalWriter::Action::Insert : ledger::JournalWriter::Action::Update,
                                       returnJournalDocument(header, settings.userName), rows);
            } catch (const ledger::JournalWriter::Refusal &e) {
                // The journal belongs to the same transaction: if the writer refuses it, or finds
                // it already posted, the return itself is not kept either.
                bracket.rollback();
                return refused(e.message() + u" ..!"_s);
            }
            if (written == ledger::JournalWriter::Posted) {
                bracket.rollback();
                return refused(ledger::JournalWriter::postedMessage(returnJournalDocument(header, settings.userName)));
            }
        }
    }
    bracket.commit();
    result.outcome = ReturnSaveResult::Saved;
    result.isNew = isNew;
    result.number = result.noRetJ = header.NoRetJ;
    return result;
}

} // namespace

ReturnSaveResult saveReturn(db::Connection &connection, ReturnHeader &header, std::vector<ReturnLine> lines,
                            const ReturnSettings &settings, const Confirm &confirm, app::DrawnNumber *kept)
{
    ReturnSaveResult result;
    // Only an edited return must name its number and sale; a new one gets its number during the
    // save.
    if (settings.editMode && (header.NoRetJ.trimmed().isEmpty() || header.NoJual.trimmed().isEmpty())) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = ReturnSaveResult::Focus::Number;
        return result;
    }
    if (lines.empty()) {
        result.message = u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s;
        result.focus = ReturnSaveResult::Focus::Grid;
        return result;
    }
    const QString code = header.TransRetJ;
    app::DrawnNumber local;
    // A caller that passes kept holds the drawn number across calls and can try the same save
    // again; otherwise it lives for this call only.
    app::DrawnNumber &drawn = kept ? *kept : local;
    // A new return may already be stored under a number drawn by an earlier attempt whose outcome
    // was not known. That result is then handed back, and the return is not stored a second time.
    if (const auto before = app::savedBefore(
            !settings.editMode, drawn,
            [&](const QString &n) {
                bool found = false;
                storedDate(connection, code, n, found);
                return found;
            },
            [&](const QString &n) { return u"No Retur Penjualan : "_s + code + u"-"_s + n; }, &header.NoRetJ)) {
        // This copies the part that all document saves share. noRetJ belongs to the return's own
        // result and is filled separately.
        static_cast<app::DocumentSaveResult &>(result) = *before;
        result.noRetJ = before->number;
        return result;
    }
    // The question comes before the save locks the items.
    const QString number = header.NoRetJ;
    // The reading is run again inside the save by asked.changed(). It uses the copied number,
    // because the save may write a new one into header. Outside edit mode it gives false both
    // times, so a new return is never reported as changed.
    const app::AskedFigures<bool> stored([&] {
        bool found = false;
        if (settings.editMode)
            storedDate(connection, code, number, found);
        return found;
    });
    // Declining leaves no trace: up to here nothing has been locked, numbered or written.
    if (!confirm(app::saveQuestion(settings.editMode, stored.asked(), header.TransJual + u" "_s + header.NoJual))) {
        result.outcome = ReturnSaveResult::Declined;
        return result;
    }
    // A deadlock runs the save again with the number drawn once; so does
    // the user after an outcome that was not known (see app::DrawnNumber).
    return app::saveKeepingNumber(drawn,
                                  [&] { return saveReturnOnce(connection, header, lines, settings, stored, drawn); });
}

DeleteResult deleteReturn(db::Connection &connection, const QString &code, const QString &number, int itemRetJ,
                          const ReturnSettings &settings, const Confirm &confirm)
{
    DeleteResult result;
    const ledger::JournalWriter writer(connection);
    const QString posted = ledger::JournalWriter::postedDeleteMessage(u"No Retur Penjualan : "_s, code, number);
    // A posted journal ends the delete before the user is asked; the writer's result is looked at
    // again at the end, since posting may happen in the meantime.
    if (writer.isPosted(code, number))
        return DeleteResult::refused(posted);
    // The question comes before the transaction; what it names (the return
    // is stored, lines of it are left) is read again inside it.
    ReturnHeader h;
    struct Figures {
        bool stored = false, detil = false;
        bool operator==(const Figures &) const = default;
    };
    // Reading the figures also loads h. When changed() repeats the reading inside the transaction,
    // h is refreshed with it, and the steps below work on the current header.
    const app::AskedFigures<Figures> asked([&] {
        Figures f;
        f.stored = RetJualRM().load(connection, {code, number}, h);
        db::Query q(connection, u"select NoRetJ as jml from tr_retjualr_d where NoRetJ=:no and TransRetJ=:code limit 1"_s);
        q.bind(u"no"_s, number);
        q.bind(u"code"_s, code);
        q.open();
        // While the return has lines, a delete removes the single line itemRetJ. The return as a
        // whole can be removed only once no line is left.
        f.detil = f.stored && !q.isEmpty();
        return f;
    });
    // A return that is not stored ends here without a question, and nothing is deleted.
    if (!asked.asked().stored)
        return result;
    const bool detil = asked.asked().detil;
    const QString question =
        detil ? u"Yakin Hapus Detil Retur Penjualan, No Retur Penjualan : '"_s + number + u"', No Item Retur : '"_s
                    + QString::number(itemRetJ) + u"'..?"_s
              : u"Yakin Hapus Transaksi Retur Penjualan, No Retur Penjualan : '"_s + number + u"'..?"_s;
    if (!confirm(question))
        return result;
    db::AutocommitBracket bracket(connection);
    if (asked.changed())
        return app::deleteChangedMeanwhile(bracket, u"No Retur Penjualan : "_s + code + u"-"_s + number);
    app::cekTglPosting(connection, h.TglRetJ);

    ledger::JournalWriter::Result written = ledger::JournalWriter::Written;
    if (detil) {
        app::WriteUserLog(u"Transaksi Hapus Detail Retur Penjualan Retail (NoRetur="_s + number + u", Item="_s
                          + QString::number(itemRetJ) + u")"_s);
        // The line has to go before storedReturnLines is read below, or the new totals would still
        // include it.
        RetJualRD().remove(connection, {code, number, itemRetJ});
        // The stored totals follow the lines that are left.
        db::Query kasir(connection, u"Select Kasir from tr_jualr_m where NoJualR=:no and TransRetail=:code"_s);
        // The journal text names the cashier, who is kept with the sale and not with the return.
        // If the sale is gone, the name stays empty.
        kasir.bind(u"no"_s, h.NoJual);
        kasir.bind(u"code"_s, h.TransJual);
        kasir.open();
        h.Kasir = kasir.isEmpty() ? QString() : kasir.field(u"Kasir"_s).asString();
        computeTotals(h, storedReturnLines(connection, code, number), SaleShare::of(connection, h.TransJual, h.NoJual));
        // Only the four amounts that depend on the lines are written. If a line of 10,000 is taken
        // from a return of 30,000, they are those of a subtotal of 20,000.
        db::Query upd(connection, u"update tr_retjualr_m set DiscRp=:disc, Tambahan=:tambahan, PPNRps=:ppn,"
                                  u" Nilai=:nilai where NoRetJ=:no and TransRetJ=:code"_s);
        upd.bind(u"disc"_s, h.DiscRp);
        upd.bind(u"tambahan"_s, h.Tambahan);
        upd.bind(u"ppn"_s, h.PPNRps);
        upd.bind(u"nilai"_s, h.Nilai);
        upd.bind(u"no"_s, number);
        upd.bind(u"code"_s, code);
        upd.exec();
        const std::vector<ledger::JournalWriter::Line> rows = returnJournal(h.GtAvg, h.Nilai, settings.accounts);
        // Removing a line changes the journal's amounts, so the rows are built from the new
        // totals; they are written only when journals are switched on and at least one amount is
        // not zero.
        if (settings.autojurnal && !rows.empty()) {
            try {
                written = writer.write(ledger::JournalWriter::Action::DeleteDetail,
                                       returnJournalDocument(h, settings.userName), rows);
            } catch (const ledger::JournalWriter::Refusal &e) {
                return app::finishDelete(bracket, e.message() + u" ..!"_s, false);
            }
        }
    } else {
        app::WriteUserLog(u"Transaksi Hapus Retur Penjualan Retail (NoRetur="_s + number + u")"_s);
        RetJualRM().remove(connection, {code, number});
        // The journal goes with its return, whatever the PC's journal switch.
        written = writer.write(ledger::JournalWriter::Action::DeleteMaster, returnJournalDocument(h, settings.userName), {});
    }
    // A posted journal hands finishDelete the refusal text, any other outcome an empty one. The
    // last argument is true when the whole return was deleted and false when only a line was.
    return app::finishDelete(bracket, written == ledger::JournalWriter::Posted ? posted : QString(), !detil);
}

} // namespace pos
