#pragma once

// The payment reports of both sides, on one form class given its side as
// data (`PaymentReportSide`): the payments under a set of filters, with the
// documents the current payment settles and the means it was paid with; the
// print "sesuai Pembayaran" and a right-click workbook.
//
// `wholesale::TFBrowseBayarJual`, "Laporan Pembayaran Penjualan Grosir", is the
// customer side: a payment of several invoices shows the date, division and
// warehouse of its first settled invoice; its workbook pairs invoice lines
// with means rows. The supplier side (`purchasing::TFBrowsePembayaranPembelian`)
// adds the proof-number filter and the highlighting, and exports the
// payments with their purchases or their means.
//
// A rate of 0 counts as 1 in every amount in rupiah (`NilaiRp`).

#include "output/ReportFilter.h"
#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/TitleSort.h"

#include <QDate>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace trade {

// Tables, columns and texts of one side, and the rules in which the sides
// differ.
struct PaymentReportSide {
    QString objectName;    // "FBrowseBayarJual"
    QString caption;
    QString header;        // tr_bayarjual_m
    QString number;        // NoBayarJ
    QString date;          // TglBayarJ
    QString partner;       // KodeCust
    QString partnerTable;  // tm_customer
    QString partnerName;   // NamaCust
    QString partnerMutasi; // CustomerMutasi
    QString settled;       // tr_scrbayarjual
    QString settledItem;   // ItemSBayarJ
    QString docCode;       // TransJual
    QString docNumber;     // NoJual
    QString docTable;      // tr_jual_m
    QString docDate;       // TglJual
    QString docLines;      // tr_jual_d; empty: no warehouse of the first line (KodeGD)
    QString docLineItem;   // ItemJual
    QString means;         // tr_bayarjual_d
    QString meansItem;     // ItemDBayarJ
    QString trans;         // the transaction field: "JT"
    // Widget names and captions of the partner and document rows.
    QString partnerField;  // "dbCustomer" (1 and 2 appended)
    QString partnerCaption;
    QString documentField; // "dbNojual"
    QString documentCaption;
    // The "Template" row and built-in layout of the print.
    int templateId = 0;
    QString templateSubgroup;
    QString layout;
    // `tm_setupall` group of the payment kinds offered; empty: the kind is typed.
    QString kindGroup;
    // The row carries the first settled invoice's division, date and the payment's age; the division filter.
    bool invoiceFacts = false;
    // The proof-number filter (`NoBukti`, or `NoBG` for the kind "BG").
    bool proofNumber = false;
    // The settled documents follow the means list: shown only while it has a row.
    bool settledFollowsMeans = false;
    // `NilaiRp` of a means row: its Nilai (customer) or Nilai x ExRate.
    bool meansAtRate = false;
    // The "Mutasi Cabang" filter row (the partner's transfer flag, the warehouse).
    bool mutasiFilter = true;
    // Dates of an unposted earlier year are refused (setPajakLock).
    bool pajakLock = true;
};

const PaymentReportSide &customerPaymentReport();

struct PaymentReportFilter {
    QDate tgl1, tgl2;
    QString trans = QStringLiteral("JT");
    QString document;  // the settled document's number (NoJual, NoBeli)
    QString jenis;     // payment kind (KodeByr)
    QString noBukti;   // proof number of a means row (supplier side)
    Qt::CheckState batal = Qt::Unchecked;
    QString nomer1, nomer2;
    QString partner1, partner2;
    QString mutasi;
    QString gudang;    // "", "Dawelu" (GD) or any other (GDT)
    QString divisi;
    bool filterDetail = false;
};
using CustomerPaymentFilter = PaymentReportFilter;

output::ReportConditions paymentStatement(const PaymentReportSide &side, const PaymentReportFilter &f,
                                          const QString &orderBy);
// The documents settled by payment :<number>.
output::ReportConditions settledStatement(const PaymentReportSide &side, const PaymentReportFilter &f);
// The means of payment :<number>.
output::ReportConditions meansStatement(const PaymentReportSide &side, const PaymentReportFilter &f);
// Every settled line and every means row of the payments listed, for the print.
output::ReportConditions allSettledStatement(const PaymentReportSide &side, const PaymentReportFilter &f);
output::ReportConditions allMeansStatement(const PaymentReportSide &side, const PaymentReportFilter &f);

// The customer side's statements.
output::ReportConditions customerPaymentStatement(const PaymentReportFilter &f, const QString &orderBy);
output::ReportConditions settledInvoiceStatement(const PaymentReportFilter &f);
output::ReportConditions paymentMeansStatement(const PaymentReportFilter &f);
// The customer workbook: one row per settled-invoice line, with the means
// row of the same line number; cancelled payments included.
output::ReportConditions paymentExportStatement(const PaymentReportFilter &f);

class PaymentReportForm : public output::ReportForm {
    Q_OBJECT
public:
    PaymentReportForm(const PaymentReportSide &side, QWidget *parent);
    ~PaymentReportForm() override;

    const PaymentReportSide &side() const { return m_side; }
    PaymentReportFilter filter() const;
    void titleClicked(const QString &field);

    QLineEdit *dbTrans2, *dbDocument;
    QComboBox *dbJenis;
    QLineEdit *dbNoBukti = nullptr; // supplier side
    QCheckBox *DBBatal, *dbFilter;
    QLineEdit *dbNomer1, *dbNomer2;
    QLineEdit *dbPartner1, *dbPartner2;
    QComboBox *dbMutasi = nullptr, *dbKodeGD = nullptr; // sides with the branch-transfer filter
    QComboBox *dbDivisi = nullptr; // customer side
    QLineEdit *edSearch;
    QPushButton *btnBayar;
    ui::DbGrid *dbgMaster, *dbgScrBayar, *dbgDetail;

    db::Query QMaster;
    db::Query QScrBayar;
    db::Query QDetail;
    mutable db::Query QAllScr;
    mutable db::Query QAllMeans;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

public:
    // The pick lists of the partner, payment-number and document fields: the
    // code chosen, empty when none; those setPicks() gave unless a member
    // chooses its own way.
    virtual QString choosePartner();
    virtual QString choosePayment();
    virtual QString chooseDocument();

protected:
    // The side's lists of partners, payments and documents.
    void setPicks(output::PickList partner, output::PickList payment, output::PickList document);
    // The displayed payments with their settled documents (or their means)
    // into one workbook, detail filters included.
    void exportPaymentsWith(bool settledDocuments);
    // The grids of a customer side: the payments (then `morePayments`), the
    // invoices they settle (numbered by `settledItem`) and their means.
    void setCustomerColumns(const QString &settledItem, const std::vector<ui::Column> &morePayments = {});

    int m_report = 0;
    // The row of the filters beside the design box, where a side adds boxes of its own.
    QHBoxLayout *m_filterBox = nullptr;

private:
    void openMaster();
    void openLines();

    const PaymentReportSide &m_side;
    const output::ReportFilter<PaymentReportForm, PaymentReportFilter> m_filters;
    output::PickList m_partnerPick, m_paymentPick, m_documentPick;
    PaymentReportFilter m_shown;
    ui::TitleSort m_sort;
};

} // namespace trade
