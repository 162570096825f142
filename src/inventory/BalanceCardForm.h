#pragma once

// What the two stock cards with a running balance share (`TFPrintKartuStock`
// and `TFPrintKartuStockBaru`): the print "F8 - &Cetak" of the card's rows on
// the layout "LapKartuStock" (headed by the item and warehouse shown, the
// period as the cards caption it) with its design button, and "Update
// Posisi Stock", which writes the closing balance of the card shown. The
// member holds the rows, shows them in GridData and records the card at
// each display (m_shown, m_closing).

#include "inventory/ShownCard.h"
#include "inventory/StockCardForm.h"
#include "platform/db/Currency.h"

#include <vector>

class QPushButton;

namespace db {
class Dataset;
}
namespace ui {
class DbGrid;
struct Column;
}

namespace inventory {

class BalanceCardForm : public StockCardForm {
public:
    // "Update Posisi Stock": the card again, written into the chosen warehouse's row.
    void btnUpdatePosisiClick();

    db::Currency closingBalance() const { return m_closing; }

    ui::DbGrid *GridData = nullptr;
    QPushButton *btnUpdatePosisi;
    QPushButton *btnCetak;
    QPushButton *btn1;

protected:
    // `rows` is the member's dataset of the card (not read before a display).
    BalanceCardForm(QWidget *parent, const QString &objectName, const QString &caption, db::Dataset &rows);

    // GridData over the rows: the member's leading columns, then the card's
    // own: the document number and item under "No Bukti", Debet, Kredit and
    // Saldo.
    void makeCardGrid(std::vector<ui::Column> leading);

    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

    int m_report = 0;
    db::Currency m_closing;
    ShownCard m_shown;

private:
    db::Dataset &m_rows;
};

} // namespace inventory
