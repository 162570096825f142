/*
 * Turns all or part of a kit sale into a return: reads what can still come back, keeps the totals
 * in step with the lines, and stores, reloads or deletes the return with its journal. A KitReturn
 * is filled by returnOfSale or loadKitReturn; setLines ends in recompute, which reads the sale's
 * figures from the header, so the header has to be set first. Saves and deletes ask their question
 * before locking, then lock the shared rows, the sale and the stored return in that order. That
 * locked part may run again after a deadlock, so it must not build on a failed attempt.
 */
#include "kits/KitReturnStore.h"

#include "app/SharedRows.h"
#include "app/Umum.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kits {

// Disc is an amount per unit, not a percentage: Harga 100, Disc 10 and Jml 3 give 270. SaleValue
// in readSaleHeader sums the sale's lines by the same formula, which lets recompute divide one by
// the other.
db::Currency KitReturnLine::total() const
{
    return (Harga - Disc) * Jml;
}

db::Currency KitReturnLine::totalAvg() const
{
    return HargaAvg * Jml;
}

// The discount already contained in total(): Disc 10 on 3 units is 30. It is summed for
// information in GtDiskon and is not taken off Nilai a second time.
db::Currency KitReturnLine::totalDiskon() const
{
    return Disc * Jml;
}

namespace {

// Quantities compared as the database keeps them (floats).
constexpr double kQuantityTolerance = 0.00001;

// Ignores case, so "SERVICE" counts too. An empty kind, as for an item no longer in tm_barang, is
// not a service.
bool isService(const QString &jenis)
{
    return jenis.compare(u"Service"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

// Replaces the lines, leaving out those with a blank item code and, with dropOver, those returning
// more than their Jmlx. The vector comes by value, so a caller may pass m_lines itself moved out,
// as removeLine does, before it is cleared here.
void KitReturn::setLines(std::vector<KitReturnLine> lines, bool dropOver)
{
    m_lines.clear();
    for (KitReturnLine &l : lines) {
        if (l.KodeBrg.trimmed().isEmpty() || (dropOver && l.Jml > l.Jmlx + kQuantityTolerance))
            continue;
        // A line without a number gets its position among the lines kept so far; a line that has
        // one keeps it, since deleteKitReturnStored finds stored rows by it. saveOnce numbers the
        // rows afresh when storing.
        if (l.ItemRetJ == 0)
            l.ItemRetJ = int(m_lines.size()) + 1;
        m_lines.push_back(std::move(l));
    }
    recompute();
}

// An index out of range changes nothing. The remaining lines keep their ItemRetJ, so removing the
// second of 1, 2, 3 leaves 1 and 3; going through setLines brings the totals up to date.
void KitReturn::removeLine(int index)
{
    if (index < 0 || index >= int(m_lines.size()))
        return;
    m_lines.erase(m_lines.begin() + index);
    setLines(std::move(m_lines), false);
}

// Sets the number of kits returned and derives the line quantities from it. A count above
// JmlRakitanX gives false and changes nothing; a count of 0 is taken as 1. A negative count is not
// stopped here but by checkReturn at the save.
bool KitReturn::setKitCount(int count, bool dropOver)
{
    if (count > header.JmlRakitanX)
        return false;
    header.JmlRakitan = count == 0 ? 1 : count;
    std::vector<KitReturnLine> lines = m_lines;
    // A line that took 2 per kit becomes 6 for 3 kits. Where the quantity per kit is not known
    // (0), the line gets the kit count itself, here 3. This overwrites quantities changed by hand.
    for (KitReturnLine &l : lines)
        l.Jml = l.JmlPerKit > 0 ? l.JmlPerKit * header.JmlRakitan : header.JmlRakitan;
    // With dropOver, a line whose new quantity exceeds what it may return disappears from the
    // return instead of being cut down to its Jmlx.
    setLines(std::move(lines), dropOver);
    return true;
}

// Rebuilds the header's totals from the lines, starting from zero, so it can be called any number
// of times. Sisa is left alone, because it depends on the sale's open amount, which returnSisa
// works out at a save or delete.
void KitReturn::recompute()
{
    KitReturnHeader &h = header;
    h.SubTotal = h.GtAvg = h.GtDiskon = h.Service = {};
    for (const KitReturnLine &l : m_lines) {
        h.SubTotal += l.total();
        h.GtAvg += l.totalAvg();
        h.GtDiskon += l.totalDiskon();
        // Service is a part of SubTotal, not an addition to it: the line was already counted
        // above.
        if (isService(l.JenisBrg))
            h.Service += l.total();
    }
    // The return bears the sale's discount and extra charge in proportion to its value. Without a
    // sale value there is nothing to divide by, and DiscRp and Tambahan stay as they are.
    if (h.SaleValue > db::Currency()) {
        const double share = double(h.SubTotal.ratio(h.SaleValue));
        const auto shareOf = [share](db::Currency whole, db::Currency taken) {
            // Capped at what the other returns left, and never below zero. With a sale of 1000, a
            // discount of 100 and a return of 250, the share is 25; if other returns already took
            // 90, it is 10.
            return std::max(db::Currency(), std::min(whole - taken, whole * share));
        };
        h.DiscRp = shareOf(h.SaleDiscRp, h.OtherDiscRp);
        h.Tambahan = shareOf(h.SaleTambahan, h.OtherTambahan);
    }
    // PPN is a percentage of SubTotal before discount and charge. SubTotal 250, DiscRp 25,
    // Tambahan 0 and PPN 10 give PPNRps 25 and Nilai 250.
    h.PPNRps = h.SubTotal * (h.PPN / 100);
    h.Nilai = h.SubTotal - h.DiscRp + h.Tambahan + h.PPNRps;
}

// Names, address and the sale's figures in KitReturnHeader have no column here; loadKitReturn
// reads them from the sale and the customer.
VELMORA_RECORD_TABLE(RetJualRakitanM, KitReturnHeader, u"tr_retjualrakitan_m"_s, {
    {u"TransRetJ"_s, &Row::TransRetJ, 2, Column::Key},
    {u"NoRetJ"_s, &Row::NoRetJ, 11, Column::Key},
    {u"TglRetJ"_s, &Row::TglRetJ},
    // No kit-return form cancels a return.
    {u"TglBatal"_s, FieldType::Date, 0, Column::ReadOnly},
    {u"KodeCust"_s, &Row::KodeCust, 10},
    {u"KodeRakitan"_s, &Row::KodeRakitan, 20},
    {u"JmlRakitan"_s, &Row::JmlRakitan},
    {u"Keterangan"_s, &Row::Keterangan, 100},
    {u"TransJual"_s, &Row::TransJual, 2},
    {u"NoJual"_s, &Row::NoJual, 11},
    {u"DiscRp"_s, &Row::DiscRp},
    {u"Tambahan"_s, &Row::Tambahan},
    {u"KetTambahan"_s, &Row::KetTambahan, 50},
    {u"PPN"_s, &Row::PPN},
    {u"PPNRps"_s, &Row::PPNRps},
    {u"Nilai"_s, &Row::Nilai},
    {u"Sisa"_s, &Row::Sisa},
    {u"Valas"_s, &Row::Valas, 10},
    {u"ExRate"_s, &Row::ExRate},
});

// TransRetJ and NoRetJ have no member in the line, so saveOnce supplies them with the row. The
// members behind the Display columns are filled by loadKitReturn from the sale's lines, not from
// this table.
VELMORA_RECORD_TABLE(RetJualRakitanD, KitReturnLine, u"tr_retjualrakitan_d"_s, {
    {u"TransRetJ"_s, FieldType::String, 2, Column::Key},
    {u"NoRetJ"_s, FieldType::String, 11, Column::Key},
    {u"ItemRetJ"_s, &Row::ItemRetJ, 0, Column::Key},
    {u"TransJual"_s, &Row::TransJual, 2},
    {u"NoJual"_s, &Row::NoJual, 11},
    {u"ItemJual"_s, &Row::ItemJual},
    {u"KodeBrg"_s, &Row::KodeBrg, 20},
    {u"KodeGd"_s, &Row::KodeGd, 5},
    {u"Harga"_s, &Row::Harga},
    {u"Disc"_s, FieldType::Float, &Row::Disc},
    {u"Jml"_s, &Row::Jml},
    {u"Satuan"_s, &Row::Satuan, 10},
    {u"Konv"_s, &Row::Konv},
    {u"NamaBrg"_s, &Row::NamaBrg, 0, Column::Display},
    {u"HargaAvg"_s, &Row::HargaAvg, 0, Column::Display},
    {u"Jmlx"_s, &Row::Jmlx, 0, Column::Display},
    {u"JmlPerKit"_s, &Row::JmlPerKit, 0, Column::Display},
    {u"JenisBrg"_s, &Row::JenisBrg, 0, Column::Display},
    {u"Total"_s, FieldType::Currency, 0, Column::Display},
});

// A return undoes the sale's entries, so it takes the rows saleJournal makes for these figures and
// exchanges the sides: a debit of 100 becomes a credit of 100. A change to saleJournal therefore
// changes the return's journal too.
std::vector<ledger::JournalWriter::Line> returnJournal(const KitReturnHeader &r, const QString &customerAccount,
                                                       const JournalAccounts &accounts)
{
    std::vector<ledger::JournalWriter::Line> rows = saleJournal(r, customerAccount, accounts);
    for (ledger::JournalWriter::Line &row : rows)
        std::swap(row.debit, row.credit);
    return rows;
}

// Works out how much of the return is set against the sale's open amount. The sale's amount is
// handled at rate 1, while nilai and the result are in the return's currency. A new return of 500
// on a sale with 300 open gives 300.
db::Currency returnSisa(db::Currency saleSisa, const std::optional<StoredReturn> &stored, db::Currency nilai,
                        db::Currency rate)
{
    // A missing, zero or negative rate counts as 1, which also keeps the division at the end away
    // from zero.
    const auto positive = [](db::Currency r) { return r > db::Currency() ? r : db::Currency::fromInteger(1); };
    // The sale's open amount without this return: a stored return took its
    // whole value from it (what stays may be below zero or none), or, when
    // nothing stays, what it had set against it.
    db::Currency without = saleSisa;
    if (stored) {
        const db::Currency oldRate = positive(stored->rate);
        // With 100 still open and a stored return of 200, 300 was open before it. At exactly zero
        // the old value may have been larger than the open amount, so adding it back would
        // overstate it; the stored Sisa tells what was really used.
        without = saleSisa.isZero() ? stored->sisa * oldRate : saleSisa + stored->nilai * oldRate;
    }
    const db::Currency r = positive(rate);
    const db::Currency value = nilai * r;
    // The upper bound is raised to zero for a negative value, because std::clamp requires its low
    // bound not to exceed its high one.
    const db::Currency taken = std::clamp(without, db::Currency(), std::max(value, db::Currency()));
    if (r == db::Currency::fromInteger(1))
        return taken;
    // Back to the return's currency: 300 open and a return of 200 at rate 2 (value 400) give 300 /
    // 2 = 150. At rate 1 the amount is returned above without going through floating point.
    return db::Currency::fromLongDouble(taken.toLongDouble() / r.toLongDouble());
}

namespace {

using SaveResult = app::DocumentSaveResult;
using DeleteResult = app::DocumentDeleteResult;

// The texts and key contain NoRetJ, so for a new return this must be built after the number is
// drawn. numberCode takes the sale's code, not the return's.
ledger::JournalWriter::Document journalDocument(const KitReturnHeader &h, const QString &userName)
{
    ledger::JournalWriter::Document d{h.TransRetJ,
                                      h.NoRetJ,
                                      h.TglRetJ,
                                      u"Retur Penjualan Rakitan No: "_s + h.TransRetJ + u"-"_s + h.NoRetJ + u" a.n "_s
                                          + h.NamaCust,
                                      userName,
                                      false,
                                      u"No Retur Penjualan : "_s + h.TransRetJ + u"-"_s + h.NoRetJ};
    d.numberCode = h.TransJual;
    return d;
}

// The journal of the return as it stands; empty, or the refusal to show.
QString writeJournal(db::Connection &c, ledger::JournalWriter::Action action, const KitReturnHeader &h,
                     const ReturnSettings &s)
{
    // The rows are made from h at the time of the call, so a save or a line delete must have set
    // its totals and Sisa beforehand.
    return writeKitJournal(c, action, journalDocument(h, s.userName), {h.KodeCust, h.NamaCust, h.Sisa},
                           [&](const QString &customer) { return returnJournal(h, customer, s.accounts); });
}

// The sale's returned kits: the kits of its returns.
void recountReturnedKits(db::Connection &c, const QString &transJual, const QString &noJual)
{
    // Counted afresh from the stored returns instead of adding a difference, so edits and repeated
    // runs give the same figure, and 0 once the last return is gone. Run it after the header has
    // been written or removed. readSaleHeader subtracts this column to find the kits left.
    db::Query q(c, u"update tr_jualrakitan_m set returrakitan=(select coalesce(sum(jmlrakitan),0)"
                   u" from tr_retjualrakitan_m where TransJual=:code and NoJual=:no)"
                   u" where TransJual=:code and NoJual=:no"_s);
    q.bind(u"code"_s, transJual);
    q.bind(u"no"_s, noJual);
    q.exec();
}

// The sale's row, locked, so that the returns of one sale are checked one
// after the other; its kits, open amount; false when it is gone.
struct LockedSale {
    // The kits sold, before any return is taken off; checkAgainstSale subtracts the other returns
    // itself.
    int jmlRakitan = 0;
    db::Currency sisa;
};
// The lock holds until the bracket ends. Save and delete both take it after the shared rows and
// before the stored return; changing that order in one of them would invite deadlocks between the
// two.
std::optional<LockedSale> lockSale(db::Connection &c, const QString &transJual, const QString &noJual)
{
    db::Query q(c, u"select JmlRakitan, Sisa from tr_jualrakitan_m where TransJual=:code and NoJual=:no for update"_s);
    q.bind(u"code"_s, transJual);
    q.bind(u"no"_s, noJual);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return LockedSale{int(q.field(u"JmlRakitan"_s).asInteger()), q.field(u"Sisa"_s).asCurrency()};
}

// The stored return: its value, Sisa and rate, and its customer and date.
struct StoredRow {
    // The amounts before this change, which returnSisa needs to work back to the sale's open
    // amount without the return.
    StoredReturn amounts;
    QString kodeCust;
    QDate date;
};
// Must be read before the header is overwritten or removed. None when there is no such return.
std::optional<StoredRow> storedReturn(db::Connection &c, const QString &code, const QString &number)
{
    db::Query q(c, u"select Nilai, Sisa, ExRate, KodeCust, TglRetJ from tr_retjualrakitan_m"
                   u" where TransRetJ=:code and NoRetJ=:no for update"_s);
    q.bind(u"code"_s, code);
    q.bind(u"no"_s, number);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return StoredRow{{q.field(u"Nilai"_s).asCurrency(), q.field(u"Sisa"_s).asCurrency(), q.field(u"ExRate"_s).asCurrency()},
                     q.field(u"KodeCust"_s).asString(), q.field(u"TglRetJ"_s).asDate()};
}

// With the sale locked: no line returns more than was sold less what the
// other returns took, and no more kits come back than the other returns
// left. Locking reads, so that a return committed meanwhile counts.
SaveResult checkAgainstSale(db::Connection &c, const KitReturn &ret, const LockedSale &sale)
{
    const KitReturnHeader &h = ret.header;
    // The return being saved is left out of the sum, so an edit does not compete with its own
    // stored kits. A sale of 5 kits with 2 in other returns leaves 3, and a return of 4 is
    // refused.
    db::Query kits(c, u"select coalesce(sum(JmlRakitan),0) as n from tr_retjualrakitan_m where TransJual=:code"
                      u" and NoJual=:no and not (TransRetJ=:rc and NoRetJ=:rn) lock in share mode"_s);
    kits.bind(u"code"_s, h.TransJual);
    kits.bind(u"no"_s, h.NoJual);
    kits.bind(u"rc"_s, h.TransRetJ);
    kits.bind(u"rn"_s, h.NoRetJ);
    kits.open();
    const int kitsLeft = sale.jmlRakitan - int(kits.field(u"n"_s).asInteger());
    if (h.JmlRakitan > kitsLeft)
        return SaveResult::refused(u"Jumlah Rakitan Tidak Boleh Lebih Dari "_s + QString::number(std::max(kitsLeft, 0))
                       + u"..!"_s);

    // Both are keyed by the sale's line number: the quantity sold, and the quantity taken by
    // returns other than this one. A line nobody returned is absent from taken and reads as 0.
    QHash<int, double> sold, taken;
    db::Query lines(c, u"select ItemJual, Jml from tr_jualrakitan_d where TransJual=:code and NoJual=:no"
                       u" lock in share mode"_s);
    lines.bind(u"code"_s, h.TransJual);
    lines.bind(u"no"_s, h.NoJual);
    lines.open();
    for (lines.first(); !lines.eof(); lines.next())
        sold.insert(int(lines.field(u"ItemJual"_s).asInteger()), lines.field(u"Jml"_s).asFloat());
    db::Query others(c, u"select ItemJual, coalesce(sum(Jml),0) as jml from tr_retjualrakitan_d where NoJual=:no"
                        u" and TransJual=:code and not (TransRetJ=:rc and NoRetJ=:rn) group by ItemJual"
                        u" lock in share mode"_s);
    others.bind(u"code"_s, h.TransJual);
    others.bind(u"no"_s, h.NoJual);
    others.bind(u"rc"_s, h.TransRetJ);
    others.bind(u"rn"_s, h.NoRetJ);
    others.open();
    for (others.first(); !others.eof(); others.next())
        taken.insert(int(others.field(u"ItemJual"_s).asInteger()), others.field(u"jml"_s).asFloat());
    // This return's lines of one sale line count together.
    QHash<int, double> mine;
    // Checked one by one, two lines could each fit and together exceed what is left: with 10 sold
    // and 4 returned elsewhere, lines of 4 and 3 make 7 against 6, and the first of them is
    // refused.
    for (const KitReturnLine &l : ret.lines())
        mine[l.ItemJual] += l.Jml;
    // The position of the line, passed along so that the form can put the focus on the refused
    // row.
    int at = 0;
    for (const KitReturnLine &l : ret.lines()) {
        if (!sold.contains(l.ItemJual))
            return SaveResult::refused(u"Item Jual "_s + QString::number(l.ItemJual) + u", Kode Barang : "_s + l.KodeBrg
                               + u" Tidak Ada di Penjualan Rakitan "_s + h.TransJual + u"-"_s + h.NoJual + u" ..!"_s,
                           SaveResult::Focus::Grid, at);
        const double left = sold.value(l.ItemJual) - taken.value(l.ItemJual);
        // The tolerance keeps sums of fractions from being refused for rounding: 0.1 + 0.2 comes
        // out slightly above 0.3 in floating point.
        if (mine.value(l.ItemJual) > left + kQuantityTolerance)
            return SaveResult::refused(u"Jumlah Retur Kode Barang : "_s + l.KodeBrg + u", No Item Jual : "_s
                               + QString::number(l.ItemJual) + u" Melebihi Sisa Yang Bisa Diretur ("_s
                               + QString::number(std::max(left, 0.0)) + u") ..!"_s,
                           SaveResult::Focus::Grid, at);
        ++at;
    }
    return SaveResult::saved({}, false);
}

// The checks that need no database. A missing number matters just for an edit, since a new return
// has none yet. Quantities of zero pass; negative ones are refused here, as checkAgainstSale
// compares with an upper limit and would let them through.
SaveResult checkReturn(const KitReturn &ret, bool editMode)
{
    const KitReturnHeader &h = ret.header;
    if ((editMode && h.NoRetJ.trimmed().isEmpty()) || h.NoJual.trimmed().isEmpty())
        return SaveResult::invalid(u"Pengisian Data Tidak Lengkap* ..!"_s, SaveResult::Focus::Number);
    if (ret.lines().empty())
        return SaveResult::invalid(u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s,
                       SaveResult::Focus::Grid);
    if (h.JmlRakitan < 0)
        return SaveResult::invalid(u"Jumlah Rakitan "_s + h.KodeRakitan + u" Tidak Boleh Negatif ..!"_s, SaveResult::Focus::None);
    int at = 0;
    for (const KitReturnLine &l : ret.lines()) {
        if (l.Jml < 0)
            return SaveResult::invalid(u"Jumlah Retur Kode Barang : "_s + l.KodeBrg + u" Tidak Boleh Negatif ..!"_s,
                           SaveResult::Focus::Grid, at);
        ++at;
    }
    return SaveResult::saved({}, false);
}

// One attempt at the save, all inside one bracket: locks, checks, number, header, lines, kit
// count, journal, commit. It sets NoRetJ and Sisa in ret even if a later step refuses;
// saveKitReturn clears the number of a new return in that case.
SaveResult saveOnce(db::Connection &connection, KitReturn &ret, const ReturnSettings &settings, bool isNew,
                    app::DrawnNumber &drawn)
{
    KitReturnHeader &h = ret.header;
    db::AutocommitBracket bracket(connection);
    app::SharedRows shared;
    if (!h.KodeCust.isEmpty())
        shared = {u"tm_customer"_s, u"KodeCust"_s, {h.KodeCust}, {}, {}};
    // The items of the lines are locked together with the customer and, for an edit, the stored
    // return, before the sale is touched.
    for (const KitReturnLine &l : ret.lines())
        shared.items << l.KodeBrg;
    if (!isNew)
        shared.stored = {u"tr_retjualrakitan_m"_s, u"tr_retjualrakitan_d"_s, u"NoRetJ"_s, h.NoRetJ};
    app::lockShared(connection, shared);

    const std::optional<LockedSale> sale = lockSale(connection, h.TransJual, h.NoJual);
    if (!sale) {
        bracket.rollback();
        return SaveResult::refused(u"No Penjualan Rakitan "_s + h.TransJual + u"-"_s + h.NoJual + u" Tidak Ada ..!"_s,
                       SaveResult::Focus::Number);
    }
    const std::optional<StoredRow> stored = isNew ? std::nullopt : storedReturn(connection, h.TransRetJ, h.NoRetJ);
    // Asked after the locks are taken, and before anything is written.
    if (!isNew && ledger::JournalWriter(connection).isPosted(h.TransRetJ, h.NoRetJ)) {
        bracket.rollback();
        return SaveResult::refused(ledger::JournalWriter::postedMessage(journalDocument(h, settings.userName)));
    }
    const SaveResult checked = checkAgainstSale(connection, ret, *sale);
    if (checked.outcome != SaveResult::Saved) {
        bracket.rollback();
        return checked;
    }

    // A closed period refuses the return's date, and a stored return's old date.
    app::cekTglPosting(connection, h.TglRetJ);
    // Moving a return to another date changes the period it leaves as well as the one it enters,
    // so both are checked. An unchanged date is not checked twice.
    if (stored && stored->date.isValid() && stored->date != h.TglRetJ)
        app::cekTglPosting(connection, stored->date);

    // Tests editMode and not isNew: an edit whose number is not stored is inserted as new but
    // keeps the number it came with. Drawing after the checks above means that their refusals use
    // up no number.
    if (!settings.editMode) {
        h.NoRetJ = drawn.take([&] {
            db::Query no(connection, u"Select BuatNo('Tr_RetJualRakitan', :code, :tgl, :code, '07000001') as NoRetJ"_s);
            no.bind(u"code"_s, h.TransRetJ);
            no.bind(u"tgl"_s, h.TglRetJ.toString(u"yyyy-MM-dd"_s));
            no.open();
            return no.field(u"NoRetJ"_s).asString();
        });
    }

    // Uses the sale's open amount as read under the lock, before this return's new values are
    // written. NoRetJ and Sisa must both be final before the header statement is made.
    h.Sisa = returnSisa(sale->sisa, stored ? std::optional<StoredReturn>(stored->amounts) : std::nullopt, h.Nilai,
                        h.ExRate);
    // A return without a customer keeps the one it was stored with.
    const QVariant customer = !h.KodeCust.trimmed().isEmpty() ? QVariant(h.KodeCust)
                              : stored                         ? QVariant(stored->kodeCust)
                                                               : QVariant();
    // When neither the form nor a stored return names a customer, the column gets null, not an
    // empty code.
    const db::Table::ValueOf values = RetJualRakitanM().valuesOf(h, {{u"KodeCust"_s, customer}});
    // The header and the lines are posted: each runs on the server while the
    // next statement is written.
    connection.post(RetJualRakitanM().writeSql(connection, values, !isNew));

    int n = 0;
    for (const KitReturnLine &line : ret.lines()) {
        ++n;
        // Rows are numbered 1..n in list order whatever ItemRetJ says, and sale code and number
        // come from the header, so the lines cannot disagree with it. The closing list names the
        // stored columns outside the key; a column added to RetJualRakitanD for storing belongs
        // there too.
        connection.post(RetJualRakitanD().upsertSql(
            connection,
            RetJualRakitanD().valuesOf(line, {{u"TransRetJ"_s, h.TransRetJ}, {u"NoRetJ"_s, h.NoRetJ},
                                              {u"ItemRetJ"_s, n}, {u"TransJual"_s, h.TransJual},
                                              {u"NoJual"_s, h.NoJual}}),
            {u"TransJual"_s, u"NoJual"_s, u"ItemJual"_s, u"KodeBrg"_s, u"KodeGd"_s, u"Harga"_s, u"Disc"_s, u"Jml"_s,
             u"Satuan"_s, u"Konv"_s}));
    }
    // An edit from five lines to three overwrites rows 1 to 3 and removes 4 and 5 here.
    if (!isNew)
        RetJualRakitanD().removeLinesAfter(connection, {h.TransRetJ, h.NoRetJ}, n);
    // Comes after the header, whose JmlRakitan is part of the sum.
    recountReturnedKits(connection, h.TransJual, h.NoJual);

    if (settings.autojurnal) {
        const QString refusal = writeJournal(
            connection, isNew ? ledger::JournalWriter::Action::Insert : ledger::JournalWriter::Action::Update, h,
            settings);
        // The journal belongs to the same bracket, so a refusal also takes back the header, the
        // lines and the kit count.
        if (!refusal.isEmpty()) {
            bracket.rollback();
            return SaveResult::refused(refusal);
        }
    }
    bracket.commit();
    return SaveResult::saved(h.NoRetJ, isNew);
}

// The sale's header as a return of it reads it; `transRetJ`-`noRetJ` is the
// return itself, which is no other return of the sale.
bool readSaleHeader(db::Connection &c, const QString &transJual, const QString &noJual, KitReturnHeader &h,
                    const QString &transRetJ = {}, const QString &noRetJ = {})
{
    db::Query q(c, u"select * from tr_jualrakitan_m where TransJual=:code and NoJual=:no"_s);
    q.bind(u"code"_s, transJual);
    q.bind(u"no"_s, noJual);
    q.open();
    if (q.isEmpty())
        return false;
    h.TransJual = transJual;
    h.NoJual = noJual;
    // The sale's header as the return's: its customer, kit, currency and
    // terms, and the kits, discount and charge of the sale.
    using H = KitReturnHeader;
    // DiscRp and Tambahan are mapped twice: as the return's starting values, which recompute may
    // lower, and as the sale's whole amounts, from which the share is taken. The same mapping
    // reads two different rows below, so it counts on names a row lacks being passed over.
    static const db::Mapping<KitReturnHeader> saleHeader({
        {u"KodeCust"_s, &H::KodeCust},
        {u"NamaCust"_s, &H::NamaCust},
        {u"Alamat"_s, &H::Alamat},
        {u"Kota"_s, &H::Kota},
        {u"KodeRakitan"_s, &H::KodeRakitan},
        {u"NamaRakitan"_s, &H::NamaRakitan},
        {u"Valas"_s, &H::Valas},
        {u"Keterangan"_s, &H::Keterangan},
        {u"KetTambahan"_s, &H::KetTambahan},
        {u"ExRate"_s, &H::ExRate},
        {u"PPN"_s, &H::PPN},
        {u"Tambahan"_s, &H::Tambahan},
        {u"Tambahan"_s, &H::SaleTambahan},
        {u"DiscRp"_s, &H::DiscRp},
        {u"DiscRp"_s, &H::SaleDiscRp},
        {u"JmlRakitan"_s, &H::JmlTerjual},
        // What the sale's other returns took of its discount and charge.
        {u"SaleValue"_s, &H::SaleValue},
        {u"OtherDiscRp"_s, &H::OtherDiscRp},
        {u"OtherTambahan"_s, &H::OtherTambahan},
    });
    saleHeader.read(q, h);
    if (q.field(u"ExRate"_s).isNull())
        h.ExRate = db::Currency::fromInteger(1);
    // SaleValue covers all lines of the sale; the two sums cover its other returns. The return
    // named by the parameters is left out, otherwise reloading it would count its own share as
    // already taken.
    db::Query shares(c, u"select (select coalesce(sum(Jml*(Harga-Disc)),0) from tr_jualrakitan_d"
                        u" where TransJual=:code and NoJual=:no) as SaleValue,"
                        u" coalesce(sum(DiscRp),0) as OtherDiscRp, coalesce(sum(Tambahan),0) as OtherTambahan"
                        u" from tr_retjualrakitan_m where TransJual=:code and NoJual=:no"
                        u" and not (TransRetJ=:ret and NoRetJ=:retno)"_s);
    shares.bind(u"code"_s, transJual);
    shares.bind(u"no"_s, noJual);
    shares.bind(u"ret"_s, transRetJ);
    shares.bind(u"retno"_s, noRetJ);
    shares.open();
    saleHeader.read(shares, h);
    // 5 kits sold and 2 returned leave 3. The count includes the return being loaded, which is why
    // loadKitReturn sets its own limit afterwards.
    h.JmlRakitanX = h.JmlTerjual - int(q.field(u"ReturRakitan"_s).asInteger());
    return true;
}

// The sale's lines as lines of a return: their price, discount, cost,
// warehouse and unit, and the quantity one kit took.
std::vector<KitReturnLine> saleLines(db::Connection &c, const QString &transJual, const QString &noJual, int itemJual,
                                     int kitsSold)
{
    // An itemJual of 0 takes all lines of the sale, another value that one line. The left join
    // keeps a line whose item is missing from tm_barang.
    db::Query q(c, u"select d.*, b.JenisBrg as jenis from tr_jualrakitan_d d left join tm_barang b on"
                   u" b.KodeBrg=d.KodeBrg where d.TransJual=:code and d.NoJual=:no and (:item=0 or d.ItemJual=:item)"
                   u" order by d.ItemJual"_s);
    q.bind(u"code"_s, transJual);
    q.bind(u"no"_s, noJual);
    q.bind(u"item"_s, itemJual);
    q.open();
    std::vector<KitReturnLine> lines;
    using L = KitReturnLine;
    static const db::Mapping<KitReturnLine> saleLine({
        {u"ItemJual"_s, &L::ItemJual},
        {u"KodeBrg"_s, &L::KodeBrg},
        {u"NamaBrg"_s, &L::NamaBrg},
        {u"KodeGd"_s, &L::KodeGd},
        {u"Satuan"_s, &L::Satuan},
        {u"Harga"_s, &L::Harga},
        {u"Disc"_s, &L::Disc},
        {u"HargaAvg"_s, &L::HargaAvg},
        {u"Konv"_s, &L::Konv},
        {u"jenis"_s, &L::JenisBrg},
    });
    for (q.first(); !q.eof(); q.next()) {
        KitReturnLine l = saleLine.read(q);
        l.TransJual = transJual;
        l.NoJual = noJual;
        if (l.Konv <= 0)
            l.Konv = 1;
        const double sold = q.field(u"Jml"_s).asFloat();
        // 12 sold in 4 kits is 3 per kit. Without kits the value is 0, which setKitCount
        // understands as not known.
        l.JmlPerKit = kitsSold > 0 ? sold / kitsSold : 0;
        // The line starts out returning everything still open, and the same figure becomes its
        // limit: 12 sold with 3 returned gives 9 for both.
        l.Jml = l.Jmlx = sold - q.field(u"Diretur"_s).asFloat();
        lines.push_back(l);
    }
    return lines;
}

} // namespace

// Prepares a new return of a sale, or of one of its lines. It works on a copy of the header, so
// ret is untouched when the sale does not exist. True may still come with no lines, when
// everything has been returned.
bool returnOfSale(db::Connection &connection, const QString &transJual, const QString &noJual, int itemJual,
                  KitReturn &ret)
{
    KitReturnHeader h = ret.header;
    if (!readSaleHeader(connection, transJual, noJual, h))
        return false;
    // More kits returned than sold would make the remainder negative; the proposed count then
    // stays at 0.
    h.JmlRakitan = std::max(h.JmlRakitanX, 0);
    std::vector<KitReturnLine> lines;
    for (KitReturnLine &l : saleLines(connection, transJual, noJual, itemJual, h.JmlTerjual))
        if (l.Jmlx > kQuantityTolerance)
            lines.push_back(l);
    // The header goes in first, because setLines computes the totals from its SaleValue, discount
    // and charge.
    ret.header = h;
    ret.setLines(std::move(lines), false);
    return true;
}

// Reads a stored return ready for editing or deleting. False, with ret unchanged, when the return
// or its sale is missing.
bool loadKitReturn(db::Connection &connection, const QString &transRetJ, const QString &noRetJ, KitReturn &ret)
{
    KitReturnHeader h;
    if (!RetJualRakitanM().load(connection, {transRetJ, noRetJ}, h))
        return false;
    // Read into a header of its own, so that the sale's currency, rate, terms and remarks do not
    // replace those stored with the return. What the return needs from it is copied below.
    KitReturnHeader sale;
    if (!readSaleHeader(connection, h.TransJual, h.NoJual, sale, transRetJ, noRetJ))
        return false;
    for (const auto &[mine, ofSale] : {std::pair{&h.SaleDiscRp, sale.SaleDiscRp}, {&h.SaleTambahan, sale.SaleTambahan},
                                       {&h.SaleValue, sale.SaleValue}, {&h.OtherDiscRp, sale.OtherDiscRp},
                                       {&h.OtherTambahan, sale.OtherTambahan}})
        *mine = ofSale;
    h.NamaRakitan = sale.NamaRakitan;
    h.JmlTerjual = sale.JmlTerjual;
    // An edit may lower the kits returned, not raise them.
    h.JmlRakitanX = h.JmlRakitan;
    db::Query c(connection, u"select NamaCust, Alamat, Kota from tm_customer where KodeCust=:kode"_s);
    c.bind(u"kode"_s, h.KodeCust);
    c.open();
    // The customer's present data come first; the sale's copy stands in when the customer no
    // longer exists.
    h.NamaCust = c.isEmpty() ? sale.NamaCust : c.field(u"NamaCust"_s).asString();
    h.Alamat = c.isEmpty() ? sale.Alamat : c.field(u"Alamat"_s).asString();
    h.Kota = c.isEmpty() ? sale.Kota : c.field(u"Kota"_s).asString();

    QHash<int, KitReturnLine> ofSale;
    for (const KitReturnLine &l : saleLines(connection, h.TransJual, h.NoJual, 0, h.JmlTerjual))
        ofSale.insert(l.ItemJual, l);
    std::vector<KitReturnLine> lines = RetJualRakitanD().loadAll(connection, {transRetJ, noRetJ});
    for (KitReturnLine &l : lines) {
        // A sale line that is gone gives a default line here: the item code then serves as the
        // name, and cost, quantity per kit and kind keep their defaults.
        const KitReturnLine s = ofSale.value(l.ItemJual);
        l.NamaBrg = s.NamaBrg.isEmpty() ? l.KodeBrg : s.NamaBrg;
        l.HargaAvg = s.HargaAvg;
        l.JmlPerKit = s.JmlPerKit;
        l.JenisBrg = s.JenisBrg;
        // The limit of an edited line is its stored quantity, in keeping with the limit on kits
        // above.
        l.Jmlx = l.Jml;
        if (l.Konv <= 0)
            l.Konv = 1;
    }
    ret.header = h;
    ret.setLines(std::move(lines), false);
    // Nilai and its figures as the lines give them; Sisa as stored.
    return true;
}

// Checks, asks and saves. Without editMode any number in ret is discarded and a new one drawn. The
// outcome tells a declined question, an invalid input and a refusal apart.
app::DocumentSaveResult saveKitReturn(db::Connection &connection, KitReturn &ret, const ReturnSettings &settings,
                                      const app::Confirm &confirm, app::DrawnNumber *kept)
{
    const SaveResult checked = checkReturn(ret, settings.editMode);
    if (checked.outcome != SaveResult::Saved)
        return checked;
    KitReturnHeader &h = ret.header;
    if (!settings.editMode)
        h.NoRetJ.clear();
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    // When an earlier attempt with unknown outcome did store the drawn number, the answer is given
    // here and no second return is written.
    if (auto before = app::savedBefore(
            !settings.editMode, drawn, [&](const QString &n) { return RetJualRakitanM().exists(connection, {h.TransRetJ, n}); },
            [&](const QString &n) { return u"No Retur Penjualan : "_s + h.TransRetJ + u"-"_s + n; }, &h.NoRetJ))
        return *before;
    const bool isNew = !settings.editMode || !RetJualRakitanM().exists(connection, {h.TransRetJ, h.NoRetJ});
    const QString question = !settings.editMode ? u"Simpan Data Baru ..?"_s
                             : (isNew ? u"Simpan Data Baru No : "_s : u"Simpan Edit Data No : "_s) + h.TransJual
                                   + u" "_s + h.NoJual + u" ..?"_s;
    if (!confirm(question))
        return SaveResult::declined();
    // A deadlock runs the save again with the number drawn once; so does
    // the user after an outcome that was not known (see app::DrawnNumber).
    const SaveResult r =
        app::saveKeepingNumber(drawn, [&] { return saveOnce(connection, ret, settings, isNew, drawn); });
    // Leaves no number on a return that was not stored; the drawn one stays in drawn for the next
    // attempt.
    if (r.outcome != SaveResult::Saved && !settings.editMode)
        h.NoRetJ.clear();
    return r;
}

// Deletes one line of a return, or the whole return once it has no lines. Deleting the last line
// leaves the header stored; a further call then removes it. An unknown return or line gives the
// default result without a question.
app::DocumentDeleteResult deleteKitReturnStored(db::Connection &connection, const QString &transRetJ,
                                                const QString &noRetJ, int itemRetJ, const ReturnSettings &settings,
                                                const app::Confirm &confirm)
{
    DeleteResult result;
    if (ledger::JournalWriter(connection).isPosted(transRetJ, noRetJ))
        return DeleteResult::refused(
            ledger::JournalWriter::postedDeleteMessage(u"No Retur Penjualan Rakitan: "_s, transRetJ, noRetJ));
    KitReturn ret;
    if (!loadKitReturn(connection, transRetJ, noRetJ, ret))
        return result;
    const std::vector<KitReturnLine> &lines = ret.lines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const KitReturnLine &l) { return l.ItemRetJ == itemRetJ; });
    const bool linesLeft = !lines.empty();
    if (linesLeft && line == lines.end())
        return result;
    const QString question =
        linesLeft ? u"Yakin Hapus Detil Retur Penjualan Rakitan, No Retur Penjualan Rakitan : '"_s + noRetJ
                        + u"', No Item Retur : '"_s + QString::number(itemRetJ) + u"'..?"_s
                  : u"Yakin Hapus Transaksi Retur Penjualan Rakitan, No Retur Penjualan Rakitan : '"_s + noRetJ
                        + u"'..?"_s;
    if (!confirm(question))
        return result;
    // Taken as a position because the attempts below work on copies of ret, where this iterator
    // would not be valid. With no lines it is not used.
    const int index = int(line - lines.begin());

    return db::retryDeadlocks([&]() -> DeleteResult {
        // A fresh copy for each attempt: a retry on the same object would remove a second line.
        KitReturn left = ret;
        KitReturnHeader &h = left.header;
        db::AutocommitBracket bracket(connection);
        app::SharedRows shared;
        shared.partnerTable = u"tm_customer"_s;
        shared.partnerKey = u"KodeCust"_s;
        shared.stored = {u"tr_retjualrakitan_m"_s, u"tr_retjualrakitan_d"_s, u"NoRetJ"_s, noRetJ};
        app::lockShared(connection, shared);
        const std::optional<LockedSale> sale = lockSale(connection, h.TransJual, h.NoJual);
        const std::optional<StoredRow> stored = storedReturn(connection, transRetJ, noRetJ);
        DeleteResult r;
        // The return may have been deleted while the question was open, so it is looked up again
        // under the lock.
        if (!stored) {
            bracket.rollback();
            return r;
        }
        app::cekTglPosting(connection, stored->date);
        ledger::JournalWriter::Action action = ledger::JournalWriter::Action::DeleteMaster;
        if (linesLeft) {
            RetJualRakitanD().remove(connection, {transRetJ, noRetJ, itemRetJ});
            // What is left of the return keeps its figures from its lines.
            left.removeLine(index);
            // The open amount and the stored amounts date from before this change, as returnSisa
            // expects. A sale that is gone counts as 0 open, so the stored Sisa becomes the
            // ceiling.
            h.Sisa = returnSisa(sale ? sale->sisa : db::Currency(), stored->amounts, h.Nilai, h.ExRate);
            db::Query upd(connection, u"update tr_retjualrakitan_m set PPNRps=:ppn, Nilai=:nilai, Sisa=:sisa"
                                      u" where TransRetJ=:code and NoRetJ=:no"_s);
            upd.bind(u"ppn"_s, h.PPNRps);
            upd.bind(u"nilai"_s, h.Nilai);
            upd.bind(u"sisa"_s, h.Sisa);
            upd.bind(u"code"_s, transRetJ);
            upd.bind(u"no"_s, noRetJ);
            upd.exec();
            action = ledger::JournalWriter::Action::DeleteDetail;
        } else {
            // Removed before the recount, so that its kits no longer count as returned. A line
            // delete leaves the kit count alone and needs no recount.
            RetJualRakitanM().remove(connection, {transRetJ, noRetJ});
            recountReturnedKits(connection, h.TransJual, h.NoJual);
        }
        // The journal follows (or goes with) the return whatever this PC's switch.
        const QString refusal = writeJournal(connection, action, h, settings);
        // Nothing is committed up to here: the bracket is handed over together with the journal's
        // refusal, if any, and whether the whole return went.
        return app::finishDelete(bracket, refusal, !linesLeft);
    });
}

} // namespace kits
