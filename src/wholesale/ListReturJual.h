#pragma once

// `TFListReturJual`, "List Retur Penjualan": the modal list of stored
// wholesale sales returns with the open amount of each returned invoice, a
// member of the document list (masterdata/DocumentList.h). The sales return
// opens the chosen return; reports fill their number fields from it:
//
//   wholesale::TFListReturJual list(this);
//   list.showModal();
//   if (!list.NoRetJTerpilih.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace wholesale {

class TFListReturJual : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFListReturJual(QWidget *parent = nullptr);

    // Result: the chosen return's number; empty when nothing was chosen.
    QString NoRetJTerpilih;
};

} // namespace wholesale
