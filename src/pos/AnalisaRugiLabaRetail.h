#pragma once

// `TFAnalisaRugiLabaRetail`, "Analisa Rugi Laba Detail": what each sold line
// of a period earned after returns (retail, wholesale, kit sales, or all
// three), one row per merged line below and one row per item above. Only
// reads. The statements are pos::profitDetailStatement and
// pos::profitSummaryStatement.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "pos/ProfitAnalysis.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace masterdata {
class TFlistCustomer;
}
namespace ui {
class DbGrid;
}

namespace pos {

class TFAnalisaRugiLabaRetail : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFAnalisaRugiLabaRetail(QWidget *parent = nullptr);
    ~TFAnalisaRugiLabaRetail() override;

    // What a double click on a line opens: the item's stock card with average
    // cost, which the program sets (it lives in inventory).
    using StockCardOpener = std::function<void(QWidget *parent, const QString &kodeBrg)>;
    static void setStockCardOpener(StockCardOpener opener);

    // The filters as the statements read them.
    ProfitFilter filter() const;

    void pickCustomer();
    // Enter in the customer box: the name of the code typed.
    void showNamaCust();

    QRadioButton *rbRetail, *rbGrosir, *rbRakitan, *rbSemua;
    QLineEdit *dbKodeBrg;
    QLabel *lblNamaBrg;
    QLineEdit *dbNamaBrg;
    QLineEdit *dbKodeCust;
    QLabel *lblNamaCust;
    QComboBox *cbJenisBarang;
    QComboBox *cbMutasi;
    QComboBox *cbDivisi;
    QComboBox *cbGalvalum;
    QComboBox *cbArea;
    QLabel *lblGudang;
    QComboBox *cbGudang;
    QComboBox *cbPromo;
    QPushButton *btnSummary, *btnDetail;
    ui::DbGrid *dbgSummary;
    ui::DbGrid *dbgDetail;
    QLineEdit *edSearch;

    db::Query QDetail;
    db::MemTable QSummary;   // summarizeProfit of the detail

    int reportSummary = 0;
    int reportDetail = 0;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void fillLists();
    std::unique_ptr<masterdata::TFlistCustomer> m_customers;
    QButtonGroup *m_kinds;
};

} // namespace pos
