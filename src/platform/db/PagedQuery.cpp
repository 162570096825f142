#include "platform/db/PagedQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

#include <QLocale>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace db {

struct PagedQuery::Page {
    QString after;     // the condition this page was read under
    QString nextAfter; // the condition the page after it is read under
    QString from;      // the group condition this page was read under
    QString nextFrom;  // the group condition of the page after it
    QString value;     // the first key's value before this page (kPageValue)
    QString nextValue; // and before the page after it
    std::unique_ptr<Query> rows; // null while the page is out of memory
};

PagedQuery::PagedQuery(Connection &connection, int pageSize)
    : m_connection(connection)
    , m_pageSize(std::max(1, pageSize))
{
}

PagedQuery::~PagedQuery() = default;

void PagedQuery::setPageKeys(std::vector<PageKey> keys, bool descending)
{
    m_nextKeys = std::move(keys);
    m_nextDescending = descending;
}

void PagedQuery::setPagePrelude(QString sql)
{
    m_nextPrelude = std::move(sql);
}

void PagedQuery::setResidentPages(int pages)
{
    m_residentPages = std::max(2, pages);
}

void PagedQuery::numberInto(Connection &connection, const QString &table, const Query &keysInOrder)
{
    const QString name = quoteIdentifier(table);
    connection.exec(u"DROP TEMPORARY TABLE IF EXISTS "_s + name);
    connection.exec(u"CREATE TEMPORARY TABLE "_s + name
                    + u" (NoUrut INT NOT NULL AUTO_INCREMENT PRIMARY KEY) ENGINE=MEMORY\n"_s
                    + keysInOrder.expandedSql());
}

void PagedQuery::dropNumbered(Connection &connection, const QString &table) noexcept
{
    try {
        if (connection.isConnected())
            connection.exec(u"DROP TEMPORARY TABLE IF EXISTS "_s + quoteIdentifier(table));
    } catch (...) {
        // Gone with the session anyway.
    }
}

Dataset::State PagedQuery::state() const
{
    return m_active ? State::Browse : State::Inactive;
}

void PagedQuery::open(const Query &statement)
{
    std::vector<Page> previous;
    previous.swap(m_pages);
    std::vector<size_t> previousRecent;
    previousRecent.swap(m_recent);
    const QString previousSql = m_sql;
    QString previousPrelude = std::exchange(m_prelude, m_nextPrelude);
    const bool previousKeyset = m_keyset;
    const std::vector<int> previousKeyColumns = m_keyColumns;
    const int previousCount = m_count;
    std::vector<PageKey> previousKeys = m_keys;
    const bool previousDescending = m_descending;
    m_keys = m_nextKeys;
    m_descending = m_nextDescending;
    m_sql = statement.expandedSql();
    m_keyset = !m_keys.empty() && m_sql.contains(QLatin1StringView(kPageAfter));
    m_keyColumns.clear();
    m_count = 0;
    m_more = true;
    try {
        readPage();
    } catch (...) {
        // The rows read before stay: a grid showing them stays usable.
        m_pages.swap(previous);
        m_recent.swap(previousRecent);
        m_sql = previousSql;
        m_prelude = std::move(previousPrelude);
        m_keyset = previousKeyset;
        m_keyColumns = previousKeyColumns;
        m_count = previousCount;
        m_keys = std::move(previousKeys);
        m_descending = previousDescending;
        m_more = false;
        throw;
    }
    const Query &first = *m_pages.front().rows;
    std::vector<FieldType> types;
    QStringList origins;
    for (int i = 0; i < first.fieldCount(); ++i) {
        types.push_back(first.fieldType(i));
        origins << first.fieldOrigin(i);
    }
    setStructure(first.fieldNames(), types, origins);
    m_active = true;
    resetCursor();
}

void PagedQuery::close()
{
    m_pages.clear();
    m_recent.clear();
    m_count = 0;
    m_more = false;
    m_active = false;
    clearStructure();
    resetCursor();
}

int PagedQuery::residentPages() const
{
    return int(m_recent.size());
}

QString PagedQuery::withPageMarkers(QString sql, size_t page, const QString &after, const QString &from,
                                    const QString &value) const
{
    // A page asks for one row more than it keeps: that row says whether
    // another page follows, without counting the whole result first.
    const QString window = m_keyset
        ? u"LIMIT %1"_s.arg(m_pageSize + 1)
        : u"LIMIT %1 OFFSET %2"_s.arg(m_pageSize + 1).arg(qint64(page) * m_pageSize);
    sql.replace(QLatin1StringView(kPageWindow), window);
    if (m_keyset) {
        sql.replace(QLatin1StringView(kPageAfter), after.isEmpty() ? QString() : u" AND "_s + after);
        sql.replace(QLatin1StringView(kPageFrom), from.isEmpty() ? QString() : u" AND "_s + from);
        sql.replace(QLatin1StringView(kPageValue), value.isEmpty() ? u"NULL"_s : value);
    }
    return sql;
}

std::unique_ptr<Query> PagedQuery::readRows(size_t page, const QString &after, const QString &from,
                                            const QString &value) const
{
    if (!m_prelude.isEmpty())
        m_connection.exec(withPageMarkers(m_prelude, page, after, from, value));
    const bool windowed = m_sql.contains(QLatin1StringView(kPageWindow));
    const QString sql = withPageMarkers(windowed ? m_sql : m_sql + u'\n' + QLatin1StringView(kPageWindow), page,
                                        after, from, value);
    m_lastStatement = sql;
    auto rows = std::make_unique<Query>(m_connection);
    rows->setSql(sql);
    rows->open();
    return rows;
}

// The rows after `row` in the order of the page keys k1..kn, for last values
// v1..vn: (k1 after v1) OR (k1 = v1 AND k2 after v2) OR ... The server sorts
// NULL before every value, so "after NULL" ascending is "IS NOT NULL", and
// descending NULLs come last.
QString PagedQuery::afterCondition(const Query &rows, int row) const
{
    return keyCondition(rows, row, m_keys.size(), false);
}

// The same over the first `keys` page keys; with `inclusiveLast` the last of
// them is "at or after" its value: (k1 after v1) OR (k1 = v1 AND k2 at or
// after v2).
QString PagedQuery::keyCondition(const Query &rows, int row, size_t keys, bool inclusiveLast) const
{
    QStringList terms;
    QStringList equal;
    for (size_t i = 0; i < keys; ++i) {
        const QString &k = m_keys[i].expression;
        const QString literal = keyLiteral(rows, row, i);
        QString after;
        if (inclusiveLast && i + 1 == keys) {
            if (literal.isEmpty())
                after = m_descending ? k + u" IS NULL"_s : u"1 = 1"_s;
            else
                after = m_descending ? u"(%1 <= %2 OR %1 IS NULL)"_s.arg(k, literal) : u"%1 >= %2"_s.arg(k, literal);
        } else if (literal.isEmpty()) {
            after = m_descending ? QString() : k + u" IS NOT NULL"_s;
        } else {
            after = m_descending ? u"(%1 < %2 OR %1 IS NULL)"_s.arg(k, literal) : u"%1 > %2"_s.arg(k, literal);
        }
        if (!after.isEmpty())
            terms << (equal.isEmpty() ? after : u'(' + equal.join(u" AND "_s) + u" AND "_s + after + u')');
        equal << (literal.isEmpty() ? k + u" IS NULL"_s : u"%1 = %2"_s.arg(k, literal));
    }
    return terms.isEmpty() ? u"0 = 1"_s : u'(' + terms.join(u" OR "_s) + u')';
}

// The value of page key `key` on `row` as a literal; empty for an empty
// value. A value with no literal (a zero date) pages as an empty one.
QString PagedQuery::keyLiteral(const Query &rows, int row, size_t key) const
{
    const int column = m_keyColumns[key];
    const QVariant v = rows.cell(row, column);
    if (v.isNull())
        return {};
    const QString literal = rows.fieldType(column) == FieldType::Float
        ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
        : m_connection.literal(v);
    return literal == u"NULL" ? QString() : literal;
}

bool PagedQuery::readPage()
{
    if (!m_more)
        return false;
    Page page;
    if (!m_pages.empty()) {
        page.after = m_pages.back().nextAfter;
        page.from = m_pages.back().nextFrom;
        page.value = m_pages.back().nextValue;
    }
    page.rows = readRows(m_pages.size(), page.after, page.from, page.value);
    const Query &rows = *page.rows;
    if (m_keyset && m_keyColumns.empty()) {
        for (const PageKey &key : m_keys) {
            const int column = rows.fieldIndex(key.field);
            if (column < 0)
                throw Error::usage(u"The list has no column %1 to page by."_s.arg(key.field));
            m_keyColumns.push_back(column);
        }
    }
    const int count = std::min(rows.recordCount(), m_pageSize);
    m_more = rows.recordCount() > m_pageSize;
    if (m_keyset && count > 0) {
        page.nextAfter = afterCondition(rows, count - 1);
        if (m_keys.size() > 1)
            page.nextFrom = keyCondition(rows, count - 1, m_keys.size() - 1, true);
        page.nextValue = keyLiteral(rows, count - 1, 0);
    }
    m_count += count;
    m_pages.push_back(std::move(page));
    keepResident(m_pages.size() - 1);
    return count > 0;
}

bool PagedQuery::fetchMore()
{
    const int before = m_count;
    if (!readPage())
        return false;
    for (int row = before; row < m_count; ++row)
        notify([row](DatasetObserver &o) { o.rowInserted(row); });
    return true;
}

void PagedQuery::keepResident(size_t page) const
{
    std::erase(m_recent, page);
    m_recent.push_back(page);
    while (m_recent.size() > size_t(m_residentPages)) {
        m_pages[m_recent.front()].rows.reset();
        m_recent.erase(m_recent.begin());
    }
}

Query *PagedQuery::pageRows(size_t page) const
{
    Page &p = m_pages[page];
    if (!p.rows) {
        try {
            p.rows = readRows(page, p.after, p.from, p.value);
        } catch (const Error &) {
            return nullptr;
        }
    }
    keepResident(page);
    return p.rows.get();
}

QVariant PagedQuery::cell(int row, int column) const
{
    if (row < 0 || row >= m_count)
        return {};
    const Query *rows = pageRows(size_t(row / m_pageSize));
    const int inPage = row % m_pageSize;
    if (!rows || inPage >= std::min(rows->recordCount(), m_pageSize))
        return {};
    return rows->cell(inPage, column);
}

} // namespace db
