#include "platform/db/CancellableRead.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace db {

namespace {

// What the worker and the waiting thread share.
struct Read {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::atomic<qint64> session{-1}; // the worker's connection id once connected
    std::atomic<bool> stopped{false};
    std::shared_ptr<MemTable> rows;
    std::exception_ptr error;
};

// Ends the statement running on session `id`, from a session of its own.
void killQuery(const ConnectionParams &params, qint64 id)
{
    try {
        Connection killer(params);
        killer.connect();
        Query(killer, QStringLiteral("KILL QUERY %1").arg(id)).exec();
    } catch (const std::exception &) {
        // The session ended meanwhile: nothing left to stop.
    }
}

} // namespace

std::shared_ptr<MemTable> readCancellable(const ConnectionParams &params, const QString &sql,
                                          const std::function<bool()> &goOn)
{
    auto read = std::make_shared<Read>();
    std::thread worker([params, sql, read] {
        std::shared_ptr<MemTable> rows;
        std::exception_ptr error;
        try {
            Connection session(params);
            session.connect();
            Query id(session, QStringLiteral("SELECT CONNECTION_ID()"));
            id.open();
            read->session = id.field(0).asInteger();
            // Stopped before the statement was sent: it is not sent.
            if (!read->stopped) {
                Query q(session, sql);
                q.open();
                rows = std::make_shared<MemTable>();
                rows->loadFrom(q);
            }
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(read->mutex);
        read->rows = std::move(rows);
        read->error = error;
        read->ended = true;
        read->changed.notify_all();
    });

    std::unique_lock lock(read->mutex);
    while (!read->ended) {
        lock.unlock();
        const bool go = read->stopped || goOn();
        if (!go || read->stopped) {
            read->stopped = true;
            // Sent again while the worker runs: a kill that reached the
            // session just before its statement started is not lost.
            if (read->session >= 0)
                killQuery(params, read->session);
        }
        lock.lock();
        read->changed.wait_for(lock, std::chrono::milliseconds(read->stopped ? 200 : 20),
                               [&read] { return read->ended; });
    }
    lock.unlock();
    worker.join();
    if (read->stopped)
        return nullptr; // the interrupted statement's error is the stop itself
    if (read->error)
        std::rethrow_exception(read->error);
    return read->rows;
}

} // namespace db
