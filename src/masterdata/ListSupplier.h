#pragma once

// The supplier pick list: filtered on the server as the user types, sorted
// by a title click that turns the direction round at every click.

#include "masterdata/ListTemplate.h"

namespace masterdata {

class TFlistSupplier : public ListTemplate {
    Q_OBJECT
public:
    explicit TFlistSupplier(QWidget *parent = nullptr);

    // Input: only suppliers whose Aktif is "Y".
    bool AktifSaja = false;

    // Results; KodeSupp is empty when nothing was chosen.
    QString KodeSupp;
    QString NamaSupp;
    QString Alamat;
    QString Kota;
    bool Dipilih = false; // true after a choice, false after "Keluar"

protected:
    void FormShow() override;
    void filterChanged() override;

private:
    void runList();
};

} // namespace masterdata
