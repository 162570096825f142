#pragma once

// `TFPrintKartuSO`, "Laporan Kartu SO": the open sales-order lines of one
// item (number, date, customer, quantity still open in the order line's own
// unit) with their total; it explains the "Jml SO" of the stock position.

#include "inventory/StockCardForm.h"
#include "platform/db/Query.h"

class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

class TFPrintKartuSO : public StockCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuSO(QWidget *parent = nullptr);
    ~TFPrintKartuSO() override;

    // The drill-down of the stock position: the item fixed, listed at once.
    static void showFor(QWidget *parent, const QString &kodeBrg);

    // Runs Display whenever the window becomes active with an item code.
    void FormActivate();
    void FormShow() override { FormActivate(); }

    db::Query QKartu;
    ui::DbGrid *GridData;
    QPushButton *btnCetak;
    QPushButton *btn1;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    void changeEvent(QEvent *event) override;

private:
    int m_report = 0;
    QString m_shownBrg, m_shownNamaBrg;
};

} // namespace inventory
