#pragma once

// `TFTransJualRetail`: the cash desk, "Transaksi Penjualan Retail". A sale is
// a header (`tr_jualr_m`) and its numbered lines (`tr_jualr_d`); the line
// arithmetic lives in pos/SaleLines.h, the save in pos/SaleStore.h.
//
// The menu item "Pembuatan" opens it with the main window's StatusForm
// "Buat" (one new sale after another), "Edit" with "Edit" (open, change or
// delete a stored sale). The form reads StatusForm at every action.
//
// Another form opens a stored sale for editing so:
//
//   app::mainFields().StatusForm = u"Edit"_s;
//   auto *sale = host.open<pos::TFTransJualRetail>();
//   sale->openSale(noJualR);           // as Enter in the number box

#include "app/DocumentForm.h"
#include "platform/db/Currency.h"
#include "pos/SaleLines.h"

#include <QStringList>

class QGroupBox;

namespace db {
class Dataset;
}

namespace pos {

class TFTransJualRetail : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransJualRetail(QWidget *parent = nullptr);
    ~TFTransJualRetail() override;

    void FormShow() override;

    // True while the main window's StatusForm is "Edit".
    bool editMode() const;

    // Opens the stored sale of the current transaction code and this number
    // in mode "Edit", as Enter in the number box does (a number that does
    // not exist opens an empty sale under that number).
    void openSale(const QString &noJualR);
    // Enter in the number box.
    void EditNoJualR();
    // F1 / the number box's list button: the sale list.
    void dbNoJualRPilih();
    // F4 / the item cell's list button: the item list for the current line.
    void dbKodeBrgCustomDlg();
    // The item code typed into the current line: Enter looks up codes of 7
    // to 12 characters; a scanned code (ModeBarcode "Y") is looked up at its
    // 13th character.
    void kodeBrgEntered(const QString &code);
    void kodeBrgTyped(const QString &text);
    // The unit chosen in the unit cell.
    void dbsatuanExit(const QString &unit);
    // The units the unit cell lists for the current line's item.
    QStringList unitsOfCurrentItem();
    // F5, F6.
    void SetQuantity();
    void SetDiskon();
    void btnSimpanClick();   // F9
    void Hapus();            // "&Hapus" and the grid's context menu
    void btnBayarClick();    // F7
    void btnCetakClick();    // F8
    void btnPendingClick();  // F11
    void btnLoadClick();     // F3
    void btnClosingClick();
    void btnDesignClick();
    void btnKeluarClick();   // F10
    // A new, blank line at the end of the grid, made current.
    void TambahBaris();

    // Widgets, named as the tests and the key bindings find them.
    QGroupBox *gbTransaksi;
    QLabel *dbTransRetail;
    QLineEdit *dbNoJualR;
    QLabel *lblF1;
    ui::DateEdit *dbTglJual;
    QLineEdit *dbNamaCust;
    QLineEdit *dbAlamat;
    QLineEdit *dbKota;
    QGroupBox *FgNilai;
    QLineEdit *dbTotal;
    QRadioButton *rbHargaRetail;
    QRadioButton *RbHargaGrosir;
    ui::DbGrid *GridDetil;
    QLabel *lSetQuantity;
    QLabel *lSetDisc;
    QMenu *PopupMenu1;
    QPushButton *btnKeluar;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;
    QPushButton *btnCetak;
    QPushButton *btnBayar;
    QPushButton *btnDesign;
    QPushButton *btnClosing;
    QPushButton *btnPending;
    QPushButton *btnLoad;

    db::MemTable dmdMaster; // the header record
    db::MemTable dmdDetil;  // the lines

    // The transaction code of the settings ("Trans Jual Retail").
    QString transRetail() const { return m_transRetail; }
    // The held sale loaded into this sale (deleted with its save); empty when none.
    QString heldSaleKey() const { return m_heldSale; }
    void setHeldSaleKey(const QString &key) { m_heldSale = key; }
    // The running subtotal: the sum of the line totals.
    db::Currency subtotal() const { return m_subtotal; }
    bool quantityEditable() const { return m_quantityOn; }
    bool diskonEditable() const { return m_diskonOn; }
    // Payment applied: the total box reads "Kembali" and shows the change.
    void showChange(db::Currency change);

private:
    void build();
    void setColumns();
    void readSettings();
    void newHeader();
    void clearLines();
    void detilBeforePost();
    void detilBeforeDelete();
    void afterLinesChanged();
    void fillLineFromItem(const QString &code, bool byBarcode);
    // The stored header (the current record of `stored`) into the header
    // record, under `number`.
    void showStoredHeader(db::Dataset &stored, const QString &number);
    void refreshGrid();
    void startNextSale();
    void gridChosen();
    QString statusForm() const;
    // The folder the "Template" rows' layout files are under.
    static QString programFolder();

    QString m_transRetail;
    QString m_heldSale;
    app::DrawnNumber m_drawn; // the number of the new sale on the screen, until it is stored
    QString m_modeCetak;
    QString m_namaCustLunas;
    db::Currency m_subtotal;
    bool m_quantityOn = false;
    bool m_diskonOn = false;
    JournalAccounts m_accounts;
    app::ScopedFlag m_saving; // a save is running: a second F9 does nothing
    QString m_printed; // the last new sale printed at its save
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace pos
