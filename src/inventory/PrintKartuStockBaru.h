#pragma once

// `TFPrintKartuStockBaru`, "Laporan Kartu Stock Baru": the stock card of one
// item read from the stock ledger, with one opening row of what lies before
// the period and a running balance; "Update Posisi Stock" writes the closing
// balance of a card that runs to today into the chosen warehouse's row.

#include "inventory/BalanceCardForm.h"
#include "platform/db/MemTable.h"

namespace inventory {

class TFPrintKartuStockBaru : public BalanceCardForm {
    Q_OBJECT
public:
    explicit TFPrintKartuStockBaru(QWidget *parent = nullptr);
    ~TFPrintKartuStockBaru() override;

    void FormShow() override;

    db::MemTable dmdData;

protected:
    void openResults() override;
};

} // namespace inventory
