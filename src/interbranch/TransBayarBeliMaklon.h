#pragma once

// `TFTransBayarBeliMaklon`, "Pembayaran Pembelian Maklon": the payment of the
// processing unit's invoices (this branch's toll receipts) by the branch's
// division or a supplier, with its means of payment. The arithmetic, the
// checks and the scripts are interbranch/MaklonStore's.

#include "interbranch/MaklonStore.h"

#include "app/DocumentForm.h"

namespace interbranch {

class TFTransBayarBeliMaklon : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransBayarBeliMaklon(QWidget *parent = nullptr);
    ~TFTransBayarBeliMaklon() override;

    void btnSimpanClick();
    void btnHapusAllClick();
    void btnNotaClick();
    void btnKBayarClick();
    void dbNoBayarBCustomDlg();
    void dbKodeSuppCustomDlg();
    // F3: a receipt for the current settled row.
    void pickReceipt();
    void currencyDropDown();   // F5
    void loadDocument();
    void reset();

    QRadioButton *rbSupplier, *rbDivisi;
    QComboBox *dbDivisi;
    QLineEdit *dbKodeSupp, *dbNamaSupp, *dbAlamat, *dbKota;
    QLabel *lblTrans;
    QLineEdit *dbNoBayarB;
    QPushButton *btnNoBayarB;
    ui::DateEdit *dbTglBayarB;
    QCheckBox *cbOtomatis;
    ui::DbGrid *GridScrBayarBeli, *GridDetil;
    QLineEdit *dbKeterangan;
    QLabel *lblSelisih;
    QPushButton *btnSimpan, *btnHapus, *btnHapusAll, *XPButton1, *btnKeluar;
    db::MemTable dmdMaster; // the header's working record
    db::MemTable dmdScr, dmdDetil;

    const BayarBeliMaklon &payment() const { return m_payment; }

protected:
    void FormShow() override;

private:
    void payerChanged();
    // The grids' rows into the payment (and its totals on screen).
    void collect();
    // The current row of `rows`, a line not saved yet, removed; the totals
    // are collected again by the caller.
    void dropRow(db::MemTable &rows);
    // The current row of `rows` removed once `question` is answered yes,
    // and the totals collected again; a row `saved` already is refused.
    void removeUnsaved(db::MemTable &rows, bool saved, const QString &refusal, const QString &question);
    void showTotals();
    void notaPosted();
    void showPayment(const BayarBeliMaklon &payment);
    // The number box (the header's number): a payment picked, or none.
    void showNumber(const QString &number);

    BayarBeliMaklon m_payment;
    app::DrawnNumber m_drawn;
    QString m_transCode;
    QStringList m_kodeBayar;
    QMenu *m_valas = nullptr;
    ui::RecordBinder m_binder{dmdMaster, this};
    QStringList m_accounts;
};

} // namespace interbranch
