#pragma once

// `TFlistSalesOrder`, "List Sales Order": the modal list of stored sales
// orders (tr_pojual_m) with the lines of the current one (tr_pojual_d), a
// member of the document list (masterdata/DocumentList.h). The sales order
// form picks the order to edit, the order report a number range, the
// wholesale invoice an order or one order line to deliver:
//
//   wholesale::TFlistSalesOrder list(this);
//   list.HanyaSisa = true;                    // only orders with something left to deliver
//   list.FilterDivisiJual = divisiJual;       // only that selling division
//   list.showModal();
//   if (!list.NoSOTerpilih.isEmpty()) {
//       if (list.DipilihDariDetil) ... list.ItemSOTerpilih ...   // one line chosen
//   }

#include "masterdata/DocumentList.h"

#include <QString>
#include <QStringList>

class QLabel;

namespace wholesale {

class TFlistSalesOrder : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistSalesOrder(QWidget *parent = nullptr);

    // Inputs, read when the list is (re)loaded.
    // Only orders whose lines hold an undelivered quantity (sum of Jml -
    // SdhTerima above 0; an order without lines is not listed).
    bool HanyaSisa = false;
    // Only orders of this selling division (DivisiJual); empty: every one.
    QString FilterDivisiJual;

    // Results. NoSOTerpilih is empty when nothing was chosen (Esc in the
    // search box empties it; "Keluar" leaves the results as they were).
    QString NoSOTerpilih;
    // The chosen line's ItemPO; 0 for an order chosen in the upper grid.
    int ItemSOTerpilih = 0;
    // On when a line of the lower grid was chosen, off for an order.
    bool DipilihDariDetil = false;

    // "Jumlah SO = " and the number of orders listed.
    QLabel *lblJmlSO;

    // The undelivered quantity of an order, as the list computes it.
    static const QString &sisaExpression();

protected:
    QStringList conditions() const override;
};

} // namespace wholesale
