/*
 * Links a list of documents to the lines of its current one: makeGrids() has to be called by the
 * derived form, and from then on each change of the current record in mtMaster runs that form's
 * openDetail().
 */
#include "interbranch/TickedDocumentsForm.h"

#include "app/Dmodul.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

using namespace Qt::StringLiterals;

namespace interbranch {

TickedDocumentsForm::TickedDocumentsForm(QWidget *parent, const QString &objectName, const QString &caption,
                                         output::PeriodRule rule)
    : output::ReportForm(parent, objectName, caption, rule), QDetail(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
}

TickedDocumentsForm::~TickedDocumentsForm()
{
    // The grids are child widgets, deleted by the QWidget base only after mtMaster and QDetail are
    // gone, so they let go of them here. They are null if makeGrids() never ran.
    if (dbgMaster)
        dbgMaster->setDataset(nullptr);
    if (dbgDetail)
        dbgDetail->setDataset(nullptr);
}

void TickedDocumentsForm::makeGrids(std::vector<ui::Column> lineColumns)
{
    dbgMaster = ui::make<ui::DbGrid>(this, u"dbgMaster"_s);
    dbgMaster->setDataset(&mtMaster);
    dbgMaster->setTitleSorting(true);
    connect(dbgMaster->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetail(); }));
    dbgDetail = ui::make<ui::DbGrid>(this, u"dbgDetail"_s);
    dbgDetail->setDataset(&QDetail);
    dbgDetail->setColumns(std::move(lineColumns));
}

void TickedDocumentsForm::closeResults()
{
    mtMaster.clear();
    QDetail.close();
}

} // namespace interbranch
