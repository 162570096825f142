#pragma once

// `TfLapUmurBarang`, "Laporan Umur Barang": how old the stock of each item
// and warehouse is, matched to its newest receipts and spread over seven
// age buckets, beside the buffer stock the database computes on request.

#include "inventory/UmurStock.h"
#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

class TfLapUmurBarang : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfLapUmurBarang(QWidget *parent = nullptr);
    ~TfLapUmurBarang() override;

    void btnHitungBufferClick();
    AgeFilter filter() const;

    // The drill-down of a double click (tests replace it).
    std::function<void(const QString &kodeBrg, const QString &kodeGd)> openStockCard;

    QLineEdit *dbKodeBrg, *dbKodeGol, *dbKodeGd, *edUmur;
    QComboBox *cbGudangBrg, *cbDivisi, *cbKondisi;
    QProgressBar *ProgressBar1;
    QPushButton *btnCetak, *btnCetakDetail, *btnHitungBuffer;
    ui::DbGrid *GridLap;
    db::Query QRows; // the report rows, as the server sent them
    int reportRingkas = 0, reportDetail = 0;
    // The stock rows whose report rows show first, while the rest is read.
    int firstStockRows = 50;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    // The grid shows `rows` under the buckets' titles.
    void showRows(db::Dataset &rows, const QStringList &titles);
    db::Query m_firstRows; // the first rows, shown while the rest is read
    QStringList m_titles;  // of the rows shown
    bool m_descending = false;
};

} // namespace inventory
