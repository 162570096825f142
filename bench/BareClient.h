#pragma once

// The baseline side of the benchmarks: the same statements sent through
// libmariadb alone, with none of the program's own layers.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <mysql.h>

#include <vector>

namespace bench {

// Connects a bare client to the database of `params` (utf8, several
// statements per call when `multiStatements`, the program's sql_mode);
// throws std::runtime_error naming the server's message. With
// VELMORA_BENCH_BARE_TIMEOUT set it gives up connecting after 10 s.
void connectBare(MYSQL *bare, const db::ConnectionParams &params, bool multiStatements = true);

// Sends the statements one by one, reading and freeing every result; returns
// the nanoseconds taken. `each`, when given, receives the moment each
// statement was sent (nanoseconds from the start).
qint64 replayBare(MYSQL *bare, const QStringList &statements, std::vector<qint64> *each = nullptr);

} // namespace bench
