#include "platform/db/Error.h"

namespace db {

Error::Error(int code, const QString &message, const QString &sqlState, const QString &statement)
    : platform::Error(message)
    , m_code(code)
    , m_sqlState(sqlState)
    , m_statement(statement)
{
}

bool Error::isConnectionLost() const
{
    switch (m_code) {
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
    case 2055: // CR_SERVER_LOST_EXTENDED
    case 1927: // ER_CONNECTION_KILLED
    case 4031: // ER_CLIENT_INTERACTION_TIMEOUT
    case TransactionLost:
    case CommitUnknown:
        return true;
    default:
        return false;
    }
}

} // namespace db
