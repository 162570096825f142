#pragma once

// The payment entry of both sides: money received from a wholesale customer
// (`wholesale::TFTransBayarJualNew`, "Pembayaran Penjualan Grosir") or paid to a
// supplier (`purchasing::TFTransBayarBeliNew`), allocated to the partner's
// open documents (upper grid) and paid by the means below (cash, transfer,
// giro...). The menu item "Pembuatan" opens it with StatusForm "Buat" (a new
// payment), "Edit" with "Edit" (a stored payment chosen with F1, changed or
// deleted whole). The rules and scripts live in trade/PaymentScript.h;
// `PaymentForm` is the one form, a side's subclass gives its lists.

#include "app/DocumentForm.h"
#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/RecordBinder.h"
#include "trade/PaymentScript.h"

#include <QString>
#include <QStringList>

namespace trade {

// What differs on the screen between the sides.
struct PaymentFormSide {
    const trade::PaymentSide &(*side)();
    QString objectName;        // "FTransBayarJualNew"
    QString title;             // "Pembayaran Penjualan Grosir" (window)
    QString caption;           // "Pembayaran Penjualan Grosir" (title label; "Edit " before it in mode "Edit")
    QString partnerWord;       // "Customer": the group, "Kode Customer Diisi Dulu ..!"
    QString documentWord;      // "Penjualan": the questions
    QString documentGroup;     // "Nota Penjualan": the allocation grid's group title
    QString documentNumberWord; // "No JualGrosir": the question of "Hapus Semua" in mode "Buat"
    // Object names of the widgets named after the side's columns.
    QString partnerBox, partnerButton, numberBox, numberButton, numberCode, dateBox, allocationGrid;
    // The purchase side: both sides of the payment must have the same whole
    // amount (else the two-decimal difference must be zero), and a new
    // payment's question names the (empty) number box.
    bool floorCheck = false;
    // A typed partner code finds only active partners (as the supplier list
    // offers them); else any partner of the code.
    bool activePartnersOnly = false;
};

// A partner as the partner list gives it.
struct PaymentPartner {
    QString code, name, address, city;
};

class PaymentForm : public app::DocumentForm {
    Q_OBJECT
public:
    ~PaymentForm() override;

    void FormShow() override;

    void dbNoBayarJCustomDlg();  // F1 (mode "Edit")
    void openPayment(const QString &number, bool ask = true);
    void dbKodeCustCustomDlg();  // F2 (mode "Buat")
    // A partner code typed into the box, when it is left: a known one is
    // taken (the lines emptied), an unknown one refused; false when refused.
    bool dbKodeCustExit();
    void dbNoJualCustomDlg();    // F3: a document of the partner for the allocation line
    void dbKodeBayarDropDown();  // F4: the payment codes of the means line, dropped down
    void newAllocationLine();    // Down on the last filled line, Insert: a line for the next document
    void btnSimpanClick();       // F9
    void btnHapusClick();        // "&Nota": the current unsaved allocation line
    void XPButton1Click();       // "&K. Bayar": the current unsaved means line
    void btnHapusAllClick();     // "Hapus Semua"

    // A document chosen for the current allocation line (as the document list
    // gives it, with its open amount there).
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

    const trade::PaymentTotals &totals() const { return m_totals; }
    // The number kept between save attempts of a new payment.
    const QString &rememberedNumber() const { return m_drawn.number(); }

protected:
    PaymentForm(const PaymentFormSide &formSide, QWidget *parent);
    // The side's lists: a partner (empty code: none), a stored payment's
    // number, a document of `partner` with its code and open amount (empty
    // number: none).
    virtual PaymentPartner choosePartner() = 0;
    virtual QString choosePayment() = 0;
    struct ChosenDocument {
        QString number, code;
        db::Currency sisa;
    };
    virtual ChosenDocument chooseDocument(const QString &partner) = 0;
    // Why a chosen document may not be settled here; empty: it may.
    virtual QString documentRefusal(const QString &number);
    // The open amount an allocation line shows for a chosen document.
    virtual db::Currency documentOpenAmount(const QString &number, db::Currency listSisa);

private:
    // After a new payment is stored: the same partner's next one.
    void nextPayment();
    void build();
    void readLookups();
    void emptyPayment();
    void emptyLines();
    void takePartner(const PaymentPartner &partner);
    // A partner typed into the box, as the list would give it (empty code:
    // unknown, or not one the list offers).
    PaymentPartner partnerByCode(const QString &code);
    void showTotals();
    void scrBeforePost();
    void scrAfterPost();
    void detailBeforePost();
    void dropBlankAllocations();
    trade::PaymentDocument document();

    const PaymentFormSide &m_form;
    const trade::PaymentSide &m_side;
    QString m_code;              // "Trans Bayar Jual"
    QStringList m_payCodes;      // "Kode Bayar Jual", visible ones, by subgroup
    QStringList m_banks;         // "111..." accounts of the work year
    trade::PaymentTotals m_totals;
    app::DrawnNumber m_drawn; // the number of the new payment on the screen, until it is stored
    QString m_partnerCode;       // the partner whose name the form shows
    bool m_autoPending = false;
    ui::RecordBinder m_binder{QMaster, this};
};

} // namespace trade
