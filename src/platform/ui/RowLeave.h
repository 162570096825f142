#pragma once

// Rows of a grid kept the way a register is kept: a row whose cells changed
// (typed, or set by the form) is handed to a handler when the current record
// moves off it, by a key, a click or the form:
//
//   auto *rows = new ui::RowLeave(GridRegister, [this](int row) { return writeRow(row); });
//   ...
//   if (rows->leaveChangedRow()) openRegister();   // before a search, an export, closing
//
// When the handler refuses (false; it says why itself, or throws and the
// grid's failed() shows it) the grid goes back to that row at the next turn
// of the event loop, and the row stays changed. A reload of the dataset
// forgets it.

#include <QObject>

#include <functional>

namespace ui {

class DbGrid;

class RowLeave : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(int row)>;
    // Watches `grid` (its parent) from now on.
    RowLeave(DbGrid *grid, Handler leave);

    // The changed row not yet handed over; -1 when none.
    int changedRow() const { return m_changedRow; }
    // Ends an open cell edit and hands the changed row over now; true when
    // none was pending or the handler took it.
    bool leaveChangedRow();

private:
    void currentRowMoved(int row);

    DbGrid *m_grid;
    Handler m_leave;
    int m_changedRow = -1;
    bool m_leaving = false;
};

} // namespace ui
