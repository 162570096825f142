#pragma once

// `TFTransReturJual`, "Transaksi Retur Penjualan Grosir": goods a customer
// returns from one wholesale invoice. The menu item "Pembuatan" opens it
// with StatusForm "Buat" (a new return of an invoice chosen with F2), "Edit"
// with "Edit" (a stored return chosen with F1, changed, or deleted line by
// line and whole). What can be returned, the totals and the scripts live in
// wholesale/ReturnScript.h; this form is the sales side of that design.

#include "app/Branding.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"
#include "wholesale/ReturnScript.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace wholesale {

// The print button shows for the branding colours whose layout prints returns.
bool returnPrintShown(app::ColorCode mainWindowColor);

class TFTransReturJual : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFTransReturJual(QWidget *parent = nullptr);
    ~TFTransReturJual() override;

    void FormShow() override;
    bool editMode() const;

    void dbNoJualCustomDlg();   // F2 and the invoice box's button (mode "Buat")
    void LoadInvoiceLines();    // the invoice in the invoice box, when it is left
    void dbNoRetJCustomDlg();   // F1 and the number box's button (mode "Edit")
    void openReturn(const QString &number);
    void btnSimpanClick();      // F9
    void btnHapusClick();       // "&Hapus"
    void btnCetakClick();       // "F8 - &Cetak"

    QLabel *LblForm, *dbTransRetJ, *dbTransJual, *lblF1;
    QLineEdit *dbNoRetJ, *dbNoJual;
    QPushButton *btnNoRetJ, *btnNoJual;
    ui::DateEdit *dbTglRetJ;
    QLineEdit *dbKodeCust, *dbNamaCust, *dbAlamat, *dbKota;
    ui::DbGrid *GridDetil;
    QComboBox *dbValas;
    QLineEdit *dbExRate, *dbKeterangan, *dbSubTotal, *dbDiscRp, *dbPPN, *dbPPNRps, *dbNilai;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus, *btnCetak;

    db::MemTable QMaster;  // the header
    db::MemTable QDetail;  // the lines

    ReturnHeader header();
    std::vector<ReturnLine> lines() const;

private:
    db::Connection &connection();
    void build();
    void newReturn();
    void showHeader(const ReturnHeader &h);
    void showLines(const std::vector<ReturnLine> &lines);
    void detailBeforePost();
    void recompute();

    const ReturnSide &m_side = customerReturn();
    QString m_code;         // the return's code ("Trans Retur Jual")
    QString m_loadedJual;   // the invoice whose lines the grid holds
    ReturnSource m_source;  // its discount, extra charge and line value
    bool m_loading = false;
    ui::RecordBinder m_binder{QMaster, this};
};

} // namespace wholesale
