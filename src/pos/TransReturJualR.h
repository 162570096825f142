#pragma once

// `TFTransReturJualR`: "Transaksi Retur Penjualan Retail", goods a walk-in
// customer brings back from a retail sale. The menu item "Pembuatan" opens
// it with StatusForm "Buat" (a new return from a sale chosen in the sale
// list, F2), "Edit" with "Edit" (a stored return from the return list, F1).
// The line arithmetic, the save and the deletes live in pos/ReturnStore.h.

#include "app/DocumentForm.h"
#include "platform/db/Currency.h"
#include "pos/ReturnStore.h"

class QGroupBox;

namespace pos {

class TFTransReturJualR : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransReturJualR(QWidget *parent = nullptr);
    ~TFTransReturJualR() override;

    void FormShow() override;

    // F2 / the sale box's button (mode "Buat"): the sale list in return mode.
    void dbNoJualRCustomDlg();
    // The lines of the sale in the sale box (all, or the line chosen in the list).
    void EditNoJual();
    // F1 / the return box's button (mode "Edit"): the return list.
    void dbNoRetJCustomDlg();
    // Opens the stored return whose number is in the return box.
    void EditNoRetJ();
    void dbKodeBrgCustomDlg();  // F4
    void dbKodeGdCustomDlg();   // F5
    void dbValasCloseUp();
    void btnSimpanClick();      // F9
    void Hapus();               // "&Hapus" and the grid's "Hapus"
    void btnCetakClick();       // "F8 - &Cetak"
    void btnKeluarClick();      // F10

    QLabel *lblTransRetJ;
    QLineEdit *dbNoRetJ;
    QPushButton *btnNoRetJ;
    QLabel *lblF1;
    ui::DateEdit *dbTglRetJ;
    QLabel *lblTransJual;
    QLineEdit *dbNoJualR;
    QPushButton *btnNoJualR;
    QGroupBox *gbCustomer;
    QLabel *lNama, *lAlamat, *lKota;
    ui::DbGrid *GridDetil;
    QMenu *PopupMenu1;
    QComboBox *dbValas;
    QLineEdit *dbExRate, *dbKeterangan, *dbSubTotal, *dbDiscRp, *dbTambahan, *dbPPN, *dbPPNRps, *dbNilai;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus, *btnCetak;

    db::MemTable dmdMaster;  // the header record
    db::MemTable dmdDetil;   // the lines

    // The lines of the grid as the store takes them.
    std::vector<ReturnLine> gridLines();
    // The header record as the store takes it.
    ReturnHeader header();

    // The list's line choice (TFlistJualRetail): set by the sale list, used by EditNoJual.
    bool m_detilChosen = false;
    int m_itemJualChosen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void readSettings();
    void newHeader();
    void clearLines();
    void addLines(const std::vector<ReturnLine> &lines);
    void detilBeforePost();
    void detilAfterPost();
    void itemCodeTyped();
    void recompute();
    void showCustomer();
    void readKasir();
    void loadStored(const QString &number, bool ask);

    QString m_transRetJ;
    app::DrawnNumber m_drawn; // the number of the new return on the screen, until it is stored
    QString m_transJual;
    QString m_kasir;
    SaleShare m_sale;
    JournalAccounts m_accounts;
    app::ScopedFlag m_removing;     // a line beyond what is left to return is being dropped
    app::ScopedFlag m_itemFromList; // the item list (F4) fills the line, no lookup of a typed code
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace pos
