#pragma once

// `TFBarangRusak`, "Barang Rusak": items written off their warehouses as
// damaged. Mode "Buat" or "Edit" from the main window's StatusForm; the save
// and the deletes are inventory/BarangRusakStore's.

#include "inventory/BarangRusakStore.h"

#include "app/DocumentForm.h"

namespace inventory {

class TFBarangRusak : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFBarangRusak(QWidget *parent = nullptr);
    ~TFBarangRusak() override;

    void BtSaveClick();
    void Hapus();
    void dbNoBuangGdCustomDlg();
    void dbKodeBrgCustomDlg();
    // Loads the document of the number box.
    void loadDocument();

    QLabel *lblNomer, *lblF1, *lblKode;
    QLineEdit *dbNoBuangGd;
    QPushButton *btnNoBuangGd;
    ui::DateEdit *dbTglBuangGd;
    QLineEdit *dbKeterangan;
    ui::LookupCombo *cbGudang;
    ui::DbGrid *GridDetil;
    QPushButton *btnHapus, *BtSave, *btnClose;
    QMenu *PopupMenu1;  // "Hapus" on the grid
    // The document as it is edited: the entries write its header struct,
    // the grid's rows are its lines.
    app::EditedDocument<BarangRusakHeader, BarangRusakLine> dokumen{BuangGdM(), BuangGdD(), this};
    db::StructRecord<BarangRusakHeader> &dmdMaster = dokumen.header;
    db::MemTable &dmdDetil = dokumen.table;

protected:
    void FormShow() override;

private:
    BarangRusakSettings settings() const;
    std::vector<BarangRusakLine> gridLines();
    void clearDocument();
    // The number box (the header's number): a document picked, or none.
    void showNumber(const QString &number);
    void beforePost();
    void itemTyped();

    QString m_akunBeban, m_akunPersediaan;
    app::DrawnNumber m_drawn; // the number of the new document on the screen, until it is stored
    QStringList m_warehouses;
};

} // namespace inventory
