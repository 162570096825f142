#pragma once

#include "platform/db/Values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

namespace db {

class Dataset;

// One column of the current record of a dataset. Cheap to copy; valid as
// long as its dataset and the dataset's structure are.
class Field {
public:
    Field(Dataset *dataset, int index) : m_dataset(dataset), m_index(index) {}

    int index() const { return m_index; }
    QString name() const;
    FieldType type() const;

    bool isNull() const;
    QVariant value() const;
    QString asString() const { return values::toString(value()); }
    qint64 asInteger() const { return values::toInteger(value()); }
    double asFloat() const { return values::toFloat(value()); }
    Currency asCurrency() const { return values::toCurrency(value()); }
    QDate asDate() const { return values::toDate(value()); }
    QDateTime asDateTime() const { return values::toDateTime(value()); }
    bool asBoolean() const { return values::toBoolean(value()); }

    // Writes the current record, which must be in edit or insert state.
    void setValue(const QVariant &v);
    void setValue(Currency c) { setValue(QVariant::fromValue(c)); }
    void setValue(const QString &s) { setValue(QVariant(s)); }
    void setValue(const char *s) { setValue(QVariant(QString::fromUtf8(s))); }
    void clear() { setValue(QVariant()); }

private:
    Dataset *m_dataset;
    int m_index;
};

// Told about changes of a dataset, for views that show it.
class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetReset() {}
    virtual void rowInserted(int row) {}
    virtual void rowRemoved(int row) {}
    virtual void rowChanged(int row) {}
    virtual void currentRowChanged(int row) {}
    // A field of the current record was written while it is edited.
    virtual void fieldChanged(int column) {}
    // A new record is being inserted at `row` (a position among the rows):
    // no row of the dataset yet, it becomes one when posted (rowInserted) or
    // goes when cancelled (insertCancelled).
    virtual void insertStarted(int row) {}
    virtual void insertCancelled(int row) {}
    // The dataset is being destroyed: forget it, do not call it back.
    virtual void datasetDestroyed() {}
};

struct LocateOptions {
    bool caseSensitive = false;
    bool partialKey = false;
};

// What queries and memory tables have in common: named, typed fields, a
// current record and navigation over the rows. Field names compare ignoring
// case, as the server's column names do.
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset() = default;
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;
    virtual ~Dataset();

    // Structure.
    int fieldCount() const { return int(m_fieldNames.size()); }
    QString fieldName(int index) const { return m_fieldNames.value(index); }
    FieldType fieldType(int index) const { return m_fieldTypes.at(index); }
    QStringList fieldNames() const { return m_fieldNames; }
    // Where a field comes from in its query, "alias.column" ("a.TglBeli");
    // empty for computed fields. Statement builders write only fields of
    // the alias they are given.
    QString fieldOrigin(int index) const { return m_fieldOrigins.value(index); }
    void setFieldOrigin(int index, const QString &origin);
    // Flags a form puts on fields for the statement builders.
    enum FieldFlag { KeyField = 1, HiddenField = 2 };
    int fieldFlags(int index) const { return index >= 0 && index < int(m_fieldFlags.size()) ? m_fieldFlags[size_t(index)] : 0; }
    void setFieldFlags(const QString &name, int flags);
    // -1 when there is no such field.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Throws db::Error when there is no such field.
    Field field(const QString &name);
    Field field(int index);

    // Rows.
    virtual State state() const = 0;
    bool isActive() const { return state() != State::Inactive; }
    virtual int recordCount() const = 0;
    bool isEmpty() const { return recordCount() == 0; }
    // The stored value of a row; for views that show rows other than the current one.
    virtual QVariant cell(int row, int column) const = 0;
    // The value of a column in the current record (the edit buffer while editing).
    virtual QVariant currentValue(int column) const;
    virtual void setCurrentValue(int column, const QVariant &value);
    // Where the record being inserted stands among the rows while it is
    // edited (the rows from there on come after it); -1 when none is.
    virtual int insertRow() const { return -1; }
    // A field of the current record was written since it was inserted,
    // edited or posted.
    virtual bool isModified() const { return false; }

    // Navigation. The current row is -1 when the dataset is empty. eof()
    // turns true when next() is called on the last row, bof() when prior() is
    // called on the first; both are true on an empty dataset.
    int recNo() const { return m_row; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    // Makes `row` current; false (and no move) when it is out of range.
    bool moveTo(int row);

    // Moves to the first row whose fields (names separated by ";") equal the
    // values; stays put and returns false when none does.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});

    void addObserver(DatasetObserver *observer);
    void removeObserver(DatasetObserver *observer);

    // While one is held the observers hear nothing of the rows written and
    // the moves made; when the last goes, they hear once that the dataset
    // was reset, if anything changed. For filling many rows at once: a grid
    // lays out the rows once instead of row by row.
    class QuietObservers {
    public:
        explicit QuietObservers(Dataset &dataset) : m_dataset(&dataset) { ++dataset.m_quiet; }
        QuietObservers(QuietObservers &&other) noexcept : m_dataset(std::exchange(other.m_dataset, nullptr)) {}
        QuietObservers(const QuietObservers &) = delete;
        QuietObservers &operator=(const QuietObservers &) = delete;
        QuietObservers &operator=(QuietObservers &&) = delete;
        ~QuietObservers();

    private:
        Dataset *m_dataset;
    };
    [[nodiscard]] QuietObservers quietObservers() { return QuietObservers(*this); }

protected:
    void setStructure(const QStringList &names, const std::vector<FieldType> &types,
                      const QStringList &origins = {}, const std::vector<int> &flags = {});
    void clearStructure();
    // A column's type given after the structure (a column the client works out).
    void setFieldType(int index, FieldType type) { m_fieldTypes.at(size_t(index)) = type; }
    // Subclasses call these after their rows change.
    void resetCursor();
    void setCurrentRow(int row);
    // Moving away from a record posts its pending edit (memory tables).
    virtual void beforeMove() {}

    template <typename F>
    void notify(F &&f)
    {
        if (m_observers.empty())   // a table filled before a grid shows it
            return;
        if (m_quiet > 0) {
            m_missed = true;
            return;
        }
        const auto observers = m_observers;
        for (DatasetObserver *o : observers)
            f(*o);
    }

private:
    QStringList m_fieldNames;
    std::vector<FieldType> m_fieldTypes;
    QStringList m_fieldOrigins;
    std::vector<int> m_fieldFlags;
    QHash<QString, int> m_fieldIndex; // lower-case name -> index
    QHash<QString, int> m_namedIndex; // a name as written, not in lower case -> the index its lower case has
    // A few fields of distinct names are found by a walk over the names,
    // without the two hashes.
    bool m_walkNames = false;
    std::vector<DatasetObserver *> m_observers;
    int m_row = -1;
    int m_quiet = 0;       // QuietObservers held
    bool m_missed = false; // something changed while they were
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace db
