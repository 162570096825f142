#pragma once

#include "platform/db/SqlText.h"

#include <QString>

namespace output {

// The order a report's own statement lists its rows in, chosen by clicks on
// the grid's titles: a click on the column ordered by turns its direction
// round; another column is ordered by in the direction of the last turn.
struct TitleOrder {
    QString field;
    bool descending = false;

    void click(const QString &column)
    {
        if (column.compare(field, Qt::CaseInsensitive) == 0)
            descending = !descending;
        else
            field = column;
    }
    // The column quoted, with " DESC" when descending: the statement's ORDER BY.
    QString orderBy() const { return db::quoteIdentifier(field) + (descending ? QStringLiteral(" DESC") : QString()); }
};

} // namespace output
