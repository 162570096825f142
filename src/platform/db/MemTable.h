#pragma once

#include "platform/db/Dataset.h"

#include <functional>
#include <vector>

namespace db {

// A row of a memory table as a filter sees it.
class Record {
public:
    Record(const Dataset &dataset, const QVariantList &values) : m_dataset(dataset), m_values(values) {}
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const { return values::toString(value(field)); }
    double asFloat(const QString &field) const { return values::toFloat(value(field)); }
    Currency asCurrency(const QString &field) const { return values::toCurrency(value(field)); }

private:
    const Dataset &m_dataset;
    const QVariantList &m_values;
};

// An in-memory dataset with the field access of a query, for the working
// tables of the forms. Rows are added with append()/insert(), changed with
// edit(), and written with post() (cancel() drops the change); moving to
// another row posts a pending change first.
//
// A row being inserted is no row of the table (recordCount leaves it out)
// until it is posted; insertRow() tells where it will stand, and observers
// hear insertStarted and, when it is dropped, insertCancelled.
//
// Events run in this order: beforeInsert, onNewRecord (defaults of a new row),
// then on post beforePost (throw to refuse the post; the record stays in its
// state), the row is written, afterPost; on remove beforeDelete (throw to
// refuse), the row goes, afterDelete. onFieldChange runs after a field of the
// current record was written.
class MemTable : public Dataset {
public:
    using Event = std::function<void(MemTable &)>;
    using FieldEvent = std::function<void(MemTable &, int field)>;
    using Filter = std::function<bool(const Record &)>;

    MemTable() = default;

    // Structure: fields are defined before rows are added.
    void addField(const QString &name, FieldType type, const QString &origin = {});
    // Takes the fields (with their origins and flags) and rows of another
    // dataset (a query) in its order.
    void loadFrom(Dataset &source);
    // Takes the fields and rows of another memory table without copying
    // them (a list read on a worker thread); `source` is left empty.
    void take(MemTable &source);
    void clearFields();
    // Removes every row (no delete events).
    void clear();

    void append();
    // Inserts a new row before the current one.
    void insert();
    void edit();
    void post();
    void cancel();
    // Deletes the current row; the next row (or the new last one) becomes current.
    void remove();

    // Reorders the rows by a field; texts ignore case; nulls come first.
    void sortBy(const QString &field, bool descending = false);
    // Reorders the rows by several fields, each compared as sortBy does;
    // rows equal in all of them keep their order.
    struct SortKey {
        QString field;
        bool descending = false;
    };
    void sortBy(const std::vector<SortKey> &keys);
    // Shows only the rows the filter accepts; an empty filter shows all.
    void setFilter(Filter filter);
    bool isFiltered() const { return bool(m_filter); }

    Event beforeInsert;
    Event onNewRecord;
    Event beforePost;
    Event afterPost;
    Event beforeDelete;
    Event afterDelete;
    FieldEvent onFieldChange;

    State state() const override { return m_state; }
    int recordCount() const override { return int(m_view.size()); }
    QVariant cell(int row, int column) const override;
    QVariant currentValue(int column) const override;
    void setCurrentValue(int column, const QVariant &value) override;
    int insertRow() const override;
    // What onNewRecord sets counts as no change.
    bool isModified() const override { return m_modified; }

protected:
    void beforeMove() override;

private:
    void requireFields() const;
    // The fields (names, types, origins, flags) of another dataset.
    void copyStructure(const Dataset &source);
    void startNew(int viewPosition);
    void rebuildView();

    std::vector<QVariantList> m_rows;   // every row, in table order
    std::vector<int> m_view;            // visible rows: indexes into m_rows
    QVariantList m_buffer;              // the record being edited or inserted
    int m_insertAt = -1;                // view position of the row being inserted
    State m_state = State::Inactive;
    bool m_modified = false;
    Filter m_filter;
};

} // namespace db
