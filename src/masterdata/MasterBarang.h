#pragma once

// `TFMasterBarang` ("Master Barang"): items are created, edited and deleted
// one at a time. The item being edited lives in the one-record working
// table `dmdData`; the rules and statements are in ItemModel.h.

#include "masterdata/ItemModel.h"
#include "platform/db/MemTable.h"
#include "platform/ui/FocusLeaveLoad.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class FieldGrid;
class FieldRows;
class MaskEdit;
}

namespace masterdata {

class TFMasterBarang : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFMasterBarang(QWidget *parent = nullptr);
    ~TFMasterBarang() override;

    // Reads the lists, the first warehouse, the code mask and the settings
    // that hide or lock fields; starts an empty working record.
    void FormShow() override;
    // Leaving the code field with a code: loads the stored item after a
    // confirmation, or starts a new one.
    void EditKodeBrg();
    // Refills the storage-location list and preselects its first entry.
    void LoadGudangBrg();

    void btnSimpanClick();   // F9
    void btnHapusClick();
    void btnCetakClick();    // F8
    // F11 and F12: the Excel import and export of the item table are not
    // part of this form yet; the keys and buttons are bound to these.
    void btnImportClick();
    void btnExportClick();
    void btnKeluarClick();   // F10

    // The working record.
    db::MemTable dmdData;

    // Header.
    ui::MaskEdit *dbKode;
    QLineEdit *dbNamaBrg;
    QLineEdit *dbKodeGol;
    QLabel *lblNamaGol;
    QComboBox *dbDivisi;
    QLineEdit *dbBerat;
    QCheckBox *dbAktif;
    QLineEdit *dbPersenMinim;      // not shown
    QComboBox *dbJenisBrg;
    QComboBox *dbKondisi;
    QComboBox *dbGudangBrg;
    QComboBox *dbSatuan;

    // Tab "Profile".
    QTabWidget *PageControl;
    QLabel *lblHargaAvg;
    QLineEdit *dbHargaAvg;
    QLineEdit *dbHargaAVGProd;
    QLineEdit *dbHargaGrosir;
    QLineEdit *dbPersenGrosir;
    QLineEdit *dbHargaMinim;
    QLineEdit *dbHargaGrosirArea[5];
    QLineEdit *dbPersenGrosirArea[5];
    QLineEdit *dbHargaMinimArea[5];
    QLineEdit *dbStockMin;
    QLineEdit *dbStockMax;
    QLineEdit *dbRestockLokal;
    QLineEdit *dbRestockImport;
    QGroupBox *gbDefault;          // "Default": the two default warehouses
    QLineEdit *dbDefaultGdBeli;
    QLabel *lblNamaGdBeli;
    QLineEdit *dbDefaultGdJual;
    QLabel *lblNamaGdJual;
    QLineEdit *dbKodeSupp;
    QLabel *lblNamaSupp;

    // Not shown: larger units, retail price, last purchase costs.
    QWidget *pnlTersembunyi;
    QComboBox *dbsatuan[3];        // dbsatuan1 to dbsatuan3
    QLineEdit *dbKonv[3];
    QLabel *lblSatuanKonv[3];      // the base unit's name behind each factor
    QLineEdit *dbHargaSet[3];
    QLineEdit *dbKodeBrgBesar[3];  // dbKodeBrg1 to dbKodeBrg3
    QLineEdit *dbHargaRetail;
    QLineEdit *dbPersenRetail;
    QLineEdit *dbHargaAvgAkhir;
    QLineEdit *dbHargaAvgBesar[3];

    // Tab "Keterangan".
    QLineEdit *dbKeterangan;

    QPushButton *btnKeluar;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;
    QPushButton *btnCetak;
    QPushButton *btnExport;
    QPushButton *btnImport;

    // The stored item the working record was loaded from; empty for a new
    // entry or after "No" to the load question.
    const QString &loadedCode() const { return m_loadedCode; }

private:
    void build();
    // The parts of build(), in the order of the tab order.
    void buildHeader(ui::FieldRows &rows, ui::FieldGrid &header);
    void buildPrices(ui::FieldRows &rows, ui::FieldGrid &prices);
    void buildStock(ui::FieldRows &rows, ui::FieldGrid &stockFields, ui::FieldGrid &restockFields,
                    ui::FieldGrid &defaultFields, ui::FieldGrid &supplier);
    void buildHiddenUnits(ui::FieldRows &rows, ui::FieldGrid &hiddenFields);
    void bindKeys();

    // Working record <-> controls.
    void startEmptyRecord();
    // Refuses a value longer than its column: shows which entry and how much
    // it may hold and puts the focus there. True when refused.
    bool refuseTooLong(QWidget *entry, const QString &caption, const QString &value, const QString &column);
    Amount amount(const QString &field);
    void setAmount(const QString &field, db::Currency value);

    // Price and margin rules run by leaving a field.
    void recomputeMargins(bool retail, bool grosir);
    void marginFromPrice(const QString &price, const QString &margin);
    void priceFromMarginField(const QString &margin, const QString &price);

    // Field checks: true when the entry passed.
    bool checkGroup();
    bool checkSupplier();
    bool checkWarehouse(QLineEdit *edit, QLabel *name, const QString &field);
    bool checkBaseUnit();
    void checkOnEnter(QWidget *field, std::function<bool()> check);
    bool refuseWithoutCode();

    // Pick lists.
    void pickItem();
    void pickGroup();
    void pickWarehouse(QLineEdit *edit, QLabel *name, const QString &field, QWidget *next);
    void pickSupplier();

    void refillDivisions();
    void showBaseUnitBehindFactors();
    void clearAfterSaveOrDelete(bool clearCode);
    ItemStore store();

    ui::RecordBinder m_binder{dmdData, this};
    QString m_loadedCode;
    QString m_defaultUnit;
    CodeName m_firstWarehouse;
    // Leaving the code box loads the code.
    ui::FocusLeaveLoad m_codeLeave{this, [this] { EditKodeBrg(); }};
};

} // namespace masterdata
