#pragma once

// `TFlistBayarJ`, "List Pembayaran Penjualan": the modal list of customer
// payments with their customers and, below, the means of the current one; a
// member of the document list (masterdata/DocumentList.h). It opens on the
// work date's month. The customer payment opens the chosen payment; reports
// fill their number fields from it:
//
//   wholesale::TFlistBayarJ list(this);
//   list.showModal();
//   if (!list.NoBayarJTerpilih.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace wholesale {

class TFlistBayarJ : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistBayarJ(QWidget *parent = nullptr);

    // Result: the chosen payment's number; empty when nothing was chosen.
    QString NoBayarJTerpilih;
};

} // namespace wholesale
