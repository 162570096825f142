#pragma once

// `TFMasterBarang` ("Master Barang"): items are created, edited and deleted
// one at a time. The item being edited lives in the one-record working
// table `dmdData`; the rules and statements are in ItemModel.h.

#include "masterdata/ItemModel.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Format { Text, Money, Margin, MarginPlain, TwoDecimals, Whole, WholeGrouped, Factor };
    struct Binding {
        QLineEdit *edit;
        QString field;
        Format format;
        std::function<void()> leave; // the rule that leaving the field runs
    };

    void build();
    void bindKeys();
    QLineEdit *boundEdit(const QString &objectName, const QString &field, Format format,
                         std::function<void()> leave = {});
    // `combo` is a combo of a special kind, or null for a plain one.
    QComboBox *boundCombo(const QString &objectName, const QString &field, bool editable,
                          QComboBox *combo = nullptr);

    // Working record <-> controls.
    void startEmptyRecord();
    // Each entry takes no more characters than its column holds.
    void limitEntriesToTheirColumns();
    int columnWidth(const QString &column) const;
    // Refuses a value longer than its column: shows which entry and how much
    // it may hold and puts the focus there. True when refused.
    bool refuseTooLong(QWidget *entry, const QString &caption, const QString &value, const QString &column);
    void showField(int field);
    void showAllFields();
    QString displayText(const QVariant &value, Format format, bool editing) const;
    void commitEdit(const Binding &binding);
    void commitAllEdits();
    const Binding *bindingOf(QObject *edit) const;
    Amount amount(const QString &field);
    void setAmount(const QString &field, db::Currency value);

    // Price and margin triggers.
    void costLeft();
    void hargaGrosirLeft();
    void persenGrosirLeft();
    void hargaAreaLeft(int area);
    void persenAreaLeft(int area);
    void hargaRetailLeft();
    void persenRetailLeft();
    void konv1Left();
    void konv23Left();
    void recomputeMargins(bool retail, bool grosir);

    // Field checks: true when the entry passed.
    bool checkGroup();
    bool checkSupplier();
    bool checkWarehouse(QLineEdit *edit, QLabel *name, const QString &field);
    bool checkBaseUnit();
    void checkOnEnter(QWidget *field, bool (TFMasterBarang::*check)());
    bool refuseWithoutCode();

    // Pick lists.
    void pickItem();
    void pickGroup();
    void pickWarehouse(QLineEdit *edit, QLabel *name, const QString &field, QWidget *next);
    void pickSupplier();

    void refillDivisions();
    void showBaseUnitBehindFactors();
    void codeLeft();
    void clearAfterSaveOrDelete(bool clearCode);
    ItemStore store();

    std::vector<Binding> m_bindings;
    std::vector<std::pair<QComboBox *, QString>> m_boundCombos;
    QString m_loadedCode;
    QString m_defaultUnit;
    CodeName m_firstWarehouse;
    bool m_showingRecord = false;
    bool m_codeLeavePending = false;
};

} // namespace masterdata
