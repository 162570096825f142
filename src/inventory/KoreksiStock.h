#pragma once

// `TFKoreksiStock`, "Koreksi Stock": a counted surplus ("Tambah") or
// shortage ("Kurang") of items in one warehouse, booked against a counter
// account. Mode "BuatKoreksiStock" or "EditKoreksiStock" from the main
// window's StatusKoreksi. The scripts are inventory/KoreksiScript's.

#include "inventory/KoreksiScript.h"

#include "platform/db/Query.h"
#include "app/DocumentForm.h"

#include <memory>
#include <optional>

class QHBoxLayout;

namespace report {
class Data;
}

namespace inventory {

class TFKoreksiStock : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TFKoreksiStock(QWidget *parent = nullptr);
    ~TFKoreksiStock() override;

    void btnSimpanClick();
    void XPButton1Click();  // "&Hapus"
    void btnCetakClick();
    void dbNoKoreksiCustomDlg();
    void dbKodeBrgCustomDlg();
    // Loads the document of the number box.
    void loadDocument();
    // "Tambah" / "Kurang": the account rows and the difference column.
    void QMasterJenisKoreksiChange();
    // The print's rows and values of a stored document.
    void fillPrintData(const QString &number, report::Data &data);

    QLabel *lblNomer;
    QLineEdit *dbNoKoreksi;
    QPushButton *btnNoKoreksi;
    ui::DateEdit *dbTglKoreksi;
    QLineEdit *dbKeterangan;
    QComboBox *cbPersediaan;
    ui::LookupCombo *cbKodePerk;
    QComboBox *cbJenis;
    ui::LookupCombo *cbGudang;
    QLabel *lblDebet, *lblKredit;
    ui::DbGrid *GridDetil;
    QPushButton *XPButton1, *btnCetak, *btnSimpan, *btnClose;
    // The document as it is edited: the entries write its header struct,
    // the grid's rows are its lines.
    app::EditedDocument<KoreksiHeader, KoreksiLine> koreksi{KoreksiM(), KoreksiD(), this};
    db::MemTable &dmdDetil = koreksi.table;
    std::unique_ptr<db::Query> QPrint;  // the print's rows

protected:
    void FormShow() override;

private:
    // Mode "Edit" as the form was shown with it: its status as first read.
    bool editMode() const;
    mutable std::optional<bool> m_editMode;
    QString jenis() const;
    KoreksiHeader header();
    std::vector<KoreksiLine> gridLines();
    void newDocument(bool presetKind);
    // A stored code its list does not offer (an account of another year, a
    // warehouse no longer active) is none, as the list shows it.
    void dropUnoffered();
    // The number a save drew, on the screen.
    void showNumber(const QString &number);
    // The counter accounts of the year of `date` (today's when invalid).
    void readAccounts(const QDate &date);
    void beforePost();
    void afterPost();
    void itemEntered();
    void removeLine();

    QHBoxLayout *m_debetRow = nullptr, *m_kreditRow = nullptr;
    int m_activeWarehouses = 0;
    int m_accountYear = 0;
    app::DrawnNumber m_drawn; // the number of the new document on the screen, until it is stored
};

} // namespace inventory
