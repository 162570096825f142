#pragma once

#include "output/ReportForm.h"
#include "platform/db/Query.h"

class QLineEdit;

namespace ui {
class DbGrid;
}

namespace contoh {

class TFLapContoh : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFLapContoh(QWidget *parent = nullptr);
    ~TFLapContoh() override;

    QLineEdit *dbKodeBarang1, *dbKodeBarang2, *edSearch;
    ui::DbGrid *grid;
    db::Query QLap;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
};

} // namespace contoh
