#pragma once

// `TfLapApproval`, "Laporan Approval": the approval requests of the plafond,
// overdue and edit kinds with the privileges they asked for, by period of
// raising or deciding, kind, requester, administrator, customer and the
// privileges ticked under "Mode Edit". The filters are one description whose
// values are bound in the statement, never spliced in.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
class LookupCombo;
}

namespace admin {

// The privilege columns of a request in the order of the "Mode Edit" boxes,
// with the box's caption and the grid's title.
struct PrivilegeColumn {
    const char *column;
    const char *caption;
    const char *title;
};
const std::array<PrivilegeColumn, 8> &privilegeColumns();


// The values of the report's filters.
struct ApprovalReportFilter {
    QDate tglStart, tglEnd; // raised or decided in the period; either missing: none
    QString tipe;           // JenisTrans
    QString kasir, admin, kodeCust;
    std::array<bool, 8> privileges{}; // the "Mode Edit" boxes: each ticked asks for 'Ya'
};

output::ReportConditions approvalReportStatement(const ApprovalReportFilter &f);

class TfLapApproval : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfLapApproval(QWidget *parent = nullptr);
    ~TfLapApproval() override;

    void FormShow() override;
    ApprovalReportFilter filter() const;
    // F8: the requests of the filters into a workbook.
    void btnPrintClick();
    ui::DateEdit *dtStart; // the base's period boxes
    ui::DateEdit *dtEnd;
    ui::LookupCombo *cbTipe;
    QComboBox *cbKasir;
    QComboBox *cbAdmin;
    QComboBox *cbCustomer;
    std::array<QCheckBox *, 8> cbPrivileges{};
    ui::DbGrid *Grid;
    QPushButton *btnPrint;
    db::Query QLap;

protected:
    // Reads the requests again with the filters shown.
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void fillLookups();
};

} // namespace admin
