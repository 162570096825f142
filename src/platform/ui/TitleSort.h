#pragma once

// `ui::TitleSort`: the order of a grid whose statement the form writes
// itself and reopens on a title click (DbGrid::setSortHandler). A click on
// the sorted column turns the direction; a click on another column sorts by
// that column in the direction last chosen.
//
//   m_sort.click(field);
//   q.open(statement + u" ORDER BY "_s + m_sort.orderBy());
//   m_sort.show(grid);

#include <QString>

namespace ui {

class DbGrid;

struct TitleSort {
    QString field;
    bool descending = false;

    // The order after a click on the title of column `clicked`.
    void click(const QString &clicked);
    // The ORDER BY of the statement: the field quoted as a name, then
    // " DESC", or `ascending` (" ASC" or nothing) for the other direction.
    QString orderBy(const QString &ascending = QStringLiteral(" ASC")) const;
    // The grid shows the order: its title's arrow and the search field.
    void show(DbGrid &grid) const;
};

} // namespace ui
