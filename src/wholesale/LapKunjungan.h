#pragma once

// `TfLapRKS`, "Laporan RKS": per salesman the customers assigned to him with
// their visit day and their open wholesale invoices, where the collection
// targets can be edited under the same rights as in the receivable
// evaluation (head-office targets for level "01", "piutangho" and
// "direktur"; the weekly target only while it is empty).

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "wholesale/EvaluasiPiutang.h"

#include <QDateTime>

class QComboBox;
class QPushButton;

namespace ui {
class DbGrid;
class RowLeave;
}

namespace wholesale {

struct VisitReportFilter {
    QDateTime now;
    QString kodeCust, hari, kodeSales, area, divisi;
    int divisiUrut = 0;
    bool split = false; // more than one division row
    QString orderBy = QStringLiteral("Hari");
};
output::ReportConditions visitReportStatement(const VisitReportFilter &f);

class TfLapRKS : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfLapRKS(QWidget *parent = nullptr);
    ~TfLapRKS() override;

    void FormShow() override;
    void btnDisplayClick();
    void btnExcelClick();
    // Writes the row's targets when it is the one changed.
    void writeRow(int row);

    QComboBox *dbCust, *dbSales, *dbHari, *dbArea, *dbDivisiJual;
    QPushButton *btnDisplay, *btnExcel, *btnKeluar;
    ui::DbGrid *Grid;
    db::MemTable QDisplay;

private:
    void setColumnsFor(int row);
    TargetRights m_rights;
    // The targets of the changed row, written as the cursor leaves it.
    void write(int row);
    std::vector<QVariant> m_loadedWeekly;
    ui::RowLeave *m_rows = nullptr;
    QString m_orderBy = QStringLiteral("Hari");
};

} // namespace wholesale
