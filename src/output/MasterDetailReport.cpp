#include "output/MasterDetailReport.h"

#include "app/Dmodul.h"
#include "platform/ui/Layout.h"

using namespace Qt::StringLiterals;

namespace output {

MasterDetailReport::MasterDetailReport(QWidget *parent, const QString &objectName, const QString &caption,
                                       PeriodRule rule)
    : ReportForm(parent, objectName, caption, rule), QMaster(app::Dmodul->dbMydac), QDetail(app::Dmodul->dbMydac),
      QAllLines(app::Dmodul->dbMydac)
{
}

ui::DbGrid *MasterDetailReport::makeMasterGrid(std::vector<ui::Column> columns)
{
    dbgMaster = ui::make<ui::DbGrid>(this, u"dbgMaster"_s);
    dbgMaster->setDataset(&QMaster);
    dbgMaster->setColumns(std::move(columns));
    return dbgMaster;
}

ui::DbGrid *MasterDetailReport::makeDetailGrid(std::vector<ui::Column> columns)
{
    dbgDetail = ui::make<ui::DbGrid>(this, u"dbgDetail"_s);
    dbgDetail->setDataset(&QDetail);
    dbgDetail->setColumns(std::move(columns));
    return dbgDetail;
}

void MasterDetailReport::followLines(std::function<ReportConditions()> lines, std::vector<MasterDetail::Key> keys,
                                     std::function<ReportConditions()> allLines, std::vector<int> withLines)
{
    m_lines.follow(dbgMaster, dbgDetail, std::move(lines), std::move(keys));
    m_lines.printAll(QAllLines, std::move(allLines));
    showMasterDetail(m_lines, std::move(withLines));
}

} // namespace output
