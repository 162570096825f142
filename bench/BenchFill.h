#pragma once

// The large branches the benchmarks run on, filled once and kept: the same
// rows whichever bench fills them, so that one branch serves several benches.

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
struct ConnectionParams;
}

namespace bench {

// The first column of the first row as a number (0 without a row).
qint64 count(db::Connection &c, const QString &sql);
double median(std::vector<double> v);

// Loads the whole db/ folder into the branch database of `params` (its
// shared and consolidation databases named after it, "_shared" and "_kons")
// through scripts/db-load, unless `probe`, a count run on the server with no
// database chosen and the database's name bound to :db, finds something
// there already; exits the program when the load fails.
void loadBranchUnless(const db::ConnectionParams &params, const QString &probe);
// Loads db/ into the database of `params`, with a shared and a
// consolidation database of its own beside it ("<name>_shared",
// "<name>_kons"); `drop` empties them first, `demo` loads the demo rows too.
// Exits the program when the load fails.
void loadBranch(const db::ConnectionParams &params, bool drop = false, bool demo = false);

// Runs the named files of db/schema/branch on `c`; throws
// std::runtime_error when one cannot be read.
void loadBranchSchema(db::Connection &c, const QStringList &files);

// The cash desk's branch: `items` items "BNC0000001"... with opening stock
// in GD (the sales and items taken out first), unless it holds exactly that
// many; then the retail numbering, the "AutoJurnal" settings and the chart
// of this year that the sale's journal books to.
// N items "BNC0000001"... with opening stock in GD, unless the branch holds
// them: the opening stock written from the sequence, not read back from
// tm_barang, which the opening stock's trigger writes.
void fillItemsFromSequence(db::Connection &c, int items);

// Opening stock (tb_saldoawal) of items that have no stock-ledger rows yet,
// one row per item, written set-based as the opening stock's trigger writes
// it row by row: the ledger row, the stock row and the item's average cost.
// `rows` selects KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal and
// HargaAvg. The trigger is set aside for the insert and created again from
// its own text. checkOpeningStockFill writes three items each way and
// throws unless their rows are equal.
void fillOpeningStock(db::Connection &c, const QString &rows);
void checkOpeningStockFill(db::Connection &c);
void prepareCashDesk(db::Connection &c, int items);

// `items` items "BNP0000001"... (PCS, and DUS of 12, average cost 1,000) with
// a stock row in warehouse GD, and stock-ledger rows over them up to
// `ledger`, unless the branch holds them already.
void fillItemsAndLedger(db::Connection &c, int items, qint64 ledger);

// What the invoice's save needs beside its items: customer BCUST (a credit
// limit, 3,650 days' terms), salesman SBN, the items' stock in GD, the
// "AutoJurnal" settings and the chart of `year` its journal books to.
void prepareInvoiceJournal(db::Connection &c, int year);

// `invoices` wholesale invoices "B000000001"... dated over 300 days from
// 2025-01-01, the first 2,000 open invoices of customer BCUST and the rest
// of BOTHER, and 200 lines on the first, unless the branch holds them
// already.
void fillInvoices(db::Connection &c, int invoices);

// A year (2025) of stock documents over the `items` items of
// fillItemsAndLedger (given groups "BG01".."BG20" and an opening stock of
// 100 PCS each in GD), unless the branch holds them already. 2,000,000
// lines, ten to a document, over purchases (420,000) and their returns,
// wholesale invoices (500,000) and returns, retail sales (600,000) and
// returns, warehouse transfers GD to GD01 (200,000, on the first 5,000
// items), corrections, production, and in `sharedDatabase` branch transfers
// to and from `cabang` (120,000, one in twenty not yet locked) and toll
// purchases, sales and returns. A document is dated over the year, and one
// in twelve in December, the busiest month. The cash desk's, the transfers'
// and production's lines post their ledger rows through the database's
// triggers; the other kinds are stored as rows only (the program posts them
// through its save script), so the stock rows hold the opening stock, the
// retail sales, the transfers and the production. Returns the seconds the
// fill took, 0 when nothing was filled.
double fillStockDocuments(db::Connection &c, const QString &sharedDatabase, const QString &cabang, int items);

// The item `kodeBrg` with about `movements` stock-ledger rows over 2025 in
// the warehouses GD, GD01 and GD02, unless it exists already: an opening
// stock in GD, then documents of ten lines of the item, in the shares a
// busy branch has: purchases (20 %, one in a hundred cancelled a few days
// later), purchase returns, retail sales (30 %) and returns, wholesale
// invoices (20 %) and returns, corrections, warehouse transfers between the
// three (8 % of the lines, two ledger rows each), damaged goods, production
// materials and results, raw-material issues, kit sales and returns. Every
// document is posted to the ledger: the kinds the database's triggers post,
// on insert; purchases, returns, invoices and corrections through
// StockAfter, as the program's save does. Returns the seconds the fill
// took, 0 when nothing was filled.
double fillBusyItem(db::Connection &c, const QString &kodeBrg, int movements);

// A busy branch's partners and goods, unless it holds them: `customers`
// wholesale customers "BZC001"... (sales person S01, a credit limit no save
// reaches), `suppliers` suppliers "BZS01"..., and `items` items
// "BZI00001"... (PCS, and DUS of 12; average cost 1,000, selling price
// 1,500) with an opening stock of 1,000,000 in GD.
void fillBusyPartners(db::Connection &c, int items, int customers, int suppliers);

} // namespace bench
