/*
 * Presets a report form's period from the application's work date and its choice boxes from
 * database rows.
 */
#include "output/ReportStart.h"

#include "output/ReportForm.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Edits.h"

#include <QComboBox>

namespace output {

void showWorkDay(ReportFrame &report)
{
    const QDate today = app::workDate();
    report.dtAwal->setValue(today);
    report.dtAkhir->setValue(today);
}

void showWorkMonth(ReportFrame &report)
{
    const QDate today = app::workDate();
    // With a work date of 10 February 2024 the period runs from 1 to 29 February.
    report.dtAwal->setValue(QDate(today.year(), today.month(), 1));
    report.dtAkhir->setValue(QDate(today.year(), today.month(), today.daysInMonth()));
}

void fillChoices(QComboBox *box, const QString &sql)
{
    db::Query q(app::Dmodul->dbMydac, sql);
    // Opened before the box is cleared, so a statement that throws leaves the old entries in
    // place.
    q.open();
    box->clear();
    box->addItem(QString());
    for (q.first(); !q.eof(); q.next())
        box->addItem(q.field(0).asString());
}

} // namespace output
