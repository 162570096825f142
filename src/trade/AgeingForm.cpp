/*
 * Turns one cut-off date into a list of open documents: openResults asks the derived form for its
 * statement at that date, reads it into QAging, and calls rowsRead when the read succeeds. The
 * grid and the "main" pipeline of the prints both draw on QAging, so a print shows the rows in the
 * order rowsRead left them.
 */
#include "trade/AgeingForm.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace trade {

AgeingForm::AgeingForm(QWidget *parent, const QString &objectName, const QString &caption)
    : output::ReportForm(parent, objectName, caption, output::PeriodRule::Open), QAging(app::Dmodul->dbMydac)
{
    dbTglCutOff = dtAwal;
    dbTglCutOff->setObjectName(u"dbTglCutOff"_s);
    dtAkhir->setVisible(false);
    lblSd->setVisible(false);
}

AgeingForm::~AgeingForm()
{
    // Members are destroyed before the QWidget base deletes its children, so the grid would
    // outlive QAging while still pointing at it. Grid is null when makeGrid was not called.
    if (Grid)
        Grid->setDataset(nullptr);
}

void AgeingForm::makeGrid()
{
    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QAging);
}

void AgeingForm::openResults()
{
    const QDate cutOff = dbTglCutOff->value();
    if (!cutOff.isValid()) {
        QAging.close();
        return;
    }
    const output::ReportConditions s = statement(cutOff);
    db::Query q(app::Dmodul->dbMydac, s.sql);
    s.bindTo(q);
    if (readResults(q, QAging))
        rowsRead();
}

void AgeingForm::closeResults()
{
    QAging.close();
}

void AgeingForm::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QAging);
}

QString AgeingForm::periodText(const QDate &from, const QDate &) const
{
    return from.isValid() ? report::formatValue(from, u"dd mmm yyyy"_s) : QString();
}

} // namespace trade
