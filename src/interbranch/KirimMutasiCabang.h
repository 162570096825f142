#pragma once

// `TFKirimMutasiCabang`, "Kirim Mutasi Cabang": this branch's invoices to
// customers that are branches, the lines of the current one, and "Kirim"
// (F7), which copies the ticked ones into the shared database as older
// branch transfers and marks them "Dikirim".

#include "interbranch/MutasiLamaStore.h"

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace ui {
class DbGrid;
}

namespace interbranch {

class TFKirimMutasiCabang : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFKirimMutasiCabang(QWidget *parent = nullptr);
    ~TFKirimMutasiCabang() override;

    KirimFilter filter() const;
    void btnKirimClick();

    QLineEdit *dbCust1, *dbCust2, *dbNo1, *dbNo2;
    QComboBox *cbTujuan;
    QPushButton *btnKirim;
    QProgressBar *ProgressBar1;
    ui::DbGrid *dbgMaster, *dbgDetail;
    db::MemTable mtMaster;
    db::Query QDetail;

protected:
    void FormShow() override;
    void openResults() override;
    void closeResults() override;
    void fillReportData(int, report::Data &) const override {}

private:
    void openDetail();
    QStringList m_codes;
};

} // namespace interbranch
