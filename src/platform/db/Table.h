#pragma once

// One description of a table: its columns with their types, sizes and keys.
// It defines the fields of a form's working record and writes the texts that
// read and write one row, so that no form spells a table's column list or its
// INSERT and UPDATE itself:
//
//   const db::Table &Golongan = ...;           // one description per table
//   Golongan.defineFields(dmdData);
//   if (Golongan.load(connection, {code}, dmdData)) ...
//   Golongan.insert(connection, dmdData);      // the current record
//   Golongan.update(connection, dmdData);
//
// Values enter the statements as escaped literals of the column's type.
//
// A document held in a plain struct is described with db::RecordTable: each
// column names the member it is kept in, so that the one description gives
// the working record's fields, the copies between a record and the struct,
// and the statements:
//
//   static const db::RecordTable<SaleLine> t(u"tr_jualr_d"_s, {
//       {u"NoJualR"_s, &SaleLine::NoJualR, 11, Column::Key},
//       {u"Harga"_s, &SaleLine::Harga},                 // type from the member
//       {u"HPP"_s, FieldType::Currency, 0, Column::ReadOnly},   // in no member
//   });
//   t.insert(connection, line);
//   t.read(dmdDetil, line);                             // the current record

#include "platform/db/Dataset.h"
#include "platform/db/Values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

namespace db {

class Connection;
class MemTable;

// A value written into a statement as a literal of a field type: NULL,
// amounts and floats with four decimals at most, dates 'yyyy-mm-dd', date-times
// 'yyyy-mm-dd hh:mm:ss', whole numbers, True/False, quoted texts.
QString valueLiteral(const Connection &connection, FieldType type, const QVariant &value);

struct Column {
    enum Flag {
        Key = 1,            // part of the key that load, update and remove find the row by
        AutoIncrement = 2,  // drawn by the server: read, never written
        ReadOnly = 4,       // kept by others (triggers, routines): read, never written
        StampedOnInsert = 8, // the server's time when the row is inserted; never updated
        InsertOnly = 16,    // written by the insert, kept as it is by every update
        // A field of the working record that is no column of the table (a
        // looked-up name, a figure of the form): never written; read
        // through `readAs` when it has one, else left to the form.
        Display = 32,
        // Written as the row holds it, as a bound value is written
        // (Connection::literal): a float with its 15 significant digits
        // rather than four decimals, an empty date as NULL. For the columns
        // that have always been written so: the shared tables', whose
        // triggers compare a line's price and quantity with the stored ones,
        // and rates and percents kept to more than four decimals.
        Exact = 64,
    };
    // SQL around a value or a column: `inner` is the value's literal (for
    // writeAs) or the column's name (for readAs).
    using Expression = std::function<QString(const Connection &connection, const QString &inner)>;

    QString name;
    FieldType type = FieldType::String;
    // Characters a text column holds (an entry is limited to it); 0 for
    // other types and for texts left unlimited.
    int size = 0;
    int flags = 0;
    // What a written value goes through (an encrypting function); empty
    // writes the literal itself.
    Expression writeAs = {};
    // What the column is read as (the decrypting function, a display
    // field's look-up); empty reads the column itself.
    Expression readAs = {};

    bool is(Flag flag) const { return (flags & flag) != 0; }
    // A column of the table (not a display field of the record only).
    bool stored() const { return !is(Display); }
    // Written by an insert with a value of the row.
    bool inserted() const { return !(flags & (AutoIncrement | ReadOnly | StampedOnInsert | Display)); }
    // Written by an update with a value of the row.
    bool written() const { return inserted() && !is(InsertOnly); }
};

class Table {
public:
    Table(QString name, std::vector<Column> columns);
    // A table of another database of the same server (the branches' shared
    // database): `database` answers that database's name when a statement
    // is written, and every statement names the table qualified by it.
    using Database = std::function<QString()>;
    Table(QString name, Database database, std::vector<Column> columns);

    const QString &name() const { return m_name; }
    // The database the table lives in; empty for the connection's own.
    QString database() const { return m_database ? m_database() : QString(); }
    // The table as the statements name it: `database`.name, or the name.
    QString qualifiedName() const;
    // The columns, display fields included.
    const std::vector<Column> &columns() const { return m_columns; }
    // The column of that name (ignoring case), or null.
    const Column *column(const QString &name) const;
    // Throws db::Error (usage) when there is no such column.
    const Column &at(const QString &name) const;
    // The table's own columns (no display fields).
    QStringList columnNames() const;
    QStringList keyNames() const;
    // The characters a text column holds; 0 when unknown or unlimited.
    int size(const QString &name) const;

    // A text longer than its column holds is refused, never cut: every
    // statement this description writes checks each text it carries before
    // it is sent, and a store that writes a column through a statement of
    // its own checks the value with checkText first. The refusal is a
    // db::Error of kind TooLong naming the column, "<column> Terlalu
    // Panjang, Maksimal <size> Karakter ..!" (the words of an entry that
    // refuses more text), so that a save stops before anything is written
    // and its transaction takes back what was.
    void checkText(const QString &column, const QVariant &value) const;
    static void checkText(const Column &column, const QVariant &value);
    static QString tooLongMessage(const QString &field, int size);

    // Adds one field per column and display field, in order, to an empty
    // working record.
    void defineFields(MemTable &record) const;

    // The value a column takes from a row; an absent value writes NULL.
    using ValueOf = std::function<QVariant(const Column &)>;

    // "SELECT <every column> FROM <table> WHERE <key> = :<key> ..."; a
    // column's readAs and the display fields are left to load.
    QString selectSql() const;
    // The INSERT and UPDATE texts of one row, for a script of several
    // statements. The update finds the row by `oldKey` when it is given (a
    // renamed key), else by the row's own key values.
    QString insertSql(const Connection &connection, const ValueOf &value) const;
    QString updateSql(const Connection &connection, const ValueOf &value, const QVariantList &oldKey = {}) const;
    QString insertSql(const Connection &connection, Dataset &record) const;
    // One INSERT of several rows (a document's lines): the server writes
    // them in one statement instead of one round of parsing per row. Empty
    // without rows.
    QString insertSql(const Connection &connection, const std::vector<ValueOf> &rows) const;
    // The insert that leaves a row whose key is taken as it is.
    QString insertIgnoreSql(const Connection &connection, const ValueOf &value) const;
    QString updateSql(const Connection &connection, Dataset &record, const QVariantList &oldKey = {}) const;
    QString deleteSql(const Connection &connection, const QVariantList &key) const;
    // The insert of a new row, or the update of the row stored before
    // (`stored`): a document's header or line as its save writes it.
    QString writeSql(const Connection &connection, const ValueOf &value, bool stored,
                     const QVariantList &oldKey = {}) const;
    // A document's lines by their number, the last key column, under the
    // document's own key (`document`, the key's other columns): the numbers
    // stored, and the delete of the lines numbered above `last` (those a
    // document kept as lines 1..last no longer has).
    std::set<qint64> lineNumbers(Connection &connection, const QVariantList &document) const;
    QString deleteLinesAfterSql(const Connection &connection, const QVariantList &document, std::int64_t last) const;
    // The insert, and on a duplicate key the update of `updateColumns` with
    // the values the insert carried.
    QString upsertSql(const Connection &connection, const ValueOf &value, const QStringList &updateColumns) const;
    // The same for many rows, several in one statement: a statement ends
    // after the row that takes it past `limit` characters (0: every row in
    // one). Empty without rows.
    QStringList upsertSql(const Connection &connection, const std::vector<ValueOf> &rows,
                          const QStringList &updateColumns, qsizetype limit) const;
    // "UPDATE .. SET <column> = <value>, .. WHERE <key>" of the `columns`
    // given only (the columns one side of a document keeps); a column of
    // `rules` takes its value through that expression, "%1" standing for
    // the value's literal.
    QString updateColumnsSql(const Connection &connection, const ValueOf &value, const QStringList &columns,
                             const QHash<QString, QString> &rules = {}) const;
    // "INSERT [IGNORE] INTO <table>(<column>, ..) VALUES (..)" of the
    // `columns` given only, every other column left to the table's default
    // (a request whose status and time the server gives). A column of
    // `rules` takes its value through that expression, "%1" standing for
    // the value's literal; an expression without "%1" (UUID()) stands for
    // the value itself. A name the description lacks is refused.
    enum class OnDuplicate { Fail, Ignore };
    QString insertColumnsSql(const Connection &connection, const ValueOf &value, const QStringList &columns,
                             OnDuplicate onDuplicate = OnDuplicate::Fail,
                             const QHash<QString, QString> &rules = {}) const;

    // Reads the row with `key` (values in key order) into the current record
    // of `record`, which must be in edit or insert state; only the fields the
    // record has are written. False, and the record untouched, when there is
    // no such row.
    bool load(Connection &connection, const QVariantList &key, Dataset &record) const;
    bool exists(Connection &connection, const QVariantList &key) const;
    // The rows whose first key columns hold `keyPrefix` (a document's lines
    // by its number), in key order; `each` is called with every row current
    // in a dataset of every column and display field read as described.
    // Returns the rows read.
    int loadRows(Connection &connection, const QVariantList &keyPrefix,
                 const std::function<void(Dataset &row)> &each) const;
    // The same for the rows whose `column` holds `value` (a document's lines
    // by a column that is no part of their key), in key order.
    int loadRowsWhere(Connection &connection, const QString &column, const QVariant &value,
                      const std::function<void(Dataset &row)> &each) const;

    // Run the statements above; return the affected rows.
    std::int64_t insert(Connection &connection, Dataset &record) const;
    std::int64_t insert(Connection &connection, const ValueOf &value) const;
    std::int64_t insertIgnore(Connection &connection, const ValueOf &value) const;
    std::int64_t update(Connection &connection, Dataset &record, const QVariantList &oldKey = {}) const;
    std::int64_t update(Connection &connection, const ValueOf &value, const QVariantList &oldKey = {}) const;
    std::int64_t remove(Connection &connection, const QVariantList &key) const;
    std::int64_t store(Connection &connection, const ValueOf &value, bool stored, const QVariantList &oldKey = {}) const;
    std::int64_t removeLinesAfter(Connection &connection, const QVariantList &document, std::int64_t last) const;

    // The key values of the current record of `record`.
    QVariantList keyOf(Dataset &record) const;
    // A value of a record's field, or absent when the record lacks it.
    static ValueOf valuesOf(Dataset &record);
    // `value`, with the columns of `given` (by name, any case) taking the
    // values given there: a line's document key, its number.
    static ValueOf withValues(ValueOf value, const QVariantMap &given);

private:
    // The last key column, the line's number, of a document's lines; throws
    // unless `document` holds the key's other columns.
    QString lineColumn(const QVariantList &document) const;
    QString whereKey(const Connection &connection, const QVariantList &key, bool prefix = false) const;
    QString insertRowsSql(const Connection &connection, const ValueOf *rows, size_t count) const;
    // "INSERT INTO <table>(<columns>) VALUES " and one row's "(..)".
    void appendInsertHead(QString &sql) const;
    void appendInsertRow(QString &sql, const Connection &connection, const ValueOf &row) const;
    // " ON DUPLICATE KEY UPDATE <column> = VALUES(<column>), ..".
    QString onDuplicateUpdate(const QStringList &columns) const;
    QString selectList(const Connection &connection) const;
    // The value's literal, through the column's write expression, at the end of `sql`.
    void appendWritten(QString &sql, const Connection &connection, const Column &column, const QVariant &value) const;

    QString m_name;
    Database m_database;
    std::vector<Column> m_columns;
    std::vector<int> m_keys;
    // "(<every inserted column>) VALUES ", the same in every insert.
    QString m_insertColumns;
    // The columns an insert writes, by their place, in order.
    std::vector<int> m_inserted;
};

namespace detail {

// The field type a member of a struct is kept as, and its copies to and from
// a record's value.
template <class M> struct MemberType;
template <> struct MemberType<QString> {
    static constexpr FieldType type = FieldType::String;
    static QString from(const QVariant &v) { return values::toString(v); }
};
template <> struct MemberType<int> {
    static constexpr FieldType type = FieldType::Integer;
    static int from(const QVariant &v) { return int(values::toInteger(v)); }
};
template <> struct MemberType<qint64> {
    static constexpr FieldType type = FieldType::Integer;
    static qint64 from(const QVariant &v) { return values::toInteger(v); }
};
template <> struct MemberType<double> {
    static constexpr FieldType type = FieldType::Float;
    static double from(const QVariant &v) { return values::toFloat(v); }
};
template <> struct MemberType<Currency> {
    static constexpr FieldType type = FieldType::Currency;
    static Currency from(const QVariant &v) { return values::toCurrency(v); }
};
template <> struct MemberType<QDate> {
    static constexpr FieldType type = FieldType::Date;
    static QDate from(const QVariant &v) { return values::toDate(v); }
};
template <> struct MemberType<QDateTime> {
    static constexpr FieldType type = FieldType::DateTime;
    static QDateTime from(const QVariant &v) { return values::toDateTime(v); }
};
template <> struct MemberType<bool> {
    static constexpr FieldType type = FieldType::Boolean;
    static bool from(const QVariant &v) { return values::toBoolean(v); }
};
// A value carried as it was read (a column's type is then given with it).
template <> struct MemberType<QVariant> {
    static QVariant from(const QVariant &v) { return v; }
};

} // namespace detail

// One column of a RecordTable: a column (or display field) and the member of
// T it is kept in, if any.
template <class T>
struct MappedColumn {
    Column column;
    std::function<QVariant(const T &)> get;
    std::function<void(T &, const QVariant &)> set;

    // A column kept in no member of T (kept by others, or written through
    // withValues).
    MappedColumn(QString name, FieldType type, int size = 0, int flags = 0)
        : column{std::move(name), type, size, flags}
    {
    }
    MappedColumn(Column c) : column(std::move(c)) {}
    // A column kept in `member`, of the member's type.
    template <class M>
    MappedColumn(QString name, M T::*member, int size = 0, int flags = 0)
        : MappedColumn(std::move(name), detail::MemberType<M>::type, member, size, flags)
    {
    }
    // A column kept in `member` but stored as another type.
    template <class M>
    MappedColumn(QString name, FieldType type, M T::*member, int size = 0, int flags = 0)
        : column{std::move(name), type, size, flags},
          get([member](const T &row) { return QVariant::fromValue(row.*member); }),
          set([member](T &row, const QVariant &v) { row.*member = detail::MemberType<M>::from(v); })
    {
    }
    // A member that may hold no value: NULL when it holds none, and read
    // back as none.
    template <class M>
    MappedColumn(QString name, std::optional<M> T::*member, int size = 0, int flags = 0)
        : column{std::move(name), detail::MemberType<M>::type, size, flags},
          get([member](const T &row) { return row.*member ? QVariant::fromValue(*(row.*member)) : QVariant(); }),
          set([member](T &row, const QVariant &v) {
              row.*member = v.isNull() ? std::optional<M>() : std::optional<M>(detail::MemberType<M>::from(v));
          })
    {
    }
    // The type a working record (a form's header record, a grid's table)
    // holds the value in, when it is not the column's: a quantity typed as
    // a float into a DECIMAL column, a date of a DATETIME column.
    std::optional<FieldType> held;
    FieldType heldType() const { return held.value_or(column.type); }
    MappedColumn heldAs(FieldType type) &&
    {
        held = type;
        return std::move(*this);
    }
    // The value is NULL when `isNull` says so of the row (a line's order
    // item without its order).
    MappedColumn nullWhen(std::function<bool(const T &)> isNull) &&
    {
        get = [get = std::move(get), isNull = std::move(isNull)](const T &row) {
            return isNull(row) ? QVariant() : get(row);
        };
        return std::move(*this);
    }
    // A NULL read leaves the member as it is (its default: a factor of 1).
    MappedColumn nullKeeps() &&
    {
        set = [set = std::move(set)](T &row, const QVariant &v) {
            if (!v.isNull())
                set(row, v);
        };
        return std::move(*this);
    }
    // An empty text or an invalid date of the member is written as NULL (a
    // column the server fills, or leaves empty, when none is given).
    MappedColumn nullWhenEmpty() &&
    {
        get = [get = std::move(get)](const T &row) {
            const QVariant v = get(row);
            return values::toString(v).isEmpty() ? QVariant() : v;
        };
        return std::move(*this);
    }
    // Written as the row holds it (Column::Exact).
    MappedColumn exact() &&
    {
        column.flags |= Column::Exact;
        return std::move(*this);
    }
    // The same with the column's write and read expressions.
    MappedColumn with(Column::Expression writeAs, Column::Expression readAs = {}) &&
    {
        column.writeAs = std::move(writeAs);
        column.readAs = std::move(readAs);
        return std::move(*this);
    }
};

// The columns of a description whose every column is written as the row
// holds it (Column::Exact):
//
//   static const db::RecordTable<H> t(u"tr_mutasi_m"_s, db::exactly<H>({ .. }));
template <class T>
std::vector<MappedColumn<T>> exactly(std::vector<MappedColumn<T>> columns)
{
    for (MappedColumn<T> &c : columns)
        c.column.flags |= Column::Exact;
    return columns;
}

// The members of a struct T read from the fields of any dataset by name: a
// joined SELECT's rows (a recipe with its items' names, an order's lines
// with what was received of them) into structs without a table of their
// own. A column the dataset lacks leaves its member as it is.
//
//   static const db::Mapping<OrderLine> m({
//       {u"KodeBrg"_s, &OrderLine::KodeBrg},
//       {u"SdhTerima"_s, &OrderLine::SdhTerima},
//   });
//   q.open();
//   const std::vector<OrderLine> lines = m.readAll(q);
template <class T>
class Mapping {
public:
    Mapping(std::vector<MappedColumn<T>> columns) : m_mapped(std::move(columns)) {}

    const std::vector<MappedColumn<T>> &mapped() const { return m_mapped; }

    // The members kept in the fields `from` has, from its current record.
    void read(const Dataset &from, T &row) const
    {
        for (const MappedColumn<T> &m : m_mapped) {
            const int i = m.set ? from.fieldIndex(m.column.name) : -1;
            if (i >= 0)
                m.set(row, from.currentValue(i));
        }
    }
    T read(const Dataset &from) const
    {
        T row;
        read(from, row);
        return row;
    }
    // The same from row `r` of `from`.
    void readRow(const Dataset &from, int r, T &row) const
    {
        for (const MappedColumn<T> &m : m_mapped) {
            const int i = m.set ? from.fieldIndex(m.column.name) : -1;
            if (i >= 0)
                m.set(row, from.cell(r, i));
        }
    }
    // Every row of `from`, in its order (the fields found once).
    std::vector<T> readAll(const Dataset &from) const
    {
        std::vector<std::pair<const MappedColumn<T> *, int>> found;
        for (const MappedColumn<T> &m : m_mapped) {
            const int i = m.set ? from.fieldIndex(m.column.name) : -1;
            if (i >= 0)
                found.emplace_back(&m, i);
        }
        std::vector<T> rows(size_t(std::max(0, from.recordCount())));
        for (int r = 0; r < int(rows.size()); ++r)
            for (const auto &[m, i] : found)
                m->set(rows[size_t(r)], from.cell(r, i));
        return rows;
    }
    // The fields `to` has, in its current record (in edit or insert state),
    // from the members.
    void write(const T &row, Dataset &to) const
    {
        for (const MappedColumn<T> &m : m_mapped) {
            const int i = m.get ? to.fieldIndex(m.column.name) : -1;
            if (i >= 0)
                to.setCurrentValue(i, m.get(row));
        }
    }
    // The same, leaving alone a field that holds the member's value already
    // (as the field stores it, to the letter): no entry bound to it is shown
    // again, which costs a form's header a text layout an entry.
    void writeChanged(const T &row, Dataset &to) const
    {
        for (const MappedColumn<T> &m : m_mapped) {
            const int i = m.get ? to.fieldIndex(m.column.name) : -1;
            if (i < 0)
                continue;
            const QVariant value = values::coerce(m.get(row), to.fieldType(i));
            const QVariant held = to.currentValue(i);
            if (held.typeId() != value.typeId() || held.isNull() != value.isNull() || held != value)
                to.setCurrentValue(i, value);
        }
    }

private:
    std::vector<MappedColumn<T>> m_mapped;
};

// A table description whose rows are kept in a struct T; it reads and
// writes them as its Mapping does.
template <class T>
class RecordTable : public Table, public Mapping<T> {
public:
    RecordTable(QString name, std::vector<MappedColumn<T>> columns)
        : Table(std::move(name), columnsOf(columns)), Mapping<T>(std::move(columns))
    {
    }
    RecordTable(QString name, Database database, std::vector<MappedColumn<T>> columns)
        : Table(std::move(name), std::move(database), columnsOf(columns)), Mapping<T>(std::move(columns))
    {
    }

    using Table::insert;
    using Table::insertIgnore;
    using Table::insertSql;
    using Table::load;
    using Table::update;
    using Table::updateSql;
    using Table::valuesOf;

    // The columns' values of a row; a column kept in no member is absent.
    ValueOf valuesOf(const T &row) const
    {
        return [this, &row](const Column &c) {
            const MappedColumn<T> *m = mappedColumn(c);
            return m && m->get ? m->get(row) : QVariant();
        };
    }
    // The same, with the columns of `given` taking the values given there.
    ValueOf valuesOf(const T &row, const QVariantMap &given) const { return withValues(valuesOf(row), given); }

    using Mapping<T>::read;
    using Mapping<T>::readAll;
    using Mapping<T>::readRow;
    using Mapping<T>::write;

    // The row with `key` into `row`; false, and `row` untouched, without one.
    bool load(Connection &connection, const QVariantList &key, T &row) const
    {
        return loadRows(connection, key, [&](Dataset &q) { this->read(q, row); }) > 0;
    }
    // The rows whose first key columns hold `keyPrefix`, in key order.
    std::vector<T> loadAll(Connection &connection, const QVariantList &keyPrefix) const
    {
        std::vector<T> rows;
        loadRows(connection, keyPrefix, [&](Dataset &q) { rows.push_back(this->read(q)); });
        return rows;
    }
    // The rows whose `column` holds `value`, in key order.
    std::vector<T> loadAllWhere(Connection &connection, const QString &column, const QVariant &value) const
    {
        std::vector<T> rows;
        loadRowsWhere(connection, column, value, [&](Dataset &q) { rows.push_back(this->read(q)); });
        return rows;
    }

    std::int64_t insert(Connection &connection, const T &row) const { return insert(connection, valuesOf(row)); }
    std::int64_t update(Connection &connection, const T &row, const QVariantList &oldKey = {}) const
    {
        return update(connection, valuesOf(row), oldKey);
    }

private:
    static std::vector<Column> columnsOf(const std::vector<MappedColumn<T>> &columns)
    {
        std::vector<Column> out;
        for (const MappedColumn<T> &m : columns)
            out.push_back(m.column);
        return out;
    }
    // The mapping of a column: found by its place when it is one of this
    // table's own columns (as the statement builders pass them), else by name.
    const MappedColumn<T> *mappedColumn(const Column &c) const
    {
        const std::vector<Column> &own = columns();
        const std::less<const Column *> before;
        if (!own.empty() && !before(&c, own.data()) && before(&c, own.data() + own.size()))
            return &this->mapped()[size_t(&c - own.data())];
        return mappedColumn(c.name);
    }
    const MappedColumn<T> *mappedColumn(const QString &name) const
    {
        for (const MappedColumn<T> &m : this->mapped())
            if (m.column.name.compare(name, Qt::CaseInsensitive) == 0)
                return &m;
        return nullptr;
    }
};

} // namespace db
