#pragma once

// `TfBeliMaklon`, "Terima Maklon": the receipt of the finished goods the
// processing unit "DSV" sends back (mode "Buat": taken from one of the
// unit's dispatches to this branch; "Edit": a stored receipt). The save and
// the deletes are interbranch/MaklonStore's.

#include "interbranch/MaklonStore.h"

#include "app/DocumentForm.h"
#include "platform/db/MemTable.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace interbranch {

class TfBeliMaklon : public app::DocumentForm {
    Q_OBJECT
public:
    explicit TfBeliMaklon(QWidget *parent = nullptr);
    ~TfBeliMaklon() override;

    void btnSimpanClick();
    void btnHapusClick();
    void dbNoBeliCustomDlg();
    // "No PO": the unit's dispatch chosen in the open list becomes the receipt.
    void dbNoPOCustomDlg();
    void takeDispatch(const QString &noJualMaklon);
    void loadDocument();
    void reset();

    QLabel *lblJudul, *lblKode;
    QPushButton *btnNoBeli;
    QLineEdit *dbNoBeli, *dbNoPO;
    ui::DateEdit *dbTglBeli;
    QLineEdit *dbKeterangan;
    ui::DbGrid *gridDetail;
    QPushButton *btnSimpan, *btnHapus, *btnKeluar;
    db::MemTable dmdDetil;

protected:
    void FormShow() override;

private:
    bool editMode() const;
    BeliMaklon document() const;
    void showDocument(const BeliMaklon &doc);
    void checkQuantity();

    BeliMaklon m_doc;   // the header shown (its lines are the grid's)
};

} // namespace interbranch
