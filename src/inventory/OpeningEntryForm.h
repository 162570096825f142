#pragma once

// What the opening-stock forms (`TFPersediaanAwal`, `TFOpnameAwal`) share:
// the item code row with the item's name, group and warehouse beside it,
// the working record the rows are bound to, and below the buttons the list
// of opening rows with its search box. F3 refreshes the list; F4 on it, or
// a double click, takes its row into the entry; Escape on it goes back to
// the search box.

#include "inventory/ItemCodeEntry.h"
#include "inventory/SaldoAwal.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <initializer_list>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldGrid;
class FieldRows;
class MaskEdit;
} // namespace ui

namespace inventory {

class OpeningEntryForm : public ui::MdiForm {
    Q_OBJECT
public:
    ~OpeningEntryForm() override;

    // The code typed (or picked) is loaded.
    virtual void EditKodeBrg() = 0;
    virtual void RefreshGrid() = 0;
    // The list's row is taken into the entry.
    virtual void GridListDblClick() = 0;
    virtual void btnSimpanClick() = 0;
    virtual void btnHapusClick() = 0;
    virtual void btnEditClick() = 0;
    virtual void btnCetakClick() = 0;

    ui::MaskEdit *dbKode = nullptr;
    QLabel *lblNama, *lblGol, *lblGd;
    QLineEdit *edCari = nullptr;
    ui::DbGrid *GridList = nullptr;
    QPushButton *btnSimpan, *btnHapus, *btnEdit, *btnDisplay, *btnCetak, *btnKeluar;
    db::MemTable dmdData; // the working record
    db::Query QGrid;

    // The code box's mask, then the focus in it.
    void FormShow() override;

protected:
    OpeningEntryForm(QWidget *parent, const QString &objectName, const QString &title);

    // The first rows: the item code, then "Group / Gudang" (the group, the
    // warehouse and `besideWarehouse`). The form's unit box goes into
    // m_item.unit.
    void addItemRows(ui::FieldRows &rows, ui::FieldGrid &fields, QWidget *besideWarehouse = nullptr);
    // "F9 - &Simpan", "&Hapus", "F4 - &Edit", "Display" (the list refreshed),
    // "F8 - &Cetak" and "F10 - &Keluar".
    void addButtons();
    // The search box and the list of `columns` below the rows and the
    // `buttons`, `besideSearch` after the search box; the keys; the first
    // record.
    void finish(ui::FieldGrid &fields, std::initializer_list<QWidget *> buttons, std::vector<ui::Column> columns,
                QWidget *besideSearch = nullptr);
    void showCodeMask();

    // A fresh working record.
    void startRecord();
    // The entry emptied: record, code, the item beside it and its units.
    virtual void emptyEntry();
    // A code without an opening row: the item's new row, in its base unit.
    void showNewOpening();
    // The list's current row, once "<question><code>..?" is answered yes:
    // its code in the code box, the item's units read, a fresh record.
    // -1 without a row or an answer.
    int takeListRow(const QString &question);
    QVariant listCell(int row, const QString &field) const;
    // "Yakin Hapus Nama Barang '<code>'..?" answered OK.
    static bool deleteConfirmed(const QString &code);

    OpeningItemView m_item; // the item beside the code
    ui::RecordBinder m_binder{dmdData, this};
    ItemUnits m_units;
};

} // namespace inventory
