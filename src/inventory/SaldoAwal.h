#pragma once

// The opening stock of an item (tb_saldoawal: one row per item, in the one
// warehouse KodeGd) and the stock take that rewrites it from a count. The
// database posts every change of the row to the stock ledger, so the stock
// follows at once.

#include "masterdata/OpeningStock.h"
#include "platform/db/Currency.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
} // namespace db

namespace inventory {

using masterdata::OpeningRow;
// tb_saldoawal, its rows kept in OpeningRow.
using masterdata::SaldoAwal;

// An item's four units (base, 1, 2, 3) with their factors (1, Konv1..3, as
// whole numbers) and the master values the opening forms copy.
struct ItemUnits {
    bool found = false;
    QString KodeBrg, NamaBrg, KodeGol, DefaultGdJual;
    QStringList names;   // always four, empty ones included
    QList<double> factors;
    db::Currency HargaAvg, HargaGrosir, HargaRetail;

    // The non-empty names, in order: what a unit box offers.
    QStringList choices() const;
    // Index of the first unit equal to `unit` (base first), or -1.
    int match(const QString &unit) const;
};
ItemUnits readItemUnits(db::Connection &connection, const QString &kodeBrg);
// The master values, by the item master's field names.
const db::Mapping<ItemUnits> &itemPrices();

// A new opening row of a found item: its name, group, sales warehouse and
// base unit, factor 1, nothing in stock and no price yet.
OpeningRow newOpening(const ItemUnits &units);

// The factor of the chosen unit and the typed price per base unit (the
// typed price divided by the factor). A unit that matches none gives
// factor 1 and price 0.
struct OpeningPrice {
    double konv = 1;
    db::Currency hargaAvg;
};
OpeningPrice openingPrice(const ItemUnits &units, const QString &unit, db::Currency typedPrice);

// Inserts the item's opening row, or overwrites every column of the row the
// item has. One statement.
void saveOpening(db::Connection &connection, const OpeningRow &row);
void deleteOpening(db::Connection &connection, const QString &kodeBrg);

// The stock take's new opening quantity in base units: the count in base
// units, less the current stock, plus the opening before the count; four
// decimals. Example: 4 boxes of 12 counted, stock 130, opening 100 -> 18.
double stockTakeOpening(double konv, double counted, double stockAkhir, double saldoAwalx);

// The current stock of an item in one warehouse (0 without a stock row).
double currentStock(db::Connection &connection, const QString &kodeBrg, const QString &kodeGd);

// Saves a stock take in one transaction: the posting check of the count's
// date, the audit row, then the opening row. `baseOpening` is the new
// opening in base units; it is stored in the unit of `row.Konv`. An existing
// row keeps its HargaAvg; a new row takes `row.HargaAvg`. A closed period
// throws the database's error and nothing is written.
void saveStockTake(db::Connection &connection, OpeningRow row, double baseOpening, const QDate &countDate);

// The first document table that names the item, or empty when none does
// (the opening row and the stock rows do not count).
QString documentNaming(db::Connection &connection, const QString &kodeBrg);

// Deletes an item altogether (audit row, item, opening row, stock rows) in
// one transaction. Refused, with nothing deleted, while a document names the
// item: returns the refusal, else an empty text.
QString deleteItem(db::Connection &connection, const QString &kodeBrg);

} // namespace inventory
