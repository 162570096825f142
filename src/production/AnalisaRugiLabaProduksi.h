#pragma once

// `TFAnalisaRugiLabaProduksi`, "Analisa Rugi Laba Produksi": the margin of
// the goods production hands to sales, read from the warehouse transfers
// from the production warehouse "GD01" to the sales warehouse "GD": per
// transfer line its selling price against the average cost it carries, and
// per item the summed margin. Both dates are required.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

class QLabel;
class QLineEdit;

namespace ui {
class DbGrid;
}

namespace production {

// The analysis reads the transfers from the production warehouse to the
// sales warehouse only.
inline const QString kProductionWarehouse = QStringLiteral("GD01");
inline const QString kSalesWarehouse = QStringLiteral("GD");

struct ProductionProfitFilter {
    QDate from, to;     // both required
    QString kodeBrg;    // empty: every item
};

// The transfer lines from "GD01" to "GD" of the period with Laba = HargaJual
// - HargaAVG and TotalLaba = TotalJual - TotalAVG, ordered by `orderBy`.
output::ReportConditions profitLinesStatement(const ProductionProfitFilter &filter, const QString &orderBy);
// One row per item: Quantity summed, HargaJual and HargaAVG of one of its
// lines, RugiLaba = the sum of TotalJual - TotalAVG.
output::ReportConditions profitSummaryStatement(const ProductionProfitFilter &filter);

class TFAnalisaRugiLabaProduksi : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFAnalisaRugiLabaProduksi(QWidget *parent = nullptr);
    ~TFAnalisaRugiLabaProduksi() override;

    ProductionProfitFilter filter() const;
    // F2 and the button: the item list; its choice fills code and name.
    void pickBarang();
    // Enter in the code: the item of the code typed, or neither.
    void showBarang();

    QLineEdit *dbKodeBrg;
    QPushButton *btnKodeBrg;
    QLabel *lblNamaBrg;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;
    ui::DbGrid *dbgDetail;
    ui::DbGrid *dbgSummary;

    db::Query QDetail;
    db::Query QSummary;

    int reportSummary = 0, reportDetail = 0;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

} // namespace production
