#pragma once

// `TFTransBeli`: "Transaksi Pembelian", goods received from a supplier with
// the supplier's invoice. The menu pair opens it with StatusForm "Buat" (a
// new purchase; lines typed, taken from the supplier's orders with "Load PO"
// or from an older-kind branch transfer) or "Edit" (a saved purchase, F1,
// editable after an administrator approves the day's request). The scripts
// and the arithmetic live in purchasing/PurchaseScript.h.

#include "app/Approval.h"
#include "app/DocumentForm.h"
#include "platform/db/Currency.h"
#include "purchasing/PurchaseScript.h"

#include <QStringList>

#include <memory>

class QGroupBox;

namespace purchasing {

class TFTransBeli : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFTransBeli(QWidget *parent = nullptr);
    ~TFTransBeli() override;

    void FormShow() override;
    bool editMode() const;

    void dbKodeSuppButtonClick();   // F2
    void dbNoBeliButtonClick();     // F1 (edit mode)
    void openPurchase(const QString &number);
    void btnLoadPOClick();
    void takeOrder(const QString &NoPO);
    void dbMutasiButtonClick();
    void MutasiExit();              // the transfer box was left
    void dbKodeBrgButtonClick();    // F4
    void toggleDiscount();          // F6
    void btnSimpanClick();          // F9
    void btnHapusClick();
    void pollApproval();            // one tick of the edit request's 10-second poll
    // The edit request ("BE") of the purchase shown, once there is one.
    app::TApproval *editRequest() const { return m_editRequest.get(); }

    QGroupBox *gbSupplier, *gbTransaksi;
    QLineEdit *dbKodeSupp, *dbNamaSupp, *dbAlamat, *dbKota;
    QPushButton *btnKodeSupp;
    QLineEdit *dbNoBeli;
    QPushButton *btnNoBeli;
    QLabel *lblTransBeli;
    ui::DateEdit *dbTglBeli;
    QLineEdit *dbNoSJ;
    QPushButton *btnLoadPO;
    QCheckBox *dbIsTransPPN;
    QLabel *lblMutasi;
    QLineEdit *dbMutasi;
    QPushButton *btnMutasi;
    ui::DbGrid *GridDetil;
    ui::DateEdit *dbTglJT;
    QComboBox *dbValas;
    QLineEdit *dbExRate, *dbKeterangan, *dbSubtotal, *dbDiscRp, *dbTambahan, *dbPPN, *dbPPNRps, *dbNilai;
    QLabel *lblDiskon;
    QPushButton *btnKeluar, *btnSimpan, *btnHapus;

    db::MemTable dmdMaster; // the header
    db::MemTable dmdDetil;  // the lines (OldItemBeli: the stored line number)

    const QStringList &loadedOrders() const { return m_loadedOrders; }
    bool transferShown() const { return m_transfer; }
    db::Currency subtotal() const { return m_subtotal; }

protected:
    // A double click on the "Transaksi" group makes the header read-only.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void readSettings();
    void newHeader();
    void applyDefaultPpn();
    void loadLines(const QString &number);
    void itemDefaults();
    void unitChosen();
    void detilBeforePost();
    void recompute();
    void setGridColumns();
    void resetEntry();
    void setTransferLocks(bool locked);
    void rebuildLoadedOrders();
    Row headerRow();
    std::vector<Row> lineRows(bool withEmpty = false);
    ScriptOptions scriptOptions();
    void deleteLine();
    void deletePurchase();
    void addLine(const std::function<void()> &fill);

    QString m_transBeli;
    app::DrawnNumber m_drawn; // the number of the new purchase on the screen, until it is stored
    bool m_defaultPpn = false;
    double m_persenPpn = 0;
    QStringList m_loadedOrders;
    QString m_loadedNumber; // the stored purchase on the screen (none: a new one)
    app::TArrayOfTApprovalTask m_tasks;
    std::unique_ptr<app::TApproval> m_editRequest;
    void followEditRequest(const QString &number);
    bool m_transfer = false;
    bool m_discountEditable = false;
    db::Currency m_subtotal;
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace purchasing
