#pragma once

// `TFBrowseBayarJual`, "Laporan Pembayaran Penjualan Grosir": the customer
// side of the payment report (trade/PaymentReportForm.h).

#include "trade/PaymentReportForm.h"

namespace wholesale {

class TFBrowseBayarJual : public trade::PaymentReportForm {
    Q_OBJECT
public:
    explicit TFBrowseBayarJual(QWidget *parent = nullptr);
    ~TFBrowseBayarJual() override;

    void btnBayarMouseUp();

    db::Query QPrint;
};

} // namespace wholesale
