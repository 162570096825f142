/*
 * Prices, posts and checks the lines of an invoice with plain functions that hold no state between
 * calls. Column values come in through readers that find them by name, and choosing an item turns
 * its price columns and the customer's rules into a line price. Posting a line then corrects the
 * running totals by the difference from its previous posting, so the line and the totals must stay
 * together between calls. The checks on cost, minimum price, age and credit only return an answer
 * or a message, and acting on it is left to the caller.
 */
#include "wholesale/Invoice.h"

#include "platform/db/Dataset.h"
#include "platform/db/Table.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The company's own warehouses as customers. "#VK" heads both lists and is
// never a name.
const QStringList kInternalPrice = {u"GUDANG VESKO"_s, u"GUDANG"_s,       u"GUDANG 1"_s,     u"GUDANG 2"_s,
                                    u"GUDANG 3"_s,     u"GUDANG 4"_s,     u"KLAIM BARANG"_s, u"GUDANG 5"_s};
const QStringList kInternalWarning = {u"GUDANG"_s,   u"GUDANG 1"_s, u"GUDANG 2"_s,     u"GUDANG 3"_s,
                                      u"GUDANG 4"_s, u"KLAIM BARANG"_s, u"GUDANG 5"_s};

// A column the dataset lacks and a dataset without a current record both give a null value, so the
// readers below can't tell either from a stored NULL.
QVariant valueOf(db::Dataset &d, const QString &name)
{
    const int i = d.fieldIndex(name);
    return i < 0 || d.recNo() < 0 ? QVariant() : d.field(i).value();
}
db::Currency money(db::Dataset &d, const QString &name) { return db::values::toCurrency(valueOf(d, name)); }
double number(db::Dataset &d, const QString &name) { return db::values::toFloat(valueOf(d, name)); }
QString text(db::Dataset &d, const QString &name) { return db::values::toString(valueOf(d, name)); }

// CustomerMutasi must be exactly "Tidak": an empty or differently written value counts as not
// ordinary and silences the minimum-price warning.
bool ordinaryForWarning(const CustomerRules &c)
{
    return c.CustomerMutasi == u"Tidak" && !isInternalForWarning(c.NamaCust);
}

QString grouped0(db::Currency v) { return v.toDisplay(0); }
QString grouped2(db::Currency v) { return v.toDisplay(2); }

} // namespace

ItemPrices ItemPrices::fromRecord(db::Dataset &item)
{
    ItemPrices p;
    p.KodeBrg = text(item, u"KodeBrg"_s);
    p.NamaBrg = text(item, u"NamaBrg"_s);
    p.Satuan = text(item, u"Satuan"_s);
    p.Berat = number(item, u"Berat"_s);
    p.HargaAvg = money(item, u"HargaAvg"_s);
    p.HargaGrosir = money(item, u"HargaGrosir"_s);
    p.HargaMinim = money(item, u"HargaMinim"_s);
    p.HargaLockMinim = money(item, u"HargaLockMinim"_s);
    // Slot 0 of the three arrays keeps its zero default, so the index equals the level from
    // priceLevel; n = 3 reads HargaGrosir3, PersenMinim3 and HargaMinim3.
    for (int n = 1; n <= 5; ++n) {
        p.HargaGrosirN[n] = money(item, u"HargaGrosir%1"_s.arg(n));
        p.PersenMinimN[n] = number(item, u"PersenMinim%1"_s.arg(n));
        p.HargaMinimN[n] = money(item, u"HargaMinim%1"_s.arg(n));
    }
    p.DivisiBrg = text(item, u"DivisiBrg"_s);
    return p;
}

// Spaces around the name are ignored but case is not, so " GUDANG 1 " matches and "gudang 1"
// doesn't.
bool isInternalForPrice(const QString &namaCust)
{
    return kInternalPrice.contains(namaCust.trimmed());
}

bool isInternalForWarning(const QString &namaCust)
{
    return kInternalWarning.contains(namaCust.trimmed());
}

// The lowest digit wins, not the leftmost: an area "52" gives 2. Any digit in the text counts,
// even one that is part of a larger number, so "10" gives 1.
int priceLevel(const QString &area)
{
    for (int n = 1; n <= 5; ++n)
        if (area.contains(QChar(u'0' + n)))
            return n;
    return 0;
}

LinePrice priceFor(const ItemPrices &item, const CustomerRules &customer, bool minGpm)
{
    LinePrice p;
    p.HargaAvg = item.HargaAvg;
    p.HargaLockMinim = item.HargaLockMinim;
    // The same condition as in minimumControlApplies; the two must change together, or customers
    // priced at cost would come under the minimum-price control.
    if (minGpm && customer.CustomerMutasi == u"Tidak" && !isInternalForPrice(customer.NamaCust)) {
        const int level = priceLevel(customer.Area);
        if (level > 0) {
            p.Harga = item.HargaGrosirN[level];
            p.PersenMinim = item.PersenMinimN[level];
            p.HargaMinim = item.HargaMinimN[level];
        } else {
            // An area without a level takes the plain price and minimum, but its percentage comes
            // from level 1, as there is no plain percentage column.
            p.Harga = item.HargaGrosir;
            p.PersenMinim = item.PersenMinimN[1];
            p.HargaMinim = item.HargaMinim;
        }
        return p;
    }
    p.Harga = item.HargaAvg;
    p.PersenMinim = item.PersenMinimN[1];
    p.HargaMinim = item.HargaMinim;
    return p;
}

db::Currency InvoiceLine::value() const
{
    return (Harga - Disc) * Jml;
}

// Must run after any change to the four inputs, as nothing else refreshes the results. With
// SubTotal 1000, Tambahan 50, DiscRp 50 and PPN 10 the base is 1000, PPNRps 100 and Nilai 1100.
void InvoiceTotals::recompute()
{
    const db::Currency base = SubTotal + Tambahan - DiscRp;
    PPNRps = base * PPN / db::Currency::fromInteger(100);
    Nilai = base + PPNRps;
}

LinePost postLine(InvoiceLine &line, InvoiceTotals &totals, const CustomerRules &customer,
                  std::optional<double> stock, int &counter, bool diskonPersen)
{
    LinePost post;
    // Leaves before a number is drawn or a total touched, so an empty line uses up no line number.
    if (line.KodeBrg.trimmed().isEmpty())
        return post;
    if (ordinaryForWarning(customer) && line.HargaMinim > line.Harga)
        post.warnings << u"%1, Harga Jual Dibawah Harga Minim (Rp. %2) !!"_s.arg(line.NamaBrg, grouped0(line.HargaMinim));
    // Unlike the warning above, this one is given for every kind of customer; a lock price of 0
    // means there is none.
    if (line.HargaLockMinim > line.Harga && line.HargaLockMinim > db::Currency())
        post.warnings << u"%1, Harga Jual Dibawah Lock Harga Minim (Rp. %2) !!"_s.arg(line.NamaBrg,
                                                                                       grouped0(line.HargaLockMinim));
    // The stock is in base units; the line moves Jml x Konv of them.
    if (line.SavedJml != 0 && stock
        && db::roundTo(*stock, 4) < db::roundTo((line.Jml - line.SavedJml) * line.Konv, 4))
        post.warnings << u"Jumlah yang diinput melebihi stock gudang!"_s;
    // The counter holds the last number given, so it is raised first; a line posted again keeps
    // its number.
    if (line.ItemJual == 0)
        line.ItemJual = ++counter;
    // One of the two discount fields is the source and the other is derived. With the switch on,
    // Harga 200 and DiscPersen 10 give Disc 20; with it off, Disc 20 gives 10 percent. A zero
    // price leaves the percentage as it was, which avoids a division by zero.
    if (diskonPersen)
        line.Disc = line.Harga * (line.DiscPersen / 100.0);
    else if (!line.Harga.isZero())
        line.DiscPersen = double(line.Disc.ratio(line.Harga) * 100.0L);
    // Has to follow the discount step, because value() subtracts Disc.
    line.Total = line.value();
    // The item's weight is per base unit: a line of 6 dozen weighs 72 pieces.
    line.SubTotalBerat = line.Jml * (line.Konv > 0 ? line.Konv : 1) * line.Berat;
    // Takes out what this line added last time before adding the new amount: SubTotal 1000 with a
    // line going from 200 to 250 becomes 1050. The Old fields are then set to the new figures, so
    // posting an unchanged line again adds nothing.
    totals.SubTotal = totals.SubTotal - line.OldTotal + line.Total;
    totals.TotalBerat = totals.TotalBerat - line.OldSubTotalBerat + line.SubTotalBerat;
    line.OldTotal = line.Total;
    line.OldSubTotalBerat = line.SubTotalBerat;
    totals.recompute();
    post.posted = true;
    return post;
}

// Subtracts the line's current Total and weight, which equal its share of the totals only if it
// hasn't been edited since its last posting. The line itself isn't reset, so a second call would
// subtract it again.
void removeLine(const InvoiceLine &line, InvoiceTotals &totals)
{
    totals.SubTotal -= line.Total;
    totals.TotalBerat -= line.SubTotalBerat;
    totals.recompute();
}

// The result may be negative when the debt exceeds the limit; creditFails then refuses any growth.
std::optional<db::Currency> remainingCredit(const CustomerCredit &c, int urutDivisi)
{
    switch (urutDivisi) {
    case 0: return c.CreditLimit - c.PiutangGalvalum;
    case 1: return c.CreditLimitDivisi1 - c.PiutangDivisi1;
    case 2: return c.CreditLimitDivisi2 - c.PiutangDivisi2;
    default: return std::nullopt;
    }
}

// Built once on first use and shared by all callers. The names on the left must match the column
// names of the query.
const db::Mapping<OrderLine> &orderLineRead()
{
    static const db::Mapping<OrderLine> m({
        {u"ItemPO"_s, &OrderLine::ItemPO},
        {u"KodeBrg"_s, &OrderLine::KodeBrg},
        {u"NamaBrg"_s, &OrderLine::NamaBrg},
        {u"Satuan"_s, &OrderLine::Satuan},
        {u"Konv"_s, &OrderLine::Konv},
        {u"Jml"_s, &OrderLine::Jml},
        {u"SdhTerima"_s, &OrderLine::SdhTerima},
        {u"Harga"_s, &OrderLine::Harga},
        {u"Disc"_s, &OrderLine::Disc},
        {u"Berat"_s, &OrderLine::Berat},
        {u"HargaAvg"_s, &OrderLine::HargaAvg},
    });
    return m;
}

// The item number and saved quantity stay 0, so postLine numbers the result as a new line. The
// minimum prices also stay 0 here and have to be filled in separately for their checks to work.
InvoiceLine lineFromOrder(const OrderLine &order, const QString &kodeGd)
{
    InvoiceLine l;
    l.NOPO = order.NoPO;
    l.ItemPO = order.ItemPO;
    l.KodeBrg = order.KodeBrg;
    l.NamaBrg = order.NamaBrg;
    l.Berat = order.Berat;
    l.Satuan = order.Satuan;
    // The unit's factor, so that the stock moves Jml x Konv base units.
    l.Konv = order.Konv > 0 ? order.Konv : 1;
    l.Jml = order.Jml - order.SdhTerima;
    // The average cost is per base unit and the order's price per order unit, so only the cost is
    // scaled: 500 a piece with Konv 12 becomes 6000.
    l.HargaAvg = order.HargaAvg * l.Konv;
    l.Harga = order.Harga;
    l.Disc = order.Disc;
    l.KodeGd = kodeGd;
    return l;
}

// A saved line with an unchanged item keeps the cost stored with it, so later cost changes don't
// block an edit. currentAvg is returned unscaled and must be in the same unit as the line's Harga.
db::Currency lineCost(const InvoiceLine &line, db::Currency currentAvg)
{
    if (line.SavedItemJual != 0 && !line.LoadedKodeBrg.isEmpty() && line.KodeBrg == line.LoadedKodeBrg)
        return line.AvgSimpan.value_or(line.HargaAvg);
    return currentAvg;
}

// Rounding keeps fractions below a cent from failing a line: a price of 100.00 passes against a
// cost of 100.004.
bool passesCost(db::Currency harga, db::Currency cost)
{
    return harga.rounded(2, db::RoundMode::HalfAwayFromZero) >= cost.rounded(2, db::RoundMode::HalfAwayFromZero);
}

// For a branch customer any CustomerRetur other than "Tidak", including an empty one, passes.
// Level 99 lifts both outcomes and gets a request like an ordinary customer.
BelowCost belowCostAction(const CustomerRules &customer, bool level99)
{
    if (customer.CustomerMutasi == u"Ya" && !level99)
        return customer.CustomerRetur == u"Tidak" ? BelowCost::Refuse : BelowCost::Pass;
    return BelowCost::Request;
}

bool skipsStockControl(const QString &kodeBrg)
{
    static const QStringList skipped = {u"SAP"_s, u"SAPAM"_s, u"SAPA"_s, u"SAPAB"_s};
    return skipped.contains(kodeBrg);
}

QString stockShortageMessage(const InvoiceLine &line)
{
    return u"Stock %1 : %2 tidak mencukupi! \nProses simpan dibatalkan."_s.arg(line.KodeBrg, line.NamaBrg);
}

BelowMinimum belowMinimum(const std::vector<InvoiceLine> &lines)
{
    BelowMinimum b;
    QStringList codes;
    for (const InvoiceLine &l : lines) {
        if (l.KodeBrg.isEmpty())
            continue;
        const bool belowMin = l.Harga < l.HargaMinim;
        const bool belowLock = l.Harga < l.HargaLockMinim && l.HargaLockMinim > db::Currency();
        if (!belowMin && !belowLock)
            continue;
        // Quotes inside a code are doubled so that it stays one SQL literal: A'B becomes 'A''B'. A
        // code on two failing lines is listed twice.
        codes << u"'"_s + QString(l.KodeBrg).replace(u"'"_s, u"''"_s) + u"'"_s;
        b.message += u"%1: %2 - HargaJual %3 < Harga Minim : %4\n"_s.arg(l.KodeBrg, l.NamaBrg, grouped2(l.Harga),
                                                                          grouped2(l.HargaMinim));
        b.message += u"%1: %2 - HargaJual %3 < Harga Lock Minim : %4\n"_s.arg(l.KodeBrg, l.NamaBrg, grouped2(l.Harga),
                                                                               grouped2(l.HargaLockMinim));
    }
    b.itemText = codes.join(u","_s);
    return b;
}

bool minimumControlApplies(const CustomerRules &customer, bool minGpm)
{
    return minGpm && customer.CustomerMutasi == u"Tidak" && !isInternalForPrice(customer.NamaCust);
}

// The due day itself is not yet overdue: with 45 days, an invoice of 1 January is due on 15
// February and overdue from the 16th. No date or an invalid one is never overdue.
bool overdue(const std::optional<QDate> &oldestOpen, std::optional<int> term, const QDate &today)
{
    return oldestOpen && oldestOpen->isValid() && oldestOpen->addDays(term.value_or(45)) < today;
}

bool badDebt(const std::optional<QDate> &oldestOpen, const QDate &today)
{
    return oldestOpen && oldestOpen->isValid() && oldestOpen->addDays(65) < today;
}

bool creditFails(const std::optional<db::Currency> &remaining, db::Currency nilai, db::Currency nilaiLama, bool level99)
{
    if (!remaining || level99)
        return false;
    // Only what the invoice adds needs credit: an edit that does not grow
    // passes even when the customer is beyond the limit already.
    const db::Currency growth = nilai - nilaiLama;
    // Growth equal to the remaining credit still passes: with 100 left, an invoice going from 1000
    // to 1100 is accepted and one going to 1101 fails.
    return growth > db::Currency() && *remaining < growth;
}

QString belowCostRefusal(const InvoiceLine &line)
{
    return u"Harga barang %1:%2 di bawah HPP!\nPenyimpanan dibatalkan"_s.arg(line.KodeBrg, line.NamaBrg);
}

CustomerRules customerRules(db::Dataset &customer)
{
    // Filled by position, and all the fields are strings, so a changed order in the struct would
    // compile and silently swap values.
    return {text(customer, u"KodeCust"_s), text(customer, u"NamaCust"_s), text(customer, u"CustomerMutasi"_s),
            text(customer, u"CustomerRetur"_s), text(customer, u"Area"_s)};
}

CustomerCredit customerCredit(db::Dataset &customer)
{
    // Also filled by position: each limit is followed by its own debt, the pairs remainingCredit
    // subtracts.
    return {money(customer, u"CreditLimit"_s),        money(customer, u"PiutangGalvalum"_s),
            money(customer, u"CreditLimitDivisi1"_s), money(customer, u"PiutangDivisi1"_s),
            money(customer, u"CreditLimitDivisi2"_s), money(customer, u"PiutangDivisi2"_s)};
}

} // namespace wholesale
