#pragma once

// `TfInventaris` ("Inventaris Masuk"): the receipt ("Masuk") or issue
// ("Keluar") of office inventory, in the mode pair the menu item set
// (JenisInventaris "Masuk"/"Keluar", StatusInventaris "Buat"/"Edit"); the
// main window makes a new one at every menu click. The kind of the document
// decides the lines' columns, lookups and identifying field. The save and
// the deletes are assets/InventarisStore's; "F8 - &Cetak" prints the
// handover receipt of an issue.

#include "assets/InventarisStore.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DatasetModel.h"

#include <QString>
#include <QStringList>

namespace assets {

class TfInventaris : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TfInventaris(QWidget *parent = nullptr);
    ~TfInventaris() override;

    void btnSimpanClick();
    void btnHapusClick();
    void btnCetakClick();
    void dbNoTransaksiCustomDlg();
    void dbKodeBrgCustomDlg();
    void dbKodeKendaraanCustomDlg();
    void loadDocument();

    QLabel *lblKode, *lblNo, *lblTanggal, *lblF1;
    QLineEdit *dbNoTransaksi;
    QPushButton *btnNoTransaksi;
    ui::DateEdit *dbTglTransaksi;
    QComboBox *dbDivisi, *dbTipeBrg;
    ui::DbGrid *GridDetail;
    QPushButton *btnSimpan, *btnHapus, *btnCetak, *btnKeluar;
    db::MemTable QDetail;

    const QString &mode() const { return m_mode; }
    bool editMode() const { return m_edit; }

protected:
    void FormShow() override;

private:
    void clearTransaction();
    void showHeader(InventarisHeader header);
    void kindChanged();
    void itemEntered();
    void lookUpIssuePrice(bool zeroWhenNone);
    void showIssueLinesSoon();
    void showIssueLines();
    QString currentColumnField() const;
    void oldSerialChosen();
    void beforePost();
    void showLines(const std::vector<InventarisLine> &lines);
    std::vector<InventarisLine> gridLines() const;
    InventarisLine lineAt(int row) const;
    InventarisLine currentLine() const;
    QString kind() const;
    void presetDivision();
    QStringList oldSerials() const;
    std::vector<ui::Column::Choice> documentChoices() const;
    std::vector<ui::Column::Choice> priceChoices() const;
    void documentChosen();

    QString m_mode;
    bool m_edit = false;
    app::DrawnNumber m_drawn; // the number of the new document on the screen, until it is stored
    QString m_loaded;   // the number last loaded (mode Edit)
    QString m_lastSaved;  // the number last saved (mode Buat), for the print
    std::map<QString, QDate> m_serialDates;
    bool m_issueLinesPending = false;
    // The header the entries are bound to.
    db::StructRecord<InventarisHeader> m_header{InventarisM()};
    ui::RecordBinder m_binder{m_header, this};
};

} // namespace assets
