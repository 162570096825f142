#pragma once

// Reads the rows of a long statement (a report over a year) on a session of
// its own in a worker thread, while the calling thread waits in `goOn`: a
// progress dialog's step, which keeps the window painted and answers false
// once the user pressed "Batal" (it is asked once at least, however soon
// the rows come). A stopped read ends its statement on the server (KILL
// QUERY on its session) and hands back nothing, so the caller keeps the rows
// it showed before:
//
//   ui::Progress progress(this, title);
//   const auto rows = db::readCancellable(connection.params(), q.expandedSql(),
//                                         [step = progress.step()] { return step(0, 0); });
//   if (!rows) return;               // stopped: nothing changed
//
// The statement only reads; it holds its values as literals
// (Query::expandedSql) and reads no temporary table of another session. An
// error of the statement is thrown on the calling thread.

#include "platform/db/Connection.h"

#include <QString>

#include <functional>
#include <memory>

namespace db {

class MemTable;
class Query;

// The statement's rows, or nullptr when `goOn` answered false first.
std::shared_ptr<MemTable> readCancellable(const ConnectionParams &params, const QString &sql,
                                          const std::function<bool()> &goOn);
// The same, the rows kept as the server sent them (a long result converts
// only what is read of it): `into`, a query of the caller's, takes them over
// and answers true; false, `into` unchanged, when `goOn` answered false
// first.
bool readCancellable(const ConnectionParams &params, const QString &sql, const std::function<bool()> &goOn,
                     Query &into);

} // namespace db
