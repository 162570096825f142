#pragma once

// A database event's body run over and over on a session of its own, beside
// what a test does on another, as the server's scheduler runs it every few
// seconds beside the clerks' saves:
//
//   testsupport::EventBeside event(params, u"ev_TerapkanAntrianStock"_s);
//   ...                                  // the test's own work
//   event.stop();
//   EXPECT_EQ(event.error(), QString());
//   EXPECT_GT(event.runs(), 0);

#include "platform/db/Connection.h"

#include <QString>

#include <atomic>
#include <thread>

namespace testsupport {

// The body of the current database's event `name` as a block a session can
// run itself; empty when there is no such event.
QString eventBlock(db::Connection &connection, const QString &name);

class EventBeside {
public:
    EventBeside(const db::ConnectionParams &params, const QString &name);
    ~EventBeside();
    EventBeside(const EventBeside &) = delete;
    EventBeside &operator=(const EventBeside &) = delete;

    // Ends the runs after the one under way.
    void stop();
    int runs() const { return m_runs; }
    // The error that ended the runs; empty when none did.
    QString error() const { return m_error; }

private:
    db::Connection m_connection;
    QString m_block;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_runs = 0;
    QString m_error;
    std::thread m_thread;
};

} // namespace testsupport
