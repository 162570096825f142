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
// forgets it, and so does a fill the form makes inside reload():
//
//   m_rows->leaveChangedRow();                       // before reading anew
//   m_rows->reload([&] { fillRows(); });             // nothing it sets counts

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
    // Runs `fill`, which loads the rows anew: what it sets counts as no
    // change and no row is handed over while it runs; after it no row is
    // changed.
    void reload(const std::function<void()> &fill);

private:
    void currentRowMoved(int row);

    DbGrid *m_grid;
    Handler m_leave;
    int m_changedRow = -1;
    bool m_leaving = false;
    bool m_reloading = false;
};

} // namespace ui
