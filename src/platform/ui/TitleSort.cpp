/*
 * Holds a grid's sort column and direction, and gives the same pair to the SQL text and to the
 * grid's display.
 */
#include "platform/ui/TitleSort.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"

namespace ui {

void TitleSort::click(const QString &clicked)
{
    // Case is ignored, so "NAMA" after "nama" turns the direction.
    if (clicked.compare(field, Qt::CaseInsensitive) == 0)
        descending = !descending;
    else
        field = clicked;
}

QString TitleSort::orderBy(const QString &ascending) const
{
    return db::quoteIdentifier(field) + (descending ? QStringLiteral(" DESC") : ascending);
}

void TitleSort::show(DbGrid &grid) const
{
    grid.setSortState(field, descending);
}

} // namespace ui
