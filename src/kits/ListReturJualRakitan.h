#pragma once

// `TFListReturJualRakitan`, "List Retur Penjualan Rakitan": the modal list of
// kit sale returns, each with its kit sale, a member of the document list.
// The kit return opens a stored return with it (F1):
//
//   kits::TFListReturJualRakitan list(this);
//   list.showModal();
//   if (!list.NoRetJ.isEmpty()) ... // and TransRetJ
//
// A return whose sale no longer exists is not listed.

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace kits {

class TFListReturJualRakitan : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFListReturJualRakitan(QWidget *parent = nullptr);
    ~TFListReturJualRakitan() override;

    // Results: NoRetJ empty when nothing was chosen.
    QString NoRetJ, TransRetJ, Valas;
    db::Currency Nilai, Sisa, ExRate;
};

} // namespace kits
