#pragma once

// `TFTransBayarBeliNew`, "Pembayaran Penbelian Grosir": money paid to a
// supplier, allocated to the supplier's open purchases, the supplier side of
// the payment form (trade/PaymentForm.h). A purchase of another
// warehouse than this PC's (by its first line) is refused, the open amount
// comes from the purchase list, and both sides must have the same whole
// amount.

#include "trade/PaymentForm.h"

namespace purchasing {

class TFTransBayarBeliNew : public trade::PaymentForm {
    Q_OBJECT
public:
    explicit TFTransBayarBeliNew(QWidget *parent = nullptr);

protected:
    trade::PaymentPartner choosePartner() override;
    QString choosePayment() override;
    ChosenDocument chooseDocument(const QString &partner) override;
    QString documentRefusal(const QString &number) override;
};

} // namespace purchasing
