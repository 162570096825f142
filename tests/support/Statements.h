#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

#include <functional>

namespace testsupport {

// The statements `connection` sends while `act` runs, in their order.
inline QStringList statementsSent(db::Connection &connection, const std::function<void()> &act)
{
    QStringList sent;
    connection.setStatementHook([&sent](const QString &sql) { sent << sql; });
    struct Unhook {
        db::Connection &c;
        ~Unhook() { c.setStatementHook({}); }
    } unhook{connection};
    act();
    return sent;
}

} // namespace testsupport
