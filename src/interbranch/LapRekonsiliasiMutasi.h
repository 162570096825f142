#pragma once

// `TfLapRekonsiliasiMutasi`, "Laporan Rekonsiliasi Mutasi Cabang": the
// purchases made from older branch transfers that no longer match their
// transfer, their lines beside the transfer's (the two grids move
// together), and "Reconcile", which rebuilds the current purchase from the
// transfer.

#include "interbranch/RekonsiliasiStore.h"

#include "output/ReportForm.h"
#include "platform/db/Query.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ui {
class DbGrid;
}

namespace interbranch {

class TfLapRekonsiliasiMutasi : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfLapRekonsiliasiMutasi(QWidget *parent = nullptr);

    RekonsiliasiFilter filter() const;
    void btnReconcileClick();

    QLineEdit *dbSupp1, *dbSupp2, *dbNo1, *dbNo2;
    QCheckBox *cbTidakSama, *cbBelumBayar;
    QRadioButton *rbCompareIsi, *rbCompareID;
    QPushButton *btnReconcile;
    ui::DbGrid *dbgBeli, *dbgDetailBeli, *dbgDetailMutasi;
    db::Query QBeli, QDetailBeli, QDetailMutasi;
    output::MasterDetail m_purchaseLines{QBeli, QDetailBeli}, m_transferLines{QBeli, QDetailMutasi};

protected:
    void FormShow() override;
    void openResults() override;
    void closeResults() override;
    void fillReportData(int, report::Data &) const override {}

private:
    // The other detail grid follows the one the user moved in.
    void follow(ui::DbGrid *from, ui::DbGrid *to);
    bool m_following = false;
};

} // namespace interbranch
