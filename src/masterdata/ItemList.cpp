/*
 * Puts check boxes, search typing and title clicks over a paged item list. Each of them only
 * changes state and then calls runList(), which lists the items again.
 */
#include "masterdata/ItemList.h"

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
    // Built outside the class because the base constructor takes the box as an argument, before
    // any ItemList member exists.
    auto *box = new ui::MaskEdit;
    box->setUpperCaseInput(true);
    return box;
}

} // namespace

ItemList::ItemList(QWidget *parent, PickListDescription description, const QString &sortTable)
    : PagedItemList(parent, std::move(description), sortTable, upperCaseSearchBox())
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
}

ItemList::~ItemList() = default;

// Text set before the list is visible does not run it.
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
    // A click on a new column changes the order, stored in lower case; a click on the current one,
    // compared without case, leaves the order and records the column in m_lastClicked.
    if (column.compare(m_orderColumn, Qt::CaseInsensitive) != 0)
        m_orderColumn = column.toLower();
    else
        m_lastClicked = column.toLower();
    runList();
}

} // namespace masterdata
