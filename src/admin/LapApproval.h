#pragma once

// `TfLapApproval`, "Laporan Approval": the approval requests of the plafond,
// overdue and edit kinds with the privileges they asked for, by period of
// raising or deciding, kind, requester, administrator, customer and the
// privileges ticked under "Mode Edit". The filters are one working record
// whose fields are the values of the statement, bound, never spliced in.

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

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


class TfLapApproval : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfLapApproval(QWidget *parent = nullptr);
    ~TfLapApproval() override;

    void FormShow() override;
    // Reads the requests again with the filters shown.
    void btnDisplayClick();
    // F8: the requests of the filters into a workbook.
    void btnPrintClick();
    void btnCloseClick();

    ui::DateEdit *dtStart;
    ui::DateEdit *dtEnd;
    ui::LookupCombo *cbTipe;
    QComboBox *cbKasir;
    QComboBox *cbAdmin;
    QComboBox *cbCustomer;
    std::array<QCheckBox *, 8> cbPrivileges{};
    ui::DbGrid *Grid;
    QPushButton *btnDisplay;
    QPushButton *btnPrint;
    QPushButton *btnClose;

    db::MemTable mdFilter; // TglStart, TglEnd, Tipe, Admin, Kasir, KodeCust
    db::Query QLap;

private:
    void fillLookups();
    ui::RecordBinder m_binder{mdFilter, this};
};

} // namespace admin
