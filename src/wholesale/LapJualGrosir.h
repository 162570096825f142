#pragma once

// `TFBrowsePenjualan`, "Laporan Penjualan Grosir": wholesale invoices under
// fifteen filters with the lines of the current invoice, the summary (F7),
// detail (F8) and salesman turnover prints, their workbooks (right click),
// and the e-Faktur file of the period, numbers and customers shown.

#include "output/MasterDetailReport.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class LookupCombo;
}

namespace wholesale {

struct WholesaleSalesFilter {
    QDate tgl1, tgl2;
    QString nomer1, nomer2;
    QString customer1, customer2;
    QString golongan1, golongan2;
    QString barang1, barang2;
    QString gudang;    // "", "Dawelu" (line warehouse GD) or any other (GDT)
    QString divisi;    // DivisiJual
    QString area;      // the area of the customer's salesman
    QString ppn;       // "Ya", "Tidak" or empty (Semua)
    QString sales;     // the invoice's salesman name
    Qt::CheckState lunas = Qt::PartiallyChecked;
    QString mutasi;    // "Ya", "Tidak"; "Semua" or empty: none
    QString kelompok;  // ID_Kelompok of the line item's cluster
    QString kelompokNama; // typed text naming no cluster: clusters whose name contains it
    QString namaBarang;
    QString jenis;     // JenisTransaksi: "Tunai", "Tempo" or empty
    // The sales kind ("JnsPenjualan" rows): a line whose item code starts
    // with the kind's code of that length; empty or a length of 0: none.
    QString jenisKode;
    int jenisLength = 0;
    bool filterDetail = false;
};

// The order clause of a column: UmurNota and UmurLunas by their leading
// number of days.
QString wholesaleSalesOrder(const QString &field, bool descending);
// One row per invoice with a line under the line filters.
output::ReportConditions wholesaleSalesStatement(const WholesaleSalesFilter &f, const QString &orderBy);
// The lines of invoice :NoJual: the cluster and item-name conditions always,
// the item group and item code ones with "Filter (Detail)".
output::ReportConditions wholesaleSalesLineStatement(const WholesaleSalesFilter &f);
// Every line of the invoices listed (the detail print, the workbook).
output::ReportConditions wholesaleSalesAllLinesStatement(const WholesaleSalesFilter &f);
// Turnover per salesman: the period and the salesman alone.
output::ReportConditions salesmanTurnoverStatement(const WholesaleSalesFilter &f);
// "Transfer To Excel (Detail)": every line of the invoices listed, with its
// invoice's customer and date; with "Filter (Detail)" only the lines under
// the item group and item code filters.
output::ReportConditions wholesaleSalesLineExportStatement(const WholesaleSalesFilter &f);

class TFBrowsePenjualan : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFBrowsePenjualan(QWidget *parent = nullptr);

    WholesaleSalesFilter filter() const;
    void titleClicked(const QString &field);
    void btnEFakturClick();
    // The master grid's context item "Transfer To Excel (Detail)".
    void exportLines();

    QLineEdit *dbNomer1, *dbNomer2, *dbTrans;
    QLineEdit *dbCustomer1, *dbCustomer2;
    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QLineEdit *dbFilterBrg;
    QComboBox *dbKodeGD, *dbDivisiJual, *dbArea, *dbKasir, *dbMutasi, *dbKelompok, *dbJenis;
    ui::LookupCombo *dbJnsPenjualan;
    QLabel *lblGudang, *lblJnsPenjualan;
    QRadioButton *rbPPN, *rbNonPPN, *rbSemua;
    QCheckBox *dbLunas, *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail, *btnOmzet, *btnEFaktur;

    db::Query QOmzet;
    db::Query QLineExport;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void openMaster();

    output::SalesKinds m_salesKinds;
    WholesaleSalesFilter m_shown;
    QString m_sortField = QStringLiteral("NoJual");
    bool m_sortDescending = false;
    int m_summary = 0;
    int m_detail = 0;
    int m_omzet = 0;
};

} // namespace wholesale
