#pragma once

// `TfLapKoreksi`, "Laporan Koreksi": the lines of the stock corrections of a
// period, filtered by item, item group, warehouse, kind and counter account,
// with the signed quantity and value of each line; a print and a workbook.

#include "output/GridReport.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DbGrid;
class LookupCombo;
}

namespace inventory {

struct KoreksiReportFilter {
    QString KodeBrg, KodeGol, KodeGD, JenisKoreksi, COA;
    QDate TglStart, TglEnd;
};

// The result statement with its bound values: every correction line of the
// period left-joined to its header and item, JmlKoreksi and NilaiKoreksi
// signed by the kind, Debet and Kredit by the kind.
output::ReportConditions koreksiReportStatement(const KoreksiReportFilter &filter);

class TfLapKoreksi : public output::GridReport {
    Q_OBJECT
public:
    explicit TfLapKoreksi(QWidget *parent = nullptr);

    KoreksiReportFilter filter() const;

    QLineEdit *dbKodeBrg, *dbKodeGol, *dbKodeGD;
    QComboBox *dbJenisKoreksi;
    ui::LookupCombo *dbCOA;
    QPushButton *btnCetak;
    QLabel *lblHeading; // "Laporan Koreksi Barang"
    ui::DbGrid *dbgLap;
    int reportKoreksi = 0;

protected:
    void FormShow() override;
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
};

} // namespace inventory
