#pragma once

// `TFBrowseBayarJualRakitan`, "Laporan Pembayaran Penjualan Rakitan": the kit
// payments on the customer side of the payment report (trade::PaymentReportForm),
// with the kit tables, the configured code of the kit sales, and a second
// print by kit sale ("F7 - Sesuai Nota"): per sale what its payments and its
// deposit ("Titipan") paid, with the means rows of each payment under it.

#include "trade/PaymentReportForm.h"

class QCheckBox;

namespace kits {

const trade::PaymentReportSide &kitPaymentReport();

// The print by invoice: one row per kit sale (its code and number as
// `Nota`), the sums of the amounts paid, of them in rupiah (payments and the
// deposit) and of the sale's value, with the customer, date, value and open
// amount of the sale. `sudahAda` and `lunas` are the boxes of
// " Khusus sesuai Nota ".
output::ReportConditions byInvoiceStatement(const trade::PaymentReportFilter &f, Qt::CheckState sudahAda,
                                            Qt::CheckState lunas);
// The lines under each sale: the means rows of every payment that settles it,
// and its deposit as a "Titipan" line.
output::ReportConditions byInvoiceLinesStatement(const trade::PaymentReportFilter &f);

class TFBrowseBayarJualRakitan : public trade::PaymentReportForm {
    Q_OBJECT
public:
    explicit TFBrowseBayarJualRakitan(QWidget *parent = nullptr);
    ~TFBrowseBayarJualRakitan() override;

    QCheckBox *cbSudahBayar, *cbLunas;
    QPushButton *btnNota;
    mutable db::Query QNota, QNotaLines;

protected:
    void fillReportData(int report, report::Data &data) const override;

private:
    int m_nota = 0;
};

} // namespace kits
