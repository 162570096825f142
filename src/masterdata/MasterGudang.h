#pragma once

// `TFMasterGudang`: the warehouses, "Master Gudang".

#include "masterdata/MasterKode.h"

namespace masterdata {

// tm_gudang, the branch's warehouses.
const db::Table &Gudang();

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
