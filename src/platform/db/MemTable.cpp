/*
 * Holds a dataset's rows in memory. m_rows has every row, and m_view lists the indexes of those
 * the filter lets through; row numbers seen from outside are positions in m_view and must be
 * translated before m_rows is touched. A record being edited or inserted lives in m_buffer until
 * post stores it or cancel drops it. Whatever shifts or reorders m_rows has to bring m_view up to
 * date before the cursor moves, and moving the cursor posts a pending record.
 */
#include "platform/db/MemTable.h"

#include "platform/db/Error.h"

#include <algorithm>

namespace db {

// Reads the stored row it was made for, not the edit buffer; this is how a filter looks at a row
// that is not in the view.
QVariant Record::value(const QString &field) const
{
    const int i = m_dataset.fieldIndex(field);
    if (i < 0)
        throw Error::usage(QStringLiteral("Field '%1' not found").arg(field));
    return m_values.value(i);
}

void MemTable::addField(const QString &name, FieldType type, const QString &origin)
{
    // Rows are lists of values by position, so one stored earlier would lack the new column. Rows
    // hidden by a filter count too.
    if (!m_rows.empty())
        throw Error::usage(QStringLiteral("Fields must be defined before rows are added"));
    if (hasField(name))
        throw Error::usage(QStringLiteral("Field '%1' is defined twice").arg(name));
    // setStructure takes the whole description at once, so the present fields are collected and
    // the new one is put at the end.
    QStringList names = fieldNames();
    QStringList origins;
    std::vector<FieldType> types;
    std::vector<int> flags;
    for (int i = 0; i < fieldCount(); ++i) {
        types.push_back(fieldType(i));
        origins << fieldOrigin(i);
        flags.push_back(fieldFlags(i));
    }
    names << name;
    types.push_back(type);
    origins << origin;
    setStructure(names, types, origins, flags);
    m_state = State::Browse;
}

void MemTable::copyStructure(const Dataset &source)
{
    QStringList origins;
    std::vector<FieldType> types;
    std::vector<int> flags;
    for (int i = 0; i < source.fieldCount(); ++i) {
        types.push_back(source.fieldType(i));
        origins << source.fieldOrigin(i);
        flags.push_back(source.fieldFlags(i));
    }
    setStructure(source.fieldNames(), types, origins, flags);
}

// Takes the rows the source shows, as stored, without an edit still pending there. This table's
// own pending record is dropped unposted, but its filter stays and applies to the new rows.
void MemTable::loadFrom(Dataset &source)
{
    m_rows.clear();
    m_buffer.clear();
    copyStructure(source);
    const int rows = source.recordCount();
    const int columns = source.fieldCount();
    m_rows.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << source.cell(r, c);
        m_rows.push_back(std::move(values));
    }
    m_state = State::Browse;
    rebuildView();
    resetCursor();
}

// Moves the rows instead of copying them, including those the source's filter hides, and leaves
// the source without fields and inactive.
void MemTable::take(MemTable &source)
{
    if (&source == this)
        return;
    // Posted first, so that the source's pending record comes along with the rows.
    source.beforeMove();
    beforeMove();
    m_rows.clear();
    m_buffer.clear();
    copyStructure(source);
    m_rows = std::move(source.m_rows);
    source.clearFields();
    m_state = State::Browse;
    rebuildView();
    resetCursor();
}

void MemTable::clearFields()
{
    m_rows.clear();
    m_view.clear();
    m_buffer.clear();
    clearStructure();
    m_state = State::Inactive;
    resetCursor();
}

void MemTable::clear()
{
    m_rows.clear();
    m_buffer.clear();
    if (m_state != State::Inactive)
        m_state = State::Browse;
    rebuildView();
    resetCursor();
}

void MemTable::requireFields() const
{
    if (fieldCount() == 0)
        throw Error::usage(QStringLiteral("The memory table has no fields"));
}

// beforeInsert runs before anything is changed, so throwing there refuses the insert. The state is
// Insert before onNewRecord runs, because setCurrentValue refuses writes otherwise; m_modified is
// reset after it, so defaults filled in by the hook do not count as changes.
void MemTable::startNew(int viewPosition)
{
    if (beforeInsert)
        beforeInsert(*this);
    m_buffer = QVariantList(fieldCount());
    m_insertAt = viewPosition;
    m_state = State::Insert;
    if (onNewRecord)
        onNewRecord(*this);
    m_modified = false;
    const int row = insertRow();
    notify([row](DatasetObserver &o) { o.insertStarted(row); });
}

int MemTable::insertRow() const
{
    // One past the last row is allowed: appending to three rows gives 3.
    return m_state == State::Insert ? std::clamp(m_insertAt, 0, recordCount()) : -1;
}

void MemTable::append()
{
    requireFields();
    // Posting can add a row, so it must come before recordCount() is read: three rows and a
    // pending insert, without a filter, put the new record at 4.
    beforeMove();
    startNew(recordCount());
}

void MemTable::insert()
{
    requireFields();
    beforeMove();
    // The new record goes ahead of the current one; an empty table has recNo() -1, which becomes
    // 0.
    startNew(std::max(recNo(), 0));
}

void MemTable::edit()
{
    requireFields();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (isEmpty()) {
        append();
        return;
    }
    // The buffer is a copy, so cancel only has to drop it to leave the row as it was.
    m_buffer = m_rows[size_t(m_view[size_t(recNo())])];
    m_state = State::Edit;
    m_modified = false;
}

void MemTable::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Still in edit or insert state here: the hook can write last fields, or throw and leave the
    // record pending.
    if (beforePost)
        beforePost(*this);
    int position = 0;
    if (m_state == State::Insert) {
        // Translates the view position into a place in m_rows. With m_view {0, 2, 5}, inserting at
        // 1 stores the record before row 2, and inserting at 3 stores it at the very end.
        size_t dataIndex = m_rows.size();
        if (m_insertAt >= 0 && m_insertAt < int(m_view.size()))
            dataIndex = size_t(m_view[size_t(m_insertAt)]);
        const bool appended = dataIndex == m_rows.size();
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(dataIndex), m_buffer);
        m_state = State::Browse;
        m_modified = false;
        m_buffer.clear();
        // Appending without a filter is the common case (filling a table
        // row by row) and must not cost a pass over every row.
        if (appended && !m_filter)
            m_view.push_back(int(dataIndex));
        else
            rebuildView();
        const auto it = appended && !m_filter ? m_view.end() - 1
                                              : std::find(m_view.begin(), m_view.end(), int(dataIndex));
        // The filter may hide the new row. The nearest position is used then, or -1 when no row is
        // visible, and observers hear of a reset since there is no position to report.
        position = it == m_view.end() ? std::min(m_insertAt, recordCount() - 1) : int(it - m_view.begin());
        if (it != m_view.end())
            notify([position](DatasetObserver &o) { o.rowInserted(position); });
        else
            notify([](DatasetObserver &o) { o.datasetReset(); });
    } else {
        position = recNo();
        // The view is not rebuilt, so an edited row that no longer passes the filter stays visible
        // until the next rebuild.
        m_rows[size_t(m_view[size_t(position)])] = m_buffer;
        m_state = State::Browse;
        m_modified = false;
        m_buffer.clear();
        notify([position](DatasetObserver &o) { o.rowChanged(position); });
    }
    if (position >= 0)
        moveTo(position);
    if (afterPost)
        afterPost(*this);
}

void MemTable::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Read before the state changes, as insertRow() answers -1 outside Insert; for an edit it is
    // -1 already and observers hear nothing.
    const int dropped = insertRow();
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    if (dropped >= 0)
        notify([dropped](DatasetObserver &o) { o.insertCancelled(dropped); });
}

// A record still being inserted is merely cancelled, without the delete hooks.
void MemTable::remove()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw Error::usage(QStringLiteral("There is no row to delete"));
    if (beforeDelete)
        beforeDelete(*this);
    cancel();
    const int position = recNo();
    m_rows.erase(m_rows.begin() + m_view[size_t(position)]);
    // Indexes behind the erased row are one too high until this runs. The row that follows then
    // becomes current, or the new last one: deleting position 3 of four rows moves to 2.
    rebuildView();
    notify([position](DatasetObserver &o) { o.rowRemoved(position); });
    const int n = recordCount();
    if (n == 0)
        resetCursor();
    else
        moveTo(std::min(position, n - 1));
    if (afterDelete)
        afterDelete(*this);
}

void MemTable::sortBy(const QString &fieldName, bool descending)
{
    sortBy({{fieldName, descending}});
}

namespace {

// A sort column's values as the comparison reads them. A column of dates and
// times alone (and nulls) is read once as moments since the epoch: equal in
// order to comparing the values, but without building a moment for every
// comparison of a long list.
std::vector<QVariant> sortKeys(const std::vector<QVariantList> &rows, int column)
{
    std::vector<QVariant> keys;
    keys.reserve(rows.size());
    bool moments = true;
    for (const QVariantList &row : rows) {
        const QVariant v = row.value(column);
        const int type = v.typeId();
        // One value of another type leaves the whole column unconverted, so that moments are not
        // compared with values of a different kind.
        if (!v.isNull() && type != QMetaType::QDate && type != QMetaType::QDateTime)
            moments = false;
        keys.push_back(v);
    }
    if (moments)
        for (QVariant &v : keys)
            if (!v.isNull())
                v = QVariant(values::toDateTime(v).toMSecsSinceEpoch());
    return keys;
}

} // namespace

void MemTable::sortBy(const std::vector<SortKey> &keys)
{
    std::vector<std::pair<std::vector<QVariant>, bool>> columns;
    for (const SortKey &k : keys)
        columns.emplace_back(sortKeys(m_rows, field(k.field).index()), k.descending);
    beforeMove();
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Later keys are asked only when the earlier ones tie. Descending flips the test instead of
    // reversing the result, so rows equal in all keys keep their stored order either way.
    std::stable_sort(order.begin(), order.end(), [&columns](int a, int b) {
        for (const auto &[column, descending] : columns)
            if (const int c = values::compare(column[size_t(a)], column[size_t(b)]); c != 0)
                return descending ? c > 0 : c < 0;
        return false;
    });
    std::vector<QVariantList> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted.push_back(std::move(m_rows[size_t(i)]));
    m_rows = std::move(sorted);
    rebuildView();
    resetCursor();
}

void MemTable::setFilter(Filter filter)
{
    // Posted while m_view still matches the old filter, since post finds the edited row through
    // it.
    beforeMove();
    m_filter = std::move(filter);
    rebuildView();
    resetCursor();
}

QVariant MemTable::cell(int row, int column) const
{
    if (row < 0 || row >= int(m_view.size()))
        return {};
    return m_rows[size_t(m_view[size_t(row)])].value(column);
}

QVariant MemTable::currentValue(int column) const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    return Dataset::currentValue(column);
}

void MemTable::setCurrentValue(int column, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw Error::usage(QStringLiteral("The memory table is not in edit or insert mode"));
    if (column < 0 || column >= fieldCount())
        throw Error::usage(QStringLiteral("Field index %1 out of range").arg(column));
    // Coerced first, so the buffer holds the column's type. The hook runs before the observers are
    // told, so they see fields it worked out from this one.
    m_buffer[column] = values::coerce(value, fieldType(column));
    m_modified = true;
    if (onFieldChange)
        onFieldChange(*this, column);
    notify([column](DatasetObserver &o) { o.fieldChanged(column); });
}

void MemTable::beforeMove()
{
    post();
}

// Calls the filter once for each row; without a filter all rows are in view. If only rows 1 and 4
// pass, m_view is {1, 4}.
void MemTable::rebuildView()
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_filter || m_filter(Record(*this, m_rows[i])))
            m_view.push_back(int(i));
    }
}

} // namespace db
