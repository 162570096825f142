#pragma once

// The year-end closing: the balances of every account of year Y on its last
// day, the year's result moved into the retained-earnings account
// (`PerkiraanSHUThnLalu`), the chart copied into Y+1 with the closing
// balances as its opening balances (classes 4 to 6 open with 0), and the
// company's book year set to Y+1.
//
// The whole closing is one transaction on the data module's connection (the
// balance routine runs on it and empties its work tables with DELETE), so a
// failure leaves the books as they were; a run again repeats every step and
// completes an earlier run: rows of Y+1 stay, accounts added to Y since are
// copied, the opening balances are recomputed from the journals as they are.
// Journals of Y still unvalidated carry no real date and do not count; the
// question names how many there are.
//
// `TFProsesAkhirtahun` ("Proses Akhir Tahun"): the year field and the run.

#include "platform/ui/Form.h"

#include <QString>

class QPushButton;
class QLabel;

namespace db {
class Connection;
}
namespace ui {
class DateEdit;
}

namespace ledger {

struct YearEndCheck {
    // Empty: the closing may run; else the refusal ("… ..!").
    QString refusal;
    // Journals of the year not validated yet.
    int unvalidated = 0;
};
// Checks the year before anything is written: its chart exists and holds
// the retained-earnings account of the company row.
YearEndCheck checkYearEnd(db::Connection &connection, int year);
// "Proses Akhir Tahun 2024 ..?", naming the unvalidated journals first.
QString yearEndQuestion(int year, int unvalidated);
// The fourteen steps in one transaction on app::Dmodul->dbMydac (the
// connection of the balance routine). Throws db::Error on a refusal of the
// checks above or of the server; nothing then stays written.
void closeYear(int year);

class TFProsesAkhirtahun : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFProsesAkhirtahun(QWidget *parent = nullptr);

    void FormShow();
    void btnProsesClick();

    QLabel *lblForm;
    // The closing year is the year of its date.
    ui::DateEdit *dbTanggal;
    QPushButton *btnProses;
    QPushButton *btnKeluar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

} // namespace ledger
