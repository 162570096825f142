#pragma once

// `TFOpnameAwal`: "Opname Awal", the opening stock set from a count so that
// the computed stock equals the count; the opening rows with their
// purchases, sales, stock and value; deleting an unused item altogether.

#include "inventory/ItemCodeEntry.h"
#include "inventory/SaldoAwal.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
class MaskEdit;
} // namespace ui

namespace inventory {

// The grid's statement: the opening rows of the code filter with their
// purchases, sales, stock rows and master prices; the filter bound as
// :awal / :akhir.
QString opnameGridSql(const QString &awal, const QString &akhir, const QString &order);

class TFOpnameAwal : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFOpnameAwal(QWidget *parent = nullptr);
    ~TFOpnameAwal() override;

    void EditKodeBrg();
    void dbSaldoAwalExit();
    void btnSimpanClick();
    void btnEditClick();
    void GridListDblClick();
    void btnHapusOnClick();
    void btnHapusClick();
    void RefreshGrid();
    void btnCetakClick();
    void btnDesignClick();

    ui::MaskEdit *dbKode;
    QComboBox *lSatuan;
    QLineEdit *dbSaldoAwal, *dbSaldoBaru, *dbHargaAvg, *dbHargaGrosir, *dbHargaRetail;
    QLineEdit *edKodeAwal, *edKodeAkhir, *edCari;
    QLabel *lblNama, *lblGol, *lblGd, *Lama, *lblJumlah;
    QPushButton *btnSimpan, *btnHapus, *btnHapusOn, *btnEdit, *btnDisplay, *btnCetak, *btnDesign, *btnKeluar;
    ui::DbGrid *GridList;
    db::MemTable dmdData; // the working record
    db::Query QGrid;

protected:
    void FormShow() override;

private:
    void emptyEntry();
    void setKonvFromUnit();
    OpeningItemView m_item; // the item beside the code
    ui::RecordBinder m_binder{dmdData, this};
    ItemUnits m_units;
    QString m_layoutFolder, m_layoutName;
};

} // namespace inventory
