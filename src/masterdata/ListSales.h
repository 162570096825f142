#pragma once

// The salesman pick list: the salesmen of the user's sales area (all of them
// for a user without an area); typing positions the grid on the first
// salesman whose name (or the column clicked last) begins with the text.

#include "masterdata/ListTemplate.h"

namespace masterdata {

class TFlistSales : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistSales(QWidget *parent = nullptr);

    // Input: only salesmen whose Aktif is "Y".
    bool AktifSaja = false;

    // Results; KodeSales is empty when nothing was chosen.
    QString KodeSales;
    QString NamaSales;
};

} // namespace masterdata
