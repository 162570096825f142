/*
 * Runs a report form on a single query: the grid, the closing of results and the print data all
 * use the same QLap, so they share its rows.
 */
#include "output/GridReport.h"

#include "app/Dmodul.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"

using namespace Qt::StringLiterals;

namespace output {

GridReport::GridReport(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule)
    : ReportForm(parent, objectName, caption, rule), QLap(app::Dmodul->dbMydac)
{
}

GridReport::~GridReport()
{
    // QLap is destroyed before the base form, so the grid must not keep it; m_grid is null if
    // makeGrid never ran.
    if (m_grid)
        m_grid->setDataset(nullptr);
}

ui::DbGrid *GridReport::makeGrid(const QString &objectName, std::vector<ui::Column> columns)
{
    m_grid = addGrid(objectName, &QLap, std::move(columns));
    return m_grid;
}

void GridReport::closeResults()
{
    QLap.close();
}

void GridReport::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QLap);
}

} // namespace output
