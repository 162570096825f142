#pragma once

// `TFTransSalesOrderRakitan`, "Transaksi Sales Order Rakitan": a customer's
// order for a number of one kit, as the kit's component lines. Mode "Buat"
// or "Edit" from the main window's StatusForm. The order is a
// kits::KitSalesOrder; its save and deletes are kits/KitOrderStore's, its
// print the sales order's text print of kind "Rakitan".

#include "kits/KitForms.h"
#include "kits/KitOrderStore.h"

namespace kits {

class TFTransSalesOrderRakitan : public KitDocumentForm {
    Q_OBJECT
public:
    explicit TFTransSalesOrderRakitan(QWidget *parent = nullptr);

    void btnSimpanClick();
    void Hapus();
    void btnCetakClick();
    // F2 (mode Buat): the recipe list; a chosen kit is expanded.
    void dbKodeRakitanCustomDlg();
    // Enter in the kit code: the recipe's lines.
    void expandKit();
    // Enter in the kit count: false when refused.
    bool kitCountEntered();
    // Leaving the count or F9: a count typed and not entered is entered
    // first (false: refused).
    bool kitCountTaken();
    // F3: a customer from the list; Enter in the code: its name, address, city.
    void dbKodeCustCustomDlg();
    void customerEntered();
    // Enter in the VAT percent.
    void ppnEntered();
    // Edit mode: the order of the number box; F1: one from the order list.
    void loadOrder();
    void pickOrder();
    // F4: an item from the item list on the current (or a new) line.
    void dbKodeBrgCustomDlg();
    // F6: the discount column editable or not.
    void SetDiskon();

    const KitSalesOrder &order() const { return m_order; }

    QLabel *lblJudul, *dbTransPo, *lblNamaRakitan, *lNamaCust, *lAlamat, *lKota, *lSetDisc;
    QLineEdit *dbNoPo;
    ui::DateEdit *dbTglPo;
    QLineEdit *dbKodeRakitan, *dbJmlRakitan, *dbKodeCust;
    QRadioButton *rbHargaGrosir, *rbHargaRetail;
    QComboBox *dbValas;
    QLineEdit *dbRate, *dbKeterangan, *dbTotal, *dbPPN, *dbPPNRp, *dbGrandTotal;
    QPushButton *btnHapus, *btnCetak, *btnSimpan, *btnKeluar;

protected:
    void FormShow() override;

private:
    void clearOrder();
    void readPrintMode();
    void headerFromEntries();
    void showHeader();
    void showLines();
    void showTotals();
    void linesFromGrid();
    void lineBeforePost();
    void setGridColumns();
    void showCustomer(const CustomerRow &customer);

    KitSalesOrder m_order;
    QString m_transPo;
    app::DrawnNumber m_drawn; // the number of the new order on the screen, until it is stored
    QString m_modeCetak; // "Cetak", "Lihat" or anything else (no print)
    bool m_diskonOn = false;
};

} // namespace kits
