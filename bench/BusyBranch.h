#pragma once

// A busy branch: several sessions, each a program of its own with its own
// connection (as several PCs are), saving wholesale invoices, customer
// payments, purchases and cash-desk sales on the same few items, the same
// customer and the same supplier, without pause. The concurrency test and
// the benchmark (velmora_bench_busy) both run it.
//
// The branch is a demo branch (scripts/db-load --demo) with the rows of
// prepare() beside it. A session process calls runSession() and
// printTally(); the parent starts them with runSessions() and reads their
// tallies.

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
struct ConnectionParams;
} // namespace db

namespace bench::busy {

// The shared rows: customer BZC, supplier BZS, items BZ01..BZ06 (average
// cost 1,000, selling price 1,500), dated documents of the sessions taken
// out first. Safe to run again.
void prepare(db::Connection &c);

enum class Kind { Invoice, Payment, Purchase, Sale };

// Saves one document of `kind` as the n-th of session `session` (whose user
// is `user`) through its save path on `c`, and returns its number: an
// invoice of the customer (three of the items, 2 each), a payment of 1,000
// of `invoice`, a purchase from the supplier (one DUS of 12 of three items),
// a cash-desk sale (one of three items, with its journal). A refusal or a
// failure throws.
QString saveDocument(db::Connection &c, Kind kind, const QString &user, int session, int n,
                     const QString &invoice = {});

// Whom and what a document is about: its customer, its supplier and its
// items (three, in the order its lines take them).
struct Goods {
    QString customer = QStringLiteral("BZC");
    QString supplier = QStringLiteral("BZS");
    QStringList items;
};
// The goods of the n-th document of session `session` on the rows of
// prepare(): the customer, the supplier and three of the six items.
Goods sharedGoods(int session, int n);
// saveDocument() on other goods; a payment pays `invoice` of goods.customer.
QString saveDocument(db::Connection &c, Kind kind, const QString &user, const Goods &goods,
                     const QString &invoice = {});
// How many documents of `kind` are stored under `number` (empty: in all),
// as text.
QString storedCount(db::Connection &c, Kind kind, const QString &number);

struct Tally {
    int saves = 0;        // documents saved
    int failed = 0;       // saves that reached the user as an error
    double seconds = 0;   // the longest session's time
    QStringList errors;   // the failures' messages (a few)
};

// One session: `saves` documents one after another, the kinds in turn
// (invoice, customer payment, purchase, cash-desk sale), each on the shared
// items in an order of its own. The process's data module is the session's
// (a cash-desk sale writes its audit rows through it).
Tally runSession(const db::ConnectionParams &params, int session, int saves);
// The tally as one line of standard output, which runSessions() reads.
void printTally(const Tally &tally);

// Starts `sessions` processes of `program` with `arguments` plus
// "<sessionArgument> K" (K = 0..sessions-1) at once and sums their tallies.
// A process that does not finish within `timeoutSeconds`, or prints no
// tally, counts all its saves as failed. Every other line a process printed
// goes to `otherLine`, when given.
Tally runSessions(const QString &program, const QStringList &arguments, const QString &sessionArgument,
                  int sessions, int savesPerSession, int timeoutSeconds,
                  const std::function<void(const QString &)> &otherLine = {});

// What breaks the branch's invariants, one text each; empty when they hold:
// the rows of the branch's own check (CekKonsistensi: stock = ledger, every
// partner balance = its recount, every journal balances, every average cost
// = its card's replay, no document without lines), over the whole branch.
QStringList invariantFaults(db::Connection &c);

} // namespace bench::busy
