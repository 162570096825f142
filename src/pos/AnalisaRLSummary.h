#pragma once

// `TFAnalisaRLSummary`, "Analisa Rugi Laba Summary": one row per item of a
// period with its quantity, discount, value, cost and profit after returns
// over retail, wholesale and kit sales together, optionally of one
// salesman or one technician, one item group or one sales kind. Only reads
// (pos::profitItemSummaryStatement).

#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "pos/ProfitAnalysis.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DbGrid;
class LookupCombo;
}

namespace pos {

class TFAnalisaRLSummary : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFAnalisaRLSummary(QWidget *parent = nullptr);
    ~TFAnalisaRLSummary() override;

    ProfitSummaryFilter filter() const;

    QLineEdit *dbKodeBrg;
    QLabel *lblNamaBrg;
    QLineEdit *dbKodeGol;
    QLabel *lblJnsPenjualan;
    ui::LookupCombo *dbJnsPenjualan;
    ui::LookupCombo *cbSales;
    QComboBox *cbTeknisi;
    QLineEdit *edSearch;
    QPushButton *btnSummary;
    QPushButton *btnDesign1;
    ui::DbGrid *dbgSummary;

    db::Query QSummary;
    int reportSummary = 0;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void fillLists();
    // The sales kinds: code -> prefix length.
    output::SalesKinds m_salesKinds;
};

} // namespace pos
