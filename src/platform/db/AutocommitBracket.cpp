#include "platform/db/AutocommitBracket.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace db {

AutocommitBracket::AutocommitBracket(Connection &connection) : m_connection(connection)
{
    m_connection.refuseOpenTransaction();
    // Sent with the save's first statement: the bracket costs no round trip
    // of its own.
    m_connection.post(QStringLiteral("Set autocommit=0"));
    m_open = true;
}

AutocommitBracket::~AutocommitBracket()
{
    if (!m_open)
        return;
    try {
        rollback();
    } catch (...) {
        // rollback() dropped the session already; nothing more to do here.
    }
}

void AutocommitBracket::restoreAutocommit()
{
    m_connection.exec(QStringLiteral("Set autocommit=1"));
}

void AutocommitBracket::commit()
{
    // Connection::commit sends COMMIT and sorts out an answer lost on the
    // way; autocommit is switched back in the same batch.
    m_connection.commitThen(QStringLiteral("Set autocommit=1"));
    m_open = false;
    if (m_connection.inTransaction()) {
        try {
            restoreAutocommit();
        } catch (...) {
            // The work is stored; a session that cannot be switched back is
            // dropped, and the next one starts in autocommit mode.
            m_connection.disconnect();
        }
    }
}

void AutocommitBracket::rollback()
{
    m_open = false;
    try {
        m_connection.rollback();
        restoreAutocommit();
    } catch (...) {
        // The server rolls back a session it loses: drop it, so that the
        // next statement does not run inside what is left of the save.
        m_connection.disconnect();
        throw;
    }
}

} // namespace db
