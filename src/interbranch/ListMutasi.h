#pragma once

// `TFListMutasi`, "List Mutasi Cabang": the branch transfers of this branch
// as sender (mode "CabangAsal") or receiver ("CabangTujuan"), by period
// ("Bulan" at opening), only those not received yet when "Belum Terima" is
// ticked, searched in the column last clicked (NoMutasi at first):
//
//   TFListMutasi list(this, u"CabangAsal"_s);
//   list.showModal();
//   if (list.Pilih) ... list.NoMutasi ...

#include "masterdata/DocumentList.h"

class QCheckBox;

namespace interbranch {

class TFListMutasi : public masterdata::DocumentList {
    Q_OBJECT
public:
    TFListMutasi(QWidget *parent, const QString &mode);

    QString mode;          // "CabangAsal" or "CabangTujuan"
    bool Pilih = false;    // a transfer was chosen
    QString NoMutasi;      // the chosen number
    QCheckBox *cbBelumTerima;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
};

} // namespace interbranch
