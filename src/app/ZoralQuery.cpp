/*
 * Turns the records of an in-memory dataset into SQL text, appending one statement per record to a
 * single string. Both builders first settle which fields become columns, then walk the dataset
 * from its first record to its end, so the caller's cursor position is lost. The upsert builder
 * also compares each record's key with its stored key and chooses between an UPDATE under the old
 * key and an INSERT with ON DUPLICATE KEY UPDATE. Nothing is executed here; the text is left in
 * the caller's string.
 */
#include "app/ZoralQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"

namespace app {

namespace {

// Reads the record the cursor stands on, so the dataset must already be positioned; the field's
// type decides the form of the literal.
QString valueText(db::Dataset &dataset, int column, const db::Connection &connection)
{
    return db::valueLiteral(connection, dataset.fieldType(column), dataset.field(column).value());
}

// The fields written as columns: those of the given alias, not hidden.
std::vector<int> writtenFields(const QString &table, const QString &alias, const db::Dataset &dataset)
{
    // The dot ends the match at the alias: "m." takes "m.Kode" but not "mx.Kode".
    const QString prefix = (alias.trimmed().isEmpty() ? table : alias.trimmed()) + u'.';
    std::vector<int> out;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        if (dataset.fieldOrigin(i).startsWith(prefix, Qt::CaseInsensitive)
            && !(dataset.fieldFlags(i) & db::Dataset::HiddenField))
            out.push_back(i);
    }
    return out;
}

// Keeps the order of the list and any repeats. Blank entries are dropped, so "Kode, ,Nama" gives
// two indexes, while an unknown name throws.
std::vector<int> listedFields(const QString &list, db::Dataset &dataset)
{
    std::vector<int> out;
    for (const QString &name : list.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            continue;
        const int i = dataset.fieldIndex(trimmed);
        if (i < 0)
            throw db::Error::usage(QStringLiteral("Field '%1' not found").arg(trimmed));
        out.push_back(i);
    }
    return out;
}

QString columnList(const db::Dataset &dataset, const std::vector<int> &fields, const QString &separator)
{
    QStringList names;
    for (int i : fields)
        names << dataset.fieldName(i);
    return names.join(separator);
}

QString valueList(db::Dataset &dataset, const std::vector<int> &fields, const QString &separator,
                  const db::Connection &connection)
{
    QStringList values;
    for (int i : fields)
        values << valueText(dataset, i, connection);
    return values.join(separator);
}

} // namespace

void BuildUpsertSQL(const QString &table, const QString &alias, db::Dataset &dataset, const QString &updateColumns,
                    const QString &keyColumns, QString &sql, const db::Connection &connection)
{
    sql.clear();
    // Names are resolved before the walk, so an unknown column throws with the cursor unmoved and
    // `sql` already empty.
    const std::vector<int> updates = listedFields(updateColumns, dataset);
    const std::vector<int> keys = listedFields(keyColumns, dataset);
    const std::vector<int> written = writtenFields(table, alias, dataset);
    int key = -1;
    int storedKey = -1;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const int flags = dataset.fieldFlags(i);
        // Flags are compared whole, not bit by bit: a field carrying a further flag is neither
        // key. If several fields match, the last one counts.
        if (flags == db::Dataset::KeyField)
            key = i;
        else if (flags == (db::Dataset::KeyField | db::Dataset::HiddenField))
            storedKey = i;
    }

    for (dataset.first(); !dataset.eof(); dataset.next()) {
        // Compared as text. A stored key "A1" with a key now "A2" is a rename; a null stored key
        // means the record takes the INSERT path below.
        const bool renamed = key >= 0 && storedKey >= 0 && !dataset.field(storedKey).isNull()
            && dataset.field(storedKey).asString() != dataset.field(key).asString();
        if (renamed) {
            QStringList assignments;
            for (int i : updates)
                assignments << dataset.fieldName(i) + u'=' + valueText(dataset, i, connection);
            // WHERE TRUE lets every condition that follows start with AND, even when no other key
            // column is listed.
            sql += u'\r' + QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments.join(u", ")
                + QStringLiteral(" WHERE TRUE");
            for (int i : keys) {
                // The edited key is skipped because its new value is not in the table yet; the row
                // is found by the stored value, added last.
                if (i == key || i == storedKey)
                    continue;
                sql += QStringLiteral(" AND ") + dataset.fieldName(i) + u'=' + valueText(dataset, i, connection);
            }
            sql += QStringLiteral(" AND ") + dataset.fieldName(key) + u'='
                + valueText(dataset, storedKey, connection) + QStringLiteral(";\r");
            continue;
        }
        QStringList assignments;
        // VALUES(column) refers to the value the INSERT would have written, so each literal
        // appears in the statement only once.
        for (int i : updates)
            assignments << dataset.fieldName(i) + QStringLiteral(" = VALUES(") + dataset.fieldName(i) + u')';
        sql += u'\r' + QStringLiteral("INSERT INTO ") + table + u'(' + columnList(dataset, written, QStringLiteral(","))
            + QStringLiteral(")\rVALUES(") + valueList(dataset, written, QStringLiteral(", "), connection)
            + QStringLiteral(") ON DUPLICATE KEY UPDATE ") + assignments.join(u", ") + QStringLiteral(";\r");
    }
}

// Shares the column choice and literals of the upsert but looks at no key flags, so a renamed
// record is inserted like the others.
void BuildInsertSQL(const QString &table, const QString &alias, db::Dataset &dataset, QString &sql,
                    const db::Connection &connection)
{
    sql.clear();
    const std::vector<int> written = writtenFields(table, alias, dataset);
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        sql += u'\r' + QStringLiteral("INSERT INTO ") + table + u'(' + columnList(dataset, written, QStringLiteral(","))
            + QStringLiteral(")\rVALUES (") + valueList(dataset, written, QStringLiteral(","), connection)
            + QStringLiteral(");");
    }
}

} // namespace app
