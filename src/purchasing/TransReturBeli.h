#pragma once

// `TFTransReturBeli`, "Transaksi Retur Pembelian": goods sent back to a
// supplier from one purchase, the supplier side of the return form
// (trade/ReturnForm.h). The purchase comes from the purchase list
// (only purchases with something left to return); lines are in the purchase
// line's unit with its Konv, Disc is a percent, and price, discount, the
// header's discount, extra charge and VAT may be changed. No print.

#include "trade/ReturnForm.h"

namespace purchasing {

class TFTransReturBeli : public trade::ReturnForm {
    Q_OBJECT
public:
    explicit TFTransReturBeli(QWidget *parent = nullptr);

protected:
    QString chooseSource() override;
    QString chooseReturn() override;
};

} // namespace purchasing
