#pragma once

// Journal validation and its undo, one form in two settings:
//
//   `TFValidasiJurnal` ("Validasi Jurnal"): the automatic journals awaiting
//   validation whose document dates lie from "Tanggal" to "s/d Tanggal",
//   listed unticked; "F9 - &Validasi" validates the ticked ones.
//   `TFKoreksiValidasiJurnal` ("Koreksi Validasi Jurnal"): the validated,
//   unposted journals of one date, listed ticked; "F9 - &Koreksi Validasi"
//   returns the unticked ones.
//
// Space or a double click on a journal shows its lines with their sums;
// "F8" ticks (or unticks) every row and shows every line of the date. A press
// changes its journals in one transaction (ledger/JournalStates.h); an error
// shows the server's message and changes none.

#include "ledger/JournalStates.h"
#include "masterdata/ListTemplate.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace ledger {

class JournalValidationForm : public ui::MdiForm {
    Q_OBJECT
public:
    ~JournalValidationForm() override;

    void FormShow() override;
    // The journal list of the dates (and the filter), sorted as last chosen.
    void RefreshGrid();
    // The lines of the current journal.
    void RefreshDtlGrid();
    void btnCariClick();
    // "F8": every row ticked, or every row unticked.
    void btnPilihClick();
    // "F9": validates the ticked rows, or returns the unticked ones.
    void btnValidasiClick();

    ui::DateEdit *dbTanggal;
    ui::DateEdit *dbTanggal1 = nullptr; // the validation's "s/d Tanggal"
    QPushButton *btnCari;
    QPushButton *btnPilih;
    QPushButton *btnValidasi;
    QPushButton *btnKeluar;
    ui::DbGrid *GMaster;
    ui::DbGrid *GDetil;

    db::MemTable dmdData; // the journal list: Status_val ticks it
    db::Query QDetil;     // the lines shown

protected:
    JournalValidationForm(QWidget *parent, ValidationStep step);

private:
    QString allCaption() const;
    std::vector<ListedJournal> listedJournals();
    // The lines of every journal of the current row's date, or none.
    void showDateLines(bool show);

    ValidationStep m_step;
    masterdata::ListFilter m_filter;
};

// The form of one step, a class of its own per step, so that the menu
// opens and finds each apart.
template <ValidationStep Step>
class JournalValidationStepForm : public JournalValidationForm {
public:
    explicit JournalValidationStepForm(QWidget *parent = nullptr) : JournalValidationForm(parent, Step) {}
};

using TFValidasiJurnal = JournalValidationStepForm<ValidationStep::Validate>;
using TFKoreksiValidasiJurnal = JournalValidationStepForm<ValidationStep::Undo>;

} // namespace ledger
