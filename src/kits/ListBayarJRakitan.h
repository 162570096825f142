#pragma once

// `TFlistBayarJRakitan`, "List Pembayaran Penjualan Rakitan": the modal list
// of stored kit payments with their customers and, below, the means of the
// current one; a member of the document list (masterdata/DocumentList.h).
// The kit payment opens the chosen payment (F1), the kit payment report
// fills its number fields from it:
//
//   kits::TFlistBayarJRakitan list(this);
//   list.showModal();
//   if (!list.NoBayarJ.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace kits {

class TFlistBayarJRakitan : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistBayarJRakitan(QWidget *parent = nullptr);

    // Result: the chosen payment's number; empty when nothing was chosen.
    QString NoBayarJ;
};

} // namespace kits
