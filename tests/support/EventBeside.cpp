/*
 * Fetches an event's body from the server and repeats it on a second thread until stopped or until
 * an error ends it.
 */
#include "support/EventBeside.h"

#include "platform/db/Error.h"
#include "support/TestDatabase.h"

using namespace Qt::StringLiterals;

namespace testsupport {

QString eventBlock(db::Connection &connection, const QString &name)
{
    const QString body = scalar(connection,
                                u"SELECT EVENT_DEFINITION FROM information_schema.EVENTS"
                                " WHERE EVENT_SCHEMA = DATABASE() AND EVENT_NAME = :n"_s,
                                {{u"n"_s, name}});
    // "BEGIN ... END" as the server keeps it; a block outside a routine is
    // "BEGIN NOT ATOMIC ... END"
    if (!body.startsWith(u"BEGIN"_s))
        return QString();
    // 5 is the length of "BEGIN", which the longer opening replaces.
    return u"BEGIN NOT ATOMIC"_s + body.mid(5);
}

EventBeside::EventBeside(const db::ConnectionParams &params, const QString &name) : m_connection(params)
{
    m_connection.connect();
    m_block = eventBlock(m_connection, name);
    if (m_block.isEmpty()) {
        m_error = u"no event "_s + name;
        return;
    }
    // Started last, when connection and block are ready. The thread writes m_error without a lock,
    // so read it after stop().
    m_thread = std::thread([this] {
        try {
            while (!m_stop) {
                m_connection.exec(m_block);
                ++m_runs;
            }
        } catch (const db::Error &e) {
            m_error = e.message();
        }
    });
}

EventBeside::~EventBeside()
{
    stop();
}

// The join waits for the run under way; a second call, as from the destructor, finds nothing to
// join.
void EventBeside::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace testsupport
