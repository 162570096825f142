#pragma once

// The arithmetic of a cash-desk sale, without widgets: which price, factor
// and cost a unit of an item takes, the figures of one line, the running
// sums of the lines, the header amounts and the rows of the sale's
// automatic journal.

#include "ledger/JournalWriter.h"
#include "trade/ItemUnits.h"
#include "platform/db/Currency.h"

#include <QString>

#include <vector>

namespace db {
class Dataset;
}

namespace pos {

// The units of an item and their prices, factors and costs are trade's
// (the kit sale takes them too).
using trade::ItemUnits;
using trade::sameUnit;
using trade::UnitPrice;
using trade::unitOfBarcode;
using trade::unitRule;
using trade::unitRuleChosen;
using trade::unitsOf;
using trade::wholeFactor;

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
