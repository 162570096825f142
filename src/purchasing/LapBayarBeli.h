#pragma once

// `TFBrowsePembayaranPembelian`, "Browse Pembayaran Pembelian": the supplier
// side of the payment report (trade/PaymentReportForm.h). Beyond the customer
// side it filters on a means row's proof number (the giro number for the kind
// "BG"), empties that number when the kind becomes "Cash", "Transfer" or
// "Pembulatan", draws the matching settled purchases and means rows in blue,
// and shows a payment's settled purchases only while its means list has a
// row. A right click on the print asks "Cetak Rincian Nota?": the payments
// with their purchases (Yes) or their means (No).

#include "trade/PaymentReportForm.h"

namespace purchasing {

const trade::PaymentReportSide &supplierPaymentReport();

// The rows drawn in blue: a settled line of the transaction and purchase
// number filled in both fields; a means row of the kind with the proof
// number filled in both fields (a giro row by its giro number).
bool settledLineMarked(const QString &trans, const QString &noBeli, const QString &lineTrans,
                       const QString &lineNoBeli);
bool meansRowMarked(const QString &kind, const QString &proof, const QString &rowKind, const QString &rowNoBukti,
                    const QString &rowNoBG);

class TFBrowsePembayaranPembelian : public trade::PaymentReportForm {
    Q_OBJECT
public:
    explicit TFBrowsePembayaranPembelian(QWidget *parent = nullptr);
    ~TFBrowsePembayaranPembelian() override;

    void btnBayarMouseUp();
    void dbJenisChange(const QString &text);

protected:
    QString choosePartner() override;
    QString choosePayment() override;
    QString chooseDocument() override;
};

} // namespace purchasing
