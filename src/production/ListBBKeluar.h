#pragma once

// `TFListBBKeluar`, "List Pengeluaran Bahan Baku": the modal list from which
// the raw-material issue form takes the number of a stored issue, a member of
// the document list (masterdata/DocumentList.h). Its period starts as the
// retail sale list's setting says ("Default List Filter" / "ListJualRetail").
//
//   production::TFListBBKeluar list(this);
//   list.showModal();
//   if (!list.NoBB.isEmpty()) ...

#include "masterdata/DocumentList.h"
#include "platform/db/Currency.h"

#include <QString>

namespace production {

masterdata::DocumentListDescription issueListDescription();

class TFListBBKeluar : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFListBBKeluar(QWidget *parent = nullptr);

    // Results: an empty number means nothing was chosen.
    QString NoBB;
    QString TransBB;
    db::Currency Nilai;
};

} // namespace production
