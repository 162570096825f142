#pragma once

// `TFPrintKartuStockHargaAVG`, "Laporan Kartu Stock HargaAVG": the stock card
// of one item (all warehouses or one) with its moving average cost after
// every movement, as the database replays it into the session's work table
// `tr_kartuStock`; "Update HPP" takes the last row's cost as the item's.

#include "inventory/ShownCard.h"
#include "inventory/StockCardForm.h"
#include "platform/db/Query.h"

class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

class TFPrintKartuStockHargaAVG : public StockCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuStockHargaAVG(QWidget *parent = nullptr);
    ~TFPrintKartuStockHargaAVG() override;

    // The entry of the sales profit analysis: the card of one item,
    // displayed at once, the item and warehouse fixed.
    static void showFor(QWidget *parent, const QString &kodeBrg);

    // "Update HPP".
    void XPButton1Click();

    db::Query QKartu;
    ui::DbGrid *GridData;
    QPushButton *XPButton1;
    QPushButton *btnCetak;
    QPushButton *btn1;

protected:
    void openResults() override;
    void closeResults() override {}
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &, const QDate &) const override { return QStringLiteral("--"); }

private:
    int m_report = 0;
    ShownCard m_shown;
};

} // namespace inventory
