/*
 * Tracks one changed row of a grid and hands it to a handler when the current record moves off it
 * or the form asks. Model signals keep m_changedRow on the same row while others come and go.
 * m_leaving and m_reloading mute this tracking, so that what the handler or a fill sets, or a move
 * it makes, starts no second handover.
 */
#include "platform/ui/RowLeave.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DbGrid.h"

namespace ui {

RowLeave::RowLeave(DbGrid *grid, Handler leave) : QObject(grid), m_grid(grid), m_leave(std::move(leave))
{
    DatasetModel *model = grid->model();
    connect(model, &DatasetModel::currentRecordChanged, this, &RowLeave::currentRowMoved);
    // The changed row follows the rows that come and go; a new row posted as
    // it stood is no change of it.
    connect(model, &QAbstractItemModel::dataChanged, this, [this, model](const QModelIndex &from) {
        // While one row is pending, changes in other rows are not recorded.
        if (!m_leaving && !m_reloading && !model->postingNewRow() && (m_changedRow < 0 || m_changedRow == from.row()))
            m_changedRow = from.row();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_changedRow = -1; });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // With row 5 changed, inserting rows 2 to 3 makes it 7; removing rows 1 to 2 makes it 3.
        if (m_changedRow >= first)
            m_changedRow += last - first + 1;
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (m_changedRow > last)
            m_changedRow -= last - first + 1;
        else if (m_changedRow >= first)
            m_changedRow = -1;
    });
}

bool RowLeave::leaveChangedRow()
{
    m_grid->commitEdit();
    if (m_changedRow < 0 || m_leaving)
        return true;
    const int row = m_changedRow;
    m_leaving = true;
    bool taken = false;
    try {
        taken = m_leave(row);
    } catch (...) {
        m_leaving = false;
        throw;
    }
    m_leaving = false;
    // The handler may itself reset or shift the rows, so the mark is cleared only if it still
    // names the row handed over.
    if (taken && m_changedRow == row)
        m_changedRow = -1;
    return taken;
}

void RowLeave::reload(const std::function<void()> &fill)
{
    m_reloading = true;
    try {
        fill();
    } catch (...) {
        m_reloading = false;
        m_changedRow = -1;
        throw;
    }
    m_reloading = false;
    m_changedRow = -1;
}

void RowLeave::currentRowMoved(int row)
{
    if (m_changedRow < 0 || row == m_changedRow || m_leaving || m_reloading)
        return;
    const int left = m_changedRow;
    bool taken = false;
    QString error;
    m_leaving = true;
    try {
        taken = m_leave(left);
    } catch (const std::exception &e) {
        // This runs inside a model signal, so the error goes to failed(); leaveChangedRow lets it
        // through to its caller instead.
        error = QString::fromUtf8(e.what());
    }
    m_leaving = false;
    if (taken) {
        if (m_changedRow == left)
            m_changedRow = -1;
        return;
    }
    if (!error.isEmpty())
        emit m_grid->failed(error);
    // Back to the refused row once the move that left it has finished.
    QMetaObject::invokeMethod(this, [this, left] {
        db::Dataset *ds = m_grid->dataset();
        // By the time this runs the row may have been taken, shifted or removed; then the grid
        // stays where it is.
        if (ds && m_changedRow == left && left < ds->recordCount() && ds->recNo() != left)
            ds->moveTo(left);
    }, Qt::QueuedConnection);
}

} // namespace ui
