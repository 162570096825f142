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
    for (const db::Column &c : table.columns()) {
        if (!c.inserted())
            continue;
        head += (inserted.empty() ? u""_s : u", "_s) + c.name;
        inserted.push_back(&c);
    }
    head += u") VALUES "_s;
    QStringList statements;
    QString sql;
    for (const db::Table::ValueOf &value : rows) {
        if (sql.isEmpty()) {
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
            connection.appendLiteral(sql, value(*inserted[i]));
        }
        sql += u')';
        if (limit > 0 && sql.size() >= limit) {
            statements << sql + tail;
            sql.clear();
        }
    }
    if (!sql.isEmpty())
        statements << sql + tail;
    return statements;
}

QString exactUpdateSql(const db::Connection &connection, const db::Table &table, const db::Table::ValueOf &value,
                       const QStringList &columns, const QHash<QString, QString> &rules)
{
    QString sql = u"UPDATE "_s + table.qualifiedName() + u" SET "_s;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const db::Column &c = table.at(columns[i]);
        const QString literal = connection.literal(value(c));
        sql += (i ? u", "_s : u""_s) + c.name + u" = "_s;
        sql += rules.contains(c.name) ? rules.value(c.name).arg(literal) : literal;
    }
    QString where;
    for (const QString &key : table.keyNames()) {
        const db::Column &c = table.at(key);
        where += (where.isEmpty() ? u" WHERE "_s : u" AND "_s) + c.name + u" = "_s + connection.literal(value(c));
    }
    return sql + where;
}

} // namespace interbranch
