#pragma once

// `TfLapProdukFokus`, "Laporan Evaluasi": the sales of the focus-product
// clusters over a period, per customer level and area or per customer level
// and salesman, straight to a workbook (no grid).

#include "platform/ui/Form.h"

#include <QDate>
#include <QString>

class QPushButton;

namespace ui {
class DateEdit;
}

namespace wholesale {

enum class FocusGrouping { PerArea, PerSales };

// The evaluation statement, with :TglStart and :TglEnd (whole days).
QString focusProductStatement(FocusGrouping grouping);

class TfLapProdukFokus : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TfLapProdukFokus(QWidget *parent = nullptr);
    ~TfLapProdukFokus() override;

    void exportEvaluation(FocusGrouping grouping);

    ui::DateEdit *dtStart;
    ui::DateEdit *dtEnd;
    QPushButton *btnArea, *btnSales, *btnClose;
};

} // namespace wholesale
