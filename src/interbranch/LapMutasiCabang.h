#pragma once

// `TFLapMutasiCabang1`, "Laporan Mutasi Cabang": the older branch transfers
// kept in the shared database, once each, by item and branches, with the
// lines of the current one; "Excel" writes both as a master-detail
// workbook; "&Hapus Per No Trans" deletes the current transfer once a
// supervisor's password was given in this window.

#include "interbranch/MutasiLamaStore.h"

#include "app/PasswordNotaLimit.h"
#include "output/MasterDetailReport.h"

class QComboBox;
class QLineEdit;

namespace interbranch {

class TFLapMutasiCabang1 : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFLapMutasiCabang1(QWidget *parent = nullptr);

    LapMutasiLamaFilter filter() const;
    void btnExcelClick();
    void btnHapusClick();

    QLineEdit *dbBrg1, *dbBrg2;
    QComboBox *cbAsal, *cbTujuan;
    QPushButton *btnExcel, *btnHapus;

protected:
    void FormShow() override;
    void openResults() override;

private:
    LapMutasiLamaFilter m_shown;
    app::PasswordOnce m_password;
};

} // namespace interbranch
