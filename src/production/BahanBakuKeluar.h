#pragma once

// `TFBahanBakuKeluar`, "Transaksi Pengeluaran Bakan Baku": a raw-material
// issue, opened by the menu in mode "BuatBB" (new issues, one after another)
// or "EditBB" (a stored issue, by its number). The mode is fixed when the
// form is first shown. Items come from the list (F4), by code or by barcode;
// a unit chosen re-prices its line; only cost enters the value (Issue.h).
// F9 saves, "&Hapus" deletes (IssueStore.h), F8 prints the note
// (IssuePrint.h), F11 holds the lines and F3 loads held ones (shared with the
// cash desk), F7 opens the cash desk's payment dialog, whose discount, charge
// and VAT enter the value saved.

#include "app/DocumentForm.h"
#include "production/Issue.h"
#include "production/IssueStore.h"

namespace ui {
class CodeCombo;
}

namespace production {

// The payment dialog's fields that are never saved.
struct IssuePayment {
    db::Currency BayarTunai, BayarVoucher, BayarCard;
    QString TipeCard, NoCard, BankCard, NamaCard;
};

class TFBahanBakuKeluar : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFBahanBakuKeluar(QWidget *parent = nullptr);
    ~TFBahanBakuKeluar() override;

    // The mode fixed at the first show: true for "EditBB".
    bool editMode() const { return m_edit; }
    // The value the issue is saved with, and its lines' cost total.
    db::Currency nilai() const { return m_figures.Nilai; }
    db::Currency subTotal() const { return m_figures.SubTotal; }

    void FormShow() override;
    void EditNoJualR();        // Enter in the number box
    void pickNumber();         // F1 (mode Edit)
    void pickItem();           // F4
    void btnSimpanClick();     // F9
    void Hapus();              // "&Hapus"
    void btnCetakClick();      // F8
    void btnPendingClick();    // F11
    void btnLoadClick();       // F3
    void btnBayarClick();      // F7

    QLabel *lblJudul, *dbTransRetail, *lblF1;
    QLineEdit *dbNoJualR, *dbNilai;
    ui::DateEdit *dbTglJual;
    ui::CodeCombo *dbKodeBeban;
    ui::DbGrid *GridDetil;
    QMenu *PopupMenu1;
    QPushButton *btnHapus, *btnCetak, *btnSimpan, *btnKeluar, *btnBayar;

    db::StructRecord<IssueHeader> dmdMaster{BahanKeluarM()};  // the header the entries show and edit
    db::MemTable dmdDetil;

private:
    void setColumns();
    void fillAccounts();
    void newHeader();
    void clearLines();
    void lineBeforePost();
    void appendLine(IssueLine line);
    void showFigures();
    std::vector<IssueLine> gridLines() const;
    void refreshGrid(const QString &number);
    // The number the box holds, what is being typed included.
    QString shownNumber();

    bool m_edit = false;
    app::DrawnNumber m_drawn; // the number of the new issue on the screen, until it is stored
    bool m_dropEmpty = false;     // the line being posted lost its item
    int m_accountYear = 0;
    IssueCharges m_charges;
    IssuePayment m_payment;
    IssueFigures m_figures;
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace production
