#pragma once

// `TFKonfigurasi`: the company row, "Setting Konfigurasi": the office
// address, the signers of the accounting reports and the account-code
// lengths and special accounts of mKonfigurasi (row 1). Saving refreshes the
// main window's company address and town.

#include "app/RecordForm.h"

namespace admin {

// mKonfigurasi, the company row; the columns this form does not edit are
// kept by others.
const db::Table &Konfigurasi();

class TFKonfigurasi : public app::RecordForm {
    Q_OBJECT
public:
    explicit TFKonfigurasi(QWidget *parent = nullptr);

    void FormShow() override;
    void btnSimpanClick() override;
    void btnHapusClick() override;

    // "Setting Alamat Kantor"
    QLineEdit *dbAlamatKantor, *dbKotaTdTgn, *dbTelepon;
    // "Setting Tanda Tangan"
    QLineEdit *dbJbtNeraca, *dbNmNeraca, *dbJbtRugiLaba, *dbNmRugiLaba;
    QLineEdit *dbJbtJurnal, *dbNmJurnal, *dbJbtBukuBesar, *dbNmBukuBesar;
    // "Setting Perkiraan"
    QLineEdit *dbPanjangKodePerk, *dbPanjangSubKodePerk;
    QLineEdit *dbPerkiraanSHUThnLalu, *dbPerkiraanSHUThnBerjalan, *dbPerkiraanTaksiranPajak;
    // The row id of the loaded row (hidden); empty when there is none.
    QLineEdit *edIdKonfigurasi;
    // The branch picker and its caption, hidden.
    ui::LookupCombo *cbCabang;
    QLabel *lblCabang;

private:
    void emptyRecord();
};

} // namespace admin
