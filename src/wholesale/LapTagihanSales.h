#pragma once

// `TfLapRangkumanEvaluasiPiutang`, "Laporan Rangkuman Evaluasi Piutang": per
// salesman of the invoices, the invoice value, the part older than a number
// of days (the collection target), the payments of the last month and what
// is left to collect per remaining day of the month.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <QDateTime>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace wholesale {

struct CollectionSummaryFilter {
    int umur = 45;
    QString area; // empty: none
    QString sales;
    QDateTime now;
};
// Each invoice enters Total and Target once, whatever its payment lines.
output::ReportConditions collectionSummaryStatement(const CollectionSummaryFilter &f);

class TfLapRangkumanEvaluasiPiutang : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfLapRangkumanEvaluasiPiutang(QWidget *parent = nullptr);
    ~TfLapRangkumanEvaluasiPiutang() override;

    void FormShow() override;
    void btnExcelClick();

    QLineEdit *dbUmur;
    QComboBox *dbArea, *dbSales;
    QPushButton *btnExcel;
    ui::DbGrid *Grid;
    db::Query QDisplay;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
};

} // namespace wholesale
