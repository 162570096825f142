/*
 * Works out prices, line figures, sums and journal rows of a cash-desk sale from the values passed
 * in, without reading the database. postLine completes a line, SaleSums adds it up, and
 * headerAmounts and journalLines take such sums. Post a line before adding it, because add reads
 * the totals postLine sets.
 */
#include "pos/SaleLines.h"

#include "ledger/RetailDayJournal.h"
#include "platform/db/Dataset.h"
#include "trade/LineValues.h"

#include <QStringList>


using namespace Qt::StringLiterals;

namespace pos {

db::Currency priceBreak(const ItemUnits &item, const QString &unit, double jml, bool retail, db::Currency harga)
{
    const db::Currency zero;
    // Goes down from 3 and stops at the first break reached: with QtySet 10, 20 and 50, a quantity
    // of 25 takes HargaSet 2.
    for (int n = 3; n >= 1; --n)
        if (item.qtySet[n] > 0 && item.hargaSet[n] > zero && jml >= item.qtySet[n])
            return item.hargaSet[n];
    if (!retail)
        return harga;
    const UnitPrice p = unitRule(item, unit, false, harga, {});
    return p.harga;
}

double stockInUnit(const ItemUnits &item, const QString &unit, double stockBase)
{
    const double whole = wholeFactor(stockBase);
    // A slot named like the base unit is passed over, so its factor cannot divide the stock.
    // Fractions stay: 30 with factor 12 gives 2.5.
    for (int n = 1; n <= 3; ++n)
        if (sameUnit(item.satuan[n], unit) && !sameUnit(item.satuan[0], unit)) {
            const double factor = wholeFactor(item.konv[n]);
            return factor > 0 ? whole / factor : whole;
        }
    return whole;
}

db::Currency checkoutTotal(db::Currency harga, db::Currency disc, double jml)
{
    const db::Currency zero;
    return (harga - (disc > zero ? disc : zero)) * jml;
}

void postLine(LineFigures &line, bool diskonPersen)
{
    const trade::LineDiscount d = trade::lineDiscount(line.harga, line.disc, line.discPersen, diskonPersen);
    line.disc = d.disc;
    line.discPersen = d.discPersen;
    line.total = (line.harga - line.disc) * line.jml;
    line.totalAvg = line.hargaAvg * line.jml;
    line.discAmount = line.disc * line.jml;
}

void SaleSums::add(const LineFigures &line)
{
    subtotal += line.total;
    gtDiskon += line.discAmount;
    gtAvg += line.totalAvg;
    if (line.service)
        service += line.total;
}

// Needs the same figures that were added, so take a line out before changing it.
void SaleSums::take(const LineFigures &line)
{
    subtotal -= line.total;
    gtDiskon -= line.discAmount;
    gtAvg -= line.totalAvg;
    if (line.service)
        service -= line.total;
}

HeaderAmounts headerAmounts(db::Currency subtotal, db::Currency discRp, double ppn, db::Currency tambahan)
{
    HeaderAmounts h;
    h.subTotal = subtotal;
    // The percentage applies before DiscRp is deducted: 1000 at 10 percent gives 100, whatever the
    // discount.
    h.ppnRps = subtotal * (ppn / 100.0);
    h.nilai = subtotal - discRp + tambahan + h.ppnRps;
    return h;
}

std::vector<ledger::JournalWriter::Line> journalLines(const JournalFigures &f, const JournalAccounts &a)
{
    // With nilai 90, card 30, discount 10 and service 20, kas is 60 and revenue 80: debits 60 + 10
    // + 30 equal credits 80 + 20, cost aside.
    const db::Currency kas = f.nilai - f.bayarCard;
    const db::Currency revenue = f.nilai + f.gtDiskon - f.service;
    return ledger::sidedLines({
        {a.hpp, u"Hpp"_s, f.gtAvg, true},
        {a.kas, u"Kas"_s, kas, true},
        {a.pendapatanDiskon, u"PendapatanDiskon"_s, f.gtDiskon, true},
        {a.persediaanBarang, u"PersediaanBarang"_s, f.gtAvg, false},
        {a.pendapatanPenjualan, u"PendapatanPenjualan"_s, revenue, false},
        {a.pendapatanLain, u"PendapatanLain"_s, f.service, false},
        {f.bankPerkiraan, u"BankPerkiraan"_s, f.bayarCard, true},
    });
}

} // namespace pos
