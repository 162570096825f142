#pragma once

// `TFMasterGudang`: the warehouses, "Master Gudang".

#include "masterdata/MasterKode.h"

namespace masterdata {

class TFMasterGudang : public TFMasterKode {
    Q_OBJECT
public:
    explicit TFMasterGudang(QWidget *parent = nullptr);
    ~TFMasterGudang() override;

protected:
    QString pickCode() override;
    void openPrint() override;
};

} // namespace masterdata
