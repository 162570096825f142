#pragma once

// `TFTransSalesOrder`, "Transaksi Sales Order Grosir": a customer's order to
// the branch, before any goods go out. The menu's "Pembuatan" opens it with
// StatusForm "Buat" (a new order, numbered at its first save), "Edit" with
// "Edit" (a stored order typed or picked with F1). Prices and line
// arithmetic live in wholesale/SalesOrderLines.h, the save and the deletes
// in wholesale/SalesOrderStore.h, the text print in
// output/CetakSalesOrder.h.

#include "app/DocumentForm.h"
#include "platform/db/Query.h"
#include "wholesale/SalesOrderLines.h"
#include "wholesale/SalesOrderStore.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace report {
class Data;
}

namespace wholesale {

class TFTransSalesOrder : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransSalesOrder(QWidget *parent = nullptr);
    ~TFTransSalesOrder() override;

    void FormShow() override;
    bool editMode() const;
    // The division and the currency chosen in their boxes (none: the box shows none).
    QString chosenDivision();
    QString chosenCurrency();

    void dbNoPoCustomDlg();   // F1, mode "Edit": the order list
    void EditNoPo();          // loads the order in dbNoPo
    void RefreshGrid();       // the stored lines of the order in dbNoPo
    void dbKodeCustCustomDlg(); // F3, mode "Buat": the customer list
    void dbKodeCustExit();    // the three customer warnings
    void dbKodeSalesCustomDlg();
    void EditKodeSales();     // Enter in dbKodeSales
    void TambahBaris();       // Insert, or Down on the last line: a new line
    void dbKodeBrgCustomDlg(); // F4: the multi-item list
    void dbDivisiJualChange();
    void dbValasCloseUp();
    void setDiscountLock();   // F6
    void btnSimpanClick();    // F9
    void Hapus();             // "&Hapus" and the grid's "Hapus"
    void btnHapusAllClick();  // "&Hapus Semua"
    void btnCetakClick();     // F8: the layout print of the order on the screen
    void designPrint();       // a right click on the print button: the layout editor on that print

    // The text print of a stored order; see output/CetakSalesOrder.h.
    static int CetakSalesOrder(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                               const QString &transCode, const QString &number, const QString &kind);

    QLabel *LblForm;
    QLabel *lblNoPo;
    QLineEdit *dbNoPo;
    QLabel *dbTransPo;
    ui::DateEdit *dbTglPo;
    QLineEdit *dbKodeSales;
    QLineEdit *dbKodeCust;
    QLabel *lNamaCust, *lAlamat, *lKota;
    QLineEdit *dbCreditLimit;
    QLabel *lblDivisiJual;
    QComboBox *dbDivisiJual;
    QRadioButton *rbHargaRetail, *rbHargaGrosir;
    ui::DbGrid *GridDetil;
    QMenu *PopupMenu1;
    QComboBox *dbValas;
    QLineEdit *dbRate, *dbTotal, *dbPPN, *dbPPNRp, *dbGrandTotal, *dbKeterangan;
    QLabel *lSetDisc;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus, *btnCetak, *btnHapusAll;

    db::MemTable dmdMaster;
    db::MemTable dmdDetil;

    // The header and lines as the store takes them.
    SalesOrderHeader header();
    std::vector<SalesOrderLine> gridLines() const;

    // The print mode read at show: "Cetak", "Lihat" or another text.
    QString printMode() const { return m_printMode; }
    bool discountEditable() const { return m_discOn; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Connection &connection();
    void build();
    // Opens the stored order `number` after the question; one not found or
    // not opened stays in the number box.
    void openNumber(const QString &number);
    void fillPrintData(report::Data &data);
    void setGridColumns();
    void newHeader();
    void clearLines();
    void itemCodeChanged();
    void applyPrices();
    void detilBeforePost();
    void detilBeforeDelete();
    void detilAfterPost();
    void recomputeHeader();
    void showCustomer(const QString &nama, const QString &alamat, const QString &kota);
    void openCustomerRow(const QString &code);
    void refreshWeightFooter();
    QStringList unitsOfCurrentItem();
    void unitChosen();
    // The branch's divisions from the shared database into the division box;
    // false when they cannot be read (m_sharedUnread says why).
    bool readDivisions();

    QString m_printMode;
    QString m_transCode;
    app::DrawnNumber m_drawn; // the number of the new order on the screen, until it is stored
    bool m_marginControl = false;
    bool m_discOn = false;
    bool m_hasDivisions = false;
    QString m_areaCust;
    QString m_customerMutasi;
    QString m_warnedCust;
    QString m_storedCust; // the stored order's customer (mode Edit), kept whatever is typed over it
    QStringList m_enteredCodes;
    salesorder::RunningSubtotal m_subtotal;
    db::MemTable m_divisions; // Cabang, UrutDivisi
    QString m_sharedUnread;   // the server's message while the divisions cannot be read
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace wholesale
