#pragma once

// The busy branch's whole mix: sessions that save, in turn, a document of
// every kind the program saves, each through its store's save as its form
// calls it (bench/BusyBench.cpp runs them). A session is a process of its
// own with its own data module and connection, as a PC is; it times each
// save and prints it, and the parent sums the figures per kind.
//
// Two branches: "same", where every document is about the one customer BZC,
// the supplier BZS and three of the six items BZ01..BZ06 (bench/BusyBranch.h);
// and "branch", where a document's customer is one of 200, its supplier one
// of 20 and its items three of 5,000 drawn by their popularity (the k-th
// item as often as 1/k), as on a branch's ordinary day.

#include "BusyBranch.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
struct ConnectionParams;
} // namespace db

namespace bench::busy::mix {

struct Shape {
    bool branch = false; // the "branch" mix, else "same"
    int items = 5000;
    int customers = 200;
    int suppliers = 20;
};

// The kinds, in the order a session saves them: a document that takes
// another (a payment, a return, a lock) comes after the one it takes.
enum class Kind {
    CashDeskSale,
    RetailReturn,
    CheckoutSale,
    Invoice,
    CustomerPayment,
    SalesReturn,
    SalesOrder,
    Purchase,
    SupplierPayment,
    PurchaseReturn,
    PurchaseOrder,
    WarehouseTransfer,
    StockCorrection,
    DamagedGoods,
    ManualJournal,
    KitSale,
    KitPayment,
    KitReturn,
    KitOrder,
    ProductionResult,
    MaterialIssue,
    BranchTransfer,
    BranchTransferLock,
    OfficeReceipt,
    OfficeIssue,
};
inline constexpr int kKinds = int(Kind::OfficeIssue) + 1;
const char *kindName(Kind kind);

// The rows the mix needs beside prepare() of BusyBranch.h and the demo
// branch: opening stock of BZ01..BZ06 in GD, the kit recipe
// BZKIT, the office-inventory items BZINV1..BZINV3, the receiving branch "BZ
// TUJUAN" in the shared database `sharedDatabase`; with `shape.branch` the
// branch's customers, suppliers and items (bench/BenchFill.h).
void prepare(db::Connection &c, const Shape &shape, const QString &sharedDatabase);

// One session: `saves` documents, the kinds in turn, each timed; prints a
// line per save and the tally (BusyBranch.h's printTally) at the end.
void runSession(const db::ConnectionParams &params, const QString &sharedDatabase, const Shape &shape, int session,
                int saves);

struct KindFigures {
    int saved = 0;
    int failed = 0;
    int skipped = 0;        // not tried: the document it takes failed
    std::vector<double> ms; // every save's time, failed ones too
    QStringList errors;     // the first distinct messages
};

struct Run {
    Tally tally;
    std::vector<KindFigures> kinds = std::vector<KindFigures>(kKinds);
    std::vector<double> ms; // every save's time
};

// Starts the sessions as runSessions() of BusyBranch.h does and sums their
// figures per kind.
Run runSessions(const QString &program, const QStringList &arguments, const QString &sessionArgument, int sessions,
                int savesPerSession, int timeoutSeconds);

// The q-th quantile (0..1) of the times, nearest rank; 0 for none.
double quantile(std::vector<double> ms, double q);

} // namespace bench::busy::mix
