#pragma once

// The baseline side of the benchmarks: the same statements sent through
// libmariadb alone, with none of the program's own layers.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <mysql.h>

#include <functional>
#include <utility>
#include <vector>

namespace bench {

// Connects a bare client to the database of `params` (the program's
// character set and sql_mode, several statements per call when
// `multiStatements`);
// throws std::runtime_error naming the server's message. With
// VELMORA_BENCH_BARE_TIMEOUT set it gives up connecting after 10 s.
void connectBare(MYSQL *bare, const db::ConnectionParams &params, bool multiStatements = true);

// Sends the statements one by one, reading and freeing every result; returns
// the nanoseconds taken. `each`, when given, receives the moment each
// statement was sent (nanoseconds from the start); `cpuMs`, when given, the
// client's CPU time over the same stretch.
// `eachCpu`, when given, receives the thread's CPU time (nanoseconds from the
// start) at each send.
qint64 replayBare(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each = nullptr,
                  double *cpuMs = nullptr, std::vector<qint64> *eachCpu = nullptr);

// The calling thread's CPU time in nanoseconds.
qint64 threadCpuNs();

// Opens (or closes) the profiler's window when the bench runs under
// `perf record -D -1 --control fifo:CTL,ACK` with VELMORA_PERF_CTL=CTL and
// VELMORA_PERF_ACK=ACK set, so that the samples cover only the stretches a
// bench marks (its timed saves); does nothing otherwise.
void profileWindow(bool open);

// The same statements sent through the program's own session (its
// Connection: the same text, results drained as it drains them), for telling
// the session's share of a gap from the client's; as replayBare otherwise.
qint64 replaySession(db::Connection &c, const QStringList &statements, std::vector<qint64> *each = nullptr,
                     std::vector<qint64> *eachCpu = nullptr);

// Where one side's wall time goes, statement by statement, over runs: span 0
// is the time before the first statement was sent, span i the time from
// statement i's send to the next send (or to the end). It holds only runs
// that sent as many statements as the first.
class Spans {
public:
    // The wall and thread CPU moments of each send and of the end (CPU from
    // its value at the start).
    void add(const std::vector<qint64> &sentNs, qint64 endNs, const std::vector<qint64> &sentCpuNs, qint64 endCpuNs);
    size_t size() const { return m_ms.size(); }
    double median(size_t span) const;
    double medianCpu(size_t span) const;
    double medianTotal() const;
    double medianCpuTotal() const;

private:
    std::vector<std::vector<double>> m_ms, m_cpu;
    std::vector<double> m_total, m_cpuTotal;
};

// Prints the spans of the sides beside each other: totals, the sum of the
// spans' median gaps by statement kind, and the statements with the largest
// gaps (`session` may be null).
void printSpans(const QStringList &statements, const Spans &program, const Spans &bare, const Spans *session,
                int top = 12);

// The session's counters (SHOW SESSION STATUS) as name and value.
std::vector<std::pair<QString, qint64>> sessionStatus(MYSQL *session);
// Prints the counters whose change over a save differs between the sides.
void printStatusGaps(const std::vector<std::pair<QString, qint64>> &programBefore,
                     const std::vector<std::pair<QString, qint64>> &programAfter,
                     const std::vector<std::pair<QString, qint64>> &bareBefore,
                     const std::vector<std::pair<QString, qint64>> &bareAfter);

// Runs `runs` pairs of a timed save and the bare replay of the statements a
// save sent, the two sides taking turns going first: an even run saves and
// replays that save, an odd run replays the save before it and then saves.
// `timedSave` runs once before the pairs, for the first odd run's replay;
// `afterRun`, when given, is called with each run's number.
void alternate(int runs, const std::function<void()> &timedSave, const std::function<void()> &replay,
               const std::function<void(int)> &afterRun = {});

// Takes the bare session through what the program's session went through
// before its timed save: the same statements once, untimed, from a settled
// server, and `takeOut` removing what they saved.
void warmBare(db::Connection &c, MYSQL *bare, const QStringList &statements, const std::function<void()> &takeOut);

// Waits (at most two seconds) until the server has purged the rows the
// take-outs before deleted. A save timed straight after the delete of its
// own rows writes over rows still marked deleted, which costs the server
// less than a save in a settled database; every bench side starts settled,
// so that both sides meet the same state.
void settle(db::Connection &c);

// The rows each of `selects` gives on `c`, one text a row (its columns
// joined by tabs), the statements' rows one after the other: a save's rows
// as the program left them, to be compared with what the same save written
// by hand leaves.
QStringList rowsOf(db::Connection &c, const QStringList &selects);
// The selects of what a stock document `number` left beside its own rows:
// its stock-card rows, the stock and item rows of `items` (quoted codes,
// comma-separated), and its journal (`journal` a condition on tjurnal_m m).
QStringList stockAndJournalSelects(const QString &number, const QString &items, const QString &journal);
// Throws std::runtime_error naming the first row that differs between what
// the program left and what the hand-written side left.
void requireSameRows(const QString &what, const QStringList &program, const QStringList &byHand);

} // namespace bench
