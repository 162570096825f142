#pragma once

// A report form whose results are one query shown in one grid (a list of
// rows under its filters): the query `QLap` on the branch's connection and
// the grid the member makes over it. A refused period closes the query;
// every print takes its rows as "main" (a member with parameters of its own
// adds them after the base's).

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <vector>

namespace output {

class GridReport : public ReportForm {
public:
    db::Query QLap;

protected:
    GridReport(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule);
    // The grid lets its rows go before the query ends.
    ~GridReport() override;

    // The result grid, named `objectName`, over QLap with its columns.
    ui::DbGrid *makeGrid(const QString &objectName, std::vector<ui::Column> columns);

    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    ui::DbGrid *m_grid = nullptr;
};

} // namespace output
