#pragma once

// `TFKirimMutasiCabang`, "Kirim Mutasi Cabang": this branch's invoices to
// customers that are branches, the lines of the current one, and "Kirim"
// (F7), which copies the ticked ones into the shared database as older
// branch transfers and marks them "Dikirim".

#include "interbranch/MutasiLamaStore.h"

#include "interbranch/TickedDocumentsForm.h"

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace interbranch {

class TFKirimMutasiCabang : public TickedDocumentsForm {
    Q_OBJECT
public:
    explicit TFKirimMutasiCabang(QWidget *parent = nullptr);

    KirimFilter filter() const;
    void btnKirimClick();

    QLineEdit *dbCust1, *dbCust2, *dbNo1, *dbNo2;
    QComboBox *cbTujuan;
    QPushButton *btnKirim;
    QProgressBar *ProgressBar1;

protected:
    void FormShow() override;
    void openResults() override;
    void openDetail() override;

private:
    QStringList m_codes;
};

} // namespace interbranch
