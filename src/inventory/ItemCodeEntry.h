#pragma once

// The item code entry of the opening-stock forms (`TFPersediaanAwal`,
// `TFOpnameAwal`), declared as their first field row.

#include <functional>

class QComboBox;
class QLabel;
class QString;
class QWidget;

namespace db {
class Dataset;
}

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

struct ItemUnits;

// What stands beside an opening row's code: the item's name, group and
// warehouse as the row's working record holds them, and the item's units.
struct OpeningItemView {
    QLabel *name = nullptr, *group = nullptr, *warehouse = nullptr;
    QComboBox *unit = nullptr;

    // The record's NamaBrg, KodeGol and KodeGd.
    void show(db::Dataset &record) const;
    // The item's units, `current` chosen (none when it is not one of them).
    void showUnits(const ItemUnits &units, const QString &current) const;
    void clear() const;
};

} // namespace inventory
