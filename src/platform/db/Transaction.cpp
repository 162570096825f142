#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

#include <QRandomGenerator>
#include <QThread>

namespace db {

bool isDeadlock(const Error &error)
{
    return error.code() == 1213;
}

void pauseAfterDeadlock(int run)
{
    const int ms = 5 * run + int(QRandomGenerator::global()->bounded(10 * run));
    QThread::msleep(unsigned(ms));
}

Transaction::Transaction(Connection &connection, Isolation isolation) : m_connection(connection)
{
    if (isolation == Isolation::ReadCommitted) {
        // Holds for the next transaction only; asked before the refusal of
        // begin() so that an open transaction is refused in its own words.
        m_connection.refuseOpenTransaction();
        m_connection.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    }
    m_connection.begin();
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        // The server rolls back a session it loses; what we could not undo
        // here is undone there. Drop the session so that the next statement
        // does not run inside what is left of this transaction.
        m_connection.disconnect();
    }
}

void Transaction::commit()
{
    // A failed COMMIT leaves the transaction to the destructor, which rolls
    // back whatever the server still holds open.
    m_connection.commit();
    m_open = false;
}

void Transaction::commit(const std::function<bool()> &isStored)
{
    m_connection.commit(isStored);
    m_open = false;
}

void Transaction::rollback()
{
    m_open = false;
    m_connection.rollback();
}

} // namespace db
