#pragma once

// What the item list and the item basket share: the division they list,
// the three check boxes over the grid, the search as the user types and the
// order by a title click, and the work table that numbers the rows for an
// order by a stock column (PagedItemList). The results of a choice are each
// list's own members (callers map them by member).

#include "masterdata/PagedItemList.h"

class QCheckBox;

namespace masterdata {

class ItemList : public PagedItemList {
public:
    ~ItemList() override;

    // Input: only items whose DivisiBrg equals it; empty lists every division.
    QString Divisi;

    QCheckBox *cbAktif;  // "Yang Aktif Saja"
    QCheckBox *cbStock;  // "Stock Akhir > 0"
    QCheckBox *cbGudang; // "Stock Digudang Penjualan"

    void dbcariChange(const QString &text) override;
    void GridlistTitleButtonClick(const QString &field) override;

protected:
    // The search box types in capitals; the work table is `sortTable`
    // followed by a number of its own for each open list.
    ItemList(QWidget *parent, PickListDescription description, const QString &sortTable);

    QString m_lastClicked;
};

} // namespace masterdata
