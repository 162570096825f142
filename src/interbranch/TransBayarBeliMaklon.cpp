/*
 * Enters, edits and deletes payments for toll purchases, each made of receipts settled and means
 * of payment. The edit boxes write through m_binder into the single row of dmdMaster, and the two
 * grids work on dmdScr and dmdDetil. collect() gathers all three into m_payment, which the save
 * and the difference label use; showPayment() goes the other way. Posting a settled row queues
 * notaPosted(), which may add or adjust a means row. FormShow() has to run before input, because
 * it loads the payment codes and accounts and sets the form up for a new payment or for editing.
 */
#include "interbranch/TransBayarBeliMaklon.h"

#include "platform/db/GridRows.h"
#include "interbranch/ListMaklon.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListSupplier.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kItemS = u"ItemSBayarB"_s;
const QString kNoBeli = u"NoBeliMaklon"_s;
const QString kItemD = u"ItemDBayarB"_s;
const QString kKodeByr = u"KodeByr"_s;
const QString kNilai = u"Nilai"_s;
const QString kSisa = u"Sisa"_s;
const QString kNoBG = u"NoBG"_s;
const QString kBank = u"Bank"_s;
const QString kTglJT = u"TglJT"_s;
const QString kTotal = u"Total"_s;
// The same column name serves both grids with different contents: in a settled row the amount
// stored earlier, or null, and in a means row a 1 or 0. The tests in btnNotaClick() and
// btnKBayarClick() differ for that reason.
const QString kSaved = u"SavedNilai"_s;
// The settled row (its ItemSBayarB) whose automatic means row this is; null
// for a row the user entered or that was stored.
const QString kAutoFor = u"AutoFor"_s;

db::Currency money(const QVariant &v)
{
    return db::values::toCurrency(v);
}

// The grids' rows: a receipt settled and a means of payment, each with the
// total the grid sums and what an earlier save stored of it.
const db::Mapping<BayarNota> &notaRow()
{
    using N = BayarNota;
    static const db::Mapping<N> m([] {
        // Total has a getter and no setter: it is filled from Nilai, and reading a row back takes
        // the amount from Nilai alone.
        db::MappedColumn<N> total(kTotal, db::FieldType::Currency);
        total.get = [](const N &n) { return QVariant::fromValue(n.Nilai); };
        db::MappedColumn<N> saved(kSaved, db::FieldType::Currency);
        // Null means never stored, which keeps it apart from a stored amount of 0.
        saved.get = [](const N &n) { return n.saved ? QVariant::fromValue(*n.saved) : QVariant(); };
        saved.set = [](N &n, const QVariant &v) {
            n.saved = v.isNull() ? std::nullopt : std::optional<db::Currency>(money(v));
        };
        return std::vector<db::MappedColumn<N>>{{kItemS, &N::ItemSBayarB}, {kNoBeli, &N::NoBeliMaklon},
                                                {kNilai, &N::Nilai},       {kSisa, &N::Sisa},
                                                std::move(total),          std::move(saved)};
    }());
    return m;
}

const db::Mapping<BayarCara> &caraRow()
{
    using C = BayarCara;
    static const db::Mapping<C> m([] {
        db::MappedColumn<C> total(kTotal, db::FieldType::Currency);
        total.get = [](const C &c) { return QVariant::fromValue(c.Nilai); };
        // A means row only needs to know whether it was stored, so the flag travels as an integer
        // and not as an amount.
        db::MappedColumn<C> saved(kSaved, db::FieldType::Integer);
        saved.get = [](const C &c) { return QVariant(c.saved ? 1 : 0); };
        saved.set = [](C &c, const QVariant &v) { c.saved = db::values::toInteger(v) != 0; };
        return std::vector<db::MappedColumn<C>>{{kItemD, &C::ItemDBayarB}, {kKodeByr, &C::KodeByr},
                                                {kNilai, &C::Nilai},       {kNoBG, &C::NoBG},
                                                {kBank, &C::Bank},         {kTglJT, &C::TglJT},
                                                std::move(total),          std::move(saved)};
    }());
    return m;
}

} // namespace

TFTransBayarBeliMaklon::TFTransBayarBeliMaklon(QWidget *parent)
    : app::DocumentForm(parent, u"FTransBayarBeliMaklon"_s, u"Pembayaran Pembelian Maklon"_s)
{
    BayarBeliMaklonM().defineFields(dmdMaster);
    defineFields(notaRow(), dmdScr);
    defineFields(caraRow(), dmdDetil);
    // Added to the dataset only and left out of caraRow(), so collect() does not carry it into
    // m_payment and a loaded payment has no value in it.
    dmdDetil.addField(kAutoFor, db::FieldType::Integer);
    // A settled row is checked against the receipt's open amount as it is posted.
    dmdScr.beforePost = [this](db::MemTable &t) {
        // Numbering comes before the early return, so rows written while a payment is loaded get
        // their number as well. The check below is for rows the user enters, once they name a
        // receipt.
        numberLine(t, kItemS);
        if (isFilling() || isLoading() || t.field(kNoBeli).asString().trimmed().isEmpty())
            return;
        const BayarNota n = notaRow().read(t);
        const QString refusal = checkNota(n);
        // The exception leaves the handler before Total is set, so a refused amount does not reach
        // the footer sum.
        if (!refusal.isEmpty())
            throw platform::Error(refusal);
        t.field(kTotal).setValue(QVariant::fromValue(n.Nilai));
    };
    dmdScr.afterPost = [this](db::MemTable &) {
        // Queued, so that notaPosted() starts after this post has finished; it goes on to edit and
        // post rows of dmdDetil. While rows are being filled nothing is queued, and the code that
        // fills them refreshes the totals itself.
        if (!isFilling() && !isLoading())
            QMetaObject::invokeMethod(this, [this] { notaPosted(); }, Qt::QueuedConnection);
    };
    dmdDetil.beforePost = [this](db::MemTable &t) {
        numberLine(t, kItemD);
        // The grid's footer sums Total, so it follows Nilai when the row is posted, not while the
        // amount is being typed.
        t.field(kTotal).setValue(t.field(kNilai).value());
    };
    dmdDetil.afterPost = [this](db::MemTable &) {
        // A means row changes nothing in the settled rows, so collecting again and showing the new
        // difference is enough.
        if (!isFilling() && !isLoading())
            QMetaObject::invokeMethod(this, [this] { collect(); }, Qt::QueuedConnection);
    };

    rbSupplier = ui::make<QRadioButton>(this, u"rbSupplier"_s);
    rbSupplier->setText(u"Supplier"_s);
    rbDivisi = ui::make<QRadioButton>(this, u"rbDivisi"_s);
    rbDivisi->setText(u"Divisi"_s);
    // Both buttons share the one field bySupplier with opposite values, so exactly one side is the
    // payer.
    m_binder.bind(rbSupplier, u"bySupplier"_s, true);
    m_binder.bind(rbDivisi, u"bySupplier"_s, false);
    // Listening to one button is enough: the two exclude each other, so toggled fires on
    // rbSupplier whichever way the choice goes.
    ui::onChanged(rbSupplier, &QRadioButton::toggled, [this] { payerChanged(); });

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid payer;
    rows.limitTo(BayarBeliMaklonM()).into(payer);
    dbDivisi = rows.add<QComboBox>(u"Divisi"_s, u"dbDivisi"_s,
                                   {.field = u"Divisi"_s,
                                    .width = 18,
                                    .items = {u"Q7V Larvoseta"_s, u"WUJ"_s, u"QDZ Dawelu"_s, u"QDZ Fostra"_s,
                                              u"JQT Orvado"_s, u"Drevanholt"_s},
                                    .captionFollows = true});
    // Editable, so a division outside the list can be typed. pickReceipt() needs this too: on a
    // combo box that is not editable, setCurrentText() ignores a text that is not among the items.
    dbDivisi->setEditable(true);
    dbKodeSupp = rows.add<QLineEdit>(u"Kode"_s, u"dbKodeSupp"_s,
                                     {.field = u"KodeSupp"_s, .width = 10,
                                      .pick = {.open = [this] { dbKodeSuppCustomDlg(); }},
                                      .captionFollows = true});
    dbNamaSupp = readOnly(
        rows.add<QLineEdit>(u"Nama"_s, u"dbNamaSupp"_s, {.field = u"NamaSupp"_s, .width = 30, .captionFollows = true}));
    dbAlamat = readOnly(
        rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s, .width = 30, .captionFollows = true}));
    dbKota = readOnly(
        rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .width = 20, .captionFollows = true}));

    ui::FieldGrid transaksi;
    rows.into(transaksi);
    lblTrans = ui::make<QLabel>(this, u"lblTrans"_s);
    dbNoBayarB = rows.add<QLineEdit>(u"No. Pembayaran*"_s, u"dbNoBayarB"_s,
                                     {.field = u"NoBayarB"_s, .width = 12, .length = 11,
                                      .pick = {.open = [this] { dbNoBayarBCustomDlg(); }},
                                      .before = {lblTrans}, .captionFollows = true});
    btnNoBayarB = rows.pickButton(dbNoBayarB);
    dbTglBayarB = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglBayarB"_s, {.field = u"TglBayarB"_s});
    cbOtomatis = rows.check(u"Insert Pembayaran Otomatis"_s, u"cbOtomatis"_s);

    using C = ui::Column;
    GridScrBayarBeli = ui::make<ui::DbGrid>(this, u"GridScrBayarBeli"_s);
    GridScrBayarBeli->setDataset(&dmdScr);
    // Only Nilai can be typed. The receipt number and its open amount come from pickReceipt() or
    // from the payment shown, so that the two belong together.
    GridScrBayarBeli->setColumns({C(kItemS, u"No"_s, 4), C(kNoBeli, u"NoBeliMaklon"_s, 14),
                                  C(kNilai, u"Nilai Bayar"_s, 14, u"#,##0.00"_s).editable(),
                                  C(kSisa, u"Sisa Bayar"_s, 14, u"#,##0.00"_s), C(kTotal, u"Total"_s, 14, u"#,##0.00"_s)});
    GridScrBayarBeli->setFooterSum(kTotal);
    addHapusMenu(GridScrBayarBeli, [this] { btnNotaClick(); });
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    // The choices are lambdas because m_kodeBayar and m_accounts are filled in FormShow(), after
    // this constructor; they are read when the grid asks for them.
    GridDetil->setColumns({C(kItemD, u"No"_s, 4),
                           C(kKodeByr, u"Kode Byr"_s, 10).editable().choices([this] { return m_kodeBayar; }),
                           C(kNilai, u"Nilai"_s, 14, u"#,##0.00"_s).editable(),
                           C(kNoBG, u"NoBg"_s, 12).editable().grouped(u"BG"_s),
                           C(kBank, u"Bank"_s, 12).editable().grouped(u"BG"_s).choices([this] { return m_accounts; }),
                           C(kTglJT, u"TglJT"_s, 11, u"dd/mm/yyyy"_s).editable().grouped(u"BG"_s),
                           C(kTotal, u"Total"_s, 14, u"#,##0.00"_s)});
    GridDetil->setFooterSum(kTotal);
    bindLineKeys(GridDetil, dmdDetil, kKodeByr);

    ui::FieldGrid bottom;
    rows.into(bottom);
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan :"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .width = 40});
    lblSelisih = ui::make<QLabel>(this, u"lblSelisih"_s);
    lblSelisih->setStyleSheet(u"color: red; font-weight: bold"_s);

    btnSimpan = ui::button(this, u"Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Nota"_s, u"btnHapus"_s, [this] { btnNotaClick(); });
    btnHapusAll = ui::button(this, u"Hapus Semua"_s, u"btnHapusAll"_s, [this] { btnHapusAllClick(); });
    XPButton1 = ui::button(this, u"&K. Bayar"_s, u"XPButton1"_s, [this] { btnKBayarClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    auto *payerBox = new QVBoxLayout;
    auto *choice = new QHBoxLayout;
    choice->addWidget(rbSupplier);
    choice->addWidget(rbDivisi);
    payerBox->addLayout(choice);
    payerBox->addLayout(payer.layout());
    auto *top = new QHBoxLayout;
    top->addWidget(ui::group(this, u"Supplier"_s, payerBox));
    top->addWidget(ui::group(this, u"Transaksi"_s, transaksi.layout()));
    top->addStretch(1);
    auto *foot = new QHBoxLayout;
    foot->addLayout(bottom.layout());
    foot->addWidget(new QLabel(u"Selisih :"_s, this));
    foot->addWidget(lblSelisih);
    foot->addWidget(new QLabel(u"F3 - List Nomor Pembelian   F4 - List Kode Bayar   F5 - List Kode Valas"_s, this));
    foot->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridScrBayarBeli, 1);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnHapusAll, XPButton1, btnKeluar}));
    keys().bindButtons();
    keys().bind(Qt::Key_F9, [this] { btnSimpanClick(); });
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            dbNoBayarBCustomDlg();
    });
    // The supplier list is offered only while the supplier side is chosen, since collect() drops
    // KodeSupp for a division.
    keys().bind(Qt::Key_F2, [this] {
        if (rbSupplier->isChecked())
            dbKodeSuppCustomDlg();
    });
    keys().bind(Qt::Key_F3, [this] { pickReceipt(); });
    keys().bind(Qt::Key_F4, [this] {
        // An open cell editor is closed first. The drop-down needs a row to stand on, so an empty
        // grid gets a blank one; collect() leaves that row out as long as its KodeByr stays blank.
        GridDetil->commitEdit();
        if (dmdDetil.isEmpty()) {
            dmdDetil.append();
            dmdDetil.post();
        }
        GridDetil->dropDown(kKodeByr);
    });
    keys().bind(Qt::Key_F5, [this] { currencyDropDown(); });
    bindNumberBox(dbNoBayarB, true, [this] { loadDocument(); }, false);
    keys().keepEnter(GridScrBayarBeli);
    keys().keepEnter(GridDetil);
}

TFTransBayarBeliMaklon::~TFTransBayarBeliMaklon()
{
    // The grids are child widgets and are deleted after the form's datasets, so they must not keep
    // pointing at them. The constructor creates both, hence no null check.
    GridScrBayarBeli->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

// The currencies of the settings, dropped down over the means grid; every
// amount of a toll payment is in rupiah, so a choice changes nothing.
void TFTransBayarBeliMaklon::currencyDropDown()
{
    // The menu is made once and refilled at each call, so a changed setting shows up the next time
    // it drops down.
    if (!m_valas) {
        m_valas = new QMenu(this);
        m_valas->setObjectName(u"valasList"_s);
    }
    m_valas->clear();
    for (const app::SetupTable::Row &r : app::SetupTable(connection()).groupRows(u"Valas"_s))
        m_valas->addAction(r.text + u"  "_s + r.remark);
    // Without a current cell the rectangle is invalid, and the menu opens at the top left corner
    // of the grid's viewport.
    const QRect cell = GridDetil->view()->visualRect(GridDetil->view()->currentIndex());
    m_valas->popup(GridDetil->view()->viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint()));
}

void TFTransBayarBeliMaklon::FormShow()
{
    const app::SetupTable setup(connection());
    // The first entry of the setting, or the fallback when the list is empty. The same code stands
    // before the number box and is handed to the save and the delete.
    m_transCode = setup.list(u"Trans Bayar Beli"_s).value(0, u"YM"_s);
    lblTrans->setText(m_transCode);
    m_kodeBayar = setup.list(u"Kode Bayar Beli"_s);
    // The cash and bank accounts of the work year.
    m_accounts.clear();
    // Read again at each show, so the choices of the Bank column follow the year of the current
    // work date.
    db::Query a(connection(), u"SELECT Kode_perk FROM mperkiraan WHERE Sub_perk = 'True' AND Kode_perk LIKE '111%'"
                              u" AND Tahun = :Tahun ORDER BY Kode_perk"_s);
    a.bind(u"Tahun"_s, app::workDate().year());
    a.open();
    for (a.first(); !a.eof(); a.next())
        m_accounts << a.field(0).asString();
    const bool edit = editMode();
    setWindowTitle(edit ? u"Edit Pembayaran Pembelian Maklon"_s : u"Pembayaran Pembelian Maklon"_s);
    showInEditMode({dbNoBayarB, btnNoBayarB}, edit);
    // Editing differs from a new payment in three ways: the button for removing a receipt is
    // hidden, the supplier code is locked, and automatic means rows start switched off so that
    // they do not add to a stored payment unasked.
    btnHapus->setVisible(!edit);
    dbKodeSupp->setEnabled(!edit);
    cbOtomatis->setChecked(!edit);
    rbDivisi->setChecked(true);
    reset();
    // Called directly because toggled fires only on a change: if rbDivisi was already checked, the
    // boxes would keep their old visibility.
    payerChanged();
}

// Puts up an empty payment dated with the work date. The payer side is read back only while
// dmdMaster has a row open, the state showPayment() works in; in Browse state the payment starts
// with the division.
void TFTransBayarBeliMaklon::reset()
{
    // The payer chosen stays.
    const bool supplier =
        dmdMaster.state() != db::Dataset::State::Browse && BayarBeliMaklonM().read(dmdMaster).bySupplier;
    BayarBeliMaklon p;
    p.TglBayarB = app::workDate();
    p.bySupplier = supplier;
    showPayment(p);
}

void TFTransBayarBeliMaklon::payerChanged()
{
    const bool supplier = rbSupplier->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{dbKodeSupp, dbNamaSupp, dbAlamat, dbKota})
        w->setVisible(supplier);
    dbDivisi->setVisible(!supplier);
    // Only a supplier payment being edited keeps its supplier boxes, because its code is locked
    // there and could not be entered again. In the other three cases they are emptied, and
    // commitAll() carries the emptied texts into dmdMaster.
    if (!supplier || !editMode()) {
        for (QLineEdit *e : {dbKodeSupp, dbNamaSupp, dbAlamat, dbKota})
            e->clear();
        m_binder.commitAll();
    }
}

// Replaces everything on the form with the given payment, m_payment included. The loading guard
// lives to the end of the method, so the rows filled here are neither checked against open amounts
// nor answered with automatic means rows.
void TFTransBayarBeliMaklon::showPayment(const BayarBeliMaklon &p)
{
    const auto loading = loadingDocument();
    m_payment = p;
    // A pending edit is dropped before the clear, and the append then leaves dmdMaster with the
    // one row that the edit boxes are bound to.
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    BayarBeliMaklonM().write(p, dmdMaster);
    // The number was put there by the program, so it must not count as typed input.
    dbNoBayarB->setModified(false);
    fillRows(notaRow(), p.notes, dmdScr);
    fillRows(caraRow(), p.means, dmdDetil);
    showTotals();
}

// Rebuilds m_payment from the three datasets. It has to run after rows change and before m_payment
// is used, since the grids do not write to it themselves; input still pending in a box or cell
// must be committed first.
void TFTransBayarBeliMaklon::collect()
{
    BayarBeliMaklon &p = m_payment;
    BayarBeliMaklonM().read(dmdMaster, p);
    // Only the chosen side keeps its value: with bySupplier set Divisi is emptied, otherwise
    // KodeSupp is, so a payment never names both.
    p.KodeSupp = p.bySupplier ? p.KodeSupp.trimmed() : QString();
    p.Divisi = p.bySupplier ? QString() : p.Divisi.trimmed();
    // A row without its receipt, or without its means, is left out.
    p.notes.clear();
    for (BayarNota &n : notaRow().readAll(dmdScr)) {
        n.NoBeliMaklon = n.NoBeliMaklon.trimmed();
        if (!n.NoBeliMaklon.isEmpty())
            p.notes.push_back(std::move(n));
    }
    p.means.clear();
    for (BayarCara &c : caraRow().readAll(dmdDetil)) {
        c.KodeByr = c.KodeByr.trimmed();
        if (!c.KodeByr.isEmpty())
            p.means.push_back(std::move(c));
    }
    showTotals();
}

void TFTransBayarBeliMaklon::showTotals()
{
    // Works from m_payment and not from the grids, so the figure is as fresh as the last collect()
    // or showPayment().
    lblSelisih->setText(m_payment.selisih().toDisplay(2));
}

// A settled row posted: the automatic means row of its amount while the
// payment does not balance. The row follows the settled row's amount: one
// automatic row a settled row, however often its amount is changed.
void TFTransBayarBeliMaklon::notaPosted()
{
    // First of all, so that the balance is judged with the amount just posted.
    collect();
    if (!cbOtomatis->isChecked() || dmdScr.isEmpty())
        return;
    const int row = dmdScr.recNo();
    if (row < 0 || row >= int(m_payment.notes.size()))
        return;
    // The means code is the first one of the settings, or TUNAI when they hold none. An empty
    // result leaves the means grid as it is.
    const std::optional<BayarCara> c =
        automaticMeans(m_payment, m_payment.notes[size_t(row)], m_kodeBayar.value(0, u"TUNAI"_s));
    if (!c)
        return;
    {
        // Under this guard the post below does not queue another collect(). The block ends the
        // guard before the collect() that follows it.
        const auto filling = fillingLines();
        const qint64 nota = db::values::toInteger(current(dmdScr, kItemS));
        // AutoFor leads back to the row made earlier. Say settled row 2 is posted with 500 and a
        // means row with AutoFor 2 is appended; when row 2 is posted again with 300, that row is
        // found and only its Nilai is rewritten, so a code or bank the user changed in it stays.
        if (dmdDetil.locate(kAutoFor, nota)) {
            dmdDetil.edit();
        } else {
            dmdDetil.append();
            dmdDetil.field(kKodeByr).setValue(c->KodeByr);
            dmdDetil.field(kBank).setValue(m_accounts.value(0));
            dmdDetil.field(kAutoFor).setValue(nota);
        }
        dmdDetil.field(kNilai).setValue(QVariant::fromValue(c->Nilai));
        dmdDetil.post();
    }
    collect();
}

void TFTransBayarBeliMaklon::pickReceipt()
{
    // Receipts are paid under the division that tollBranch() names. The switch happens before the
    // list opens, so it stays even if the list is closed without a choice.
    rbDivisi->setChecked(true);
    dbDivisi->setCurrentText(tollBranch());
    TfListBeliMaklon list(this);
    list.showModal();
    if (!list.Pilih || list.NoBeliMaklon.isEmpty())
        return;
    lineForPick(dmdScr, kNoBeli);
    // The open amount goes into both Sisa and Nilai, so the proposal is to pay in full: with 1,250
    // open, Nilai starts at 1,250 and can be lowered in the grid. The post then takes the same
    // path as a typed amount, through checkNota() and notaPosted().
    const db::Currency sisa = sisaBeliMaklon(connection(), list.NoBeliMaklon);
    dmdScr.field(kNoBeli).setValue(list.NoBeliMaklon);
    dmdScr.field(kSisa).setValue(QVariant::fromValue(sisa));
    dmdScr.field(kNilai).setValue(QVariant::fromValue(sisa));
    dmdScr.post();
}

void TFTransBayarBeliMaklon::dbKodeSuppCustomDlg()
{
    masterdata::TFlistSupplier list(this);
    list.showModal();
    if (list.KodeSupp.isEmpty())
        return;
    // The whole record is read, changed in four fields and written back, so texts still pending in
    // the boxes have to be in dmdMaster before that.
    m_binder.commitAll();
    BayarBeliMaklon p = BayarBeliMaklonM().read(dmdMaster);
    p.KodeSupp = list.KodeSupp;
    p.NamaSupp = list.NamaSupp;
    p.Alamat = list.Alamat;
    p.Kota = list.Kota;
    BayarBeliMaklonM().write(p, dmdMaster);
}

void TFTransBayarBeliMaklon::dbNoBayarBCustomDlg()
{
    TFlistBayarBMaklon list(this);
    list.showModal();
    if (list.NoBayarB.isEmpty())
        return;
    showNumber(list.NoBayarB);
    loadDocument();
}

// Loads the payment whose number stands in the box; a blank number does nothing. An unknown number
// or a declined question empties the number again, so the form does not show a number whose
// payment was not loaded.
void TFTransBayarBeliMaklon::loadDocument()
{
    const QString number = dbNoBayarB->text().trimmed();
    if (number.isEmpty())
        return;
    const std::optional<BayarBeliMaklon> p = loadBayarBeliMaklon(connection(), number);
    if (!p) {
        showNumber({});
        ui::Dialogs::warning(u"No Bayar tidak ada!"_s);
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit No Pembayaran "_s + number + u"..?"_s)) {
        showNumber({});
        return;
    }
    (p->bySupplier ? rbSupplier : rbDivisi)->setChecked(true);
    // Comes after the radio button is set: its toggle may run payerChanged(), which can clear the
    // supplier boxes, and the loaded record must be written last.
    showPayment(*p);
}

void TFTransBayarBeliMaklon::showNumber(const QString &number)
{
    dmdMaster.field(u"NoBayarB"_s).setValue(number);
}

void TFTransBayarBeliMaklon::btnSimpanClick()
{
    // Rows still being edited are posted first, then the boxes are committed. collect() is called
    // directly because the work those posts queue may not have run yet.
    postPendingLine(dmdScr, kNoBeli);
    postPendingLine(dmdDetil, kKodeByr);
    m_binder.commitAll();
    collect();
    // A new payment goes to the save without a number; only an edited one keeps its own.
    m_payment.NoBayarB = editMode() ? m_payment.NoBayarB.trimmed() : QString();
    btnSimpan->setEnabled(false);
    // The guard enables the button again on each way out, an exception included; until then a
    // second click cannot start another save while a question is open.
    const auto enable = qScopeGuard([this] { btnSimpan->setEnabled(true); });
    const app::DocumentSaveResult r =
        saveBayarBeliMaklon(connection(), m_payment, editMode(), m_transCode, m_drawn,
                            app::ScriptEnvironment::current(), [](const QString &q) { return ui::Dialogs::confirm(q); });
    if (r.outcome == app::DocumentSaveResult::Refused) {
        ui::Dialogs::error(r.message);
        return;
    }
    // A false result ends the click here, with the input left on the form; only what passes this
    // point reports success and goes on.
    if (!showOutcome(r, OutcomeEntries{.number = dbNoBayarB,
                                       .grid = GridScrBayarBeli,
                                       .field = [this](const QString &) { return GridDetil; },
                                       .date = dbTglBayarB}))
        return;
    ui::Dialogs::information(r.message);
    if (editMode()) {
        dbNoBayarB->setFocus();
        return;
    }
    // Ready for the next payment: the receipts stay with their new open amounts.
    BayarBeliMaklon next = m_payment;
    next.NoBayarB.clear();
    next.means.clear();
    for (BayarNota &n : next.notes) {
        // Read after the save, so this payment is already taken off: of 1,000 open with 400 just
        // paid, 600 remains. Nilai starts again at zero, and with saved reset the row counts as
        // not stored, so it can be removed.
        n.Sisa = sisaBeliMaklon(connection(), n.NoBeliMaklon);
        n.Nilai = db::Currency();
        n.saved.reset();
    }
    showPayment(next);
}

// Removes the current row and leaves m_payment as it was; both callers follow with collect().
void TFTransBayarBeliMaklon::dropRow(db::MemTable &rows)
{
    const auto filling = fillingLines();
    rows.cancel();
    rows.remove();
}

void TFTransBayarBeliMaklon::removeUnsaved(db::MemTable &rows, bool saved, const QString &refusal,
                                           const QString &question)
{
    // A stored row is refused before any question is asked. The caller decides what counts as
    // stored, since the two grids keep that differently.
    if (saved) {
        ui::Dialogs::warning(refusal);
        return;
    }
    if (!ui::Dialogs::confirm(question))
        return;
    dropRow(rows);
    collect();
}

void TFTransBayarBeliMaklon::btnNotaClick()
{
    if (dmdScr.isEmpty())
        return;
    // Any stored amount blocks the removal, a stored zero too, because the test is for null and
    // not for the value.
    removeUnsaved(dmdScr, !current(dmdScr, kSaved).isNull(),
                  u"Tidak boleh hapus no nota ini karena sudah tersimpan sebagai pembayaran!"_s,
                  u"Hapus Detil Nota Pembayaran untuk nota "_s + tollNumber(u"BM"_s, current(dmdScr, kNoBeli).toString())
                      + u" sebesar "_s + money(current(dmdScr, kNilai)).toDisplay(2) + u"?"_s);
}

void TFTransBayarBeliMaklon::btnKBayarClick()
{
    if (dmdDetil.isEmpty())
        return;
    removeUnsaved(dmdDetil, current(dmdDetil, kSaved).toInt() != 0,
                  u"Tidak boleh hapus kode bayar ini karena sudah tersimpan sebagai pembayaran!"_s,
                  u"Hapus Detil Pembayaran Maklon "_s + current(dmdDetil, kKodeByr).toString() + u" sebesar "_s
                      + money(current(dmdDetil, kNilai)).toDisplay(2) + u"?"_s);
}

void TFTransBayarBeliMaklon::btnHapusAllClick()
{
    if (!editMode()) {
        // A new payment: its current rows, each after its question.
        if (!dmdDetil.isEmpty()
            && askOkCancel(u"Yakin Hapus Input Detil Pembayaran Pembelian, Kode Bayar : '"_s
                           + current(dmdDetil, kKodeByr).toString() + u"', Nilai : "_s
                           + money(current(dmdDetil, kNilai)).toDisplay(2) + u"..?"_s))
            dropRow(dmdDetil);
        if (!dmdScr.isEmpty()
            && askOkCancel(u"Yakin Hapus Input Detil Nota Pembayaran, No Beli Maklon : '"_s
                           + current(dmdScr, kNoBeli).toString() + u"', Nilai : "_s
                           + money(current(dmdScr, kNilai)).toDisplay(2) + u"..?"_s))
            dropRow(dmdScr);
        // The two questions are independent: declining the means row still asks about the settled
        // row. One collect() at the end covers whichever rows went.
        collect();
        return;
    }
    const QString number = dbNoBayarB->text().trimmed();
    if (number.isEmpty())
        return;
    const app::DocumentDeleteResult r = deleteBayarBeliMaklon(connection(), number, m_transCode,
                                                              app::ScriptEnvironment::current(), askOkCancel);
    // The user said no, so no message follows. Other outcomes short of a deletion show theirs and
    // leave the payment on the form.
    if (r.outcome == app::DocumentDeleteResult::Declined)
        return;
    if (r.outcome != app::DocumentDeleteResult::Deleted) {
        (r.message.contains(u"Diposting"_s) ? ui::Dialogs::warning(r.message) : ui::Dialogs::error(r.message));
        return;
    }
    reset();
}

} // namespace interbranch
