#pragma once

// The item-group pick list: typing positions the grid on the first row whose
// search column begins with the text, without reading the list again.

#include "masterdata/ListTemplate.h"

namespace masterdata {

class TFlistGolongan : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistGolongan(QWidget *parent = nullptr);

    // Input: only rows whose Aktif is "Y".
    bool AktifSaja = false;

    // Results; KodeGol is empty when nothing was chosen.
    QString KodeGol;
    QString NamaGol;
};

} // namespace masterdata
