/*
 * Enters, changes, deletes and prints wholesale sales orders. One header record, dmdMaster, is
 * bound to the boxes, and the rows of dmdDetil fill the grid. Entering an item code or a unit
 * fires field hooks that fetch prices and factors; posting a line derives its total, feeds the
 * running m_subtotal and recomputes the header. The loading guard silences warnings and
 * recomputation, and the filling guard silences item and unit lookups while stored rows are copied
 * in. Saving hands the header and the lines with an item to SalesOrderStore, then starts a new
 * order or reloads the edited one.
 */
#include "wholesale/TransSalesOrder.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "masterdata/ListBarangAmbil.h"
#include "masterdata/ListCustomerEdit.h"
#include "masterdata/ListSales.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/Error.h"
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
#include "output/CetakSalesOrder.h"
#include "wholesale/Divisions.h"
#include "wholesale/ListSalesOrder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

const QString kItemPo = u"ItemPo"_s;
const QString kKodeBrg = u"Kodebrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kHarga = u"Harga"_s;
const QString kDisc = u"Disc"_s;
const QString kTotal = u"Total"_s;
const QString kBeratTotal = u"BeratTotal"_s;
const QString kBerat = u"Berat"_s;
const QString kNoPo = u"NoPo"_s;
const QString kKeterangan = u"Keterangan"_s;
// The amount m_subtotal last returned for this line. It goes back to m_subtotal at the line's next
// post, see detilBeforePost.
const QString kTotalX = u"TotalX"_s;
// How many base units one Satuan holds: 1 for the base unit itself, 12 when pieces are sold by the
// dozen. Harga, HargaMinim and Berat are per Satuan, so they have to change together with this
// factor.
const QString kKonv = u"Konv"_s;
const QString kSdhTerima = u"SdhTerima"_s;
const QString kTglFinish = u"TglFinish"_s;
const QString kHargaMinim = u"HargaMinim"_s;
const QString kPersenMinim = u"PersenMinim"_s;
// "Y" on a line loaded from the stored order.
const QString kStored = u"Tersimpan"_s;

using app::mainFields;

using app::workDate;

double currentNumber(const db::MemTable &table, const QString &field)
{
    return db::values::toFloat(app::DocumentForm::current(table, field));
}

QString weightText(double kg)
{
    return QLocale(QLocale::Indonesian).toString(kg, 'f', 2) + u" Kg"_s;
}

// The header's fields of the working record the order is saved with (its
// number and division come from their boxes).
const db::Mapping<SalesOrderHeader> &headerFields()
{
    using H = SalesOrderHeader;
    // SubTotal, CreditLimit and UrutDivisi have no entry: they serve the screen and the rules and
    // do not reach SalesOrderHeader through this mapping. A new header field has to be added here
    // as well as in the constructor, or the saved struct keeps its default for it.
    static const db::Mapping<SalesOrderHeader> m({
        {u"KetLimitPlafon"_s, &H::KetLimitPlafon},
        {u"KodeCust"_s, &H::KodeCust},
        {u"Tglpo"_s, &H::TglPo},
        {u"KodeSales"_s, &H::KodeSales},
        {u"Divisi"_s, &H::Divisi},
        {u"Valas"_s, &H::Valas},
        {u"ExRate"_s, &H::ExRate},
        {u"Keterangan"_s, &H::Keterangan},
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"KetTambahan"_s, &H::KetTambahan},
        {u"PPN"_s, &H::PPN},
        {u"PpnRps"_s, &H::PpnRps},
        {u"Total"_s, &H::Total},
        {u"SyaratByr"_s, &H::SyaratByr},
        {u"KetSyaratByr"_s, &H::KetSyaratByr},
    });
    return m;
}

// A line of the grid as the order saves it.
const db::Mapping<SalesOrderLine> &lineFields()
{
    using L = SalesOrderLine;
    // ItemPo, NamaBrg and Total have no entry, so the store receives quantity, price and discount
    // rather than the line total shown. BeratTotal does go along, as detilBeforePost left it.
    static const db::Mapping<SalesOrderLine> m({
        {kKodeBrg, &L::KodeBrg},
        {kBerat, &L::Berat},
        {kBeratTotal, &L::BeratTotal},
        {kKeterangan, &L::Keterangan},
        {kHarga, &L::Harga},
        {kDisc, &L::Disc},
        {kJml, &L::Jml},
        {kSatuan, &L::Satuan},
        {kKonv, &L::Konv},
        {kTglFinish, &L::TglFinish},
    });
    return m;
}

// The prices an item gives its line.
const db::Mapping<salesorder::LinePrice> &priceFields()
{
    using P = salesorder::LinePrice;
    static const db::Mapping<salesorder::LinePrice> m({
        {kHarga, &P::Harga},
        {kHargaMinim, &P::HargaMinim},
        {kPersenMinim, &P::PersenMinim},
    });
    return m;
}

} // namespace

TFTransSalesOrder::TFTransSalesOrder(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    using db::FieldType;
    // The fields come first: build binds the boxes and grid columns to them by name, and newHeader
    // fills them at the end of the constructor.
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {u"Nopo"_s, FieldType::String}, {u"Tglpo"_s, FieldType::Date}, {u"TglBatal"_s, FieldType::Date},
             {u"KodeCust"_s, FieldType::String}, {u"Valas"_s, FieldType::String},
             {u"ExRate"_s, FieldType::Currency}, {u"Keterangan"_s, FieldType::String},
             {u"DiscRp"_s, FieldType::Currency}, {u"Tambahan"_s, FieldType::Currency},
             {u"KetTambahan"_s, FieldType::String}, {u"PPN"_s, FieldType::Float},
             {u"PpnRps"_s, FieldType::Currency}, {u"SubTotal"_s, FieldType::Currency},
             {u"Total"_s, FieldType::Currency}, {u"SyaratByr"_s, FieldType::Integer},
             {u"KetSyaratByr"_s, FieldType::String}, {u"KodeSales"_s, FieldType::String},
             {u"Divisi"_s, FieldType::String}, {u"KetLimitPlafon"_s, FieldType::String},
             {u"CreditLimit"_s, FieldType::Currency}, {u"DivisiJual"_s, FieldType::String},
             {u"UrutDivisi"_s, FieldType::Integer}})
        dmdMaster.addField(name, type);
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kItemPo, FieldType::Integer}, {kKodeBrg, FieldType::String}, {kNamaBrg, FieldType::String},
             {kJml, FieldType::Float}, {kSatuan, FieldType::String}, {kHarga, FieldType::Float},
             {kDisc, FieldType::Float}, {kTotal, FieldType::Float}, {kBeratTotal, FieldType::Float},
             {kBerat, FieldType::Float}, {kNoPo, FieldType::String}, {kKeterangan, FieldType::String},
             {kTotalX, FieldType::Float}, {kKonv, FieldType::Float}, {kSdhTerima, FieldType::Float},
             {kTglFinish, FieldType::Date}, {kHargaMinim, FieldType::Float}, {kPersenMinim, FieldType::Float},
             {kStored, FieldType::String}})
        dmdDetil.addField(name, type);
    // Row n here is entry n of dbDivisiJual. newHeader, readDivisions and dbDivisiJualChange go
    // from the box index straight to the row, so both must be filled in the same order.
    m_divisions.addField(u"Cabang"_s, FieldType::String);
    m_divisions.addField(u"UrutDivisi"_s, FieldType::Integer);
    // The derived fields are written before the row is stored. The header and the footer follow
    // after it, when the new figures can be read back from the table.
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    dmdDetil.afterPost = [this](db::MemTable &) { detilAfterPost(); };
    dmdDetil.beforeDelete = [this](db::MemTable &) { detilBeforeDelete(); };
    // Code that sets Kodebrg or Satuan runs these handlers just as typing does, which is why
    // RefreshGrid holds the fillingLines guard while it copies stored lines.
    dmdDetil.onFieldChange = [this](db::MemTable &t, int field) {
        if (field == t.fieldIndex(kKodeBrg))
            itemCodeChanged();
        else if (field == t.fieldIndex(kSatuan))
            unitChosen();
    };
    // newHeader reads the division and currency boxes and clears the customer labels, so the
    // widgets must exist before it runs.
    build();
    newHeader();
}

TFTransSalesOrder::~TFTransSalesOrder()
{
    // The grid is a child widget, which the base class deletes after this class's own members are
    // gone. It lets go of the lines first, so it cannot reach a table that no longer exists.
    GridDetil->setDataset(nullptr);
}

db::Connection &TFTransSalesOrder::connection()
{
    return app::Dmodul->dbMydac;
}

bool TFTransSalesOrder::editMode() const
{
    return app::isEditMode();
}

// An index below 0 counts as no division even when the record still holds one, for example a
// stored order whose division is not in the branch's list. The checks before entering lines or
// customers test the same index.
QString TFTransSalesOrder::chosenDivision()
{
    // The box writes the header's division when one is chosen in it.
    return dbDivisiJual->currentIndex() < 0 ? QString() : dmdMaster.field(u"DivisiJual"_s).asString();
}

QString TFTransSalesOrder::chosenCurrency()
{
    // The box shows no choice for a stored currency the settings no longer
    // list: that one stays with its order only.
    return dbValas->currentIndex() < 0 ? QString() : dmdMaster.field(u"Valas"_s).asString();
}

int TFTransSalesOrder::CetakSalesOrder(int firstPage, int lastPage, const QString &mode, const QString &layoutGroup,
                                       const QString &transCode, const QString &number, const QString &kind)
{
    return output::CetakSalesOrder(firstPage, lastPage, mode, layoutGroup, transCode, number, kind);
}

// rows.into decides which grid the next boxes go to: head on the left, customer on the right, foot
// below the lines. The boxes name their dmdMaster field and m_binder carries the values between
// the two, so the handlers mostly read and write the record instead of the widgets.
void TFTransSalesOrder::build()
{
    setObjectName(u"FTransSalesOrder"_s);
    setWindowTitle(u"Transaksi Sales Order Grosir"_s);
    LblForm = ui::heading(this, u"LblForm"_s, u"Transaksi Sales Order Grosir"_s);

    dbTransPo = ui::make<QLabel>(this, u"dbTransPo"_s);
    lblNoPo = ui::make<QLabel>(this, u"lblNoPo"_s);
    lblNoPo->setText(u"F1"_s);
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid head;
    rows.into(head);
    // F1 opens the number list and F3 the customer list wherever the focus is.
    dbNoPo = rows.add<QLineEdit>(u"No. SO"_s, u"dbNoPo"_s, {.field = u"Nopo"_s, .width = 12, .length = 11, .before = {dbTransPo}, .beside = {lblNoPo}});
    dbTglPo = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglPo"_s, {.field = u"Tglpo"_s});
    dbKodeSales = rows.add<QLineEdit>(
        u"Sales"_s, u"dbKodeSales"_s,
        {.field = u"KodeSales"_s, .width = 11,
         .pick = {.open = [this] { dbKodeSalesCustomDlg(); }, .button = u"btnKodeSales"_s, .buttonOnly = true}});
    dbKodeCust = rows.add<QLineEdit>(
        u"Customer"_s, u"dbKodeCust"_s,
        {.field = u"KodeCust"_s, .width = 11, .length = 10,
         .pick = {.open = [this] { dbKodeCustCustomDlg(); }, .button = u"btnKodeCust"_s, .buttonOnly = true},
         .beside = {new QLabel(u"F3"_s, this)}});
    // editingFinished comes on Enter and again when the focus leaves, so dbKodeCustExit has to
    // bear repeated calls for one code.
    connect(dbKodeCust, &QLineEdit::editingFinished, this, ui::guarded([this] { dbKodeCustExit(); }));
    dbCreditLimit = rows.add<QLineEdit>(u"Credit Limit"_s, u"dbCreditLimit"_s,
                                        {.field = u"CreditLimit"_s, .format = ui::Format::Money, .width = 14, .readOnly = true});

    lNamaCust = ui::make<QLabel>(this, u"lNamaCust"_s);
    lAlamat = ui::make<QLabel>(this, u"lAlamat"_s);
    lKota = ui::make<QLabel>(this, u"lKota"_s);
    ui::FieldGrid customer;
    customer.row(u"Nama"_s, lNamaCust).row(u"Alamat"_s, lAlamat).row(u"Kota"_s, lKota);
    rows.into(customer);
    // The branch's divisions, read from the shared database: a division not
    // among them shows as no choice.
    dbDivisiJual = rows.add<QComboBox>(u"Divisi Jual"_s, u"dbDivisiJual"_s, {.field = u"DivisiJual"_s, .listed = true});
    lblDivisiJual = rows.caption(dbDivisiJual);
    lblDivisiJual->setObjectName(u"lblDivisiJual"_s);
    // activated comes from a choice by the user, not from code that sets the index. That matters
    // because dbDivisiJualChange empties the lines and the customer, which must not happen while
    // readDivisions refills the box.
    connect(dbDivisiJual, &QComboBox::activated, this, ui::guarded([this] { dbDivisiJualChange(); }));
    rbHargaRetail = ui::make<QRadioButton>(this, u"rbHargaRetail"_s);
    rbHargaRetail->setText(u"Harga Retail"_s);
    rbHargaGrosir = ui::make<QRadioButton>(this, u"rbHargaGrosir"_s);
    rbHargaGrosir->setText(u"Harga Grosir"_s);
    // Both stay disabled: they show the price setting in force, which FormShow reads, and are not
    // a choice for the user.
    rbHargaRetail->setEnabled(false);
    rbHargaGrosir->setEnabled(false);
    customer.row({rbHargaRetail, rbHargaGrosir});
    rows.follow({rbHargaRetail, rbHargaGrosir});
    auto *top = new QHBoxLayout;
    top->addLayout(head.layout());
    top->addLayout(customer.layout(), 1);

    lSetDisc = ui::make<QLabel>(this, u"lSetDisc"_s);
    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    setGridColumns();
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    rows.follow(GridDetil);

    ui::FieldGrid foot;
    rows.into(foot);
    dbValas = rows.add<QComboBox>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .listed = true, .at = {0, 0}});
    connect(dbValas, &QComboBox::activated, this, ui::guarded([this] { dbValasCloseUp(); }));
    dbRate = rows.add<QLineEdit>(u"Rate"_s, u"dbRate"_s, {.field = u"ExRate"_s, .format = ui::Format::Money, .width = 15, .at = {1, 0}});
    dbTotal = rows.add<QLineEdit>(u"Sub Total"_s, u"dbTotal"_s,
                                  {.field = u"SubTotal"_s, .format = ui::Format::Money, .width = 15, .readOnly = true, .at = {0, 1}});
    // DiscRp and Tambahan have no box on this form, so PPN is the one figure typed in the header
    // that changes the totals. Leaving the box recomputes them.
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::TwoDecimals, .width = 6,
                                 .leave = [this] { recomputeHeader(); }, .at = {1, 1}});
    dbPPNRp = rows.add<QLineEdit>(QString(), u"dbPPNRp"_s,
                                  {.field = u"PpnRps"_s, .format = ui::Format::Money, .width = 15, .readOnly = true, .sameRow = true});
    dbGrandTotal = rows.add<QLineEdit>(u"Total"_s, u"dbGrandTotal"_s,
                                       {.field = u"Total"_s, .format = ui::Format::Money, .width = 15, .readOnly = true, .at = {2, 1}});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .at = {2, 0}});
    foot.at(3, 0, QString(), {lSetDisc});

    m_binder.limitTo(SalesOrderHeaderTable());
    GridDetil->limitTo(SalesOrderLineTable());

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnHapusAll = ui::button(this, u"&Hapus Semua"_s, u"btnHapusAll"_s, [this] { btnHapusAllClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblForm);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot.layout());
    layout->addLayout(ui::buttonBar({btnKeluar, btnSimpan, btnHapus, btnCetak, btnHapusAll}));

    keys().bindButtons();
    // Lets eventFilter see the right click on the print button that opens the layout editor.
    btnCetak->installEventFilter(this);
    // The number loads on Enter only: loading asks whether to edit it.
    bindNumberBox(dbNoPo, false, [this] { EditNoPo(); }, false);
    // An unknown salesman keeps the focus in its box: the handler moves on itself.
    keys().bind(Qt::Key_Return, [this] { EditKodeSales(); }, dbKodeSales);
    keys().bind(Qt::Key_Enter, [this] { EditKodeSales(); }, dbKodeSales);
    // F1 belongs to edit mode and F3 to a new order: an order being edited keeps its stored
    // customer, so the customer list stays shut there.
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            dbNoPoCustomDlg();
    });
    keys().bind(Qt::Key_F3, [this] {
        if (!editMode())
            dbKodeCustCustomDlg();
    });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F6, [this] { setDiscountLock(); });
    keys().keepEnter(GridDetil);
    // Both callbacks go through TambahBaris, so a line added from the keyboard meets the same
    // division check either way.
    bindOwnLineKeys(GridDetil, dmdDetil, kKodeBrg, [this] { TambahBaris(); }, [this] { TambahBaris(); });
}

// The empty line is posted at once, so detilBeforePost gives it a number and the grid has a real
// row for the cursor. Column 1 is KODE BARANG, the first cell to fill. A line left empty is not
// saved, because gridLines drops lines without an item code.
void TFTransSalesOrder::TambahBaris()
{
    if (m_hasDivisions && dbDivisiJual->currentIndex() < 0) {
        ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
        return;
    }
    dmdDetil.append();
    dmdDetil.post();
    dmdDetil.last();
    GridDetil->view()->setCurrentIndex(GridDetil->model()->index(dmdDetil.recNo(), 1));
}

// Runs again whenever the discount lock turns, because the discount column gets its editable state
// when the columns are built. The label names what F6 does next: "- Set Diskon Off" in red while
// discounts can be typed, "- Set Diskon On" in blue while they cannot.
void TFTransSalesOrder::setGridColumns()
{
    using C = ui::Column;
    GridDetil->setColumns({C(kItemPo, u"NO"_s, 6), C(kKodeBrg, u"KODE BARANG"_s, 15).editable(),
                           C(kNamaBrg, u"NAMA BARANG"_s, 29), C(kJml, u"JUMLAH"_s, 14, u"#,##0"_s).editable(),
                           C(kSatuan, u"SATUAN"_s, 8).editable().choices([this] { return unitsOfCurrentItem(); }),
                           C(kHarga, u"HARGA"_s, 15, u"#,##0"_s).editable(),
                           C(kDisc, u"DISKON"_s, 9, u"#,##0"_s).editable(m_discOn),
                           C(kTotal, u"TOTAL"_s, 15, u"#,##0"_s), C(kBeratTotal, u"BERAT"_s, 10, u"#,##0.00"_s)});
    lSetDisc->setText(m_discOn ? u"- Set Diskon Off"_s : u"- Set Diskon On"_s);
    lSetDisc->setStyleSheet(m_discOn ? u"color: red"_s : u"color: blue"_s);
    refreshWeightFooter();
}

void TFTransSalesOrder::setDiscountLock()
{
    m_discOn = !m_discOn;
    setGridColumns();
}

void TFTransSalesOrder::FormShow()
{
    const app::SetupTable setup(connection());
    // Filling the box must not write into the order, hence withoutWriting. Qt selects the first
    // entry when an empty box receives one, so the index goes back to -1 and no currency counts as
    // chosen. The rate travels as the entry's data, where dbValasCloseUp picks it up.
    m_binder.withoutWriting([&] {
        dbValas->clear();
        for (const app::SetupTable::Row &valas : setup.groupRows(u"Valas"_s))
            dbValas->addItem(valas.text, QVariant::fromValue(valas.number));
        dbValas->setCurrentIndex(-1);
    });

    m_printMode = app::ProperCase(setup.text(u"Sales Order Grosir"_s, u"ModeCetak"_s).trimmed());
    // A setting other than Cetak or Lihat turns printing off: the button is disabled here, and
    // btnCetakClick returns without a preview.
    btnCetak->setEnabled(m_printMode == u"Cetak" || m_printMode == u"Lihat");
    btnCetak->setText(m_printMode == u"Lihat" ? u"F8 - &Lihat"_s : u"F8 - &Cetak"_s);
    const QString harga = setup.text(u"Set Harga Penjualan"_s, u"SalesOrder"_s);
    rbHargaRetail->setChecked(harga == u"HargaRetail");
    rbHargaGrosir->setChecked(harga == u"HargaGrosir");
    const QStringList codes = setup.list(u"Trans SO"_s);
    m_transCode = codes.isEmpty() ? QString() : codes.first();
    dbTransPo->setText(m_transCode);

    m_discOn = false;
    setGridColumns();

    // The divisions have to be in their box before newHeader, which copies the chosen one and its
    // UrutDivisi into the fresh record. A failed read does not keep the form from opening;
    // btnSimpanClick tries again.
    if (!readDivisions())
        ui::Dialogs::error(divisionsUnreadMessage(u"sales order belum dapat disimpan sampai database itu dapat dibaca"_s, m_sharedUnread));

    const bool edit = editMode();
    showInEditMode({dbNoPo, lblNoPo}, edit);
    LblForm->setText(edit ? u"Edit Transaksi Sales Order Grosir"_s : u"Transaksi Sales Order Grosir"_s);
    newHeader();
    clearLines();
    m_enteredCodes.clear();
    m_marginControl = app::SetupTable(connection()).text(u"Approval"_s, u"MinGPM"_s) == u"Y";
    (edit ? static_cast<QWidget *>(dbNoPo) : static_cast<QWidget *>(dbTglPo))->setFocus();
}

// Fills m_divisions and the list of names side by side and returns false when the shared database
// cannot be read. m_sharedUnread then holds the server's message and blocks saving until a later
// call reads the divisions and clears it.
bool TFTransSalesOrder::readDivisions()
{
    m_divisions.clear();
    db::Query divisions(connection(), divisionsSql(u"Cabang, UrutDivisi"_s));
    QStringList names;
    try {
        divisions.open();
        m_sharedUnread.clear();
        for (divisions.first(); !divisions.eof(); divisions.next()) {
            m_divisions.append();
            m_divisions.field(u"Cabang"_s).setValue(divisions.field(u"Cabang"_s).value());
            m_divisions.field(u"UrutDivisi"_s).setValue(divisions.field(u"UrutDivisi"_s).value());
            m_divisions.post();
            names << divisions.field(u"Cabang"_s).asString();
        }
    } catch (const db::Error &e) {
        m_sharedUnread = e.message();
    }
    // A box filled again (the shared database read after all) shows the
    // order's division, and the order takes that division's order number.
    int current = -1;
    m_binder.withoutWriting([&] {
        current = showDivisions(*dbDivisiJual, *lblDivisiJual, names,
                                dmdMaster.recordCount() > 0 ? dmdMaster.field(u"DivisiJual"_s).asString() : QString());
    });
    if (current >= 0 && m_divisions.moveTo(current))
        dmdMaster.field(u"UrutDivisi"_s).setValue(m_divisions.field(u"UrutDivisi"_s).value());
    // False for a branch without divisions, and also when the query could not be opened. Lines can
    // then be entered without a division, while the save still looks at m_sharedUnread.
    m_hasDivisions = !m_divisions.isEmpty();
    return m_sharedUnread.isEmpty();
}

// Starts an empty header and leaves the record open for the bound boxes. It also resets m_subtotal
// without touching the lines, so a caller that has lines in the grid must clear or reload them as
// well, or the subtotal no longer matches the rows.
void TFTransSalesOrder::newHeader()
{
    // A save that failed and is tried again passes the same m_drawn to saveAsked; another order
    // must not inherit it.
    m_drawn.forget();
    // The division and the currency chosen stay for the next order.
    const int chosen = dbDivisiJual->currentIndex();
    const QString division = chosenDivision();
    const QString currency = chosenCurrency();
    // The division and currency had to be read above, before clear, because both getters take
    // their text from the record. The guard keeps recomputeHeader quiet until this function
    // returns.
    const auto loading = loadingDocument();
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    // This field gets the same constant in new and loaded orders. The division the user picks is a
    // different field, DivisiJual.
    dmdMaster.field(u"Divisi"_s).setValue(u"Galvalum"_s);
    dmdMaster.field(u"Tglpo"_s).setValue(workDate());
    dmdMaster.field(u"ExRate"_s).setValue(db::Currency::fromInteger(1));
    if (!currency.isEmpty())
        dmdMaster.field(u"Valas"_s).setValue(currency);
    for (const char *f : {"DiscRp", "Tambahan", "PpnRps", "SubTotal", "Total"})
        dmdMaster.field(QString::fromLatin1(f)).setValue(db::Currency());
    dmdMaster.field(u"PPN"_s).setValue(0.0);
    dmdMaster.field(u"SyaratByr"_s).setValue(0);
    if (chosen >= 0) {
        dmdMaster.field(u"DivisiJual"_s).setValue(division);
        if (m_divisions.moveTo(chosen))
            dmdMaster.field(u"UrutDivisi"_s).setValue(m_divisions.field(u"UrutDivisi"_s).value());
    }
    m_storedCust.clear();
    m_warnedCust.clear();
    showCustomer({}, {}, {});
    m_areaCust.clear();
    m_customerMutasi.clear();
    m_subtotal.reset();
}

// Empties the table in one go instead of removing line by line, so the running subtotal is reset
// by hand before recomputeHeader reads it.
void TFTransSalesOrder::clearLines()
{
    dmdDetil.cancel();
    dmdDetil.clear();
    m_subtotal.reset();
    recomputeHeader();
    refreshWeightFooter();
}

void TFTransSalesOrder::showCustomer(const QString &nama, const QString &alamat, const QString &kota)
{
    lNamaCust->setText(nama);
    lAlamat->setText(alamat);
    lKota->setText(kota);
}

// Keeps two facts about the customer for the lines: the area, which linePrice takes, and
// CustomerMutasi, which goes into the minimum price check. An unknown code leaves both empty. The
// labels and the credit figure are not touched here.
void TFTransSalesOrder::openCustomerRow(const QString &code)
{
    db::Query q(connection(), u"SELECT *, Area AreaCust FROM tm_customer WHERE KodeCust=:KodeCust"_s);
    q.bind(u"KodeCust"_s, code);
    q.open();
    m_areaCust = q.isEmpty() ? QString() : q.field(u"AreaCust"_s).asString();
    m_customerMutasi = q.isEmpty() ? QString() : q.field(u"CustomerMutasi"_s).asString();
}

// Adds up the rows as the table holds them, so it has to run after a post to count a changed
// weight.
void TFTransSalesOrder::refreshWeightFooter()
{
    double kg = 0;
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        kg += db::values::toFloat(dmdDetil.cell(r, dmdDetil.fieldIndex(kBeratTotal)));
    GridDetil->setFooterText(kTotal, u"BERAT   :"_s);
    GridDetil->setFooterText(kBeratTotal, weightText(kg));
}

// Derives the three amounts from the running subtotal and the header's PPN, DiscRp and Tambahan.
// The lines are not read again, so m_subtotal must have followed each change in the grid. While a
// document loads it does nothing; RefreshGrid calls it once when all lines are in.
void TFTransSalesOrder::recomputeHeader()
{
    if (isLoading())
        return;
    const salesorder::HeaderTotals t = salesorder::headerTotals(
        m_subtotal.value(), dmdMaster.field(u"PPN"_s).asFloat(), dmdMaster.field(u"DiscRp"_s).asCurrency().toDouble(),
        dmdMaster.field(u"Tambahan"_s).asCurrency().toDouble());
    dmdMaster.field(u"SubTotal"_s).setValue(db::Currency::fromDouble(t.SubTotal));
    dmdMaster.field(u"PpnRps"_s).setValue(db::Currency::fromDouble(t.PpnRps));
    dmdMaster.field(u"Total"_s).setValue(db::Currency::fromDouble(t.Total));
}

// --- lookups ---------------------------------------------------------------

void TFTransSalesOrder::dbNoPoCustomDlg()
{
    TFlistSalesOrder list(this);
    list.showModal();
    // "Keluar" or Esc chooses nothing: the order on the screen stays as it is.
    if (list.NoSOTerpilih.isEmpty())
        return;
    openNumber(list.NoSOTerpilih);
}

void TFTransSalesOrder::EditNoPo()
{
    openNumber(dbNoPo->text().trimmed());
}

// Serves both the F1 list and Enter in the number box. The header is copied first, then the
// customer's facts are read and last the lines, because each step needs the one before.
void TFTransSalesOrder::openNumber(const QString &number)
{
    if (number.isEmpty())
        return;
    // The customer's name, address and town come through subqueries, so an order whose customer
    // row is gone still loads, with those columns null.
    db::Query q(connection(), u"Select a.*, (select namacust from tm_customer where kodecust=a.kodecust) as namacustm,"
                              " (select alamat from tm_customer where kodecust=a.kodecust) as alamat,"
                              " (select kota from tm_customer where kodecust=a.kodecust) as kota"
                              " from tr_pojual_m a where a.NoPo=:NoPo"_s);
    q.bind(u"NoPo"_s, number);
    q.open();
    // An order not found, or not to be edited, leaves its number in the box.
    if (q.isEmpty() || !ui::Dialogs::confirm(u"Edit No Sales Order "_s + number + u"..?"_s)) {
        newHeader();
        clearLines();
        dmdMaster.field(u"Nopo"_s).setValue(number);
        return;
    }
    {
        // newHeader first resets what the stored row does not supply, such as CreditLimit, which
        // stays null for an edited order. The stored customer goes into m_storedCust, which
        // header() prefers over the box.
        const auto loading = loadingDocument();
        newHeader();
        for (const QString &f : {u"DivisiJual"_s, u"KodeCust"_s, u"KodeSales"_s, u"Valas"_s, u"ExRate"_s,
                                 u"Keterangan"_s, u"DiscRp"_s, u"Tambahan"_s, u"KetTambahan"_s, u"PPN"_s,
                                 u"SyaratByr"_s, u"KetSyaratByr"_s})
            dmdMaster.field(f).setValue(q.field(f).value());
        dmdMaster.field(u"Nopo"_s).setValue(number);
        dmdMaster.field(u"Tglpo"_s).setValue(q.field(u"TglPO"_s).value());
        dmdMaster.field(u"PpnRps"_s).setValue(q.field(u"PPNRps"_s).value());
        dmdMaster.field(u"KetLimitPlafon"_s).setValue(q.field(u"KetLimitPlafon"_s).asString());
        dmdMaster.field(u"Divisi"_s).setValue(u"Galvalum"_s);
        m_storedCust = q.field(u"KodeCust"_s).asString();
        showCustomer(q.field(u"namacustm"_s).asString(), q.field(u"alamat"_s).asString(), q.field(u"kota"_s).asString());
        // Must come before RefreshGrid: pricing the lines there needs the customer's area.
        openCustomerRow(q.field(u"KodeCust"_s).asString());
    }
    dbTglPo->setFocus();
    // Called outside the guarded block, because RefreshGrid ends with recomputeHeader, which would
    // return at once under the loading guard. It takes the number from dbNoPo, which shows the
    // Nopo written above.
    RefreshGrid();
}

// Rebuilds the grid from the stored rows of the order whose number is in the box; what the grid
// held before is dropped. Loading keeps the warnings away, filling keeps itemCodeChanged and
// unitChosen from looking up the item. Each line still passes detilBeforePost, which derives its
// total and builds the subtotal up again from its reset state.
void TFTransSalesOrder::RefreshGrid()
{
    const QString number = dbNoPo->text().trimmed();
    {
        const auto loading = loadingDocument();
        dmdDetil.cancel();
        dmdDetil.clear();
        m_subtotal.reset();
        db::Query q(connection(), u"Select a.*, (select namabrg from tm_barang where kodebrg=a.kodebrg) as namabrg"
                                  " from tr_pojual_d a where a.NoPo=:NoPo order by a.ItemPo"_s);
        q.bind(u"NoPo"_s, number);
        q.open();
        const auto filling = fillingLines();
        for (q.first(); !q.eof(); q.next()) {
            dmdDetil.append();
            dmdDetil.field(kNoPo).setValue(q.field(u"NoPo"_s).value());
            dmdDetil.field(kItemPo).setValue(q.field(u"ItemPo"_s).value());
            // Setting the code runs applyPrices, which writes today's Harga, HargaMinim and
            // PersenMinim. The stored Harga must therefore be set after it, or the order would
            // show today's price.
            dmdDetil.field(kKodeBrg).setValue(q.field(u"KodeBrg"_s).value());
            dmdDetil.field(kNamaBrg).setValue(q.field(u"namabrg"_s).value());
            dmdDetil.field(kKeterangan).setValue(q.field(u"Keterangan"_s).value());
            dmdDetil.field(kHarga).setValue(q.field(u"Harga"_s).asFloat());
            dmdDetil.field(kDisc).setValue(q.field(u"Disc"_s).asFloat());
            dmdDetil.field(kJml).setValue(q.field(u"Jml"_s).asFloat());
            dmdDetil.field(kBeratTotal).setValue(q.field(u"BeratPO"_s).asFloat());
            dmdDetil.field(kBerat).setValue(q.field(u"BeratSatuan"_s).asFloat());
            dmdDetil.field(kSatuan).setValue(q.field(u"Satuan"_s).value());
            // For a stored line with Konv 12, the statement below turns a minimum of 1,000 per
            // piece into 12,000 per dozen, so that it compares with the line's own price.
            dmdDetil.field(kKonv).setValue(q.field(u"Konv"_s).asFloat());
            // Today's minimum came per base unit; the line's unit is the stored one.
            dmdDetil.field(kHargaMinim)
                .setValue(salesorder::unitPrice(currentNumber(dmdDetil, kHargaMinim), 1, q.field(u"Konv"_s).asFloat()));
            dmdDetil.field(kSdhTerima).setValue(q.field(u"SdhTerima"_s).asFloat());
            dmdDetil.field(kTglFinish).setValue(q.field(u"TglFinish"_s).value());
            // Makes Hapus delete this line from the stored order instead of from the grid alone.
            dmdDetil.field(kStored).setValue(u"Y"_s);
            dmdDetil.post();
        }
    }
    if (!dmdDetil.isEmpty())
        dmdDetil.first();
    recomputeHeader();
    refreshWeightFooter();
}

// Credit figures and salesman depend on the division, so a branch with divisions needs one chosen
// first. Closing the list without a choice leaves the order as it is.
void TFTransSalesOrder::dbKodeCustCustomDlg()
{
    if (editMode())
        return;
    if (m_hasDivisions && dbDivisiJual->currentIndex() < 0) {
        ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
        return;
    }
    masterdata::TFlistCustomerEdit list(this);
    list.AktifSaja = true;
    list.showModal();
    if (!list.KodeCust.isEmpty()) {
        dmdMaster.field(u"KodeCust"_s).setValue(list.KodeCust);
        // Forgetting the last code warned for lets the same customer, chosen again, be checked
        // again.
        m_warnedCust.clear();
        showCustomer(list.NamaCust, list.Alamat, list.Kota);
        db::Query c(connection(), u"SELECT * FROM tm_customer WHERE KodeCust=:KodeCust"_s);
        c.bind(u"KodeCust"_s, list.KodeCust);
        c.open();
        // CreditLimit receives the room still left, not the limit itself: a limit of 50,000,000
        // with 20,000,000 outstanding gives 30,000,000, and the figure turns negative once the
        // debt passes the limit. UrutDivisi 1 and 2 have their own limit, debt and salesman
        // columns; 0 or another number uses the customer's general ones. A customer row not found
        // gives 0 and no salesman.
        const int urut = dbDivisiJual->currentIndex() < 0 ? 0 : int(dmdMaster.field(u"UrutDivisi"_s).asInteger());
        auto money = [&](const QString &f) { return c.isEmpty() ? db::Currency() : c.field(f).asCurrency(); };
        auto text = [&](const QString &f) { return c.isEmpty() ? QString() : c.field(f).asString(); };
        if (urut == 1) {
            dmdMaster.field(u"CreditLimit"_s).setValue(money(u"CreditLimitDivisi1"_s) - money(u"PiutangDivisi1"_s));
            dmdMaster.field(u"KodeSales"_s).setValue(text(u"SalesDivisi1"_s));
        } else if (urut == 2) {
            dmdMaster.field(u"CreditLimit"_s).setValue(money(u"CreditLimitDivisi2"_s) - money(u"PiutangDivisi2"_s));
            dmdMaster.field(u"KodeSales"_s).setValue(text(u"SalesDivisi2"_s));
        } else {
            dmdMaster.field(u"CreditLimit"_s).setValue(money(u"CreditLimit"_s) - money(u"PiutangGalvalum"_s));
            dmdMaster.field(u"KodeSales"_s).setValue(text(u"KodeSales"_s));
        }
        // Comes after CreditLimit is set, because the last of its warnings reads that field.
        dbKodeCustExit();
    }
    dbKodeCust->setFocus();
}

// Gives up to three messages about the customer's debts and loads the area and CustomerMutasi for
// the lines to come. The messages do not block the order.
void TFTransSalesOrder::dbKodeCustExit()
{
    if (editMode())
        return;
    const QString code = dbKodeCust->text().trimmed();
    // The warnings of a customer come once, whether the box was left or the
    // customer was chosen in the list (which leaves the focus in the box).
    if (code.isEmpty() || code == m_warnedCust)
        return;
    m_warnedCust = code;
    // Takes the oldest invoice with more than 1 still open and asks whether its date plus 45 days
    // lies before today. An invoice of 1 March reaches 15 April, so LOCKNOTA becomes 1 from 16
    // April. Without such an invoice the result is null and no message follows.
    db::Query jt(connection(), u"SELECT (SELECT DATE_ADD(TglJual, INTERVAL 45 DAY) FROM tr_jual_m WHERE KodeCust=:KodeCust"
                               " AND Sisa > 1 ORDER BY TglJual ASC LIMIT 0,1) < DATE(NOW()) AS LOCKNOTA"_s);
    jt.bind(u"KodeCust"_s, code);
    jt.open();
    // Looks at the open invoices that are 30 days old or older and counts the payments each
    // received in the last 30 days. WarningJT is 1 when these counts add up to 0, so one recent
    // payment on any of them keeps the warning away. With no such invoice the sum is null, the
    // comparison is not true and the result is 0.
    db::Query warn(connection(),
                   u"SELECT IF(SUM(x.Bayar) = 0, 1, 0) AS WarningJT FROM (SELECT (SELECT COUNT(*) FROM tr_scrbayarjual s"
                   " JOIN tr_bayarjual_m b ON b.NoBayarJ = s.NoBayarJ WHERE s.NoJual = a.NoJual"
                   " AND b.TglBayarJ > DATE_SUB(NOW(), INTERVAL 30 DAY)) AS Bayar FROM tr_jual_m a"
                   " WHERE a.KodeCust=:KodeCust AND a.Sisa > 0 AND a.TglJual <= DATE_SUB(now(),INTERVAL 30 DAY)) x"_s);
    warn.bind(u"KodeCust"_s, code);
    warn.open();
    openCustomerRow(code);
    if (!jt.isEmpty() && jt.field(u"LOCKNOTA"_s).asInteger() == 1)
        ui::Dialogs::message(u"Ada Piutang Nota melebihi 45 hari!"_s);
    if (!warn.isEmpty() && !warn.field(u"WarningJT"_s).value().isNull() && warn.field(u"WarningJT"_s).asInteger() == 1)
        ui::Dialogs::message(u"Peringatan..! Ada piutang nota melebihi 30 hari!"_s);
    // A null limit means that no figure was fetched, and gives no message. Zero does give one: no
    // room left counts as exceeded.
    const QVariant limit = dmdMaster.field(u"CreditLimit"_s).value();
    if (!limit.isNull() && !(db::values::toCurrency(limit) > db::Currency()))
        ui::Dialogs::message(u"Piutang customer ini melebihi credit limit!"_s);
}

void TFTransSalesOrder::dbKodeSalesCustomDlg()
{
    masterdata::TFlistSales list(this);
    list.showModal();
    if (list.KodeSales.isEmpty())
        return;
    dmdMaster.field(u"KodeSales"_s).setValue(list.KodeSales);
}

// An empty box simply moves on. A code that is found is written back from the master row, so the
// order carries the value stored there and not the typed text.
void TFTransSalesOrder::EditKodeSales()
{
    const QString code = dbKodeSales->text().trimmed();
    if (code.isEmpty()) {
        keys().focusNext();
        return;
    }
    db::Query q(connection(), u"select * from tm_sales a where a.kodesales=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode sales "_s + connection().quote(code) + u" tidak ada di master sales ..!"_s);
        dbKodeSales->setFocus();
        return;
    }
    dmdMaster.field(u"KodeSales"_s).setValue(q.field(u"KodeSales"_s).value());
    keys().focusNext();
}

// Items, credit room and salesman all belong to a division, so a change empties the lines and the
// customer. m_storedCust goes too: in edit mode header() then takes the customer from the box
// instead of bringing back the stored one.
void TFTransSalesOrder::dbDivisiJualChange()
{
    const int i = dbDivisiJual->currentIndex();
    dmdDetil.cancel();
    dmdDetil.clear();
    m_subtotal.reset();
    if (i >= 0 && m_divisions.moveTo(i))
        dmdMaster.field(u"UrutDivisi"_s).setValue(m_divisions.field(u"UrutDivisi"_s).value());
    dmdMaster.field(u"KodeCust"_s).setValue(QVariant());
    m_storedCust.clear();
    m_warnedCust.clear();
    dmdMaster.field(u"CreditLimit"_s).setValue(QVariant());
    dmdMaster.field(u"KodeSales"_s).setValue(QVariant());
    showCustomer({}, {}, {});
    recomputeHeader();
    refreshWeightFooter();
}

void TFTransSalesOrder::dbValasCloseUp()
{
    // The box writes the currency; its rate comes with the item chosen.
    dmdMaster.field(u"ExRate"_s).setValue(dbValas->currentData().value<db::Currency>());
}

// --- lines -------------------------------------------------------------------

void TFTransSalesOrder::itemCodeChanged()
{
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    if (code.isEmpty())
        return;
    // Under the filling guard the caller supplies name, unit and weight itself, and just the
    // prices are fetched. A typed code is looked up within the chosen division; one that is not
    // found there returns before applyPrices, so the line gets no new name or price.
    if (!isFilling()) {
        if (m_hasDivisions && dbDivisiJual->currentIndex() < 0) {
            ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
            return;
        }
        db::Query item(connection());
        if (dbDivisiJual->currentIndex() >= 0) {
            item.setSql(u"select * from tm_barang where DivisiBrg=:divisi AND kodebrg=:kode"_s);
            item.bind(u"divisi"_s, chosenDivision());
        } else {
            item.setSql(u"select * from tm_barang where kodebrg=:kode"_s);
        }
        item.bind(u"kode"_s, code);
        item.open();
        if (item.isEmpty())
            return;
        dmdDetil.field(kNamaBrg).setValue(item.field(u"NamaBrg"_s).value());
        dmdDetil.field(kBerat).setValue(item.field(u"Berat"_s).asFloat());
        dmdDetil.field(kSatuan).setValue(item.field(u"Satuan"_s).value());
        dmdDetil.field(kKonv).setValue(1.0);
    }
    applyPrices();
}

// Prices the current line for the customer's area and the margin control setting. When the query
// has no row for the code, the line keeps the prices it had.
void TFTransSalesOrder::applyPrices()
{
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    if (!m_enteredCodes.contains(code))
        m_enteredCodes << code;
    db::Query q(connection(), salesorder::priceQuery(connection(), {code}));
    q.open();
    if (!q.locate(u"KodeBrg"_s, code))
        return;
    const salesorder::LinePrice p = salesorder::linePrice(salesorder::pricesOf(q), m_marginControl, m_areaCust);
    // A missing minimum is reported while an item is entered, not for each line of an order being
    // loaded.
    if (p.minimumNotSet && !isLoading())
        ui::Dialogs::message(u"Harga minim belum diset!"_s);
    // Replaces Harga, HargaMinim and PersenMinim together, so a price typed before the item code
    // is lost.
    priceFields().write(p, dmdDetil);
}

// Offers the base unit first, then the alternative units whose factor is above 0. An item with
// satuan PCS, satuan1 LSN at konv1 12 and konv2 and konv3 at 0 offers PCS and LSN.
QStringList TFTransSalesOrder::unitsOfCurrentItem()
{
    QStringList units;
    if (dmdDetil.isEmpty())
        return units;
    db::Query q(connection(), u"select satuan, satuan1, satuan2, satuan3, konv1, konv2, konv3 from tm_barang"
                              " where kodebrg=:kode"_s);
    q.bind(u"kode"_s, current(dmdDetil, kKodeBrg));
    q.open();
    if (q.isEmpty())
        return units;
    units << q.field(u"satuan"_s).asString();
    for (int n = 1; n <= 3; ++n)
        if (q.field(u"konv"_s + QString::number(n)).asFloat() > 0)
            units << q.field(u"satuan"_s + QString::number(n)).asString();
    return units;
}

void TFTransSalesOrder::unitChosen()
{
    // RefreshGrid sets Satuan under this guard: the stored price and weight already belong to the
    // stored unit and must not be scaled once more.
    if (isFilling())
        return;
    const QString unit = current(dmdDetil, kSatuan).toString();
    db::Query q(connection(), u"select satuan, satuan1, satuan2, satuan3, konv1, konv2, konv3 from tm_barang"
                              " where kodebrg=:kode"_s);
    q.bind(u"kode"_s, current(dmdDetil, kKodeBrg));
    q.open();
    if (q.isEmpty() || unit.isEmpty())
        return;
    // The factor stays 1 for the base unit, for a unit the item does not know, and for an
    // alternative that bears the base unit's name. A factor with decimals is cut to its whole
    // part: 12.5 counts as 12.
    double konv = 1;
    for (int n = 1; n <= 3; ++n)
        if (q.field(u"satuan"_s + QString::number(n)).asString() == unit && unit != q.field(u"satuan"_s).asString())
            konv = double(qint64(q.field(u"konv"_s + QString::number(n)).asFloat()));
    // The price, the minimum and the weight are per line unit: a dozen costs
    // and weighs twelve pieces, so they follow the factor of the unit chosen.
    const double was = current(dmdDetil, kKonv).isNull() ? 1.0 : currentNumber(dmdDetil, kKonv);
    // Converts from the factor the line had to the new one, not from the base price, so a price
    // typed by hand survives the change. At 1,000 per piece a dozen becomes 12,000; going on to a
    // unit of 24 gives 24,000, and back to pieces 1,000. Choosing the same factor again changes
    // nothing.
    if (konv != was)
        for (const QString &f : {kHarga, kHargaMinim, kBerat})
            dmdDetil.field(f).setValue(salesorder::unitPrice(currentNumber(dmdDetil, f), was, konv));
    dmdDetil.field(kKonv).setValue(konv);
}

void TFTransSalesOrder::detilBeforePost()
{
    // Warns without refusing the line, which is posted all the same. Harga and HargaMinim can be
    // compared directly because unitChosen scales both by the same factor.
    if (!isLoading()) {
        const QString warning = salesorder::minimumPriceWarning(m_customerMutasi, current(dmdDetil, kNamaBrg).toString(),
                                                                currentNumber(dmdDetil, kHarga),
                                                                currentNumber(dmdDetil, kHargaMinim));
        if (!warning.isEmpty())
            ui::Dialogs::message(warning);
    }
    // A stored line arrives with its ItemPo and keeps it; null or 0 marks a line that still needs
    // a number. recordCount leaves out the line being inserted, so it is added to the count: with
    // three rows in the grid and a fourth being entered, numbers has 3 entries and counted is 4.
    if (current(dmdDetil, kItemPo).isNull() || db::values::toInteger(current(dmdDetil, kItemPo)) == 0) {
        QList<int> numbers;
        for (int r = 0; r < dmdDetil.recordCount(); ++r) // the line being entered shows none yet
            numbers << int(db::values::toInteger(dmdDetil.cell(r, dmdDetil.fieldIndex(kItemPo))));
        const int counted = dmdDetil.recordCount() + (dmdDetil.state() == db::Dataset::State::Insert ? 1 : 0);
        dmdDetil.field(kItemPo).setValue(salesorder::nextLineNumber(numbers, counted));
    }
    if (current(dmdDetil, kKonv).isNull())
        dmdDetil.field(kKonv).setValue(1.0);
    const double total = salesorder::lineTotal(currentNumber(dmdDetil, kJml), currentNumber(dmdDetil, kHarga),
                                               currentNumber(dmdDetil, kDisc));
    dmdDetil.field(kTotal).setValue(total);
    // Berat is the weight of one Satuan, so 2.5 with a quantity of 4 gives 10. The product is
    // formed again at each post, and a change of quantity or unit reaches the footer that way.
    dmdDetil.field(kBeratTotal).setValue(salesorder::round4(currentNumber(dmdDetil, kBerat) * currentNumber(dmdDetil, kJml)));
    // Asked before the post, while a new line still shows the state Insert. An old line of 100,000
    // changed to 120,000 hands over the new total with its TotalX of 100,000, which lets the
    // subtotal move by the 20,000 difference instead of counting the line twice.
    const bool isNew = dmdDetil.state() == db::Dataset::State::Insert;
    dmdDetil.field(kTotalX).setValue(m_subtotal.post(isNew, total, currentNumber(dmdDetil, kTotalX)));
}

void TFTransSalesOrder::detilAfterPost()
{
    recomputeHeader();
    refreshWeightFooter();
}

// Runs while the row can still be read, so that its Total leaves the running subtotal together
// with the line.
void TFTransSalesOrder::detilBeforeDelete()
{
    m_subtotal.remove(currentNumber(dmdDetil, kTotal));
}

// Brings the grid in line with a basket that starts with the codes already in it. With A and B in
// the grid, unticking B and ticking C removes B, leaves A alone and adds C. Closing the list
// without a change therefore leaves the lines as they were.
void TFTransSalesOrder::dbKodeBrgCustomDlg()
{
    if (m_hasDivisions && dbDivisiJual->currentIndex() < 0) {
        ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
        return;
    }
    masterdata::TFlistBarangAmbil list(this);
    list.Divisi = chosenDivision();
    // A line still being typed is not among the counted rows. Without this post its code would be
    // missing from the basket.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        list.dmdAmbil.append();
        list.dmdAmbil.field(u"KodeBrg"_s).setValue(dmdDetil.cell(r, dmdDetil.fieldIndex(kKodeBrg)));
        list.dmdAmbil.post();
    }
    list.showModal();
    // An item chosen with Enter or a double click joins the basket as if it
    // had been ticked with Space (and stays when it was ticked already).
    if (!list.KodeBrg.isEmpty() && !list.dmdAmbil.locate(u"KodeBrg"_s, list.KodeBrg, {.caseSensitive = true}))
        list.GridlistSpace();
    // An empty basket changes nothing, so unticking every item does not empty the grid.
    if (list.dmdAmbil.isEmpty())
        return;
    QStringList chosen;
    for (int r = 0; r < list.dmdAmbil.recordCount(); ++r)
        chosen << list.dmdAmbil.cell(r, list.dmdAmbil.fieldIndex(u"KodeBrg"_s)).toString();
    // Lines whose item is no longer chosen go (from the last, so that two
    // adjacent lines both go).
    for (int r = dmdDetil.recordCount() - 1; r >= 0; --r)
        if (!chosen.contains(dmdDetil.cell(r, dmdDetil.fieldIndex(kKodeBrg)).toString()) && dmdDetil.moveTo(r))
            dmdDetil.remove();
    // Collected after the removals. Lines whose code is found here are skipped below and keep the
    // quantity, price and discount entered for them.
    QStringList inGrid;
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        inGrid << dmdDetil.cell(r, dmdDetil.fieldIndex(kKodeBrg)).toString();
    for (int r = 0; r < list.dmdAmbil.recordCount(); ++r) {
        list.dmdAmbil.moveTo(r);
        const QString code = list.dmdAmbil.field(u"KodeBrg"_s).asString();
        if (inGrid.contains(code))
            continue;
        dmdDetil.append();
        {
            // The item is the list's: its price comes, its name and unit are set below.
            const auto filling = fillingLines();
            dmdDetil.field(kKodeBrg).setValue(code);
        }
        dmdDetil.field(kNamaBrg).setValue(list.dmdAmbil.field(u"NamaBrg"_s).value());
        dmdDetil.field(kJml).setValue(list.dmdAmbil.field(u"Jml"_s).asFloat());
        dmdDetil.field(kBerat).setValue(list.dmdAmbil.field(u"Berat"_s).asFloat());
        // Set outside the filling guard, so unitChosen runs and rescales price, minimum and weight
        // when the list's unit is not the base unit. It can do so because all three are already in
        // the line at this point.
        dmdDetil.field(kSatuan).setValue(list.dmdAmbil.field(u"Satuan"_s).value());
        dmdDetil.field(kKonv).setValue(list.dmdAmbil.field(u"Konv"_s).asFloat());
        // Falls back to the minimum of the item list when the price query gave none.
        if (currentNumber(dmdDetil, kHargaMinim) == 0)
            dmdDetil.field(kHargaMinim).setValue(list.dmdAmbil.field(u"HargaMinim"_s).asFloat());
        dmdDetil.post();
    }
}

// --- save and deletes --------------------------------------------------------

SalesOrderHeader TFTransSalesOrder::header()
{
    // Text still being typed in a box is committed first, or the record read next would miss it.
    m_binder.commitAll();
    SalesOrderHeader h = headerFields().read(dmdMaster);
    // A new order goes out without a number: the hidden box may still hold the last order saved
    // here, and its number must not be passed on as this one's.
    h.NoPo = editMode() ? dbNoPo->text().trimmed() : QString();
    h.DivisiJual = chosenDivision();
    // A new order takes the code in the box, typed or chosen; an edited one
    // keeps its stored customer.
    h.KodeCust = editMode() && !m_storedCust.isEmpty() ? m_storedCust : h.KodeCust.trimmed();
    return h;
}

std::vector<SalesOrderLine> TFTransSalesOrder::gridLines() const
{
    std::vector<SalesOrderLine> lines;
    const std::vector<SalesOrderLine> rows = lineFields().readAll(dmdDetil);
    for (int r = 0; r < int(rows.size()); ++r) {
        SalesOrderLine l = rows[size_t(r)];
        // A line the user opened and left without an item is no line.
        if (l.KodeBrg.trimmed().isEmpty())
            continue;
        // A missing factor means the base unit. The test looks at the table cell itself, so blank
        // lines are skipped rather than erased from rows: the index has to fit both.
        if (dmdDetil.cell(r, dmdDetil.fieldIndex(kKonv)).isNull())
            l.Konv = 1.0;
        lines.push_back(l);
    }
    return lines;
}

// Closes the open line, makes sure the divisions are known, collects header and lines and lets the
// store save them. Each return before the store's call leaves the order on the screen unsaved.
void TFTransSalesOrder::btnSimpanClick()
{
    postPendingLine(dmdDetil, kKodeBrg);
    // The division and its prices come from the shared database: no order
    // is stored while it cannot be read.
    if (!m_sharedUnread.isEmpty()) {
        // Tries the shared database again instead of relying on the failure seen earlier. When the
        // read succeeds and the branch has divisions, the user has to choose one, and
        // dbDivisiJualChange then empties the lines that were entered without it.
        if (!readDivisions()) {
            ui::Dialogs::error(divisionsUnreadMessage(u"sales order tidak disimpan"_s, m_sharedUnread));
            return;
        }
        // Read only now: what was entered had no division to go by.
        if (m_hasDivisions && dbDivisiJual->currentIndex() < 0) {
            ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
            return;
        }
    }
    const bool edit = editMode();
    SalesOrderHeader h = header();
    // A message that does not stop the save. With room for 30,000,000, a total of exactly that
    // passes quietly and a larger one is reported. In edit mode the check is left out, as
    // openNumber loads no credit figure.
    if (!edit && !dmdMaster.field(u"CreditLimit"_s).value().isNull()
        && dmdMaster.field(u"Total"_s).asCurrency() > dmdMaster.field(u"CreditLimit"_s).asCurrency())
        ui::Dialogs::message(u"Piutang customer ini melebihi credit limit!"_s);
    // An emptied customer box is no customer, in mode Edit too.
    if (dbKodeCust->text().trimmed().isEmpty())
        h.KodeCust.clear();
    // Questions that arise during the save reach the user through the callback. When showOutcome
    // returns false, everything entered stays on the screen for another try, and m_drawn stays
    // with it.
    const app::DocumentSaveResult result = SalesOrderStore::saveAsked(
        h, gridLines(), m_transCode, edit, [](const QString &question) { return ui::Dialogs::confirm(question); },
        &m_drawn);
    if (!showOutcome(result, dbNoPo, GridDetil, nullptr, dbKodeCust))
        return;
    const QString number = result.number;
    dmdMaster.field(u"Nopo"_s).setValue(number);
    if (!edit) {
        if (!result.storedBefore)
            ui::Dialogs::information(u"Simpan Data Baru No : "_s + number + u", Berhasil .."_s);
        clearLines();
        newHeader();
        // The number box, hidden, keeps the order just saved for its print.
        dmdMaster.field(u"Nopo"_s).setValue(number);
        dmdMaster.field(u"CreditLimit"_s).setValue(db::Currency());
        dbTglPo->setFocus();
    } else {
        // Reading the order back marks the lines just added as stored, so Hapus treats them as
        // rows of the order from now on.
        RefreshGrid();
        dbNoPo->setFocus();
    }
}

// Decides between two kinds of deletion. In a new order, or on an edited order's line that is not
// saved yet, just the grid line goes after a question. On a stored line the store removes it from
// the order and the grid is read again.
void TFTransSalesOrder::Hapus()
{
    // An open cell editor is closed and unposted changes are thrown away, so the decision below
    // falls on a row as it was last posted.
    GridDetil->commitEdit();
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.cancel();
    const bool storedLine = !dmdDetil.isEmpty() && current(dmdDetil, kStored).toString() == u"Y";
    // A line not saved yet leaves the grid alone, whatever its number.
    if (!editMode() || (!dmdDetil.isEmpty() && !storedLine)) {
        if (!dmdDetil.isEmpty())
            removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Sales Order, Kode Barang : "_s
                                          + connection().quote(current(dmdDetil, kKodeBrg).toString()) + u"..?"_s);
        return;
    }
    const QString number = dbNoPo->text().trimmed();
    if (number.isEmpty())
        return;
    // With an empty grid in edit mode there is no line to name, and the store receives the order's
    // number alone.
    const std::optional<int> item =
        dmdDetil.isEmpty() ? std::nullopt : std::optional<int>(int(db::values::toInteger(current(dmdDetil, kItemPo))));
    if (!showOutcome(SalesOrderStore::removeAsked(number, item, askOkCancel)))
        return;
    dbNoPo->setFocus();
    RefreshGrid();
}

void TFTransSalesOrder::btnHapusAllClick()
{
    // A new order has nothing stored; the hidden number box still holds the
    // last order saved here, which this button must not delete.
    if (!editMode())
        return;
    const QString number = dbNoPo->text().trimmed();
    if (number.isEmpty())
        return;
    if (!showOutcome(SalesOrderStore::removeOrderAsked(number, askOkCancel)))
        return;
    dbNoPo->setFocus();
    RefreshGrid();
}

void TFTransSalesOrder::fillPrintData(report::Data &data)
{
    // Brings text still in a box into the record, so the print shows what the screen shows.
    m_binder.commitAll();
    data.setPipeline(u"pipMaster"_s, dmdMaster);
    data.setPipeline(u"pipDetil"_s, dmdDetil);
    // The header's values for the layout: the header as the screen holds it
    // (in edit, so not yet a row of the header table).
    const bool header = dmdMaster.state() != db::Dataset::State::Browse || !dmdMaster.isEmpty();
    // Each header field becomes a parameter of the same name, also when there is no record: it is
    // then set to null instead of being read from a row that does not exist.
    for (const QString &name : dmdMaster.fieldNames())
        data.setParameter(name, header ? dmdMaster.field(name).value() : QVariant());
    // The customer's name and address are not fields of dmdMaster, so they come from the labels
    // that showCustomer filled.
    data.setParameter(u"ppNoSO"_s, dbNoPo->text().trimmed());
    data.setParameter(u"NamaPerusahaan"_s, mainFields().NamaPerusahaan);
    data.setParameter(u"ppNamaCust"_s, lNamaCust->text());
    data.setParameter(u"lblNamaAlamat"_s, lAlamat->text());
    data.setPrintTime(ui::Clock::now());
}

namespace {

// "Report/LapInvoiceSO.rtm" beside the program file replaces the built-in layout.
QString printFolder()
{
    return app::programFolder() + u"/Report"_s;
}

} // namespace

// Cetak and Lihat both open the preview; they differ in the caption that FormShow gives the
// button.
void TFTransSalesOrder::btnCetakClick()
{
    if (dbNoPo->text().trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Nomor Sales Order Tidak Boleh Blank* ..!"_s);
        if (editMode())
            dbNoPo->setFocus();
        return;
    }
    if (m_printMode != u"Cetak" && m_printMode != u"Lihat")
        return;
    const report::Layout layout = report::loadLayout(printFolder(), u"LapInvoiceSO"_s);
    report::Data data;
    fillPrintData(data);
    report::Output::preview(layout, data, u"Sales Order"_s);
}

// The editor starts from the built-in layout and works with the order on the screen as its data.
// Its file path is formed from the same folder and name that btnCetakClick loads its layout from.
void TFTransSalesOrder::designPrint()
{
    report::Data data;
    fillPrintData(data);
    report::LayoutEditor editor(report::builtinLayout(u"LapInvoiceSO"_s), data,
                                report::layoutFilePath(printFolder(), u"LapInvoiceSO"_s), this);
    editor.setWindowTitle(u"Design Report - LapInvoiceSO"_s);
    ui::Dialogs::exec(editor);
}

bool TFTransSalesOrder::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, since the filter sees other events of the button
    // too. An installed filter is called even for a disabled button, so isEnabled is asked here.
    if (watched == btnCetak && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && btnCetak->isEnabled()) {
        // runGuarded deals with errors on the spot, because an exception must not pass through
        // Qt's event delivery. Returning true keeps the release from the button itself.
        ui::runGuarded([this] { designPrint(); });
        return true;
    }
    return app::DocumentForm::eventFilter(watched, event);
}

} // namespace wholesale
