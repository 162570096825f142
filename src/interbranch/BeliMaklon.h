#pragma once

// `TfBeliMaklon`, "Terima Maklon": the receipt of the finished goods the
// processing unit "DSV" sends back (mode "Buat": taken from one of the
// unit's dispatches to this branch; "Edit": a stored receipt). The save and
// the deletes are interbranch/MaklonStore's.

#include "interbranch/MaklonForm.h"

namespace interbranch {

class TfBeliMaklon : public MaklonForm {
    Q_OBJECT
public:
    explicit TfBeliMaklon(QWidget *parent = nullptr);

    void dbNoBeliCustomDlg();
    // "No PO": the unit's dispatch chosen in the open list becomes the receipt.
    void dbNoPOCustomDlg();
    void takeDispatch(const QString &noJualMaklon);
    void reset() override;

    QPushButton *btnNoBeli;
    QLineEdit *dbNoBeli, *dbNoPO;
    ui::DateEdit *dbTglBeli;

protected:
    bool load(const QString &number) override;
    app::DocumentSaveResult save() override;
    void checkLine() override;
    QWidget *firstEntry() const override;

private:
    BeliMaklon document();
    void showDocument(const BeliMaklon &doc);

    BeliMaklon m_doc;   // the header shown (its lines are the grid's)
    app::DrawnNumber m_drawn; // the number and UID of the new receipt on the screen, until it is stored
};

} // namespace interbranch
