#pragma once

// Counts the rows of a long list on a session of its own in a worker
// thread, so that the list shows its first page at once and its count
// follows when the server has it:
//
//   m_count = std::make_unique<db::BackgroundCount>(connection.params());
//   m_count->start(countStatement, this, [this](qint64 rows) { lblJumlah->setText(...); },
//                  [](const QString &message) { ui::Dialogs::error(message); });
//
// startRows() reads a whole (short) list the same way, its rows handed over
// in a memory table: a check whose rows decide whether a form opens.
//
// The answer runs on the thread of `context` (the form), through its event
// loop. A count started later supersedes one still running: only the last
// one is reported. The statement holds its values as literals
// (Query::expandedSql) and reads no temporary table of another session.

#include "platform/db/Connection.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QObject;

namespace db {

class MemTable;

class BackgroundCount {
public:
    explicit BackgroundCount(ConnectionParams params);
    BackgroundCount(const BackgroundCount &) = delete;
    BackgroundCount &operator=(const BackgroundCount &) = delete;
    // Waits for the counts still running; none of them is reported.
    ~BackgroundCount();

    const ConnectionParams &params() const { return m_params; }

    using Done = std::function<void(qint64 rows)>;
    using Failed = std::function<void(const QString &message)>;

    // Runs `sql` (one row, the count in its first column). `context` outlives
    // this object (the form that owns it).
    void start(const QString &sql, QObject *context, Done done, Failed failed = {});
    // Runs `sql` and hands over its rows.
    using RowsDone = std::function<void(std::shared_ptr<MemTable> rows)>;
    void startRows(const QString &sql, QObject *context, RowsDone done, Failed failed = {});
    // The running count is not reported.
    void cancel();
    // Waits until the counts started so far have ended; their answers are
    // then waiting in the context's event queue (for tests and benchmarks).
    void wait();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    void joinEnded();
    // Runs `read` on a session of its own in a worker thread; its answer
    // (or the error) is handed to `context` as start() describes.
    template <typename Result>
    void run(const QString &sql, QObject *context, std::function<Result(Connection &, const QString &)> read,
             std::function<void(Result)> done, Failed failed);

    ConnectionParams m_params;
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    std::vector<Worker> m_workers;
};

} // namespace db
