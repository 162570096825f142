#pragma once

// `TFMasterSupplier` ("Master Supplier"): the suppliers, one at a time. The
// supplier being edited lives in the one-record working table `dmdData`.

#include "masterdata/PartnerMaster.h"

class QComboBox;

namespace masterdata {

// tm_supplier, the suppliers. Only the columns this form keeps are written;
// the balance, the accounts and the purchase defaults belong to the payables
// routines and the forms that own them.
const db::Table &Supplier();

class TFMasterSupplier : public PartnerMaster {
    Q_OBJECT
public:
    explicit TFMasterSupplier(QWidget *parent = nullptr);
    ~TFMasterSupplier() override;

    // Reads the supplier types, the code mask and the city list.
    void FormShow() override;
    // Enter in the code box, or a code picked from the list: loads it.
    void EditKodeSupp();
    // F1 or the list button: the supplier pick list.
    void dbKodeCustomDlg();
    void btnSimpanClick(); // F9
    void btnCetakClick(); // F8

    QLineEdit *dbAlamat;
    QComboBox *cbKota;
    QLineEdit *dbTelp;
    QLineEdit *dbFax;
    QLineEdit *dbEmail;
    QLineEdit *dbWebPage;
    QComboBox *cbSuppType;
    QLineEdit *dbKeterangan;

private:
    void build();
    void fillCities();
};

} // namespace masterdata
