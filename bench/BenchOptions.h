#pragma once

// What the benches' programs share besides their fills: the command line
// they read, and the few ways they take and keep their timings.

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <mysql.h>

#include <functional>
#include <limits>
#include <vector>

namespace bench {

// The login name of whoever runs the bench: the database user of the
// benches that connect as their runner rather than as root.
QString loginUser();

// What a bench assumes without a word from its command line.
struct Defaults {
    QString database{}; // "{}": a bench without one may leave it out unwarned
    int runs = 10;
    int fewestRuns = 1; // a smaller --runs is raised to this
    QString user = QStringLiteral("root");
};

// A bench's command line, read as "--key value" pairs (a later pair wins);
// a key followed by another key or by nothing is a flag (its value empty),
// so flags and pairs come in any order. --host, --port, --socket, --user
// and --database make `params`, whose password comes from
// VELMORA_DB_PASSWORD; --runs makes `runs`. The bench reads its own keys
// through the accessors.
class Options {
public:
    Options(const QStringList &arguments, const Defaults &defaults);

    db::ConnectionParams params;
    int runs = 0;

    QString text(const QString &key, const QString &fallback = {}) const { return values_.value(key, fallback); }
    // The value as a whole number (0 when it is none), raised to `least`;
    // `fallback` when the key is not given.
    int integer(const QString &key, int fallback, int least = std::numeric_limits<int>::min()) const;
    qint64 longInteger(const QString &key, qint64 fallback) const;
    double number(const QString &key, double fallback) const;

private:
    QHash<QString, QString> values_;
};

// CPU time of this process: what the client itself spends, whatever the
// server and the other programs of the machine do meanwhile.
double cpuMs();

// The machine's load averages over 1, 5 and 15 minutes ("1.20 0.95 0.80"),
// as uptime shows them: a bench prints them at its start and end.
QString loadAverage();

// The nanoseconds one statement text takes through the program's connection.
qint64 timed(db::Connection &c, const QString &sql);

// A figure's runs, in milliseconds.
struct Figures {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    void addMs(double v) { ms.push_back(v); }
    double median() const;
    double max() const;
};

// Each run of a piece of work on the program's connection beside the
// statements it sent, replayed through the bare client (milliseconds).
struct Replayed {
    std::vector<double> program, plain;
    qlonglong statements = 0; // of the last run
};

// Times `work` `runs` times on `c`, each time replaying the statements it
// sent through `bare`; `after` runs untimed after each side.
Replayed measure(db::Connection &c, MYSQL *bare, int runs, const std::function<void()> &work,
                const std::function<void()> &after = {});

// Runs the sides of one piece of work (the program's save, its statements
// sent bare, the same work written by hand) `runs` times, taking turns at
// going first: run 0 in the order given (the first use meets the pages as
// they are), every later run starting from another side, every other one
// backwards, so that no side always meets the pages the one before it read.
// Each side times itself and clears up after itself.
void takeTurns(int runs, const std::vector<std::function<void()>> &sides);

// The median of the runs' ratios a[i] / b[i], the runs from `from` on.
double medianRatio(const std::vector<double> &a, const std::vector<double> &b, size_t from = 0);

} // namespace bench
