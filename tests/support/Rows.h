#pragma once

#include "platform/db/Dataset.h"

#include <QStringList>

namespace testsupport {

// One field of every row of a dataset, as text, in the rows' order.
inline QStringList columnOf(db::Dataset &rows, const QString &field)
{
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out << rows.field(field).asString();
    return out;
}

} // namespace testsupport
