#pragma once

// `TFKonfigurasiProduk`: the savings products, "Setting Konfigurasi Produk":
// minimums, interest, fees, tax and the accounts each is booked to, of a
// product that exists in tm_produk.

#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldRows;
}

namespace db {
class Table;
}

namespace admin {

// tm_produk, the savings products.
const db::Table &Produk();

class TFKonfigurasiProduk : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFKonfigurasiProduk(QWidget *parent = nullptr);

    void FormShow() override;
    // Enter in "Kode Produk": loads the product typed there.
    void dbKodeExit();
    // F1: the product pick list.
    void dbKodePilih();
    void btnSimpanClick();
    void btnHapusClick();
    void btnKeluarClick();

    QLineEdit *dbKode, *dbJenis, *dbNama;
    QLineEdit *dbSaldoMin, *dbSetorMin, *dbBunga, *dbAdm, *dbSaldoKenaPajak, *dbPajak;
    // The accounts: a choice among the sub-accounts, its name beside it.
    QComboBox *cbNoAkun, *cbBungaNoAkun, *cbPenutupanNoAkun, *cbTitipBungaNoAkun, *cbPinaltyNoAkun,
        *cbBiayaAdmNoAkun, *cbPajakNoAkun;
    QLabel *lblNoAkun, *lblBungaNoAkun, *lblPenutupanNoAkun, *lblTitipBungaNoAkun, *lblPinaltyNoAkun,
        *lblBiayaAdmNoAkun, *lblPajakNoAkun;
    QPushButton *btnHapus, *btnSimpan, *btnKeluar;

    // The working record: the product loaded (its produk_id is the product
    // a save writes), or an empty one.
    db::MemTable dmdData;

private:
    struct Account {
        QComboBox *combo;
        QLabel *name;
        bool digitsOnly;
    };

    // An account list with its name beside it, declared as a row.
    QComboBox *account(ui::FieldRows &rows, const QString &caption, const QString &field, QLabel *&name,
                       bool digitsOnly = false);
    void emptyRecord();

    ui::RecordBinder m_binder{dmdData, this};
    std::vector<Account> m_accounts;
};

} // namespace admin
