/*
 * Turns an item record into four parallel slots, base unit at index 0 and larger units at 1 to 3,
 * and answers questions about a sale line from them. fromRecord fills the slots; the price rules,
 * barcode search and unit list then work on that copy without touching the dataset. The searches
 * run from slot 0 upward, so the lowest slot wins when a name or code occurs twice.
 */
#include "trade/ItemUnits.h"

#include "platform/db/Dataset.h"

#include <cfenv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

QVariant column(db::Dataset &item, const QString &name)
{
    const int index = item.fieldIndex(name);
    return index < 0 ? QVariant() : item.currentValue(index);
}

} // namespace

bool sameUnit(const QString &a, const QString &b)
{
    // Without the empty test, a blank unit would match an unfilled slot and take its price and
    // factor.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

ItemUnits ItemUnits::fromRecord(db::Dataset &item)
{
    ItemUnits u;
    auto text = [&](const QString &name) { return db::values::toString(column(item, name)).trimmed(); };
    auto money = [&](const QString &name) { return db::values::toCurrency(column(item, name)); };
    u.kodeBrg = text(u"KodeBrg"_s);
    u.namaBrg = text(u"NamaBrg"_s);
    u.jenisBrg = text(u"JenisBrg"_s);
    u.kodeGdJual = text(u"DefaultGdJual"_s);
    u.satuan[0] = text(u"Satuan"_s);
    u.hargaRetail = money(u"HargaRetail"_s);
    u.hargaGrosir = money(u"HargaGrosir"_s);
    u.hargaAvg[0] = money(u"HargaAvg"_s);
    u.kode[0] = u.kodeBrg;
    for (int n = 1; n <= 3; ++n) {
        const QString k = QString::number(n);
        u.satuan[n] = text(u"Satuan"_s + k);
        u.konv[n] = db::values::toFloat(column(item, u"Konv"_s + k));
        u.hargaSet[n] = money(u"HargaSet"_s + k);
        u.qtySet[n] = db::values::toFloat(column(item, u"QtySet"_s + k));
        u.hargaAvg[n] = money(u"HargaAvg"_s + k);
        u.kode[n] = text(u"KodeBrg"_s + k);
    }
    return u;
}

double wholeFactor(double konv)
{
    const int mode = std::fegetround();
    // nearbyint follows the thread's rounding mode, so it is set here and restored afterwards: 2.5
    // gives 2, 3.5 gives 4, and 0.4 gives 0.
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(konv);
    std::fesetround(mode);
    return whole;
}

UnitPrice unitRule(const ItemUnits &item, const QString &unit, bool hargaGrosir, db::Currency harga,
                   db::Currency hargaAvg)
{
    if (sameUnit(item.satuan[0], unit))
        return {true, hargaGrosir ? item.hargaGrosir : item.hargaRetail, 1, item.hargaAvg[0]};
    for (int n = 1; n <= 3; ++n)
        if (sameUnit(item.satuan[n], unit))
            return {true, item.hargaSet[n], wholeFactor(item.konv[n]), item.hargaAvg[n]};
    return {false, harga, 1, hargaAvg};
}

UnitPrice unitRuleChosen(const ItemUnits &item, const QString &unit, db::Currency harga, db::Currency hargaAvg)
{
    if (sameUnit(item.satuan[0], unit))
        return {true, item.hargaRetail, 1, item.hargaAvg[0]};
    for (int n = 1; n <= 3; ++n)
        if (sameUnit(item.satuan[n], unit)) {
            const double konv = wholeFactor(item.konv[n]);
            // The cost comes from slot 0, not from hargaAvg[n] as in unitRule: base cost 1000 with
            // factor 12 gives 12000.
            return {true, item.hargaSet[n], konv, item.hargaAvg[0] * konv};
        }
    return {false, harga, 1, hargaAvg};
}

int unitOfBarcode(const ItemUnits &item, const QString &barcode)
{
    for (int n = 0; n <= 3; ++n)
        if (!item.kode[n].isEmpty() && item.kode[n] == barcode)
            return n;
    return -1;
}

QStringList unitsOf(const ItemUnits &item)
{
    QStringList units;
    // Empty slots are skipped, so a list position is not a slot number: with satuan[1] empty,
    // satuan[2] comes second.
    for (const QString &s : item.satuan)
        if (!s.isEmpty())
            units << s;
    return units;
}

} // namespace trade
