/*
 * Runs the entry and editing of a retail sales return: one header record in dmdMaster, the
 * returned lines in dmdDetil, and widgets bound to the header. A new return starts from a sale's
 * number, whose lines are copied into the grid; in edit mode a stored return is loaded by its own
 * number. Posting or deleting a line runs the hooks set in the constructor, which number and total
 * the line and keep the header totals in step through recompute(). While a stored return is
 * loading, that recalculation is held back and done once at the end. Saving and deleting go
 * through saveReturn() and deleteReturn(), after which the screen is emptied or reloaded from the
 * database.
 */
#include "pos/TransReturJualR.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGudang.h"
#include "masterdata/PrintMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "pos/LineFields.h"
#include "pos/ListJualRetail.h"
#include "pos/ListReturJualR.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

const QString kItemRetJ = u"ItemRetJ"_s;
const QString kTransJual = u"TransJual"_s;
const QString kNoJual = u"NoJual"_s;

using app::mainFields;

// The totals of a return as its header record shows them.
const db::Mapping<ReturnHeader> &returnTotalFields()
{
    // Only these fields are written back by recompute(), so this list decides which header values
    // a recalculation may change. The VAT rate, currency and customer are not in it and stay as
    // they were.
    static const db::Mapping<ReturnHeader> m({
        {u"SubTotal"_s, &ReturnHeader::SubTotal},
        {u"GtAvg"_s, &ReturnHeader::GtAvg},
        {u"DiscRp"_s, &ReturnHeader::DiscRp},
        {u"Tambahan"_s, &ReturnHeader::Tambahan},
        {u"PPNRps"_s, &ReturnHeader::PPNRps},
        {u"Nilai"_s, &ReturnHeader::Nilai},
    });
    return m;
}

// What the sale chosen in the sales list brings into a new return's header.
const db::Mapping<TFlistJualRetail> &chosenSaleFields()
{
    using L = TFlistJualRetail;
    // The cashier is not among these, as it is no field written here; dbNoJualRCustomDlg() copies
    // it into m_kasir by hand.
    static const db::Mapping<L> m({
        {kNoJual, &L::PilihNoJualR},
        {u"TransJual"_s, &L::PilihTransRetail},
        {u"Valas"_s, &L::PilihValas},
        {u"ExRate"_s, &L::PilihExRate},
        {u"Keterangan"_s, &L::PilihKeterangan},
        {u"PPN"_s, db::FieldType::Float, &L::PilihPpn},
        {u"Tambahan"_s, &L::PilihTambahan},
        {u"DiscRp"_s, &L::PilihDiscRp},
        {u"NamaCust"_s, &L::PilihNamaCust},
        {u"Alamat"_s, &L::PilihAlamat},
        {u"Kota"_s, &L::PilihKota},
    });
    return m;
}

// The return chosen in the returns list, into the return box.
const db::Mapping<TFListReturJualR> &chosenReturnFields()
{
    static const db::Mapping<TFListReturJualR> m({{u"NoRetJ"_s, &TFListReturJualR::PilihNoRetJ}});
    return m;
}

} // namespace

// The fields must exist before build() binds widgets to them and before newHeader() sets their
// starting values. The transaction codes are still empty at this point; FormShow() reads them and
// starts the header again.
TFTransReturJualR::TFTransReturJualR(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    // The return's descriptions, with the totals the form shows besides.
    RetJualRM().defineFields(dmdMaster);
    dmdMaster.addField(u"SubTotal"_s, db::FieldType::Currency);
    dmdMaster.addField(u"GtAvg"_s, db::FieldType::Currency);
    RetJualRD().defineFields(dmdDetil);
    dmdDetil.addField(kTotal, db::FieldType::Currency);
    dmdDetil.addField(kTotalAvg, db::FieldType::Currency);
    // These hooks carry the line rules for every way a line gets posted here: the grid cells, the
    // item and warehouse lists, and addLines().
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    dmdDetil.afterPost = [this](db::MemTable &) { detilAfterPost(); };
    dmdDetil.afterDelete = [this](db::MemTable &) { recompute(); };
    build();
    newHeader();
}

// The members are destroyed before the QWidget base deletes its child widgets, so the grid would
// for a moment outlive the dataset it shows. Detaching it first prevents that.
TFTransReturJualR::~TFTransReturJualR()
{
    GridDetil->setDataset(nullptr);
}

void TFTransReturJualR::build()
{
    setObjectName(u"FTransReturJualR"_s);
    setWindowTitle(u"Transaksi Retur Penjualan Retail"_s);

    lblTransRetJ = ui::make<QLabel>(this, u"lblTransRetJ"_s);
    lblF1 = ui::make<QLabel>(this, u"lblF1"_s);
    lblF1->setText(u"F1"_s);
    lblTransJual = ui::make<QLabel>(this, u"lblTransJual"_s);
    btnNoRetJ = ui::button(this, u"..."_s, u"btnNoRetJ"_s, [this] { dbNoRetJCustomDlg(); });
    btnNoJualR = ui::button(this, u"..."_s, u"btnNoJualR"_s, [this] { dbNoJualRCustomDlg(); });
    ui::FieldGrid head;
    ui::FieldRows rows(this, m_binder);
    rows.into(head);
    dbNoRetJ = rows.add<QLineEdit>(u"No. Retur*"_s, u"dbNoRetJ"_s,
                                   {.field = u"NoRetJ"_s,
                                    .width = 12,
                                    .length = RetJualRM().size(u"NoRetJ"_s),
                                    .enter = [this] { EditNoRetJ(); },
                                    .before = {lblTransRetJ},
                                    .beside = {btnNoRetJ, lblF1}});
    rows.follow(btnNoRetJ);
    dbTglRetJ = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglRetJ"_s, {.field = u"TglRetJ"_s});
    dbNoJualR = rows.add<QLineEdit>(u"No. Penjualan"_s, u"dbNoJualR"_s,
                                    {.field = kNoJual,
                                     .width = 12,
                                     .capitals = true,
                                     .length = RetJualRM().size(u"NoJual"_s),
                                     .enter = [this] { EditNoJual(); },
                                     .before = {lblTransJual},
                                     .beside = {btnNoJualR, new QLabel(u"F2"_s, this)}});
    rows.follow(btnNoJualR);

    gbCustomer = new QGroupBox(u"Customer"_s, this);
    gbCustomer->setObjectName(u"gbCustomer"_s);
    lNama = ui::make<QLabel>(gbCustomer, u"lNama"_s);
    lAlamat = ui::make<QLabel>(gbCustomer, u"lAlamat"_s);
    lKota = ui::make<QLabel>(gbCustomer, u"lKota"_s);
    ui::FieldGrid customer;
    customer.row(u"Nama"_s, lNama).row(u"Alamat"_s, lAlamat).row(u"Kota"_s, lKota);
    gbCustomer->setLayout(customer.layout());

    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addWidget(gbCustomer, 1);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    // Only the item code and the quantity can be typed. A changed code is looked up by
    // detilBeforePost() and a quantity is tested against what is left by detilAfterPost(); the
    // other columns come from the sale, the item or the warehouse list.
    GridDetil->setColumns({ui::Column(kItemRetJ, u"NO"_s, 3), ui::Column(kNoJual, u"NO. JUAL"_s, 11),
                           ui::Column(kItemJual, u"ITEM JUAL"_s, 5),
                           ui::Column(kKodeBrg, u"KODE BARANG"_s, 15).editable(),
                           ui::Column(kNamaBrg, u"NAMA BARANG"_s, 30),
                           ui::Column(kJml, u"JUMLAH"_s, 8, u"#,##0.00"_s).editable(),
                           ui::Column(kSatuan, u"SATUAN"_s, 7), ui::Column(kHarga, u"HARGA"_s, 11, u"#,##0"_s),
                           ui::Column(kDisc, u"DISC"_s, 8, u"#,##0"_s), ui::Column(kTotal, u"TOTAL"_s, 12, u"#,##0"_s),
                           ui::Column(kKodeGd, u"GUDANG"_s, 6)});
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });
    connect(GridDetil, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::warning(message); });

    rows.follow(GridDetil);

    ui::FieldGrid foot;
    rows.into(foot);
    const auto money = ui::Format::Money;
    dbValas = rows.add<QComboBox>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .at = {0, 0}});
    // The activated signal comes only from a choice by the user, so refilling the box in
    // readSettings() does not change the record's currency or rate.
    connect(dbValas, &QComboBox::activated, this, ui::guarded([this] { dbValasCloseUp(); }));
    dbExRate = rows.add<QLineEdit>(u"Rate"_s, u"dbExRate"_s,
                                   {.field = u"ExRate"_s, .format = money, .width = 14, .readOnly = true, .at = {1, 0}});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .at = {2, 0}});
    dbSubTotal = rows.add<QLineEdit>(u"Total"_s, u"dbSubTotal"_s,
                                     {.field = u"SubTotal"_s, .format = money, .width = 14, .readOnly = true, .at = {0, 1}});
    dbDiscRp = rows.add<QLineEdit>(u"Discount"_s, u"dbDiscRp"_s,
                                   {.field = u"DiscRp"_s, .format = money, .width = 14, .readOnly = true, .at = {1, 1}});
    // The surcharge is carried from the sale, not shown.
    dbTambahan = rows.add<QLineEdit>(QString(), u"dbTambahan"_s,
                                     {.field = u"Tambahan"_s, .format = money, .readOnly = true, .sameRow = true});
    dbTambahan->hide();
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::TwoDecimals, .width = 6, .readOnly = true, .at = {2, 1}});
    dbPPNRps = rows.add<QLineEdit>(QString(), u"dbPPNRps"_s,
                                   {.field = u"PPNRps"_s, .format = money, .width = 14, .readOnly = true, .sameRow = true});
    dbNilai = rows.add<QLineEdit>(u"Grand Total"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = money, .width = 14, .readOnly = true, .at = {3, 1}});
    // The sale's discount, surcharge and VAT rate are not edited here, but a
    // key pressed in their boxes (Enter too, which then moves on) brings the
    // VAT amount and the value in line with them again.
    for (QLineEdit *box : {dbDiscRp, dbTambahan, dbPPN}) {
        // Key presses reach only a box that holds the focus, so these read-only boxes have to
        // accept it for eventFilter() to see anything.
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot.layout());
    layout->addLayout(ui::buttonBar({btnKeluar, btnSimpan, btnHapus, btnCetak}));

    m_binder.limitTo(RetJualRM());
    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] { if (editMode()) dbNoRetJCustomDlg(); });
    keys().bind(Qt::Key_F2, [this] { if (!editMode()) dbNoJualRCustomDlg(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F5, [this] { dbKodeGdCustomDlg(); });
    // The print opens from its button only.
    keys().bind(Qt::Key_F8, [] {});
    keys().keepEnter(GridDetil);
}

// Runs at each showing of the form, so changed settings are picked up. It also puts m_transRetJ
// back to the configured code after loadStored() has replaced it with that of a stored return.
void TFTransReturJualR::readSettings()
{
    const app::SetupTable setup(connection());
    m_accounts.hpp = setup.text(u"AutoJurnal"_s, u"Hpp"_s);
    m_accounts.kas = setup.text(u"AutoJurnal"_s, u"Kas"_s);
    m_accounts.persediaanBarang = setup.text(u"AutoJurnal"_s, u"PersediaanBarang"_s);
    m_accounts.pendapatanPenjualan = setup.text(u"AutoJurnal"_s, u"PendapatanPenjualan"_s);
    const QStringList sales = setup.list(u"Trans Jual Retail"_s);
    // Only the first configured code is used. With none configured the code is empty, since
    // first() may not be called on an empty list.
    m_transJual = sales.isEmpty() ? QString() : sales.first();
    const QStringList returns = setup.list(u"Trans Retur Jual R"_s);
    m_transRetJ = returns.isEmpty() ? QString() : returns.first();
    lblTransJual->setText(m_transJual);
    lblTransRetJ->setText(m_transRetJ);

    // Emptied first, or each showing of the form would add the same currencies again. The rate
    // travels as the item's data, and dbValasCloseUp() must read it back as the same type.
    dbValas->clear();
    for (const app::SetupTable::Row &valas : setup.groupRows(u"Valas"_s))
        dbValas->addItem(valas.text, QVariant::fromValue(valas.number));
}

// The settings come first because newHeader() copies the transaction codes into the record. The
// mode then decides which number leads: the sale's for a new return, the return's own when
// editing.
void TFTransReturJualR::FormShow()
{
    readSettings();
    const bool edit = editMode();
    dbNoJualR->setEnabled(!edit);
    btnNoJualR->setEnabled(!edit);
    dbNoRetJ->setVisible(edit);
    btnNoRetJ->setVisible(edit);
    lblF1->setVisible(edit);
    setWindowTitle(edit ? u"Edit Transaksi Retur Penjualan Retail"_s : u"Transaksi Retur Penjualan Retail"_s);
    newHeader();
    clearLines();
    (edit ? static_cast<QWidget *>(dbNoRetJ) : static_cast<QWidget *>(dbNoJualR))->setFocus();
}

// Leaves exactly one fresh header record open, together with the state that belongs to it: the
// sale's share, the cashier and the customer labels. The lines are not touched, so callers empty
// them separately through clearLines().
void TFTransReturJualR::newHeader()
{
    // A drawn number belongs to the return it was drawn for, so it must not carry over to the next
    // header.
    m_drawn.forget();
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    dmdMaster.field(u"TransRetJ"_s).setValue(m_transRetJ);
    dmdMaster.field(kTransJual).setValue(m_transJual);
    dmdMaster.field(u"TglRetJ"_s).setValue(app::workDate());
    // A rate of 1 leaves amounts unchanged until a sale or a currency is chosen.
    dmdMaster.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
    for (const char *f : {"DiscRp", "Tambahan", "PPNRps", "Nilai", "Sisa", "SubTotal", "GtAvg"})
        dmdMaster.field(QString::fromLatin1(f)).setValue(db::Currency());
    dmdMaster.field(u"PPN"_s).setValue(0.0);
    m_sale = SaleShare();
    m_kasir.clear();
    showCustomer();
}

// The pending edit is cancelled before the rows go, so that a half-typed line is not posted. The
// totals are then recalculated over no lines.
void TFTransReturJualR::clearLines()
{
    dmdDetil.cancel();
    dmdDetil.clear();
    recompute();
}

// The labels are not bound to the record, so this has to be called after each change of the
// customer fields.
void TFTransReturJualR::showCustomer()
{
    lNama->setText(dmdMaster.field(u"NamaCust"_s).asString());
    lAlamat->setText(dmdMaster.field(u"Alamat"_s).asString());
    lKota->setText(dmdMaster.field(u"Kota"_s).asString());
}

// Collects the lines for the totals and for saving. Rows without an item code are skipped, so an
// empty row at the end of the grid neither counts nor gets stored.
std::vector<ReturnLine> TFTransReturJualR::gridLines()
{
    std::vector<ReturnLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        ReturnLine l;
        RetJualRD().readRow(dmdDetil, r, l);
        if (l.KodeBrg.isEmpty())
            continue;
        lines.push_back(l);
    }
    return lines;
}

// Builds the header for saving. The totals are taken as they stand in the record, so a line still
// being edited must be posted before this is called.
ReturnHeader TFTransReturJualR::header()
{
    // Text still in the boxes is moved into the record first; otherwise the last typed value would
    // be missing from what is read next.
    m_binder.commitAll();
    // The header as the description reads it from the working record, the
    // numbers as typed without their blanks.
    ReturnHeader h = RetJualRM().read(dmdMaster);
    h.TransRetJ = m_transRetJ;
    h.NoRetJ = h.NoRetJ.trimmed();
    if (h.TransJual.isEmpty())
        h.TransJual = m_transJual;
    h.NoJual = h.NoJual.trimmed();
    // The cashier is kept outside the record, so it has to be added here.
    h.Kasir = m_kasir;
    return h;
}

// Reads the header, works out the totals from the grid lines and the sale's share in m_sale, and
// writes back only the total fields. It does nothing during a load, when header, lines and share
// do not yet belong together; loadStored() calls it again afterwards.
void TFTransReturJualR::recompute()
{
    if (isLoading())
        return;
    ReturnHeader h = RetJualRM().read(dmdMaster);
    computeTotals(h, gridLines(), m_sale);
    returnTotalFields().write(h, dmdMaster);
}

// Completes a line before it is stored. Comparing the edited code with the one still in the grid
// row shows whether it was retyped; lines just appended, and codes taken from the item list, skip
// the lookup.
void TFTransReturJualR::detilBeforePost()
{
    // A line that was on the grid and now carries another item code: typed into its cell.
    if (dmdDetil.state() == db::Dataset::State::Edit && !m_itemFromList.isUp()
        && current(dmdDetil, kKodeBrg).toString() != dmdDetil.cell(dmdDetil.recNo(), dmdDetil.fieldIndex(kKodeBrg)).toString())
        itemCodeTyped();
    // Comes after the lookup: an unknown code throws there, so the post stops before the number
    // and totals are set.
    numberLine(dmdDetil, kItemRetJ);
    const ReturnLine l = RetJualRD().read(dmdDetil);
    dmdDetil.field(kTotal).setValue(l.total());
    dmdDetil.field(kTotalAvg).setValue(l.totalAvg());
}

// Recalculates before the key reaches the box, then passes the event on, so that the key keeps its
// normal effect.
bool TFTransReturJualR::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == dbDiscRp || watched == dbTambahan || watched == dbPPN))
        ui::runGuarded([this] { recompute(); });
    return app::DocumentForm::eventFilter(watched, event);
}

void TFTransReturJualR::itemCodeTyped()
{
    // A code typed over a line's item: the item's base unit (factor 1, so
    // that the stock moves by what the line says) and its sales warehouse
    // come with it. An unknown code is refused; the line keeps its item.
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed().toUpper();
    db::Query q(connection(), u"select * from tm_barang where kodebrg=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty())
        throw db::Error::usage(u"Kode Barang "_s + code + u", Tidak Ada di Master Barang ..!"_s);
    dmdDetil.field(kKodeBrg).setValue(q.field(u"KodeBrg"_s).asString());
    dmdDetil.field(kNamaBrg).setValue(q.field(u"NamaBrg"_s).asString());
    dmdDetil.field(kSatuan).setValue(q.field(u"Satuan"_s).asString());
    dmdDetil.field(kKonv).setValue(1.0);
    dmdDetil.field(kKodeGd).setValue(q.field(u"DefaultGdJual"_s).asString());
}

// Removes the whole line rather than cutting its quantity down: with 3 left, 3 stays and 4 takes
// the line off the grid. The margin of 1e-9 absorbs rounding, so 0.1 + 0.2 still passes against
// 0.3. Stored returns are not tested here.
void TFTransReturJualR::detilAfterPost()
{
    // A new return takes no more of a line than is left to return.
    if (!editMode() && !m_removing.isUp()
        && db::values::toFloat(current(dmdDetil, kJml)) > db::values::toFloat(current(dmdDetil, kJmlx)) + 1e-9) {
        // Held up while the line goes, so that a post during the removal does not start a second
        // one. The totals are still recalculated, by the afterDelete hook, hence the return
        // without recompute().
        const auto removing = m_removing.raise();
        dmdDetil.remove();
        return;
    }
    recompute();
}

// Appends each line through the normal post, so the hooks number, total and test it like a typed
// one, then puts the cursor on the first line. Existing lines are kept; callers empty the grid
// first.
void TFTransReturJualR::addLines(const std::vector<ReturnLine> &lines)
{
    for (const ReturnLine &l : lines) {
        dmdDetil.append();
        RetJualRD().write(l, dmdDetil);
        // A line not stored yet is numbered when it is posted.
        if (l.ItemRetJ <= 0)
            dmdDetil.field(kItemRetJ).clear();
        dmdDetil.post();
    }
    if (!dmdDetil.isEmpty())
        dmdDetil.first();
}

// Takes a sale from the list. Closing the list without a choice still reloads the lines if the box
// already holds a number.
void TFTransReturJualR::dbNoJualRCustomDlg()
{
    if (editMode())
        return;
    TFlistJualRetail list(this);
    list.ModeRetur = true;
    list.showModal();
    // The earlier choice is dropped before the new one is read, so that a single item picked last
    // time does not narrow this sale.
    m_detilChosen = false;
    m_itemJualChosen = 0;
    if (!list.PilihNoJualR.isEmpty()) {
        chosenSaleFields().write(list, dmdMaster);
        m_detilChosen = list.PilihDetil;
        m_itemJualChosen = list.PilihItemJual;
        m_kasir = list.PilihKasir;
        showCustomer();
    }
    if (!dbNoJualR->text().trimmed().isEmpty())
        EditNoJual();
}

// Replaces the grid with the lines of the sale in the box. A single chosen item is passed by its
// number; 0 stands for no particular item.
void TFTransReturJualR::EditNoJual()
{
    const QString noJual = dbNoJualR->text().trimmed();
    QString code = dmdMaster.field(kTransJual).asString();
    if (code.isEmpty())
        code = m_transJual;
    dmdDetil.cancel();
    dmdDetil.clear();
    // Set before the lines are added, because each posted line recalculates the totals with this
    // share.
    m_sale = SaleShare::of(connection(), code, noJual);
    addLines(saleLinesToReturn(connection(), code, noJual, m_detilChosen ? m_itemJualChosen : 0));
    recompute();
}

void TFTransReturJualR::dbNoRetJCustomDlg()
{
    if (!editMode())
        return;
    TFListReturJualR list(this);
    list.showModal();
    chosenReturnFields().write(list, dmdMaster);
    if (!dbNoRetJ->text().trimmed().isEmpty())
        EditNoRetJ();
}

void TFTransReturJualR::EditNoRetJ()
{
    loadStored(dbNoRetJ->text().trimmed(), true);
}

// Finds the cashier of the sale being returned; a sale that is not found leaves it empty. The
// sale's number and code must already be in the form, so loadStored() calls this last.
void TFTransReturJualR::readKasir()
{
    db::Query q(connection(), u"Select Kasir from tr_JualR_m a where a.NoJualR=:no and a.TransRetail=:code"_s);
    q.bind(u"no"_s, dbNoJualR->text().trimmed());
    q.bind(u"code"_s, dmdMaster.field(kTransJual).asString());
    q.open();
    m_kasir = q.isEmpty() ? QString() : q.field(u"Kasir"_s).asString();
}

// Loads a stored return by number alone; if several transaction codes share the number, the first
// in code order is taken. With `ask` false it reloads without a question, as after saving or
// deleting.
void TFTransReturJualR::loadStored(const QString &number, bool ask)
{
    db::Query q(connection(), u"Select a.* from tr_retjualr_m a where a.NoRetJ=:no order by a.TransRetJ limit 1"_s);
    q.bind(u"no"_s, number);
    q.open();
    if (q.isEmpty()) {
        // A number not stored: an empty return under it, the sale's number
        // left as it was.
        const QVariant noJual = dmdMaster.field(kNoJual).value();
        newHeader();
        dmdMaster.field(u"NoRetJ"_s).setValue(number);
        dmdMaster.field(kNoJual).setValue(noJual);
        clearLines();
        return;
    }
    const QString code = q.field(u"TransRetJ"_s).asString();
    if (ask && !ui::Dialogs::confirm(u"Edit No Retur Penjualan "_s + code + u" "_s + number + u"..?"_s))
        return;
    {
        // The totals, questions and line checks wait until the return is in.
        const auto loading = loadingDocument();
        newHeader();
        RetJualRM().write(RetJualRM().read(q), dmdMaster);
        // From here on saving and deleting use the stored return's own code instead of the
        // configured one.
        m_transRetJ = code;
        lblTransRetJ->setText(code);
        lblTransJual->setText(dmdMaster.field(kTransJual).asString());
        dmdMaster.field(u"NoRetJ"_s).setValue(number); // as typed
        showCustomer();
        dmdDetil.cancel();
        dmdDetil.clear();
        addLines(storedReturnLines(connection(), code, number));
        // Has to follow newHeader(), which resets the share, and the writing of the header, which
        // supplies the sale's code and number.
        m_sale = SaleShare::of(connection(), dmdMaster.field(kTransJual).asString(), dmdMaster.field(kNoJual).asString());
        readKasir();
    }
    recompute();
}

// Replaces the item of the current line; with no lines, or nothing chosen, nothing changes.
void TFTransReturJualR::dbKodeBrgCustomDlg()
{
    if (dmdDetil.isEmpty())
        return;
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    dmdDetil.edit();
    chosenItemFields().write(list, dmdDetil);
    // Must stay up across the post. Without it detilBeforePost() would see a changed code, look it
    // up and put the master's base unit and warehouse over what the list supplied.
    const auto fromList = m_itemFromList.raise();
    dmdDetil.post();
}

void TFTransReturJualR::dbKodeGdCustomDlg()
{
    if (dmdDetil.isEmpty())
        return;
    masterdata::TFlistGudang list(this);
    list.showModal();
    if (list.KodeGd.isEmpty())
        return;
    dmdDetil.edit();
    dmdDetil.field(kKodeGd).setValue(list.KodeGd);
    dmdDetil.post();
}

void TFTransReturJualR::dbValasCloseUp()
{
    dmdMaster.field(u"Valas"_s).setValue(dbValas->currentText());
    dmdMaster.field(u"ExRate"_s).setValue(dbValas->currentData().value<db::Currency>());
}

// Saves the return. If the save is not accepted the screen stays as it is, so the entry can be
// corrected and saved again.
void TFTransReturJualR::btnSimpanClick()
{
    // Comes before header(), because posting the line updates the totals that header() reads.
    postPendingLine(dmdDetil, kKodeBrg);
    const bool edit = editMode();
    ReturnHeader h = header();
    ReturnSettings settings;
    settings.editMode = edit;
    settings.autojurnal = app::isOn(mainFields().autojurnal);
    settings.userName = app::Dmodul->UserName;
    settings.accounts = m_accounts;
    const ReturnSaveResult result =
        saveReturn(connection(), h, gridLines(), settings, [](const QString &q) { return ui::Dialogs::confirm(q); },
                   &m_drawn);
    if (!showOutcome(result, dbNoRetJ, GridDetil))
        return;
    if (!edit) {
        // A return that had already been stored gets no message of a new one, but the screen is
        // still emptied for the next.
        if (!result.storedBefore)
            ui::Dialogs::message(u"Simpan Data Baru No : "_s + m_transRetJ + u" "_s + result.noRetJ
                                 + u", Berhasil .."_s);
        clearLines();
        newHeader();
        dbTglRetJ->setFocus();
    } else {
        // Read back from the database, so that the screen shows what was really stored.
        loadStored(result.noRetJ, false);
        dbNoRetJ->setFocus();
    }
}

// For a new return this only takes the current line off the screen. In edit mode it deletes from
// the database, passing the current line's number, or 0 when the grid is empty.
void TFTransReturJualR::Hapus()
{
    if (!editMode()) {
        if (dmdDetil.isEmpty())
            return;
        const QString question = u"Yakin Hapus Input Detil Retur Penjualan, No Item Jual : "_s
                                 + dmdDetil.field(kItemJual).asString() + u", No Penjualan : '"_s
                                 + dmdDetil.field(kNoJual).asString() + u"' ..?"_s;
        removeLineAsked(dmdDetil, question);
        return;
    }
    const QString number = dbNoRetJ->text().trimmed();
    if (number.isEmpty())
        return;
    ReturnSettings settings;
    settings.editMode = true;
    settings.autojurnal = app::isOn(mainFields().autojurnal);
    settings.userName = app::Dmodul->UserName;
    settings.accounts = m_accounts;
    const int item = dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(kItemRetJ).asInteger());
    const DeleteResult result =
        deleteReturn(connection(), m_transRetJ, number, item, settings, &DocumentForm::askOkCancel);
    if (!showOutcome(result))
        return;
    dbNoRetJ->setFocus();
    // Shows what remains of the return. If nothing is stored under the number any more,
    // loadStored() leaves an empty return with that number.
    loadStored(number, false);
}

void TFTransReturJualR::btnCetakClick()
{
    masterdata::TFPrintMasterGudang dialog(this);
    dialog.showModal();
}

void TFTransReturJualR::btnKeluarClick()
{
    close();
}

} // namespace pos
