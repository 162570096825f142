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

// Runs the named files of db/schema/branch on `c`; throws
// std::runtime_error when one cannot be read.
void loadBranchSchema(db::Connection &c, const QStringList &files);

// The cash desk's branch: `items` items "BNC0000001"... with opening stock
// in GD (the sales and items taken out first), unless it holds exactly that
// many; then the retail numbering, the "AutoJurnal" settings and the chart
// of this year that the sale's journal books to.
void prepareCashDesk(db::Connection &c, int items);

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
