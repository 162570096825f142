#include "platform/db/PagedQuery.h"

#include "platform/db/Query.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

PagedQuery::PagedQuery(Connection &connection, int pageSize)
    : m_connection(connection)
    , m_pageSize(std::max(1, pageSize))
{
}

PagedQuery::~PagedQuery() = default;

Dataset::State PagedQuery::state() const
{
    return m_active ? State::Browse : State::Inactive;
}

void PagedQuery::open(const Query &statement)
{
    std::vector<std::unique_ptr<Query>> previous;
    previous.swap(m_pages);
    m_sql = statement.expandedSql();
    m_count = 0;
    m_more = true;
    try {
        readPage();
    } catch (...) {
        // The rows read before stay: a grid showing them stays usable.
        m_pages.swap(previous);
        m_more = false;
        throw;
    }
    const Query &first = *m_pages.front();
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
    m_count = 0;
    m_more = false;
    m_active = false;
    clearStructure();
    resetCursor();
}

// A page asks for one row more than it keeps: that row says whether another
// page follows, without counting the whole result first.
bool PagedQuery::readPage()
{
    if (!m_more)
        return false;
    auto page = std::make_unique<Query>(m_connection);
    const QString window = u"LIMIT %1 OFFSET %2"_s.arg(m_pageSize + 1).arg(m_count);
    const QString marker = QString::fromLatin1(kPageWindow);
    page->setSql(m_sql.contains(marker) ? QString(m_sql).replace(marker, window) : m_sql + u'\n' + window);
    page->open();
    const int rows = std::min(page->recordCount(), m_pageSize);
    m_more = page->recordCount() > m_pageSize;
    m_count += rows;
    m_pages.push_back(std::move(page));
    return rows > 0;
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

QVariant PagedQuery::cell(int row, int column) const
{
    if (row < 0 || row >= m_count)
        return {};
    return m_pages[size_t(row / m_pageSize)]->cell(row % m_pageSize, column);
}

} // namespace db
