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

} // namespace bench
