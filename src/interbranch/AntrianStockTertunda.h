#pragma once

// `TfAntrianStockTertunda`, "Antrian Stock Tertunda": the stock queue's rows
// this branch set aside (a branch transfer or toll return whose stock the
// branch could not apply), each with the server's message, and "Terapkan
// Ulang", which applies the chosen one again once its document is mended.
// The main window's notification area counts the same rows and opens this
// list.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

namespace ui {
class DbGrid;
}

namespace interbranch {

class TfAntrianStockTertunda : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfAntrianStockTertunda(QWidget *parent = nullptr);
    ~TfAntrianStockTertunda() override;

    // Asks, applies the current row again and shows the outcome; the list
    // is read again either way.
    void btnTerapkanClick();

    QPushButton *btnTerapkan;
    ui::DbGrid *dbgAntrian;
    db::Query QAntrian;

protected:
    void FormShow() override;
    void openResults() override;
    void closeResults() override;
    void fillReportData(int, report::Data &) const override {}
};

} // namespace interbranch
