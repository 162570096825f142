#include "masterdata/ItemList.h"

#include "app/Dmodul.h"
#include "platform/db/PagedQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

ui::MaskEdit *upperCaseSearchBox()
{
    auto *box = new ui::MaskEdit;
    box->setUpperCaseInput(true);
    return box;
}

} // namespace

ItemList::ItemList(QWidget *parent, PickListDescription description, const QString &sortTable)
    : ListTemplate(parent, std::move(description), upperCaseSearchBox())
{
    cbAktif = ui::make<QCheckBox>(this, u"cbAktif"_s);
    cbAktif->setText(u"Yang Aktif Saja"_s);
    cbStock = ui::make<QCheckBox>(this, u"cbStock"_s);
    cbStock->setText(u"Stock Akhir > 0"_s);
    cbGudang = ui::make<QCheckBox>(this, u"cbGudang"_s);
    cbGudang->setText(u"Stock Digudang Penjualan"_s);
    for (QCheckBox *box : {cbAktif, cbStock, cbGudang}) {
        box->setChecked(true);
        box->setFocusPolicy(Qt::NoFocus);
        topPanel()->addWidget(box);
        ui::onClicked(box, [this] { runList(); });
    }
    m_rows = &usePaging();
    // Each open list numbers its rows for a stock-column order in a table of its own.
    static int lists = 0;
    m_sortTable = sortTable + QString::number(++lists);
    filterInOwnStatement();
    Gridlist->setSortHandler([this](const QString &field) { GridlistTitleButtonClick(field); });
    searchAfterPause([this] { dbcariChange(dbcari->text()); });
}

ItemList::~ItemList()
{
    if (m_numbered && app::Dmodul)
        db::PagedQuery::dropNumbered(app::Dmodul->dbMydac, m_sortTable);
}

void ItemList::dbcariChange(const QString &text)
{
    // Emptying the box keeps the last list until something else re-runs it.
    if (!text.isEmpty() && isVisible())
        runList();
}

void ItemList::GridlistTitleButtonClick(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    if (column.compare(m_orderColumn, Qt::CaseInsensitive) != 0)
        m_orderColumn = column.toLower();
    else
        m_lastClicked = column.toLower();
    runList();
}

void ItemList::filterChanged()
{
    if (isVisible())
        runList();
}

} // namespace masterdata
