#pragma once

// The arithmetic of a cash-desk sale, without widgets: which price, factor
// and cost a unit of an item takes, the figures of one line, the running
// sums of the lines, the header amounts and the rows of the sale's
// automatic journal.

#include "ledger/JournalWriter.h"
#include "platform/db/Currency.h"

#include <QString>

#include <vector>

namespace db {
class Dataset;
}

namespace pos {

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

// The checkout's quantity price breaks: the highest break n (3, 2, 1) whose
// QtySet n and HargaSet n are positive and whose QtySet n the quantity
// reaches gives HargaSet n. Below every break the price of the line's unit
// applies again with the retail price kind (`retail`), the given price
// otherwise (and for a unit the item does not have).
db::Currency priceBreak(const ItemUnits &item, const QString &unit, double jml, bool retail, db::Currency harga);

// Stock in base units (rounded to a whole number) expressed in a unit of the
// item: divided by that unit's whole factor. A unit the item does not have,
// or one without a factor, counts as the base unit.
double stockInUnit(const ItemUnits &item, const QString &unit, double stockBase);

// A checkout line's total: (harga - disc) x jml, a discount that is not
// positive counting as none.
db::Currency checkoutTotal(db::Currency harga, db::Currency disc, double jml);

// One line's figures.
struct LineFigures {
    db::Currency harga;
    db::Currency disc;                   // per unit of the line's unit
    double discPersen = 0;
    double jml = 0;
    db::Currency hargaAvg;
    bool service = false;                // JenisBrg "Service"

    db::Currency total;                  // (harga - disc) x jml
    db::Currency totalAvg;               // hargaAvg x jml
    db::Currency discAmount;             // disc x jml
};

// Completes a line as it is posted: with the discount entered as a percent
// the unit discount is the percent of the price rounded to a whole currency
// unit (halves to even), otherwise the percent follows the amount; then the
// line's totals.
void postLine(LineFigures &line, bool diskonPersen);

// The running sums of the lines.
struct SaleSums {
    db::Currency subtotal;
    db::Currency gtDiskon;
    db::Currency gtAvg;
    db::Currency service;

    void add(const LineFigures &line);
    void take(const LineFigures &line);
};

// The header amounts that follow the subtotal.
struct HeaderAmounts {
    db::Currency subTotal;
    db::Currency ppnRps;
    db::Currency nilai;                  // SubTotal - DiscRp + Tambahan + PpnRps
};
HeaderAmounts headerAmounts(db::Currency subtotal, db::Currency discRp, double ppn, db::Currency tambahan);

// The journal accounts (settings group "AutoJurnal").
struct JournalAccounts {
    QString hpp;                  // "Hpp"
    QString kas;                  // "Kas"
    QString pendapatanDiskon;     // "PendapatanDiskon"
    QString persediaanBarang;     // "PersediaanBarang"
    QString pendapatanPenjualan;  // "PendapatanPenjualan"
    QString pendapatanLain;       // "PendapatanLain"
};

struct JournalFigures {
    db::Currency gtAvg;           // cost of the goods
    db::Currency nilai;           // amount due
    db::Currency gtDiskon;        // discount of the lines
    db::Currency bayarCard;       // card payment
    db::Currency service;         // total of the service lines
    QString bankPerkiraan;        // the card's account
};

// The sale's journal rows, in row order, those with an amount only: cost of
// goods against stock, the cash received (the amount due less the card) and
// the card, the line discounts, revenue credited gross (before the line
// discounts) and the service lines. A negative amount goes to the other
// side. Debits equal credits: cost + amount due + line discounts.
std::vector<ledger::JournalWriter::Line> journalLines(const JournalFigures &figures, const JournalAccounts &accounts);

} // namespace pos
