#pragma once

// The rows of a statement read a page at a time as a grid reaches them, so
// that a list over a large table opens as fast as over a small one:
//
//   db::PagedQuery rows(connection);
//   rows.setPageKeys({{u"a.NamaBrg"_s, u"NamaBrg"_s}, {u"a.KodeBrg"_s, u"KodeBrg"_s}});
//   rows.open(statement);              // the first page
//   grid->setDataset(&rows);
//   if (rows.canFetchMore()) rows.fetchMore();
//
// The statement must order its rows completely (end its ORDER BY with a
// key), or pages could overlap.
//
// With page keys and the kPageAfter marker in the statement's WHERE, a page
// starts after the sort values of the last row before it ("keyset" paging),
// so a page deep down the list costs what the first one does; otherwise it
// is cut with OFFSET. Only the pages read last stay in memory: a page the
// grid comes back to is read again, so memory stays flat however far the
// user scrolls.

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
    // Where a statement wants the condition that starts a page after the
    // last row read ("AND (...)"); it stands where an AND may follow, inside
    // the WHERE the page window belongs to.
    static constexpr const char *kPageAfter = "/*page after*/";
    // Where a statement whose rows come in groups (an item and its stock
    // rows, the page keys but the last naming the group) wants the condition
    // that starts at the group of the last row read: those keys at or after
    // its values. It stands in a derived table that picks the page's groups
    // (under the same key expressions, and with its own kPageWindow); the
    // outer statement, which joins the rows of those groups, holds
    // kPageAfter. So a group cut by a page boundary goes on on the next page.
    static constexpr const char *kPageFrom = "/*page from*/";
    // Where a statement wants the first page key's value on the last row
    // read, as a literal: NULL on the first page (or for an empty value).
    // It lets a statement bound an index range on another column that the
    // key follows within known limits.
    static constexpr const char *kPageValue = "/*page value*/";

    // One sort value of the statement's ORDER BY: `expression` as its WHERE
    // can name it ("a.NamaBrg") and `field`, the result column that carries
    // its value ("NamaBrg").
    struct PageKey {
        QString expression;
        QString field;
    };
    // The ORDER BY of the statements opened from now on, in its order, all
    // ascending or all `descending`. The server sorts empty values first.
    // No keys: pages are cut with OFFSET.
    void setPageKeys(std::vector<PageKey> keys, bool descending = false);
    // A statement run before every page of the statements opened from now
    // on (none when empty), its markers replaced as in the page's own: it
    // fills a temporary table of the session that the page then reads, so
    // that work a page needs twice is done once. Its values come bound.
    void setPagePrelude(QString sql);

    // For an order no index gives (a value computed from a joined row):
    // numbers the rows of `keysInOrder` in its order into the temporary
    // table `table` (NoUrut, then the statement's columns), replacing it, so
    // that the list's pages follow NoUrut. One pass over the rows when the
    // order changes instead of one per page. Throws db::Error.
    static void numberInto(Connection &connection, const QString &table, const Query &keysInOrder);
    // Drops such a table; never throws.
    static void dropNumbered(Connection &connection, const QString &table) noexcept;

    // The rows of a page.
    int pageSize() const { return m_pageSize; }
    // How many pages stay in memory at most (at least 2).
    void setResidentPages(int pages);

    // Runs `statement` (its text with its bound values) for the first page.
    // On an error the rows read before stay. Throws db::Error.
    void open(const Query &statement);
    void close();
    // Reads the next page; false when there is none. Throws db::Error.
    bool fetchMore();
    bool canFetchMore() const { return m_more; }

    State state() const override;
    int recordCount() const override { return m_count; }
    // A row of a page that left memory reads that page again; when that
    // fails the row shows empty.
    QVariant cell(int row, int column) const override;

    // The pages held in memory now, and the text of the page read last (for
    // the benchmarks and tests).
    int residentPages() const;
    const QString &lastStatement() const { return m_lastStatement; }

private:
    struct Page;

    std::unique_ptr<Query> readRows(size_t page, const QString &after, const QString &from,
                                    const QString &value) const;
    QString withPageMarkers(QString sql, size_t page, const QString &after, const QString &from,
                            const QString &value) const;
    bool readPage();
    QString afterCondition(const Query &rows, int row) const;
    QString keyLiteral(const Query &rows, int row, size_t key) const;
    QString keyCondition(const Query &rows, int row, size_t keys, bool inclusiveLast) const;
    Query *pageRows(size_t page) const;
    void keepResident(size_t page) const;

    Connection &m_connection;
    int m_pageSize;
    int m_residentPages = 8;
    QString m_sql;
    std::vector<PageKey> m_nextKeys; // for the next open()
    bool m_nextDescending = false;
    QString m_nextPrelude; // for the next open()
    QString m_prelude;     // of the open statement
    std::vector<PageKey> m_keys; // of the open statement
    bool m_descending = false;
    bool m_keyset = false;
    std::vector<int> m_keyColumns;
    mutable std::vector<Page> m_pages;
    mutable std::vector<size_t> m_recent;
    mutable QString m_lastStatement; // resident pages, most recent last
    int m_count = 0;
    bool m_more = false;
    bool m_active = false;
};

} // namespace db
