#pragma once

// `TFMasterProduksi`, "Master Produksi": the production recipes. A recipe
// code typed (Enter) or chosen (its "...") is loaded when stored, after the
// question, else started; the finished item comes by code or F1, the
// materials by code or F4, each line priced by its unit (see Recipe.h).
// F5 makes the JUMLAH column editable or read-only; F9 saves, "&Hapus"
// deletes the current line (a stored recipe line by line, then its header),
// "&Hapus Semua" the whole recipe.

#include "app/DocumentForm.h"
#include "production/Recipe.h"

#include <functional>

namespace masterdata {
class TFlistBarang;
}

namespace production {

class TFMasterProduksi : public app::DocumentForm {
    Q_OBJECT
public:
    enum class Status { Kosong, Buat, Edit };

    explicit TFMasterProduksi(QWidget *parent = nullptr);
    ~TFMasterProduksi() override;

    Status status() const { return m_status; }
    bool quantityEditable() const { return m_quantityOn; }

    void FormShow() override;
    void loadRecipeCode();       // Enter in "Master Kode"
    void pickRecipe();           // its "..."
    void finishedItemEntered();  // Enter in "Kode Barang"
    void pickFinishedItem();     // F1
    void pickMaterial();         // F4
    void toggleQuantity();       // F5
    void btnSimpanClick();
    void btnHapusClick();
    void btnHapusSemuaClick();

    QLineEdit *dbKodeMaster;
    ui::MaskEdit *dbKodeProduk;
    ui::DateEdit *dbTglBuat;
    QLineEdit *dbNamaProduk;
    QCheckBox *cbAktif;
    QLineEdit *dbKodeGol;
    QLineEdit *dbJml;
    ui::DbGrid *dbgDetil;
    QLineEdit *dbNilai;
    QLineEdit *dbKeterangan;
    QLabel *lblQuantity;
    QMenu *PopupMenu1;
    QPushButton *btnHapus, *btnHapusSemua, *btnSimpan, *btnKeluar;

    db::MemTable dmdMaster;
    db::MemTable dmdDetil;

private:
    void setColumns();
    // An empty header; `code` kept in the code's entry.
    void newHeader(const QString &code = {});
    QString typedCode();
    void clearLines();
    void showLines(const std::vector<RecipeLine> &lines);
    void showNilai();
    void lineBeforePost();
    // The current line from a row of tm_barang.
    void fillLineFromItem(const ItemUnits &item);
    // The item list while a recipe is open: `chosen` takes the item chosen;
    // false when there is no recipe or none was chosen.
    bool pickItem(const std::function<void(const masterdata::TFlistBarang &)> &chosen);
    // The chosen material on the current (or a new) line, posted.
    void materialChosen(const masterdata::TFlistBarang &list);
    std::vector<RecipeLine> gridLines();
    QStringList unitsOfCurrentLine();

    Status m_status = Status::Kosong;
    bool m_quantityOn = true;
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace production
