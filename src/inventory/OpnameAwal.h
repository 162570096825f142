#pragma once

// `TFOpnameAwal`: "Opname Awal", the opening stock set from a count so that
// the computed stock equals the count; the opening rows with their
// purchases, sales, stock and value; deleting an unused item altogether.

#include "inventory/OpeningEntryForm.h"

namespace inventory {

// The grid's statement: the opening rows of the code filter with their
// purchases, sales, stock rows and master prices; the filter bound as
// :awal / :akhir.
QString opnameGridSql(const QString &awal, const QString &akhir, const QString &order);

class TFOpnameAwal : public OpeningEntryForm {
    Q_OBJECT
public:
    explicit TFOpnameAwal(QWidget *parent = nullptr);
    ~TFOpnameAwal() override;

    void EditKodeBrg() override;
    void dbSaldoAwalExit();
    void btnSimpanClick() override;
    void btnEditClick() override;
    void GridListDblClick() override;
    void btnHapusOnClick();
    void btnHapusClick() override;
    void RefreshGrid() override;
    void btnCetakClick() override;
    void btnDesignClick();

    QComboBox *lSatuan;
    QLineEdit *dbSaldoAwal, *dbSaldoBaru, *dbHargaAvg, *dbHargaGrosir, *dbHargaRetail;
    QLineEdit *edKodeAwal, *edKodeAkhir;
    QLabel *Lama, *lblJumlah;
    QPushButton *btnHapusOn, *btnDesign;

    void FormShow() override;

protected:
    void emptyEntry() override;

private:
    void setKonvFromUnit();
    // The count's fields of an opening of `stock` in the warehouse, whose
    // opening is `opening` base units.
    void showCount(double stock, double opening);
    QString m_layoutFolder, m_layoutName;
};

} // namespace inventory
