/*
 * Runs the entry form shared by the toll documents, working on two in-memory tables: dmdMaster for
 * the header, tied to the entries by m_binder, and dmdDetil for the lines in the grid. A derived
 * constructor adds its rows first, the number row among them, and then calls finish(), which lays
 * out and binds what exists by then. Loading, saving and emptying the document are left to the
 * derived load(), save() and reset(), while the code here decides when each one runs. m_loaded,
 * only read here, tells which stored document is on screen.
 */
#include "interbranch/MaklonForm.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/KeyBindings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kTotal = u"Total"_s;
// A line whose value here is 0 has not been stored yet, which is how btnHapusClick() tells a
// grid-only removal from a delete in the database.
const QString kSaved = u"Saved"_s;

} // namespace

MaklonForm::MaklonForm(QWidget *parent, MaklonFormDescription description)
    : app::DocumentForm(parent), m_description(std::move(description))
{
    setOpenMaximized(true);
    setObjectName(m_description.objectName());
    setWindowTitle(m_description.caption);
    // Both tables get their fields before the rows, the grid and the beforePost handler refer to
    // those fields by name.
    m_description.header->defineFields(dmdMaster);
    m_description.lines->defineFields(dmdDetil);
    // Runs for each line about to be posted. The check is skipped while rows are filled or loaded
    // by code, but numbering and total are still done, so Total always follows price and quantity:
    // 1500 × 2.5 stores 3750. A throw from checkLine() leaves before either is touched.
    dmdDetil.beforePost = [this](db::MemTable &t) {
        if (!isFilling() && !isLoading())
            checkLine();
        numberLine(t, m_description.itemField());
        t.field(kTotal).setValue(
            db::Currency::fromDouble(t.field(m_description.priceField).asFloat() * t.field(kJml).asFloat()));
    };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    m_rows = std::make_unique<ui::FieldRows>(this, keys(), &m_binder);
    m_rows->limitTo(*m_description.header).into(m_head);
    lblKode = new QLabel(m_description.code, this);
    lblKode->setObjectName(u"lblKode"_s);

    gridDetail = ui::make<ui::DbGrid>(this, u"gridDetail"_s);
    gridDetail->setDataset(&dmdDetil);
    gridDetail->setColumns(m_description.columns);
    gridDetail->setFooterText(kSatuan, u"Total : "_s);
    gridDetail->setFooterSum(kTotal);
    addHapusMenu(gridDetail, [this] { btnHapusClick(); });

    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });
}

MaklonForm::~MaklonForm()
{
    // Members are destroyed before the QWidget base deletes its children, so dmdDetil is gone
    // while the grid still lives; detaching it here keeps the grid from reaching a dead table.
    gridDetail->setDataset(nullptr);
}

// Must run before finish(), which binds dbNumber, and before the form is shown, since FormShow()
// also uses btnNumber.
QLineEdit *MaklonForm::numberRow(std::function<void()> pick)
{
    dbNumber = m_rows->add<QLineEdit>(u"No "_s + m_description.word, m_description.numberName(),
                                      {.field = m_description.numberField(), .width = 12, .length = 12,
                                       .pick = {.open = std::move(pick)},
                                       .before = {lblKode}, .captionFollows = true});
    btnNumber = m_rows->pickButton(dbNumber);
    return dbNumber;
}

ui::DateEdit *MaklonForm::dateRow()
{
    dbDate = m_rows->add<ui::DateEdit>(u"Tgl "_s + m_description.word, m_description.dateName(),
                                       {.field = m_description.dateField()});
    return dbDate;
}

QLineEdit *MaklonForm::remarkRow()
{
    dbKeterangan = m_rows->add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .width = 40});
    return dbKeterangan;
}

void MaklonForm::finish(const std::vector<QPushButton *> &buttons)
{
    auto *top = new QHBoxLayout;
    top->addLayout(m_head.layout());
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addLayout(top);
    layout->addWidget(gridDetail, 1);
    QHBoxLayout *bar = ui::buttonBar({btnSimpan, btnHapus, btnKeluar});
    // Positions 0 and 1 hold btnSimpan and btnHapus, so two extra buttons go in at 2 and 3, in the
    // order given, and btnKeluar moves behind them.
    int at = 2;
    for (QPushButton *b : buttons)
        bar->insertWidget(at++, b);
    layout->addLayout(bar);
    keys().bindButtons();
    bindNumberBox(dbNumber, true, [this] { loadDocument(); });
    keys().keepEnter(gridDetail);
}

// Null unless dateRow() was called; a form without a date row has to override this, because
// FormShow() sets the focus on the result.
QWidget *MaklonForm::firstEntry() const
{
    return dbDate;
}

// loadDocument() reads the number from the box, not from the record, so this relies on the binder
// showing the new field value there.
void MaklonForm::loadPicked(const QString &number)
{
    dmdMaster.field(m_description.numberField()).setValue(number);
    loadDocument();
}

QString MaklonForm::savedNumber(const QString &shown) const
{
    return editMode() ? shown.trimmed() : QString();
}

void MaklonForm::FormShow()
{
    // The number row (its code and list button too) is mode Edit's alone.
    showInEditMode({dbNumber, lblKode, btnNumber}, editMode());
    lblJudul->setText((editMode() ? u"Edit "_s : u"Buat "_s) + m_description.caption);
    reset();
    (editMode() ? static_cast<QWidget *>(dbNumber) : firstEntry())->setFocus();
}

void MaklonForm::loadDocument()
{
    dbNumber->setModified(false);
    const QString number = dbNumber->text().trimmed();
    if (number.isEmpty()) {
        reset();
        return;
    }
    // Confirming the number already on screen must not load it again, as that would replace
    // changes not saved yet.
    if (number == m_loaded)
        return;
    if (!load(number)) {
        ui::Dialogs::error(u"No %1 Maklon : %2 tidak ada!"_s.arg(m_description.word, number));
        reset();
    }
}

void MaklonForm::btnSimpanClick()
{
    // The line still being edited and the entries' contents have to reach the two tables before
    // save() runs, or the last thing typed would be missing from the document.
    postPendingLine(dmdDetil, kKodeBrg);
    m_binder.commitAll();
    const app::DocumentSaveResult r = save();
    if (r.outcome == app::DocumentSaveResult::Refused) {
        ui::Dialogs::warning(r.message);
        return;
    }
    // The line is a zero-based row and may lie outside the grid: with 3 lines, 0 to 2 move the
    // cursor, while -1 or 3 leave it where it is.
    const auto moveToLine = [this](int line) {
        if (line >= 0 && line < dmdDetil.recordCount())
            dmdDetil.moveTo(line);
    };
    if (!showOutcome(r, OutcomeEntries{.number = dbNumber, .grid = gridDetail, .line = moveToLine, .date = dbDate}))
        return;
    // Comes before reset() so that an override can still use the document on screen.
    saved(r);
    reset();
}

void MaklonForm::saved(const app::DocumentSaveResult &result)
{
    ui::Dialogs::information(result.message);
}

// Chooses between three removals: an unstored line leaves the grid, the last line takes the whole
// document with it, and otherwise one stored line is deleted. The grid changes only after the
// store reports success, so a refusal leaves the screen as it was.
void MaklonForm::btnHapusClick()
{
    if (dmdDetil.isEmpty() && !m_description.removeWithoutLines)
        return;
    if (!dmdDetil.isEmpty() && current(dmdDetil, kSaved).toInt() == 0) {
        // Never saved: it leaves the grid only.
        const auto filling = fillingLines();
        dmdDetil.cancel();
        dmdDetil.remove();
        return;
    }
    // Empty for a new document, which has nothing stored to delete.
    const QString number = m_loaded;
    if (number.isEmpty())
        return;
    app::DocumentDeleteResult r;
    // The count covers unstored lines too. It is 1 for the last line and 0 when removeWithoutLines
    // let an empty grid through; both delete the whole document, while 2 or more delete the
    // current line only.
    if (dmdDetil.recordCount() < 2) {
        if (!ui::Dialogs::confirm(u"Hapus satu nota %1 maklon No: %2?"_s.arg(m_description.word.toLower(), number), {},
                                  ui::Buttons::OkCancel))
            return;
        r = m_description.removeWhole(connection(), number, app::ScriptEnvironment::current());
    } else {
        if (!ui::Dialogs::confirm(u"Hapus barang "_s + current(dmdDetil, kKodeBrg).toString() + u": "_s
                                      + current(dmdDetil, kNamaBrg).toString() + u"?"_s,
                                  {}, ui::Buttons::OkCancel))
            return;
        r = m_description.removeLine(connection(), number, current(dmdDetil, m_description.itemField()).toInt(),
                                     app::ScriptEnvironment::current());
    }
    if (r.outcome != app::DocumentDeleteResult::Deleted) {
        ui::Dialogs::error(r.message);
        return;
    }
    ui::Dialogs::information(r.message);
    // A line's delete can also end with the header gone, and then the form is emptied instead of
    // one row being removed.
    if (r.headerDeleted) {
        reset();
        return;
    }
    // Held in a named variable so that the loading state lasts until the row is removed.
    const auto loading = loadingDocument();
    dmdDetil.remove();
}

} // namespace interbranch
