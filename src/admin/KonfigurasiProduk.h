#pragma once

// `TFKonfigurasiProduk`: the savings products, "Setting Konfigurasi Produk":
// minimums, interest, fees, tax and the accounts each is booked to, of a
// product that exists in tm_produk.

#include "app/RecordForm.h"

#include <QString>

#include <vector>

namespace admin {

// tm_produk, the savings products.
const db::Table &Produk();

class TFKonfigurasiProduk : public app::RecordForm {
    Q_OBJECT
public:
    explicit TFKonfigurasiProduk(QWidget *parent = nullptr);

    void FormShow() override;
    // Enter in "Kode Produk": loads the product typed there.
    void dbKodeExit();
    // F1: the product pick list.
    void dbKodePilih();
    void btnSimpanClick() override;
    void btnHapusClick() override;

    QLineEdit *dbKode, *dbJenis, *dbNama;
    QLineEdit *dbSaldoMin, *dbSetorMin, *dbBunga, *dbAdm, *dbSaldoKenaPajak, *dbPajak;
    // The accounts: a choice among the sub-accounts, its name beside it.
    QComboBox *cbNoAkun, *cbBungaNoAkun, *cbPenutupanNoAkun, *cbTitipBungaNoAkun, *cbPinaltyNoAkun,
        *cbBiayaAdmNoAkun, *cbPajakNoAkun;
    QLabel *lblNoAkun, *lblBungaNoAkun, *lblPenutupanNoAkun, *lblTitipBungaNoAkun, *lblPinaltyNoAkun,
        *lblBiayaAdmNoAkun, *lblPajakNoAkun;

    // The working record (dmdData) holds the product loaded, whose produk_id
    // is the product a save writes, or an empty one.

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

    std::vector<Account> m_accounts;
};

} // namespace admin
