/*
 * Each read gets a thread and a Connection of its own, and its answer returns as a queued call on
 * the context's thread. start() and startRows() supply only the function that turns the statement
 * into a result; run() does the rest. A shared generation number decides which answer counts: each
 * start or cancel raises it, and an answer carrying an older number is dropped. Finished threads
 * are joined at the next start, the others by wait().
 */
#include "platform/db/BackgroundCount.h"

#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QMetaObject>
#include <QObject>

namespace db {

BackgroundCount::BackgroundCount(ConnectionParams params) : m_params(std::move(params)) {}

BackgroundCount::~BackgroundCount()
{
    // Raised before waiting, so that answers already queued find a newer number and do not call
    // back. They hold the counter through a shared_ptr and can still read it once this object is
    // gone.
    cancel();
    wait();
}

template <typename Result>
void BackgroundCount::run(const QString &sql, QObject *context,
                          std::function<Result(Connection &, const QString &)> read, std::function<void(Result)> done,
                          Failed failed)
{
    joinEnded();
    // Two starts in a row take 1 and 2: the first worker then finds 2 in the counter and stays
    // silent.
    const int generation = ++*m_generation;
    Worker worker;
    worker.ended = std::make_shared<std::atomic<bool>>(false);
    worker.thread = std::thread([params = m_params, sql, context, read = std::move(read), done = std::move(done),
                                 failed = std::move(failed), current = m_generation, generation,
                                 ended = worker.ended] {
        Result result{};
        QString error;
        try {
            Connection session(params);
            session.connect();
            result = read(session, sql);
        } catch (const std::exception &e) {
            const auto *dbError = dynamic_cast<const Error *>(&e);
            error = dbError ? dbError->message() : QString::fromUtf8(e.what());
        }
        // Handed to the form's thread; dropped there when a later read
        // superseded this one meanwhile.
        if (*current == generation)
            QMetaObject::invokeMethod(
                context,
                [result, error, done, failed, current, generation] {
                    // Checked again on delivery, since a start or cancel may have come while the
                    // call was queued.
                    if (*current != generation)
                        return;
                    if (!error.isEmpty()) {
                        if (failed)
                            failed(error);
                    } else if (done) {
                        done(result);
                    }
                },
                Qt::QueuedConnection);
        *ended = true;
    });
    m_workers.push_back(std::move(worker));
}

void BackgroundCount::start(const QString &sql, QObject *context, Done done, Failed failed)
{
    run<qint64>(
        sql, context,
        [](Connection &session, const QString &text) {
            Query q(session, text);
            q.open();
            return q.isEmpty() ? qint64(0) : q.field(0).asInteger();
        },
        std::move(done), std::move(failed));
}

void BackgroundCount::startRows(const QString &sql, QObject *context, RowsDone done, Failed failed)
{
    run<std::shared_ptr<MemTable>>(
        sql, context,
        [](Connection &session, const QString &text) {
            Query q(session, text);
            q.open();
            auto rows = std::make_shared<MemTable>();
            rows->loadFrom(q);
            return rows;
        },
        std::move(done), std::move(failed));
}

void BackgroundCount::cancel()
{
    // The statement itself runs on to its end, and wait() still waits for it.
    ++*m_generation;
}

void BackgroundCount::wait()
{
    for (Worker &w : m_workers)
        if (w.thread.joinable())
            w.thread.join();
    m_workers.clear();
}

void BackgroundCount::joinEnded()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        // Set as the worker's last step, so this join hardly blocks the caller.
        if (*it->ended) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace db
