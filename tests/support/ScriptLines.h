#pragma once

// A document script's statements for tests that follow their order: the
// locks of the rows shared with other documents (app/SharedRows.h, the
// "SELECT ... FOR UPDATE" right after START TRANSACTION) taken out, so that
// the order of the document's own statements reads as it is.

#include <QStringList>

namespace testsupport {

inline QStringList withoutSharedLocks(QStringList lines)
{
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("SELECT ")) && l.endsWith(QStringLiteral(" FOR UPDATE;")); });
    return lines;
}

} // namespace testsupport
