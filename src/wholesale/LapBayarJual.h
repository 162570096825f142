#pragma once

// `TFBrowseBayarJual`, "Laporan Pembayaran Penjualan Grosir": customer
// payments of wholesale invoices under a set of filters, with the invoices
// the current payment settles and the means it was paid with; the print
// "sesuai Pembayaran" (built-in layout only) and, on a right click, the
// payment lines to a workbook. A payment of several invoices shows the date,
// division and warehouse of its first settled invoice.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace wholesale {

struct CustomerPaymentFilter {
    QDate tgl1, tgl2;
    QString trans = QStringLiteral("JT");
    QString noJual;
    QString jenis;     // payment kind (KodeByr)
    Qt::CheckState batal = Qt::Unchecked;
    QString nomer1, nomer2;
    QString customer1, customer2;
    QString mutasi;
    QString gudang;    // "", "Dawelu" (GD) or any other (GDT)
    QString divisi;
    bool filterDetail = false;
};

output::ReportConditions customerPaymentStatement(const CustomerPaymentFilter &f, const QString &orderBy);
// The invoices settled by payment :NoBayarJ.
output::ReportConditions settledInvoiceStatement(const CustomerPaymentFilter &f);
// The means of payment :NoBayarJ.
output::ReportConditions paymentMeansStatement(const CustomerPaymentFilter &f);
// Every settled invoice line listed, for the print.
output::ReportConditions allSettledStatement(const CustomerPaymentFilter &f);
output::ReportConditions allMeansStatement(const CustomerPaymentFilter &f);
// The workbook: one row per settled-invoice line, with the means row of the
// same line number; cancelled payments included.
output::ReportConditions paymentExportStatement(const CustomerPaymentFilter &f);

class TFBrowseBayarJual : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFBrowseBayarJual(QWidget *parent = nullptr);
    ~TFBrowseBayarJual() override;

    CustomerPaymentFilter filter() const;
    void titleClicked(const QString &field);
    void btnBayarMouseUp();

    QLineEdit *dbTrans2, *dbNojual;
    QComboBox *dbJenis;
    QCheckBox *DBBatal, *dbFilter;
    QLineEdit *dbNomer1, *dbNomer2;
    QLineEdit *dbCustomer1, *dbCustomer2;
    QComboBox *dbMutasi, *dbKodeGD, *dbDivisi;
    QLabel *lblGudang;
    QLineEdit *edSearch;
    QPushButton *btnBayar;
    ui::DbGrid *dbgMaster, *dbgScrBayar, *dbgDetail;

    db::Query QMaster;
    db::Query QScrBayar;
    db::Query QDetail;
    db::Query QPrint;
    mutable db::Query QAllScr;
    mutable db::Query QAllMeans;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void openMaster();
    void openLines();
    void pick(QLineEdit *target);

    CustomerPaymentFilter m_shown;
    QString m_sortField = QStringLiteral("NoBayarJ");
    bool m_sortDescending = false;
    int m_report = 0;
};

} // namespace wholesale
