#pragma once

// `TFMasterRakitan`: kit recipes, "Master Rakitan". A recipe is a header
// (`tm_rakitan_m`) and its numbered component lines (`tm_rakitan_d`); its
// value is the sum of the line totals.

#include "app/DocumentForm.h"
#include "platform/db/Currency.h"

#include <QDate>

#include <vector>

namespace masterdata {

// One unit of the component costs its price less the discount per unit.
db::Currency rakitanLineTotal(double jml, db::Currency harga, double disc);

struct RakitanHeader {
    QString KodeRakitan;
    QDate TglRakitan;
    QString NamaRakitan;
    QString Keterangan;
    QString Aktif; // "Y" or "N"
};

struct RakitanLine {
    QString KodeBrg;
    QString NamaBrg;
    QString KodeGd;
    double Jml = 0;
    QString Satuan;
    db::Currency Harga;
    double Disc = 0;
};

// tm_rakitan_m, the recipe headers (their value, Nilai, is given at the
// save), and tm_rakitan_d, their lines (the recipe's code and the line's
// number likewise), kept in the structs above; RakitanM and RakitanD are the
// same descriptions as tables.
const db::RecordTable<RakitanHeader> &RakitanHeaders();
const db::RecordTable<RakitanLine> &RakitanLines();
const db::Table &RakitanM();
const db::Table &RakitanD();

// Writes a recipe in one transaction of `connection`: the header (insert,
// or update when `exists`) with the value of its lines, the lines numbered
// 1 to n in their order, and no stored line above n, so the stored recipe
// is exactly these lines. On a database error everything is rolled back
// and the error rethrown. When the answer to COMMIT is lost, the recipe is
// looked up: the save returns when it is stored as written and throws when
// it is not.
void simpanRakitan(db::Connection &connection, const RakitanHeader &header, const std::vector<RakitanLine> &lines,
                   bool exists);

// The form's save: Invalid when the code is empty (Focus::Number) or no line
// names an item (Focus::Grid); then the question (Declined at "No"), and
// simpanRakitan. Saved, isNew when the recipe was not stored before.
app::DocumentSaveResult saveRakitan(db::Connection &connection, const RakitanHeader &header,
                                    const std::vector<RakitanLine> &lines, const app::Confirm &confirm);
// The form's delete in a stored recipe, after the question: the recipe when
// none of its lines is stored (headerDeleted), otherwise its line `item`,
// with the recipe's value kept equal to the sum of the lines left.
app::DocumentDeleteResult deleteRakitan(db::Connection &connection, const QString &code, qint64 item,
                                        const app::Confirm &confirm);

class TFMasterRakitan : public app::DocumentForm {
    Q_OBJECT
public:
    enum class Status { Kosong, Buat, Edit };

    explicit TFMasterRakitan(QWidget *parent = nullptr);
    ~TFMasterRakitan() override;

    Status status() const { return m_status; }

    void FormShow() override;
    // Enter in the code field, or after a pick.
    void dbKodeRakitanExit();
    // F1: the recipe picker.
    void dbKodeRakitanPilih();
    // F4: the item pick list for the current line.
    void PilihBarang();
    // The warehouse cell: the warehouse pick list.
    void PilihGudang();
    // F5, F6.
    void SetQuantity();
    void SetDiskon();
    void btnSimpanClick();
    void btnHapusClick();
    void btnKeluarClick();
    // A new, blank line at the end of the grid, made current.
    void TambahBaris();

    ui::MaskEdit *dbKodeRakitan;
    ui::DateEdit *dbTglRakitan;
    QLineEdit *dbNamaRakitan;
    QRadioButton *rbHargaRetail;
    QRadioButton *rbHargaGrosir;
    QCheckBox *cbAktif;
    ui::DbGrid *dbgDetil;
    QLineEdit *dbNilai;
    QLineEdit *dbKeterangan;
    QLabel *lblQuantity;
    QLabel *lblDiskon;
    QMenu *PopupMenu1;
    QPushButton *btnKeluar;
    QPushButton *btnSimpan;
    QPushButton *btnHapus;

    db::MemTable dmdMaster;
    db::MemTable dmdDetil;

    bool quantityEditable() const { return m_quantityOn; }
    bool diskonEditable() const { return m_diskonOn; }

protected:

private:
    void build();
    void setColumns();
    void setStatus(Status status);
    // An empty header, open for entry.
    void newHeader();
    void showNilai();
    void loadLines(const QString &code);
    // Fills the current line (in edit or insert state) from a row of tm_barang.
    void fillLineFromItem(const QString &code);
    void detilBeforePost();
    // The lines that name an item, in grid order.
    std::vector<RakitanLine> filledLines();
    void gridChosen();
    // The lines take the items' retail prices ("Harga Retail"), else their
    // wholesale prices: a choice of the form, no field of the recipe.
    bool retailPrices() const;

    Status m_status = Status::Kosong;
    bool m_quantityOn = false;
    bool m_diskonOn = false;
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace masterdata
