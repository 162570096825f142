#pragma once

// `TFbrowseProduksi`, "Laporan Proses Produksi": the production results of a
// period filtered by item group, material, number, product and sales kind,
// with the material lines of the current result below; a summary and a
// detail print. Each result shows its value without packaging material
// (`NilaiTanpaBahan`: the value less its lines of item group "009") and that
// value per produced unit (`HppTanpaBahan`).

#include "output/MasterDetailReport.h"


class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {
class LookupCombo;
}

namespace production {

// The item group whose lines are packaging, left out of NilaiTanpaBahan.
inline const QString kPackagingGroup = QStringLiteral("009");

// The filters of the report, as the statements read them.
struct ProductionReportFilter {
    QDate tgl1, tgl2;
    QString golongan1, golongan2;       // the result's item group (kodegol)
    QString kodeBarang1, kodeBarang2;   // a line's item code
    QString nomor1, nomor2;             // the result number
    QString produk;                     // the finished item; empty: any
    QString jenisKode;                  // the sales kind's item-code prefix ...
    int jenisLength = 0;                // ... and its length
    bool filterDetail = false;          // the lines shown follow the group, product and item filters
};

// The results: "SELECT * FROM (...) Mst ORDER BY <orderBy>", one row per
// result with NilaiProduksi, NilaiTanpaBahan and HppTanpaBahan (0 when
// nothing was produced). A line filter (item, kind) lists the results with
// such a line; without one a result without lines is listed too.
output::ReportConditions resultStatement(const ProductionReportFilter &filter, const QString &orderBy);
// The lines of one result (values :TransProd and :NoProduksi left to the
// caller), Total = Jml x Harga, ordered by line.
output::ReportConditions resultLinesStatement(const ProductionReportFilter &filter);
// The lines of every listed result, for the detail print and its workbook.
output::ReportConditions resultAllLinesStatement(const ProductionReportFilter &filter);

class TFbrowseProduksi : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFbrowseProduksi(QWidget *parent = nullptr);

    ProductionReportFilter filter() const;

    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QLineEdit *dbNomor1, *dbNomor2;
    QLineEdit *dbTrans;
    ui::LookupCombo *dbKodeProduk;
    QLabel *lblJnsPenjualan;
    ui::LookupCombo *dbJnsPenjualan;
    QCheckBox *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;

    int reportSummary = 0, reportDetail = 0;

protected:
    void openResults() override;

private:
    // The workbook of the results shown, each followed by its lines.
    void exportResultsWithLines();

    ProductionReportFilter m_shown;  // the filters of the last display
    output::SalesKinds m_salesKinds;
};

} // namespace production
