/*
 * Runs the entry form of a raw-material issue, from typing or loading its lines to saving,
 * deleting and printing it. The lines live in dmdDetil, the header in dmdMaster, and the charges
 * and payment in plain members. A line the user posts passes lineBeforePost, which rebuilds or
 * re-prices it, while lines put in by code go through appendLine or pickItem under a fillingLines
 * guard that keeps the posting hooks out. showFigures then works out the value from gridLines and
 * the charges. FormShow has to run first, since it fixes the mode and sets the columns, and the
 * commands that save, hold or price the lines post the open one beforehand.
 */
#include "production/BahanBakuKeluar.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "production/IssuePrint.h"
#include "production/IssueStore.h"
#include "production/ListBBKeluar.h"
#include "trade/BayarJualRetail.h"
#include "trade/ItemUnits.h"
#include "trade/RetailSwalayanTmp.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace production {

namespace {

const QString kKodeBrg = u"KodeBrg"_s;

// The item of `code` by its code ("select * from tm_barang where kodebrg=");
// none when the item master has no such code.
std::optional<trade::ItemUnits> readItem(const QString &code)
{
    db::Query q(app::DocumentForm::connection(), u"select * from tm_barang where kodebrg=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return trade::ItemUnits::fromRecord(q);
}

// The fields of the payment dialog's record the issue shows and takes back.
const db::Mapping<IssueFigures> &dialogFigures()
{
    // These fields go one way, into the dialog: btnBayarClick does not read them back but
    // recalculates them from the charges it does read.
    static const db::Mapping<IssueFigures> m({
        {u"SubTotal"_s, &IssueFigures::SubTotal},
        {u"Nilai"_s, &IssueFigures::Nilai},
        {u"PpnRps"_s, &IssueFigures::PpnRps},
    });
    return m;
}

// The charges go both ways: written before the dialog opens and read back once it is accepted,
// after which they count in the value. The dialog's Ppn is the PPN of IssueCharges.
const db::Mapping<IssueCharges> &dialogCharges()
{
    static const db::Mapping<IssueCharges> m({
        {u"DiscRp"_s, &IssueCharges::DiscRp},
        {u"Tambahan"_s, &IssueCharges::Tambahan},
        {u"Ppn"_s, &IssueCharges::PPN},
    });
    return m;
}

// The payment is kept in m_payment so that a reopened dialog shows what was entered before.
// newHeader and EditNoJualR reset it.
const db::Mapping<IssuePayment> &dialogPayment()
{
    static const db::Mapping<IssuePayment> m({
        {u"BayarTunai"_s, &IssuePayment::BayarTunai},
        {u"BayarVoucher"_s, &IssuePayment::BayarVoucher},
        {u"BayarCard"_s, &IssuePayment::BayarCard},
        {u"TipeCard"_s, &IssuePayment::TipeCard},
        {u"NoCard"_s, &IssuePayment::NoCard},
        {u"BankCard"_s, &IssuePayment::BankCard},
        {u"NamaCard"_s, &IssuePayment::NamaCard},
    });
    return m;
}

// The two names must match the fields fillAccounts adds to its table before it writes the rows.
const db::Mapping<ExpenseAccount> &accountRow()
{
    static const db::Mapping<ExpenseAccount> m({
        {u"Kode_Perk"_s, &ExpenseAccount::Kode_Perk},
        {u"Nama_Perk"_s, &ExpenseAccount::Nama_Perk},
    });
    return m;
}

} // namespace

TFBahanBakuKeluar::TFBahanBakuKeluar(QWidget *parent)
    : app::DocumentForm(parent, u"FBahanBakuKeluar"_s, u"Transaksi Pengeluaran Bakan Baku"_s)
{
    BahanKeluarD().defineFields(dmdDetil);
    // Lines put in by code are finished before they are written, so lineBeforePost runs for the
    // user's own posts and leaves the others as they come.
    dmdDetil.beforePost = [this](db::MemTable &) {
        if (!isFilling())
            lineBeforePost();
    };
    // A line posted or removed changes the value; a line left without an
    // item goes once its post is over.
    // A new empty line waits for its item.
    dmdDetil.afterPost = [this](db::MemTable &) {
        if (isFilling())
            return;
        // The flag is taken and reset in one step, so it holds for this post alone and cannot
        // remove a line after a later one.
        const bool drop = std::exchange(m_dropEmpty, false);
        // Queued, so it runs from the event loop when the post is over; removing the record here
        // would change the dataset in the middle of its own post. With the form as context, Qt
        // drops the call if the form is gone by then.
        QMetaObject::invokeMethod(this, [this, drop] {
            const auto filling = fillingLines();
            // Counting down keeps the rows still to be visited in place: with rows 1 and 2 empty,
            // removing 2 leaves 1 where it was, while going up would move 2 into place 1 and step
            // over it. The Browse test leaves the rows alone if the user has already begun another
            // edit.
            for (int r = dmdDetil.recordCount() - 1; drop && r >= 0; --r)
                if (dmdDetil.cell(r, dmdDetil.fieldIndex(kKodeBrg)).toString().trimmed().isEmpty()
                    && dmdDetil.state() == db::Dataset::State::Browse) {
                    dmdDetil.moveTo(r);
                    dmdDetil.remove();
                }
            showFigures();
        }, Qt::QueuedConnection);
    };
    dmdDetil.afterDelete = [this](db::MemTable &) { showFigures(); };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    lblJudul->hide();
    dbTransRetail = ui::make<QLabel>(this, u"dbTransRetail"_s);
    dbTransRetail->setText(kIssueCode);
    lblF1 = ui::make<QLabel>(this, u"lblF1"_s);
    lblF1->setText(u"F1"_s);

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid header;
    rows.into(header);
    dbNoJualR = rows.add<QLineEdit>(u"Nomor"_s, u"dbNoJualR"_s,
                                    {.field = u"Nobb"_s, .width = 12, .length = 11,
                                     .pick = {.open = [this] { pickNumber(); }, .button = u"btnNoJualR"_s,
                                              .buttonOnly = true},
                                     .before = {dbTransRetail}, .beside = {lblF1}, .captionFollows = true});
    // The expense accounts depend on the year, so a changed date may need another list.
    dbTglJual = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglJual"_s,
                                       {.field = u"Tglbb"_s, .changed = [this] { fillAccounts(); }});
    dbKodeBeban = rows.add<ui::CodeCombo>(u"Beban"_s, u"dbKodeBeban"_s, {.field = u"KodeBeban"_s, .width = 10});

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->limitTo(BahanKeluarD());
    GridDetil->setDataset(&dmdDetil);
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    ui::FieldGrid footer;
    rows.into(footer);
    dbNilai = rows.add<QLineEdit>(u"Nilai"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = ui::Format::Money, .width = 16, .readOnly = true});

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnBayar = ui::button(this, u"F7 - &Bayar"_s, u"btnBayar"_s, [this] { btnBayarClick(); });
    btnBayar->hide();
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    auto *hints = new QHBoxLayout;
    hints->addWidget(new QLabel(u"F4 - List Kode Barang"_s, this));
    hints->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addLayout(header.layout());
    layout->addWidget(GridDetil, 1);
    layout->addLayout(footer.layout());
    layout->addLayout(hints);
    layout->addLayout(ui::buttonBar({btnHapus, btnCetak, btnBayar, btnSimpan, btnKeluar}));
    rows.follow(GridDetil, dbKodeBeban);

    keys().bindButtons();
    // The keys work whether their buttons show or not.
    keys().bind(Qt::Key_F7, [this] { btnBayarClick(); });
    keys().bind(Qt::Key_F8, [this] { btnCetakClick(); });
    // Picking a stored number has a meaning in edit mode only; a new issue gets its number when it
    // is saved.
    keys().bind(Qt::Key_F1, [this] {
        if (m_edit)
            pickNumber();
    });
    keys().bind(Qt::Key_F3, [this] { btnLoadClick(); });
    keys().bind(Qt::Key_F4, [this] { pickItem(); });
    keys().bind(Qt::Key_F11, [this] { btnPendingClick(); });
    bindNumberBox(dbNoJualR, true, [this] { EditNoJualR(); }, false);
    keys().keepEnter(GridDetil);
    bindLineKeys(GridDetil, dmdDetil, kKodeBrg);
}

// The grid is a child widget, deleted by the QWidget base after the member dmdDetil is already
// destroyed. Detaching it here keeps it from reaching a dataset that no longer exists.
TFBahanBakuKeluar::~TFBahanBakuKeluar()
{
    GridDetil->setDataset(nullptr);
}

void TFBahanBakuKeluar::setColumns()
{
    // The setting is read when the form is shown, and it decides whether the cost column can be
    // typed in.
    const bool priceTyped = app::isOnAnyCase(app::mainFields().RubahHargaRetail);
    GridDetil->setColumns(
        {ui::Column(u"Itembb"_s, u"NO"_s, 3), ui::Column(kKodeBrg, u"Kode Brg"_s, 15).editable(),
         ui::Column(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
         ui::Column(u"Jml"_s, u"JUMLAH"_s, 10, u"#,##0.00"_s).editable(),
         ui::Column(u"Satuan"_s, u"SATUAN"_s, 8).editable().choices([this] {
             // The units are read for the item of the current line each time the choices are asked
             // for; a code the item master lacks gives an empty list.
             const std::optional<trade::ItemUnits> item = readItem(current(dmdDetil, kKodeBrg).toString());
             return item ? trade::unitsOf(*item) : QStringList();
         }),
         ui::Column(u"HargaAvg"_s, u"HARGA"_s, 12, u"#,##0"_s).editable(priceTyped),
         ui::Column(u"TotalAvg"_s, u"TOTAL"_s, 14, u"#,##0"_s), ui::Column(u"KodeGd"_s, u"Kode GD"_s, 6).editable()});
}

void TFBahanBakuKeluar::FormShow()
{
    // The mode is the one the menu set when the form was first shown.
    m_edit = app::mainFields().StatusBahanBaku == u"EditBB";
    setColumns();
    registerIssuePrint(connection());
    // In a new issue the print button comes into view once the payment dialog has been accepted,
    // and btnSimpanClick hides it again.
    showInEditMode({dbNoJualR, findChild<QWidget *>(u"btnNoJualR"_s), lblF1, btnCetak}, m_edit);
    lblJudul->setText(m_edit ? u"Edit Pengeluaran Bahan Baku"_s : u"Pengeluaran Bahan Baku"_s);
    newHeader();
    (m_edit ? static_cast<QWidget *>(dbNoJualR) : static_cast<QWidget *>(GridDetil))->setFocus();
}

void TFBahanBakuKeluar::fillAccounts()
{
    // The list is reloaded when the year differs from the one last loaded: moving the date within
    // 2024 reads nothing, moving it into 2025 does. m_accountYear starts at 0, so the first real
    // date loads the list.
    const int year = dbTglJual->value().year();
    if (year == m_accountYear)
        return;
    m_accountYear = year;
    db::MemTable rows;
    rows.addField(u"Kode_Perk"_s, db::FieldType::String);
    rows.addField(u"Nama_Perk"_s, db::FieldType::String);
    for (const ExpenseAccount &a : expenseAccounts(connection(), year)) {
        rows.append();
        accountRow().write(a, rows);
        rows.post();
    }
    dbKodeBeban->fill(rows, u"Kode_Perk"_s, u"Nama_Perk"_s);
}

// Starts the header afresh but leaves Nobb and KodeBeban as they are; callers that want the
// account emptied do so themselves. The date is set before fillAccounts, which takes its year from
// the date box, and the charges are reset before showFigures, which counts them in.
void TFBahanBakuKeluar::newHeader()
{
    m_drawn.forget();
    m_charges = {};
    m_payment = {};
    dmdMaster.edit([](IssueHeader &h) { h.Tglbb = app::workDate(); });
    fillAccounts();
    showFigures();
}

void TFBahanBakuKeluar::clearLines()
{
    // The guard keeps the posting hooks quiet while the table is emptied, and cancel drops a
    // half-typed line instead of posting it.
    const auto filling = fillingLines();
    dmdDetil.cancel();
    dmdDetil.clear();
    showFigures();
}

// Gives the lines both the value and the save are based on. Rows without an item are passed over,
// so the empty line waiting at the end of the grid is neither counted nor stored.
std::vector<IssueLine> TFBahanBakuKeluar::gridLines() const
{
    std::vector<IssueLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        IssueLine l;
        BahanKeluarD().readRow(dmdDetil, r, l);
        if (!l.KodeBrg.trimmed().isEmpty())
            lines.push_back(l);
    }
    return lines;
}

// The one place where m_figures is set. The header's Nilai is a copy for the display, so whatever
// changes the lines or the charges has to end here.
void TFBahanBakuKeluar::showFigures()
{
    m_figures = issueFigures(gridLines(), m_charges);
    dmdMaster.edit([this](IssueHeader &h) { h.Nilai = m_figures.Nilai; });
}

// Completes the line the user is posting by comparing the edited record with the row as last
// posted. A cleared item marks the line for removal, a new code rebuilds it from the item master,
// and a new unit re-prices it after the stock test. postLine then has the last word, and an
// exception thrown from here stops the post.
void TFBahanBakuKeluar::lineBeforePost()
{
    numberLine(dmdDetil, u"Itembb"_s);
    IssueLine line;
    BahanKeluarD().read(dmdDetil, line);
    const QString code = line.KodeBrg.trimmed().toUpper();
    const bool inserting = dmdDetil.state() == db::Dataset::State::Insert || dmdDetil.recNo() < 0;
    // The cell still holds the value of the last post, while read() above gave the one being
    // edited. A line being inserted has no earlier row, so its former values count as empty.
    const auto before = [&](const QString &field) {
        return inserting ? QString() : dmdDetil.cell(dmdDetil.recNo(), dmdDetil.fieldIndex(field)).toString();
    };
    if (code.isEmpty()) {
        // A line whose item was cleared goes after its post.
        m_dropEmpty = !before(kKodeBrg).trimmed().isEmpty();
        return;
    }
    if (code != before(kKodeBrg)) {
        // A code not in the item master leaves the line without an item: it goes.
        const std::optional<trade::ItemUnits> item = readItem(code);
        const int number = line.Itembb;
        line = item ? lineOfItem(*item) : IssueLine();
        line.Itembb = number;
        m_dropEmpty = !item;
    } else if (line.Satuan != before(u"Satuan"_s)) {
        // Leaving the unit box: the stock test first; refused, the line keeps
        // its unit, prices and factor.
        if (const std::optional<QString> refusal =
                CekStock(connection(), line, app::isOn(app::mainFields().JualStockMinus))) {
            ui::Dialogs::warning(*refusal);
            line.Satuan = before(u"Satuan"_s);
        } else if (const std::optional<trade::ItemUnits> item = readItem(code)) {
            // A unit that cannot be applied gives a warning, and the post goes on with the line as
            // applyUnit left it.
            if (const std::optional<QString> unknown = applyUnit(line, *item))
                ui::Dialogs::warning(*unknown);
        }
    }
    if (const std::optional<QString> refusal = postLine(line, app::isOn(app::mainFields().DiskonPersen))) {
        // The line is written back before the exception, so what was worked out so far, such as a
        // restored unit, stays in the record the user goes on editing.
        BahanKeluarD().write(line, dmdDetil);
        throw db::Error::usage(*refusal);
    }
    BahanKeluarD().write(line, dmdDetil);
}

// Adds a finished line from a stored issue or a held sale. It takes a copy because postLine
// changes the line, and it does not act on a refusal, so a line stored or held earlier still
// appears. Callers run showFigures once after their last line, as the guard keeps afterPost from
// doing it.
void TFBahanBakuKeluar::appendLine(IssueLine line)
{
    postLine(line, app::isOn(app::mainFields().DiskonPersen));
    const auto filling = fillingLines();
    dmdDetil.append();
    BahanKeluarD().write(line, dmdDetil);
    numberLine(dmdDetil, u"Itembb"_s);
    dmdDetil.post();
}

void TFBahanBakuKeluar::pickItem()
{
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    // The item is read before the grid is touched, so a cancelled list or an unknown code leaves
    // the lines as they were.
    const std::optional<trade::ItemUnits> item = readItem(list.KodeBrg);
    if (!item)
        return;
    IssueLine line = lineOfItem(*item);
    // The line being typed is posted first and so still passes lineBeforePost; lineForPick then
    // provides the record the picked item is written to.
    postPendingLine(dmdDetil, kKodeBrg);
    lineForPick(dmdDetil, kKodeBrg);
    postLine(line, app::isOn(app::mainFields().DiskonPersen));
    {
        const auto filling = fillingLines();
        // The number comes from the record, because write() would otherwise put the picked line's
        // own number over it.
        line.Itembb = int(current(dmdDetil, u"Itembb"_s).toInt());
        BahanKeluarD().write(line, dmdDetil);
        numberLine(dmdDetil, u"Itembb"_s);
        dmdDetil.post();
    }
    showFigures();
    GridDetil->setFocus();
}

// Shows the lines again as they are stored. The grid is cleared first, so a number that is no
// longer stored leaves it empty; the header is not touched.
void TFBahanBakuKeluar::refreshGrid(const QString &number)
{
    clearLines();
    IssueDocument stored;
    if (!loadIssue(connection(), number, stored))
        return;
    for (const IssueLine &l : stored.lines)
        appendLine(l);
    showFigures();
}

QString TFBahanBakuKeluar::shownNumber()
{
    // A function key does not take the focus from the number box, so its text may not have reached
    // the header yet.
    m_binder.commitAll();
    return dmdMaster.row().Nobb.trimmed();
}

void TFBahanBakuKeluar::EditNoJualR()
{
    const QString number = shownNumber();
    if (number.isEmpty())
        return;
    // The issue is loaded before the question and before anything is cleared, so a declined
    // question leaves the screen unchanged.
    IssueDocument stored;
    if (!loadIssue(connection(), number, stored)) {
        // A number not stored opens an empty issue under it.
        clearLines();
        newHeader();
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Pengeluaran Bakan Baku BB "_s + number + u"..?"_s))
        return;
    const auto loading = loadingDocument();
    clearLines();
    m_charges = {};
    m_payment = {};
    // The header comes before fillAccounts, which needs the stored date to choose the year of the
    // accounts.
    dmdMaster.set(stored.header);
    fillAccounts();
    for (const IssueLine &l : stored.lines)
        appendLine(l);
    showFigures();
    dbTglJual->setFocus();
}

// Closing the list without a choice still opens the number already in the box, if there is one.
void TFBahanBakuKeluar::pickNumber()
{
    TFListBBKeluar list(this);
    list.showModal();
    if (!list.NoBB.isEmpty())
        dmdMaster.edit([&](IssueHeader &h) { h.Nobb = list.NoBB; });
    if (!shownNumber().isEmpty())
        EditNoJualR();
}

void TFBahanBakuKeluar::btnSimpanClick()
{
    btnSimpan->setEnabled(false);
    // Enables the button again on each way out, the early return and an exception included.
    const auto enable = qScopeGuard([this] { btnSimpan->setEnabled(true); });
    // The open line is posted and the figures renewed before the issue is put together; otherwise
    // gridLines could miss the line and Nilai would not fit the lines.
    postPendingLine(dmdDetil, kKodeBrg);
    showFigures();
    m_binder.commitAll();
    IssueDocument issue;
    issue.header = dmdMaster.row();
    // The number box is the key a stored issue is typed in and loaded by.
    issue.header.Nobb = m_edit ? issue.header.Nobb.trimmed() : QString();
    issue.header.Nilai = m_figures.Nilai;
    issue.header.KodeBeban = issue.header.KodeBeban.trimmed();
    issue.lines = gridLines();
    // m_drawn outlives the call, so a number drawn for a save that fails is still there for the
    // next attempt, until newHeader forgets it.
    const app::DocumentSaveResult result =
        saveIssue(connection(), issue, {m_edit, app::isOn(app::mainFields().JualStockMinus)},
                  [](const QString &q) { return ui::Dialogs::confirm(q); }, &m_drawn);
    // Tells showOutcome where to take the user when the save is refused: the number box, the
    // account or the line concerned.
    OutcomeEntries entries;
    entries.number = dbNoJualR;
    entries.grid = GridDetil;
    entries.field = [this](const QString &) -> QWidget * { return dbKodeBeban; };
    entries.line = [this](int line) { dmdDetil.moveTo(line); };
    // After a refusal the screen stays as it is, so the user can correct the issue and save again.
    if (!showOutcome(result, entries))
        return;
    if (!m_edit) {
        // The hidden number box keeps the number, for F8.
        dmdMaster.edit([&](IssueHeader &h) { h.Nobb = result.number; });
        if (!result.storedBefore)
            ui::Dialogs::information(u"Simpan Data Baru No : BB "_s + result.number + u", Berhasil .."_s);
        newHeader();
        // newHeader leaves the account alone, so it is emptied here for the next issue.
        dmdMaster.edit([](IssueHeader &h) { h.KodeBeban.clear(); });
        btnCetak->hide();
        clearLines();
        GridDetil->setFocus();
        return;
    }
    clearLines();
    dbNoJualR->setFocus();
}

// Works on two levels. For a new issue it removes the current line from the screen, since nothing
// is stored yet; in edit mode it deletes in the database and then reads the lines again.
void TFBahanBakuKeluar::Hapus()
{
    if (!m_edit) {
        if (!dmdDetil.isEmpty()
            && removeLineAsked(dmdDetil, u"Yakin Hapus Pengeluaran Bahan Baku, Kode Barang : '"_s
                                             + current(dmdDetil, kKodeBrg).toString() + u"'..?"_s))
            showFigures();
        return;
    }
    const QString number = shownNumber();
    if (number.isEmpty())
        return;
    IssueLine line;
    if (!dmdDetil.isEmpty())
        BahanKeluarD().read(dmdDetil, line);
    // A line that does not belong to the stored issue, or an empty grid, gives 0 in place of a
    // line number.
    const int item = line.isStoredOf(number) ? line.Itembb : 0;
    const app::DocumentDeleteResult result =
        deleteIssueLine(connection(), number, item, dbKodeBeban->code(), askOkCancel);
    if (!showOutcome(result) || result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    if (result.headerDeleted)
        dmdMaster.edit([](IssueHeader &h) { h.KodeBeban.clear(); });
    refreshGrid(number);
    dbNoJualR->setFocus();
}

void TFBahanBakuKeluar::btnCetakClick()
{
    // The issue has no text print: the note prints whatever the print mode.
    IssuePrint print(connection());
    print.open(shownNumber());
    report::Output::preview(print.layout(app::programFolder()), print.data(),
                            u"Pengeluaran Bahan Baku"_s);
}

void TFBahanBakuKeluar::btnPendingClick()
{
    postPendingLine(dmdDetil, kKodeBrg);
    // The lines are parked before the screen is cleared, so they are still in the grid if parking
    // throws.
    trade::HeldSales::park(connection(), dmdDetil, app::Dmodul->UserId, ui::Clock::now());
    clearLines();
    newHeader();
    GridDetil->setFocus();
}

// Adds the lines of a held sale to those already in the grid; nothing is cleared, so two held
// sales can be brought into one issue.
void TFBahanBakuKeluar::btnLoadClick()
{
    trade::TFRetailSwalayanTmp list(this);
    list.showModal();
    const QString key = list.NoPending;
    if (!key.isEmpty()) {
        postPendingLine(dmdDetil, kKodeBrg);
        for (const trade::HeldLine &h : trade::HeldSales::load(connection(), key)) {
            IssueLine l;
            l.Itembb = h.itemJual;
            l.NoJualR = key;
            l.KodeBrg = h.kodeBrg;
            l.NamaBrg = h.namaBrg;
            l.Satuan = h.satuan;
            l.Jml = h.jml;
            l.Konv = h.konv;
            l.Harga = h.harga;
            l.HargaAvg = h.hargaAvg;
            l.Disc = db::Currency::fromDouble(h.disc);
            l.DiscPersen = h.discPersen;
            l.KodeGd = h.kodeGd;
            // The held line is not asked for the kind of item; it comes from the item master and
            // keeps its default when the code is not found there.
            if (const std::optional<trade::ItemUnits> item = readItem(h.kodeBrg))
                l.JenisBrg = item->jenisBrg;
            appendLine(l);
        }
        showFigures();
    }
    GridDetil->setFocus();
}

void TFBahanBakuKeluar::btnBayarClick()
{
    postPendingLine(dmdDetil, kKodeBrg);
    // The dialog starts from m_figures, so they are renewed after the open line has been posted.
    showFigures();
    trade::TFBayarJualRetail bayar(this);
    db::MemTable &p = bayar.dmdData;
    dialogFigures().write(m_figures, p);
    dialogCharges().write(m_charges, p);
    dialogPayment().write(m_payment, p);
    bayar.showModal();
    // Unless the dialog was accepted, nothing is read back and the earlier charges and payment
    // stay in force.
    if (!bayar.Hasil)
        return;
    dialogCharges().read(p, m_charges);
    dialogPayment().read(p, m_payment);
    showFigures();
    btnCetak->show();
    btnSimpan->setFocus();
}

} // namespace production
