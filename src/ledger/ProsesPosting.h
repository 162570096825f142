#pragma once

// `TFProsesPosting` ("Proses Posting", Proses > Posting Harian): the open
// (unposted) journal lines dated from "Tanggal" to "s/d Tanggal";
// "F9 - &Posting" locks every validated journal of the range, a super user's
// "&UnPosting" opens them again. A user who is no super user sees neither
// the to-date nor "&UnPosting": his range ends on the work date. Each run
// asks first, naming the range, and is whole: a failure rolls it back and
// the connection is in autocommit mode again (ledger/JournalStates.h).

#include "ledger/JournalStates.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace ledger {

class TFProsesPosting : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TFProsesPosting(QWidget *parent = nullptr);
    ~TFProsesPosting() override;

    void FormShow() override;
    // The open lines of the range.
    void RefreshGrid();
    void btnPostingClick();
    void btnUnPostingClick();

    ui::DateEdit *dbTanggal;
    QLabel *lblSd;
    ui::DateEdit *dbTanggal1;
    ui::DbGrid *GList;
    QPushButton *btnPosting;
    QPushButton *btnKeluar;
    QPushButton *btnUnPosting;

    db::Query QList;

private:
    // The range the user posts: his to-date is the work date unless he is a
    // super user.
    PostingRange range() const;
    void run(PostingStep step);
};

} // namespace ledger
