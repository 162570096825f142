#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QSpinBox;

namespace output {

// "Cetak pada posisi": the row and column of the label sheet where a
// label print starts, so that a part-used sheet can be fed again.
class TFCetakConfirm : public ui::ModalForm {
    Q_OBJECT
public:
    // The highest row and column a sheet has; a start beyond them would
    // only push the labels onto the next sheet.
    TFCetakConfirm(int rows, int columns, QWidget *parent = nullptr);
    ~TFCetakConfirm() override;

    QSpinBox *dbBaris;
    QSpinBox *dbKolom;
    QPushButton *btnOK;
};

} // namespace output
