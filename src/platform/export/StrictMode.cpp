#include "platform/export/StrictMode.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace dataexport {

namespace {

// The session's mode with STRICT_ALL_TABLES added, worked out by the server.
const QString kStrictOfSession = QStringLiteral(
    "SET SESSION sql_mode = IF(FIND_IN_SET('STRICT_ALL_TABLES', @@SESSION.sql_mode), @@SESSION.sql_mode,"
    " CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_ALL_TABLES'))");

} // namespace

StrictMode::StrictMode(db::Connection &connection)
    : m_connection(connection), m_previous(std::make_unique<db::Query>(connection, QStringLiteral("SELECT @@SESSION.sql_mode")))
{
    // The mode in force is read (and kept on the session, for a restore
    // sent before the read's answer came), and the strict one set, with the
    // work's first statement: no round trip of their own.
    m_previous->postOpen();
    m_connection.post(QStringLiteral("SET @velmora_sql_mode = @@SESSION.sql_mode"));
    m_connection.post(kStrictOfSession);
}

QString StrictMode::previous()
{
    if (!m_previous->isActive())
        m_connection.finishPosted();
    return m_previous->isActive() ? m_previous->field(0).asString() : QString();
}

void StrictMode::apply()
{
    m_connection.exec(kStrictOfSession);
}

QString StrictMode::restoreStatement() const
{
    // Not answered yet: the strict mode is set in the same batch as the
    // restore, which takes the mode the session kept.
    if (!m_previous->isActive())
        return QStringLiteral("SET SESSION sql_mode=@velmora_sql_mode");
    return QStringLiteral("SET SESSION sql_mode=%1").arg(m_connection.quote(m_previous->field(0).asString()));
}

StrictMode::~StrictMode()
{
    if (m_restored)
        return;
    try {
        const QString mode = previous();
        if (m_previous->isActive())
            m_connection.exec(QStringLiteral("SET SESSION sql_mode=%1").arg(m_connection.quote(mode)));
    } catch (const db::Error &) {
        // A lost connection: the reconnect sets the program's own mode.
    }
}

} // namespace dataexport
