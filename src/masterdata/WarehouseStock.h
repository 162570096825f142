#pragma once

// The stock rows of the items (tm_stockbrg: one row per item and warehouse).
// The stock movements keep their quantities; a row is started for an item
// that reaches a warehouse it was never kept in.

#include "platform/db/Table.h"

namespace masterdata {

// tm_stockbrg, keyed by item and warehouse.
const db::Table &warehouseStock();

} // namespace masterdata
