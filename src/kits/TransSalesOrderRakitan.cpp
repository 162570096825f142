/*
 * Entry and editing of a customer's order for a number of one kit. m_order is the document itself,
 * while dmdMaster and dmdDetil hold what the boxes and the grid show. Typed header entries reach
 * m_order through headerFromEntries and grid lines through linesFromGrid, and the show methods
 * write m_order back to the screen. A new order begins with expandKit, which turns a recipe into
 * lines, and a stored one with loadOrder. Changes made to m_order stay unseen until a show method
 * runs, and typed entries stay out of it until they are read.
 */
#include "kits/TransSalesOrderRakitan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "kits/KitForms.h"
#include "kits/KitSaleStore.h"
#include "kits/ListSalesOrderRakitan.h"
#include "masterdata/ListMasterRakitan.h"
#include "output/CetakSalesOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kits {

namespace {

// The order's number, read in mode Edit.
const db::Mapping<KitOrderHeader> &orderNumber()
{
    static const db::Mapping<KitOrderHeader> m({{u"NoPo"_s, &KitOrderHeader::NoPo}});
    return m;
}

// The entries typed into the order's header.
const db::Mapping<KitOrderHeader> &orderEntries()
{
    using H = KitOrderHeader;
    static const db::Mapping<H> m({
        {u"TglPo"_s, &H::TglPo},
        {u"KodeCust"_s, &H::KodeCust},
        {u"Keterangan"_s, &H::Keterangan},
        {u"Valas"_s, &H::Valas},
        rateEntry<H>(),
    });
    return m;
}

// The order's VAT percent, typed.
const db::Mapping<KitSaleHeader> &orderVat()
{
    // The percent has a mapping of its own because it lives in the kit sale's header, while
    // orderEntries reads into the order's header.
    static const db::Mapping<KitSaleHeader> m({{u"PPN"_s, &KitSaleHeader::PPN}});
    return m;
}

// The kit, its count and its VAT percent as the header shows them.
const db::Mapping<KitSaleHeader> &orderKit()
{
    using H = KitSaleHeader;
    // Used for showing only. The count comes back through kitCount and the percent through
    // orderVat, so code that shows this mapping must first have read any percent the user typed.
    static const db::Mapping<H> m({
        {u"KodeRakitan"_s, &H::KodeRakitan},
        {u"NamaRakitan"_s, &H::NamaRakitan},
        {u"JmlRakitan"_s, &H::JmlRakitan},
        {u"PPN"_s, &H::PPN},
    });
    return m;
}

} // namespace

TFTransSalesOrderRakitan::TFTransSalesOrderRakitan(QWidget *parent)
    : KitDocumentForm(parent, u"FTransSalesOrderRakitan"_s, u"Transaksi Sales Order Rakitan"_s)
{
    PoJualRakitanD().defineFields(dmdDetil);
    // Both hooks are meant for the user's own edits. showLines refills the table under a filling
    // guard; without the test each refill would look items up again and start another
    // linesFromGrid, which itself refills.
    dmdDetil.beforePost = [this](db::MemTable &) {
        if (!isFilling())
            lineBeforePost();
    };
    // linesFromGrid rebuilds the very table that is being posted, so it is queued to run from the
    // event loop once the post has ended. With the form as context, Qt drops the call if the form
    // is destroyed first.
    dmdDetil.afterPost = [this](db::MemTable &) {
        if (!isFilling())
            QMetaObject::invokeMethod(this, [this] { linesFromGrid(); }, Qt::QueuedConnection);
    };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    dbTransPo = ui::make<QLabel>(this, u"dbTransPo"_s);
    lblNamaRakitan = ui::make<QLabel>(this, u"lblNamaRakitan"_s);
    lNamaCust = ui::make<QLabel>(this, u"lNamaCust"_s);
    lAlamat = ui::make<QLabel>(this, u"lAlamat"_s);
    lKota = ui::make<QLabel>(this, u"lKota"_s);
    rbHargaGrosir = new QRadioButton(u"Harga Grosir"_s, this);
    rbHargaGrosir->setObjectName(u"rbHargaGrosir"_s);
    rbHargaRetail = new QRadioButton(u"Harga Retail"_s, this);
    rbHargaRetail->setObjectName(u"rbHargaRetail"_s);
    rbHargaGrosir->setChecked(true);

    // The fields are defined before the boxes are made, as each box and label below is bound to
    // its field by name. The table's own fields come first, then those that are only shown with
    // it.
    PoJualRakitanM().defineFields(dmdMaster);
    addShownFields(dmdMaster, customerEntries<KitOrderHeader>());
    addShownFields(dmdMaster, orderKit());
    addShownFields(dmdMaster, lineFigures<KitSaleHeader>());
    for (const auto &[label, field] : {std::pair{lblNamaRakitan, u"NamaRakitan"_s}, {lNamaCust, u"NamaCust"_s},
                                       {lAlamat, u"Alamat"_s}, {lKota, u"Kota"_s}})
        m_binder.bind(label, field);
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid transaksi;
    rows.into(transaksi);
    dbNoPo = rows.add<QLineEdit>(u"No. SO*"_s, u"dbNoPo"_s,
                                 {.field = u"NoPo"_s, .width = 12, .capitals = true, .length = 11,
                                  .pick = {.open = [this] { pickOrder(); }, .button = u"btnNoPo"_s},
                                  .before = {dbTransPo}, .captionFollows = true});
    dbTglPo = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglPo"_s, {.field = u"TglPo"_s});
    dbKodeRakitan = rows.add<QLineEdit>(
        u"Kode Rakitan"_s, u"dbKodeRakitan"_s,
        {.field = u"KodeRakitan"_s, .width = 15, .capitals = true, .length = 20,
         .pick = {.open = [this] { dbKodeRakitanCustomDlg(); }, .button = u"btnKodeRakitan"_s, .buttonOnly = true},
         .enter = [this] { expandKit(); }, .beside = {lblNamaRakitan}});
    // What is no count is refused naming the kit.
    dbJmlRakitan = rows.add<QLineEdit>(
        u"Jumlah"_s, u"dbJmlRakitan"_s,
        {.field = u"JmlRakitan"_s, .format = ui::Format::Whole, .width = 6, .length = 6,
         .leave = [this] { kitCountTaken(); },
         .refused = [this](const QString &) { refuseKitCount(dbJmlRakitan, keys(), m_order.kit.header.KodeRakitan); },
         .enter = [this] { kitCountEntered(); },
         .beside = {rbHargaGrosir, rbHargaRetail}});

    ui::FieldGrid customer;
    rows.into(customer);
    dbKodeCust = rows.add<QLineEdit>(
        u"Kode*"_s, u"dbKodeCust"_s,
        {.field = u"KodeCust"_s, .width = 10, .capitals = true, .length = 10,
         .pick = {.open = [this] { dbKodeCustCustomDlg(); }, .button = u"btnKodeCust"_s, .buttonOnly = true},
         .enter = [this] { customerEntered(); }, .beside = {lNamaCust}});
    customer.row(u"Alamat"_s, {lAlamat});
    customer.row(u"Kota"_s, {lKota});

    GridDetil = linesGrid(this, dmdDetil, PoJualRakitanD());
    setGridColumns();
    lSetDisc = ui::make<QLabel>(this, u"lSetDisc"_s);
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    ui::FieldGrid footer;
    rows.into(footer);
    dbValas = rows.add<QComboBox>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .width = 10});
    dbRate = rows.add<QLineEdit>(u"Rate"_s, u"dbRate"_s,
                                 {.field = u"ExRate"_s, .format = ui::Format::Money, .width = 10, .sameRow = true});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s,
                                       {.field = u"Keterangan"_s, .width = 30, .length = 100});
    dbTotal = rows.add<QLineEdit>(u"Total"_s, u"dbTotal"_s,
                                  {.field = u"SubTotal"_s, .format = ui::Format::Money, .width = 14, .readOnly = true});
    // Made and bound by hand rather than by rows.add, because it stands beside the percent box and
    // has no caption or row of its own. It must exist before the next statement, which places it.
    dbPPNRp = readOnly(ui::make<QLineEdit>(this, u"dbPPNRp"_s));
    m_binder.bind(dbPPNRp, u"PPNRps"_s, ui::Format::Money);
    dbPPN = rows.add<QLineEdit>(u"PPN %"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::Quantity, .width = 5,
                                 .enter = [this] { ppnEntered(); }, .beside = {dbPPNRp}});
    dbGrandTotal = rows.add<QLineEdit>(u"Grand Total"_s, u"dbGrandTotal"_s,
                                       {.field = u"Nilai"_s, .format = ui::Format::Money, .width = 14, .readOnly = true});

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });

    QVBoxLayout *layout = documentLayout(this, lblJudul, transaksi, customer, GridDetil);
    auto *hints = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(u"F4 - List Kode Barang   F6"_s, this), lSetDisc})
        hints->addWidget(w);
    hints->addStretch(1);
    layout->addLayout(hints);
    layout->addLayout(footer.layout());
    layout->addLayout(ui::buttonBar({btnHapus, btnCetak, btnSimpan, btnKeluar}));

    keys().bindButtons();
    bindNumberBox(dbNoPo, true, [this] { loadOrder(); }, false);
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            pickOrder();
    });
    keys().bind(Qt::Key_F2, [this] {
        if (!editMode())
            dbKodeRakitanCustomDlg();
    });
    keys().bind(Qt::Key_F3, [this] { dbKodeCustCustomDlg(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F6, [this] { SetDiskon(); });
    bindLineKeys(GridDetil, dmdDetil, u"KodeBrg"_s);
    keys().keepEnter(GridDetil);
}

// Prepares the form each time it is shown: settings first, then what the mode allows, and last an
// empty order. Lists and settings come before clearOrder so that the new order is shown in a form
// that is ready for it.
void TFTransSalesOrderRakitan::FormShow()
{
    const app::SetupTable setup(branchConnection());
    currencyList(m_binder, dbValas);
    readPrintMode();
    // Any other text in this setting leaves the two buttons as they are, which after construction
    // means the wholesale price.
    const QString harga = setup.text(u"Set Harga Penjualan"_s, u"SalesOrderRakitan"_s);
    if (harga == u"HargaGrosir")
        rbHargaGrosir->setChecked(true);
    else if (harga == u"HargaRetail")
        rbHargaRetail->setChecked(true);
    // The first entry of the list is used; an empty list gives an empty text here, not a failure.
    m_transPo = setup.list(u"Trans SO Rakitan"_s).value(0);
    dbTransPo->setText(m_transPo);
    // SetDiskon flips the flag, so it is set to true here to come out false. The same call
    // rebuilds the columns for the present mode and shows the switch's state in its label.
    m_diskonOn = true;
    SetDiskon(); // the discount column starts read-only
    const bool edit = editMode();
    // In mode Buat the number and its list button are hidden.
    showInEditMode({dbNoPo}, edit);
    // rows.add made this button from the name given to the number box, and the form keeps no
    // pointer to it, so it is looked up by that name.
    if (QWidget *list = findChild<QWidget *>(u"btnNoPo"_s))
        list->setVisible(edit);
    dbKodeRakitan->setEnabled(!edit);
    lblJudul->setText(edit ? u"Edit Transaksi Sales Order Rakitan"_s : u"Transaksi Sales Order Rakitan"_s);
    clearOrder();
    (edit ? static_cast<QWidget *>(dbNoPo) : static_cast<QWidget *>(dbTglPo))->setFocus();
}

void TFTransSalesOrderRakitan::readPrintMode()
{
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // namespace's function of the same name.
    m_modeCetak = kits::readPrintMode(u"Sales Order Rakitan"_s, btnCetak);
}

// Sets which columns can be typed in. A new order opens code and quantity, and the discount only
// while m_diskonOn is true. In edit mode all three are closed, so F6 then changes the flag and its
// label but opens nothing.
void TFTransSalesOrderRakitan::setGridColumns()
{
    using C = ui::Column;
    // A stored order's lines follow its kit count only.
    const bool lines = !editMode();
    GridDetil->setColumns({C(u"ItemPo"_s, u"NO"_s, 3), C(u"KodeBrg"_s, u"KODE BARANG"_s, 15).editable(lines),
                           C(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
                           C(u"Jml"_s, u"JUMLAH"_s, 8, u"#,##0.##"_s).editable(lines),
                           C(u"Satuan"_s, u"SATUAN"_s, 6), C(u"Harga"_s, u"HARGA"_s, 12, u"#,##0"_s),
                           C(u"Disc"_s, u"DISCKON"_s, 10, u"#,##0"_s).editable(lines && m_diskonOn),
                           C(u"Total"_s, u"TOTAL"_s, 14, u"#,##0"_s)});
}

void TFTransSalesOrderRakitan::SetDiskon()
{
    m_diskonOn = !m_diskonOn;
    setGridColumns();
    showDiscountSwitch(lSetDisc, m_diskonOn);
}

void TFTransSalesOrderRakitan::clearOrder()
{
    // A drawn number belongs to the order that is being dropped, so it is forgotten together with
    // it.
    m_drawn.forget();
    m_order = KitSalesOrder();
    m_order.header.TglPo = app::workDate();
    m_order.header.Valas = homeCurrency();   // as a new kit sale starts
    showHeader();
    showLines();
}

// Brings the typed header into m_order. It has to run before anything that uses the header or
// shows it again, since showing overwrites the boxes with what m_order holds.
void TFTransSalesOrderRakitan::headerFromEntries()
{
    KitOrderHeader &h = m_order.header;
    // The number is read in edit mode only. After a save in the other mode the hidden box still
    // holds the number just stored, and reading it would give that number to the next order.
    if (editMode()) {
        readHeaderEntries(m_binder, orderNumber(), h);
        h.NoPo = h.NoPo.trimmed();
    }
    readHeaderEntries(m_binder, orderEntries(), h);
    h.KodeCust = h.KodeCust.trimmed();
    KitSale &kit = m_order.kit;
    readHeaderEntries(m_binder, orderVat(), kit.header);
    // The form has no boxes for DiscRp and Tambahan, so both are handed back as they stand; only
    // the percent can have changed here.
    kit.setHeaderAmounts(kit.header.DiscRp, kit.header.Tambahan, kit.header.PPN);
}

// orderEntries holds no order number, so this leaves that box alone. pickOrder, loadOrder and the
// save set the number themselves.
void TFTransSalesOrderRakitan::showHeader()
{
    const KitOrderHeader &h = m_order.header;
    showHeaderEntries(dmdMaster, orderEntries(), h);
    showHeaderEntries(dmdMaster, customerEntries<KitOrderHeader>(), h);
    showHeaderEntries(dmdMaster, orderKit(), m_order.kit.header);
    showTotals();
}

// Kept apart from showHeader so that the sums can be refreshed without overwriting entries that
// are typed but not yet read.
void TFTransSalesOrderRakitan::showTotals()
{
    showHeaderEntries(dmdMaster, lineFigures<KitSaleHeader>(), m_order.kit.header);
}

void TFTransSalesOrderRakitan::showLines()
{
    // The guard lasts to the end of the method, which keeps the table's two hooks quiet while the
    // lines are filled in.
    const auto filling = fillingLines();
    fillLines(dmdDetil, PoJualRakitanD(), m_order.kit.lines());
    showTotals();
}

void TFTransSalesOrderRakitan::linesFromGrid()
{
    // The quantity per kit stays with its line while the user edits it.
    std::vector<KitSaleLine> kept = m_order.kit.lines();
    std::vector<KitSaleLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        KitSaleLine l;
        PoJualRakitanD().readRow(dmdDetil, r, l);
        // A row without an item code is no line yet and is left out, so it also disappears from
        // the grid when the lines are shown again.
        if (l.KodeBrg.trimmed().isEmpty())
            continue;
        for (const KitSaleLine &k : kept)
            if (k.ItemJual == l.ItemJual && k.KodeBrg == l.KodeBrg) {
                l.JmlResep = k.JmlResep;
                l.JenisBrg = k.JenisBrg;
            }
        l.ItemJual = int(lines.size()) + 1;
        lines.push_back(l);
    }
    m_order.kit.setLines(std::move(lines));
    showLines();
}

// Checks and completes a row before it is posted. A changed code replaces the row's item data with
// that of the new item; an unchanged code keeps them and only has its figures checked. Refusals
// are thrown, so the write at the end is not reached.
void TFTransSalesOrderRakitan::lineBeforePost()
{
    const QString code = current(dmdDetil, u"KodeBrg"_s).toString().trimmed().toUpper();
    if (code.isEmpty())
        return;
    KitSaleLine line;
    PoJualRakitanD().read(dmdDetil, line);
    const bool inserting = dmdDetil.state() == db::Dataset::State::Insert;
    // An inserted row has no earlier code, so the empty text makes its item be looked up. For an
    // existing row the code comes from the table's cell and is compared with the one now entered.
    const QString before =
        inserting || dmdDetil.recNo() < 0 ? QString()
                                          : dmdDetil.cell(dmdDetil.recNo(), dmdDetil.fieldIndex(u"KodeBrg"_s)).toString();
    if (code != before) {
        trade::ItemUnits item;
        int unit = 0;
        if (!readItem(branchConnection(), code, false, item, unit))
            throw db::Error::usage(u"Kode Barang "_s + code + u" Tidak Ada di Master Barang ..!"_s);
        // A new item needs a quantity above zero: 5 stays 5, while 0 or -3 becomes 1. The test for
        // negative figures below therefore catches a typed negative quantity only where the code
        // was not changed.
        const double jml = line.Jml > 0 ? line.Jml : 1;
        const int number = line.ItemJual;
        // lineOfItem makes a fresh line, so the quantity and the line number are put back by hand
        // afterwards. The chosen price button counts at this moment only; switching it later does
        // not touch lines already entered.
        line = lineOfItem(item, 0, rbHargaGrosir->isChecked(), {}, {});
        line.Jml = jml;
        line.ItemJual = number;
    }
    if (line.Jml < 0 || line.Harga < db::Currency() || line.Disc < db::Currency())
        throw db::Error::usage(u"Jumlah, Harga dan Diskon Kode Barang "_s + code + u" Tidak Boleh Negatif ..!"_s);
    PoJualRakitanD().write(line, dmdDetil);
}

void TFTransSalesOrderRakitan::dbKodeBrgCustomDlg()
{
    if (!editMode())
        pickItemOnLine(this, dmdDetil, GridDetil);
}

void TFTransSalesOrderRakitan::dbKodeRakitanCustomDlg()
{
    if (editMode())
        return;
    masterdata::TFlistMasterRakitan list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeRakitan.isEmpty())
        return;
    // The code is set in the field because expandKit takes it from the box bound to that field,
    // just as if it had been typed.
    dmdMaster.field(u"KodeRakitan"_s).setValue(list.KodeRakitan);
    expandKit();
}

void TFTransSalesOrderRakitan::expandKit()
{
    if (editMode())
        return;
    QString nama;
    const std::optional<std::vector<RecipeLine>> recipe = recipeOf(dbKodeRakitan, nama);
    if (!recipe)
        return;
    // Must come before the kit is shown again below: orderKit also writes the percent, and a
    // percent typed but not yet read would be replaced by the old one.
    headerFromEntries();
    KitSaleHeader &kit = m_order.kit.header;
    readHeaderEntries(m_binder, kitCount<KitSaleHeader>(), kit);
    // An order is for at least one kit, so a count of 0 becomes 1 here without a message, while 12
    // stays 12.
    kit.JmlRakitan = std::max(1, kit.JmlRakitan);
    m_order.kit.expandRecipe(dbKodeRakitan->text().trimmed(), nama, *recipe, {}, {});
    showHeaderEntries(dmdMaster, orderKit(), m_order.kit.header);
    dbJmlRakitan->setEnabled(true);
    showLines();
    dbJmlRakitan->setFocus();
}

// A refused count returns before m_order is touched, so the former count and lines remain. An
// accepted one is applied to the lines in m_order, not to the grid, which is then refilled from
// them.
bool TFTransSalesOrderRakitan::kitCountEntered()
{
    const std::optional<int> count =
        enteredKitCount(m_binder, dbJmlRakitan, keys(), m_order.kit.header.KodeRakitan);
    if (!count)
        return false;
    m_order.kit.setKitCount(*count);
    showHeaderEntries(dmdMaster, kitCount<KitSaleHeader>(), m_order.kit.header);
    m_binder.showField(u"JmlRakitan"_s);
    showLines();
    return true;
}

bool TFTransSalesOrderRakitan::kitCountTaken()
{
    // Passes the count m_order holds, against which the box can be compared. As with the print
    // mode, the qualifier reaches the function that this method's name hides.
    return kits::kitCountTaken(dbJmlRakitan, m_order.kit.header.JmlRakitan, [this] { return kitCountEntered(); });
}

void TFTransSalesOrderRakitan::dbKodeCustCustomDlg()
{
    if (const std::optional<CustomerRow> c = pickCustomer(this))
        showCustomer(*c);
    dbKodeCust->setFocus();
}

void TFTransSalesOrderRakitan::customerEntered()
{
    const QString code = dbKodeCust->text().trimmed();
    if (code.isEmpty())
        return;
    if (const std::optional<CustomerRow> c = readCustomer(code)) {
        showCustomer(*c);
        return;
    }
    ui::Dialogs::warning(u"Kode Customer "_s + code + u" Tidak Ada ..!"_s);
    dbKodeCust->setFocus();
}

// The customer list and a typed code both end here. Only the customer's own fields are shown
// again, so other header entries not yet read keep what was typed.
void TFTransSalesOrderRakitan::showCustomer(const CustomerRow &c)
{
    KitOrderHeader &h = m_order.header;
    h.KodeCust = c.code;
    h.NamaCust = c.name;
    h.Alamat = c.address;
    h.Kota = c.city;
    showHeaderEntries(dmdMaster, customerEntries<KitOrderHeader>(), h);
}

void TFTransSalesOrderRakitan::ppnEntered()
{
    // loadOrder holds the loading guard while it fills the boxes; reading them back at that moment
    // could carry half-shown values into m_order.
    if (isLoading())
        return;
    headerFromEntries();
    showTotals();
}

void TFTransSalesOrderRakitan::loadOrder()
{
    const QString number = dbNoPo->text().trimmed();
    if (number.isEmpty())
        return;
    // Read into a separate order, so that answering no to the question below leaves the one on the
    // screen as it was.
    KitSalesOrder stored;
    // An unknown number empties the form, so that no lines of another order stand under it, and
    // the number itself is put back into its box.
    if (!loadKitSalesOrder(branchConnection(), number, stored)) {
        clearOrder();
        dmdMaster.field(u"NoPo"_s).setValue(number);
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit No Sales Order "_s + number + u"..?"_s))
        return;
    const auto loading = loadingDocument();
    m_order = stored;
    showHeader();
    showLines();
    dbTglPo->setFocus();
}

void TFTransSalesOrderRakitan::pickOrder()
{
    TFlistSalesOrderRakitan list(this);
    list.HanyaBelumTerima = false;
    list.showModal();
    if (list.NoPo.isEmpty())
        return;
    dmdMaster.field(u"NoPo"_s).setValue(list.NoPo);
    loadOrder();
}

void TFTransSalesOrderRakitan::btnSimpanClick()
{
    // The count goes first because entering it refills the grid from m_order. A refused count
    // stops the save before anything else is read.
    if (!kitCountTaken())
        return;
    postPendingLine(dmdDetil, u"KodeBrg"_s);
    headerFromEntries();
    const app::DocumentSaveResult result = saveKitOrder(branchConnection(), m_order, editMode(), m_transPo,
                                                        [](const QString &q) { return ui::Dialogs::confirm(q); },
                                                        &m_drawn);
    // Unless the save went through, the form stays filled and the cursor goes to the place the
    // result names, so the user can correct the entry and save again.
    if (!showOutcome(result, {{app::DocumentSaveResult::Focus::Number, dbNoPo},
                              {app::DocumentSaveResult::Focus::Grid, GridDetil},
                              {app::DocumentSaveResult::Focus::Partner, dbKodeCust}}))
        return;
    if (editMode()) {
        dbNoPo->setFocus();
        return;
    }
    if (!result.storedBefore)
        ui::Dialogs::information(u"Simpan Data Baru No : "_s + result.number + u", Berhasil .."_s);
    // The header stays for the next order; F8 prints the one just saved.
    dmdMaster.field(u"NoPo"_s).setValue(result.number);
    // The lines and the number leave m_order while the number field keeps its value for printing.
    // The two differ on purpose until the next save.
    m_order.kit.setLines({});
    m_order.header.NoPo.clear();
    showLines();
    dbTglPo->setFocus();
}

// In the new mode this takes one row out of the grid and nothing stored changes. In edit mode it
// deletes from the database and then shows what is left.
void TFTransSalesOrderRakitan::Hapus()
{
    if (!editMode()) {
        if (!dmdDetil.isEmpty()
            && removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Sales Order, Kode Barang : '"_s
                                             + dmdDetil.field(u"KodeBrg"_s).asString() + u"'..?"_s))
            linesFromGrid();
        return;
    }
    const QString number = dbNoPo->text().trimmed();
    if (number.isEmpty())
        return;
    // The current row's line number goes to the delete, or 0 when the grid is empty.
    const int item = dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(u"ItemPo"_s).asInteger());
    if (!showOutcome(deleteKitOrderStored(branchConnection(), number, item, askOkCancel)))
        return;
    // The lines as stored now; the header stays as shown.
    KitSalesOrder stored;
    // Read again rather than edited on the screen, so that the grid shows the lines the database
    // now holds. If the order itself is gone, the read fails and the grid is emptied.
    if (loadKitSalesOrder(branchConnection(), number, stored))
        m_order.kit.setLines(std::vector<KitSaleLine>(stored.kit.lines()));
    else
        m_order.kit.setLines({});
    showLines();
    dbNoPo->setFocus();
}

void TFTransSalesOrderRakitan::btnCetakClick()
{
    // In the new mode the box is hidden but still filled after a save, which is how the order just
    // stored can be printed.
    const QString number = dbNoPo->text().trimmed();
    if (number.isEmpty()) {
        ui::Dialogs::warning(u"Nomor Sales Order Tidak Boleh Blank* ..!"_s);
        if (editMode())
            dbNoPo->setFocus();
        return;
    }
    if (m_modeCetak != u"Cetak" && m_modeCetak != u"Lihat")
        return;
    // The test above uses the mode read when the form was shown or last printed. It is read again
    // here, and tested again, because the setting may have changed since.
    readPrintMode();
    if (m_modeCetak != u"Cetak" && m_modeCetak != u"Lihat")
        return;
    output::CetakSalesOrder(1, 999, m_modeCetak, u"Set Cetak SalesOrder"_s, m_transPo, number, u"Rakitan"_s);
}

} // namespace kits
