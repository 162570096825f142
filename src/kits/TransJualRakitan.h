#pragma once

// `TFTransJualRakitan`, "Transaksi Penjualan Rakitan": the sale of assembled
// kits as the component lines of their recipe. Mode "Buat" or "Edit" from
// the main window's StatusForm. The lines and figures are a kits::KitSale;
// the save and the deletes are kits/KitSaleStore's.

#include "kits/KitForms.h"
#include "kits/KitSale.h"
#include "kits/KitSaleStore.h"

namespace kits {

class TFTransJualRakitan : public KitDocumentForm {
    Q_OBJECT
public:
    explicit TFTransJualRakitan(QWidget *parent = nullptr);

    void btnSimpanClick();
    void Hapus();
    // F3: the recipe list; a chosen kit is expanded.
    void dbKodeRakitanCustomDlg();
    // Enter in the kit code: the recipe's lines.
    void expandKit();
    // Enter in the kit count: false when refused.
    bool kitCountEntered();
    // Leaving the count or F9: a count typed and not entered is entered
    // first (false: refused).
    bool kitCountTaken();
    // Enter in the customer code: the customer's name, address and city.
    void customerEntered();
    // Enter in the discount, the charge or the VAT percent.
    void headerAmountsEntered();
    // Edit mode: the sale of the number box.
    void loadSale();
    // F1 in Edit mode: a stored sale from the number list.
    void pickSale();
    // F7: the payment dialog; what it confirms comes back into the sale.
    void btnBayarClick();
    // F8: the stored sale's invoice, graphic or as text.
    void btnCetakClick();
    // F4: an item from the item list on the current (or a new) line.
    void dbKodeBrgCustomDlg();
    // F2 and Enter in "Sales": the salesman by list, code or name.
    void dbSalesCustomDlg();
    void salesEntered();
    // "Kode Sales*": its list, and the code checked on Enter; a salesman
    // found gives the "Sales" field his name.
    void dbKodeSalesCustomDlg();
    void kodeSalesEntered();
    // "Teknisi": its list, and the text looked up as a code, then as a name.
    void dbTeknisiCustomDlg();
    void teknisiEntered();
    // The warehouse list for the current line's GUDANG.
    void dbGudangCustomDlg();
    // F5: a customer from the customer list ("Master Customer" checked).
    void dbKodeCustCustomDlg();
    // "Master Customer" checked: the customer code is open and the
    // customer shows in labels; unchecked (a stored customer sale keeps
    // it): no customer code, a walk-in customer's name, address and city.
    void cbMCustomerClick();
    // The designer on the invoice's layout, over the sale in the number box.
    void btnDesignClick();
    // F6: the discount column editable or not.
    void SetDiskon();
    // F11 (mode Buat): a kit sales order from the order list, its open
    // lines drawn into the sale.
    void dbKodeSOCustomDlg();

    const KitSale &sale() const { return m_sale; }

    QLabel *lblJudul, *lblNamaRakitan, *lblTransJual;
    QLineEdit *dbNoJual;
    ui::DateEdit *dbTglJual;
    QCheckBox *cbMCustomer;
    QLineEdit *dbKodeCust, *dbNamaCust, *dbAlamat, *dbKota;
    QLabel *lblNamaCust, *lblAlamat, *lblKota;
    QLineEdit *dbKodeSales, *dbSales, *dbTeknisi, *dbKendaraan;
    ui::MaskEdit *dbNopol;
    QRadioButton *rbHargaGrosir, *rbHargaRetail;
    QLabel *lSetDisc;
    QLineEdit *dbKodeRakitan, *dbJmlRakitan, *dbKodeSO;
    QLineEdit *dbDiskon, *dbTambahan, *dbPPN, *dbKeterangan;
    QLineEdit *dbTotal, *dbPPNRp, *dbGrandTotal, *dbSisa;
    QComboBox *dbValas;
    QLineEdit *dbRate;
    ui::DateEdit *dbJatuhTempo;
    QPushButton *btnHapus, *btnSimpan, *btnKeluar, *btnBayar, *btnCetak, *btnDesign;

protected:
    void FormShow() override;

private:
    SaveSettings settings() const;
    void clearSale();
    // The grid shows the sale's lines; the sale takes the grid's.
    void showLines();
    void linesFromGrid();
    void showTotals();
    void headerFromEntries();
    void showHeader();
    // The customer's code, name, address and city in the entries and labels.
    void showCustomer(const QString &code, const QString &name, const QString &address, const QString &city);
    void showMasterCustomer(bool master);
    // A header entry's field of the working record, shown at once.
    void setEntry(const QString &field, const QVariant &value);
    // The grid's order columns ("No SO", "Item SO") follow the kit sales
    // order switch of the menu catalogue.
    bool m_ordersOn = false;
    void readPrintSettings();
    void printSale(const QString &number);
    // Before a grid line is posted: a new item code (or barcode) fills the
    // line from the item, a new unit sets its price, factor and cost, and an
    // unknown item, unit or warehouse is refused with the entry kept.
    void lineBeforePost();
    void salesChosen(const QString &kodeSales, const QString &namaSales);
    void technicianChosen(const QString &name);
    void setGridColumns();
    KitSale emptySale() const;

    bool m_diskonOn = false;
    int m_orderOpen = 0; // the kits the drawn order still has open
    QWidget *m_kodeCustList = nullptr; // the customer code's list button

    QString m_modeCetak; // "Cetak", "Lihat" or anything else (no print)
    int m_rowsPerPage = 0;

    KitSale m_sale;
    app::DrawnNumber m_drawn; // the number of the new sale on the screen, until it is stored
    QString m_transJual;
    QString m_cashCustomer;
    // The home currency a new sale starts in, read when the form opens.
    QString m_homeCurrency;
    JournalAccounts m_accounts;
};

} // namespace kits
