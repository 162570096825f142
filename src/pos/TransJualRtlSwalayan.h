#pragma once

// `TFTransJualRtlSwalayan`: the supermarket checkout, "Transaksi Penjualan
// Swalayan". Every scanned or typed code adds a line of quantity 1 at once;
// the unit, quantity (with its price breaks) and discount of the line just
// added may then be changed; the sale is paid in cash in the embedded panel
// and written in one transaction (pos/SwalayanStore.h). The line arithmetic
// is pos/SaleLines.h's.
//
// The menu item "Pembuatan" opens it with StatusForm "Buat", "Edit" with
// "Edit" (a stored sale is loaded by its number first). The running total
// lives in the line model: each line remembers the total it was last posted
// with, so a sale has as many lines as the cashier scans.

#include "app/DocumentForm.h"
#include "platform/db/Currency.h"
#include "platform/db/Dataset.h"
#include "pos/SaleLines.h"
#include "pos/SaleStore.h"

#include <optional>
#include <vector>

class QGroupBox;

namespace pos {

class TFTransJualRtlSwalayan : public app::DocumentForm, private db::DatasetObserver {
    Q_OBJECT
public:
    explicit TFTransJualRtlSwalayan(QWidget *parent = nullptr);
    ~TFTransJualRtlSwalayan() override;

    // (Re)initialisation: the settings, the mode's colours and focus.
    void FormShow() override;

    // Enter in the code box: codes of 1 to 13 characters.
    void dbKodeBrgKeyDown();
    // A key released in the code box: with ModeBarcode "Y" a code of 13
    // characters is taken at once.
    void dbKodeBrgKeyUp();
    // Adds (or, after a grid double click, replaces) the line of a code.
    void addLine(const QString &code, bool byBarcode);
    // F2, keypad *: the item search.
    void dbKodeBrgCustomDlg();
    void dbsatuanExit();
    void dbJumlahExit();
    void dbDiskonExit();
    void btnlSetQuantityClick();  // F5, Insert, keypad +
    void btnlSetDiscClick();      // F6
    // The stock test of the current line; enables "F7 - &Bayar" when passed.
    // `item`: the line's item when the caller has just read it.
    bool CekStock(const ItemUnits *item = nullptr);
    void btnBayarClick();         // F7, keypad -
    void dbBayarKeyDown();        // Enter in "Bayar": pay and save
    bool ApplyData();
    void NoBaru();
    void btnHapusClick();         // "&Hapus", popup "Hapus"
    void btnPendingClick();       // F9
    void btnLoadClick();          // F3
    void btnBatalClick();         // F10
    void btnClosingClick();
    void btnCetakClick();         // F8
    // Edit mode: F1 / the number box's button, Enter in the number box.
    void dbNoJualRCustomDlg();
    void EditNoJualR(const QString &number);
    void RefreshGrid();
    // A double click on a grid line: the next code replaces that line.
    void gridChosen();

    QWidget *pnlTop;
    QLineEdit *dbKodeBrg;
    QLineEdit *dbNoJualR;
    ui::DateEdit *dbTglJual;
    QLineEdit *lNamaBrg;  // displays: the item last added, its code (a stored sale's transaction code)
    QLineEdit *lKodeBrg;
    QComboBox *dbsatuan;
    QLineEdit *dbJumlah;
    QLineEdit *dbDiskon;
    QGroupBox *gbHarga;
    QRadioButton *rbRetail;
    QRadioButton *rbGrosir;
    QGroupBox *pnlBayar;
    QLineEdit *dbBayar;
    QLineEdit *dbKembali;
    QLabel *lTotal;
    QLineEdit *dbTotal;
    ui::DbGrid *GridDetil;
    QMenu *PopupMenu1;
    QLabel *lSetQuantity;
    QLabel *lSetDisc;
    QPushButton *btnHapus;
    QPushButton *btnClosing;
    QPushButton *btnLoad;
    QPushButton *btnBayar;
    QPushButton *btnCetak;
    QPushButton *btnPending;
    QPushButton *btnBatal;

    // The header record: the number, date, Nilai, BayarTunai, Kembali, what
    // the big display shows, the code box and the item it last added.
    db::MemTable dmdMaster;
    db::MemTable dmdDetil;   // the lines

    QString transRetail() const { return m_transRetail; }
    db::Currency nilai() const { return m_nilai; }
    QString heldSaleKey() const { return m_heldSale; }
    bool appending() const { return m_append; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The header record, ready to be written.
    db::MemTable &entries();
    void build();
    void readSettings();
    void detilBeforePost();
    void currentRowChanged(int row) override;
    void showLine();
    void showNilai();
    void removeCurrentLine();
    void renumberFrom(int row);
    void setBatalCaption();
    void startHeader();
    void setDiskonEntry(bool on);
    void fillUnits(const ItemUnits &item);
    std::optional<ItemUnits> readItem(const QString &code);
    void printReceipt(const QString &number);
    QString number() const;
    // The sale on the screen as the store takes it: the header under
    // `noJualR` with the stored cashier, and the lines numbered 1..n (the
    // line at `leftOut` left out).
    SaleHeader screenHeader(const QString &noJualR);
    std::vector<SaleLine> screenLines(int leftOut = -1);

    QString m_transRetail;
    QString m_namaCustLunas;
    QString m_modeCetak;
    QString m_formatCetak;
    JournalAccounts m_accounts;
    QString m_heldSale;
    app::DrawnNumber m_drawn; // the number of the new sale on the screen, until it is stored
    QString m_storedKasir;    // the cashier of the stored sale loaded for editing
    bool m_storedLoaded = false;
    db::Currency m_nilai;     // the running sum of the line totals
    db::Currency m_kembali;   // the change of the last paid sale
    bool m_append = true;
    bool m_headerNotStarted = true;
    bool m_diskonOn = false;
    bool m_quantityOn = false;
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace pos
