#pragma once

// What the pick lists of sales (and purchases) and of sale returns share.
//
// The pick list of sale returns, the same frame for every kind of sale
// returned (the wholesale invoices' `TFListReturJual`, the shop's
// `TFListReturJualR`, the kit sales' `TFListReturJualRakitan`): the period
// over the return date, preset from the "Default List Filter" row
// "ListReturJual"; the return's number, date, sale and value leading the
// columns; below, the lines of the current return with their item names,
// found by the return's code and number. A member declares what is its
// own: the names, the statement, the columns that follow the first four,
// its results, and its lines where they differ.

#include "masterdata/DocumentList.h"

namespace trade {

// The quantity of a sale's or purchase's lines not yet returned, as a column
// expression over the document's row "a": `lines` is the line table
// (tr_jual_d), `code` and `number` its fields that name the document
// (TransJual, NoJual).
QString unreturnedQuantity(const QString &lines, const QString &code, const QString &number);

// `own` with the frame filled in; `lines`: the return's line table
// (tr_retjualr_d), for the lines when `own` declares no statement of them.
masterdata::DocumentListDescription saleReturnList(masterdata::DocumentListDescription own, const QString &lines);

} // namespace trade
