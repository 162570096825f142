#pragma once

// `TFBrowseRetail`, "Laporan Penjualan Retail": the retail sales of a period
// (cash desk and checkout) filtered by item, item group, sales kind,
// number, cashier, closing and cancellation, with the lines of the current
// sale below; a summary and a detail print. Every user sees the stored
// figures. The sales are those of the configured retail sale codes
// (settings group "Trans Jual Retail").

#include "output/MasterDetailReport.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class LookupCombo;
}

namespace pos {

// The filters of the sale list, as the statements read them.
struct RetailReportFilter {
    QDate tgl1, tgl2;
    QString kodeBarang1, kodeBarang2;
    QString golongan1, golongan2;
    QString nomer1, nomer2;
    QStringList transCodes;     // the configured retail sale codes; none: any code
    QString kasir;              // empty: any
    QString noClose;            // empty: any; kNotClosed: sales without a closing
    QString jenisKode;          // the sales kind's item-code prefix ...
    int jenisLength = 0;        // ... and its length
    Qt::CheckState batal = Qt::Unchecked;
    bool filterDetail = false;  // the item, group and kind conditions on the lines too
};

inline const QString kNotClosed = QStringLiteral("<Not Close>");

// The sale statement: "SELECT * FROM (...) Mst ORDER BY <orderBy>".
output::ReportConditions retailSaleStatement(const RetailReportFilter &filter, const QString &orderBy);

class TFBrowseRetail : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFBrowseRetail(QWidget *parent = nullptr);

    RetailReportFilter filter() const;
    // The closing numbers: "<Not Close>" when a sale has none, then the
    // numbers (of the period given, when given).
    void fillNoClose(const output::ReportConditions &period);

    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbNomer1, *dbNomer2;
    QLineEdit *dbTrans1;
    QComboBox *dbKasir;
    QComboBox *dbNoClose;
    QLabel *lblJnsPenjualan;
    ui::LookupCombo *dbJnsPenjualan;
    QCheckBox *DBBatal;
    QCheckBox *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;
    int reportSummary = 0, reportDetail = 0, reportClose = 0;

protected:
    void openResults() override;
    int reportToPrint(int report) const override;

private:
    RetailReportFilter m_shown;  // the filters of the last display
    output::SalesKinds m_salesKinds;
};

} // namespace pos
