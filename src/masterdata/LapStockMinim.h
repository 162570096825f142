#pragma once

// `TfLapStockMinim`, "Daftar Stock Minim": the items whose stock in their
// default sales warehouse is under (or, with "Stock <= Stock Minim", at)
// their minimum stock, optionally of one group or one item. An item without
// a stock row in that warehouse is never listed; a minimum of 0 counts only
// while "Tampilkan StockMin 0" is ticked. The list is filled when the form
// opens. F8 prints it on the layout "LapStockMinim" (a file of that name in
// the program's Report folder replaces the built-in one).

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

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

class TfLapStockMinim : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfLapStockMinim(QWidget *parent = nullptr);
    ~TfLapStockMinim() override;

    // "&Display": builds every condition from the fields and reads the list.
    void btnDisplayClick();
    // "F8 - &Cetak": the list in the print preview.
    void btnCetakClick();
    // The pick lists of the item and the group; the chosen code goes in its field.
    void btnBarangClick();
    void btnGroupClick();
    // Ticking or clearing "Tampilkan StockMin 0" reads the list again with
    // the other conditions as the last display built them.
    void cbStockMin0Click();

    // The layout F8 prints on.
    static report::Layout layout();

    QLineEdit *edKodeBrg;
    QLineEdit *edKodeGol;
    QPushButton *btnBarang;
    QPushButton *btnGroup;
    QRadioButton *rbKurang;
    QRadioButton *rbKurangSama;
    QCheckBox *cbStockMin0;
    ui::DbGrid *Grid;
    QPushButton *btnDisplay;
    QPushButton *btnCetak;
    QPushButton *btnKeluar;

    db::Query QList;

private:
    void openList();

    StockMinimConditions m_conditions;
};

} // namespace masterdata
