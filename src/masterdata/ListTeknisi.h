#pragma once

// The technician pick list: the settings rows of group "Teknisi", code in
// SubGroups and name in NilaiChar; typing positions the grid on the first
// technician whose name (or the column clicked last) begins with the text.

#include "masterdata/ListTemplate.h"

namespace masterdata {

class TFlistTeknisi : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistTeknisi(QWidget *parent = nullptr);

    // Results; KodeTeknisi is empty when nothing was chosen.
    QString KodeTeknisi;
    QString NamaTeknisi;
};

} // namespace masterdata
