#pragma once

// `TFMasterGolongan`: the item groups, "Master Group Barang".

#include "masterdata/MasterKode.h"

namespace masterdata {

// tm_golongan, the item groups.
const db::Table &Golongan();

class TFMasterGolongan : public TFMasterKode {
    Q_OBJECT
public:
    explicit TFMasterGolongan(QWidget *parent = nullptr);
    ~TFMasterGolongan() override;

    // F11 and F12.
    void btnImportClick();
    void btnExportClick();

    QPushButton *btnImport;
    QPushButton *btnExport;

protected:
    QString pickCode() override;
    void openPrint() override;
};

} // namespace masterdata
