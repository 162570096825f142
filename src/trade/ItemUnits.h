#pragma once

// The units of an item (`tm_barang`: the base unit and up to three larger
// ones) with their barcodes, prices, factors and costs, and the rules by
// which a sale line's unit sets its price, factor and cost. The cash desk
// and the kit sale both enter lines by them.

#include "platform/db/Currency.h"

#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

namespace trade {

// The unit and price columns of an item (`tm_barang`).
struct ItemUnits {
    QString kodeBrg;
    QString namaBrg;
    QString jenisBrg;
    QString kodeGdJual;                  // `defaultgdjual`
    QString satuan[4];                   // satuan, satuan1..satuan3
    double konv[4] = {1, 0, 0, 0};       // konv of satuan1..3 (index 0 unused)
    db::Currency hargaRetail;
    db::Currency hargaGrosir;
    db::Currency hargaSet[4];            // hargaSet1..3 (index 0 unused)
    double qtySet[4] = {0, 0, 0, 0};     // qtySet1..3: the quantity from which hargaSet n applies (index 0 unused)
    db::Currency hargaAvg[4];            // hargaAvg, hargaAvg1..3
    QString kode[4];                     // kodebrg, kodebrg1..kodebrg3: the barcodes of the units

    // The current record of a `select * from tm_barang` (missing or NULL
    // columns read as empty and 0).
    static ItemUnits fromRecord(db::Dataset &item);
};

// Two unit names alike (case aside); an empty one matches none.
bool sameUnit(const QString &a, const QString &b);

// Base units in one unit of n: konv rounded to a whole number, halves to even.
double wholeFactor(double konv);

// What a line's unit sets on the line.
struct UnitPrice {
    bool matched = false;                // false: "Satuan Belum ada "
    db::Currency harga;
    double konv = 1;
    db::Currency hargaAvg;
};

// The unit rule of item entry: the base unit takes the retail or the
// wholesale price (by the price radio), unit n its own price, factor and
// cost. No match keeps the price and cost given, with factor 1.
UnitPrice unitRule(const ItemUnits &item, const QString &unit, bool hargaGrosir, db::Currency harga,
                   db::Currency hargaAvg);
// The rule when a unit is chosen in the unit cell: the base unit always takes
// the retail price; unit n costs the base cost times its factor.
UnitPrice unitRuleChosen(const ItemUnits &item, const QString &unit, db::Currency harga, db::Currency hargaAvg);
// The unit whose code equals a scanned barcode: 0 base (`kodebrg`), 1..3;
// -1 when none does.
int unitOfBarcode(const ItemUnits &item, const QString &barcode);
// The units an item's unit cell offers: the base unit and the filled ones.
QStringList unitsOf(const ItemUnits &item);

} // namespace trade
