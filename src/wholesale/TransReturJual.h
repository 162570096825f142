#pragma once

// `TFTransReturJual`, "Transaksi Retur Penjualan Grosir": the customer side
// of the return form (trade/ReturnForm.h).

#include "trade/ReturnForm.h"

namespace wholesale {

// The customer side: goods a customer returns from one wholesale invoice.
class TFTransReturJual : public trade::ReturnForm {
    Q_OBJECT
public:
    explicit TFTransReturJual(QWidget *parent = nullptr);

protected:
    QString chooseSource() override;
    QString chooseReturn() override;
};

} // namespace wholesale
