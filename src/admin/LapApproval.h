#pragma once

// `TfLapApproval`, "Laporan Approval": the approval requests of the plafond,
// overdue and edit kinds with the privileges they asked for, by period of
// raising or deciding, kind, requester, administrator, customer and the
// privileges ticked under "Mode Edit". The filters are one description whose
// values are bound in the statement, never spliced in.

#include "admin/ApprovalReportForm.h"

#include <QDate>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;

namespace ui {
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

class TfLapApproval : public ApprovalReportForm {
    Q_OBJECT
public:
    explicit TfLapApproval(QWidget *parent = nullptr);

    void FormShow() override;
    ApprovalReportFilter filter() const;
    // F8: the requests of the filters into a workbook.
    void btnPrintClick();
    ui::LookupCombo *cbTipe;
    QComboBox *cbKasir;
    QComboBox *cbAdmin;
    QComboBox *cbCustomer;
    std::array<QCheckBox *, 8> cbPrivileges{};

protected:
    // Reads the requests again with the filters shown.
    void openResults() override;

private:
    void fillLookups();
};

} // namespace admin
