#pragma once

// `TfValidasiInventaris` ("Validasi Journal Inventaris"): the spare-part
// receipts and issues of a period with a mark that says whether their
// journal exists; "F9 - &Proses" makes the journals of the rows marked
// "Yes" and removes those of the rows marked "No", for every row whose mark
// was touched since the display, in one transaction.

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace assets {

class TfValidasiInventaris : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfValidasiInventaris(QWidget *parent = nullptr);
    ~TfValidasiInventaris() override;

    void btnDisplayClick();
    void btnSimpanClick();
    // The title of the mark's column: all "Yes", then all "No", alternately.
    void markAll();

    ui::DateEdit *dtTglStart, *dtTglEnd;
    QComboBox *cbTipe;
    QPushButton *btnDisplay, *btnSimpan, *btnClose;
    ui::DbGrid *GridHeader, *GridDetail;
    db::MemTable QHeader;   // the documents, with the marks
    db::Query QDetail;

protected:
    void FormShow() override;

private:
    void showLines();

    bool m_allYes = false;
};

} // namespace assets
