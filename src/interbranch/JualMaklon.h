#pragma once

// `TfJualMaklon`, "Kirim Maklon": this branch's dispatch of raw material to
// the processing unit "DSV" (mode "Buat" or "Edit" from the main window's
// StatusForm). Lines at the items' average cost; the save, the deletes and
// the unit's lock are interbranch/MaklonStore's.

#include "interbranch/MaklonStore.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace interbranch {

class TfJualMaklon : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TfJualMaklon(QWidget *parent = nullptr);
    ~TfJualMaklon() override;

    void btnSimpanClick();
    void btnHapusClick();
    // The delivery note of the dispatch shown.
    void btnCetakClick();
    void dbNoJualCustomDlg();
    void dbKodeBrgCustomDlg();
    // The number box changed: the dispatch, or an empty one.
    void loadDocument();
    // An empty dispatch dated the work date.
    void reset();

    QLabel *lblJudul, *lblKode;
    QPushButton *btnNoJual;
    QLineEdit *dbNoJual;
    ui::DateEdit *dbTglJual;
    QLineEdit *dbKeterangan, *dbNoPol;
    QComboBox *dbDSV;
    ui::DbGrid *gridDetail;
    QPushButton *btnSimpan, *btnHapus, *btnCetak, *btnKeluar;
    db::MemTable dmdDetil;

protected:
    void FormShow() override;

private:
    bool editMode() const;
    JualMaklon document() const;
    void showDocument(const JualMaklon &doc);
    void putLine(const JualMaklonLine &line);
    void itemTyped();
    void lineChanged();
    // The delivery note of a dispatch; `design` opens the layout designer
    // on it instead (the right mouse button on "F8 - &Cetak").
    void printNote(const QString &number, bool design = false);

    QString m_loaded;   // the number shown
    QString m_uid;
    QDateTime m_entered;
};

} // namespace interbranch
