#pragma once

// The purchase order reports, two windows on one class:
//
// - `TfLapPO`, "Laporan Purchase Order": one row per item with its ordered,
//   received and remaining totals over the order lines under the filters,
//   and below it every order line of the current item;
// - `TfLapPONota`, "Laporan Purchase Order Per Nota": one row per order with
//   its lines below, and the deletion of the current order.
//
// Both filter by the period (always), "Sisa PO > 0", order number, supplier
// and item ranges (both boxes: between; the first alone: equal; the second
// alone: up to and including it), the ordering company and its own order
// number; print a summary (F7) and a detail (F8) on built-in layouts; and
// export the upper rows (right click on F7) or the upper rows with their
// lines (right click on F8) to a workbook.

#include "output/MasterDetailReport.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {
class DocumentScript;
}
namespace ui {
class DbGrid;
}

namespace purchasing {

struct PurchaseOrderReportFilter {
    QDate tgl1, tgl2;
    bool sisa = true; // "Sisa PO > 0"
    QString nomor1, nomor2;
    QString supplier1, supplier2;
    QString barang1, barang2;
    QString cabang;   // CabangPO, compared exactly
    QString nomorPO;  // the company's own number: contains the text
};

// The ordering companies of the reports' "Cabang" list, in order.
const QStringList &purchaseOrderReportCabangList();

// Per item: KodeBrg, NamaBrg, TotalJumlahPO, TotalDiterima, SisaTotalPO,
// TotalNilaiPO over the order lines under the filter.
output::ReportConditions purchaseOrderItemStatement(const PurchaseOrderReportFilter &f, const QString &orderBy);
// Every order line of item :KodeBrg with its order and supplier, JmlPO and
// NilaiSisaPO; only the company filters apply.
output::ReportConditions purchaseOrderItemLineStatement(const PurchaseOrderReportFilter &f, const QString &orderBy);
// The lines of every item the item statement lists (the detail print).
output::ReportConditions purchaseOrderItemAllLinesStatement(const PurchaseOrderReportFilter &f);

// Per order, with NamaSupp. An item range selects the orders that have a
// line in it.
output::ReportConditions purchaseOrderStatement(const PurchaseOrderReportFilter &f, const QString &orderBy);
// The lines of order :NoPO.
output::ReportConditions purchaseOrderLineStatement(const QString &orderBy);
// The lines of every order the order statement lists (the detail print).
output::ReportConditions purchaseOrderAllLinesStatement(const PurchaseOrderReportFilter &f);

// Whether a user of this level may delete an order from the report.
bool mayDeletePurchaseOrderFromReport(const QString &hakAkses);
// The report's deletion of an order: its lines and header, and the audit
// row "Transaksi Hapus Purchase Order (NoPO=...)" in the same transaction.
void buildReportDeleteScript(app::DocumentScript &script, const QString &noPO);

class PurchaseOrderReport : public output::MasterDetailReport {
    Q_OBJECT
public:
    enum class Kind { PerItem, PerOrder };

    PurchaseOrderReport(QWidget *parent, Kind kind);

    Kind kind() const { return m_kind; }
    PurchaseOrderReportFilter filter() const;
    // A title click of the upper (master) or lower grid: that column, the
    // direction turned on every click; "Keterangan" is not sorted.
    void titleClicked(bool master, const QString &field);
    // "&Hapus Per No PO" (per-order report).
    void btnHapusClick();
    void exportMasterDetail();

    QCheckBox *cbSisa;
    QLineEdit *dbNomor1, *dbNomor2;
    QLineEdit *dbSupplier1, *dbSupplier2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QComboBox *dbCabang;
    QLineEdit *dbNomorPO;
    QPushButton *btnSummary, *btnDetail, *btnHapus = nullptr;

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void openMaster();
    QString masterKey() const;

    Kind m_kind;
    PurchaseOrderReportFilter m_shown;
    QString m_masterSort, m_detailSort = QStringLiteral("NoPO");
    bool m_masterDesc = false, m_detailDesc = false;
    int m_summary = 0;
    int m_detail = 0;
};

class TfLapPO : public PurchaseOrderReport {
    Q_OBJECT
public:
    explicit TfLapPO(QWidget *parent = nullptr) : PurchaseOrderReport(parent, Kind::PerItem) {}
};

class TfLapPONota : public PurchaseOrderReport {
    Q_OBJECT
public:
    explicit TfLapPONota(QWidget *parent = nullptr) : PurchaseOrderReport(parent, Kind::PerOrder) {}
};

} // namespace purchasing
