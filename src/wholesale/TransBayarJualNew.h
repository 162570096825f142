#pragma once

// `TFTransBayarJualNew`, "Pembayaran Penjualan Grosir": money received from
// a wholesale customer, allocated to the customer's open invoices (upper
// grid) and paid by the means below (cash, transfer, giro...). The menu item
// "Pembuatan" opens it with StatusForm "Buat" (a new payment), "Edit" with
// "Edit" (a stored payment chosen with F1, changed or deleted whole). The
// rules and scripts live in wholesale/PaymentScript.h; this form is the
// customer side of that design.

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"
#include "wholesale/PaymentScript.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace masterdata {
class TFlistCustomer;
}
namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace wholesale {

class TFTransBayarJualNew : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFTransBayarJualNew(QWidget *parent = nullptr);
    ~TFTransBayarJualNew() override;

    void FormShow() override;
    bool editMode() const;

    void dbNoBayarJCustomDlg();  // F1 (mode "Edit")
    void openPayment(const QString &number, bool ask = true);
    void dbKodeCustCustomDlg();  // F2 (mode "Buat")
    void dbNoJualCustomDlg();    // F3: an invoice of the customer for the allocation line
    void addMeansLine();         // F4: a means line with the first payment code
    void btnSimpanClick();       // F9
    void btnHapusClick();        // "&Nota": the current unsaved allocation line
    void XPButton1Click();       // "&K. Bayar": the current unsaved means line
    void btnHapusAllClick();     // "Hapus Semua"

    // An invoice chosen for the current allocation line (as the invoice list gives it).
    void takeInvoice(const QString &noJual, const QString &transJual, db::Currency sisa);

    QLabel *LblForm, *dbTransBayarJ, *lblF1;
    QLineEdit *dbKodeCust, *dbNamaCust, *dbAlamat, *dbKota;
    QPushButton *btnKodeCust, *btnNoBayarJ;
    QLineEdit *dbNoBayarJ;
    ui::DateEdit *dbTglBayarJ;
    QCheckBox *cbBayarOtomatis;
    QLineEdit *dbKeterangan, *dbSelisih;
    ui::DbGrid *GridScrBayarJual, *GridDetil;
    QPushButton *btnSimpan, *btnHapus, *btnHapusAll, *XPButton1, *btnKeluar;

    db::MemTable QMaster;  // the header and the working totals
    db::MemTable QScr;     // the allocations
    db::MemTable QDetail;  // the means

    const PaymentTotals &totals() const { return m_totals; }
    // The number kept between save attempts of a new payment.
    const QString &rememberedNumber() const { return m_remembered; }

private:
    db::Connection &connection();
    void build();
    void readLookups();
    void emptyPayment();
    void emptyLines();
    void showTotals();
    void scrBeforePost();
    void scrAfterPost();
    void detailBeforePost();
    void postPending(db::MemTable &table, const QString &keyField);
    PaymentDocument document();

    const PaymentSide &m_side = customerPayment();
    QString m_code;              // "Trans Bayar Jual"
    QStringList m_payCodes;      // "Kode Bayar Jual", visible ones, by subgroup
    QStringList m_banks;         // "111..." accounts of the work year
    PaymentTotals m_totals;
    QString m_remembered;
    bool m_autoPending = false;
    bool m_quiet = false;        // rows written by the form itself, not the user
    std::unique_ptr<masterdata::TFlistCustomer> m_customers;
    ui::RecordBinder m_binder{QMaster, this};
};

} // namespace wholesale
