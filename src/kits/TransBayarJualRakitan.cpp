/*
 * Runs the kit payment screen, where one payment settles several sales (upper grid) by several
 * means of payment (lower grid). Entries live in in-memory tables; collect() turns them into
 * m_payment, which is what gets saved, and showPayment() goes the other way. Posting an invoice
 * row may create or update a means row, through a call queued until the post is over. FormShow
 * must run first, since it loads the codes, currencies and rates the rest uses. Deletions act on
 * the screen for unsaved rows and on the database for stored ones, followed by a reload.
 */
#include "kits/TransBayarJualRakitan.h"

#include "kits/ListBayarJRakitan.h"
#include "kits/KitForms.h"
#include "kits/ListJualRakitan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListCustomer.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kits {

namespace {

const QString kItemS = u"ItemSBayarJ"_s;
const QString kTransJual = u"TransJual"_s;
const QString kNoJual = u"NoJual"_s;
const QString kItemD = u"ItemDBayarJ"_s;
const QString kKodeByr = u"KodeByr"_s;
const QString kNilai = u"Nilai"_s;
// The row's amount as stored in the database, null for a row not stored yet. Code here tests that
// null to tell the two kinds apart, so it must not be filled for a new row.
const QString kNilaiX = u"NilaiX"_s;
const QString kSisa = u"Sisa"_s;
const QString kValas = u"Valas"_s;
// The currency the row had at its last post. Comparing it with Valas shows whether the user has
// just chosen another one.
const QString kValasX = u"ValasX"_s;
const QString kExRate = u"ExRate"_s;
const QString kNoBg = u"NoBg"_s;
const QString kBank = u"Bank"_s;
const QString kTglJt = u"TglJt"_s;
const QString kTrans = u"Trans"_s;
const QString kNoBukti = u"NoBukti"_s;
const QString kTotal = u"Total"_s;
// 1 for a means row loaded with a numbered payment, 0 or null for one that exists only on the
// screen; Hapus() chooses its way of deleting by it.
const QString kStored = u"Stored"_s;
// The invoice row (its ItemSBayarJ) whose automatic means row this is; null
// for a means row the user entered or one loaded.
const QString kAutoFor = u"AutoFor"_s;

db::Currency money(const QVariant &v)
{
    return db::values::toCurrency(v);
}

QVariant cur(db::Currency c)
{
    return QVariant::fromValue(c);
}

// The customer's names (and code) in the header.
const db::Mapping<KitPayment> &customerNames()
{
    static const db::Mapping<KitPayment> m({
        {u"NamaCust"_s, &KitPayment::NamaCust},
        {u"Alamat"_s, &KitPayment::Alamat},
        {u"Kota"_s, &KitPayment::Kota},
    });
    return m;
}

// What a sale picked from the list fills of its invoice row.
const db::Mapping<KitPaymentInvoice> &pickedSale()
{
    using I = KitPaymentInvoice;
    static const db::Mapping<KitPaymentInvoice> m({
        {kTransJual, &I::TransJual},
        {kNoJual, &I::NoJual},
        {kNilai, &I::Nilai},
        {kSisa, &I::Sisa},
        {kValas, &I::Valas},
        {kExRate, &I::ExRate},
    });
    return m;
}

// What an invoice row's automatic means row takes of it (its amount, currency
// and rate; the currency shown is the one chosen).
const db::Mapping<KitPaymentMeans> &automaticFields()
{
    using M = KitPaymentMeans;
    // Valas is written twice on purpose: with ValasX equal to it, the table's beforePost sees no
    // change of currency and leaves the given rate alone.
    static const db::Mapping<KitPaymentMeans> m({
        {kNilai, &M::Nilai},
        {kValas, &M::Valas},
        {kValasX, &M::Valas},
        {kExRate, &M::ExRate},
    });
    return m;
}

} // namespace

TFTransBayarJualRakitan::TFTransBayarJualRakitan(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"FTransBayarJualRakitan"_s);
    setWindowTitle(u"Pembayaran Penjualan Rakitan"_s);
    using db::FieldType;
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kItemS, FieldType::Integer}, {kTransJual, FieldType::String}, {kNoJual, FieldType::String},
             {kNilai, FieldType::Currency}, {kNilaiX, FieldType::Currency}, {kSisa, FieldType::Currency},
             {kValas, FieldType::String}, {kExRate, FieldType::Currency}, {kTotal, FieldType::Currency}})
        dmdScrBayarJual.addField(name, type);
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kItemD, FieldType::Integer}, {kKodeByr, FieldType::String}, {kNilai, FieldType::Currency},
             {kNoBg, FieldType::String}, {kBank, FieldType::String}, {kTglJt, FieldType::Date},
             {kValas, FieldType::String}, {kValasX, FieldType::String}, {kExRate, FieldType::Currency},
             {kTrans, FieldType::String}, {kNoBukti, FieldType::String}, {kTotal, FieldType::Currency},
             {kStored, FieldType::Integer}, {kAutoFor, FieldType::Integer}})
        dmdDetil.addField(name, type);

    // The rate goes through kurs before it is used, and the result is written back, so the rate on
    // screen is the one Total was worked out with. An amount of 100 at 15,000 gives a Total of
    // 1,500,000.
    dmdScrBayarJual.beforePost = [](db::MemTable &t) {
        numberLine(t, kItemS);
        const db::Currency rate = kurs(money(t.field(kExRate).value()));
        t.field(kExRate).setValue(cur(rate));
        t.field(kTotal).setValue(cur(money(t.field(kNilai).value()) * rate));
    };
    // The work is queued because invoicePosted() posts into the other table and can open a dialog,
    // neither of which should happen inside a running post. Rows posted by the program while it
    // loads or fills are skipped; otherwise opening a stored payment would act on each of its
    // invoices as if the user had entered it.
    dmdScrBayarJual.afterPost = [this](db::MemTable &) {
        if (!isFilling() && !isLoading())
            QMetaObject::invokeMethod(this, [this] { invoicePosted(); }, Qt::QueuedConnection);
    };
    dmdDetil.beforePost = [this](db::MemTable &t) {
        numberLine(t, kItemD);
        // A currency chosen brings its rate.
        const QString valas = t.field(kValas).asString();
        // A rate typed by hand survives later posts, because it is replaced only when the currency
        // differs from the last posted one. Changing USD to EUR takes the EUR rate from m_rates; a
        // currency without an entry there keeps the rate already in the row.
        if (valas != t.field(kValasX).asString() && m_rates.contains(valas))
            t.field(kExRate).setValue(cur(m_rates.value(valas)));
        // Must come after the comparison above, which would otherwise never find a difference.
        t.field(kValasX).setValue(valas);
        const db::Currency rate = kurs(money(t.field(kExRate).value()));
        t.field(kExRate).setValue(cur(rate));
        t.field(kTotal).setValue(cur(money(t.field(kNilai).value()) * rate));
    };
    dmdDetil.afterPost = [this](db::MemTable &) {
        if (!isFilling() && !isLoading())
            QMetaObject::invokeMethod(this, [this] { collect(); }, Qt::QueuedConnection);
    };

    BayarJualRakitanM().defineFields(dmdMaster);
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid header;
    rows.limitTo(BayarJualRakitanM()).into(header);
    lblTrans = ui::make<QLabel>(this, u"lblTrans"_s);
    dbNoBayarJ = rows.add<QLineEdit>(u"No. Pembayaran"_s, u"dbNoBayarJ"_s,
                                     {.field = u"NoBayarJ"_s, .width = 12,
                                      .pick = {.open = [this] { dbNoBayarJCustomDlg(); }}, .before = {lblTrans},
                                      .captionFollows = true});
    btnNoBayarJ = rows.pickButton(dbNoBayarJ);
    dbTglBayarJ = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglBayarJ"_s, {.field = u"TglBayarJ"_s});
    cbBayarOtomatis = rows.check(u"Insert Pembayaran Otomatis"_s, u"cbBayarOtomatis"_s);
    dbKodeCust = rows.add<QLineEdit>(u"Customer"_s, u"dbKodeCust"_s,
                                     {.field = u"KodeCust"_s, .width = 10, .capitals = true,
                                      .pick = {.open = [this] { dbKodeCustCustomDlg(); }, .buttonOnly = true}});
    // Qt sends editingFinished on Enter and on loss of focus, even when the text is the same;
    // showCustomer() itself filters out those repeats.
    ui::onChanged(dbKodeCust, &QLineEdit::editingFinished, [this] { showCustomer(); });
    dbNamaCust = readOnly(rows.add<QLineEdit>(u"Nama"_s, u"dbNamaCust"_s, {.field = u"NamaCust"_s, .width = 30}));
    dbAlamat = readOnly(rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s, .width = 30}));
    dbKota = readOnly(rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .width = 20}));
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .width = 40});

    using C = ui::Column;
    GridScrBayarJual = ui::make<ui::DbGrid>(this, u"GridScrBayarJual"_s);
    GridScrBayarJual->setDataset(&dmdScrBayarJual);
    GridScrBayarJual->setColumns({C(kItemS, u"No"_s, 4), C(kTransJual, u"Trans"_s, 4).grouped(u"Nota Penjualan"_s),
                                  C(kNoJual, u"Nomor"_s, 12).grouped(u"Nota Penjualan"_s),
                                  C(kNilai, u"Nilai Bayar"_s, 14, u"#,##0.00"_s).editable(),
                                  C(kSisa, u"Sisa Bayar"_s, 14, u"#,##0.00"_s),
                                  C(kValas, u"Valas"_s, 6).grouped(u"Mata Uang"_s),
                                  C(kExRate, u"Rate"_s, 10, u"#,##0.00"_s).editable().grouped(u"Mata Uang"_s),
                                  C(kTotal, u"Total"_s, 14, u"#,##0"_s)});
    GridScrBayarJual->setFooterSum(kTotal);
    addHapusMenu(GridScrBayarJual, [this] { HapusScrClick(); });
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    // The payment codes and currencies are passed as functions because both lists are still empty
    // here; FormShow fills them later.
    GridDetil->setColumns({C(kItemD, u"No"_s, 4),
                           C(kKodeByr, u"Kode Byr"_s, 10).editable().choices([this] { return m_kodeBayar; }),
                           C(kNilai, u"Nilai"_s, 14, u"#,##0.00"_s).editable(),
                           C(kNoBg, u"NoBg"_s, 12).editable().grouped(u"BG"_s),
                           C(kBank, u"Bank"_s, 12).editable().grouped(u"BG"_s),
                           C(kTglJt, u"TglJt"_s, 11, u"dd/mm/yyyy"_s).editable().grouped(u"BG"_s),
                           C(kValas, u"Mata Uang"_s, 6).editable().choices([this] { return m_valas; }),
                           C(kExRate, u"Rate"_s, 10, u"#,##0.00"_s).editable(),
                           C(kTotal, u"Total"_s, 14, u"#,##0"_s)});
    GridDetil->setFooterSum(kTotal);
    addHapusMenu(GridDetil, [this] { Hapus(); });
    bindLineKeys(GridScrBayarJual, dmdScrBayarJual, kNoJual);
    bindLineKeys(GridDetil, dmdDetil, kKodeByr);

    lblSelisih = ui::make<QLabel>(this, u"lblSelisih"_s);
    lblSelisih->setStyleSheet(u"color: red; font-weight: bold"_s);
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnHapusAll = ui::button(this, u"Hapus Semua"_s, u"btnHapusAll"_s, [this] { btnHapusAllClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(u"Selisih :"_s, this));
    foot->addWidget(lblSelisih);
    foot->addWidget(new QLabel(u"F3 - List Nota Penjualan   F4 - List Kode Bayar   F5 - List Mata Uang"_s, this));
    foot->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header.layout());
    layout->addWidget(GridScrBayarJual, 1);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot);
    layout->addLayout(ui::buttonBar({btnSimpan, btnHapus, btnHapusAll, btnKeluar}));
    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            dbNoBayarJCustomDlg();
    });
    keys().bind(Qt::Key_F2, [this] { dbKodeCustCustomDlg(); });
    keys().bind(Qt::Key_F3, [this] { pickSale(); });
    // The current means row's payment codes and currencies.
    keys().bind(Qt::Key_F4, [this] { meansDropDown(kKodeByr); });
    keys().bind(Qt::Key_F5, [this] { meansDropDown(kValas); });
    keys().bind(Qt::Key_F8, [] {});
    bindNumberBox(dbNoBayarJ, true, [this] { EditNoBayarJ(); }, false);
    keys().keepEnter(GridScrBayarJual);
    keys().keepEnter(GridDetil);
}

TFTransBayarJualRakitan::~TFTransBayarJualRakitan()
{
    // The grids are child widgets, which Qt deletes in the QWidget destructor, after the form's
    // own members are gone. Detaching them here keeps them from holding pointers to destroyed
    // tables.
    GridScrBayarJual->setDataset(nullptr);
    GridDetil->setDataset(nullptr);
}

KitPaymentSettings TFTransBayarJualRakitan::settings() const
{
    // Built afresh for each save or delete, so the edit mode, the journal switch and the user are
    // those of the moment. The transaction code and cash account are the ones FormShow read last.
    KitPaymentSettings s;
    s.editMode = editMode();
    s.autojurnal = app::isOn(app::mainFields().autojurnal);
    s.transCode = m_transCode;
    s.kasAccount = m_kasAccount;
    s.userName = app::Dmodul->UserName;
    return s;
}

void TFTransBayarJualRakitan::FormShow()
{
    const app::SetupTable setup(connection());
    m_transCode = setup.list(u"Trans Bayar Jual Rkt"_s).value(0);
    lblTrans->setText(m_transCode);
    m_kasAccount = setup.text(u"AutoJurnal"_s, u"Kas"_s);
    // Emptied first so that showing the form again does not double the entries. The order of the
    // rows matters: the first visible code is also the one given to automatic means rows.
    m_kodeBayar.clear();
    for (const app::SetupTable::Row &r : setup.groupRows(u"Kode Bayar Jual"_s))
        if (r.visible == u"Y")
            m_kodeBayar << r.text;
    m_valas.clear();
    m_rates.clear();
    for (const app::SetupTable::Row &r : setup.groupRows(u"Valas"_s)) {
        m_valas << r.text;
        m_rates.insert(r.text, r.number);
    }
    const bool edit = editMode();
    setWindowTitle(edit ? u"Edit Pembayaran Penjualan Rakitan"_s : u"Pembayaran Penjualan Rakitan"_s);
    showInEditMode({dbNoBayarJ, btnNoBayarJ}, edit);
    // The automatic means row is on for new payments and off in edit mode, where changing an
    // invoice leaves the means alone unless the user ticks the box.
    cbBayarOtomatis->setChecked(!edit);
    reset();
    (edit ? static_cast<QWidget *>(dbNoBayarJ) : dbTglBayarJ)->setFocus();
}

void TFTransBayarJualRakitan::reset()
{
    // What m_drawn carried from earlier calls of saveKitPayment belongs to the document being
    // left, so it goes before the empty payment is shown.
    m_drawn.forget();
    KitPayment p;
    p.TglBayarJ = app::workDate();
    showPayment(p);
}

void TFTransBayarJualRakitan::showPayment(const KitPayment &p)
{
    // Held until the end of the method, so that the posts below do not queue invoicePosted() or
    // collect(); the one collect() at the end covers them all.
    const auto loading = loadingDocument();
    m_payment = p;
    // cancel() comes before clear() here and for both line tables, so that a half-entered row is
    // dropped and not left pending in an emptied table.
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    BayarJualRakitanM().write(p, dmdMaster);
    dbNoBayarJ->setModified(false);
    dmdScrBayarJual.cancel();
    dmdScrBayarJual.clear();
    for (const KitPaymentInvoice &i : p.invoices) {
        dmdScrBayarJual.append();
        ScrBayarJualRakitan().write(i, dmdScrBayarJual);
        // An unset stored amount becomes null, not zero: zero would mark the row as a stored one.
        dmdScrBayarJual.field(kNilaiX).setValue(i.stored ? cur(*i.stored) : QVariant());
        dmdScrBayarJual.post();
    }
    dmdDetil.cancel();
    dmdDetil.clear();
    for (const KitPaymentMeans &m : p.means) {
        dmdDetil.append();
        BayarJualRakitanD().write(m, dmdDetil);
        // Also sets ValasX, without which the post would take the currency as newly chosen and
        // replace the rate. A payment stored at 14,000 keeps 14,000 even if the setup table now
        // says 15,000.
        automaticFields().write(m, dmdDetil); // the currency shown
        dmdDetil.field(kStored).setValue(p.NoBayarJ.isEmpty() ? 0 : 1);
        dmdDetil.post();
    }
    collect();
}

void TFTransBayarJualRakitan::collect()
{
    KitPayment &p = m_payment;
    // Entries still in the header's editors are moved into dmdMaster first, since the read below
    // looks only at the table.
    m_binder.commitAll();
    BayarJualRakitanM().read(dmdMaster, p);
    p.NoBayarJ = p.NoBayarJ.trimmed();
    p.KodeCust = p.KodeCust.trimmed();
    // The rows with a sale and with a payment code, in screen order.
    p.invoices.clear();
    const std::vector<KitPaymentInvoice> invoices = ScrBayarJualRakitan().readAll(dmdScrBayarJual);
    // Index r serves both the list just read and the table's cells, so rows without a sale are
    // skipped inside the loop; filtering the list beforehand would pair stored amounts with the
    // wrong rows.
    for (int r = 0; r < int(invoices.size()); ++r) {
        KitPaymentInvoice i = invoices[size_t(r)];
        i.TransJual = i.TransJual.trimmed();
        i.NoJual = i.NoJual.trimmed();
        if (i.NoJual.isEmpty())
            continue;
        i.ExRate = kurs(i.ExRate);
        if (const QVariant stored = dmdScrBayarJual.cell(r, dmdScrBayarJual.fieldIndex(kNilaiX)); !stored.isNull())
            i.stored = money(stored);
        p.invoices.push_back(i);
    }
    p.means.clear();
    for (KitPaymentMeans m : BayarJualRakitanD().readAll(dmdDetil)) {
        m.KodeByr = m.KodeByr.trimmed();
        if (m.KodeByr.isEmpty())
            continue;
        m.ExRate = kurs(m.ExRate);
        p.means.push_back(m);
    }
    lblSelisih->setText(p.selisih().toDisplay(0));
}

// An invoice row posted: the over-payment warning, and with "Insert
// Pembayaran Otomatis" ticked a means row of its amount.
void TFTransBayarJualRakitan::invoicePosted()
{
    collect();
    // A queued call can arrive while a save is showing a question, because the dialog runs its own
    // event loop. The payment is then collected, but no means row is added and no warning appears.
    if (dmdScrBayarJual.isEmpty() || m_saving)
        return;
    const KitPaymentInvoice posted = [this] {
        KitPaymentInvoice i = ScrBayarJualRakitan().read(dmdScrBayarJual);
        if (!current(dmdScrBayarJual, kNilaiX).isNull())
            i.stored = money(current(dmdScrBayarJual, kNilaiX));
        return i;
    }();
    if (current(dmdScrBayarJual, kNoJual).toString().trimmed().isEmpty())
        return;
    if (cbBayarOtomatis->isChecked()) {
        const KitPaymentMeans m = automaticMeans(posted, m_kodeBayar.value(0));
        // Keeps the post below from queueing another collect(); the direct call after this block
        // does that work.
        const auto filling = fillingLines();
        // The invoice row's automatic means row follows its amount: one row
        // an invoice, however often it is changed.
        const int invoice = int(db::values::toInteger(current(dmdScrBayarJual, kItemS)));
        int found = -1;
        // Looks for the means row made earlier for this invoice number. If invoice row 2 goes from
        // 500 to 300, the means row with AutoFor 2 is changed to 300 and no second one appears.
        // Rows entered by hand or loaded have a null AutoFor and so are never overwritten.
        for (int r = 0; r < dmdDetil.recordCount() && found < 0; ++r)
            if (!dmdDetil.cell(r, dmdDetil.fieldIndex(kAutoFor)).isNull()
                && db::values::toInteger(dmdDetil.cell(r, dmdDetil.fieldIndex(kAutoFor))) == invoice)
                found = r;
        if (found >= 0) {
            dmdDetil.moveTo(found);
            dmdDetil.edit();
        } else {
            dmdDetil.append();
            // The payment code is set only on a new row, so a code the user has since changed
            // stays when the amount follows the invoice.
            dmdDetil.field(kKodeByr).setValue(m.KodeByr);
            dmdDetil.field(kAutoFor).setValue(invoice);
        }
        automaticFields().write(m, dmdDetil);
        dmdDetil.field(kStored).setValue(0);
        dmdDetil.post();
    }
    collect();
    if (const QString warning = overPaymentWarning(posted); !warning.isEmpty())
        ui::Dialogs::warning(warning);
}

void TFTransBayarJualRakitan::meansDropDown(const QString &field)
{
    GridDetil->commitEdit();
    // The list opens on a current row, so an empty table gets a blank one first. Left without a
    // payment code, it is ignored by collect().
    if (dmdDetil.isEmpty()) {
        dmdDetil.append();
        dmdDetil.post();
    }
    GridDetil->dropDown(field);
}

void TFTransBayarJualRakitan::pickSale()
{
    KitPayment typed;
    readHeaderEntries(m_binder, customerEntries<KitPayment>(), typed);
    if (typed.KodeCust.trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Kode Customer Diisi Dulu ..!"_s);
        dbKodeCust->setFocus();
        return;
    }
    TFlistJualRakitan list(this);
    list.KodeCust = typed.KodeCust.trimmed();
    list.HanyaSisa = true;
    list.showModal();
    if (list.NoJual.isEmpty())
        return;
    lineForPick(dmdScrBayarJual, kNoJual);
    // A row with a stored amount is already tied to its sale in the database; the chosen sale is
    // dropped and the row goes back to what it was.
    if (!dmdScrBayarJual.field(kNilaiX).value().isNull()) {
        dmdScrBayarJual.cancel();  // a stored row keeps its invoice
        return;
    }
    KitPaymentInvoice sale;
    sale.TransJual = list.TransJual;
    sale.NoJual = list.NoJual;
    // The whole open amount is proposed: a sale with 750,000 open gives Nilai 750,000 and Sisa
    // 750,000. The user can then lower Nilai, while Sisa keeps showing what was open.
    sale.Nilai = sale.Sisa = list.Sisa;
    sale.Valas = list.Valas;
    sale.ExRate = kurs(list.ExRate);
    pickedSale().write(sale, dmdScrBayarJual);
    // This post runs the same path as a typed row, so the means row and the over-payment check
    // follow from it.
    dmdScrBayarJual.post();
}

void TFTransBayarJualRakitan::dbKodeCustCustomDlg()
{
    masterdata::TFlistCustomer list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeCust.isEmpty())
        return;
    KitPayment chosen;
    chosen.KodeCust = list.KodeCust;
    chosen.NamaCust = list.NamaCust;
    chosen.Alamat = list.Alamat;
    chosen.Kota = list.Kota;
    customerEntries<KitPayment>().write(chosen, dmdMaster);
    collect();
}

// A customer code typed: its name, address and city (empty for an unknown code).
void TFTransBayarJualRakitan::showCustomer()
{
    const QString code = dbKodeCust->text().trimmed();
    // m_payment holds the code of the last collect(), so an unchanged code with its name on screen
    // needs no query. Case is ignored: c001 counts as C001. An empty name forces the lookup even
    // for the same code.
    if (code.compare(m_payment.KodeCust, Qt::CaseInsensitive) == 0 && !dbNamaCust->text().isEmpty())
        return;
    db::Query q(connection(), u"select NamaCust, Alamat, Kota from tm_customer where KodeCust=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    KitPayment found; // an unknown code: no names
    if (!q.isEmpty())
        customerNames().read(q, found);
    // Written even when nothing was found, so that the previous customer's name and address do not
    // stay beside a new code.
    customerNames().write(found, dmdMaster);
    collect();
}

void TFTransBayarJualRakitan::dbNoBayarJCustomDlg()
{
    TFlistBayarJRakitan list(this);
    list.showModal();
    if (list.NoBayarJ.isEmpty())
        return;
    // EditNoBayarJ() reads the number from the edit box, so it has to reach the box through the
    // bound field before the call.
    dmdMaster.field(u"NoBayarJ"_s).setValue(list.NoBayarJ);
    EditNoBayarJ();
}

void TFTransBayarJualRakitan::EditNoBayarJ()
{
    const QString number = dbNoBayarJ->text().trimmed();
    if (number.isEmpty())
        return;
    const std::optional<KitPayment> p = loadKitPayment(connection(), number);
    if (!p) {
        // A new payment under the typed number.
        const auto loading = loadingDocument();
        dmdDetil.cancel();
        dmdDetil.clear();
        dbTglBayarJ->setValue(app::workDate());
        collect();
        return;
    }
    // Asked before anything on screen is replaced; a refusal leaves the current entries as they
    // are.
    if (!ui::Dialogs::confirm(u"Edit No Pembayaran "_s + number + u"..?"_s))
        return;
    showPayment(*p);
    dbTglBayarJ->setFocus();
}

void TFTransBayarJualRakitan::reload()
{
    // Called after a save in edit mode and after deletions, so that the rows, their numbers and
    // their stored marks come from the database again. If the payment is no longer found, the form
    // is emptied.
    const QString number = dbNoBayarJ->text().trimmed();
    const std::optional<KitPayment> p = number.isEmpty() ? std::nullopt : loadKitPayment(connection(), number);
    if (p) {
        showPayment(*p);
        return;
    }
    reset();
}

void TFTransBayarJualRakitan::btnSimpanClick()
{
    m_saving = true;
    // Clears the flag on each way out, including the early returns below.
    const auto done = qScopeGuard([this] { m_saving = false; });
    // Lines still being typed are posted before collect(), which would otherwise miss them.
    postPendingLine(dmdScrBayarJual, kNoJual);
    postPendingLine(dmdDetil, kKodeByr);
    collect();
    // Outside edit mode the payment is a new one, so any number collect() picked up is removed
    // before saving.
    if (!editMode())
        m_payment.NoBayarJ.clear();
    const app::DocumentSaveResult r = saveKitPayment(connection(), m_payment, settings(),
                                                     [](const QString &q) { return ui::Dialogs::confirm(q); },
                                                     &m_drawn);
    if (r.outcome == app::DocumentSaveResult::Refused) {
        ui::Dialogs::error(r.message);
        return;
    }
    OutcomeEntries entries;
    entries.number = dbNoBayarJ;
    entries.grid = GridScrBayarJual;
    entries.partner = dbKodeCust;
    entries.date = dbTglBayarJ;
    entries.field = [this](const QString &) { return GridDetil; };
    // The outcome display gets the widgets an answer may refer to; when it returns false the
    // entries stay on screen for the user to correct.
    if (!showOutcome(r, entries))
        return;
    if (editMode()) {
        reload();
        dbNoBayarJ->setFocus();
        return;
    }
    if (!r.storedBefore)
        ui::Dialogs::information(r.message);
    // Ready for the next payment: header, customer and remark stay.
    KitPayment next = m_payment;
    next.NoBayarJ.clear();
    next.invoices.clear();
    next.means.clear();
    // Showing the copy empties both grids, so pressing save again cannot store the same lines a
    // second time. The copy is needed because m_payment itself is reassigned inside showPayment().
    showPayment(next);
    dbTglBayarJ->setFocus();
}

void TFTransBayarJualRakitan::Hapus()
{
    if (dmdDetil.isEmpty())
        return;
    // A row that was never stored is removed from the table alone. A stored one goes through
    // deleteKitPaymentMeans below, identified by the payment number and the row's ItemDBayarJ, and
    // the form is then reloaded.
    if (!editMode() || current(dmdDetil, kStored).toInt() == 0) {
        if (removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Pembayaran Penjualan, Kode Bayar : '"_s
                                          + current(dmdDetil, kKodeByr).toString() + u"', Nilai : "_s
                                          + money(current(dmdDetil, kNilai)).toSql() + u"..?"_s))
            collect();
        return;
    }
    const app::DocumentDeleteResult r =
        deleteKitPaymentMeans(connection(), dbNoBayarJ->text().trimmed(),
                              int(db::values::toInteger(current(dmdDetil, kItemD))), settings(), askOkCancel);
    if (showOutcome(r))
        reload();
}

void TFTransBayarJualRakitan::HapusScrClick()
{
    if (dmdScrBayarJual.isEmpty())
        return;
    // Works as Hapus() does for the means, but a null NilaiX takes the place of the Stored mark.
    if (!editMode() || current(dmdScrBayarJual, kNilaiX).isNull()) {
        if (removeLineAsked(dmdScrBayarJual, u"Yakin Hapus Input Detil Nota Pembayaran, No Jual Rakitan : '"_s
                                                 + current(dmdScrBayarJual, kNoJual).toString() + u"', Nilai : "_s
                                                 + money(current(dmdScrBayarJual, kNilai)).toSql() + u"..?"_s))
            collect();
        return;
    }
    const app::DocumentDeleteResult r =
        deleteKitPaymentInvoice(connection(), dbNoBayarJ->text().trimmed(),
                                int(db::values::toInteger(current(dmdScrBayarJual, kItemS))), settings(), askOkCancel);
    if (showOutcome(r))
        reload();
}

void TFTransBayarJualRakitan::btnHapusAllClick()
{
    if (!editMode()) {
        // Nothing is stored yet: each grid is emptied after its question.
        if (!dmdDetil.isEmpty() && askOkCancel(u"Yakin Hapus Semua Input Detil Pembayaran Penjualan..?"_s)) {
            dmdDetil.cancel();
            dmdDetil.clear();
        }
        if (!dmdScrBayarJual.isEmpty() && askOkCancel(u"Yakin Hapus Semua Input Detil Nota Pembayaran..?"_s)) {
            dmdScrBayarJual.cancel();
            dmdScrBayarJual.clear();
        }
        // Runs whichever questions were answered with yes, so that m_payment and the difference
        // shown match what is left in the grids.
        collect();
        return;
    }
    const QString number = dbNoBayarJ->text().trimmed();
    if (number.isEmpty())
        return;
    const app::DocumentDeleteResult r = deleteKitPaymentAll(connection(), number, settings(), askOkCancel);
    if (!showOutcome(r))
        return;
    // With the header deleted there is no payment to return to, so the number box is cleared and
    // the form starts empty. Otherwise the reload shows what is still stored.
    if (r.headerDeleted) {
        dbNoBayarJ->clear();
        reset();
        return;
    }
    reload();
}

} // namespace kits
