#pragma once

// `TFlistSalesOrderRakitan`, "List Sales Order Rakitan": the modal list of
// kit sales orders, a member of the document list. The kit sale draws a sale
// from an order with it (only orders with something left to deliver):
//
//   kits::TFlistSalesOrderRakitan list(this);
//   list.HanyaBelumTerima = true;
//   list.showModal();
//   if (!list.NoPo.isEmpty()) ... // the order, and DariDetil/ItemPO

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace kits {

class TFlistSalesOrderRakitan : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistSalesOrderRakitan(QWidget *parent = nullptr);
    ~TFlistSalesOrderRakitan() override;

    bool HanyaBelumTerima = false;

    // Results: NoPo empty when nothing was chosen.
    QString NoPo, KodeRakitan, NamaRakitan, KodeCust, NamaCust, Alamat, Kota, Valas, Keterangan;
    db::Currency ExRate, PPN, Tambahan, DiscRp;
    int JmlRakitan = 0; // kits ordered and delivered: only for an order chosen in the upper grid
    int SdhTerima = 0;
    int ItemPO = 0;     // only for a line chosen in the lower grid
    bool DariDetil = false;

protected:
    QStringList conditions() const override;
    void documentChosen() override;
};

} // namespace kits
