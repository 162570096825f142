#pragma once

// The over-payment reports: the invoices whose payment allocations exceed
// their value by more than 1 (returns not counted), each with the payments
// that settled it, and the list to a workbook. One design for both sides:
// `TFLapLebihBayarJual` (wholesale invoices, customer payments) and
// `TFLapLebihBayarBeli` (purchases, supplier payments).

#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Form.h"

#include <QString>

class QPushButton;

namespace ui {
class DbGrid;
}

namespace wholesale {

// The order of the master list: sort column S, repeat column R, direction
// D. A title click on a new column makes it S; on S itself it makes it R.
// Every opening orders by S, ascending when S differs from R, else turning
// the direction.
class OverpaymentOrder {
public:
    explicit OverpaymentOrder(QString first) : m_sort(std::move(first)) {}
    void click(const QString &column);
    // " ORDER BY <S> ASC|DESC" for the next opening (turns D as above).
    QString next();
    QString sortColumn() const { return m_sort; }

private:
    QString m_sort;
    QString m_repeat;
    QString m_direction = QStringLiteral("ASC");
};

struct OverpaymentSide {
    QString objectName;
    QString caption;
    QString master;      // statement without its order
    QString detail;      // with :<numberField>
    QString numberField; // NoJual / NoBeli
    QString firstSort;   // TglJual / TglBeli
    std::vector<ui::Column> masterColumns;
    std::vector<ui::Column> detailColumns;
};
OverpaymentSide salesOverpayment();
OverpaymentSide purchaseOverpayment();

class OverpaymentReport : public ui::MdiForm {
    Q_OBJECT
public:
    OverpaymentReport(QWidget *parent, OverpaymentSide side);

    void FormShow() override;
    void titleClicked(const QString &field);
    void btnSummaryClick();

    ui::DbGrid *dbgMaster;
    ui::DbGrid *dbgDetail;
    QPushButton *btnSummary;
    QPushButton *btnClose;
    db::Query QMaster;
    db::Query QDetail;

private:
    void openMaster();

    OverpaymentSide m_side;
    OverpaymentOrder m_order;
    output::MasterDetail m_lines{QMaster, QDetail};
};

class TFLapLebihBayarJual : public OverpaymentReport {
    Q_OBJECT
public:
    explicit TFLapLebihBayarJual(QWidget *parent = nullptr);
};

class TFLapLebihBayarBeli : public OverpaymentReport {
    Q_OBJECT
public:
    explicit TFLapLebihBayarBeli(QWidget *parent = nullptr);
};

} // namespace wholesale
