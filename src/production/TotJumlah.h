#pragma once

// `TFTotJumlah`, "Laporan Total Jumlah Bahan Produksi": the materials the
// production results of a period used, one row per item with its summed
// quantity and value (name and price those of one of its lines); one print,
// `Report/LapJumlahBahanBaku.rtm` in the program's folder replacing the
// built-in layout.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

class QLineEdit;

namespace ui {
class DbGrid;
}

namespace production {

// Per item: kodebrg, namabrg and harga of one of its lines, totaljml and
// TotHarga summed over the lines of the results from the first date to the
// second on TglProduksi (either date empty: every line), ordered by `orderBy`.
output::ReportConditions materialUsageStatement(const QDate &from, const QDate &to, const QString &orderBy);

class TFTotJumlah : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFTotJumlah(QWidget *parent = nullptr);
    ~TFTotJumlah() override;

    QLineEdit *edSearch;
    QPushButton *btnSummary;
    QPushButton *btnDesign1;
    ui::DbGrid *dbgTotal;

    db::Query QTotal;

    int reportSummary = 0;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
};

} // namespace production
