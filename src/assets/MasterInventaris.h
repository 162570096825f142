#pragma once

// `TfMasterInventaris` ("Master Inventaris"): the items of office inventory
// (tm_inventaris), and `TfMasterKendaraan` ("Master Kendaraan"): the
// inventory's vehicles (tm_kendaraan), whose code box is preset with the
// next free code after every save or delete.

#include "assets/CodeMaster.h"

class QComboBox;
class QLineEdit;

namespace ui {
class DateEdit;
}

namespace assets {

class TfMasterInventaris : public CodeMaster {
    Q_OBJECT
public:
    explicit TfMasterInventaris(QWidget *parent = nullptr);

    QLineEdit *dbNamaBrg, *dbStandarUmur;
    QComboBox *dbKelompok, *dbSatuan;

protected:
    QString pickCode() override;
    void rowLoaded() override;
};

class TfMasterKendaraan : public CodeMaster {
    Q_OBJECT
public:
    explicit TfMasterKendaraan(QWidget *parent = nullptr);

    QLineEdit *dbNamaKendaraan, *dbMerk, *dbTahun, *dbNoRangka, *dbNoMesin, *dbNoPol;
    QComboBox *dbJenisKendaraan, *dbModel;
    ui::DateEdit *dbTglPengambilan, *dbTglLunas, *dbTglPajak, *dbTglSTNK, *dbTglKIR;

protected:
    QString pickCode() override;
    void resetCode() override;
    void rowLoaded() override;
};

} // namespace assets
