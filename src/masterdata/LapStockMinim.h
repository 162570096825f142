#pragma once

// `TfLapStockMinim`, "Daftar Stock Minim": the items whose stock in their
// default sales warehouse is under (or, with "Stock <= Stock Minim", at)
// their minimum stock, optionally of one group or one item. An item without
// a stock row in that warehouse is never listed; a minimum of 0 counts only
// while "Tampilkan StockMin 0" is ticked. The list is filled when the form
// opens. F8 prints it on the layout "LapStockMinim" (a file of that name in
// the program's Report folder replaces the built-in one).

#include "output/ReportForm.h"
#include "platform/db/Query.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace report {
class Layout;
}
namespace ui {
class DbGrid;
}

namespace masterdata {

// The conditions of the list, each a text of the statement with its values
// bound as :KodeGol and :KodeBrg.
struct StockMinimConditions {
    QString stock;    // " and a.stockakhir < b.stockmin " or "<="
    QString group;    // " and b.kodegol = :KodeGol " or " and true "
    QString item;     // " and a.KodeBrg = :KodeBrg " or " and true "
    QString minimum;  // " and b.stockmin <> 0 " or " and true "
    QString kodeGol;
    QString kodeBrg;
};

// The conditions of a display: "<=" when `orEqual`, the group and item
// conditions only for a code that is entered, a minimum of 0 only when
// `showZeroMinimum`.
StockMinimConditions stockMinimConditions(bool orEqual, const QString &kodeGol, const QString &kodeBrg,
                                          bool showZeroMinimum);

// The list's statement of the conditions.
QString stockMinimSql(const StockMinimConditions &conditions);

// The filters as entered: the item and group codes, "<" or "<=" and
// "Tampilkan StockMin 0".
struct StockMinimFilter {
    QString kodeBrg, kodeGol, comparison;
    bool showZeroMinimum = false;
};

class TfLapStockMinim : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfLapStockMinim(QWidget *parent = nullptr);
    ~TfLapStockMinim() override;

    void FormShow() override;

    // Ticking or clearing "Tampilkan StockMin 0" reads the list again with
    // the other conditions as the last display built them.
    void cbStockMin0Click();

    QLineEdit *edKodeBrg;
    QLineEdit *edKodeGol;
    QRadioButton *rbKurang;
    QRadioButton *rbKurangSama;
    QCheckBox *cbStockMin0;
    ui::DbGrid *Grid;
    QPushButton *btnCetak;

    db::Query QList;

protected:
    // "&Display" and F3: builds every condition from the fields and reads the list.
    void openResults() override;
    void fillReportData(int report, report::Data &data) const override;

private:
    void openList();

    StockMinimConditions m_conditions;
};

} // namespace masterdata
