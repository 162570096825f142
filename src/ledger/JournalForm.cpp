/*
 * Runs the entry form for one manual journal or one cash or bank voucher, depending on whether a
 * voucher member is passed in. The header entries are bound to m_header and the lines live in the
 * memory table dmdJurnal; load, save and delete go through the ledger functions, which receive
 * copies of both. Opening the form reads the accounts and divisions before it draws a number,
 * because the division can be part of the number. Changes made by the program run under the
 * filling, loading or dropping flags, so the field and row handlers do not answer them as if the
 * user had typed. After a save, a declined save or a delete the grid is emptied and a new number
 * is drawn; if that fails, the number is owed to a later entry.
 */
#include "ledger/JournalForm.h"

#include "ledger/JournalWriter.h"
#include "ledger/ListJurnal.h"
#include "ledger/VoucherPrint.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// These names tie together the table's fields, the mappings and the grid's columns, so a change
// here has to suit all three. Row_id and Jns_jurnal are fields without a grid column.
const QString kKode = u"Kode_perk"_s;
const QString kNama = u"Nama_perk"_s;
const QString kDebet = u"Debet"_s;
const QString kKredit = u"Kredit"_s;
const QString kRowId = u"Row_id"_s;
const QString kJns = u"Jns_jurnal"_s;

// An amount of a grid line: shown only when `shown` holds for it, the cell
// stays empty otherwise.
template <class T>
db::MappedColumn<T> amount(const QString &name, db::Currency T::*member, bool (*shown)(const db::Currency &))
{
    // The constructor sets up the column for the member, and then only its getter is replaced. An
    // invalid QVariant is what leaves the cell empty instead of showing 0.
    db::MappedColumn<T> c(name, member);
    c.get = [member, shown](const T &row) { return shown(row.*member) ? QVariant::fromValue(row.*member) : QVariant(); };
    return c;
}

// A negative amount fails this test as well, so a stored line shows it as an empty cell.
bool positive(const db::Currency &c)
{
    return c.raw() > 0;
}

// Unlike positive, this lets a negative amount through, so a prefill keeps a difference of either
// sign.
bool nonZero(const db::Currency &c)
{
    return !c.isZero();
}

// A line of the grid (its account, the amounts of a stored line only when
// above zero) and the line's stored row.
const db::Mapping<JournalLine> &gridLine()
{
    // Row_id travels through the grid unseen, so that a save can tell a stored line from a new one
    // and keep the stored line's number.
    static const db::Mapping<JournalLine> m({
        {kKode, &JournalLine::account},
        {kNama, &JournalLine::name},
        amount(kDebet, &JournalLine::debit, positive),
        amount(kKredit, &JournalLine::credit, positive),
        {kRowId, &JournalLine::rowId},
    });
    return m;
}

// The amounts a new line starts with.
const db::Mapping<Prefill> &prefillLine()
{
    // Writes the two amounts and nothing else; the new line's account, name and Row_id stay as the
    // append left them.
    static const db::Mapping<Prefill> m({
        amount(kDebet, &Prefill::debit, nonZero),
        amount(kKredit, &Prefill::credit, nonZero),
    });
    return m;
}

// An account of the chart as the grid's account and name.
const db::Mapping<JournalForm::Account> &accountLine()
{
    static const db::Mapping<JournalForm::Account> m({
        {kKode, &JournalForm::Account::code},
        {kNama, &JournalForm::Account::name},
    });
    return m;
}

QString reportFolder()
{
    return app::programFolder() + u"/Report"_s;
}

} // namespace

// The header's entries: the date, the number, the description, a voucher's
// party and the manual journal's division, named as the journal's columns.
const db::Mapping<JournalHeader> &JournalForm::headerFields()
{
    // Just these five members are bound to entries. The voucher, the user, the loaded flag and the
    // stored date are filled in by btnSimpanClick on its own copy of the header.
    static const db::Mapping<JournalHeader> m({
        {u"TglBukti"_s, &JournalHeader::date},
        {u"NoBukti"_s, &JournalHeader::number},
        {u"Keterangan"_s, &JournalHeader::description},
        {u"Penerima"_s, &JournalHeader::party},
        {u"Divisi"_s, &JournalHeader::division},
    });
    return m;
}

// The voucher pointer is kept, not copied, so the member must outlive the form. Null makes this
// the manual journal, and that test decides which widgets exist: cbDivisi without a voucher,
// dbPenerima and btnDesign with one.
JournalForm::JournalForm(QWidget *parent, const VoucherMember *voucher) : app::DocumentForm(parent), m_voucher(voucher)
{
    setOpenMaximized(true);
    // mid(2) drops the leading "TF" and an "F" is put back: "TFJurnalBKM" gives "FJurnalBKM".
    setObjectName(voucher ? u"F"_s + voucher->formClass.mid(2) : u"FJurnalUmumEdit"_s);
    setWindowTitle(voucher ? voucher->caption : u"Jurnal Umum"_s);
    using db::FieldType;
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kKode, FieldType::String}, {kNama, FieldType::String}, {kDebet, FieldType::Currency},
             {kKredit, FieldType::Currency}, {kRowId, FieldType::Integer}, {kJns, FieldType::String}})
        dmdJurnal.addField(name, type);
    dmdJurnal.afterPost = [this](db::MemTable &) { showTotals(); };
    dmdJurnal.afterDelete = [this](db::MemTable &) { showTotals(); };
    // Setting the code fills the name and setting the name fills the code, so without this guard
    // the two handlers would call each other. It also keeps loaded and prefilled lines from being
    // checked as typed input.
    dmdJurnal.onFieldChange = [this](db::MemTable &t, int field) {
        if (isFilling() || isLoading())
            return;
        if (t.fieldName(field) == kKode)
            codeTyped();
        else if (t.fieldName(field) == kNama)
            nameChosen();
    };

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid head;
    rows.into(head);
    dbTanggal = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTanggal"_s, {.field = u"TglBukti"_s});
    // Leaving the date (or Enter in it) draws a number for a new date.
    ui::onChanged(dbTanggal, &QAbstractSpinBox::editingFinished, [this] { dateLeft(); });
    lblJenis = ui::make<QLabel>(this, u"lblJenis"_s);
    lblJenis->setText(voucher ? voucher->kind : u"JU"_s);
    dbNoBukti = rows.add<QLineEdit>(
        u"Nomor Bukti"_s, u"dbNoBukti"_s,
        {.field = u"NoBukti"_s, .width = 14,
         .pick = {.open = [this] { pickJournal(); }, .button = u"btnNoBukti"_s, .anywhere = true}});
    ui::limitLength(dbNoBukti, 13);
    dbNoBukti->setToolTip(u"F1"_s);
    btnNoBukti = rows.pickButton(dbNoBukti);
    auto *jenis = ui::make<QLabel>(this, u"lblJenisCaption"_s);
    jenis->setText(u"Jenis"_s);
    head.row({jenis, lblJenis});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s,
                                       {.field = u"Keterangan"_s, .width = 60, .length = 90});
    if (voucher) {
        dbPenerima = rows.add<QLineEdit>(voucher->partyLabel, u"dbPenerima"_s,
                                         {.field = u"Penerima"_s, .width = 60, .length = 90});
    } else {
        // The box writes the division's name; its row (two divisions may
        // share a name) gives the code of the journal's number.
        cbDivisi = rows.add<QComboBox>(u"Divisi"_s, u"cbDivisi"_s, {.field = u"Divisi"_s, .width = 30, .listed = true});
    }
    lblPosting = ui::make<QLabel>(this, u"lblPosting"_s);
    lblPosting->setStyleSheet(u"color: red; font-weight: bold"_s);

    GridJurnal = ui::make<ui::DbGrid>(this, u"GridJurnal"_s);
    GridJurnal->setDataset(&dmdJurnal);
    GridJurnal->limitTo(journalLineTable());
    // The name choices are a function, not a fixed list, because a voucher's first line offers
    // other accounts than the lines below it.
    GridJurnal->setColumns({ui::Column(kKode, u"Perkiraan"_s, 12).editable(),
                            ui::Column(kNama, u"Nama Perkiraan"_s, 40).editable().choices([this] { return nameChoices(); }),
                            ui::Column(kDebet, u"Debet"_s, 16, u"#,##0.00;(#,##0.00)"_s).editable().grouped(u"Mutasi"_s),
                            ui::Column(kKredit, u"Kredit"_s, 16, u"#,##0.00;(#,##0.00)"_s).editable().grouped(u"Mutasi"_s)});
    rows.follow(GridJurnal);
    PopupMenu1 = addHapusMenu(GridJurnal, [this] { removeLine(); });
    // Leaving a line applies the line rules to it.
    connect(GridJurnal->model(), &ui::DatasetModel::currentRecordChanged, this,
            ui::guarded([this] { dropFaultyLines(false); }));

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnBatal = ui::button(this, u"&Batal"_s, u"btnBatal"_s, [this] { btnBatalClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    // The button stays null on the manual journal, so later uses test it first.
    if (voucher)
        btnDesign = ui::button(this, voucher->designCaption, u"btnDesign"_s, [this] { btnDesignClick(); });

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addWidget(lblPosting, 0, Qt::AlignTop);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(GridJurnal, 1);
    QHBoxLayout *bar = ui::buttonBar({btnHapus, btnBatal, btnSimpan, btnKeluar});
    if (btnDesign)
        bar->addWidget(btnDesign);
    layout->addLayout(bar);

    keys().bindButtons();
    bindNumberBox(dbNoBukti, true, [this] { loadJournal(); }, false);
    keys().keepEnter(GridJurnal);
    keys().bind(Qt::Key_Insert, [this] { addLine(); }, GridJurnal);
    // With three lines the rows are 0 to 2: Down on row 2 adds a line, on row 1 it moves to row 2.
    // An empty grid gets its first line this way too.
    keys().bind(Qt::Key_Down, [this] {
        if (dmdJurnal.isEmpty() || GridJurnal->currentRow() >= dmdJurnal.recordCount() - 1)
            addLine();
        else
            dmdJurnal.next();
    }, GridJurnal);
    // The question is asked here because removeLine takes the line out without one.
    keys().bind(QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), [this] {
        if (dmdJurnal.isEmpty())
            return;
        if (ui::Dialogs::confirm(u"Hapus baris ini ..?"_s, {}, ui::Buttons::OkCancel))
            removeLine();
    }, GridJurnal);
}

JournalForm::~JournalForm()
{
    // The table is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it while both still exist.
    GridJurnal->setDataset(nullptr);
}

void JournalForm::FormShow()
{
    // The date comes first because drawNumber, at the end, takes it from the header.
    m_header.edit([](JournalHeader &h) { h.date = app::workDate(); });
    readAccounts();
    if (!m_voucher)
        readDivisions();
    // Deleting is opened by loadJournal once a stored journal is on the screen; here there is none
    // yet.
    btnHapus->setEnabled(false);
    if (btnDesign)
        btnDesign->setVisible(app::isSuperUser());
    clearLines();
    drawNumber();
}

void JournalForm::readAccounts()
{
    // A voucher's accounts have six characters; the first line's are the
    // member's cash or bank accounts (nameChoices).
    db::Query q(connection(), u"SELECT Kode_perk, Nama_perk FROM mperkiraan WHERE Tahun = :thn AND Sub_perk = 'True'"_s
                                  + (m_voucher ? u" AND CHAR_LENGTH(Kode_perk) = 6"_s : QString())
                                  + u" ORDER BY Kode_perk"_s);
    // The list follows the year of the work date, not of the date entered, and is read when the
    // form is shown; changing the journal's date does not read it again.
    q.bind(u"thn"_s, app::workDate().year());
    q.open();
    m_accounts = accountLine().readAll(q);
}

void JournalForm::readDivisions()
{
    m_divisions = JournalStore(connection()).divisions();
    m_division = chooseDivision(m_divisions, app::Dmodul->UserId, app::mainFields().KodeGD);
    cbDivisi->clear();
    // The empty item stands first, so a division's place in the box is its index in m_divisions
    // plus one. chooseDivisionRow and currentDivision both count on that shift.
    cbDivisi->addItem(QString());
    for (const Division &d : m_divisions)
        cbDivisi->addItem(d.name);
    cbDivisi->setEnabled(!m_division.locked);
    // A locked box shows the PC's division; an open one starts empty.
    chooseDivisionRow(m_division.locked ? m_division.current : -1);
}

void JournalForm::chooseDivisionRow(int index)
{
    // Index -1 selects item 0, the empty one; index 0 selects item 1, the first division.
    cbDivisi->setCurrentIndex(index + 1);
}

const Division *JournalForm::currentDivision() const
{
    if (m_voucher || m_divisions.empty())
        return nullptr;
    // An empty box gives -1 here, and the number then falls back to the division chosen at the
    // start. With item 2 selected the result is m_divisions[1]. The pointer leads into m_divisions
    // and holds until readDivisions fills the list again.
    const int chosen = cbDivisi->currentIndex() - 1;
    const int index = chosen >= 0 ? chosen : m_division.current;
    return index >= 0 && index < int(m_divisions.size()) ? &m_divisions[size_t(index)] : nullptr;
}

void JournalForm::drawNumber()
{
    // The draw comes before any change to the form, so when the server fails, the exception leaves
    // the old number and the old date mark in place.
    const QDate date = m_header.row().date;
    const QString number = drawJournalNumber(connection(), m_voucher, currentDivision(), date);
    m_header.edit([&](JournalHeader &h) { h.number = number; });
    dbNoBukti->setModified(false);
    m_shownDate = date;
    m_numberOwed = false;
    dbNoBukti->setFocus();
}

bool JournalForm::drawNextNumber()
{
    try {
        drawNumber();
        return true;
    } catch (const db::Error &) {
        // The server cannot give one now: the box stays empty, and the next
        // entry (the date left, or the next save) draws it.
        m_header.edit([](JournalHeader &h) { h.number.clear(); });
        dbNoBukti->setModified(false);
        // An invalid mark differs from every valid date, so leaving the date box draws a number
        // even when the date has not changed.
        m_shownDate = QDate();
        m_numberOwed = true;
        dbNoBukti->setFocus();
        return false;
    }
}

void JournalForm::dateLeft()
{
    // A number is drawn for a new date only: every draw uses up a number.
    const QDate date = m_header.row().date;
    if (date.isValid() && date != m_shownDate)
        drawNumber();
}

void JournalForm::clearLines()
{
    // An unfinished edit of the current line is given up before the rows are removed.
    dmdJurnal.cancel();
    dmdJurnal.clear();
    showTotals();
}

bool JournalForm::resetAfterSave()
{
    dbNoBukti->setFocus();
    clearLines();
    // The date has to be set before drawNextNumber, since the number is built from it. A manual
    // journal keeps its date for the next entry, and a voucher keeps its party.
    m_header.edit([this](JournalHeader &h) {
        h.description.clear();
        if (m_voucher)
            h.date = app::workDate();
    });
    lblPosting->clear();
    btnHapus->setEnabled(false);
    m_loaded = false;
    // The number belonged to the entry that has just ended, so the next save must not take it for
    // its own.
    m_drawn.forget();
    // Loading a journal can move even a locked box to that journal's division. It is put back
    // before the next number is drawn, because the division can be part of the number.
    if (cbDivisi && m_division.locked)
        chooseDivisionRow(m_division.current);
    return drawNextNumber();
}

std::vector<JournalLine> JournalForm::gridLines() const
{
    // The vector keeps the table's row order, so an index into it is also a record number.
    // dropFaultyLines and the faulty line that a refused save points to depend on this.
    std::vector<JournalLine> lines = gridLine().readAll(dmdJurnal);
    for (JournalLine &l : lines)
        l.account = l.account.trimmed();
    return lines;
}

void JournalForm::showTotals()
{
    // Totals of 100.0010 and 100.0000 both read 100.00 in the footer, yet they do not balance.
    const JournalTotals t = journalTotals(gridLines());
    // The footer shows two decimals; the balance is checked on four.
    GridJurnal->setFooterText(kDebet, t.debit.toDisplay(2));
    GridJurnal->setFooterText(kKredit, t.credit.toDisplay(2));
}

Prefill JournalForm::prefill() const
{
    // The first line starts empty, and so does a line added to a voucher
    // loaded from the store.
    if (dmdJurnal.isEmpty() || (m_voucher && m_loaded))
        return {};
    // With debits of 150 and credits of 100 a manual journal's new line starts with 50 in Kredit.
    // The totals come from the grid as it stands, so faulty lines have to be gone before this is
    // called.
    return prefillFor(journalTotals(gridLines()), m_voucher ? PrefillRule::Voucher : PrefillRule::Journal);
}

void JournalForm::dropFaultyLines(bool withCurrent)
{
    if (isFilling() || isLoading() || m_dropping.isUp() || dmdJurnal.isEmpty())
        return;
    // Moving and removing below change the current record, which calls this method again through
    // the grid's signal. The flag turns those calls away until it goes out of scope.
    const auto dropping = m_dropping.raise();
    int current = dmdJurnal.recNo();
    const std::vector<JournalLine> lines = gridLines();
    // Going from the last line to the first keeps the remaining indices of the snapshot equal to
    // the rows of the table, whatever has been removed.
    for (int r = int(lines.size()) - 1; r >= 0; --r) {
        if ((!withCurrent && r == current) || lineFault(lines[size_t(r)]) == LineFault::None)
            continue;
        dmdJurnal.moveTo(r);
        dmdJurnal.remove();
        if (r < current)
            --current;
    }
    if (!dmdJurnal.isEmpty())
        dmdJurnal.moveTo(std::clamp(current, 0, dmdJurnal.recordCount() - 1));
    showTotals();
}

void JournalForm::codeTyped()
{
    const QString code = dmdJurnal.field(kKode).asString().trimmed();
    // Held to the end of the method, so that writing the name or clearing the code does not set
    // off the handlers again.
    const auto filling = fillingLines();
    for (const Account &a : m_accounts)
        if (a.code.compare(code, Qt::CaseInsensitive) == 0) {
            // Writes the code as well as the name, so a code typed in another case takes the
            // chart's spelling.
            accountLine().write(a, dmdJurnal);
            return;
        }
    // No account matched, so the name of the line's former account must not stay beside the new
    // code. A voucher line keeps the typed code with an empty name.
    dmdJurnal.field(kNama).setValue(QString());
    // The manual journal takes listed accounts only; a voucher's typed code
    // is checked by the store against the chart of the voucher's year.
    if (!m_voucher && !code.isEmpty()) {
        dmdJurnal.field(kKode).setValue(QString());
        ui::Dialogs::warning(u"Perkiraan %1 tidak ada di perkiraan tahun %2 ..!"_s.arg(code).arg(app::workDate().year()));
    }
}

void JournalForm::nameChosen()
{
    // The drop-down offers "name - code": two accounts of one name stay apart.
    const QString chosen = dmdJurnal.field(kNama).asString();
    // Writing the account changes the code too, which would otherwise start codeTyped. A bare name
    // is accepted only when it holds no " - ", and the first match in code order wins. Text that
    // matches nothing leaves the code as it was.
    const auto filling = fillingLines();
    for (const Account &a : m_accounts)
        if (chosen == choiceText(a) || (chosen == a.name && !chosen.contains(u" - "_s))) {
            accountLine().write(a, dmdJurnal);
            return;
        }
}

QString JournalForm::choiceText(const Account &account)
{
    // "Kas" with code 111001 becomes "Kas - 111001". nameChosen compares against this same text
    // and looks for the same separator, so the two must change together.
    return account.name + u" - "_s + account.code;
}

bool JournalForm::firstLineCurrent() const
{
    return dmdJurnal.recNo() <= 0;
}

QStringList JournalForm::nameChoices() const
{
    QStringList names;
    // Limits the drop-down only: on a voucher's first line codeTyped still accepts a typed code
    // outside the cash or bank accounts. Later lines are offered the whole list.
    const bool first = m_voucher && firstLineCurrent();
    for (const Account &a : m_accounts)
        if (!first || m_voucher->firstLineAccount(a.code))
            names << choiceText(a);
    return names;
}

void JournalForm::addLine()
{
    // The order matters: the open cell goes into the record, the record is posted, and then the
    // line rules may drop it. Only after that do the totals behind the prefill cover just the
    // lines that stay.
    GridJurnal->commitEdit();
    dmdJurnal.post();
    dropFaultyLines(true);
    // Taken before the append, because prefill recognises the first line by the table being empty.
    const Prefill p = prefill();
    {
        // Posted at once, so that each cell the user fills is written
        // through; the line rules wait until the user leaves the line.
        const auto filling = fillingLines();
        // The new line has no account yet and would count as faulty, so the filling flag must be
        // up while the append changes the current record.
        dmdJurnal.append();
        prefillLine().write(p, dmdJurnal);
        dmdJurnal.post();
    }
    GridJurnal->setFocus();
    // Puts the cursor in the account column of the new line, ready for typing.
    GridJurnal->view()->setCurrentIndex(GridJurnal->model()->index(dmdJurnal.recNo(), 0));
    showTotals();
}

void JournalForm::removeLine()
{
    if (dmdJurnal.isEmpty())
        return;
    // The line leaves the grid only; the save takes it out of the store.
    const auto dropping = m_dropping.raise();
    // An open edit of the line is given up rather than posted. The dropping flag keeps the line
    // rules from running when the current record changes.
    dmdJurnal.cancel();
    dmdJurnal.remove();
    showTotals();
}

void JournalForm::loadJournal()
{
    dbNoBukti->setModified(false);
    // Brings the typed number and date into the header before they are read; otherwise the journal
    // entered before would be looked up.
    m_binder.commitAll();
    const QString number = m_header.row().number.trimmed();
    const QDate date = m_header.row().date;
    const StoredJournal stored = ledger::loadJournal(connection(), date, number, m_voucher ? m_voucher->kind : QString());
    lblPosting->setText(stored.posted ? u"Transaksi Sudah Diposting ....!"_s : QString());
    // The description is replaced even when nothing was found, which empties it. The party is
    // replaced only by that of a voucher that was found.
    m_header.edit([&](JournalHeader &h) {
        h.description = stored.description;
        if (m_voucher && stored.found)
            h.party = stored.party;
    });
    // The stored division is shown even in a locked box. A name that is not in the list leaves the
    // box as it was.
    if (cbDivisi && !stored.division.trimmed().isEmpty())
        for (size_t i = 0; i < m_divisions.size(); ++i)
            if (m_divisions[i].name == stored.division.trimmed())
                chooseDivisionRow(int(i));
    // From here the form counts as holding a new entry: lines gone, not loaded, delete closed. A
    // number that is not stored, or a "No" to the question below, leaves it so.
    clearLines();
    m_loaded = false;
    btnHapus->setEnabled(false);
    if (!stored.found)
        return;
    if (!ui::Dialogs::confirm(u"Edit Nomor bukti "_s + number + u"..?"_s)) {
        m_header.edit([](JournalHeader &h) { h.number.clear(); });
        dbNoBukti->setFocus();
        return;
    }
    {
        // Keeps the field handler and the line rules quiet while rows are added, so stored lines
        // are shown as they are and not dropped or looked up again.
        const auto loading = loadingDocument();
        for (const JournalLine &l : stored.lines) {
            dmdJurnal.append();
            gridLine().write(l, dmdJurnal);
            dmdJurnal.field(kJns).setValue(u"JU"_s);
            dmdJurnal.post();
        }
        if (!dmdJurnal.isEmpty())
            dmdJurnal.first();
    }
    showTotals();
    m_loaded = true;
    // The date and number the journal was found under are kept apart from the entries, which the
    // user may still change before saving.
    m_loadedDate = date;
    m_loadedNumber = number;
    btnHapus->setEnabled(true);
    dbKeterangan->setFocus();
}

void JournalForm::pickJournal()
{
    TFlistJurnal list(this);
    list.periodDate = m_header.row().date;
    if (m_voucher) {
        // A voucher form lists its own kind only. On the manual journal a user other than "admin"
        // is held to the current division when that division is numbered.
        list.JenisBukti = m_voucher->kind;
    } else if (const Division *d = currentDivision();
               d && d->numbered && app::Dmodul->UserId.trimmed().toLower() != u"admin"_s) {
        list.KodeDivisi = d->code;
    }
    list.showModal();
    // An empty number means nothing was picked. The header then stays as it is, and the load below
    // runs with the number already in the box.
    if (!list.NoBukti.isEmpty()) {
        m_header.edit([&](JournalHeader &h) {
            h.number = list.NoBukti;
            h.date = list.TglBukti;
        });
        // Marks the picked date as already numbered, so that leaving the date box does not draw a
        // new number over the picked one.
        m_shownDate = list.TglBukti;
    }
    dbNoBukti->setFocus();
    loadJournal();
}

void JournalForm::btnSimpanClick()
{
    // The last line is posted first so that the rules see it, and the faulty ones go, the current
    // line included, before the lines are collected for the save.
    dmdJurnal.post();
    dropFaultyLines(true);
    m_binder.commitAll();
    // The number the last save could not draw, drawn for this one.
    if (m_numberOwed && m_header.row().number.trimmed().isEmpty() && m_header.row().date.isValid())
        drawNumber();
    // A copy, so the trimmed number and the extra members do not reach the bound entries. The copy
    // also outlives resetAfterSave, and the print at the end uses its date and party.
    JournalHeader header = m_header.row();
    header.number = header.number.trimmed();
    header.voucher = m_voucher;
    header.user = app::Dmodul->UserName;
    // An edit only if the number is still the loaded one. When another number is typed over it
    // without loading, the save is treated as a new journal.
    header.loaded = m_loaded && m_loadedNumber == header.number;
    header.storedDate = m_loadedDate;
    // Lines and totals are taken now because resetAfterSave empties the grid before the voucher is
    // printed.
    const std::vector<JournalLine> lines = gridLines();
    const JournalTotals totals = journalTotals(lines);
    const app::DocumentSaveResult result =
        saveJournal(connection(), header, lines, [](const QString &q) { return ui::Dialogs::confirm(q); }, &m_drawn);
    if (result.outcome == app::DocumentSaveResult::Invalid) {
        showOutcome(result, {.number = dbNoBukti, .grid = GridJurnal, .line = [this](int line) {
                                 dmdJurnal.moveTo(line);
                             }});
        return;
    }
    // A refusal (a closed period, an account the year lacks) leaves what was
    // typed and its number for another try; nothing was written.
    if (result.outcome == app::DocumentSaveResult::Refused) {
        ui::Dialogs::error(result.message);
        GridJurnal->setFocus();
        return;
    }
    // Stored by the save before, whose outcome was not known: said before
    // the next number is drawn, and the form goes on as after its own save.
    if (result.storedBefore)
        ui::Dialogs::information(result.message);
    // A save or a "No": the entries emptied and a new number. The save's
    // outcome stands whether or not the server gives the next number.
    if (!resetAfterSave()) {
        const QString noNumber = u"Nomor bukti berikutnya belum dapat diambil dari server database; nomor itu"
                                 u" diambil saat jurnal berikutnya disimpan."_s;
        if (result.outcome == app::DocumentSaveResult::Saved)
            ui::Dialogs::warning(u"Jurnal %1 sudah tersimpan.\n"_s.arg(result.number) + noNumber);
        else
            ui::Dialogs::warning(u"Jurnal %1 tidak disimpan.\n"_s.arg(result.number) + noNumber);
        return;
    }
    if (m_voucher && result.outcome == app::DocumentSaveResult::Saved && !lines.empty()
        && ui::Dialogs::confirm(u"Cetak Bukti ..?"_s)) {
        VoucherPrint print(connection(), *m_voucher);
        // On a receipt the first line is the debit and the other lines are credits, so the printed
        // amount is the credit total; on a payment it is the debit total.
        print.preview({header.date, result.number, header.party, m_voucher->receipt ? totals.credit : totals.debit},
                      reportFolder());
    }
}

void JournalForm::btnHapusClick()
{
    m_binder.commitAll();
    const QString number = m_header.row().number.trimmed();
    if (number.isEmpty())
        return;
    const app::DocumentDeleteResult result = deleteJournal(
        connection(), m_header.row().date, number,
        [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); });
    // After a "No" or a refusal the journal stays on the screen unchanged; what follows runs once
    // the delete is done.
    if (result.outcome == app::DocumentDeleteResult::Declined)
        return;
    if (result.outcome == app::DocumentDeleteResult::Refused) {
        ui::Dialogs::warning(result.message);
        return;
    }
    clearLines();
    m_loaded = false;
    lblPosting->clear();
    btnHapus->setEnabled(false);
    if (!drawNextNumber())
        ui::Dialogs::warning(u"Jurnal %1 sudah dihapus.\nNomor bukti berikutnya belum dapat diambil dari server"
                             u" database; nomor itu diambil saat jurnal berikutnya disimpan."_s.arg(number));
}

void JournalForm::btnBatalClick()
{
    // The number is emptied but none is drawn, since every draw uses one up. A number then comes
    // from typing, from the list or from leaving a different date.
    m_header.edit([](JournalHeader &h) {
        h.number.clear();
        h.description.clear();
    });
    clearLines();
    lblPosting->clear();
    m_loaded = false;
    m_drawn.forget();
    btnHapus->setEnabled(false);
    dbNoBukti->setFocus();
}

void JournalForm::btnDesignClick()
{
    if (!m_voucher)
        return;
    VoucherPrint print(connection(), *m_voucher);
    // Must come before the header is read, so that the design view gets what is in the boxes now.
    // The amount is passed empty, as no totals are worked out here.
    m_binder.commitAll();
    const JournalHeader &h = m_header.row();
    print.design({h.date, h.number.trimmed(), h.party, {}}, reportFolder(), this);
}

// The null voucher selects the manual journal: a division box, no party, no design button, and
// listed accounts only.
TFJurnalUmumEdit::TFJurnalUmumEdit(QWidget *parent) : JournalForm(parent, nullptr) {}

} // namespace ledger
