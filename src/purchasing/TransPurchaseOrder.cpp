/*
 * Entry form for purchase orders, used both to make a new order and to change or delete a stored
 * one. The header sits in dmdMaster and the lines in dmdDetil; bound widgets and the grid edit
 * these tables, and order() turns them into the PurchaseOrder that is checked and saved. Field and
 * post handlers on dmdDetil work out line figures, then recompute() carries them into the header.
 * When the form itself writes lines it raises the filling flag, so that those handlers stay quiet.
 * A line still being edited has to be posted with postPendingLine() before the order is saved or
 * compared.
 */
#include "purchasing/TransPurchaseOrder.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/LineTyping.h"
#include "app/MainFields.h"
#include "app/Umum.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/PickedNumber.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "purchasing/ListPurchaseOrder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// Field names of the lines, used for the grid columns, the figure mapping and the comparisons in
// detilFieldChanged(), so one spelling serves them all.
const QString kItemPO = u"ItemPO"_s;
const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kKonv = u"Konv"_s;
const QString kHarga = u"Harga"_s;
const QString kDisc = u"Disc"_s;
const QString kTipeDisc = u"TipeDisc"_s;
const QString kDiscPersen = u"DiscPersen"_s;
const QString kDiscRp = u"DiscRp"_s;
const QString kTotal = u"Total"_s;
const QString kDiterima = u"Diterima"_s;

using app::mainFields;

// The folder of the program file, where "Report/CetakPOBeli.rtm" replaces
// the built-in layout.
using app::programFolder;

using app::isSuperUser;

// A line of the lines; an empty factor counts as 1.
PurchaseOrderLine lineAt(const db::MemTable &t, int row)
{
    // Null is tested on the cell and not on l.Konv, because a plain number cannot tell an empty
    // factor from a real one. Only null becomes 1; a stored 0 is not replaced here.
    PurchaseOrderLine l;
    PurchaseOrderLineTable().readRow(t, row, l);
    if (t.cell(row, t.fieldIndex(kKonv)).isNull())
        l.Konv = 1.0;
    return l;
}

// The figures a line's discount and price give it.
const db::Mapping<PurchaseOrderLine> &lineFigures()
{
    using L = PurchaseOrderLine;
    // Built once, on the first call. It lists just the three computed fields, so writing a line
    // back through it leaves quantity, price and the typed discount alone.
    static const db::Mapping<L> m({{kDiscPersen, &L::DiscPersen}, {kDiscRp, &L::DiscRp}, {kTotal, &L::Total}});
    return m;
}

// The order's figures the lines give it.
const db::Mapping<PurchaseOrder> &orderTotals()
{
    using O = PurchaseOrder;
    // PPN is missing from the list because it is the rate the user enters, an input of the
    // computation; PPNRps is the amount that comes out of it.
    static const db::Mapping<O> m(
        {{u"SubTotal"_s, &O::SubTotal}, {u"PPNRps"_s, &O::PPNRps}, {u"Nilai"_s, &O::Nilai}});
    return m;
}

// What the user can change, as one text: an order whose text differs from
// the one loaded holds unsaved changes.
QString stateText(const PurchaseOrder &o)
{
    // The totals are left out because they follow from the lines and the PPN rate. Line order
    // counts: the same two items swapped give a different text.
    QStringList parts{o.KodeSupp, o.TglPO.toString(Qt::ISODate), QString::number(o.PPN), o.Keterangan, o.CabangPO,
                      o.NomorPO, o.TglRealisasi.toString(Qt::ISODate)};
    for (const PurchaseOrderLine &l : o.lines)
        parts << l.KodeBrg << QString::number(l.Jml) << l.Harga.toSql() << QString::number(l.Disc) << l.TipeDisc;
    // A control character separates the parts so that neighbouring values cannot run together: "A"
    // and "BC" would otherwise give the same text as "AB" and "C".
    return parts.join(u'\x1f');
}

} // namespace

TFTransPurchaseOrder::TFTransPurchaseOrder(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    // The fields must exist first: build() attaches the grid and the binder to these tables, and
    // newHeader() sets header fields by name.
    PurchaseOrderHeaderTable().defineFields(dmdMaster);
    PurchaseOrderLineTable().defineFields(dmdDetil);
    // A field change updates the figures of the line being edited, a post settles the line and
    // then the order totals, and a delete needs the totals alone.
    dmdDetil.onFieldChange = [this](db::MemTable &, int field) { detilFieldChanged(field); };
    dmdDetil.afterPost = [this](db::MemTable &) { detilAfterPost(); };
    dmdDetil.afterDelete = [this](db::MemTable &) { recompute(); };
    build();
    newHeader();
}

TFTransPurchaseOrder::~TFTransPurchaseOrder()
{
    // dmdDetil is a member and is destroyed before the QWidget base deletes its child widgets.
    // Without this the grid would outlive the table it points to.
    GridDetil->setDataset(nullptr);
}

bool TFTransPurchaseOrder::editMode() const
{
    // Read from the shared main fields on each call; the form keeps no copy, so a change of
    // StatusPO takes effect at once.
    return mainFields().StatusPO == u"Edit";
}

void TFTransPurchaseOrder::build()
{
    setObjectName(u"FTransPurchaseOrder"_s);
    setWindowTitle(u"Transaksi Purchase Order Grosir"_s);
    lblJudul = ui::heading(this, u"lblJudul"_s, u"Transaksi Purchase Order Pembelian"_s);

    // Supplier.
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid supplier;
    // Rows added from here on land in this group, until the next into() names another.
    rows.into(supplier);
    dbKodeSupp = rows.add<QLineEdit>(u"Kode*"_s, u"dbKodeSupp"_s,
                                     {.field = u"KodeSupp"_s, .width = 11,
                                      .pick = {.open = [this] { btnKodeSuppClick(); }, .button = u"btnKodeSupp"_s},
                                      .leave = [this] { KodeSuppChanged(); }});
    btnKodeSupp = rows.pickButton(dbKodeSupp);
    lNamaSupp = ui::make<QLabel>(this, u"lNamaSupp"_s);
    lAlamat = ui::make<QLabel>(this, u"lAlamat"_s);
    lKota = ui::make<QLabel>(this, u"lKota"_s);
    supplier.row(u"Nama"_s, lNamaSupp).row(u"Alamat"_s, lAlamat).row(u"Kota"_s, lKota);
    QGroupBox *gbSupplier = ui::group(this, u"Supplier"_s, supplier.layout());

    // The order; its number is an entry of edit mode only.
    ui::FieldGrid trans;
    rows.into(trans);
    lblF1 = ui::make<QLabel>(this, u"lblF1"_s);
    lblF1->setText(u"F1"_s);
    dbNoPo = rows.add<QLineEdit>(u"No. P. Order*"_s, u"dbNoPo"_s,
                                 {.field = u"NoPO"_s,
                                  .width = 12,
                                  .length = PurchaseOrderHeaderTable().size(u"NoPO"_s),
                                  .pick = {.open = [this] { btnNoPoClick(); }, .button = u"btnNoPo"_s},
                                  .enter =
                                      [this] {
                                          EditNoPo();
                                          GridDetil->setFocus();
                                      },
                                  .beside = {lblF1}});
    lblNoPo = rows.caption(dbNoPo);
    lblNoPo->setObjectName(u"lblNoPo"_s);
    btnNoPo = rows.pickButton(dbNoPo);
    dbTglPO = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglPO"_s, {.field = u"TglPO"_s, .beside = {new QLabel(u"PB"_s, this)}});
    // The empty first choice lets an order carry no branch.
    dbCabangPO = rows.add<QComboBox>(u"Cabang"_s, u"dbCabangPO"_s,
                                     {.field = u"CabangPO"_s, .items = QStringList{QString()} + cabangPOList()});
    dbNomorPO = rows.add<QLineEdit>(u"No PO Cab."_s, u"dbNomorPO"_s, {.field = u"NomorPO"_s, .width = 20});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});
    cbRealisasi = rows.check(u"Realisasi PO"_s, u"cbRealisasi"_s);
    // clicked() comes from the user only. The setChecked() calls in openOrder() and resetForm() do
    // not emit it, so showing an order never runs the handler that changes the date.
    connect(cbRealisasi, &QCheckBox::clicked, this, ui::guarded([this] { cbRealisasiClick(); }));
    dbTglRealisasi = rows.add<ui::DateEdit>(QString(), u"dbTglRealisasi"_s, {.field = u"TglRealisasi"_s, .sameRow = true});
    QGroupBox *gbTrans = ui::group(this, u"Transaksi"_s, trans.layout());

    auto *top = new QHBoxLayout;
    top->addWidget(gbSupplier, 1);
    top->addWidget(gbTrans, 1);

    // The lines.
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    GridDetil->setColumns({ui::Column(kItemPO, u"No"_s, 4), ui::Column(kKodeBrg, u"KodeBrg"_s, 15).editable(),
                           ui::Column(kNamaBrg, u"NamaBrg"_s, 35), ui::Column(kJml, u"Jml"_s, 9, u"#,##0.00"_s).editable(),
                           ui::Column(kSatuan, u"Satuan"_s, 8), ui::Column(kHarga, u"Harga"_s, 13, u"#,##0.00"_s).editable(),
                           ui::Column(kDisc, u"Disc"_s, 9, u"#,##0.00"_s).editable(),
                           ui::Column(kTipeDisc, u"TipeDisc"_s, 8).editable().choices([] { return QStringList{kPersen, kRupiah}; }),
                           ui::Column(kTotal, u"Total"_s, 14, u"#,##0.00"_s)});
    btnKodeBrg = ui::button(this, u"- List Kode Barang"_s, u"btnKodeBrg"_s, [this] { btnKodeBrgClick(); });
    // Without focus of its own the button leaves the grid focused when clicked, so the picked item
    // goes to the line the user was on.
    btnKodeBrg->setFocusPolicy(Qt::NoFocus);

    rows.follow(GridDetil);

    // The totals.
    ui::FieldGrid foot;
    rows.into(foot);
    dbSubTotal = rows.add<QLineEdit>(u"Total"_s, u"dbSubTotal"_s,
                                     {.field = u"SubTotal"_s, .format = ui::Format::TwoDecimals, .width = 16, .readOnly = true});
    // The rate is the one editable figure here; leaving the box recomputes the three read-only
    // ones around it.
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::TwoDecimals, .width = 6, .leave = [this] { recompute(); }});
    dbPPNRps = rows.add<QLineEdit>(QString(), u"dbPPNRps"_s,
                                   {.field = u"PPNRps"_s, .format = ui::Format::TwoDecimals, .width = 16, .readOnly = true, .sameRow = true});
    dbNilai = rows.add<QLineEdit>(u"Grand Total"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = ui::Format::TwoDecimals, .width = 16, .readOnly = true});
    m_binder.limitTo(PurchaseOrderHeaderTable());
    GridDetil->limitTo(PurchaseOrderLineTable());
    auto *footRow = new QHBoxLayout;
    footRow->addWidget(btnKodeBrg, 0, Qt::AlignTop);
    footRow->addStretch();
    footRow->addLayout(foot.layout());

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    // Qt emits customContextMenuRequested only under this policy; with the default one the right
    // click would not reach btnCetakDesign().
    btnCetak->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnCetak, &QWidget::customContextMenuRequested, this, ui::guarded([this] { btnCetakDesign(); }));
    btnHapusSemua = ui::button(this, u"&Hapus Semua"_s, u"btnHapusSemua"_s, [this] { btnHapusSemuaClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(footRow);
    layout->addLayout(ui::buttonBar({btnKeluar, btnSimpan, btnHapus, btnCetak, btnHapusSemua}));

    // The function keys click the buttons that name them (F8, F9, F10).
    keys().bindButtons();
    keys().keepEnter(GridDetil);
    // The first action inserts a line before the current one, the second appends one at the end.
    bindOwnLineKeys(GridDetil, dmdDetil, kKodeBrg, [this] { TambahBaris(true); }, [this] { TambahBaris(false); });
    connect(GridDetil, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::message(message); });
}

void TFTransPurchaseOrder::FormShow()
{
    const bool edit = editMode();
    showInEditMode({lblNoPo, dbNoPo, btnNoPo, lblF1}, edit);
    // In edit mode this opens the order in m_noPO again if there is one; otherwise the form starts
    // empty. Focus is set afterwards, on the number box in edit mode and on the supplier code for
    // a new order, where the number box is hidden.
    resetForm();
    (edit ? static_cast<QWidget *>(dbNoPo) : static_cast<QWidget *>(dbKodeSupp))->setFocus();
}

void TFTransPurchaseOrder::newHeader()
{
    // A pending edit is dropped before the table is cleared. The new row is appended and not
    // posted, so the widgets and the setValue() calls below can write to it directly.
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    dmdMaster.field(u"TglPO"_s).setValue(ui::Clock::today());
    dmdMaster.field(u"PPN"_s).setValue(0.0);
    // The amounts start as zero rather than null, so that an empty order shows figures.
    for (const char *f : {"PPNRps", "SubTotal", "Nilai"})
        dmdMaster.field(QString::fromLatin1(f)).setValue(db::Currency());
}

void TFTransPurchaseOrder::resetForm()
{
    // A number drawn for the previous order must not be carried over to the next one.
    m_drawn.forget();
    if (!editMode())
        m_noPO.clear();
    // openOrder() does the whole job when it succeeds, so the block below runs for a new order,
    // for edit mode with nothing chosen, and for an order that can no longer be found.
    if (m_noPO.isEmpty() || !openOrder(m_noPO)) {
        m_noPO.clear();
        dbNoPo->clear();
        newHeader();
        dmdDetil.cancel();
        dmdDetil.clear();
        showSupplier();
        cbRealisasi->setChecked(false);
        dbTglRealisasi->setEnabled(false);
        recompute();
        // Taken last, once the default date and the recomputed figures are in place, so that the
        // defaults themselves do not count as changes.
        m_loadedState = stateText(order());
    }
}

bool TFTransPurchaseOrder::openOrder(const QString &noPO)
{
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    if (!PurchaseOrderHeaderTable().load(connection(), {noPO}, dmdMaster)) {
        newHeader();
        return false;
    }
    m_noPO = noPO;
    // A loaded order keeps its date.
    loadLines(noPO);
    showSupplier();
    // The date alone records realisation; the check box is not bound to a field and has to be set
    // from it. Null means not realised and also disables the date box.
    const bool realised = !dmdMaster.field(u"TglRealisasi"_s).isNull();
    cbRealisasi->setChecked(realised);
    dbTglRealisasi->setEnabled(realised);
    // The snapshot has to follow loadLines(), as its text includes the lines.
    m_loadedState = stateText(order());
    return true;
}

void TFTransPurchaseOrder::loadLines(const QString &noPO)
{
    dmdDetil.cancel();
    dmdDetil.clear();
    db::Query q(connection(), u"select * from tr_pobeli_d where NoPO=:NoPO order by ItemPO"_s);
    q.bind(u"NoPO"_s, noPO);
    q.open();
    {
        // While this is held, detilFieldChanged() returns at once. Otherwise setting KodeBrg would
        // call fillItem(), which replaces the stored quantity, price and discount with the item's
        // defaults.
        const auto filling = fillingLines();
        for (q.first(); !q.eof(); q.next()) {
            dmdDetil.append();
            for (int i = 0; i < dmdDetil.fieldCount(); ++i) {
                const QString name = dmdDetil.fieldName(i);
                // The query returns whatever columns the table has; only those the form also
                // defines are copied, and a field without a column stays as append() left it.
                if (q.fieldIndex(name) >= 0)
                    dmdDetil.field(name).setValue(q.field(name).value());
            }
            dmdDetil.post();
        }
    }
    // Posting leaves the cursor on the last line, so it is brought back to the first.
    if (!dmdDetil.isEmpty())
        dmdDetil.moveTo(0);
    // The posts above were made while filling and so triggered no totals; one pass here covers
    // them. The header totals therefore come from the lines and not from the stored amounts.
    recompute();
}

void TFTransPurchaseOrder::showSupplier()
{
    const QString code = dmdMaster.field(u"KodeSupp"_s).asString().trimmed();
    // These stay empty for a blank or unknown code, which clears the labels instead of leaving the
    // previous supplier's name on screen.
    QString nama, alamat, kota;
    if (!code.isEmpty()) {
        db::Query q(connection(), u"select NamaSupp, Alamat, Kota from tm_supplier where KodeSupp=:KodeSupp"_s);
        q.bind(u"KodeSupp"_s, code);
        q.open();
        if (!q.isEmpty()) {
            nama = q.field(u"NamaSupp"_s).asString();
            alamat = q.field(u"Alamat"_s).asString();
            kota = q.field(u"Kota"_s).asString();
        }
    }
    lNamaSupp->setText(nama);
    lAlamat->setText(alamat);
    lKota->setText(kota);
}

void TFTransPurchaseOrder::KodeSuppChanged()
{
    showSupplier();
}

void TFTransPurchaseOrder::btnKodeSuppClick()
{
    masterdata::TFlistSupplier list(this);
    list.showModal();
    if (list.KodeSupp.isEmpty())
        return;
    // Setting the field from code is not the same as leaving the code box, so the supplier's
    // details are fetched explicitly afterwards.
    dmdMaster.field(u"KodeSupp"_s).setValue(list.KodeSupp);
    showSupplier();
}

void TFTransPurchaseOrder::btnNoPoClick()
{
    if (!editMode())
        return;
    const QString number =
        masterdata::pickedNumber(this, &TFlistPurchaseOrder::Dipilih, &TFlistPurchaseOrder::NoPOTerpilih);
    // An empty number means nothing was chosen, and the order on screen stays.
    if (!number.isEmpty())
        openNumber(number);
}

void TFTransPurchaseOrder::EditNoPo()
{
    openNumber(dbNoPo->text().trimmed());
}

void TFTransPurchaseOrder::openNumber(const QString &no)
{
    if (no.isEmpty())
        return;
    if (!openOrder(no)) {
        // The number stays in its box for another try.
        dmdMaster.field(u"NoPO"_s).setValue(no);
        ui::Dialogs::warning(u"PO nomor %1 tidak ditemukan ..!"_s.arg(no));
    }
}

void TFTransPurchaseOrder::cbRealisasiClick()
{
    // Unticking erases the date, so ticking again gives today's date and not the one that was
    // there before. A date already present when the box is ticked is kept.
    dbTglRealisasi->setEnabled(cbRealisasi->isChecked());
    if (!cbRealisasi->isChecked())
        dmdMaster.field(u"TglRealisasi"_s).setValue(QVariant());
    else if (dmdMaster.field(u"TglRealisasi"_s).isNull())
        dmdMaster.field(u"TglRealisasi"_s).setValue(ui::Clock::today());
}

// --- lines -------------------------------------------------------------------

void TFTransPurchaseOrder::btnKodeBrgClick()
{
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    app::enterPicked(dmdDetil, kKodeBrg, list.KodeBrg);
    GridDetil->setFocus();
}

void TFTransPurchaseOrder::TambahBaris(bool before)
{
    // The line in progress is finished first, so that it is posted or dropped before the cursor
    // moves to the new one.
    postPendingLine();
    // Posted while filling: the drop of a line without an item waits for
    // the line's own edits, and the save leaves it out.
    {
        const auto filling = fillingLines();
        before ? dmdDetil.insert() : dmdDetil.append();
        dmdDetil.post();
    }
    // Column 1 is KodeBrg, the second entry given to setColumns() in build(). Moving the columns
    // means changing this index too.
    GridDetil->view()->setCurrentIndex(GridDetil->model()->index(dmdDetil.recNo(), 1));
}

void TFTransPurchaseOrder::fillItem(const QString &code)
{
    db::Query q(connection(), u"select NamaBrg, Satuan, HargaAvg from tm_barang where KodeBrg=:KodeBrg"_s);
    q.bind(u"KodeBrg"_s, code);
    q.open();
    // No such item: the code is refused when typed; the cell keeps it for
    // correction and the line stays as it was.
    if (q.isEmpty())
        throw db::Error::usage(u"Kode Barang "_s + code + u", Tidak Ada di Master Barang ..!"_s);
    // Raised only after the lookup succeeded, so a refused code changes nothing else. It keeps the
    // writes below from running the discount computation on a half-filled line. Entering another
    // code on an existing line also resets its quantity to 1 and its discount to 0.
    const auto filling = fillingLines();
    dmdDetil.field(kNamaBrg).setValue(q.field(u"NamaBrg"_s).asString());
    dmdDetil.field(kJml).setValue(1.0);
    dmdDetil.field(kSatuan).setValue(q.field(u"Satuan"_s).asString());
    dmdDetil.field(kKonv).setValue(1.0);
    dmdDetil.field(kHarga).setValue(QVariant::fromValue(q.field(u"HargaAvg"_s).asCurrency()));
    dmdDetil.field(kTipeDisc).setValue(kPersen);
    dmdDetil.field(kDisc).setValue(0.0);
    dmdDetil.field(kDiscPersen).setValue(0.0);
    // Total is not set here; detilAfterPost() finds that it differs from the line's value and
    // writes it when the line is posted.
    dmdDetil.field(kDiscRp).setValue(QVariant::fromValue(db::Currency()));
}

void TFTransPurchaseOrder::detilFieldChanged(int field)
{
    if (isFilling())
        return;
    const QString name = dmdDetil.fieldName(field);
    if (name == kKodeBrg) {
        const QString code = dmdDetil.field(kKodeBrg).asString().trimmed();
        // An emptied code looks up nothing; detilAfterPost() removes such a line when it is
        // posted.
        if (!code.isEmpty())
            fillItem(code);
        return;
    }
    // The discount follows its figure, its type and the price.
    if (name != kDisc && name != kTipeDisc && name != kHarga && name != kJml)
        return;
    // The line as it is being edited.
    PurchaseOrderLine l = PurchaseOrderLineTable().read(dmdDetil);
    // Same rule as in lineAt(), but taken from the row under edit, which may hold values not
    // posted yet.
    if (current(dmdDetil, kKonv).isNull())
        l.Konv = 1.0;
    // The discount is brought up to date before the total is taken, so that both are written back
    // from the same state of the line.
    l.applyDiscount();
    l.Total = l.value();
    const auto filling = fillingLines();
    lineFigures().write(l, dmdDetil);
}

void TFTransPurchaseOrder::detilAfterPost()
{
    // Posts made by the form itself end here. That includes the one further down, which would
    // otherwise call this handler again from within itself.
    if (isFilling() || m_dropping.isUp())
        return;
    // A line without an item does not stay.
    if (dmdDetil.field(kKodeBrg).asString().trimmed().isEmpty()) {
        // Held during the removal so that a post it may cause is ignored. The removal itself
        // reaches recompute() through afterDelete.
        const auto dropping = m_dropping.raise();
        dmdDetil.remove();
        return;
    }
    const PurchaseOrderLine l = lineAt(dmdDetil, dmdDetil.recNo());
    // The line is reopened only when its total is out of date, for example after fillItem(), which
    // leaves Total alone.
    if (l.value() != l.Total) {
        const auto filling = fillingLines();
        dmdDetil.edit();
        dmdDetil.field(kTotal).setValue(QVariant::fromValue(l.value()));
        dmdDetil.post();
    }
    if (!m_renumbering.isUp())
        recompute();
}

void TFTransPurchaseOrder::postPendingLine()
{
    // Text still in the open cell editor has to reach the table first, or the post that follows
    // would miss it.
    GridDetil->commitEdit();
    app::DocumentForm::postPendingLine(dmdDetil, kKodeBrg);
}

void TFTransPurchaseOrder::recompute()
{
    // An inactive header has no row to read or write. While showSaved() is renumbering, the totals
    // wait for the call it makes at its end.
    if (m_renumbering.isUp() || dmdMaster.state() == db::Dataset::State::Inactive)
        return;
    // Brings typed but uncommitted entries into the header, such as a PPN rate just changed,
    // before it is read.
    m_binder.commitAll();
    PurchaseOrder o = PurchaseOrderHeaderTable().read(dmdMaster);
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        o.lines.push_back(lineAt(dmdDetil, r));
    o.computeTotals();
    // A posted header has to be put into edit before its fields can be written; one just appended
    // already accepts writes.
    if (dmdMaster.state() == db::Dataset::State::Browse)
        dmdMaster.edit();
    orderTotals().write(o, dmdMaster);
}

PurchaseOrder TFTransPurchaseOrder::order()
{
    m_binder.commitAll();
    PurchaseOrder o = PurchaseOrderHeaderTable().read(dmdMaster);
    o.KodeSupp = o.KodeSupp.trimmed();
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        PurchaseOrderLine l = lineAt(dmdDetil, r);
        // Lines without an item are skipped, so a position in o.lines can be lower than the row in
        // the grid. The line lookup in btnSimpanClick() and showSaved() both count the same way.
        if (!l.KodeBrg.trimmed().isEmpty())
            o.lines.push_back(l);
    }
    return o;
}

bool TFTransPurchaseOrder::hasChanges() const
{
    // Without an opened order there is nothing to compare with, so a new entry reports no changes.
    // The cast is needed because order() commits the widgets' text and so cannot be const.
    return !m_noPO.isEmpty() && stateText(const_cast<TFTransPurchaseOrder *>(this)->order()) != m_loadedState;
}

// --- save, deletes, print ----------------------------------------------------------

void TFTransPurchaseOrder::btnSimpanClick()
{
    m_binder.commitAll();
    OutcomeEntries entries;
    entries.grid = GridDetil;
    entries.field = [this](const QString &f) { return m_binder.widgetFor(f); };
    entries.line = [this](int line) {
        // The line among those with an item.
        for (int r = 0, n = 0; r < dmdDetil.recordCount(); ++r) {
            if (dmdDetil.cell(r, dmdDetil.fieldIndex(kKodeBrg)).toString().trimmed().isEmpty())
                continue;
            if (n++ == line) {
                dmdDetil.moveTo(r);
                return;
            }
        }
    };
    // The header is checked before the pending line is posted, so a header error returns the user
    // to the form with the line edit still open.
    if (!showOutcome(checkPurchaseOrderHeader(order()), entries))
        return;
    postPendingLine();
    const bool newOrder = !editMode() || m_noPO.isEmpty();
    // order() is read again here because the pending line has been posted since the header check.
    // An empty number marks the order as new, and showSaved() is handed over as a callback that
    // puts the saved numbers on screen.
    const app::DocumentSaveResult result = savePurchaseOrder(
        connection(), order(), newOrder ? QString() : m_noPO, app::ScriptEnvironment::current(),
        [this](const PurchaseOrder &o) { showSaved(o); }, [](const QString &message) { ui::Dialogs::error(message); },
        &m_drawn);
    if (!showOutcome(result, entries))
        return;
    const QString number = result.number;
    if (editMode())
        m_noPO = number;
    if (ui::Dialogs::confirm(result.storedBefore ? u"Cetak?"_s : u"Proses simpan berhasil, cetak?"_s)) {
        // print() prefers m_noPO, so the saved number is lent to it and the old value put back.
        // For a new order that value is empty, and resetForm() then starts a blank form; in edit
        // mode it is the saved number, and the order is loaded again.
        const QString kept = m_noPO;
        m_noPO = number;
        print(false);
        m_noPO = kept;
    }
    resetForm();
}

void TFTransPurchaseOrder::showSaved(const PurchaseOrder &o)
{
    {
        // Both flags are needed: filling silences the line handlers, and renumbering makes
        // recompute() return early.
        const auto renumbering = m_renumbering.raise();
        const auto filling = fillingLines();
        dmdMaster.field(u"NoPO"_s).setValue(o.NoPO);
        int row = 0;
        for (int r = 0; r < dmdDetil.recordCount(); ++r) {
            // The row counter advances only past lines with an item, matching how order() built
            // the list. With rows A, empty, B, line B takes o.lines[1] and the empty row is left
            // untouched.
            if (!dmdDetil.moveTo(r) || dmdDetil.field(kKodeBrg).asString().trimmed().isEmpty())
                continue;
            dmdDetil.edit();
            dmdDetil.field(u"NoPO"_s).setValue(o.NoPO);
            dmdDetil.field(kItemPO).setValue(o.lines[size_t(row)].ItemPO);
            dmdDetil.field(kTotal).setValue(QVariant::fromValue(o.lines[size_t(row)].Total));
            dmdDetil.post();
            ++row;
        }
    }
    // Called after the block has released the flags; inside it recompute() would return without
    // doing anything.
    recompute();
}

void TFTransPurchaseOrder::btnHapusClick()
{
    GridDetil->commitEdit();
    // An unposted edit is given up, so that what gets deleted is the line as it was last posted.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.cancel();
    // Nothing is stored for such an order, so this branch works on the form alone: it empties the
    // form when there are no lines, else asks about removing the current one.
    if (!editMode() || m_noPO.isEmpty()) {
        if (dmdDetil.isEmpty()) {
            if (ui::Dialogs::confirm(u"Yakin Hapus Transaksi ..?"_s, {}, ui::Buttons::OkCancel))
                resetForm();
            return;
        }
        removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil PO, Kode Barang : '%1'..?"_s.arg(dmdDetil.field(kKodeBrg).asString()));
        return;
    }
    const auto askOkCancel = [](const QString &q) { return ui::Dialogs::confirm(q, {}, ui::Buttons::OkCancel); };
    const auto openingFailed = [](const QString &message) { ui::Dialogs::error(message); };
    // With two or more lines just the current one is deleted from the stored order. With fewer,
    // the code below deletes the whole order, so removing the last line does not leave a header
    // behind.
    if (dmdDetil.recordCount() >= 2) {
        const app::DocumentDeleteResult result =
            deletePurchaseOrderLine(connection(), m_noPO, int(dmdDetil.field(kItemPO).asInteger()),
                                    dmdDetil.field(kKodeBrg).asString(), askOkCancel, app::ScriptEnvironment::current(),
                                    openingFailed);
        if (result.outcome != app::DocumentDeleteResult::Deleted)
            return;
        {
            const auto filling = fillingLines();
            dmdDetil.remove();
        }
        recompute();
        m_loadedState = stateText(order());
        return;
    }
    if (dbNoPo->text().trimmed().isEmpty())
        return;
    const app::DocumentDeleteResult result =
        deletePurchaseOrder(connection(), m_noPO, [](const QString &q) { return ui::Dialogs::confirm(q); },
                            app::ScriptEnvironment::current(), openingFailed);
    if (result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    // Cleared first, because resetForm() in edit mode would otherwise try to open the number just
    // deleted.
    m_noPO.clear();
    resetForm();
}

void TFTransPurchaseOrder::btnHapusSemuaClick()
{
    GridDetil->commitEdit();
    if (!editMode() || m_noPO.isEmpty()) {
        if (ui::Dialogs::confirm(u"Hapus transaksi ini?"_s))
            resetForm();
        recompute();
        return;
    }
    app::DocumentDeleteResult result;
    try {
        // No handler for opening errors is passed here, unlike in btnHapusClick(); a platform
        // error thrown by the call is shown by the catch below, and the form keeps the order.
        result = deletePurchaseOrder(connection(), m_noPO, [](const QString &q) { return ui::Dialogs::confirm(q); },
                                     app::ScriptEnvironment::current(), {});
    } catch (const platform::Error &e) {
        ui::Dialogs::error(u"Proses hapus gagal!\r"_s + e.message());
        return;
    }
    if (result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    ui::Dialogs::information(u"Proses hapus berhasil!"_s);
    m_noPO.clear();
    resetForm();
    recompute();
}

void TFTransPurchaseOrder::print(bool design)
{
    const QString no = m_noPO.isEmpty() ? dmdMaster.field(u"NoPO"_s).asString() : m_noPO;
    // One row per order line, with header, supplier and company data repeated on each. The left
    // joins keep a line whose supplier is missing, and LIMIT 1 stops the company table from
    // multiplying rows. The values come from the database, so unsaved entries on the form are not
    // printed.
    db::Query data(connection(),
                   u"SELECT a.*, b.TglPO, b.KodeSupp, b.PPN, b.PPNRps, b.SubTotal, b.Nilai, b.Keterangan, b.CabangPO,"
                   " b.NomorPO, b.TglRealisasi, c.NamaSupp, c.Alamat, c.Kota, k.NmNeraca, k.AlamatKantor, k.Telepon"
                   " FROM tr_pobeli_d a LEFT JOIN tr_pobeli_m b ON b.NoPO=a.NoPO"
                   " LEFT JOIN tm_supplier c ON c.KodeSupp=b.KodeSupp"
                   " LEFT JOIN (SELECT NmNeraca, AlamatKantor, Telepon FROM mKonfigurasi LIMIT 1) k ON TRUE"
                   " WHERE a.NoPO=:NoPO ORDER BY a.ItemPO"_s);
    data.bind(u"NoPO"_s, no);
    data.open();
    // An order not saved yet has nothing to print.
    if (data.isEmpty())
        return;
    report::Data reportData;
    reportData.setPipeline(u"main"_s, data);
    reportData.setPrintTime(ui::Clock::now());
    const QString folder = programFolder() + u"/Report"_s;
    if (design) {
        report::LayoutEditor editor(report::builtinLayout(u"CetakPOBeli"_s), reportData,
                                    report::layoutFilePath(folder, u"CetakPOBeli"_s), this);
        editor.setWindowTitle(u"Design Report - CetakPOBeli"_s);
        ui::Dialogs::exec(editor);
        return;
    }
    report::Output::preview(report::loadLayout(folder, u"CetakPOBeli"_s), reportData, windowTitle());
}

void TFTransPurchaseOrder::btnCetakClick()
{
    print(false);
}

void TFTransPurchaseOrder::btnCetakDesign()
{
    // The designer is for super users.
    if (!isSuperUser())
        return;
    print(true);
}

void TFTransPurchaseOrder::btnKeluarClick()
{
    close();
}

void TFTransPurchaseOrder::closeEvent(QCloseEvent *event)
{
    ui::runGuarded([this] {
        // order() sees the lines table and not an open cell editor, so the pending line is settled
        // before the comparison with the loaded state.
        postPendingLine();
        if (hasChanges() && ui::Dialogs::confirm(u"Ada perubahan yang belum disimpan, simpan sekarang?"_s))
            btnSimpanClick();
    });
    app::DocumentForm::closeEvent(event);
}

} // namespace purchasing
