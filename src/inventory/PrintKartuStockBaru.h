#pragma once

// `TFPrintKartuStockBaru`, "Laporan Kartu Stock Baru": the stock card of one
// item read from the stock ledger, with one opening row of what lies before
// the period and a running balance; "Update Posisi Stock" writes the closing
// balance of a card that runs to today into the chosen warehouse's row.

#include "inventory/StockCardForm.h"
#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"

class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

class TFPrintKartuStockBaru : public StockCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuStockBaru(QWidget *parent = nullptr);
    ~TFPrintKartuStockBaru() override;

    void btnUpdatePosisiClick();
    void FormShow() override;

    db::Currency closingBalance() const { return m_closing; }

    db::MemTable dmdData;
    ui::DbGrid *GridData;
    QPushButton *btnUpdatePosisi;
    QPushButton *btnCetak;
    QPushButton *btn1;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    int m_report = 0;
    db::Currency m_closing;
    QString m_shownBrg, m_shownNamaBrg, m_shownNamaGd;
    QDate m_shownTo;
};

} // namespace inventory
