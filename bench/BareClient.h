#pragma once

// The baseline side of the benchmarks: the same statements sent through
// libmariadb alone, with none of the program's own layers.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <mysql.h>

#include <functional>
#include <vector>

namespace bench {

// Connects a bare client to the database of `params` (utf8, several
// statements per call when `multiStatements`, the program's sql_mode);
// throws std::runtime_error naming the server's message. With
// VELMORA_BENCH_BARE_TIMEOUT set it gives up connecting after 10 s.
void connectBare(MYSQL *bare, const db::ConnectionParams &params, bool multiStatements = true);

// Sends the statements one by one, reading and freeing every result; returns
// the nanoseconds taken. `each`, when given, receives the moment each
// statement was sent (nanoseconds from the start); `cpuMs`, when given, the
// client's CPU time over the same stretch.
qint64 replayBare(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each = nullptr,
                  double *cpuMs = nullptr);

// Runs `runs` pairs of a timed save and the bare replay of the statements a
// save sent, the two sides taking turns going first: an even run saves and
// replays that save, an odd run replays the save before it and then saves.
// `timedSave` runs once before the pairs, for the first odd run's replay;
// `afterRun`, when given, is called with each run's number.
void alternate(int runs, const std::function<void()> &timedSave, const std::function<void()> &replay,
               const std::function<void(int)> &afterRun = {});

// Waits (at most two seconds) until the server has purged the rows the
// take-outs before deleted. A save timed straight after the delete of its
// own rows writes over rows still marked deleted, which costs the server
// less than a save in a settled database; every bench side starts settled,
// so that both sides meet the same state.
void settle(db::Connection &c);

} // namespace bench
