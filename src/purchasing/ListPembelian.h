#pragma once

// `TFlistPembelian`, "List Pembelian": the modal list of saved purchases, a
// member of the document list (masterdata/DocumentList.h). The purchase
// form opens it to edit a purchase, the purchase return with HanyaSisa, the
// supplier payment with a condition on one supplier's open purchases, the
// purchase report and the inter-branch forms for a number:
//
//   purchasing::TFlistPembelian list(this);
//   list.KondisiTambahan = u"kodesupp='S01' and IFNULL(sisa,0) > 1"_s;  // escaped values only
//   list.showModal();
//   if (!list.NoBeliTerpilih.isEmpty()) ... list.PembelianTerpilih.Sisa ...
//
// Esc in the search box empties NoBeliTerpilih; "&Keluar" leaves the results
// as they were.

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace purchasing {

// The purchase chosen in the list.
struct PurchaseChoice {
    QString TransBeli;
    db::Currency Nilai;
    db::Currency Sisa;
    QString Valas;
    db::Currency ExRate;
    double PPN = 0;
    db::Currency DiscRp;
    db::Currency Tambahan;
    QString Keterangan;
    QString KodeSupp;
    QString namasuppm; // the supplier's current name
    QString alamat;
    QString kota;
    QString NoSJ;      // chosen in the upper grid only
    int ItemBeli = 0;  // the chosen line, chosen in the lower grid only
};

class TFlistPembelian : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistPembelian(QWidget *parent = nullptr);

    // Inputs.
    bool HanyaSisa = false;
    // A condition on the purchase (alias a) the caller writes from escaped
    // values only; empty: none.
    QString KondisiTambahan;

    // Results.
    QString NoBeliTerpilih;
    bool DipilihDariDetil = false;
    PurchaseChoice PembelianTerpilih;

protected:
    QStringList conditions() const override;
    void documentChosen() override;
    void lineChosen() override;

private:
    void takePurchase();
};

} // namespace purchasing
