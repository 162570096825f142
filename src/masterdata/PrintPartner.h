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

#include <functional>
#include <vector>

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
class FieldGrid;
struct Column;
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

// What the two partner reports share: the rows under the filters, ordered
// by a title click (the same column again turns the direction), searched
// from the box above them, and printed as a list or as a summary, each on
// its layout ("Template" row or built-in).
class PartnerReport : public output::ReportForm {
    Q_OBJECT
public:
    ~PartnerReport() override;

    // A title click: orders by the column, the same column again turns the direction.
    void orderBy(const QString &field);
    // The rows of the last display (displayed first when there is none)
    // printed as the list or as the summary.
    void printList();
    void printSummary();
    // Their layouts.
    report::Layout listLayout() const;
    report::Layout summaryLayout() const;

    ui::DbGrid *Grid;
    QPushButton *btnKeluar; // the base's close button under its own caption

protected:
    // The two printouts: their "Template" rows and layout names.
    struct Printouts {
        int listTemplate;
        QString list;
        int summaryTemplate;
        QString summary;
    };
    PartnerReport(QWidget *parent, const QString &objectName, const QString &caption, const QString &orderField);

    // The grid over the rows, ordered by title clicks and searched from `search`.
    void makeGrid(QLineEdit *search, std::vector<ui::Column> columns);
    // The printouts and their design buttons "1" and "2", after the buttons
    // that print them (`list` and `summary`, through printShown()).
    void addPrintouts(const Printouts &printouts, QPushButton *&list, const QString &listCaption,
                      const QString &listName, QPushButton *&summary, const QString &summaryCaption,
                      const QString &summaryName);
    // The filters, and the search box above the grid.
    void placeFilters(const std::function<void(ui::FieldGrid &)> &place, QLineEdit *search);
    // The rows of `statement`, in the title order.
    void openRows(const ReportStatement &statement);

    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    // The rows of the last display (displayed first when there is none) printed.
    void printShown(int report);

    db::Query m_rows;
    QString m_orderField;
    bool m_descending = false;
    int m_listReport = 0;
    int m_summaryReport = 0;
    Printouts m_printouts;
};

// "Laporan Customer".
class TFPrintCustomer : public PartnerReport {
    Q_OBJECT
public:
    explicit TFPrintCustomer(QWidget *parent = nullptr);

    void FormShow() override;

    // "F7 - &Customer" and "F8 - &Piutang" print the customer list and the
    // receivable summary (printList(), printSummary()).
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
    QPushButton *btnCustomer;
    QPushButton *btnPiutang;

    db::Query &QCustomer = m_rows;

protected:
    // "Display" (F3): the receivable counted afresh, the list read again.
    void openResults() override;

private:
    void fillKecamatan();
    void setDivisionTitles();

    QStringList m_customerColumns;
    QString m_divisi1 = QStringLiteral("xx");
    QString m_divisi2 = QStringLiteral("xx");
};

// "Laporan Supplier".
class TFPrintSupplier : public PartnerReport {
    Q_OBJECT
public:
    explicit TFPrintSupplier(QWidget *parent = nullptr);

    void FormShow() override;

    // "F7 - &Supplier" (key F8) and "F8 - &Hutang" (key F9) print the supplier
    // list and the payables summary (printList(), printSummary()).
    void pickSupplier();
    bool checkKodeSupp();

    SupplierReportFilter filter() const;

    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lblNamaSupp;
    QCheckBox *cbHutang;
    QCheckBox *cbAktif;
    QLineEdit *edCari;
    QPushButton *btnSupplier;
    QPushButton *btnHutang;

    db::Query &QSupplier = m_rows;

protected:
    void openResults() override;
};

} // namespace masterdata
