#pragma once

// `TfPindahTransaksi`, "Pindah Transaksi": purchases, wholesale invoices and
// their payments listed by kind with their isPindah tick; "F9 - &Simpan"
// moves the newly ticked ones to the second database and takes the unticked
// ones back out; "Proses Stock" recounts the second database's stock.

#include "interbranch/PindahTransaksiStore.h"

#include "interbranch/TickedDocumentsForm.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace interbranch {

class TfPindahTransaksi : public TickedDocumentsForm {
    Q_OBJECT
public:
    explicit TfPindahTransaksi(QWidget *parent = nullptr);

    PindahFilter filter() const;
    // The kind chosen; nullptr for none.
    const PindahKindInfo *kind() const;
    void btnSimpanClick();
    void btnProsesStockClick();

    QLineEdit *dbNo1, *dbNo2, *dbGol1, *dbGol2, *dbBrg1, *dbBrg2, *dbOrang1, *dbOrang2;
    QComboBox *cbTransaksi, *cbStatus;
    QPushButton *btnSimpan, *btnProsesStock;

protected:
    void FormShow() override;
    void openResults() override;
    void openDetail() override;

private:
    void kindChanged();
    QLabel *m_orangCaption = nullptr;
    std::vector<QWidget *> m_lineFilters;
    QString m_shownKind;
};

} // namespace interbranch
