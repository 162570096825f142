#pragma once

// `TFMasterSupplier` ("Master Supplier"): the suppliers, one at a time. The
// supplier being edited lives in the one-record working table `dmdData`.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
class Table;
}
namespace ui {
class MaskEdit;
}

namespace masterdata {

// tm_supplier, the suppliers. Only the columns this form keeps are written;
// the balance, the accounts and the purchase defaults belong to the payables
// routines and the forms that own them.
const db::Table &Supplier();

class TFMasterSupplier : public ui::MdiForm {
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
    void btnHapusClick();
    void btnCetakClick(); // F8
    void btnKeluarClick(); // F10

    // The working record.
    db::MemTable dmdData;

    ui::MaskEdit *dbKode;
    QPushButton *btnList;
    QLineEdit *dbNama;
    QCheckBox *cbPPN;
    QTabWidget *PageControl;
    QLineEdit *dbAlamat;
    QComboBox *cbKota;
    QLineEdit *dbTelp;
    QLineEdit *dbFax;
    QLineEdit *dbEmail;
    QLineEdit *dbWebPage;
    QComboBox *cbSuppType;
    QCheckBox *cbAktif;
    QCheckBox *cbMutasi;
    QLineEdit *dbKeterangan;
    QPushButton *btnKeluar;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;
    QPushButton *btnCetak;

    // The stored row the working record was loaded from; empty for a new
    // supplier, after "No" to the load question, and after a save or delete.
    const QString &loadedCode() const { return m_loadedCode; }

private:
    db::Connection &connection();
    void build();
    void fillCities();
    // An empty record: a new supplier starts active, not a branch transfer.
    void startEmptyRecord();
    // After a save (either answer) or a delete.
    void clearForm();

    ui::RecordBinder m_binder{dmdData, this};
    QString m_loadedCode;
};

} // namespace masterdata
