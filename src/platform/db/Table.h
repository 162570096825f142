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

#include "platform/db/Values.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace db {

class Connection;
class Dataset;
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
    };
    QString name;
    FieldType type = FieldType::String;
    // Characters a text column holds (an entry is limited to it); 0 for
    // other types and for texts left unlimited.
    int size = 0;
    int flags = 0;

    bool is(Flag flag) const { return (flags & flag) != 0; }
    // Written by an update with a value of the row.
    bool written() const { return !(flags & (AutoIncrement | ReadOnly | StampedOnInsert)); }
};

class Table {
public:
    Table(QString name, std::vector<Column> columns);

    const QString &name() const { return m_name; }
    const std::vector<Column> &columns() const { return m_columns; }
    // The column of that name (ignoring case), or null.
    const Column *column(const QString &name) const;
    // Throws db::Error (usage) when there is no such column.
    const Column &at(const QString &name) const;
    QStringList columnNames() const;
    QStringList keyNames() const;
    // The characters a text column holds; 0 when unknown or unlimited.
    int size(const QString &name) const;

    // Adds one field per column, in order, to an empty working record.
    void defineFields(MemTable &record) const;

    // The value a column takes from a row; an absent value writes NULL.
    using ValueOf = std::function<QVariant(const Column &)>;

    // "SELECT <every column> FROM <table> WHERE <key> = :<key> ..."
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
    QString updateSql(const Connection &connection, Dataset &record, const QVariantList &oldKey = {}) const;
    QString deleteSql(const Connection &connection, const QVariantList &key) const;
    // The insert, and on a duplicate key the update of `updateColumns` with
    // the values the insert carried.
    QString upsertSql(const Connection &connection, const ValueOf &value, const QStringList &updateColumns) const;

    // Reads the row with `key` (values in key order) into the current record
    // of `record`, which must be in edit or insert state; only the fields the
    // record has are written. False, and the record untouched, when there is
    // no such row.
    bool load(Connection &connection, const QVariantList &key, Dataset &record) const;
    bool exists(Connection &connection, const QVariantList &key) const;

    // Run the statements above; return the affected rows.
    std::int64_t insert(Connection &connection, Dataset &record) const;
    std::int64_t insert(Connection &connection, const ValueOf &value) const;
    std::int64_t update(Connection &connection, Dataset &record, const QVariantList &oldKey = {}) const;
    std::int64_t update(Connection &connection, const ValueOf &value, const QVariantList &oldKey = {}) const;
    std::int64_t remove(Connection &connection, const QVariantList &key) const;

    // The key values of the current record of `record`.
    QVariantList keyOf(Dataset &record) const;
    // A value of a record's field, or absent when the record lacks it.
    static ValueOf valuesOf(Dataset &record);

private:
    QString whereKey(const Connection &connection, const QVariantList &key) const;

    QString m_name;
    std::vector<Column> m_columns;
    std::vector<int> m_keys;
};

} // namespace db
