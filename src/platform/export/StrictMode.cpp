#include "platform/export/StrictMode.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace dataexport {

StrictMode::StrictMode(db::Connection &connection) : m_connection(connection)
{
    db::Query q(connection, QStringLiteral("SELECT @@SESSION.sql_mode"));
    q.open();
    m_previous = q.field(0).asString();
    m_strict = m_previous;
    if (!m_strict.split(u',').contains(QStringLiteral("STRICT_ALL_TABLES")))
        m_strict = m_strict.isEmpty() ? QStringLiteral("STRICT_ALL_TABLES") : m_strict + QStringLiteral(",STRICT_ALL_TABLES");
    apply();
}

void StrictMode::apply()
{
    m_connection.exec(QStringLiteral("SET SESSION sql_mode=%1").arg(m_connection.quote(m_strict)));
}

StrictMode::~StrictMode()
{
    try {
        m_connection.exec(QStringLiteral("SET SESSION sql_mode=%1").arg(m_connection.quote(m_previous)));
    } catch (const db::Error &) {
        // A lost connection: the reconnect sets the program's own mode.
    }
}

} // namespace dataexport
