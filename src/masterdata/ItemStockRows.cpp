#include "masterdata/ItemStockRows.h"

#include "platform/db/Connection.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

QString stockJoin(const ItemStockRows &list, const QString &item)
{
    QString join = (list.itemsWithoutStock ? u"LEFT JOIN"_s : u"JOIN"_s) + u" tm_stockbrg b ON b.KodeBrg = "_s + item;
    if (!list.stockCondition.isEmpty())
        join += u" AND "_s + list.stockCondition.arg(u"b"_s);
    return join;
}

// The items the list shows, with their sort value: the rows a page's items
// are picked from.
QString listedItems(const ItemStockRows &list)
{
    const QString order = list.order.isEmpty() ? u"a.KodeBrg"_s : list.order;
    QString sql = u"SELECT a.KodeBrg, "_s + order + u" AS NilaiUrut FROM tm_barang a"_s
        + (list.scanForOrder ? u" USE INDEX FOR ORDER BY ()"_s : QString()) + u" WHERE 1=1\n"_s + list.itemConditions;
    if (!list.itemsWithoutStock) {
        // An item is picked only when a stock row joins it, so that a page
        // of items gives at least one row each.
        sql += u"  AND EXISTS (SELECT 1 FROM tm_stockbrg s WHERE s.KodeBrg = a.KodeBrg"_s;
        if (!list.stockCondition.isEmpty())
            sql += u" AND "_s + list.stockCondition.arg(u"s"_s);
        sql += u")\n"_s;
    }
    return sql;
}

} // namespace

bool prepareItemStockRows(const ItemStockRows &list, db::Connection &connection, db::PagedQuery &rows,
                          const QString &numberedTable, db::Query &statement)
{
    const QString dir = list.descending ? u" DESC"_s : QString();
    const QString pageAfter = QString::fromLatin1(db::PagedQuery::kPageAfter);
    const QString pageWindow = QString::fromLatin1(db::PagedQuery::kPageWindow);
    const QString pageFrom = QString::fromLatin1(db::PagedQuery::kPageFrom);
    QString sql;
    bool numbered = false;
    if (list.rowOrder) {
        // A value of the stock row has no index: the rows are put in its
        // order once, numbered, and the pages follow the numbers.
        db::Query keysInOrder(connection);
        keysInOrder.setSql(u"SELECT a.KodeBrg, b.KodeGd, "_s + list.order + u" AS NilaiUrut\nFROM tm_barang a\n"_s
                           + stockJoin(list, u"a.KodeBrg"_s) + u"\nWHERE 1=1\n"_s + list.itemConditions
                           + u"ORDER BY NilaiUrut"_s + dir + u", a.KodeBrg"_s + dir + u", b.KodeGd"_s + dir);
        if (list.bind)
            list.bind(keysInOrder);
        db::PagedQuery::numberInto(connection, numberedTable, keysInOrder);
        numbered = true;
        rows.setPageKeys({{u"k.NoUrut"_s, u"NoUrut"_s}});
        sql = u"SELECT "_s + list.columns + u", k.NilaiUrut, k.NoUrut\nFROM "_s + db::quoteIdentifier(numberedTable)
            + u" k\nJOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"
              "LEFT JOIN tm_stockbrg b ON b.KodeBrg = k.KodeBrg AND b.KodeGd = k.KodeGd\nWHERE 1=1 "_s
            + pageAfter + u"\nORDER BY k.NoUrut\n"_s + pageWindow;
    } else if (list.oneRowPerItem) {
        // A page is found on the items' codes and sort values alone, after
        // the last row read; only that page's items are read whole.
        rows.setPageKeys({{u"k.NilaiUrut"_s, u"NilaiUrut"_s}, {u"k.KodeBrg"_s, u"KodeBrg"_s}}, list.descending);
        sql = u"SELECT "_s + list.columns + u", k.NilaiUrut\nFROM (SELECT k.KodeBrg, k.NilaiUrut FROM (\n"_s
            + listedItems(list) + u") k\n  WHERE 1=1 "_s + pageAfter + u"\n  ORDER BY k.NilaiUrut"_s + dir
            + u", k.KodeBrg"_s + dir + u"\n  "_s + pageWindow + u") k\nJOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"_s
            + stockJoin(list, u"k.KodeBrg"_s) + u"\nORDER BY k.NilaiUrut"_s + dir + u", k.KodeBrg"_s + dir;
    } else {
        // Several rows per item: a page's items start at the item of the
        // last row read (its further stock rows follow on this page), one
        // more item than a page holds rows, so that the rows after them
        // tell whether another page follows.
        rows.setPageKeys({{u"k.NilaiUrut"_s, u"NilaiUrut"_s}, {u"k.KodeBrg"_s, u"KodeBrg"_s},
                          {u"b.KodeGd"_s, u"kodegd"_s}},
                         list.descending);
        sql = u"SELECT "_s + list.columns + u", k.NilaiUrut\nFROM (SELECT k.KodeBrg, k.NilaiUrut FROM (\n"_s
            + listedItems(list) + u") k\n  WHERE 1=1 "_s + pageFrom + u"\n  ORDER BY k.NilaiUrut"_s + dir
            + u", k.KodeBrg"_s + dir + u"\n  LIMIT "_s + QString::number(rows.pageSize() + 2)
            + u") k\nJOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"_s + stockJoin(list, u"k.KodeBrg"_s)
            + u"\nWHERE 1=1 "_s + pageAfter + u"\nORDER BY k.NilaiUrut"_s + dir + u", k.KodeBrg"_s + dir
            + u", b.KodeGd"_s + dir + u'\n' + pageWindow;
    }
    statement.setSql(sql);
    if (list.bind)
        list.bind(statement);
    return numbered;
}

QString itemStockRowsCount(const ItemStockRows &list, db::Connection &connection)
{
    db::Query q(connection);
    q.setSql(u"SELECT COUNT(*) FROM tm_barang a\n"_s + stockJoin(list, u"a.KodeBrg"_s) + u"\nWHERE 1=1\n"_s
             + list.itemConditions);
    if (list.bind)
        list.bind(q);
    return q.expandedSql();
}

} // namespace masterdata
