#pragma once

// The large branches the benchmarks run on, filled once and kept: the same
// rows whichever bench fills them, so that one branch serves several benches.

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace bench {

// The first column of the first row as a number (0 without a row).
qint64 count(db::Connection &c, const QString &sql);
double median(std::vector<double> v);

// `items` items "BNP0000001"... (PCS, and DUS of 12, average cost 1,000) with
// a stock row in warehouse GD, and stock-ledger rows over them up to
// `ledger`, unless the branch holds them already.
void fillItemsAndLedger(db::Connection &c, int items, qint64 ledger);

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

} // namespace bench
