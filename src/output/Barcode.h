#pragma once

// `TFBarcode` ("Cetak Barcode"): price labels of one item on A4 label
// sheets, starting at a chosen position of the sheet. The sheet itself is
// in LabelSheet.h.

#include "platform/report/Layout.h"
#include "platform/ui/Form.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class MemTable;
}
namespace ui {
class MaskEdit;
}

namespace output {

class TFBarcode : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFBarcode(QWidget *parent = nullptr);
    ~TFBarcode() override;

    // Opens the item pick list; a chosen code goes into `dbKodeBrg`.
    void dbKodeBrgCustomDlg();
    // Asks for the start position, then shows the labels in the preview,
    // from which the user prints.
    void BtPrintClick();
    // The layout editor on the label layout, with the labels of the item
    // entered as its sample.
    void btnDesignBarcodeClick();

    // The item pick list (`TFlistBarang`) lives in the master-data
    // subsystem, which the program links above this library: it installs
    // a picker that shows the list and returns the chosen `KodeBrg`, or an
    // empty text. Without one the pick button is disabled.
    using ItemPicker = std::function<QString(QWidget *owner)>;
    static void setItemPicker(ItemPicker picker);

    // `Report/Barcode.rtm` in the folder of the program file (the main
    // fields' programFolder) when it exists, else the built-in layout. Throws report::Error for a file
    // that does not read.
    static report::Layout labelLayout();
    static QString layoutFolder();

    ui::MaskEdit *dbKodeBrg;
    QToolButton *dbKodeBrgButton;
    QLineEdit *dbJumlah;
    QGroupBox *GroupBox1;
    QPushButton *btnDesignBarcode;
    QPushButton *BtPrint;
    QPushButton *BtClose;

private:
    // Appends `jumlah` labels of the item in `dbKodeBrg` (none for an
    // unknown code); the table takes the item table's columns.
    void appendLabels(db::MemTable &labels, int jumlah) const;
};

// Registers the forms of this unit with the menu (app::FormRegistry).
void registerBarcodeForms();

} // namespace output
