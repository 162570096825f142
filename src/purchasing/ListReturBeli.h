#pragma once

// `TFListReturBeli`, "List Retur Pembelian": the modal list of stored
// purchase returns with the delivery-note number of each returned purchase,
// a member of the document list (masterdata/DocumentList.h). The purchase
// return opens the chosen return:
//
//   purchasing::TFListReturBeli list(this);
//   list.showModal();
//   if (!list.NoRetBTerpilih.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace purchasing {

class TFListReturBeli : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFListReturBeli(QWidget *parent = nullptr);

    // Result: the chosen return's number; empty when nothing was chosen.
    QString NoRetBTerpilih;
};

} // namespace purchasing
