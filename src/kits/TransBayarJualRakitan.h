#pragma once

// `TFTransBayarJualRakitan`, "Pembayaran Penjualan Rakitan": a customer's
// payment of kit sales, the invoice grid above (F3: the customer's open kit
// sales) and the means of payment below; the two totals must agree. The
// arithmetic, the checks, the save and the deletes are kits/KitPaymentStore's.

#include "kits/KitPaymentStore.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/RecordBinder.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace kits {

class TFTransBayarJualRakitan : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransBayarJualRakitan(QWidget *parent = nullptr);
    ~TFTransBayarJualRakitan() override;

    void btnSimpanClick();
    void Hapus();          // the means grid's "Hapus" and the "&Hapus" button
    void HapusScrClick();  // the invoice grid's "Hapus"
    void btnHapusAllClick();
    void EditNoBayarJ();
    void dbNoBayarJCustomDlg();  // F1
    void dbKodeCustCustomDlg();  // F2
    void pickSale();             // F3
    void meansDropDown(const QString &field);  // F4 the payment codes, F5 the currencies

    QLabel *lblTrans;
    QLineEdit *dbNoBayarJ;
    QPushButton *btnNoBayarJ;
    ui::DateEdit *dbTglBayarJ;
    QCheckBox *cbBayarOtomatis;
    QLineEdit *dbKodeCust, *dbNamaCust, *dbAlamat, *dbKota, *dbKeterangan;
    ui::DbGrid *GridScrBayarJual, *GridDetil;
    QLabel *lblSelisih;
    QPushButton *btnSimpan, *btnHapus, *btnHapusAll, *btnKeluar;
    db::MemTable dmdScrBayarJual, dmdDetil;
    db::MemTable dmdMaster; // the header's working record

    // The payment as the screen shows it (the grids' rows and the header).
    const KitPayment &payment() const { return m_payment; }
    KitPaymentSettings settings() const;

protected:
    void FormShow() override;

private:
    void collect();
    void showCustomer();
    void showPayment(const KitPayment &payment);
    void invoicePosted();
    void reset();
    void reload();

    ui::RecordBinder m_binder{dmdMaster, this};
    KitPayment m_payment;
    app::DrawnNumber m_drawn; // the number of the new payment on the screen, until it is stored
    QString m_transCode;
    QStringList m_kodeBayar;
    QStringList m_valas;
    QHash<QString, db::Currency> m_rates;
    QString m_kasAccount;
    bool m_saving = false;
};

} // namespace kits
