#pragma once

// `TFPindahGudang2`, "Mutasi Gudang": items moved from this PC's warehouse to
// another warehouse of the branch, with the delivery note "Surat Jalan".
// Mode "Buat" or "Edit" from the main window's StatusMutasiGudang; the save
// and the deletes are inventory/PindahGudangStore's.

#include "inventory/PindahGudangStore.h"

#include "app/DocumentForm.h"

#include <optional>

namespace report {
class Data;
}

namespace inventory {

class TFPindahGudang2 : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFPindahGudang2(QWidget *parent = nullptr);
    ~TFPindahGudang2() override;

    void btnSimpanClick();
    void Hapus();
    void btnCetakClick();
    void dbNoPindahCustomDlg();
    void dbKodeBrgCustomDlg();
    void loadDocument();
    // A new empty document (F8, and after a save).
    void resetDocument();
    // The delivery note's data: the lines on screen and the header texts.
    void fillNoteData(report::Data &data) const;

    QLabel *lblNomer, *lblF1;
    QLineEdit *dbNoPindah;
    QPushButton *btnNoPindah;
    ui::DateEdit *dbTglPindah;
    QLineEdit *dbKeterangan;
    ui::LookupCombo *cbGudangAsal, *cbGudangTujuan;
    ui::DbGrid *GridDetil;
    QPushButton *btnHapus, *btnCetak, *btnSimpan, *btnClose;
    QMenu *PopupMenu1;  // "Hapus" on the grid
    db::MemTable dmdMaster;  // the header the entries show and edit
    db::MemTable dmdDetil;

protected:
    void FormShow() override;

private:
    // Mode "Edit" as the form was shown with it: its status as first read.
    bool editMode() const;
    mutable std::optional<bool> m_editMode;
    QString pcWarehouse() const;
    std::vector<PindahGudangLine> gridLines();
    // The number box (the header's number): a document typed, picked or saved.
    void showNumber(const QString &number);
    void beforePost();
    void afterPost();
    void itemTyped();
    void unitChosen();
    void setItem(const QString &code, const QString &name, const QString &unit, db::Currency hargaAvg,
                 db::Currency hargaAvgProd);
    QStringList unitsOfCurrent() const;
    QString warehouseName(const QString &code) const;

    std::vector<std::pair<QString, QString>> m_warehouses;
    app::DrawnNumber m_drawn; // the number of the new transfer on the screen, until it is stored
    ui::RecordBinder m_binder{dmdMaster, this};
};

} // namespace inventory
