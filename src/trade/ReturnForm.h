#pragma once

// The return entry of both sides: goods taken back from one stored document,
// a wholesale invoice (`wholesale::TFTransReturJual`, "Transaksi Retur Penjualan
// Grosir") or a purchase (`purchasing::TFTransReturBeli`, "Transaksi Retur
// Pembelian"). The menu item "Pembuatan" opens it with StatusForm "Buat" (a
// new return of a document chosen with F2), "Edit" with "Edit" (a stored
// return chosen with F1, changed, or deleted line by line and whole). What
// can be returned, the totals and the scripts live in trade/ReturnScript.h;
// `ReturnForm` is the one form, a side's subclass gives its texts and lists.

#include "app/Branding.h"
#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/RecordBinder.h"
#include "trade/ReturnScript.h"

#include <QString>

namespace trade {

// The print button shows for the branding colours whose layout prints returns.
bool returnPrintShown(app::ColorCode mainWindowColor);

// What differs on the screen between the sides.
struct ReturnFormSide {
    const trade::ReturnSide &(*side)();
    QString objectName;       // "FTransReturJual"
    QString title;            // "Transaksi Retur Penjualan Grosir"
    QString documentWord;     // "Penjualan": "Transaksi Retur Penjualan", the questions
    QString itemWord;         // "Jual": "No Item Jual"
    QString partnerGroup;     // "Customer"
    QString sourceCaption;    // "No. Jual"
    // Object names of the boxes named after the side's columns.
    QString partnerBox, partnerNameBox, numberBox, numberButton, numberCode, sourceBox, sourceButton, sourceCode;
    QString emptyLines;       // the refusal of a return without lines
    bool emptyLinesAsWarning = false;
    // The purchase side: the source box is filled from the list only, the
    // header's discount, extra charge and VAT are editable, price and discount
    // of a line too, the lines sort by a title click, and there is no print.
    bool supplier = false;
};

class ReturnForm : public app::DocumentForm {
    Q_OBJECT
public:
    ~ReturnForm() override;

    void FormShow() override;

    void dbNoJualCustomDlg();   // F2 and the source box's button (mode "Buat")
    void LoadInvoiceLines();    // the document in the source box, when it is left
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
    QLineEdit *dbExRate, *dbKeterangan, *dbSubTotal, *dbDiscRp, *dbTambahan, *dbPPN, *dbPPNRps, *dbNilai;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus, *btnCetak;

    db::MemTable QMaster;  // the header
    db::MemTable QDetail;  // the lines

    trade::ReturnHeader header();
    std::vector<trade::ReturnLine> lines() const;

protected:
    ReturnForm(const ReturnFormSide &formSide, QWidget *parent);
    // The source document and the stored return the side's lists give; empty
    // when none was chosen.
    virtual QString chooseSource() = 0;
    virtual QString chooseReturn() = 0;
    // The save takes a cell still being typed in by the return's own rule
    // (btnSimpanClick): left open for it.
    bool takeTypedCells() override { return true; }

private:
    void build();
    void newReturn();
    void showHeader(const trade::ReturnHeader &h);
    void showLines(const std::vector<trade::ReturnLine> &lines, bool share = true);
    trade::ReturnLine currentLine(); // the line under the cursor, as its entries stand
    void detailBeforePost();
    // The totals; `share` proposes the source's discount and extra charge
    // for the lines on the screen again.
    void recompute(bool share = true);
    trade::ReturnTexts texts() const;

    const ReturnFormSide &m_form;
    const trade::ReturnSide &m_side;
    QString m_code;         // the return's code ("Trans Retur Jual")
    app::DrawnNumber m_drawn; // the number of the new return on the screen, until it is stored
    QString m_loadedJual;   // the source document whose lines the grid holds
    QString m_shownSource;  // its number as the header shows it: a number typed and not found is none
    trade::ReturnSource m_source;  // its discount, extra charge and line value
    bool m_lineRefused = false; // the grid refused what was typed into a cell
    ui::RecordBinder m_binder{QMaster, this};
};

} // namespace trade
