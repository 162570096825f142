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
    // the rows as read, and the session they were read on
    std::unique_ptr<Connection> rowsSession;
    std::unique_ptr<Query> query;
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

// Runs `sql` on a session of its own in a worker thread while the calling
// thread waits in `goOn`; `keep` takes what the worker read (on the worker's
// thread). Returns false when stopped; rethrows the statement's error.
bool runCancellable(const ConnectionParams &params, const QString &sql, const std::function<bool()> &goOn,
                    const std::shared_ptr<Read> &read,
                    const std::function<void(Read &, std::unique_ptr<Connection>, std::unique_ptr<Query>)> &keep)
{
    std::thread worker([params, sql, read, keep] {
        std::exception_ptr error;
        try {
            auto session = std::make_unique<Connection>(params);
            session->connect();
            {
                Query id(*session, QStringLiteral("SELECT CONNECTION_ID()"));
                id.open();
                read->session = id.field(0).asInteger();
            }
            // Stopped before the statement was sent: it is not sent.
            if (!read->stopped) {
                auto q = std::make_unique<Query>(*session, sql);
                q->open();
                keep(*read, std::move(session), std::move(q));
            }
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(read->mutex);
        read->error = error;
        read->ended = true;
        read->changed.notify_all();
    });

    // The wait has its turn at least once, however soon the worker ends: a
    // stop already asked for ("Batal" waiting among the window's events) is
    // heard, and the caller's events run while its dialog is there.
    std::unique_lock lock(read->mutex);
    do {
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
    } while (!read->ended);
    lock.unlock();
    worker.join();
    if (read->stopped)
        return false; // the interrupted statement's error is the stop itself
    if (read->error)
        std::rethrow_exception(read->error);
    return true;
}

} // namespace

std::shared_ptr<MemTable> readCancellable(const ConnectionParams &params, const QString &sql,
                                          const std::function<bool()> &goOn)
{
    auto read = std::make_shared<Read>();
    const bool done = runCancellable(params, sql, goOn, read,
                                     [](Read &r, std::unique_ptr<Connection> session, std::unique_ptr<Query> q) {
                                         auto rows = std::make_shared<MemTable>();
                                         rows->loadFrom(*q);
                                         q.reset(); // before its session
                                         session.reset();
                                         std::lock_guard lock(r.mutex);
                                         r.rows = std::move(rows);
                                     });
    return done ? read->rows : nullptr;
}

bool readCancellable(const ConnectionParams &params, const QString &sql, const std::function<bool()> &goOn,
                     Query &into)
{
    auto read = std::make_shared<Read>();
    const bool done = runCancellable(params, sql, goOn, read,
                                     [](Read &r, std::unique_ptr<Connection> session, std::unique_ptr<Query> q) {
                                         std::lock_guard lock(r.mutex);
                                         r.rowsSession = std::move(session);
                                         r.query = std::move(q);
                                     });
    // The rows read whole need their session no longer: it ends after them.
    if (done)
        into.take(*read->query);
    read->query.reset();
    read->rowsSession.reset();
    return done;
}

} // namespace db
