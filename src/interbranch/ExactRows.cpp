/*
 * Builds INSERT and UPDATE texts from a table's description, taking each value from a callback
 * that is asked column by column. The multi-row insert is the core; the one-row and the IGNORE
 * forms are made from its result. onDuplicateUpdate only yields a tail to pass to an insert.
 * Nothing is executed here: the connection serves to write the literals.
 */
#include "interbranch/ExactRows.h"

#include "platform/db/Connection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace interbranch {

QStringList exactInsertSql(const db::Connection &connection, const db::Table &table,
                           const std::vector<db::Table::ValueOf> &rows, const QString &tail, qsizetype limit)
{
    QString head = u"INSERT INTO "_s + table.qualifiedName() + u" ("_s;
    std::vector<const db::Column *> inserted;
    // The names in the head and the `inserted` list grow together, so the values written below
    // fall in the same order as the column names.
    for (const db::Column &c : table.columns()) {
        if (!c.inserted() && !c.is(db::Column::StampedOnInsert))
            continue;
        head += (inserted.empty() ? u""_s : u", "_s) + c.name;
        inserted.push_back(&c);
    }
    head += u") VALUES "_s;
    QStringList statements;
    QString sql;
    for (const db::Table::ValueOf &value : rows) {
        if (sql.isEmpty()) {
            // Room is reckoned at 256 characters a row, capped by the limit, plus 1024. Ten rows
            // without a limit reserve 2560 + 1024 = 3584; with a limit of 1000 they reserve 2024.
            sql.reserve((limit > 0 ? std::min(limit, qsizetype(rows.size()) * 256) : qsizetype(rows.size()) * 256)
                        + 1024);
            sql += head;
            sql += u'(';
        } else {
            sql += u",\n("_s;
        }
        for (size_t i = 0; i < inserted.size(); ++i) {
            if (i)
                sql += u", "_s;
            // The stamp is tested first, so such a column takes the server's time and the callback
            // is not asked for it.
            if (inserted[i]->is(db::Column::StampedOnInsert))
                sql += u"NOW()"_s;
            else
                connection.appendLiteral(sql, value(*inserted[i]));
        }
        sql += u')';
        // The length is tested after a whole row and without the tail, so a statement may pass the
        // limit but a row is never split. With a limit of 1000, a text of 990 still takes a row of
        // 80 and ends at 1070.
        if (limit > 0 && sql.size() >= limit) {
            statements << sql + tail;
            sql.clear();
        }
    }
    // Writes out the last, unfilled statement; with no rows at all the list stays empty.
    if (!sql.isEmpty())
        statements << sql + tail;
    return statements;
}

QString exactInsertSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &row,
                       const QString &tail)
{
    // One row gives exactly one statement, so the first element exists.
    return exactInsertSql(connection, table, std::vector<db::Table::ValueOf>{row}, tail).constFirst();
}

QString exactInsertIgnoreSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &row)
{
    // The six characters replaced are the word INSERT that opens the head.
    return exactInsertSql(connection, table, row).replace(0, 6, u"INSERT IGNORE"_s);
}

QString onDuplicateUpdate(const db::Table &table, const QStringList &columns)
{
    // `columns` must name at least one column, or the tail ends after UPDATE.
    QString sql = u" ON DUPLICATE KEY UPDATE "_s;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString &name = table.at(columns[i]).name;
        sql += (i ? u", "_s : u""_s) + name + u" = VALUES("_s + name + u')';
    }
    return sql;
}

QString exactUpdateSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &value,
                       const QStringList &columns, const QHash<QString, QString> &rules)
{
    QString sql = u"UPDATE "_s + table.qualifiedName() + u" SET "_s;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const db::Column &c = table.at(columns[i]);
        const QString literal = connection.literal(value(c));
        sql += (i ? u", "_s : u""_s) + c.name + u" = "_s;
        // A rule such as "Jml + %1" with the value 2.5 gives "Jml = Jml + 2.5"; a column without a
        // rule takes the plain literal.
        sql += rules.contains(c.name) ? rules.value(c.name).arg(literal) : literal;
    }
    QString where;
    // The key comes from the same callback as the new values, so the row must still be stored
    // under that key. The table needs key columns, since they alone make the WHERE.
    for (const QString &key : table.keyNames()) {
        const db::Column &c = table.at(key);
        where += (where.isEmpty() ? u" WHERE "_s : u" AND "_s) + c.name + u" = "_s + connection.literal(value(c));
    }
    return sql + where;
}

} // namespace interbranch
