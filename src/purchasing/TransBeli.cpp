/*
 * Runs the purchase entry window: a header in dmdMaster and lines in dmdDetil, filled by hand,
 * from purchase orders, from a branch transfer or from a stored purchase. Dataset hooks keep the
 * figures in step: a changed item or unit fetches its defaults, a line's total is set before
 * posting, and recompute then renews the header. While a fillingLines guard is held these hooks do
 * nothing, so loads call recompute afterwards. Saving and deleting hand plain rows to the
 * functions of PurchaseScript.h. In edit mode openPurchase decides whether Save and Hapus are
 * enabled.
 */
#include "purchasing/TransBeli.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/DocumentScript.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "masterdata/ItemModel.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/MasterGolongan.h"
#include "masterdata/WarehouseStock.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/report/Format.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "purchasing/ListMutasiCabang.h"
#include "purchasing/ListPembelian.h"
#include "purchasing/ListPurchaseOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

using app::mainFields;

using app::workDate;

// Thrown by the line hooks when an entry can't be accepted. Thrown before the hook writes a field,
// it leaves the line as typed, still open for correction.
class Refusal : public platform::Error {
public:
    using platform::Error::Error;
};

// The header's figures the lines give it.
const db::Mapping<HeaderTotals> &shownTotals()
{
    // Holds just the two computed fields, so that writing it in recompute can't touch the
    // discount, surcharge or VAT rate the user typed.
    static const db::Mapping<HeaderTotals> m({
        {u"PPNRps"_s, &HeaderTotals::PPNRps},
        {u"Nilai"_s, &HeaderTotals::Nilai},
    });
    return m;
}

// What an order gives the header.
const db::Mapping<Order> &takenFromOrder()
{
    static const db::Mapping<Order> m({
        {u"PPN"_s, &Order::PPN},
        {u"Keterangan"_s, &Order::Keterangan},
    });
    return m;
}

// The purchase an edit request names.
const db::Mapping<app::TTransaction> &editedPurchase()
{
    // Used in the reading direction, from the header dataset into a transaction; the purchase's
    // Nilai lands in NilaiJual. The number is not mapped: followEditRequest sets it.
    static const db::Mapping<app::TTransaction> m({
        {u"KodeSupp"_s, &app::TTransaction::KodeSupp},
        {u"NamaSupp"_s, &app::TTransaction::NamaSupp},
        {u"Nilai"_s, &app::TTransaction::NilaiJual},
    });
    return m;
}

// An item of a branch transfer that the branch lacks, its group and its stock
// row in the warehouse `gd`, created from the shared database's item
// (`central`, current) at once, outside the save. Rows the branch already
// has are left as they are.
void takeItemOver(db::Connection &branch, const QString &code, db::Dataset &central, const QString &gd)
{
    constexpr auto ignore = db::Table::OnDuplicate::Ignore;
    const auto fromCentral = db::Table::valuesOf(central);
    // The group comes from the item row itself, so only its code is known here, and Aktif is set
    // to Y instead of taking the item's own flag.
    branch.exec(masterdata::Golongan().insertColumnsSql(branch, db::Table::withValues(fromCentral, {{u"Aktif"_s, u"Y"_s}}),
                                                        {u"KodeGol"_s, u"Aktif"_s}, ignore));
    static const QStringList itemColumns{
        u"KodeBrg"_s,  u"NamaBrg"_s,  u"KodeGol"_s, u"HargaRetail"_s,   u"HargaGrosir"_s,   u"HargaAVG"_s,
        u"HargaAVGProd"_s, u"Satuan"_s, u"JenisBrg"_s, u"Aktif"_s, u"DefaultGdBeli"_s, u"DefaultGdJual"_s,
        u"Satuan1"_s, u"HargaSet1"_s, u"Konv1"_s, u"Satuan2"_s, u"HargaSet2"_s, u"Konv2"_s,
        u"Satuan3"_s, u"HargaSet3"_s, u"Konv3"_s,
    };
    // These values win over the shared item's: the code as the transfer line gives it, a
    // production average of 0, and this branch's warehouse as default for buying and selling.
    const auto item = db::Table::withValues(fromCentral, {{u"KodeBrg"_s, code},
                                                          {u"HargaAVGProd"_s, 0},
                                                          {u"DefaultGdBeli"_s, gd},
                                                          {u"DefaultGdJual"_s, gd}});
    branch.exec(masterdata::itemTable().insertColumnsSql(branch, item, itemColumns, ignore));
    // The stock row carries the name of the branch's item, new or kept.
    const auto stock = db::Table::withValues([](const db::Column &) { return QVariant(0); },
                                             {{u"KodeBrg"_s, code}, {u"KodeGd"_s, gd}});
    // An SQL expression, not a value, so the item insert has to run before the stock insert or a
    // new item would have no name to find. Both markers are filled in a single arg call, so a
    // percent sign inside the code is not expanded again.
    const QString itemName = u"(SELECT NamaBrg FROM %1 WHERE KodeBrg = %2)"_s.arg(masterdata::itemTable().name(),
                                                                                    branch.quote(code));
    branch.exec(masterdata::warehouseStock().insertColumnsSql(
        branch, stock, {u"KodeBrg"_s, u"NamaBrg"_s, u"KodeGd"_s, u"StockAwal"_s, u"StockAkhir"_s, u"Stock0"_s, u"StockPO"_s},
        ignore, {{u"NamaBrg"_s, itemName}}));
}

} // namespace

TFTransBeli::TFTransBeli(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    BeliM().defineFields(dmdMaster);
    // Alamat and Kota are shown in the supplier box only; they are filled from the supplier list
    // or from the supplier join in openPurchase.
    dmdMaster.addField(u"Alamat"_s, db::FieldType::String);
    dmdMaster.addField(u"Kota"_s, db::FieldType::String);
    BeliD().defineFields(dmdDetil);
    // The number a line had when it was loaded. ItemBeli may be renumbered, so this field is what
    // tells a stored line (above 0) from one added in the form.
    dmdDetil.addField(u"OldItemBeli"_s, db::FieldType::Integer);
    // The order of the hooks matters: the line's total is set before the post, and the sum is
    // taken after it, so the sum includes the new total.
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    dmdDetil.afterPost = [this](db::MemTable &) { recompute(); };
    dmdDetil.afterDelete = [this](db::MemTable &) { recompute(); };
    dmdDetil.onFieldChange = [this](db::MemTable &t, int field) {
        // Loads write KodeBrg and Satuan as well; without this test each loaded line would be
        // overwritten with the item's current defaults.
        if (isFilling())
            return;
        const QString name = t.fieldName(field);
        if (name == u"KodeBrg")
            itemDefaults();
        else if (name == u"Satuan")
            unitChosen();
    };
    build();
}

TFTransBeli::~TFTransBeli()
{
    // The grid is a child widget and is deleted by the QWidget base destructor, after this class's
    // members are gone. Detaching it first keeps it from reaching a dataset that no longer exists.
    GridDetil->setDataset(nullptr);
}

bool TFTransBeli::editMode() const
{
    // Any status other than Buat counts as editing, an empty one too. It is read from the shared
    // main fields at every call, so the answer changes as soon as the status does.
    return mainFields().StatusForm != u"Buat";
}

void TFTransBeli::build()
{
    setObjectName(u"FTransBeli"_s);
    setWindowTitle(u"Transaksi Pembelian"_s);

    gbSupplier = new QGroupBox(u"Supplier"_s, this);
    gbSupplier->setObjectName(u"gbSupplier"_s);
    // F1 and F2 open the number and supplier lists wherever the focus is.
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid supplier;
    rows.into(supplier);
    dbKodeSupp = rows.add<QLineEdit>(
        u"Kode*"_s, u"dbKodeSupp"_s,
        {.field = u"KodeSupp"_s,
         .pick = {.open = [this] { dbKodeSuppButtonClick(); }, .button = u"btnKodeSupp"_s, .buttonOnly = true},
         .beside = {new QLabel(u"F2"_s, gbSupplier)}});
    dbKodeSupp->setReadOnly(true); // filled from the supplier list
    btnKodeSupp = rows.pickButton(dbKodeSupp);
    dbNamaSupp = rows.add<QLineEdit>(u"Nama"_s, u"dbNamaSupp"_s, {.field = u"NamaSupp"_s, .readOnly = true});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s, .readOnly = true});
    dbKota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .readOnly = true});
    gbSupplier->setLayout(supplier.layout());

    gbTransaksi = new QGroupBox(u"Transaksi"_s, this);
    gbTransaksi->setObjectName(u"gbTransaksi"_s);
    gbTransaksi->installEventFilter(this);
    ui::FieldGrid trans;
    rows.into(trans);
    lblTransBeli = ui::make<QLabel>(gbTransaksi, u"lblTransBeli"_s);
    // Typing a number and pressing Enter opens the purchase by the same path as picking it from
    // the list.
    dbNoBeli = rows.add<QLineEdit>(
        u"No. Pembelian*"_s, u"dbNoBeli"_s,
        {.field = u"NoBeli"_s, .width = 12, .length = 11,
         .pick = {.open = [this] { dbNoBeliButtonClick(); }, .button = u"btnNoBeli"_s, .buttonOnly = true},
         .enter = [this] { openPurchase(dbNoBeli->text().trimmed()); },
         .before = {lblTransBeli},
         .beside = {new QLabel(u"F1"_s, gbTransaksi)}});
    btnNoBeli = rows.pickButton(dbNoBeli);
    dbTglBeli = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglBeli"_s, {.field = u"TglBeli"_s});
    btnLoadPO = ui::button(gbTransaksi, u"Load PO"_s, u"btnLoadPO"_s, [this] { btnLoadPOClick(); });
    dbNoSJ = rows.add<QLineEdit>(u"No. Nota*"_s, u"dbNoSJ"_s,
                                 {.field = u"NoSJ"_s, .width = 22, .capitals = true, .beside = {btnLoadPO}});
    rows.follow(btnLoadPO);
    dbIsTransPPN = rows.check(u"PPN"_s, u"dbIsTransPPN"_s,
                              {.field = u"IsTransPPN"_s, .on = u"Ya"_s, .off = u"Tidak"_s, .sameRow = true});
    gbTransaksi->setLayout(trans.layout());

    ui::FieldGrid mutasiRow;
    rows.into(mutasiRow);
    // Bound to the header's UID. Leaving the box and choosing from the list both end in
    // MutasiExit, so a typed transfer and a picked one load alike.
    dbMutasi = rows.add<QLineEdit>(
        u"Ambil Mutasi Cabang"_s, u"dbMutasi"_s,
        {.field = u"UID"_s, .width = 37,
         .pick = {.open = [this] { dbMutasiButtonClick(); }, .button = u"btnMutasi"_s, .buttonOnly = true},
         .leave = [this] { MutasiExit(); }});
    lblMutasi = rows.caption(dbMutasi);
    lblMutasi->setObjectName(u"lblMutasi"_s);
    btnMutasi = rows.pickButton(dbMutasi);

    auto *top = new QHBoxLayout;
    top->addWidget(gbSupplier, 1);
    top->addWidget(gbTransaksi, 1);
    auto *mutasi = new QHBoxLayout;
    mutasi->addLayout(mutasiRow.layout());
    mutasi->addStretch(1);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    setGridColumns();

    rows.follow(GridDetil);

    ui::FieldGrid foot;
    rows.into(foot);
    dbTglJT = rows.add<ui::DateEdit>(u"Jatuh Tempo"_s, u"dbTglJT"_s, {.field = u"TglJT"_s, .at = {0, 0}});
    dbValas = rows.add<QComboBox>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .at = {1, 0}});
    dbExRate = rows.add<QLineEdit>(u"Rate"_s, u"dbExRate"_s,
                                   {.field = u"ExRate"_s, .format = ui::Format::Money, .width = 16, .at = {2, 0}});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .at = {3, 0}});
    // Has no field behind it: recompute writes the sum of the lines into it directly.
    dbSubtotal = rows.add<QLineEdit>(u"Total"_s, u"dbSubtotal"_s, {.width = 16, .readOnly = true, .at = {0, 1}});
    dbSubtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // an amount, as the others below it
    // Shared by the discount, surcharge and VAT boxes: leaving one of them renews the VAT amount
    // and the grand total, although no line has changed.
    auto totals = [this] { recompute(); };
    dbDiscRp = rows.add<QLineEdit>(u"Discount"_s, u"dbDiscRp"_s,
                                   {.field = u"DiscRp"_s, .format = ui::Format::Money, .width = 16, .leave = totals, .at = {1, 1}});
    dbTambahan = rows.add<QLineEdit>(u"Tambahan"_s, u"dbTambahan"_s,
                                     {.field = u"Tambahan"_s, .format = ui::Format::Money, .width = 16, .leave = totals, .at = {2, 1}});
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::TwoDecimals, .width = 6, .leave = totals, .at = {3, 1}});
    dbPPNRps = rows.add<QLineEdit>(QString(), u"dbPPNRps"_s,
                                   {.field = u"PPNRps"_s, .format = ui::Format::Money, .width = 16, .readOnly = true, .sameRow = true});
    dbNilai = rows.add<QLineEdit>(u"Grand Total"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = ui::Format::Money, .width = 16, .readOnly = true, .at = {4, 1}});
    m_binder.limitTo(BeliM());
    GridDetil->limitTo(BeliD());
    lblDiskon = ui::make<QLabel>(this, u"lblDiskon"_s);
    auto *hints = new QHBoxLayout;
    hints->addWidget(new QLabel(u"F4"_s, this));
    hints->addWidget(new QLabel(u"- List Kode Barang"_s, this));
    hints->addWidget(new QLabel(u"F6"_s, this));
    hints->addWidget(lblDiskon);
    hints->addStretch(1);

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(mutasi);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot.layout());
    layout->addLayout(hints);
    layout->addLayout(ui::buttonBar({btnKeluar, btnSimpan, btnHapus}));

    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] { if (editMode()) dbNoBeliButtonClick(); });
    keys().bind(Qt::Key_F2, [this] { if (dbKodeSupp->isEnabled()) dbKodeSuppButtonClick(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgButtonClick(); });
    keys().bind(Qt::Key_F6, [this] { toggleDiscount(); });
    // A line is typed into the grid as well as chosen with F4; a line left
    // without an item is dropped at the save. A taken-over branch transfer
    // brings its own lines and takes no more.
    bindLineKeys(GridDetil, dmdDetil, u"KodeBrg"_s, [this] { return !m_transfer; }, NewLine::Pending);
    keys().keepEnter(GridDetil);
    // Two flips bring m_discountEditable back to its starting value, while the second one sets the
    // label's text and colour and the grid's columns to match it.
    toggleDiscount(); // read-only, "- Set Diskon On"
    toggleDiscount();
}

bool TFTransBeli::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the transaction box turns the header entries read-only and disables the
    // date. resetEntry opens them again, apart from the supplier box, which stays read-only there.
    if (watched == gbTransaksi && event->type() == QEvent::MouseButtonDblClick) {
        ui::runGuarded([this] {
            // Commits what is still being typed before the boxes are locked, so that it reaches
            // the header.
            m_binder.commitAll();
            for (QLineEdit *e : {dbKodeSupp, dbNoSJ, dbKeterangan, dbDiscRp, dbTambahan, dbPPN})
                e->setReadOnly(true);
            dbTglBeli->setEnabled(false);
            ui::Dialogs::message(u"Ok"_s);
        });
        return true;
    }
    return ui::MdiForm::eventFilter(watched, event);
}

void TFTransBeli::setGridColumns()
{
    // Whether a column can be edited is fixed when the column is made, so the whole set is made
    // again after each change of m_transfer or m_discountEditable. Both flags must have their new
    // value before the call.
    GridDetil->setColumns({ui::Column(u"NoPO"_s, u"NoPO"_s, 11), ui::Column(u"ItemBeli"_s, u"NO"_s, 3),
                           ui::Column(u"KodeBrg"_s, u"KODE BARANG"_s, 15).editable(!m_transfer),
                           ui::Column(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
                           ui::Column(u"Jml"_s, u"JUMLAH"_s, 8, u"#,##0.00"_s).editable(!m_transfer),
                           ui::Column(u"Satuan"_s, u"SATUAN"_s, 7)
                               .editable(!m_transfer)
                               .choices([this] {
                                   // Asks the database for the units of the current line's item
                                   // each time the choices are wanted, because every line can hold
                                   // another item.
                                   QStringList names;
                                   for (const Unit &u : itemUnits(connection(), current(dmdDetil, u"KodeBrg"_s).toString()))
                                       names << u.Satuan;
                                   return names;
                               }),
                           ui::Column(u"Harga"_s, u"HARGA"_s, 12, u"#,##0.00"_s).editable(!m_transfer),
                           ui::Column(u"Disc"_s, u"DISKON%"_s, 7, u"#,##0.00"_s).editable(m_discountEditable && !m_transfer),
                           ui::Column(u"total"_s, u"TOTAL"_s, 14, u"#,##0.00"_s),
                           ui::Column(u"KodeGd"_s, u"GUDANG"_s, 6)});
}

void TFTransBeli::toggleDiscount()
{
    m_discountEditable = !m_discountEditable;
    lblDiskon->setText(m_discountEditable ? u"- Set Diskon Off"_s : u"- Set Diskon On"_s);
    lblDiskon->setStyleSheet(m_discountEditable ? u"color: red;"_s : u"color: blue;"_s);
    setGridColumns();
}

void TFTransBeli::readSettings()
{
    const app::SetupTable setup(connection());
    // Only the first character counts, and only as a capital: Y and Ya switch default VAT on,
    // while y or an empty text leaves it off.
    m_defaultPpn = setup.text(u"PPN"_s, u"DefaultPPNPembelian"_s).left(1) == u"Y";
    m_persenPpn = setup.number(u"PPN"_s, u"PersenPPN"_s).rounded(2).toDouble();
    // The first code of the list is the one used for saving. With an empty list the code stays
    // empty, and savePurchase then answers that the setup names none.
    const QStringList codes = setup.list(u"Trans Beli"_s);
    m_transBeli = codes.isEmpty() ? QString() : codes.first();
    lblTransBeli->setText(m_transBeli);
    // Emptied first, since the form can be shown again and the currencies would otherwise be
    // listed twice.
    dbValas->clear();
    dbValas->addItems(setup.list(u"Valas"_s));
}

void TFTransBeli::FormShow()
{
    // Has to come before resetEntry: the new header takes its VAT rate from the settings read
    // here, and its currency IDR is looked for among the entries just added to dbValas.
    readSettings();
    const bool edit = editMode();
    dbNoBeli->setVisible(edit);
    btnNoBeli->setVisible(edit);
    lblMutasi->setVisible(!edit);
    dbMutasi->setVisible(!edit);
    btnMutasi->setVisible(!edit);
    resetEntry();
    (edit ? static_cast<QWidget *>(dbNoBeli) : static_cast<QWidget *>(dbKodeSupp))->setFocus();
}

// Sets the setup's VAT rate and marks the header as a VAT purchase, or leaves both alone when the
// default is off. Callers place it by what should win: after the supplier's own flag, which it
// overrides, and before an order's figures, which override its rate.
void TFTransBeli::applyDefaultPpn()
{
    if (!m_defaultPpn)
        return;
    dmdMaster.field(u"PPN"_s).setValue(m_persenPpn);
    dmdMaster.field(u"IsTransPPN"_s).setValue(u"Ya"_s);
}

void TFTransBeli::newHeader()
{
    // With no loaded number, headerRow gives an edit no purchase number to save under.
    m_loadedNumber.clear();
    {
        // Held for this block only. It keeps the assignments below from recomputing one by one;
        // loadLines does that once at the end, when the guard is gone.
        const auto filling = fillingLines();
        dmdMaster.cancel();
        dmdMaster.clear();
        dmdMaster.append();
        dmdMaster.field(u"TglBeli"_s).setValue(workDate());
        dmdMaster.field(u"TglJT"_s).setValue(workDate());
        dmdMaster.field(u"Valas"_s).setValue(u"IDR"_s);
        dmdMaster.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
        dmdMaster.field(u"IsTransPPN"_s).setValue(u"Tidak"_s);
        for (const char *f : {"DiscRp", "Tambahan", "PPNRps", "Nilai"})
            dmdMaster.field(QString::fromLatin1(f)).setValue(db::Currency());
        dmdMaster.field(u"PPN"_s).setValue(0.0);
        if (!editMode())
            applyDefaultPpn();
        const std::optional<app::SetupTable::Row> ppn = app::SetupTable(connection()).findSubgroup(u"PPN"_s);
        // The setup's PPN figure is taken unless applyDefaultPpn has just set the rate. So a new
        // purchase with default VAT on keeps m_persenPpn, and in edit mode or with the default off
        // the rate comes from this row.
        if (ppn && !(m_defaultPpn && !editMode()))
            dmdMaster.field(u"PPN"_s).setValue(ppn->number.toDouble());
    }
    loadLines(QString());
}

// Replaces the grid's lines with those stored under the number. An empty number loads nothing and
// so just clears the grid, which is how new headers and transfers use it.
void TFTransBeli::loadLines(const QString &number)
{
    {
        const auto filling = fillingLines();
        dmdDetil.cancel();
        dmdDetil.clear();
        if (!number.isEmpty()) {
            // ItemBeli is selected a second time as OldItemBeli, so each line remembers its stored
            // number when the form renumbers it.
            db::Query q(connection(), u"SELECT *, ItemBeli OldItemBeli FROM tr_beli_d a WHERE NoBeli = :NoBeli "
                                      "ORDER BY NoBeli, ItemBeli"_s);
            q.bind(u"NoBeli"_s, number);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                dmdDetil.append();
                // Fields are matched by name, so a column that only one side has is passed over.
                for (int i = 0; i < dmdDetil.fieldCount(); ++i) {
                    const QString f = dmdDetil.fieldName(i);
                    if (q.hasField(f))
                        dmdDetil.field(i).setValue(q.field(f).value());
                }
                // Posted under the guard, so detilBeforePost returns at once: a stored line keeps
                // its stored total and is not refused for a missing factor.
                dmdDetil.post();
            }
        }
    }
    // Outside the guarded block on purpose: inside it recompute would return without summing.
    recompute();
}

// Brings the form back to an empty entry, in either mode. It runs when the form is shown, after a
// save or a whole delete, and when a transfer is cleared or not found.
void TFTransBeli::resetEntry()
{
    // The kept number belongs to the purchase that was on the screen; the next one must draw its
    // own.
    m_drawn.forget();
    // Drops the request being followed, so that a late answer can't switch the buttons for another
    // purchase.
    m_editRequest.reset();
    dbNoBeli->clear();
    newHeader();
    // Lowered before setTransferLocks, which rebuilds the columns from this flag; the other way
    // round the grid would stay closed for typing.
    m_transfer = false;
    m_loadedOrders.clear();
    setTransferLocks(false);
    btnHapus->setEnabled(true);
    if (editMode())
        btnSimpan->setEnabled(true);
    dbKodeSupp->setEnabled(!editMode());
    btnKodeSupp->setEnabled(!editMode());
    dbKodeSupp->setReadOnly(true);
    for (QLineEdit *e : {dbKeterangan, dbDiscRp, dbTambahan, dbPPN})
        e->setReadOnly(false);
    dbTglBeli->setEnabled(true);
    m_binder.showAll();
}

// Locks or frees what a transfer dictates: no delete, a fixed delivery note, and grid columns that
// follow m_transfer. The caller sets m_transfer itself.
void TFTransBeli::setTransferLocks(bool locked)
{
    btnHapus->setEnabled(!locked);
    dbNoSJ->setReadOnly(locked);
    setGridColumns();
}

// Totals from the lines: Subtotal, then VAT and grand total.
void TFTransBeli::recompute()
{
    if (isFilling())
        return;
    // The sum is taken afresh from the lines every time and never adjusted, so posts, deletes and
    // reloads can't make it drift.
    db::Currency sum;
    const int total = dmdDetil.fieldIndex(u"total"_s);
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        sum += db::values::toCurrency(dmdDetil.cell(r, total));
    m_subtotal = sum;
    dbSubtotal->setText(sum.toDisplay(2));
    // A new purchase's header is being entered (not yet a row): it gets its
    // totals too.
    if (!dmdMaster.isActive() || (dmdMaster.state() == db::Dataset::State::Browse && dmdMaster.isEmpty()))
        return;
    // Lines of 1,000 with a discount of 100, a surcharge of 50 and 11% VAT give a base of 950, a
    // PPNRps of 104.50 and a Nilai of 1,054.50.
    const HeaderTotals t = headerTotals(sum, dmdMaster.field(u"DiscRp"_s).asCurrency(),
                                        dmdMaster.field(u"Tambahan"_s).asCurrency(), dmdMaster.field(u"PPN"_s).asFloat());
    shownTotals().write(t, dmdMaster);
}

void TFTransBeli::detilBeforePost()
{
    if (isFilling())
        return;
    // The factor is filled by the item's defaults, a chosen unit, an order or a transfer. A line
    // that still has none, or 0, would come to a total of 0, so it is refused before it is posted.
    const QVariant konv = current(dmdDetil, u"Konv"_s);
    if (konv.isNull() || db::values::toFloat(konv) == 0)
        throw Refusal(u"Satuan wajib diisi!"_s);
    // The price is per base unit: 2 boxes of 12 at 1,000 with 10% discount are 2 x 12 x 1,000 x
    // 0.9 = 21,600.
    dmdDetil.field(u"total"_s)
        .setValue(lineTotal(db::values::toFloat(current(dmdDetil, u"Jml"_s)), db::values::toFloat(konv),
                            db::values::toCurrency(current(dmdDetil, u"Harga"_s)),
                            db::values::toFloat(current(dmdDetil, u"Disc"_s))));
}

// Answers a change of the item code by filling the line from tm_barang: one base unit at the
// average price, no discount, in this PC's warehouse. Whatever the line held in those fields is
// replaced, also when an existing line gets another item.
void TFTransBeli::itemDefaults()
{
    const QString code = current(dmdDetil, u"KodeBrg"_s).toString().trimmed();
    if (code.isEmpty())
        return;
    db::Query q(connection(), u"SELECT KodeBrg, NamaBrg, HargaAvg, Satuan FROM tm_barang WHERE KodeBrg = :k"_s);
    q.bind(u"k"_s, code);
    q.open();
    if (q.isEmpty())
        throw Refusal(u"Kode Barang "_s + code + u" tidak ada ..!"_s);
    // Needed because KodeBrg and Satuan are written below: unguarded, the first would call this
    // method again without end and the second would start unitChosen.
    const auto filling = fillingLines();
    // A code typed in another case is the item's own.
    dmdDetil.field(u"KodeBrg"_s).setValue(q.field(u"KodeBrg"_s).asString());
    dmdDetil.field(u"NamaBrg"_s).setValue(q.field(u"NamaBrg"_s).asString());
    dmdDetil.field(u"Harga"_s).setValue(q.field(u"HargaAvg"_s).asCurrency());
    dmdDetil.field(u"Konv"_s).setValue(1.0);
    dmdDetil.field(u"Jml"_s).setValue(1.0);
    dmdDetil.field(u"Satuan"_s).setValue(q.field(u"Satuan"_s).asString());
    dmdDetil.field(u"Disc"_s).setValue(0.0);
    dmdDetil.field(u"KodeGd"_s).setValue(mainFields().KodeGD);
    // Shown while the line is still open; detilBeforePost works it out again from the final
    // figures.
    dmdDetil.field(u"total"_s).setValue(lineTotal(1, 1, q.field(u"HargaAvg"_s).asCurrency(), 0));
}

// A chosen unit brings its factor; the price stays per base unit.
void TFTransBeli::unitChosen()
{
    const QString unit = current(dmdDetil, u"Satuan"_s).toString();
    // The first unit with the chosen name counts. A name the item doesn't have leaves the factor
    // as it was. The line's total follows when the line is posted.
    for (const Unit &u : itemUnits(connection(), current(dmdDetil, u"KodeBrg"_s).toString())) {
        if (u.Satuan == unit) {
            const auto filling = fillingLines();
            dmdDetil.field(u"Konv"_s).setValue(u.Konversi);
            return;
        }
    }
}

void TFTransBeli::dbKodeSuppButtonClick()
{
    // Once an order is loaded the supplier is fixed, because the orders offered are those of the
    // chosen supplier; another choice would mix two suppliers in one purchase.
    if (!m_loadedOrders.isEmpty() || editMode())
        return;
    masterdata::TFlistSupplier list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeSupp.isEmpty())
        return;
    dmdMaster.field(u"KodeSupp"_s).setValue(list.KodeSupp);
    dmdMaster.field(u"NamaSupp"_s).setValue(list.NamaSupp);
    dmdMaster.field(u"Alamat"_s).setValue(list.Alamat);
    dmdMaster.field(u"Kota"_s).setValue(list.Kota);
    db::Query q(connection(), u"SELECT isPPN FROM tm_supplier WHERE KodeSupp = :k"_s);
    q.bind(u"k"_s, list.KodeSupp);
    q.open();
    // A supplier that isn't found counts as one without VAT. When default VAT is on, the call
    // below replaces this flag with Ya.
    dmdMaster.field(u"IsTransPPN"_s).setValue(q.isEmpty() ? u"Tidak"_s : q.field(u"isPPN"_s).asString());
    applyDefaultPpn();
    recompute();
    dbKodeSupp->setFocus();
}

void TFTransBeli::btnLoadPOClick()
{
    m_binder.commitAll();
    const QString supplier = dmdMaster.field(u"KodeSupp"_s).asString().trimmed();
    if (supplier.isEmpty()) {
        ui::Dialogs::warning(u"Kode Supplier harus dipilih terlebih dahulu!"_s);
        dbKodeSupp->setFocus();
        return;
    }
    TFlistPurchaseOrder list(this);
    list.FilterSupplier = supplier;
    list.showModal();
    if (!list.Dipilih || list.NoPOTerpilih.isEmpty())
        return;
    takeOrder(list.NoPOTerpilih);
}

// Adds one line and posts it, with fill setting the fields in between. Unless a guard is held
// around the call, the post runs detilBeforePost, so fill must leave a factor other than 0 or the
// line is refused.
void TFTransBeli::addLine(const std::function<void()> &fill)
{
    // A line still being typed is posted first, so its checks apply now and a refusal stops the
    // new line from being added.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    dmdDetil.append();
    fill();
    dmdDetil.post();
}

void TFTransBeli::takeOrder(const QString &NoPO)
{
    // Taking the same order twice would bring in its remaining quantities twice.
    if (m_loadedOrders.contains(NoPO)) {
        ui::Dialogs::warning(u"PO nomor "_s + NoPO + u" sudah ada di pembelian ini"_s);
        return;
    }
    const std::optional<Order> order = loadOrder(connection(), NoPO);
    if (!order)
        return;
    m_loadedOrders << NoPO;
    dbKodeSupp->setReadOnly(false);
    applyDefaultPpn();
    // Written after the default VAT, so the order's own rate and note are the ones that stay.
    takenFromOrder().write(*order, dmdMaster);
    dmdMaster.field(u"TglJT"_s).setValue(workDate());
    dmdMaster.field(u"Valas"_s).setValue(u"IDR"_s);
    dmdMaster.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
    int item = 0;
    const int itemField = dmdDetil.fieldIndex(u"ItemBeli"_s);
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        item = std::max(item, int(db::values::toInteger(dmdDetil.cell(r, itemField))));
    for (const OrderLine &l : order->lines) {
        addLine([&] {
            dmdDetil.field(u"ItemBeli"_s).setValue(++item);
            // Written without a guard, so that the item code triggers itemDefaults and brings the
            // name and the other fields.
            orderLineItem().write(l, dmdDetil); // the item defaults first
            dmdDetil.field(u"NoPO"_s).setValue(NoPO);
            // From here to the end of the lambda the hooks are silent, so the order's unit and
            // price are kept as given. The guard is gone when addLine posts, and the line's total
            // is then computed from these figures.
            const auto filling = fillingLines();
            orderLineFigures().write(l, dmdDetil);
            dmdDetil.field(u"KodeGd"_s).setValue(mainFields().KodeGD);
        });
    }
    // Needed even if the order has no lines, since its VAT rate has changed the header.
    recompute();
}

void TFTransBeli::dbMutasiButtonClick()
{
    if (editMode())
        return;
    TFListMutasiCabang list(this);
    list.showModal();
    if (list.UID.isEmpty())
        return;
    dmdMaster.field(u"UID"_s).setValue(list.UID);
    MutasiExit();
}

// Loads the transfer named in the header's UID: header first, then each line with its item. It
// applies to new purchases only, and replaces whatever lines were in the grid.
void TFTransBeli::MutasiExit()
{
    if (editMode())
        return;
    const QString uid = dmdMaster.field(u"UID"_s).asString().trimmed();
    if (uid.isEmpty()) {
        // Clearing the box drops a loaded transfer together with its lines; an entry made by hand
        // is left alone.
        if (m_transfer)
            resetEntry();
        return;
    }
    m_transfer = true;
    db::Connection &shared = app::Dmodul->dbServer;
    if (!shared.isConnected())
        shared.connect();
    // Only a transfer still marked Belum Terima is found, so one that has already been received
    // gets the same answer as a wrong number.
    db::Query m(shared, u"SELECT TglMutasi, TglJT, NoTrans, Keterangan FROM tr_mutasi_m "
                        "WHERE UID = :u AND Status = 'Belum Terima'"_s);
    m.bind(u"u"_s, uid);
    m.open();
    if (m.isEmpty()) {
        m_transfer = false;
        ui::Dialogs::error(u"Nomer mutasi salah/ Tidak ada data"_s);
        resetEntry();
        return;
    }
    dmdMaster.field(u"TglBeli"_s).setValue(m.field(u"TglMutasi"_s).asDate());
    dmdMaster.field(u"TglJT"_s).setValue(m.field(u"TglJT"_s).asDate());
    dmdMaster.field(u"NoSJ"_s).setValue(m.field(u"NoTrans"_s).asString());
    dmdMaster.field(u"Keterangan"_s).setValue(m.field(u"Keterangan"_s).asString());
    dmdMaster.field(u"UIDMutasi"_s).setValue(uid);
    // Clears the grid, so loading a transfer again doesn't double its lines.
    loadLines(QString());
    const QString gd = mainFields().KodeGD;
    db::Query d(shared, u"SELECT NoItem, KodeBrg, Jml, Satuan, Harga, Konv FROM tr_mutasi_d WHERE UID = :u"_s);
    d.bind(u"u"_s, uid);
    d.open();
    try {
        for (d.first(); !d.eof(); d.next()) {
            const QString code = d.field(u"KodeBrg"_s).asString().trimmed();
            db::Query item(shared, u"SELECT * FROM tm_barang WHERE KodeBrg = :k"_s);
            item.bind(u"k"_s, code);
            item.open();
            // Comes before the line is added: setting KodeBrg below looks the item up in the
            // branch's own tm_barang and refuses an unknown code. An item the shared database
            // lacks is therefore accepted only if the branch has it already.
            if (!item.isEmpty())
                takeItemOver(connection(), code, item, gd);
            const int no = int(d.field(u"NoItem"_s).asInteger());
            addLine([&] {
                dmdDetil.field(u"KodeBrg"_s).setValue(code);
                const auto filling = fillingLines();
                // Both numbers start as the transfer's line number. ItemBeli may change when the
                // save numbers the lines, while ItemMutasi goes on pointing to the transfer line.
                dmdDetil.field(u"ItemBeli"_s).setValue(no);
                dmdDetil.field(u"UIDMutasi"_s).setValue(uid);
                dmdDetil.field(u"ItemMutasi"_s).setValue(no);
                dmdDetil.field(u"Jml"_s).setValue(d.field(u"Jml"_s).asFloat());
                dmdDetil.field(u"Satuan"_s).setValue(d.field(u"Satuan"_s).asString());
                dmdDetil.field(u"Harga"_s).setValue(d.field(u"Harga"_s).asCurrency());
                dmdDetil.field(u"Konv"_s).setValue(d.field(u"Konv"_s).asFloat());
                dmdDetil.field(u"Disc"_s).setValue(0.0);
                dmdDetil.field(u"KodeGd"_s).setValue(gd);
            });
        }
    } catch (...) {
        // A failure halfway leaves the lines added so far in the grid, so the locks are set here
        // as well, and the shared connection is closed before the error goes on.
        setTransferLocks(true);
        shared.disconnect();
        throw;
    }
    recompute();
    setTransferLocks(true);
    shared.disconnect();
}

void TFTransBeli::dbKodeBrgButtonClick()
{
    if (m_transfer)
        return;
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    // Decides which line gets the item: the one being typed if there is one, else the current
    // line, or a new line when the grid is empty.
    if (dmdDetil.state() == db::Dataset::State::Browse) {
        if (dmdDetil.isEmpty())
            dmdDetil.append();
        else
            dmdDetil.edit();
    }
    dmdDetil.field(u"KodeBrg"_s).setValue(list.KodeBrg);
    // The chosen item is a line at once: the grid shows posted lines only.
    dmdDetil.post();
}

void TFTransBeli::dbNoBeliButtonClick()
{
    if (!editMode())
        return;
    TFlistPembelian list(this);
    list.showModal();
    if (list.NoBeliTerpilih.isEmpty())
        return;
    openPurchase(list.NoBeliTerpilih);
}

// Loads a stored purchase and settles what may be done with it. Both buttons are switched off
// first and come back only for an approved edit, so every early return and every error leaves the
// purchase view-only.
void TFTransBeli::openPurchase(const QString &number)
{
    // The request followed for the previous purchase must go first; its answer would enable the
    // buttons for this one.
    m_editRequest.reset();
    const QString status = todaysApproval(connection(), number);
    btnSimpan->setEnabled(false);
    btnHapus->setEnabled(false);
    db::Query h(connection(), u"SELECT (SELECT SUM(IFNULL(Total,0)) FROM tr_beli_d WHERE NoBeli=a.NoBeli) Subtotal, a.*, "
                              "b.NamaSupp, b.Alamat, b.Kota FROM tr_beli_m a LEFT JOIN tm_supplier b ON "
                              "b.KodeSupp=a.KodeSupp WHERE NoBeli=:NoBeli"_s);
    h.bind(u"NoBeli"_s, number);
    {
        const auto filling = fillingLines();
        dmdMaster.cancel();
        dmdMaster.clear();
        h.open();
        dmdMaster.append();
        for (int i = 0; i < dmdMaster.fieldCount(); ++i) {
            const QString f = dmdMaster.fieldName(i);
            if (!h.isEmpty() && h.hasField(f))
                dmdMaster.field(i).setValue(h.field(f).value());
        }
    }
    if (h.isEmpty()) {
        newHeader();
        // The number stays in its box for another try.
        dmdMaster.field(u"NoBeli"_s).setValue(number);
        return;
    }
    // Taken from the stored row, not from the box: headerRow saves under this number even if the
    // box is typed over later.
    m_loadedNumber = dmdMaster.field(u"NoBeli"_s).asString();
    loadLines(number);
    m_loadedOrders.clear();
    dbKodeSupp->setEnabled(false);
    btnKodeSupp->setEnabled(false);
    dmdDetil.first();
    // The first line's warehouse stands for the whole purchase; a purchase without lines hands an
    // empty code to the gate.
    const QString firstGd = dmdDetil.isEmpty() ? QString() : current(dmdDetil, u"KodeGd"_s).toString();
    const EditGate gate = editGate(firstGd, mainFields().KodeGD, paymentCount(connection(), number), status);
    switch (gate) {
    case EditGate::OtherWarehouse:
        dbNoBeli->clear();
        newHeader();
        ui::Dialogs::warning(u"Tidak boleh melakukan edit, karena gudang tidak sama!"_s);
        return;
    // Returns without following a request, so no approval can enable the buttons once a payment
    // exists.
    case EditGate::HasPayments:
        ui::Dialogs::warning(u"Tidak dapat edit no pembelian ini karena sudah ada pembayaran!!!!!"_s);
        return;
    case EditGate::Approved:
        btnSimpan->setEnabled(true);
        btnHapus->setEnabled(true);
        break;
    case EditGate::AskApproval:
        // Whatever the answer, followEditRequest runs afterwards, so a request that already exists
        // for today is followed even when the user declines here.
        if (ui::Dialogs::confirm(u"Edit Data saat ini hanya dapat digunakan untuk melihat data saja, Apakah anda ingin "
                                 "merubah data (Perlu APPROVAL Admin)?"_s))
            raiseEditRequest(connection(), number, app::Dmodul->UserId);
        break;
    }
    followEditRequest(number);
}

// Watches today's newest request for the purchase and switches Save and Hapus with its state.
// Without a request there is nothing to watch, and the buttons stay as openPurchase left them.
void TFTransBeli::followEditRequest(const QString &number)
{
    QString uid;
    todaysApproval(connection(), number, &uid);
    if (uid.isEmpty())
        return;
    app::TTransaction t = editedPurchase().read(dmdMaster);
    t.NoTransaksi = number;
    m_editRequest = std::make_unique<app::TApproval>(u"ApprovalBE"_s, connection(), m_tasks, t,
                                                     app::TApprovalType::atEditPembelian, app::TPrivilegeSet{},
                                                     app::Dmodul->UserId, QString(), QString());
    // Makes a handler for a fixed state: buttons(false) serves a pending request and buttons(true)
    // an approved one.
    const auto buttons = [this](bool on) {
        return [this, on](app::TApproval &) {
            btnSimpan->setEnabled(on);
            btnHapus->setEnabled(on);
        };
    };
    m_editRequest->OnPendingRequest = buttons(false);
    m_editRequest->OnApprove = buttons(true);
    m_editRequest->OnCancel = [](app::TApproval &) {
        ui::Dialogs::information(u"Approval transaksi ini dibatalkan.\rProses simpan tidak bisa dilanjutkan."_s);
    };
    // The handlers are set before the request is named and checking starts, so no answer can
    // arrive while they are missing.
    m_editRequest->SetUID(uid);
    m_editRequest->StartChecking(10000);
}

void TFTransBeli::pollApproval()
{
    if (m_editRequest)
        m_editRequest->pollTimer();
}

// Gathers the header as shown, including values not yet posted, under their field names.
Row TFTransBeli::headerRow()
{
    Row row;
    for (int i = 0; i < dmdMaster.fieldCount(); ++i)
        row[dmdMaster.fieldName(i)] = dmdMaster.currentValue(i);
    // An edit saves the purchase it loaded, whatever was typed over its number.
    if (editMode())
        row[u"NoBeli"_s] = m_loadedNumber.isEmpty() ? QVariant() : QVariant(m_loadedNumber);
    return row;
}

std::vector<Row> TFTransBeli::lineRows(bool withEmpty)
{
    std::vector<Row> rows;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        Row row;
        for (int i = 0; i < dmdDetil.fieldCount(); ++i)
            row[dmdDetil.fieldName(i)] = dmdDetil.cell(r, i);
        if (withEmpty || !row.value(u"KodeBrg"_s).toString().trimmed().isEmpty())
            rows.push_back(row);
    }
    return rows;
}

ScriptOptions TFTransBeli::scriptOptions()
{
    ScriptOptions o;
    o.editMode = editMode();
    o.koneksiinternet = mainFields().koneksiinternet;
    o.sharedDatabase = app::Dmodul->sharedDatabase;
    o.pickerDate = dmdMaster.field(u"TglBeli"_s).asDate();
    // The text follows the header's current Nilai, so recompute must have run before the options
    // are taken.
    o.NilaiText = report::formatValue(QVariant::fromValue(dmdMaster.field(u"Nilai"_s).asCurrency()), u"#,##0.00"_s);
    return o;
}

// Saves in a fixed order: commit the boxes, check the header, settle the open line, drop empty
// lines, recompute, then hand rows to savePurchase. The later steps rely on the earlier ones,
// above all on grid rows and handed-over lines having the same index.
void TFTransBeli::btnSimpanClick()
{
    m_binder.commitAll();
    const OutcomeEntries entries{.number = dbNoBeli,
                                 .grid = GridDetil,
                                 .warehouse = nullptr,
                                 .field = [this](const QString &f) { return m_binder.widgetFor(f); },
                                 .line = [this](int line) { dmdDetil.moveTo(line); }};
    if (!showOutcome(checkPurchaseHeader(headerRow(), editMode(), dbNoBeli->text()), entries))
        return;
    // An open line is kept only if it has an item and a total above 0; otherwise it is discarded,
    // so a half-typed last line doesn't block the save.
    if (dmdDetil.state() != db::Dataset::State::Browse) {
        if (!current(dmdDetil, u"KodeBrg"_s).toString().trimmed().isEmpty()
            && db::values::toCurrency(current(dmdDetil, u"total"_s)) > db::Currency())
            dmdDetil.post();
        else
            dmdDetil.cancel();
    }
    // Empty lines (a transfer's trailing one) are left out.
    {
        const auto filling = fillingLines();
        // Runs from the bottom up, because removing a row moves the later ones forward; those have
        // been looked at already.
        for (int r = dmdDetil.recordCount() - 1; r >= 0; --r) {
            if (dmdDetil.cell(r, dmdDetil.fieldIndex(u"KodeBrg"_s)).toString().trimmed().isEmpty()) {
                dmdDetil.moveTo(r);
                dmdDetil.remove();
            }
        }
    }
    recompute();
    // The form shows what is stored: the number (a number drawn by a failed
    // attempt stays in the header and is used again) and the lines' numbers.
    const ShownPurchase shown = [this](Row &header, std::vector<Row> &lines, ScriptOptions &options) {
        dbNoSJ->setReadOnly(false);
        for (const char *f : {"NoBeli", "TransBeli", "Valas", "ExRate"})
            dmdMaster.field(QString::fromLatin1(f)).setValue(header.value(QString::fromLatin1(f)));
        for (int r = 0; r < dmdDetil.recordCount(); ++r) {
            dmdDetil.moveTo(r);
            dmdDetil.edit();
            // Row r of the grid is taken to be lines[r]. That holds because lines without an item
            // were removed above and nothing is added in between.
            for (const char *f : {"ItemBeli", "NoBeli", "TransBeli"})
                dmdDetil.field(QString::fromLatin1(f)).setValue(lines[size_t(r)].value(QString::fromLatin1(f)));
            dmdDetil.post();
        }
        // Posting the lines worked out their totals again, so the header is renewed and everything
        // is read back: what the script stores is then exactly what the form holds.
        recompute();
        header = headerRow();
        lines = lineRows();
        options = scriptOptions();
    };
    app::DocumentSaveResult result;
    try {
        result = savePurchase(connection(), headerRow(), lineRows(), m_transBeli, scriptOptions(), shown, &m_drawn);
    } catch (...) {
        dbKodeSupp->setReadOnly(false);
        throw;
    }
    if (!showOutcome(result, entries))
        return;
    // Skipped when an earlier attempt had already stored the purchase, as the result then says so
    // itself.
    if (!result.storedBefore)
        ui::Dialogs::information(u"Proses simpan pembelian no "_s + m_transBeli + u"-"_s + result.number
                                 + u" berhasil!"_s);
    if (editMode()) {
        // Read before resetEntry, which empties the box. Opening the purchase again shows it as
        // stored and puts it through the edit gate once more.
        const QString shownNumber = dbNoBeli->text().trimmed();
        resetEntry();
        dbNoBeli->setText(shownNumber);
        openPurchase(shownNumber);
    } else {
        resetEntry();
    }
}

// One button for two jobs: with more than one line it deletes the current line, otherwise the
// whole purchase. A taken-over transfer can't be cut down, so it does nothing there.
void TFTransBeli::btnHapusClick()
{
    if (m_transfer)
        return;
    GridDetil->commitEdit();
    if (lineRows().size() > 1)
        deleteLine();
    else
        deletePurchase();
}

void TFTransBeli::deleteLine()
{
    // Changes not yet posted are dropped, so the question and the script use the line as it last
    // stood.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.cancel();
    const QString item = current(dmdDetil, u"ItemBeli"_s).toString();
    if (!ui::Dialogs::confirm(u"Hapus detail pembelian No "_s + item + u"?"_s, {}, ui::Buttons::OkCancel))
        return;
    // Only a line loaded from the database needs the delete script; one added in the form is
    // simply removed from the grid.
    const bool storedLine = !current(dmdDetil, u"OldItemBeli"_s).isNull()
                            && db::values::toInteger(current(dmdDetil, u"OldItemBeli"_s)) > 0;
    if (editMode() && storedLine) {
        Row line;
        for (int i = 0; i < dmdDetil.fieldCount(); ++i)
            line[dmdDetil.fieldName(i)] = dmdDetil.currentValue(i);
        std::vector<Row> remaining;
        const int at = dmdDetil.recNo();
        for (const Row &r : lineRows())
            if (r.value(u"IDBeli"_s) != line.value(u"IDBeli"_s))
                remaining.push_back(r);
        Row header = headerRow();
        header[u"NoBeli"_s] = dbNoBeli->text().trimmed();
        app::DocumentScript script(connection(), u"simpan_pembelian.sql"_s, app::ScriptEnvironment::current());
        buildLineDelete(script, header, line, remaining, scriptOptions());
        // Runs before the line leaves the grid: if the script throws, the line is still shown.
        script.run();
        // Goes back to the remembered row, so that the removal below hits the line that was
        // deleted.
        dmdDetil.moveTo(at);
    }
    dmdDetil.remove();
    rebuildLoadedOrders();
}

// Deletes the stored purchase shown in the box. A new purchase has nothing stored, so nothing
// happens there.
void TFTransBeli::deletePurchase()
{
    if (!editMode())
        return;
    const QString number = dbNoBeli->text().trimmed();
    if (number.isEmpty())
        return;
    // Counted again at this point, since a payment may have been entered after the purchase was
    // opened.
    if (paymentCount(connection(), number) > 0) {
        ui::Dialogs::warning(u"Tidak dapat hapus no pembelian ini karena sudah ada pembayaran!!!!!"_s);
        return;
    }
    if (!ui::Dialogs::confirm(u"Hapus transaksi pembelian No "_s + number + u"?"_s, {}, ui::Buttons::OkCancel))
        return;
    Row header = headerRow();
    header[u"NoBeli"_s] = number;
    app::ScriptEnvironment env = app::ScriptEnvironment::current();
    env.debugCopy = false; // the whole delete writes no debug copy
    app::DocumentScript script(connection(), u"simpan_pembelian.sql"_s, env);
    buildDelete(script, header, lineRows(), scriptOptions());
    script.run();
    resetEntry();
    rebuildLoadedOrders();
}

// The orders of the lines left in the grid, each once; an empty one counts.
void TFTransBeli::rebuildLoadedOrders()
{
    // Built again from the remaining lines, because several lines can share an order: of lines A,
    // A and B, deleting one A keeps A listed, and deleting both lets order A be loaded again.
    m_loadedOrders.clear();
    const int f = dmdDetil.fieldIndex(u"NoPO"_s);
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        const QString no = dmdDetil.cell(r, f).toString();
        if (!m_loadedOrders.contains(no))
            m_loadedOrders << no;
    }
}

} // namespace purchasing
