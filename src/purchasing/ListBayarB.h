#pragma once

// `TFlistBayarB`, "List Pembayaran Pembelian": the modal list of supplier
// payments with their suppliers and, below, the means of the current one; a
// member of the document list (masterdata/DocumentList.h). It lists every
// payment of the period (no search condition, no row limit); typing moves to
// the first payment whose sort column begins with the text.
//
//   purchasing::TFlistBayarB list(this);
//   list.showModal();
//   if (!list.NoBayarBTerpilih.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace purchasing {

class TFlistBayarB : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistBayarB(QWidget *parent = nullptr);

    // Result: the chosen payment's number; empty when nothing was chosen.
    QString NoBayarBTerpilih;
};

} // namespace purchasing
