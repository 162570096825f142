#pragma once

// `TFListReturJualR`, "List Retur Penjualan Retail": the modal list of
// stored retail returns, a member of the document list
// (masterdata/DocumentList.h). The return form opens the chosen return:
//
//   pos::TFListReturJualR list(this);
//   list.showModal();
//   if (!list.PilihNoRetJ.isEmpty()) ...

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace pos {

class TFListReturJualR : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFListReturJualR(QWidget *parent = nullptr);

    // Results: an empty number means nothing was chosen.
    QString PilihNoRetJ;
    QString PilihTransRetJ;
    db::Currency PilihNilai;
    db::Currency PilihSisa;
    QString PilihValas;
    db::Currency PilihExRate;
};

} // namespace pos
