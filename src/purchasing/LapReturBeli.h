#pragma once

// `TFLapReturBeli`, "Laporan Retur Beli": purchase returns under the filters
// (period, return number, supplier, item group, item code; an empty field
// adds nothing, a filled one asks for equality), with every
// line of the purchase the current return was made against; the summary and
// detail prints (a file of the same name in the Report folder beside the
// program replaces the built-in layout) and their workbooks (right click).
// A title click orders the returns by that column. A line's `Total` is its
// value by the purchase rule, Jml x Konv x Harga less the percent discount.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace purchasing {

struct PurchaseReturnFilter {
    QDate tglStart, tglEnd;
    QString noRetur, kodeSupp, kodeGol, kodeBrg;
};

// One row per return; the filter's values bound by name (:TglStart,
// :TglEnd, :NoRetur, :KodeSupp, :KodeGol, :KodeBrg). A missing date lists
// nothing.
output::ReportConditions purchaseReturnStatement(const PurchaseReturnFilter &f, const QString &orderBy);
// Every line of purchase :NoBeli, returned or not.
QString purchaseLinesStatement();
// Every line of the purchases of the returns listed (the detail print).
output::ReportConditions purchaseReturnAllLinesStatement(const PurchaseReturnFilter &f);
// The lines of `source` with each line's `Total` computed here.
void loadPurchaseLines(db::Dataset &source, db::MemTable &target);

class TFLapReturBeli : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFLapReturBeli(QWidget *parent = nullptr);
    ~TFLapReturBeli() override;

    PurchaseReturnFilter filter() const;
    void exportReturnsWithLines();

    QLineEdit *dbNoRetur, *dbKodeSupp, *dbKodeGol, *dbKodeBrg;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;
    ui::DbGrid *dbgMaster, *dbgDetail;

    db::Query QMaster;
    db::MemTable QDetail;
    mutable db::MemTable QAllLines;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void openDetail();
    PurchaseReturnFilter m_shown;
    int m_summary = 0;
    int m_detail = 0;
};

} // namespace purchasing
