#pragma once

// The warehouse pick list: typing positions the grid on the first row whose
// search column begins with the text, without reading the list again.

#include "masterdata/ListTemplate.h"

namespace masterdata {

class TFlistGudang : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistGudang(QWidget *parent = nullptr);

    // Input: only rows whose Aktif is "Y".
    bool AktifSaja = false;

    // Results; KodeGd is empty when nothing was chosen.
    QString KodeGd;
    QString NamaGd;
};

} // namespace masterdata
