/*
 * Lists the journals of a date or date range in a grid of tick boxes and validates, or returns to
 * unvalidated, the ones chosen. The step given to the constructor selects the captions, the SQL
 * and the meaning of a tick. RefreshGrid copies the query result into the in-memory dmdData, so
 * ticking changes only that copy until btnValidasiClick hands the rows to changeValidation and
 * lists again. The lower grid has one query, QDetil, which is switched between the lines of one
 * journal and those of a whole date, so its SQL is set anew before each opening.
 */
#include "ledger/ValidasiJurnal.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

const QString kTick = u"Status_val"_s;
// This caption doubles as state: btnPilihClick takes a caption other than allCaption() to mean
// that the rows were already marked.
const QString kTidakSemua = u"F8 - Tidak Semua"_s;

db::Connection &connection()
{
    return app::Dmodul->dbMydac;
}

} // namespace

// QDetil is declared before m_step and so is initialised first; its SQL must therefore use the
// parameter step, not the member.
JournalValidationForm::JournalValidationForm(QWidget *parent, ValidationStep step)
    : ui::MdiForm(parent), QDetil(connection(), journalLinesSql(step, true)), m_step(step)
{
    const bool validating = step == ValidationStep::Validate;
    setOpenMaximized(true);
    setObjectName(validating ? u"FValidasiJurnal"_s : u"FKoreksiValidasiJurnal"_s);
    setWindowTitle(validating ? u"Validasi Jurnal"_s : u"Koreksi Validasi Jurnal"_s);

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    // Enter in a date lists the journals and goes to the list.
    const auto listThem = [this] {
        RefreshGrid();
        GMaster->setFocus();
    };
    // Stays empty for the undo, whose dbTanggal1 stays null. The rest of the class tests that
    // pointer to tell a date range from a single date.
    std::vector<QWidget *> toDate;
    if (validating) {
        dbTanggal1 = ui::make<ui::DateEdit>(this, u"dbTanggal1"_s);
        toDate = {new QLabel(u"s/d Tanggal"_s, this), dbTanggal1};
    }
    dbTanggal = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTanggal"_s, {.enter = listThem, .beside = toDate});
    if (dbTanggal1) {
        rows.follow(dbTanggal1);
        keys().onEnter(dbTanggal1, listThem);
    }
    btnCari = ui::button(this, u"Filter"_s, u"btnCari"_s, [this] { btnCariClick(); });

    GMaster = ui::make<ui::DbGrid>(this, u"GMaster"_s);
    GMaster->setDataset(&dmdData);
    GMaster->setColumns({ui::Column(kTick, u"VALIDASI"_s, 8).checkBox().editable(),
                         ui::Column(u"Tanggal"_s, u"TGL_JURNAL"_s, 11, u"dd/mm/yyyy"_s),
                         ui::Column(u"Tgl_validasi"_s, u"TGL_VALIDASI"_s, 11, u"dd/mm/yyyy"_s),
                         ui::Column(u"Sandi_trans_id"_s, u"SANDI"_s, 6),
                         ui::Column(u"No_bukti"_s, u"NO_BUKTI"_s, 14),
                         ui::Column(u"Keterangan"_s, u"KETERANGAN"_s, 50)});
    // The validation's titles choose the order its list keeps; its undo
    // keeps the stored order.
    GMaster->setTitleSorting(validating);
    connect(GMaster, &ui::DbGrid::chosen, this, [this] { RefreshDtlGrid(); });

    GDetil = ui::make<ui::DbGrid>(this, u"GDetil"_s);
    GDetil->setDataset(&QDetil);
    GDetil->setColumns({ui::Column(u"Tanggal"_s, u"TANGGAL"_s, 11, u"dd/mm/yyyy"_s),
                        ui::Column(u"Kode_perk"_s, u"KODE_PERK"_s, 10),
                        ui::Column(u"nama_perk"_s, u"NAMA_PERK"_s, 35),
                        ui::Column(u"Debet"_s, u"DEBET"_s, 16, u"#,##0.00"_s),
                        ui::Column(u"Kredit"_s, u"KREDIT"_s, 16, u"#,##0.00"_s)});
    GDetil->setFooterSum(u"Debet"_s);
    GDetil->setFooterSum(u"Kredit"_s);
    GDetil->setTitleSorting(validating);

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, validating ? u"XPButton1"_s : u"btnKeluar"_s,
                           [this] { closeForm(); });
    btnPilih = ui::button(this, allCaption(), u"btnPilih"_s, [this] { btnPilihClick(); });
    btnValidasi = ui::button(this, validating ? u"F9 - &Validasi"_s : u"F9 - &Koreksi Validasi"_s, u"btnValidasi"_s,
                             [this] { btnValidasiClick(); });

    auto *top = new QHBoxLayout;
    top->addLayout(fields.layout());
    top->addWidget(btnCari);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GMaster, 3);
    layout->addWidget(GDetil, 2);
    layout->addLayout(ui::buttonBar({btnKeluar, btnPilih, btnValidasi}));

    rows.follow(btnCari);
    rows.follow(GMaster);
    rows.follow(GDetil);
    keys().bindButtons();
    keys().keepEnter(GMaster);
    // Space shows the journal's lines; on the tick it also turns the tick.
    keys().bind(
        Qt::Key_Space,
        [this] {
            // The index is invalid when the grid has no current cell, and then only the call below
            // runs, which itself returns on an empty list. The tick is turned through the model,
            // with the same role it is read by.
            const QModelIndex cell = GMaster->view()->currentIndex();
            if (cell.isValid() && cell.column() == GMaster->model()->columnOf(kTick)) {
                const bool on = cell.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
                GMaster->model()->setData(cell, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            }
            RefreshDtlGrid();
        },
        GMaster);
}

// The grids are child widgets, destroyed by the base class after the members dmdData and QDetil
// are gone. Detaching them here keeps them from referring to destroyed datasets.
JournalValidationForm::~JournalValidationForm()
{
    GMaster->setDataset(nullptr);
    GDetil->setDataset(nullptr);
}

QString JournalValidationForm::allCaption() const
{
    return m_step == ValidationStep::Validate ? u"F8 - Validasi Semua"_s : u"F8 - Koreksi Semua"_s;
}

void JournalValidationForm::FormShow()
{
    // The dates must be set before RefreshGrid, which binds them into the list query.
    dbTanggal->setValue(app::workDate());
    if (dbTanggal1)
        dbTanggal1->setValue(app::workDate());
    RefreshGrid();
    (dbTanggal1 ? dbTanggal1 : dbTanggal)->setFocus();
}

// Reloads the list from the database, which discards ticks not yet applied. The filter's condition
// goes into the SQL text while its values are collected separately and bound after the dates.
// Without a "to" date both bounds take dbTanggal: an undo for 5 March binds Awal and Akhir to 5
// March and so covers one day.
void JournalValidationForm::RefreshGrid()
{
    QStringList values;
    QString where;
    if (!m_filter.isEmpty())
        where = m_filter.condition(u"m."_s + m_filter.column, values);
    db::Query q(connection(), journalListSql(m_step, where));
    q.bind(u"Awal"_s, dbTanggal->value());
    q.bind(u"Akhir"_s, (dbTanggal1 ? dbTanggal1 : dbTanggal)->value());
    masterdata::ListFilter::bind(q, values);
    q.open();
    // Drops a row edit still open before the rows under it are replaced.
    dmdData.cancel();
    dmdData.loadFrom(q);
    if (!GMaster->sortField().isEmpty())
        GMaster->sortBy(GMaster->sortField(), GMaster->isSortDescending());
    // Comes after the sort, so that the current row is the top one as displayed.
    dmdData.first();
    // The rows arrive as stored: the select-all button starts over, the
    // lines are those of no journal.
    btnPilih->setText(allCaption());
    showDateLines(false);
}

// Fills the lower grid with the current journal's lines, found by kind, number and validation date
// together. On an empty list it returns early and leaves the lower grid as it was.
void JournalValidationForm::RefreshDtlGrid()
{
    if (dmdData.isEmpty())
        return;
    QDetil.close();
    QDetil.setSql(journalLinesSql(m_step, false));
    QDetil.bind(u"Jenis"_s, dmdData.field(u"Jns_jurnal"_s).asString());
    QDetil.bind(u"NoBukti"_s, dmdData.field(u"No_bukti"_s).asString());
    QDetil.bind(u"Tgl"_s, dmdData.field(u"Tgl_validasi"_s).asDate());
    QDetil.open();
}

// The date comes from the current row of the list, not from the date fields, so with a range
// listed only that row's date is shown.
void JournalValidationForm::showDateLines(bool show)
{
    QDetil.close();
    QDetil.setSql(journalLinesSql(m_step, true));
    // No date binds NULL, which no journal has: an empty grid, sums of 0.
    QDetil.bind(u"Tgl"_s, show && !dmdData.isEmpty() ? QVariant(dmdData.field(u"Tgl_validasi"_s).asDate()) : QVariant());
    QDetil.open();
}

void JournalValidationForm::btnCariClick()
{
    if (masterdata::askListFilter(this, *GMaster, m_filter))
        RefreshGrid();
}

// Works as a two-state switch over all listed rows, changing dmdData only; nothing reaches the
// database before btnValidasiClick.
void JournalValidationForm::btnPilihClick()
{
    GMaster->commitEdit();
    // The first press marks every row for the change (ticked for validation,
    // unticked for its undo) and shows the date's lines; the second puts the
    // rows back as listed.
    const bool markAll = btnPilih->text() == allCaption();
    // For validation, listed unticked, the first press gives true != false, so ticked, and the
    // second false != false, so unticked. For the undo, listed ticked, the first gives true !=
    // true, so unticked, and the second ticks again.
    const bool ticked = markAll != tickedWhenListed(m_step);
    // The loop moves the dataset's cursor, so the position is kept and restored; showDateLines
    // below reads its date from the current row. A negative position means there is none to return
    // to.
    const int current = dmdData.recNo();
    for (int row = 0; row < dmdData.recordCount(); ++row) {
        dmdData.moveTo(row);
        dmdData.edit();
        dmdData.field(kTick).setValue(ticked ? 1 : 0);
        dmdData.post();
    }
    if (current >= 0)
        dmdData.moveTo(current);
    btnPilih->setText(markAll ? kTidakSemua : allCaption());
    showDateLines(markAll);
}

// Returns every listed row with its key and tick, leaving the choice to journalsToChange. The open
// edit is posted first, or the tick made last could be missed. Cells are read by row and column
// index, so the current row does not move. Only a tick value of 1 counts as ticked; a null
// converts to 0.
std::vector<ListedJournal> JournalValidationForm::listedJournals()
{
    GMaster->commitEdit();
    if (dmdData.state() != db::Dataset::State::Browse)
        dmdData.post();
    std::vector<ListedJournal> rows;
    const int tick = dmdData.fieldIndex(kTick);
    const int kind = dmdData.fieldIndex(u"Jns_jurnal"_s);
    const int number = dmdData.fieldIndex(u"No_bukti"_s);
    const int date = dmdData.fieldIndex(u"Tgl_validasi"_s);
    for (int row = 0; row < dmdData.recordCount(); ++row)
        rows.push_back({{dmdData.cell(row, kind).toString(), dmdData.cell(row, number).toString(),
                         dmdData.cell(row, date).toDate()},
                        dmdData.cell(row, tick).toInt() == 1});
    return rows;
}

void JournalValidationForm::btnValidasiClick()
{
    // An error shows the server's message; the press changed nothing and
    // the list stays as it was.
    changeValidation(connection(), m_step, journalsToChange(m_step, listedJournals()));
    // Reached only when changeValidation returns normally; an exception skips it, which is what
    // keeps the list and its ticks for another try.
    RefreshGrid();
    dbTanggal->setFocus();
}

} // namespace ledger
