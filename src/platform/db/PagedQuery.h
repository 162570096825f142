#pragma once

// The rows of a statement read a page at a time as a grid reaches them, so
// that a list over a large table opens as fast as over a small one and holds
// only the rows the user has scrolled past:
//
//   db::PagedQuery rows(connection);
//   rows.open(statement);              // the first page
//   grid->setDataset(&rows);
//   if (rows.canFetchMore()) rows.fetchMore();
//
// The statement must order its rows completely (end its ORDER BY with a
// key), or pages could overlap.

#include "platform/db/Dataset.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {

class Connection;
class Query;

class PagedQuery : public Dataset {
public:
    explicit PagedQuery(Connection &connection, int pageSize = 200);
    ~PagedQuery() override;

    // Where a statement wants its page window ("LIMIT n OFFSET m") when it
    // must not simply go at the end: inside a derived table that sorts only
    // the keys before the wide rows are joined.
    static constexpr const char *kPageWindow = "/*page window*/";

    // Runs `statement` (its text with its bound values) for the first page.
    // On an error the rows read before stay. Throws db::Error.
    void open(const Query &statement);
    void close();
    // Reads the next page; false when there is none. Throws db::Error.
    bool fetchMore();
    bool canFetchMore() const { return m_more; }

    State state() const override;
    int recordCount() const override { return m_count; }
    QVariant cell(int row, int column) const override;

private:
    bool readPage();

    Connection &m_connection;
    int m_pageSize;
    QString m_sql;
    std::vector<std::unique_ptr<Query>> m_pages;
    int m_count = 0;
    bool m_more = false;
    bool m_active = false;
};

} // namespace db
