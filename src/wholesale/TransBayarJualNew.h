#pragma once

// `TFTransBayarJualNew`, "Pembayaran Penjualan Grosir": the customer side of
// the payment form (trade/PaymentForm.h).

#include "trade/PaymentForm.h"

#include <memory>

namespace masterdata {
class TFlistCustomer;
}

namespace wholesale {

// The customer side: money received from a wholesale customer for invoices.
class TFTransBayarJualNew : public trade::PaymentForm {
    Q_OBJECT
public:
    explicit TFTransBayarJualNew(QWidget *parent = nullptr);
    ~TFTransBayarJualNew() override;

protected:
    trade::PaymentPartner choosePartner() override;
    QString choosePayment() override;
    ChosenDocument chooseDocument(const QString &partner) override;
    db::Currency documentOpenAmount(const QString &number, db::Currency listSisa) override;

private:
    // Kept for the form's life.
    std::unique_ptr<masterdata::TFlistCustomer> m_customers;
};

} // namespace wholesale
