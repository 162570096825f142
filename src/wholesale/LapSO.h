#pragma once

// `TFLapSO`, "Laporan Sales Order": sales orders by period, customer, item,
// number and salesman with their lines (blue when fully delivered, red
// otherwise), the detail (F8) and summary (F7) prints, the orders with their
// lines to a workbook (right click on "F8 - De&tail"), and the deletion of
// an order or one order line behind the administrator password for deleting
// sales orders, asked once per form. A user with a sales area sees only the
// orders of customers whose salesman has that area.

#include "app/PasswordNotaLimit.h"
#include "output/MasterDetailReport.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wholesale {

struct SalesOrderReportFilter {
    QDate tgl1, tgl2;
    QString customer1, customer2;
    QString barang1, barang2;
    QString nomer1, nomer2;
    QString sales;
    Qt::CheckState nilai = Qt::Checked; // "Nilai > 0": checked, unchecked, grey (no condition)
    bool filterDetail = false;
    QString area; // the user's sales area; empty: every order
};

// The orders (with namaCusts and Alamat of the customer) under the filter.
output::ReportConditions salesOrderStatement(const SalesOrderReportFilter &f, const QString &orderBy);

class TFLapSO : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFLapSO(QWidget *parent = nullptr);

    SalesOrderReportFilter filter() const;

    void dbSalesExit();
    void btnHapusClick();     // "&Hapus Per Item"
    void btnHapusAllClick();  // "&Hapus Per No SO"
    bool authorised() const { return m_password.granted(); }

    QLineEdit *dbSupplier1, *dbSupplier2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QLineEdit *dbNomer1, *dbNomer2;
    QLineEdit *dbSales;
    QCheckBox *cbNilai;
    QCheckBox *cbFilterDetail;
    QLabel *lblJmlSO;
    QLineEdit *edSearch;
    QPushButton *btnDetail, *btnSummary, *btnHapus, *btnHapusAll;

protected:
    void openResults() override;

private:
    bool authorise();

    SalesOrderReportFilter m_shown;
    app::PasswordOnce m_password{app::TFPasswordNotaLimit::Mode::HapusSO};
    int m_summary = 0;
    int m_detail = 0;
};

} // namespace wholesale
