#pragma once

// `TFTransPurchaseOrder`, "Transaksi Purchase Order Grosir": what the branch
// orders from a supplier. The menu pair "Purchase Order" opens it with
// StatusPO "Buat" (a new order, numbered at its first save) or "Edit" (an
// order chosen in the order list or typed into "No. P. Order*").
//
// The form binds no function keys: its buttons answer to the mouse and
// their Alt accelerators. The arithmetic and the scripts live in
// purchasing/PurchaseOrderScript.h.

#include "app/DocumentForm.h"
#include "purchasing/PurchaseOrderScript.h"

class QCloseEvent;

namespace purchasing {

class TFTransPurchaseOrder : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransPurchaseOrder(QWidget *parent = nullptr);
    ~TFTransPurchaseOrder() override;

    void FormShow() override;
    bool editMode() const;

    // The order list (edit mode), then the chosen order.
    void btnNoPoClick();
    // Opens the order whose number is in the number box.
    void EditNoPo();
    // The supplier list; the supplier's row after the code changed.
    void btnKodeSuppClick();
    void KodeSuppChanged();
    // The item list for the current line.
    void btnKodeBrgClick();
    // Down on the last line and Insert: a new empty line, shown at once so
    // that its code cell can be typed into (an empty line is never stored).
    void TambahBaris(bool before);
    void cbRealisasiClick();

    void btnSimpanClick();
    void btnHapusClick();
    void btnHapusSemuaClick();
    void btnCetakClick();
    // The right mouse button on "F8 - &Cetak": the layout designer (super users).
    void btnCetakDesign();
    void btnKeluarClick();

    // The order as the form holds it (header and posted lines with an item).
    PurchaseOrder order();
    // The form empty again (new mode), or the order last chosen (edit mode).
    void resetForm();
    // Opens a stored order; false when there is none of that number.
    bool openOrder(const QString &noPO);

    QLabel *lblJudul;
    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lNamaSupp, *lAlamat, *lKota;
    QLabel *lblNoPo;
    QLineEdit *dbNoPo;
    QPushButton *btnNoPo;
    QLabel *lblF1;
    ui::DateEdit *dbTglPO;
    QComboBox *dbCabangPO;
    QLineEdit *dbNomorPO, *dbKeterangan;
    QCheckBox *cbRealisasi;
    ui::DateEdit *dbTglRealisasi;
    ui::DbGrid *GridDetil;
    QPushButton *btnKodeBrg;
    QLineEdit *dbSubTotal, *dbPPN, *dbPPNRps, *dbNilai;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus, *btnCetak, *btnHapusSemua;

    db::MemTable dmdMaster; // the header
    db::MemTable dmdDetil;  // the lines

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    // Opens order `no`; one not found stays in the number box with a warning.
    void openNumber(const QString &no);
    void newHeader();
    void loadLines(const QString &noPO);
    void showSupplier();
    void recompute();
    void detilFieldChanged(int field);
    void detilAfterPost();
    void fillItem(const QString &code);
    // The grid's edit ended and the line being edited posted (or dropped
    // when it has no item).
    void postPendingLine();
    bool hasChanges() const;
    // The saved order shown: its number and its lines as numbered.
    void showSaved(const PurchaseOrder &o);
    void print(bool design);

    QString m_noPO;          // the order last opened (edit mode)
    app::DrawnNumber m_drawn; // the number of the new order on the screen, until it is stored
    QString m_loadedState;   // the order as loaded or saved, to see unsaved changes
    app::ScopedFlag m_dropping;    // a line without an item is being removed
    app::ScopedFlag m_renumbering; // the saved numbers are being shown
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace purchasing
