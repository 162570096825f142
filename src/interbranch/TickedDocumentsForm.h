#pragma once

// What the interbranch forms that tick documents for a step share
// (`TFKirimMutasiCabang`, `TfPindahTransaksi`): the documents the filters
// find, in a working list whose ticks the user sets ("dbgMaster" over
// mtMaster, ordered by a clicked title), and below it the lines of the
// current document ("dbgDetail" over QDetail), read again when another
// document becomes current. A refused period empties both.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <vector>

namespace interbranch {

class TickedDocumentsForm : public output::ReportForm {
    Q_OBJECT
public:
    ~TickedDocumentsForm() override;

    ui::DbGrid *dbgMaster = nullptr;
    ui::DbGrid *dbgDetail = nullptr;
    db::MemTable mtMaster;
    db::Query QDetail;

protected:
    TickedDocumentsForm(QWidget *parent, const QString &objectName, const QString &caption, output::PeriodRule rule);

    // The two grids, the lines' one with `lineColumns`.
    void makeGrids(std::vector<ui::Column> lineColumns);
    // The lines of mtMaster's current document into QDetail.
    virtual void openDetail() = 0;
    void closeResults() override;
    // Nothing is printed.
    void fillReportData(int, report::Data &) const override {}
};

} // namespace interbranch
