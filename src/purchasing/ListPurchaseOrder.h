#pragma once

// `TFlistPurchaseOrder`, "List Purchase Order": the modal list of purchase
// orders, a member of the document list (masterdata/DocumentList.h). The
// purchase form opens it on its supplier to take an order's lines, the
// purchase order form to edit an order, the order reports for a number:
//
//   purchasing::TFlistPurchaseOrder list(this);
//   list.FilterSupplier = supplierCode;
//   list.showModal();
//   if (list.Dipilih) ... list.NoPOTerpilih ... list.shownRows() (the chosen order's row: PPN, Keterangan)
//
// "Sisa PO > 0" (checked at start) lists the open orders only; the search
// box lists the orders whose sort column contains the text.

#include "masterdata/DocumentList.h"

#include <QString>

class QCheckBox;

namespace purchasing {

class TFlistPurchaseOrder : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistPurchaseOrder(QWidget *parent = nullptr);

    // Input: the supplier whose orders are listed; empty (or blanks): all.
    QString FilterSupplier;

    // Results: NoPOTerpilih is emptied by Esc in the search box; Dipilih is
    // set by a choice and cleared by "&Keluar".
    QString NoPOTerpilih;
    bool Dipilih = false;

    QCheckBox *cbSisaPO;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
};

} // namespace purchasing
