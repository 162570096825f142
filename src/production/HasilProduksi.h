#pragma once

// `TFHasilProduksi`, "Hasil Produksi": a production result, opened by the
// menu in mode "BuatProduksi" (a new result) or "EditProduksi" (a stored
// one, by its number). A recipe (F3) fills the lines from this PC's
// warehouse at the materials' current cost and the yield of one batch;
// "Jumlah Proses" scales them (see Result.h). F9 saves (ResultStore.h),
// "&Hapus" deletes the current line, "&Hapus Semua" the whole result, F8
// prints it (ResultPrint.h).

#include "app/DocumentForm.h"
#include "production/Result.h"
#include "production/ResultStore.h"

namespace production {

class TFHasilProduksi : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFHasilProduksi(QWidget *parent = nullptr);
    ~TFHasilProduksi() override;

    bool editMode() const;
    const ProductionResult &result() const { return m_result; }

    void FormShow() override;
    void loadRecipeCode();        // Enter in "Load Master"
    void pickRecipe();            // F3
    void finishedItemEntered();   // Enter in "Kode Barang Produksi"
    void pickFinishedItem();      // F2
    void pickMaterial();          // F4
    void pickWarehouse();         // the GUDANG cell
    bool batchesEntered();        // Enter in "Jumlah Proses": false when refused
    // A count typed and not applied yet (left, or saved with F9) applied as
    // Enter applies it; true when the lines follow the count it holds.
    bool batchesTaken();
    void refuseBatches();         // a count that is no number
    void loadStored();            // Enter in the number box
    void pickNumber();            // F1
    void toggleTotal();           // F6
    void btnSimpanClick();
    void btnHapusClick();
    void btnHapusSemuaClick();
    void btnCetakClick();

    QLabel *lblJudul, *lblTransProd, *lblDiskon;
    QLineEdit *dbNoProduksi;
    ui::DateEdit *dbTglProduksi;
    QLineEdit *dbKodeMaster, *dbKodeProduk, *dbNamaProduk, *dbKodeGol;
    QLineEdit *dbHslProduksi, *dbJmlProduksi, *dbJmlProses;
    QCheckBox *cbProsesKomposisi;
    ui::DbGrid *GridDetil;
    QLineEdit *dbSubTotal;
    QMenu *PopupMenu1;
    QPushButton *btnHapus, *btnHapusSemua, *btnCetak, *btnDesign, *btnSimpan, *btnKeluar;

    // The result as it is edited: the entries write its header struct, the
    // grid's rows are its lines.
    app::EditedDocument<ResultHeader, ResultLine> hasil{HasilProduksiM(), HasilProduksiD(), this};
    db::StructRecord<ResultHeader> &dmdMaster = hasil.header;
    db::MemTable &dmdDetil = hasil.table;

private:
    ResultSettings settings() const;
    QString warehouse() const;
    void setColumns();
    void clearResult();
    void showHeader();
    void showTotals();
    void showLines();
    void takeHeader();
    QString shownNumber();
    void showFinishedItem(const QString &code, const QString &name, const QString &group, const QString &unit);
    void linesFromGrid();
    void lineBeforePost();
    void gridChosen();

    ProductionResult m_result;
    app::DrawnNumber m_drawn; // the number of the new result on the screen, until it is stored
    bool m_totalOn = true;
};

} // namespace production
