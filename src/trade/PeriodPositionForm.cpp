/*
 * Reads the partners' balances of a period into QList, which the grid, the double click and the
 * print data share. makePartnerWidgets must run before finishForm, which binds the keys to the
 * code box it registers. The first show fills both dates; opening the results checks them and runs
 * the member's statement, and a title click runs it again in another order.
 */
#include "trade/PeriodPositionForm.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace trade {

// Only a reference to `side` is kept, so it must outlive the form.
PeriodPositionForm::PeriodPositionForm(const PeriodPositionSide &side, QWidget *parent)
    : output::ReportForm(parent, side.objectName, side.caption, output::PeriodRule::Open), m_side(side),
      m_sort{side.codeField}
{
    setOpenMaximized(true);
}

PeriodPositionForm::~PeriodPositionForm()
{
    // The grid is a child widget, destroyed after the member QList, so it has to let go of it
    // here.
    if (Grid)
        Grid->setDataset(nullptr);
}

void PeriodPositionForm::makePartnerWidgets(QLineEdit *code, QPushButton *&pick, QLabel *&name)
{
    m_partner.make(this, m_side.pick, code, pick, name, [this] { checkCode(); });
}

void PeriodPositionForm::finishForm(const std::function<void(ui::FieldGrid &)> &placeFilters)
{
    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QList);
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { titleClick(field); }); });
    Grid->setTitleSorting(true);
    connect(Grid, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDblClick(); }));
    Grid->setColumns(m_side.columns);

    ui::FieldGrid filters;
    placeFilters(filters);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {Grid});
    bindPartnerKeys(keys(), m_partner.code, [this] { m_partner.pick(); }, [this] { checkCode(); });
}

void PeriodPositionForm::showEvent(QShowEvent *event)
{
    output::ReportForm::showEvent(event);
    if (m_prepared)
        return;
    // Set before prepare(), so that a further show event keeps the dates and sort the user left.
    m_prepared = true;
    m_sort = PositionSort{m_side.codeField};
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    prepare();
    m_partner.code->setFocus(Qt::OtherFocusReason);
}

bool PeriodPositionForm::periodGiven() const
{
    if (dtAwal->value().isValid() && dtAkhir->value().isValid())
        return true;
    ui::Dialogs::information(u"Periode harus diisi!"_s);
    return false;
}

void PeriodPositionForm::openResults()
{
    if (periodGiven())
        openList();
}

// m_sort.open() may turn the direction, so it is called just once per read; reading again on a
// column already clicked twice gives the opposite order.
void PeriodPositionForm::openList()
{
    // A year of documents: read under a progress dialog that can stop it.
    const output::ReportConditions s = statement(m_sort.open());
    db::Query q(app::Dmodul->dbMydac, s.sql);
    s.bindTo(q);
    readResults(q, QList);
}

void PeriodPositionForm::closeResults()
{
    QList.clearFields();
}

void PeriodPositionForm::titleClick(const QString &field)
{
    // A click before the list is open leaves the sort state untouched.
    if (!QList.isActive())
        return;
    m_sort.click(field);
    openList();
}

void PeriodPositionForm::GridDblClick()
{
    if (!QList.isActive() || QList.isEmpty() || QList.recNo() < 0)
        return;
    m_side.openCard(this, QList.field(m_side.codeField).asString(), QList.field(m_side.nameField).asString());
}

void PeriodPositionForm::checkCode()
{
    // A refused code keeps the focus in its box.
    if (m_side.lookUp(m_partner.code, m_partner.name))
        keys().focusNext();
}

void PeriodPositionForm::fillReportData(int, report::Data &data) const
{
    // The report number is ignored: every report prints the rows as last read and sorted.
    data.setPipeline(u"main"_s, QList);
}

} // namespace trade
