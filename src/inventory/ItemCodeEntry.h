#pragma once

// The item code entry of the opening-stock forms (`TFPersediaanAwal`,
// `TFOpnameAwal`), declared as their first field row.

#include <functional>

class QLabel;
class QWidget;

namespace ui {
class FieldRows;
class MaskEdit;
} // namespace ui

namespace inventory {

// "Kode Barang": typed in capitals, as long as an opening row's code; F1 in
// it and "..." (btnPilihBarang) choose an item from the item list and
// `load` it, Enter loads the code typed, and in barcode mode a scanned code
// (more than 12 characters) loads as it arrives. `name` stands beside it.
ui::MaskEdit *itemCodeRow(QWidget *form, ui::FieldRows &rows, QLabel *name, const std::function<void()> &load);

} // namespace inventory
