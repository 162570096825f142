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
    QString strict = m_previous;
    if (!strict.split(u',').contains(QStringLiteral("STRICT_ALL_TABLES")))
        strict = strict.isEmpty() ? QStringLiteral("STRICT_ALL_TABLES") : strict + QStringLiteral(",STRICT_ALL_TABLES");
    connection.exec(QStringLiteral("SET SESSION sql_mode=%1").arg(connection.quote(strict)));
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
