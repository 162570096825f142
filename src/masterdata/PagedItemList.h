#pragma once

// What the item pick lists share: the rows are read a page at a time, an
// order by a stock column numbers them in a work table of the list's own
// (dropped when the list closes), the search runs once the user pauses in
// typing, a title click orders and a changed filter lists the rows again.
// The member builds the statement (runList) and reacts to the search and
// the title click as it needs.

#include "masterdata/ListTemplate.h"

namespace masterdata {

class PagedItemList : public ListTemplate {
public:
    ~PagedItemList() override;

    virtual void dbcariChange(const QString &text) = 0;
    virtual void GridlistTitleButtonClick(const QString &field) = 0;

protected:
    // The work table is `sortTable` followed by a number of its own for each
    // open list.
    PagedItemList(QWidget *parent, PickListDescription description, const QString &sortTable,
                  QLineEdit *searchBox = nullptr);

    void filterChanged() override;
    // Reads the list again under the search, the filter and the order.
    virtual void runList() = 0;

    QString m_orderColumn;
    bool m_descending = false;
    db::PagedQuery *m_rows = nullptr;
    QString m_sortTable;
    // The work table was made and is dropped with the list.
    bool m_numbered = false;
};

} // namespace masterdata
