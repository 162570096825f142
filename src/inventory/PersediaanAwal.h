#pragma once

// `TFPersediaanAwal`: "Persediaan Awal", the opening stock of each item,
// entered in any of the item's units and kept per base unit.

#include "inventory/OpeningEntryForm.h"

namespace inventory {

class TFPersediaanAwal : public OpeningEntryForm {
    Q_OBJECT
public:
    explicit TFPersediaanAwal(QWidget *parent = nullptr);

    void EditKodeBrg() override;
    void btnSimpanClick() override;
    void btnHapusClick() override;
    void btnEditClick() override;
    void RefreshGrid() override;
    void GridListDblClick() override;
    void btnCetakClick() override;

    QComboBox *dbsatuan;
    QLineEdit *dbSaldoAwal, *dbHargaAvg;
    QLabel *lblSatuan;

private:
    // The fields of `source`'s `row` into the fresh working record.
    void loadRecord(db::Dataset &source, int row);
};

} // namespace inventory
