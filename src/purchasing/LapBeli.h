#pragma once

// `TFBrowsePembelian`, "Laporan Pembelian": purchases under filters with the
// lines of the current purchase, the summary (F7) and detail (F8) prints,
// their workbooks (right click), and "Export Excel", the "#"-separated file
// of the purchase lines (output/HashFile.h) with the fields that the
// settings-file `LapBeliExportField` selects.
//
// The list and the file follow different range rules: the list takes the
// first box alone as a pattern ("like") and the second alone as nothing;
// the file takes the first alone as "equal" and, for numbers, item groups
// and items, the second alone as "up to and including".

#include "output/MasterDetailReport.h"
#include "platform/db/Query.h"
#include "platform/ui/TitleSort.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
}
namespace ui {
class DbGrid;
}

namespace purchasing {

struct PurchaseReportFilter {
    QDate tgl1, tgl2;
    QString nomor1, nomor2;
    QString supplier1, supplier2;
    QString golongan1, golongan2;
    QString barang1, barang2;
    QString nosj1, nosj2;
    QString gudang;  // "", "Dawelu" (line warehouse GD) or any other (GDT)
    QString divisi;  // the item's DivisiBrg: lines only
    QString ppn;     // "Ya", "Tidak" or empty
    QString mutasi;  // the supplier's SupplierMutasi: "Ya", "Tidak"; "Semua" or empty: none
    Qt::CheckState lunas = Qt::PartiallyChecked;
    Qt::CheckState batal = Qt::Unchecked;
    bool filterDetail = false;
};

// The purchases (all of tr_beli_m, namasupps, TotSebelumPPN) under the
// filter, "... ORDER BY <orderBy>".
output::ReportConditions purchaseReportStatement(const PurchaseReportFilter &f, const QString &orderBy);
// The lines of purchase :NoBeli with Diretur, the returned quantity.
output::ReportConditions purchaseReportLineStatement(const PurchaseReportFilter &f);
// The lines of every purchase listed (the detail print).
output::ReportConditions purchaseReportAllLinesStatement(const PurchaseReportFilter &f);
// The lines of the "#" file, ordered by TglBeli, NoBeli, ItemBeli.
output::ReportConditions purchaseExportStatement(const PurchaseReportFilter &f);

// The fields of the "#" file in their order.
const QStringList &purchaseExportFields();
// The file's text: every field when `fieldList` is blank, else the fields
// it names (comma-separated) in the file's order.
QString purchaseExportText(db::Dataset &rows, const QString &fieldList);

class TFBrowsePembelian : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFBrowsePembelian(QWidget *parent = nullptr);

    PurchaseReportFilter filter() const;
    void titleClicked(const QString &field);
    // "Export Excel": the "#" file, after the save dialog.
    void btnExportClick();

    QLineEdit *dbTrans;
    QLineEdit *dbNomer1, *dbNomer2;
    QLineEdit *dbSupplier1, *dbSupplier2;
    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QComboBox *dbNoSJ1, *dbNoSJ2;
    QComboBox *dbKodeGD, *dbDivisiJual, *dbMutasi;
    QLabel *lblGudang;
    QRadioButton *rbPPN, *rbNonPPN, *rbSemua;
    QCheckBox *dbLunas, *DBBatal, *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail, *btnExport;

protected:
    void openResults() override;

private:
    void openMaster();

    PurchaseReportFilter m_shown;
    ui::TitleSort m_order{QStringLiteral("NoBeli")};
    int m_summary = 0;
    int m_detail = 0;
};

} // namespace purchasing
