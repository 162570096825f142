/*
 * Sets up paging, search and sorting for an item pick list and leaves the statement to the derived
 * class, which typing reaches through dbcariChange() and a changed filter through runList().
 */
#include "masterdata/PagedItemList.h"

#include "app/Dmodul.h"
#include "platform/db/PagedQuery.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

PagedItemList::PagedItemList(QWidget *parent, PickListDescription description, const QString &sortTable,
                             QLineEdit *searchBox)
    : ListTemplate(parent, std::move(description), searchBox)
{
    m_rows = &usePaging();
    // Counts up for each list made, so two open lists never share a work table.
    static int lists = 0;
    m_sortTable = sortTable + QString::number(++lists);
    filterInOwnStatement();
    Gridlist->setSortHandler([this](const QString &field) { GridlistTitleButtonClick(field); });
    searchAfterPause([this] { dbcariChange(dbcari->text()); });
}

PagedItemList::~PagedItemList()
{
    if (m_numbered && app::Dmodul)
        db::PagedQuery::dropNumbered(app::Dmodul->dbMydac, m_sortTable);
}

void PagedItemList::filterChanged()
{
    // A filter set before the list is shown starts no read.
    if (isVisible())
        runList();
}

} // namespace masterdata
