#pragma once

// `TFPrintPosisiStock`, "Laporan Posisi Stock": the stock of every inventory
// item that passes the filters, summed over the chosen warehouses, with the
// quantity on open sales orders, the value at average cost and the stock
// limits. Each display first has the database recount the listed items in
// the chosen warehouse. Three prints, an Excel and a CSV export, and the
// drill-downs to the stock card and the sales-order card.

#include "inventory/StockPosition.h"
#include "output/GridReport.h"
#include "platform/db/MemTable.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace inventory {

// The columns of the list the value print's right click exports, in order.
inline const QString kPositionExcelFields =
    QStringLiteral("KodeBrg#NamaBrg#Satuan#Berat#KodeGol#NamaGol#GudangBrg#KodeSupp#HargaGrosir#HargaAvg#JenisBrg#Aktif#"
                   "StockMin#StockMax#StockAkhir#NilaiBrg#StockPO#StockMinPO#StockPOBeli");

class TFPrintPosisiStock : public output::GridReport {
    Q_OBJECT
public:
    explicit TFPrintPosisiStock(QWidget *parent = nullptr);

    void FormShow() override;
    void btnCekStockPOClick();
    void btnTransferExcelClick();
    // The right click on "F8 - &Cetak Nilai": the list's item and stock
    // columns (kPositionExcelFields) into a workbook.
    void exportValueList();
    // A double click: "Jml SO" opens the sales-order card, any other column
    // the stock card of the row's item in the held warehouse.
    void GridLapDblClick(const QString &field);
    bool EditKodeBrg();
    bool EditKodeGol();

    PositionFilter filter() const;

    // The drill-downs the double click opens (the cards; tests replace them).
    std::function<void(const QString &kodeBrg, const QString &kodeGd)> openStockCard;
    std::function<void(const QString &kodeBrg)> openSalesOrderCard;

    QLineEdit *dbKodeGd, *dbKodeBrg, *dbKodeGol, *dbNamaBrg;
    QLabel *lblNamaGol;
    QComboBox *cbGudangBrg, *cbDivisi, *cbStock;
    QCheckBox *cbAktif;
    QProgressBar *ProgressBar1;
    QPushButton *btnCekStockPO, *btnTransferExcel;
    QPushButton *btnPosisi, *btnNilai, *btnMinMax;
    ui::DbGrid *GridLap;
    db::MemTable QPosisi;   // the unit-position print's rows
    int reportPosisi = 0, reportNilai = 0, reportMinMax = 0;
    QString heldKodeGd() const { return m_gd; }

protected:
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    QString orderBy() const;
    void recount(const PositionFilter &f);
    void fillUnitPosition(const QString &choice);
    void sortList(const QString &field);

    QString m_gd, m_namaGd;
};

} // namespace inventory
