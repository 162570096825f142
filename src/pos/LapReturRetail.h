#pragma once

// `TFLapReturRetail`, "Laporan Retur Penjualan Retail": the retail returns
// of a period, filtered by number, item and item group and cancellation,
// with the lines of the current return below; a summary and a detail print.
// The returns are those of the configured return codes (settings group
// "Trans Retur Jual R").

#include "output/MasterDetailReport.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;

namespace pos {

struct ReturnReportFilter {
    QDate tgl1, tgl2;
    QString nomor1, nomor2;
    QString kodeBarang1, kodeBarang2;
    QString golongan1, golongan2;
    QStringList transCodes;     // the configured return codes; none: no return
    Qt::CheckState batal = Qt::Unchecked;
    bool filterDetail = false;  // the item and group conditions on the lines too
};

// The return statement: "SELECT * FROM (...) Mst ORDER BY <orderBy>". With
// an item or group range (either box) only returns with a matching line.
output::ReportConditions returnReportStatement(const ReturnReportFilter &filter, const QString &orderBy);

class TFLapReturRetail : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFLapReturRetail(QWidget *parent = nullptr);

    ReturnReportFilter filter() const;

    QLineEdit *dbNomor1, *dbNomor2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbTrans;
    QCheckBox *DBBatal;
    QCheckBox *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;
    int reportDetail = 0, reportSummary = 0;

protected:
    void openResults() override;

private:
    ReturnReportFilter m_shown;  // the filters of the last display
};

} // namespace pos
