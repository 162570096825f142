#pragma once

// The partner reports: `TFPrintCustomer` ("Laporan Customer") lists the
// customers with their profile, limits, receivable, the period's sales and
// payments and the receivable overdue by 45 days, and prints the customer
// list or the receivable summary; `TFPrintSupplier` ("Laporan Supplier")
// lists the suppliers with their payables and prints the supplier list or
// the payables summary. The receivable figures are those of the database's
// mtr_HitungPiutang, counted afresh at every display. Every filter reaches
// the statement as a bound value; the code filters keep "%" and "_" as
// wildcards.

#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace report {
class Layout;
}
namespace ui {
class DbGrid;
} // namespace ui

namespace masterdata {

// A statement with the values of its :Name parameters.
struct ReportStatement {
    QString sql;
    QVariantMap values;
};

// Sets the statement and binds its values.
void prepareReport(db::Query &query, const ReportStatement &statement);

// The filters of the customer report, as its form reads them.
struct CustomerReportFilter {
    QString kodeCust;          // a LIKE pattern; empty: every customer
    QString kodeSales;         // empty: every salesman
    QString area;              // the salesman's area; empty: any
    QString kota;              // empty: any
    QString kecamatan;         // empty: any
    QDate tglAwal, tglAkhir;   // the period of the sales and payments, both days included
    QString hari;              // the visit day; empty: any
    QString termin;            // the least payment term as typed; empty or no number: no condition
    bool piutangTidakNol = true;
    bool notaSampai45 = false; // no open invoice younger than 45 days
    bool notaLebih45 = false;  // an open invoice younger than 45 days
    Qt::CheckState aktif = Qt::PartiallyChecked; // grey: active and inactive customers
    QDate today;
    QString divisi1 = QStringLiteral("xx"); // the branch's divisions, "xx" when missing
    QString divisi2 = QStringLiteral("xx");
    QString orderField = QStringLiteral("KodeCust");
    bool descending = false;
};

// The customer report's statement: one row per customer of tm_customer with
// `customerColumns` (the table's columns, as the server lists them) and the
// report's own columns. Reads the session table that mtr_HitungPiutang
// fills: call it first (customerReceivableCall).
ReportStatement customerReportStatement(const CustomerReportFilter &filter, const QStringList &customerColumns);
QString customerReceivableCall();

struct SupplierReportFilter {
    QString kodeSupp;           // a LIKE pattern; empty: every supplier
    bool hutangTidakNol = true; // on: payables above 0; off: 0 or less
    bool aktif = true;
    QString orderField = QStringLiteral("KodeSupp");
    bool descending = false;
};

ReportStatement supplierReportStatement(const SupplierReportFilter &filter);

// "Laporan Customer".
class TFPrintCustomer : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFPrintCustomer(QWidget *parent = nullptr);
    ~TFPrintCustomer() override;

    void FormShow() override;

    // "F7 - &Customer" and "F8 - &Piutang": the rows of the last display
    // (displayed first when there is none) in the customer list or the
    // receivable summary layout.
    void btnCustomerClick();
    void btnPiutangClick();
    // The right mouse button on "F8 - &Piutang": the rows, every column, to Excel.
    void btnPiutangRightClick();
    // F1 or F2 in the code boxes, their buttons.
    void pickCustomer();
    void pickSales();
    // Enter in the code box: the code must exist (false, with a warning,
    // when it does not); an empty code passes.
    bool checkKodeCust();

    // The filters as the boxes hold them now.
    CustomerReportFilter filter() const;
    // A title click: orders by the column, the same column again turns the direction.
    void orderBy(const QString &field);

    static report::Layout customerLayout();
    static report::Layout summaryLayout();

    QLineEdit *dbKodeCust;
    QPushButton *btnKodeCust;
    QLabel *lblNamaCust;
    QLineEdit *dbKodeSales;
    QPushButton *btnKodeSales;
    QLabel *lblNamaSales;
    QComboBox *cbArea;
    QComboBox *cbKota;
    QComboBox *cbKecamatan;
    QComboBox *cbHari;
    QLineEdit *edTermin;
    QCheckBox *cbPiutang;
    QCheckBox *cbNota45Kurang;
    QCheckBox *cbNota45Lebih;
    QCheckBox *cbAktif;
    QLineEdit *edCari;
    ui::DbGrid *Grid;
    QPushButton *btnCustomer;
    QPushButton *btnPiutang;
    QPushButton *btnKeluar; // the base's close button under its own caption

    db::Query QCustomer;

protected:
    // "Display" (F3): the receivable counted afresh, the list read again.
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void fillKecamatan();
    void setDivisionTitles();
    void printShown(int report);

    int m_customerReport = 0;
    int m_summaryReport = 0;
    QStringList m_customerColumns;
    QString m_divisi1 = QStringLiteral("xx");
    QString m_divisi2 = QStringLiteral("xx");
    QString m_orderField = QStringLiteral("KodeCust");
    bool m_descending = false;
};

// "Laporan Supplier".
class TFPrintSupplier : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFPrintSupplier(QWidget *parent = nullptr);
    ~TFPrintSupplier() override;

    void FormShow() override;

    // "F7 - &Supplier" (key F8) and "F8 - &Hutang" (key F9), displayed first
    // when nothing is shown.
    void btnSupplierClick();
    void btnHutangClick();
    void pickSupplier();
    bool checkKodeSupp();

    SupplierReportFilter filter() const;
    void orderBy(const QString &field);

    static report::Layout supplierLayout();
    static report::Layout summaryLayout();

    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lblNamaSupp;
    QCheckBox *cbHutang;
    QCheckBox *cbAktif;
    QLineEdit *edCari;
    ui::DbGrid *Grid;
    QPushButton *btnSupplier;
    QPushButton *btnHutang;
    QPushButton *btnKeluar; // the base's close button under its own caption

    db::Query QSupplier;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void printShown(int report);

    int m_supplierReport = 0;
    int m_summaryReport = 0;
    QString m_orderField = QStringLiteral("KodeSupp");
    bool m_descending = false;
};

} // namespace masterdata
