#pragma once

// `TFPrintKartuStock`, "Laporan Kartu Stock": every movement of one item
// (one warehouse, one period, or all) in date order with its running
// balance; prints, exports, and writes the closing balance of a card that
// runs to today into the item's stock row.

#include "inventory/StockCardForm.h"
#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

class TFPrintKartuStock : public StockCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuStock(QWidget *parent = nullptr);
    ~TFPrintKartuStock() override;

    // The drill-down of the stock reports: the card of one item and
    // warehouse over all dates, displayed at once, the filters fixed.
    static void showFor(QWidget *parent, const QString &kodeBrg, const QString &kodeGd);

    // Computes the card, then writes it back (a card that runs to today).
    using output::ReportForm::btnDisplayClick;
    // "Update Posisi Stock": the card again, written into the chosen warehouse's row.
    void btnUpdatePosisiClick();
    void FormShow() override;
    // A title click: the card sorted by that column (a second click on it
    // turns the direction), the running balance recomputed in the new order.
    void GridDataTitleButtonClick(const QString &field);

    db::Currency closingBalance() const { return m_closing; }

    db::MemTable dmdData;
    ui::DbGrid *GridData;
    QLineEdit *edSearch;
    QPushButton *btnUpdatePosisi;
    QPushButton *btnCetak;
    QPushButton *btn1;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    // Writes the closing balance into `kodeGd`'s row when the card runs to today.
    bool writeBack(const QString &kodeGd);

    int m_report = 0;
    db::Currency m_closing;
    QString m_shownBrg, m_shownNamaBrg, m_shownNamaGd;
    QDate m_shownTo;
};

} // namespace inventory
