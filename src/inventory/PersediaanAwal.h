#pragma once

// `TFPersediaanAwal`: "Persediaan Awal", the opening stock of each item,
// entered in any of the item's units and kept per base unit.

#include "inventory/ItemCodeEntry.h"
#include "inventory/SaldoAwal.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
class MaskEdit;
} // namespace ui

namespace inventory {

class TFPersediaanAwal : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFPersediaanAwal(QWidget *parent = nullptr);
    ~TFPersediaanAwal() override;

    void EditKodeBrg();
    void btnSimpanClick();
    void btnHapusClick();
    void btnEditClick();
    void RefreshGrid();
    void GridListDblClick();
    void btnCetakClick();

    ui::MaskEdit *dbKode;
    QComboBox *dbsatuan;
    QLineEdit *dbSaldoAwal, *dbHargaAvg, *edCari;
    QLabel *lblNama, *lblGol, *lblGd, *lblSatuan;
    QPushButton *btnSimpan, *btnHapus, *btnEdit, *btnDisplay, *btnCetak, *btnKeluar;
    ui::DbGrid *GridList;
    db::MemTable dmdData; // the working record
    db::Query QGrid;

protected:
    void FormShow() override;

private:
    void emptyEntry();
    OpeningItemView m_item; // the item beside the code
    void loadRecord(db::Dataset &source, int row);
    ui::RecordBinder m_binder{dmdData, this};
    ItemUnits m_units;
};

} // namespace inventory
