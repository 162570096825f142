#pragma once

// `TfJualMaklon`, "Kirim Maklon": this branch's dispatch of raw material to
// the processing unit "DSV" (mode "Buat" or "Edit" from the main window's
// StatusForm). Lines at the items' average cost; the save, the deletes and
// the unit's lock are interbranch/MaklonStore's.

#include "interbranch/MaklonForm.h"

class QComboBox;

namespace interbranch {

class TfJualMaklon : public MaklonForm {
    Q_OBJECT
public:
    explicit TfJualMaklon(QWidget *parent = nullptr);

    // The delivery note of the dispatch shown.
    void btnCetakClick();
    void dbNoJualCustomDlg();
    void dbKodeBrgCustomDlg();
    void reset() override;

    QPushButton *btnNoJual;
    QLineEdit *dbNoJual;
    ui::DateEdit *dbTglJual;
    QLineEdit *dbNoPol;
    QComboBox *dbDSV;
    QPushButton *btnCetak;

protected:
    bool load(const QString &number) override;
    app::DocumentSaveResult save() override;
    void saved(const app::DocumentSaveResult &result) override;

private:
    JualMaklon document();
    void showDocument(const JualMaklon &doc);
    void itemTyped();
    void lineChanged();
    // The delivery note of a dispatch; `design` opens the layout designer
    // on it instead (the right mouse button on "F8 - &Cetak").
    void printNote(const QString &number, bool design = false);

    app::DrawnNumber m_drawn; // the number and UID of the new dispatch on the screen, until it is stored
};

} // namespace interbranch
