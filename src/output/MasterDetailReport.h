#pragma once

// A report form with a detail grid under its master grid (a list of
// documents and the lines of the one selected): the two grids, the two
// queries on the branch's connection, the query a print of every row's
// lines reads, and the MasterDetail that keeps them in step. The member
// makes the grids (makeMasterGrid, makeDetailGrid, or its own) and says how a
// master row's lines are read (followLines, or m_lines.follow and
// showMasterDetail).

#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <functional>
#include <vector>

namespace output {

class MasterDetailReport : public ReportForm {
public:
    ui::DbGrid *dbgMaster = nullptr;
    ui::DbGrid *dbgDetail = nullptr;

    db::Query QMaster;
    db::Query QDetail;
    mutable db::Query QAllLines; // the detail print's lines, read when it prints
    MasterDetail m_lines{QMaster, QDetail};

protected:
    MasterDetailReport(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule);

    // "dbgMaster" over QMaster and "dbgDetail" over QDetail, with their columns.
    ui::DbGrid *makeMasterGrid(std::vector<ui::Column> columns);
    ui::DbGrid *makeDetailGrid(std::vector<ui::Column> columns);
    // Coming to a row of the master grid reads its lines (`lines`, the row
    // named by `keys`); the prints `withLines` get every row's lines
    // (`allLines`) as "lines".
    void followLines(std::function<ReportConditions()> lines, std::vector<MasterDetail::Key> keys,
                     std::function<ReportConditions()> allLines, std::vector<int> withLines);
};

} // namespace output
