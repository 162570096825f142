/*
 * Sets up the window that approval reports derive from, with an open period rule.
 */
#include "admin/ApprovalReportForm.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace admin {

// The base is built first, so its boxes already exist to be copied.
ApprovalReportForm::ApprovalReportForm(QWidget *parent, const QString &objectName, const QString &caption)
    : output::GridReport(parent, objectName, caption, output::PeriodRule::Open), dtStart(dtAwal), dtEnd(dtAkhir)
{
    setOpenMaximized(false);
    namePeriodBoxes(u"dtStart"_s, u"dtEnd"_s);
    btnDisplay->setText(u"Display"_s);
}

} // namespace admin
