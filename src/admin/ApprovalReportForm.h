#pragma once

// What the approval reports share (`TfLapApproval`, `TfLapApprovalPiutang`):
// a window that keeps its own size, the period boxes under the names
// "dtStart" and "dtEnd", "Display" without its key in the caption, and the
// grid "Grid" of the requests over QLap with the print button the member
// makes.

#include "output/GridReport.h"

class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace admin {

class ApprovalReportForm : public output::GridReport {
public:
    ui::DateEdit *dtStart; // the base's period boxes
    ui::DateEdit *dtEnd;
    ui::DbGrid *Grid = nullptr;
    QPushButton *btnPrint = nullptr;

protected:
    ApprovalReportForm(QWidget *parent, const QString &objectName, const QString &caption);
};

} // namespace admin
