#pragma once

// The statement of a list of items with their stock rows, one row per item
// and stock row, read a page at a time (the item basket and the item search).
//
// The page's items are found on the item table alone, in the order of an
// indexed column of the item, and only then joined with their stock rows, so
// that a page costs what the first one does. An order by a value of the
// stock row numbers the listed rows in that order once
// (db::PagedQuery::numberInto) and pages follow the numbers.
//
// Aliases: `a` is tm_barang, `b` the stock row (tm_stockbrg), `k` the page's
// keys with their sort value NilaiUrut.

#include <QString>

#include <functional>

namespace db {
class Connection;
class PagedQuery;
class Query;
} // namespace db

namespace masterdata {

struct ItemStockRows {
    // The select list over a and b, without SELECT ("a.*, b.KodeGd AS kodegd").
    // It must carry b.KodeGd as `kodegd` and a.KodeBrg as `KodeBrg`.
    QString columns;
    // Conditions on the item, each line "  AND ..." (after WHERE 1=1).
    QString itemConditions;
    // The condition on a stock row with "%1" for its alias ("%1.StockAkhir > 0");
    // empty: every stock row of the item.
    QString stockCondition;
    // Items without a stock row are listed once, with empty stock columns.
    bool itemsWithoutStock = false;
    // The stock condition leaves at most one row per item.
    bool oneRowPerItem = false;
    // The order: an expression over the item (an indexed column, "a.NamaBrg"),
    // or over the stock row (`rowOrder`); empty: by item code.
    QString order;
    bool rowOrder = false;
    bool descending = false;
    // The items are read without an index for their order: for a search by a
    // part of the name, whose matches the server cannot estimate, reading the
    // order's index until a page is full costs a lookup per item when few
    // items match; a scan and a sort of the matches cost about the same
    // whatever the text.
    bool scanForOrder = false;
    // Binds the values the conditions name.
    std::function<void(db::Query &)> bind;
};

// Writes the list's statement into `statement` (with its values bound) and
// sets the page keys of `rows`. A row order first numbers the rows into the
// temporary table `numberedTable` (true is returned then; drop it with
// db::PagedQuery::dropNumbered). Throws db::Error.
bool prepareItemStockRows(const ItemStockRows &list, db::Connection &connection, db::PagedQuery &rows,
                          const QString &numberedTable, db::Query &statement);

// The statement that counts the rows the list holds under its conditions,
// with its values in place.
QString itemStockRowsCount(const ItemStockRows &list, db::Connection &connection);

} // namespace masterdata
