#pragma once

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <QDate>

class QCheckBox;
class QLineEdit;

namespace ui {
class DbGrid;
}

namespace contoh {

// The values of the report's filters, as the user entered them.
struct ContohFilter {
    QDate tgl1, tgl2;
    QString barang1, barang2;                // the item range, a condition of the lines
    Qt::CheckState batal = Qt::Unchecked;    // cancelled sales: checked only, unchecked none, grey all
};

// The statement of the report under `f`, built without a form.
output::ReportConditions contohStatement(const ContohFilter &f);

class TFLapContoh : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFLapContoh(QWidget *parent = nullptr);
    ~TFLapContoh() override;

    QLineEdit *dbKodeBarang1, *dbKodeBarang2, *edSearch;
    QCheckBox *cbBatal;
    ui::DbGrid *grid;
    db::Query QLap;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
};

} // namespace contoh
