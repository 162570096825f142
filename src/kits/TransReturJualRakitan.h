#pragma once

// `TFTransReturJualRakitan`, "Transaksi Retur Penjualan Rakitan": kits of one
// kit sale taken back, as lines against the sale's component lines. Mode
// "Buat" or "Edit" from the main window's StatusForm. The return is a
// kits::KitReturn; its save and deletes are kits/KitReturnStore's.

#include "kits/KitForms.h"
#include "kits/KitReturnStore.h"

#include <utility>
#include <vector>

namespace kits {

class TFTransReturJualRakitan : public KitDocumentForm {
    Q_OBJECT
public:
    explicit TFTransReturJualRakitan(QWidget *parent = nullptr);

    void btnSimpanClick();
    void Hapus();
    // F2 (mode Buat): a kit sale, or one of its lines, from the sale list;
    // Enter in the sale number: its lines.
    void dbNoJualCustomDlg();
    void loadSale();
    // Enter in the kit count: false when refused.
    bool kitCountEntered();
    // Leaving the count or F9: a count typed and not entered is entered
    // first (false: refused).
    bool kitCountTaken();
    // Edit mode: the return of the number box; F1: one from the return list.
    void loadReturn();
    void pickReturn();
    // F3: a customer from the customer list.
    void dbKodeCustCustomDlg();
    void dbKodeBrgCustomDlg();  // F4: the item list for the current line
    void dbKodeGdCustomDlg();   // F5: the warehouse list for the current line

    const KitReturn &ret() const { return m_return; }

    QLabel *lblJudul, *dbTransRetJ, *dbTransJual, *lblKodeRakitan, *lblNamaRakitan, *lNamaCust, *lAlamat, *lKota;
    QLineEdit *dbNoRetJ, *dbNoJual, *dbJmlRakitan, *dbKodeCust;
    ui::DateEdit *dbTglRetJ;
    QLineEdit *dbValas, *dbRate, *dbKeterangan, *dbTotal, *dbDiskon, *dbPPN, *dbPPNRp, *dbGrandTotal;
    QPushButton *btnHapus, *btnSimpan, *btnKeluar;

protected:
    void FormShow() override;

private:
    ReturnSettings settings() const;
    void clearReturn();
    void headerFromEntries();
    void showHeader();
    void showLines();
    void showTotals();
    void linesFromGrid();
    void setCurrentLine(const std::vector<std::pair<QString, QString>> &values);
    // The grid's lines into the return; true when it took them as they are
    // (none left out, none numbered anew), so that the grid shows them still.
    bool takeGridLines();

    KitReturn m_return;
    app::DrawnNumber m_drawn; // the number of the new return on the screen, until it is stored
    QString m_transRetJ, m_transJual;
    int m_itemJual = 0; // the sale line chosen in the sale list, 0: the whole sale
    JournalAccounts m_accounts;
};

} // namespace kits
