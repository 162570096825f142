#include "app/SharedRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// QString::compare ignoring case; plain ASCII codes are ordered by their
// lower-case characters, then by length, as it orders them.
int compareCodes(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y) // the plain texts before are equal: this decides
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.compare(b, Qt::CaseInsensitive);
}

// A code to lock, trimmed; an empty one is none. The same code twice (case
// ignored) is locked once: lockStatement drops the later one.
void addCode(QStringList &codes, const QString &code)
{
    const QString c = code.trimmed();
    if (!c.isEmpty())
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
    // Sorted keeping the order of equal codes, the first of them kept: one
    // sort of a save's hundred items rather than each compared with each.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const QString &a, const QString &b) { return compareCodes(a, b) < 0; });
    codes.erase(std::unique(codes.begin(), codes.end(),
                            [](const QString &a, const QString &b) { return compareCodes(a, b) == 0; }),
                codes.end());
    QString sql;
    sql.reserve(64 + 3 * key.size() + table.size() + codes.size() * 16);
    sql += u"SELECT "_s + key + u" FROM "_s + table + u" WHERE "_s + key + u" IN ("_s;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0)
            sql += u", ";
        connection.appendQuoted(sql, codes[i]);
    }
    sql += u") ORDER BY "_s + key + u" FOR UPDATE;"_s;
    return sql;
}

} // namespace

QStringList lockStatements(db::Connection &connection, const SharedRows &rows)
{
    QStringList partners, items;
    for (const QString &p : rows.partners)
        addCode(partners, p);
    for (const QString &i : rows.items)
        addCode(items, i);
    const SharedRows::Stored &s = rows.stored;
    if (!s.header.isEmpty() && !s.number.isEmpty()) {
        if (!rows.partnerTable.isEmpty()) {
            for (const QString &p : storedCodes(
                     connection, u"SELECT %1 FROM %2 WHERE %3 = :No"_s.arg(rows.partnerKey, s.header, s.numberField),
                     s.number))
                addCode(partners, p);
        }
        if (!s.lines.isEmpty()) {
            for (const QString &i : storedCodes(
                     connection, u"SELECT DISTINCT KodeBrg FROM %1 WHERE %2 = :No"_s.arg(s.lines, s.numberField),
                     s.number))
                addCode(items, i);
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

void postLockShared(db::Connection &connection, const SharedRows &rows)
{
    const QStringList statements = lockStatements(connection, rows);
    if (!statements.isEmpty())
        connection.post(statements.join(u'\n'));
}

} // namespace app
