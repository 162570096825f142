#pragma once

// What the damaged goods, the warehouse transfer and the stock correction
// forms do alike on screen: the item list limited to a warehouse's stock,
// and "Hapus" of a line by its number.

#include "inventory/StockCommon.h"

#include <QString>

#include <functional>

class QLineEdit;

namespace db {
class MemTable;
}
namespace masterdata {
class TFlistBarang;
}

namespace inventory {

// Shows the item list with the stock of `warehouse` (none: the list's own
// choice); true when an item was chosen (list.KodeBrg and the rest).
bool pickItem(masterdata::TFlistBarang &list, const QString &warehouse);

// "Hapus" of a document whose lines are deleted one by one: in mode Buat
// the current line leaves the grid once the user agrees; in mode Edit
// `remove` deletes the line of the current row's ItemDet (0 when the grid
// is empty) of the document in `number`, asking with `confirm`, and the
// document is loaded again by `reload`.
using RemoveStockLine = std::function<StockDeleteResult(const QString &number, int itemDet, const Confirm &confirm)>;
void removeStockLine(bool editMode, QLineEdit *number, db::MemTable &lines, const RemoveStockLine &remove,
                     const std::function<void()> &reload);

} // namespace inventory
