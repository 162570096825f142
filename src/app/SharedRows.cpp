#include "app/SharedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

namespace {

void addDistinct(QStringList &codes, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return;
    for (const QString &known : codes) {
        if (known.compare(c, Qt::CaseInsensitive) == 0)
            return;
    }
    codes << c;
}

// The first column of every row of `sql` (its :No bound to the number).
QStringList storedCodes(db::Connection &connection, const QString &sql, const QString &number)
{
    QStringList codes;
    db::Query q(connection, sql);
    q.bind(u"No"_s, number);
    q.open();
    for (q.first(); !q.eof(); q.next())
        codes << q.field(0).asString();
    return codes;
}

// One locking read over the keys: the server walks the key in order, so it
// locks them in key order whatever order the list has.
QString lockStatement(db::Connection &connection, const QString &table, const QString &key, QStringList codes)
{
    std::sort(codes.begin(), codes.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList literals;
    for (const QString &c : codes)
        literals << connection.quote(c);
    return u"SELECT %2 FROM %1 WHERE %2 IN (%3) ORDER BY %2 FOR UPDATE;"_s.arg(table, key, literals.join(u", "_s));
}

} // namespace

QStringList lockStatements(db::Connection &connection, const SharedRows &rows)
{
    QStringList partners, items;
    for (const QString &p : rows.partners)
        addDistinct(partners, p);
    for (const QString &i : rows.items)
        addDistinct(items, i);
    const SharedRows::Stored &s = rows.stored;
    if (!s.header.isEmpty() && !s.number.isEmpty()) {
        if (!rows.partnerTable.isEmpty()) {
            for (const QString &p : storedCodes(
                     connection, u"SELECT %1 FROM %2 WHERE %3 = :No"_s.arg(rows.partnerKey, s.header, s.numberField),
                     s.number))
                addDistinct(partners, p);
        }
        if (!s.lines.isEmpty()) {
            for (const QString &i : storedCodes(
                     connection, u"SELECT DISTINCT KodeBrg FROM %1 WHERE %2 = :No"_s.arg(s.lines, s.numberField),
                     s.number))
                addDistinct(items, i);
        }
    }
    QStringList statements;
    if (!rows.partnerTable.isEmpty() && !partners.isEmpty())
        statements << lockStatement(connection, rows.partnerTable, rows.partnerKey, partners);
    if (!items.isEmpty())
        statements << lockStatement(connection, u"tm_barang"_s, u"KodeBrg"_s, items);
    return statements;
}

void lockShared(db::Connection &connection, const SharedRows &rows)
{
    const QStringList statements = lockStatements(connection, rows);
    if (!statements.isEmpty())
        connection.exec(statements.join(u'\n'));
}

} // namespace app
