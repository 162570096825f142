/*
 * Runs the screen on which kit sales are entered, changed, paid, printed and deleted. m_sale holds
 * the sale and works out its figures; the user sees it through dmdMaster, bound to the header's
 * entries, and dmdDetil, the grid's rows. headerFromEntries and linesFromGrid carry typed values
 * into m_sale, showHeader and showLines carry it back out, so a change to m_sale has to be shown
 * again. A posted row is completed in lineBeforePost, then queued for linesFromGrid. FormShow
 * reads the settings the rest relies on and starts an empty sale; editMode() separates a new sale
 * from a stored one.
 */
#include "kits/TransJualRakitan.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "kits/KitForms.h"
#include "kits/KitInvoice.h"
#include "kits/ListJualRakitan.h"
#include "kits/ListSalesOrderRakitan.h"
#include "masterdata/ListCustomerEdit.h"
#include "masterdata/ListMasterRakitan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListTeknisi.h"
#include "platform/db/Error.h"
#include "output/DocumentPrinter.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "trade/BayarJualGrosir.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/DatasetModel.h"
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
#include <QMetaObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kits {

namespace {

// The header's entries bound to their fields of the working record.
const db::Mapping<KitSaleHeader> &saleEntries()
{
    using H = KitSaleHeader;
    // The number, the order and the kit are missing here on purpose: headerFromEntries reads this
    // whole list back, and a kit code that was typed but not yet expanded must not reach the sale
    // that way. Built once, at the first call, like the other lists below.
    static const db::Mapping<KitSaleHeader> m({
        {u"TglJual"_s, &H::TglJual},
        {u"TglJt"_s, &H::TglJt},
        {u"KodeCust"_s, &H::KodeCust},
        {u"NamaCust"_s, &H::NamaCust},
        {u"Alamat"_s, &H::Alamat},
        {u"Kota"_s, &H::Kota},
        {u"KodeSales"_s, &H::KodeSales},
        {u"Sales"_s, &H::Sales},
        {u"Teknisi"_s, &H::Teknisi},
        {u"Keterangan"_s, &H::Keterangan},
        {u"Kendaraan"_s, &H::Kendaraan},
        {u"NoPol"_s, &H::NoPol},
        {u"Valas"_s, &H::Valas},
        rateEntry<H>(),
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"PPN"_s, &H::PPN},
    });
    return m;
}

// The sale's number, read in mode Edit.
const db::Mapping<KitSaleHeader> &saleNumber()
{
    static const db::Mapping<KitSaleHeader> m({{u"NoJual"_s, &KitSaleHeader::NoJual}});
    return m;
}

// The order drawn on, the kit and its count, as the header shows them.
const db::Mapping<KitSaleHeader> &saleKit()
{
    using H = KitSaleHeader;
    static const db::Mapping<KitSaleHeader> m({
        {u"NoPO"_s, &H::NoPO},
        {u"KodeRakitan"_s, &H::KodeRakitan},
        {u"NamaRakitan"_s, &H::NamaRakitan},
        {u"JmlRakitan"_s, &H::JmlRakitan},
    });
    return m;
}

// The card the payment dialog takes.
const db::Mapping<KitSaleHeader> &cardFields()
{
    using H = KitSaleHeader;
    // Read straight into the header after the dialog, since the card's details change no figure.
    // The amounts go through setHeaderAmounts and setPayments instead.
    static const db::Mapping<KitSaleHeader> m({
        {u"TipeCard"_s, &H::TipeCard},
        {u"NoCard"_s, &H::NoCard},
        {u"BankCard"_s, &H::BankCard},
        {u"NamaCard"_s, &H::NamaCard},
    });
    return m;
}

// What the payment dialog is shown of the sale: its figures, the payments
// and the card.
const db::Mapping<KitSaleHeader> &paymentFields()
{
    using H = KitSaleHeader;
    // This list is only written to the dialog's record, never read back from it. The field names
    // are the dialog's, so the VAT fields are spelled PpnRps and Ppn here but PPNRps and PPN in
    // this form's own record.
    static const db::Mapping<KitSaleHeader> m({
        {u"SubTotal"_s, &H::SubTotal},
        {u"Nilai"_s, &H::Nilai},
        {u"Sisa"_s, &H::Sisa},
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"PpnRps"_s, &H::PPNRps},
        {u"BayarTunai"_s, &H::BayarTunai},
        {u"BayarVoucher"_s, &H::BayarVoucher},
        {u"BayarCard"_s, &H::BayarCard},
        {u"TipeCard"_s, &H::TipeCard},
        {u"NoCard"_s, &H::NoCard},
        {u"BankCard"_s, &H::BankCard},
        {u"NamaCard"_s, &H::NamaCard},
        {u"Ppn"_s, &H::PPN},
    });
    return m;
}

} // namespace

// Builds the entries, grid, buttons and keys. What depends on the settings or the mode, such as
// visibility, the captions of the mode and the final grid columns, is left to FormShow.
TFTransJualRakitan::TFTransJualRakitan(QWidget *parent)
    : KitDocumentForm(parent, u"FTransJualRakitan"_s, u"Transaksi Penjualan Rakitan"_s)
{
    JualRakitanD().defineFields(dmdDetil);
    JualRakitanM().defineFields(dmdMaster);
    // The worked-out totals need fields in the working record too, because showTotals writes them
    // there for the read-only boxes.
    addShownFields(dmdMaster, lineFigures<KitSaleHeader>());
    // A line the user posted changes the figures; the grid is shown again
    // once its post is over.
    dmdDetil.beforePost = [this](db::MemTable &) {
        // Rows written by showLines come from m_sale and are complete already; looking up their
        // items again would overwrite prices and units the user has changed.
        if (!isFilling())
            lineBeforePost();
    };
    dmdDetil.afterPost = [this](db::MemTable &) {
        // A new empty line waits for its item; a line whose item was cleared
        // goes.
        int coded = 0;
        // Counts the rows that carry an item code, to be compared with the number of lines m_sale
        // knows.
        for (int r = 0; r < dmdDetil.recordCount(); ++r)
            coded += dmdDetil.cell(r, dmdDetil.fieldIndex(u"KodeBrg"_s)).toString().trimmed().isEmpty() ? 0 : 1;
        // With 3 lines in the sale, posting a new blank row gives 3 coded rows against 3 lines, so
        // the blank row is left waiting. Clearing the code of one of the three gives 2 against 3,
        // so the rebuild runs and drops that row.
        const bool waiting = current(dmdDetil, u"KodeBrg"_s).toString().trimmed().isEmpty()
                             && coded == int(m_sale.lines().size());
        // The call is queued because linesFromGrid refills dmdDetil, which must not happen while
        // the table is still inside its own post.
        if (!isFilling() && !waiting)
            QMetaObject::invokeMethod(this, [this] { linesFromGrid(); }, Qt::QueuedConnection);
    };

    // These labels are made before the rows because the entries below take them as their
    // neighbours.
    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    lblTransJual = ui::make<QLabel>(this, u"dbTransJual"_s);
    lblNamaRakitan = ui::make<QLabel>(this, u"lblNamaRakitan"_s);

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid transaksi;
    rows.into(transaksi);
    dbNoJual = rows.add<QLineEdit>(u"No. Penjualan*"_s, u"dbNoJual"_s,
                                   {.field = u"NoJual"_s, .width = 12, .beside = {lblTransJual}, .at = {0, 0}});
    ui::limitLength(dbNoJual, 11);
    // Two columns of entries, so that the lines below keep the room.
    dbTglJual = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglJual"_s, {.field = u"TglJual"_s, .at = {1, 0}});
    // Only the code and its list set the salesman's code; the separate Sales entry further down
    // changes just the name.
    dbKodeSales = rows.add<QLineEdit>(
        u"Kode Sales*"_s, u"dbKodeSales"_s,
        {.field = u"KodeSales"_s, .width = 10, .capitals = true, .length = 10,
         .pick = {.open = [this] { dbKodeSalesCustomDlg(); }, .button = u"btnKodeSales"_s, .buttonOnly = true},
         .enter = [this] { kodeSalesEntered(); }, .at = {2, 0}});
    dbKodeSO = rows.add<QLineEdit>(u"No SO"_s, u"dbKodeSO"_s,
                                   {.field = u"NoPO"_s, .width = 12, .length = 11,
                                    .pick = {.open = [this] { dbKodeSOCustomDlg(); }, .button = u"btnKodeSO"_s},
                                    .captionFollows = true, .at = {3, 0}});
    // The order is picked from the list, not typed, so its number, its customer and its lines
    // arrive together in dbKodeSOCustomDlg.
    readOnly(dbKodeSO);
    // Picking from the list and entering a code by hand both end in expandKit, so the recipe is
    // expanded in one place.
    dbKodeRakitan = rows.add<QLineEdit>(
        u"Kode Rakitan"_s, u"dbKodeRakitan"_s,
        {.field = u"KodeRakitan"_s, .width = 15, .length = 20,
         .pick = {.open = [this] { dbKodeRakitanCustomDlg(); }, .button = u"btnKodeRakitan"_s},
         .enter = [this] { expandKit(); }, .beside = {lblNamaRakitan}, .at = {4, 0}});
    // What is no count is refused naming the kit.
    dbJmlRakitan = rows.add<QLineEdit>(
        u"Jumlah"_s, u"dbJmlRakitan"_s,
        {.field = u"JmlRakitan"_s, .format = ui::Format::Whole, .width = 6, .length = 6,
         .leave = [this] { kitCountTaken(); },
         .refused = [this](const QString &) { refuseKitCount(dbJmlRakitan, keys(), dbKodeRakitan->text().trimmed()); },
         .enter = [this] { kitCountEntered(); }, .at = {0, 1}});
    dbSales = rows.add<QLineEdit>(u"Sales"_s, u"dbSales"_s,
                                  {.field = u"Sales"_s, .width = 20, .length = 20,
                                   .pick = {.open = [this] { dbSalesCustomDlg(); }, .button = u"btnSales"_s},
                                   .enter = [this] { salesEntered(); }, .at = {1, 1}});
    dbTeknisi = rows.add<QLineEdit>(
        u"Teknisi"_s, u"dbTeknisi"_s,
        {.field = u"Teknisi"_s, .width = 20, .length = 20,
         .pick = {.open = [this] { dbTeknisiCustomDlg(); }, .button = u"btnTeknisi"_s, .buttonOnly = true},
         .enter = [this] { teknisiEntered(); }, .at = {2, 1}});
    dbKendaraan = rows.add<QLineEdit>(u"Kendaraan"_s, u"dbKendaraan"_s, {.field = u"Kendaraan"_s, .width = 20, .length = 50, .at = {3, 1}});
    dbNopol = rows.add<ui::MaskEdit>(u"No Pol ( XX9999)"_s, u"dbNopol"_s,
                                     {.field = u"NoPol"_s, .width = 12, .length = 15, .at = {4, 1}});

    ui::FieldGrid customer;
    rows.into(customer);
    cbMCustomer = rows.check(u"Master Customer"_s, u"cbMCustomer"_s, {.changed = [this] { cbMCustomerClick(); }});
    dbKodeCust = rows.add<QLineEdit>(
        u"Kode*"_s, u"dbKodeCust"_s,
        {.field = u"KodeCust"_s, .width = 10, .length = 10, .pick = {.open = [this] { dbKodeCustCustomDlg(); }, .button = u"btnKodeCust"_s},
         .enter = [this] { customerEntered(); }});
    // The list button is created by the row above and found again by its object name;
    // showMasterCustomer needs it and copes with a null pointer should the name not match.
    m_kodeCustList = findChild<QWidget *>(u"btnKodeCust"_s);
    // A walk-in customer is typed; a master customer's shows in the labels.
    lblNamaCust = ui::make<QLabel>(this, u"lblNamaCust"_s);
    lblAlamat = ui::make<QLabel>(this, u"lblAlamat"_s);
    lblKota = ui::make<QLabel>(this, u"lblKota"_s);
    // The customer labels are bound to the same fields as the edits beside them, so both always
    // have the same text, and showMasterCustomer only has to choose which of the two is visible.
    for (const auto &[label, field] : {std::pair{lblNamaRakitan, u"NamaRakitan"_s}, {lblNamaCust, u"NamaCust"_s},
                                       {lblAlamat, u"Alamat"_s}, {lblKota, u"Kota"_s}})
        m_binder.bind(label, field);
    dbNamaCust = rows.add<QLineEdit>(u"Nama"_s, u"dbNamaCust"_s,
                                    {.field = u"NamaCust"_s, .width = 30, .length = 50, .beside = {lblNamaCust}});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s,
                                  {.field = u"Alamat"_s, .width = 30, .length = 50, .beside = {lblAlamat}});
    dbKota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s,
                                {.field = u"Kota"_s, .width = 20, .length = 30, .beside = {lblKota}});

    GridDetil = linesGrid(this, dmdDetil, JualRakitanD());
    // A first set of columns; FormShow builds them again through SetDiskon once it knows whether
    // the sales orders are switched on.
    setGridColumns();
    // The two radio buttons have the same parent, and Qt keeps such buttons exclusive, so
    // lineBeforePost needs to ask only one of them for the price to use.
    rbHargaGrosir = new QRadioButton(u"Harga Grosir"_s, this);
    rbHargaGrosir->setObjectName(u"rbHargaGrosir"_s);
    rbHargaRetail = new QRadioButton(u"Harga Retail"_s, this);
    rbHargaRetail->setObjectName(u"rbHargaRetail"_s);
    rbHargaGrosir->setChecked(true);
    lSetDisc = ui::make<QLabel>(this, u"lSetDisc"_s);
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    ui::FieldGrid footer;
    rows.into(footer);
    // Three columns: currency, due date and remark; the amounts; tax and totals.
    const auto money = ui::Format::Money;
    dbValas = rows.add<QComboBox>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .width = 10, .at = {0, 0}});
    dbRate = rows.add<QLineEdit>(u"Rate"_s, u"dbRate"_s, {.field = u"ExRate"_s, .format = money, .width = 10, .sameRow = true});
    dbJatuhTempo = rows.add<ui::DateEdit>(u"Jatuh Tempo"_s, u"dbJatuhTempo"_s, {.field = u"TglJt"_s, .at = {1, 0}});
    dbTotal = rows.add<QLineEdit>(u"Sub Total"_s, u"dbTotal"_s,
                                  {.field = u"SubTotal"_s, .format = money, .width = 14, .readOnly = true, .at = {0, 1}});
    dbDiskon = rows.add<QLineEdit>(u"Discount"_s, u"dbDiskon"_s,
                                   {.field = u"DiscRp"_s, .format = money, .width = 14,
                                    .enter = [this] { headerAmountsEntered(); }, .at = {1, 1}});
    dbTambahan = rows.add<QLineEdit>(u"Tambahan"_s, u"dbTambahan"_s,
                                     {.field = u"Tambahan"_s, .format = money, .width = 14,
                                      .enter = [this] { headerAmountsEntered(); }, .at = {2, 1}});
    // The VAT amount is made by hand and bound separately because it shares a row with the rate:
    // the rate is typed, the amount is only shown.
    dbPPNRp = readOnly(ui::make<QLineEdit>(this, u"dbPPNRp"_s));
    m_binder.bind(dbPPNRp, u"PPNRps"_s, money);
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::Quantity, .width = 5,
                                 .enter = [this] { headerAmountsEntered(); }, .beside = {dbPPNRp}, .at = {0, 2}});
    dbGrandTotal = rows.add<QLineEdit>(u"Total"_s, u"dbGrandTotal"_s,
                                       {.field = u"Nilai"_s, .format = money, .width = 14, .readOnly = true, .at = {1, 2}});
    dbSisa = rows.add<QLineEdit>(u"Sisa Bayar"_s, u"dbSisa"_s,
                                 {.field = u"Sisa"_s, .format = money, .width = 14, .readOnly = true, .at = {2, 2}});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s,
                                       {.field = u"Keterangan"_s, .width = 30, .length = 100, .at = {2, 0}});

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { close(); });
    btnBayar = ui::button(this, u"F7 - &Bayar"_s, u"btnBayar"_s, [this] { btnBayarClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnDesign = ui::button(this, u"&Design"_s, u"btnDesign"_s, [this] { btnDesignClick(); });

    QVBoxLayout *layout = documentLayout(this, lblJudul, transaksi, customer, GridDetil);
    auto *hints = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(u"F4"_s, this), new QLabel(u"- List Kode Barang"_s, this),
                                                       new QLabel(u"F6"_s, this), lSetDisc, rbHargaGrosir, rbHargaRetail})
        hints->addWidget(w);
    hints->addStretch(1);
    layout->addLayout(hints);
    layout->addLayout(footer.layout());
    layout->addLayout(ui::buttonBar({btnHapus, btnBayar, btnCetak, btnDesign, btnSimpan, btnKeluar}));

    keys().bindButtons();
    bindNumberBox(dbNoJual, true, [this] { loadSale(); }, false);
    // FormShow disables the kit entry in mode Edit, but a key on the form does not pass through
    // that entry, so the key has to test the mode itself.
    keys().bind(Qt::Key_F3, [this] {
        if (!editMode())
            dbKodeRakitanCustomDlg();
    });
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            pickSale();
    });
    keys().bind(Qt::Key_F2, [this] { dbSalesCustomDlg(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    // With the code entry disabled the list may still open as long as the check box can be ticked,
    // because dbKodeCustCustomDlg ticks it first. With both disabled, as for a stored walk-in
    // sale, the key does nothing.
    keys().bind(Qt::Key_F5, [this] {
        if (dbKodeCust->isEnabled() || cbMCustomer->isEnabled())
            dbKodeCustCustomDlg();
    });
    keys().bind(Qt::Key_F6, [this] { SetDiskon(); });
    keys().bind(Qt::Key_F11, [this] {
        if (!editMode())
            dbKodeSOCustomDlg();
    });
    bindLineKeys(GridDetil, dmdDetil, u"KodeBrg"_s);
    keys().keepEnter(GridDetil);
    // The GUDANG cell's list: a double-click on it, or F2 in it.
    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] {
        // Validity is tested first because an invalid index has column -1, which turned into
        // size_t would reach far beyond the columns. The column is compared by field name since
        // its position shifts with the order columns.
        const QModelIndex at = GridDetil->view()->currentIndex();
        if (at.isValid() && GridDetil->columns()[size_t(at.column())].field == u"KodeGd")
            dbGudangCustomDlg();
    }));
    // F2 is bound a second time for the grid's view: in the GUDANG cell it opens the warehouses,
    // in other cells it does the same as the form's own F2.
    keys().bind(Qt::Key_F2, [this] {
        const QModelIndex at = GridDetil->view()->currentIndex();
        if (at.isValid() && GridDetil->columns()[size_t(at.column())].field == u"KodeGd")
            dbGudangCustomDlg();
        else
            dbSalesCustomDlg();
    }, GridDetil->view());
}

// The order matters: the settings are read first, then the columns are built from them, then the
// mode decides what is visible, and clearSale comes near the end because it puts the document code
// and home currency into the new sale.
void TFTransJualRakitan::FormShow()
{
    const app::SetupTable setup(connection());
    // The document code: the first of its group by subgroup.
    m_transJual = setup.list(u"Trans Jual Rakitan"_s).value(0);
    lblTransJual->setText(m_transJual);
    m_cashCustomer = setup.text(u"Set Cetak Invoice"_s, u"NamaCustLunas"_s);
    m_homeCurrency = homeCurrency();
    m_accounts = readJournalAccounts(connection());
    readPrintSettings();
    // Any value other than exactly HargaRetail, a missing one included, selects the wholesale
    // price.
    const QString harga = setup.text(u"Set Harga Penjualan"_s, u"PenjualanRakitan"_s);
    (harga == u"HargaRetail" ? rbHargaRetail : rbHargaGrosir)->setChecked(true);
    dbNopol->setPictureMask(setup.text(u"Masking"_s, u"NoPol"_s));
    {
        // The kit sales orders are on where their menu entry is active.
        db::Query menu(connection(), u"Select status_aktive from tmenu where lower(menu)='salesorderrakitan1'"_s);
        menu.open();
        // A missing menu row counts as switched off. The flag is set before SetDiskon below, which
        // builds the columns and leaves out the order columns when it is off.
        m_ordersOn = !menu.isEmpty() && menu.field(u"status_aktive"_s).asString() == u"1";
        dbKodeSO->setVisible(m_ordersOn);
    }
    // SetDiskon inverts the flag, so it is set to true here to come out as false. This also gives
    // the same start when the form is shown again after the user had switched the discount on.
    m_diskonOn = true;
    SetDiskon(); // the discount column starts read-only
    currencyList(m_binder, dbValas);
    btnDesign->setVisible(app::isSuperUser());
    const bool edit = editMode();
    showInEditMode({dbNoJual}, edit);
    btnCetak->setVisible(edit);
    // The kit and the kind of customer are fixed once a sale is stored; mode Edit changes the
    // other entries and the lines.
    dbKodeRakitan->setEnabled(!edit);
    cbMCustomer->setEnabled(!edit);
    lblJudul->setText(edit ? u"Edit Transaksi Penjualan Rakitan"_s : u"Transaksi Penjualan Rakitan"_s);
    // Needs m_transJual and m_homeCurrency from above. It also fills the header and the grid, so
    // nothing of a sale from an earlier showing stays behind.
    clearSale();
    (edit ? static_cast<QWidget *>(dbNoJual) : static_cast<QWidget *>(dbTglJual))->setFocus();
}

// Runs when the form opens and again in printSale before dot matrix printing, so that changes made
// in the settings meanwhile take effect without reopening the form.
void TFTransJualRakitan::readPrintSettings()
{
    const app::SetupTable setup(connection());
    // The invoice's template row is written at every opening; the rows per
    // page once, then left to the settings editor.
    setup.IsiSetup(874, u"Template"_s, KitInvoice::kLayout, db::Currency(), u"Report"_s, u"LapInvoiceRakitan.rtm"_s,
                   u"Y"_s);
    // Only a missing row is written. Without the test each call would put the value back to 17 and
    // undo what the user has set.
    if (!setup.exists(253))
        setup.IsiSetup(253, u"Penjualan Rakitan"_s, u"JmlBrsCetakGrafik"_s, db::Currency::fromInteger(17), QString(),
                       u"Digunakan Untuk Set Jumlah Baris Cetak Invoce Mode Grafik; Diisi 17 untuk panjang kertas "
                       u"5,5 Inch (Setengah Kertas Letter)"_s,
                       u"Y"_s);
    m_rowsPerPage = int(setup.callsetup(u"Penjualan Rakitan"_s, u"JmlBrsCetakGrafik"_s).number);
    m_modeCetak = readPrintMode(u"Penjualan Rakitan"_s, btnCetak);
}

// Gathers what saving and deleting need to know. The switches and the user name are taken anew at
// each call, while the cash customer and the accounts are those FormShow read, so this must not be
// used before the form has been shown.
SaveSettings TFTransJualRakitan::settings() const
{
    SaveSettings s;
    s.editMode = editMode();
    s.autojurnal = app::isOn(app::mainFields().autojurnal);
    s.stockMinus = app::isOn(app::mainFields().JualStockMinus);
    s.userName = app::Dmodul->UserName;
    s.cashCustomer = m_cashCustomer;
    s.accounts = m_accounts;
    return s;
}

// Whether discounts are percentages or amounts is given to the sale when it is constructed. The
// same switch picks the discount column in setGridColumns, so the two must keep using the same
// setting.
KitSale TFTransJualRakitan::emptySale() const
{
    return KitSale(app::isOn(app::mainFields().DiskonPersen));
}

// Builds the whole column set each time, because the choice of columns depends on the order switch
// and the discount type, and whether the discount can be typed depends on m_diskonOn. Positions
// are therefore not constant; look columns up by field name.
void TFTransJualRakitan::setGridColumns()
{
    const bool persen = app::isOn(app::mainFields().DiskonPersen);
    // A scanned barcode (longer than 12 characters, ModeBarcode "Y") is
    // looked up as soon as its last key is released, and the grid goes on.
    const bool barcode = app::isOnAnyCase(app::mainFields().ModeBarcode);
    std::vector<ui::Column> columns{ui::Column(u"ItemJual"_s, u"NO"_s, 3)};
    if (m_ordersOn)
        columns.insert(columns.end(), {ui::Column(u"NoPO"_s, u"No SO"_s, 11), ui::Column(u"ItemPO"_s, u"Item SO"_s, 4)});
    columns.insert(columns.end(), {
        ui::Column(u"KodeBrg"_s, u"KODE BARANG"_s, 15).editable().takenWhen([barcode](const QString &text) {
            // A text of 13 characters is taken at once, one of 12 waits for the user to finish the
            // cell. lineBeforePost uses the same limit to decide that a code is a barcode, so the
            // two have to change together.
            return barcode && text.trimmed().size() > 12;
        }),
        ui::Column(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
        ui::Column(u"Jml"_s, u"JUMLAH"_s, 8, u"#,##0.##"_s).editable(),
        ui::Column(u"Satuan"_s, u"SATUAN"_s, 6).editable().choices([this] {
            // The choices are worked out when the list is asked for, from the item on the current
            // row. An unknown or blank code offers an empty list.
            trade::ItemUnits item;
            int unit = 0;
            return readItem(connection(), current(dmdDetil, u"KodeBrg"_s).toString(), false, item, unit)
                       ? trade::unitsOf(item)
                       : QStringList();
        }),
        ui::Column(u"Harga"_s, u"HARGA"_s, 12, u"#,##0"_s).editable()});
    // One discount column is shown, matching the way the sale was constructed in emptySale. It can
    // be edited only while m_diskonOn is set.
    if (persen)
        columns.push_back(ui::Column(u"DiscPersen"_s, u"DISKON %"_s, 8, u"#,##0.##"_s).editable(m_diskonOn));
    else
        columns.push_back(ui::Column(u"Disc"_s, u"DISKON"_s, 10, u"#,##0"_s).editable(m_diskonOn));
    for (ui::Column c : {ui::Column(u"Total"_s, u"TOTAL"_s, 14, u"#,##0"_s),
                         ui::Column(u"KodeGd"_s, u"GUDANG"_s, 6).editable(), ui::Column(u"Sales"_s, u"SALES"_s, 12),
                         ui::Column(u"Teknisi"_s, u"TEKNISI"_s, 12)})
        columns.push_back(c);
    GridDetil->setColumns(columns);
}

// Switches the discount column between read-only and editable. The columns are rebuilt because
// that property is fixed when a column is made.
void TFTransJualRakitan::SetDiskon()
{
    m_diskonOn = !m_diskonOn;
    setGridColumns();
    showDiscountSwitch(lSetDisc, m_diskonOn);
}

// Completes and checks the row the user is posting: a changed item code fetches the item afresh,
// otherwise a changed unit converts the line, and then the warehouse and the signs are checked. A
// row is refused by throwing. Totals are not worked out here; linesFromGrid does that after the
// post.
void TFTransJualRakitan::lineBeforePost()
{
    const QString code = current(dmdDetil, u"KodeBrg"_s).toString().trimmed().toUpper();
    // A blank code is let through without checks; afterPost decides whether the row waits for its
    // item or goes.
    if (code.isEmpty())
        return;
    KitSaleLine line;
    JualRakitanD().read(dmdDetil, line);
    const bool inserting = dmdDetil.state() == db::Dataset::State::Insert;
    // Gives the value the row had before this edit. A row being inserted has none, so an empty
    // text is returned and any code counts as changed.
    const auto before = [&](const QString &field) {
        return inserting || dmdDetil.recNo() < 0 ? QString()
                                                 : dmdDetil.cell(dmdDetil.recNo(), dmdDetil.fieldIndex(field)).toString();
    };
    trade::ItemUnits item;
    int unit = 0;
    if (code != before(u"KodeBrg"_s)) {
        // A scanned code is a barcode; a typed one an item code, else a barcode.
        const bool byBarcode = code.size() > 12 && app::isOnAnyCase(app::mainFields().ModeBarcode);
        const bool found = readItem(connection(), code, byBarcode, item, unit)
                           || (!byBarcode && readItem(connection(), code, true, item, unit));
        if (!found)
            throw db::Error::usage(u"Kode Barang "_s + code + u" Tidak Ada di Master Barang ..!"_s);
        // A new item keeps a quantity already typed, such as 5, while 0 or a negative number
        // becomes 1. Quantity and item number are set aside because lineOfItem below replaces the
        // whole line.
        const double jml = line.Jml > 0 ? line.Jml : 1;
        const int itemJual = line.ItemJual;
        // The salesman and technician are read from the entries into a header of their own, so the
        // new line gets the names now on the screen while m_sale stays untouched until the row is
        // posted.
        KitSaleHeader typed;
        readHeaderEntries(m_binder, saleEntries(), typed);
        line = lineOfItem(item, unit, rbHargaGrosir->isChecked(), typed.Sales, typed.Teknisi);
        line.Jml = jml;
        line.ItemJual = itemJual;
    } else if (line.Satuan != before(u"Satuan"_s)) {
        // Reached only when the item stayed the same. A unit typed together with a new code is not
        // looked at, because the line then takes the unit that came with the item.
        if (!readItem(connection(), code, false, item, unit) || !changeUnit(line, item, line.Satuan))
            throw db::Error::usage(u"Satuan "_s + line.Satuan + u" Tidak Ada Untuk Kode Barang "_s + code + u" ..!"_s);
    }
    // Checked for every row with a code, the rows just filled from an item included, so an item
    // that brings no valid warehouse is refused here as well.
    if (line.KodeGd.trimmed().isEmpty() || !warehouseExists(connection(), line.KodeGd.trimmed()))
        throw db::Error::usage(u"Kode Gudang "_s + line.KodeGd + u" Tidak Ada, Kode Barang "_s + code + u" ..!"_s);
    if (line.Jml < 0 || line.Harga < db::Currency() || line.Disc < db::Currency() || line.DiscPersen < 0)
        throw db::Error::usage(u"Jumlah, Harga dan Diskon Kode Barang "_s + code + u" Tidak Boleh Negatif ..!"_s);
    // Puts the completed line back into the row under edit, so that what gets posted is the
    // looked-up item and not just the typed code.
    JualRakitanD().write(line, dmdDetil);
}

// In mode Edit a line can be added only once a sale number is there to add it to.
void TFTransJualRakitan::dbKodeBrgCustomDlg()
{
    if (editMode() && dbNoJual->text().trimmed().isEmpty())
        return;
    pickItemOnLine(this, dmdDetil, GridDetil);
}

// Sets the salesman's name in the entry and on the sale but leaves the salesman's code as it is;
// salesChosen is the variant that changes both.
void TFTransJualRakitan::dbSalesCustomDlg()
{
    masterdata::TFlistSales list(this);
    list.showModal();
    if (list.NamaSales.isEmpty())
        return;
    setEntry(u"Sales"_s, list.NamaSales);
    m_sale.setSalesName(list.NamaSales);
    showLines();
}

// Common end of choosing a salesman by list or by typed code. setEntry changes only the screen's
// record, so the code is put into m_sale separately, and the lines are shown again because their
// names may have changed.
void TFTransJualRakitan::salesChosen(const QString &kodeSales, const QString &namaSales)
{
    setEntry(u"KodeSales"_s, kodeSales);
    setEntry(u"Sales"_s, namaSales);
    m_sale.header.KodeSales = kodeSales;
    // The salesman's name goes on the lines that carry a salesman.
    m_sale.setSalesName(namaSales);
    showLines();
}

void TFTransJualRakitan::technicianChosen(const QString &name)
{
    setEntry(u"Teknisi"_s, name);
    m_sale.setTechnicianName(name);
    showLines();
}

void TFTransJualRakitan::dbKodeSalesCustomDlg()
{
    masterdata::TFlistSales list(this);
    // Offers active salesmen only, whereas the list behind the Sales entry is opened without this
    // limit.
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeSales.isEmpty())
        return;
    salesChosen(list.KodeSales, list.NamaSales);
    dbKendaraan->setFocus();
}

// A blank code is accepted and changes nothing. An unknown code warns and keeps the user on the
// entry. A known one is taken over as the database returns it, together with the name.
void TFTransJualRakitan::kodeSalesEntered()
{
    const QString code = dbKodeSales->text().trimmed();
    if (code.isEmpty())
        return;
    db::Query q(connection(), u"select KodeSales, NamaSales from tm_sales a where a.kodesales=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode sales '"_s + code + u"' tidak ada di master sales ..!"_s);
        keys().stayOnField();
        return;
    }
    salesChosen(q.field(u"KodeSales"_s).asString(), q.field(u"NamaSales"_s).asString());
}

void TFTransJualRakitan::dbTeknisiCustomDlg()
{
    masterdata::TFlistTeknisi list(this);
    list.showModal();
    if (list.NamaTeknisi.isEmpty())
        return;
    technicianChosen(list.NamaTeknisi);
}

// Accepts a code or a name: the code is tried first, then the names are compared without regard to
// case. The name is what gets stored, so typing a code replaces the entry's text by the name
// belonging to it.
void TFTransJualRakitan::teknisiEntered()
{
    const QString text = dbTeknisi->text().trimmed();
    if (text.isEmpty())
        return;
    // Technicians are the settings rows of group "Teknisi": the code first, then the name.
    const app::SetupTable setup(connection());
    if (const std::optional<app::SetupTable::Row> byCode = setup.find(u"Teknisi"_s, text)) {
        technicianChosen(byCode->text);
        return;
    }
    for (const app::SetupTable::Row &r : setup.groupRows(u"Teknisi"_s))
        if (r.text.compare(text, Qt::CaseInsensitive) == 0) {
            technicianChosen(r.text);
            return;
        }
    ui::Dialogs::warning(u"Teknisi dengan kode / nama "_s + text + u" tidak ada!"_s);
    setEntry(u"Teknisi"_s, QString());
    keys().stayOnField();
}

void TFTransJualRakitan::dbGudangCustomDlg()
{
    if (dmdDetil.isEmpty() || current(dmdDetil, u"KodeBrg"_s).toString().trimmed().isEmpty())
        return;
    masterdata::TFlistGudang list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeGd.isEmpty())
        return;
    // A row already being edited or inserted keeps its pending values; only a resting row has to
    // be put into edit before the warehouse can be set.
    if (dmdDetil.state() == db::Dataset::State::Browse)
        dmdDetil.edit();
    dmdDetil.field(u"KodeGd"_s).setValue(list.KodeGd);
    // Posting sends the row through lineBeforePost, which checks the warehouse, and afterwards
    // through the queued rebuild, just as if the code had been typed.
    dmdDetil.post();
    GridDetil->setFocus();
}

void TFTransJualRakitan::salesEntered()
{
    const QString text = dbSales->text().trimmed();
    if (text.isEmpty())
        return;
    // Tries the text as a code, then as a name, and stops at the first hit. The column name comes
    // from this fixed pair; the typed text is passed as a parameter.
    for (const QString &column : {u"kodesales"_s, u"namasales"_s}) {
        db::Query q(connection(), u"Select NamaSales from tm_sales where "_s + column + u"=:text"_s);
        q.bind(u"text"_s, text);
        q.open();
        if (!q.isEmpty()) {
            const QString name = q.field(u"NamaSales"_s).asString();
            setEntry(u"Sales"_s, name);
            m_sale.setSalesName(name);
            showLines();
            return;
        }
    }
    ui::Dialogs::warning(u"Sales dengan kode / nama "_s + text + u" tidak ada!"_s);
    setEntry(u"Sales"_s, QString());
    dbSales->setFocus();
}

void TFTransJualRakitan::dbKodeSOCustomDlg()
{
    if (editMode())
        return;
    TFlistSalesOrderRakitan list(this);
    list.HanyaBelumTerima = true;
    list.showModal();
    if (list.NoPo.isEmpty())
        return;
    KitOrder order;
    // Zero stands for no particular order line; a line's number is passed only when the user chose
    // from the list's details.
    if (!readKitOrder(connection(), list.NoPo, list.DariDetil ? list.ItemPO : 0, order))
        return;
    // Typed header values are taken into the sale first, because showHeader below writes the
    // entries from m_sale and would otherwise replace them with older ones.
    headerFromEntries();
    // The names are copied out because they belong to the header of the very sale that expandOrder
    // is about to change.
    const QString sales = m_sale.header.Sales, teknisi = m_sale.header.Teknisi;
    m_sale.expandOrder(order, sales, teknisi);
    // The count still open on the order becomes the upper limit that kitCountEntered applies.
    m_orderOpen = order.Sisa;
    // Ticking the box runs cbMCustomerClick, which enables the code entry and swaps the edits for
    // the labels, so that the order's customer is shown as a master customer.
    if (!order.KodeCust.isEmpty())
        cbMCustomer->setChecked(true);
    showHeader();
    showLines();
}

void TFTransJualRakitan::dbKodeCustCustomDlg()
{
    // Ticking runs cbMCustomerClick and so enables the code entry. In mode Edit the box is
    // disabled and keeps the state the loaded sale gave it.
    if (cbMCustomer->isEnabled())
        cbMCustomer->setChecked(true);
    masterdata::TFlistCustomerEdit list(this);
    list.showModal();
    if (list.KodeCust.isEmpty())
        return;
    showCustomer(list.KodeCust, list.NamaCust, list.Alamat, list.Kota);
}

void TFTransJualRakitan::cbMCustomerClick()
{
    if (!cbMCustomer->isChecked() && m_sale.header.StatusCash == u"N") {
        // A stored customer sale stays one.
        const QSignalBlocker quiet(cbMCustomer);
        cbMCustomer->setChecked(true);
        return;
    }
    // Without this the sale would keep a master customer's code while the screen offers a walk-in
    // customer's name to type. Name, address and city are cleared along with the code.
    if (!cbMCustomer->isChecked() && !dbKodeCust->text().trimmed().isEmpty())
        showCustomer({}, {}, {}, {}); // the master customer's name goes with its code
    showMasterCustomer(cbMCustomer->isChecked());
}

// Switches between a master customer, whose code is entered and whose details are labels, and a
// walk-in customer, whose details are typed. It changes no data, and has to be called by hand
// wherever the check box is set with its signal blocked.
void TFTransJualRakitan::showMasterCustomer(bool master)
{
    dbKodeCust->setEnabled(master);
    // The list button stays usable for a walk-in sale as long as the box can be ticked, because
    // choosing from the list ticks it.
    if (m_kodeCustList)
        m_kodeCustList->setEnabled(master || cbMCustomer->isEnabled());
    for (QLineEdit *e : {dbNamaCust, dbAlamat, dbKota})
        e->setVisible(!master);
    for (QLabel *l : {lblNamaCust, lblAlamat, lblKota})
        l->setVisible(master);
}

// Writes the customer to the screen's record only; m_sale receives it at the next
// headerFromEntries. Called with empty texts it clears the customer.
void TFTransJualRakitan::showCustomer(const QString &code, const QString &name, const QString &address,
                                      const QString &city)
{
    KitSaleHeader shown;
    shown.KodeCust = code;
    shown.NamaCust = name;
    shown.Alamat = address;
    shown.Kota = city;
    customerEntries<KitSaleHeader>().write(shown, dmdMaster);
}

// Starts an empty sale with today's working date, due the same day, in the home currency. The sale
// number's entry is left alone, so callers set it themselves: loadSale puts the typed number back,
// btnSimpanClick blanks it.
void TFTransJualRakitan::clearSale()
{
    // A number drawn for the sale being left must not pass to the next one.
    m_drawn.forget();
    m_sale = emptySale();
    m_sale.header.TransJual = m_transJual;
    m_sale.header.TglJual = app::workDate();
    m_sale.header.TglJt = m_sale.header.TglJual;
    m_sale.header.TglFPajak = QDate(1899, 12, 30);
    m_sale.header.Valas = m_homeCurrency;
    m_orderOpen = 0;
    {
        // A new sale starts with a walk-in customer.
        const QSignalBlocker quiet(cbMCustomer);
        cbMCustomer->setChecked(false);
    }
    // Called directly because the blocked signal above kept cbMCustomerClick from adjusting the
    // entries.
    showMasterCustomer(false);
    showHeader();
    showLines();
}

// Changes the screen's record and, through it, the bound entry. m_sale is not touched, so callers
// that need the value there must set it as well or call headerFromEntries later.
void TFTransJualRakitan::setEntry(const QString &field, const QVariant &value)
{
    dmdMaster.field(field).setValue(value);
}

// Writes everything the header shows except the sale number, which stays as the user typed it.
void TFTransJualRakitan::showHeader()
{
    const KitSaleHeader &h = m_sale.header;
    showHeaderEntries(dmdMaster, saleEntries(), h);
    showHeaderEntries(dmdMaster, saleKit(), h);
    showTotals();
}

// The way back from showHeader: brings the typed header into m_sale. It runs before each step that
// works on the sale as a whole, such as saving, paying or expanding a kit or an order.
void TFTransJualRakitan::headerFromEntries()
{
    KitSaleHeader &h = m_sale.header;
    h.TransJual = m_transJual;
    // A new sale's number is not read from the screen; the number already in the header stays as
    // it is.
    if (editMode()) {
        readHeaderEntries(m_binder, saleNumber(), h);
        h.NoJual = h.NoJual.trimmed();
    }
    readHeaderEntries(m_binder, saleEntries(), h);
    h.KodeCust = h.KodeCust.trimmed();
    h.KodeSales = h.KodeSales.trimmed();
    // The sale is handed its own values again because the entries were written straight into the
    // header; only this call makes the totals follow them.
    m_sale.setHeaderAmounts(h.DiscRp, h.Tambahan, h.PPN);
}

void TFTransJualRakitan::showTotals()
{
    showHeaderEntries(dmdMaster, lineFigures<KitSaleHeader>(), m_sale.header);
}

void TFTransJualRakitan::showLines()
{
    // The guard has to be a named variable so that it lasts to the end of the method. While it
    // exists the table's post handlers take no row for one the user typed.
    const auto filling = fillingLines();
    fillLines(dmdDetil, JualRakitanD(), m_sale.lines());
    showTotals();
}

// Rebuilds the sale from the rows on the screen after a posted or removed line. Rows without an
// item code are left out, which is how a line whose code was cleared disappears.
void TFTransJualRakitan::linesFromGrid()
{
    std::vector<KitSaleLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        KitSaleLine l;
        JualRakitanD().readRow(dmdDetil, r, l);
        if (!l.KodeBrg.trimmed().isEmpty())
            lines.push_back(l);
    }
    // Each line's discount follows its price again, and every figure the lines.
    KitSale sale = emptySale();
    // The header goes in before the lines, so that the new sale has its discount, charge and VAT
    // rate while the lines are added.
    sale.header = m_sale.header;
    for (KitSaleLine &l : lines)
        sale.addLine(l);
    m_sale = sale;
    // The grid shows the lines afresh and stays on the cell it was on (the
    // next column after a scanned barcode).
    const QModelIndex at = GridDetil->view()->currentIndex();
    showLines();
    // The row is limited to the last one left: standing on row index 4 of five rows when one
    // disappears leaves four, and min(4, 3) selects index 3. With no rows at all no cell is
    // selected.
    const int rows = GridDetil->model()->rowCount();
    if (at.isValid() && rows > 0)
        GridDetil->view()->setCurrentIndex(GridDetil->model()->index(std::min(at.row(), rows - 1), at.column()));
}

void TFTransJualRakitan::dbKodeRakitanCustomDlg()
{
    masterdata::TFlistMasterRakitan list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeRakitan.isEmpty())
        return;
    // The entry must show the chosen code before expandKit runs, because expandKit reads the code
    // from the entry.
    setEntry(u"KodeRakitan"_s, list.KodeRakitan);
    expandKit();
}

// Fills the sale from the recipe of the kit in the entry. Without a recipe nothing changes, and
// the header's typed values are collected first so that they survive.
void TFTransJualRakitan::expandKit()
{
    QString nama;
    const std::optional<std::vector<RecipeLine>> recipe = recipeOf(dbKodeRakitan, nama);
    if (!recipe)
        return;
    headerFromEntries();
    // The count is read on its own because saleEntries, and so headerFromEntries, leaves it out.
    readHeaderEntries(m_binder, kitCount<KitSaleHeader>(), m_sale.header);
    // A blank or zero count becomes 1, so that the kit is expanded for at least one piece.
    m_sale.header.JmlRakitan = std::max(1, m_sale.header.JmlRakitan);
    const QString sales = m_sale.header.Sales, teknisi = m_sale.header.Teknisi;
    m_sale.expandRecipe(dbKodeRakitan->text().trimmed(), nama, *recipe, sales, teknisi);
    // The lines now come from a recipe, so the open count of an earlier order is dropped.
    // kitCountEntered looks at it only while the header has an order number.
    m_orderOpen = 0;
    showHeaderEntries(dmdMaster, saleKit(), m_sale.header);
    showLines();
}

// Takes the typed count into the sale and shows the resulting lines. False means the count was
// refused and the sale is unchanged; btnSimpanClick relies on that through kitCountTaken.
bool TFTransJualRakitan::kitCountEntered()
{
    const std::optional<int> typed = enteredKitCount(m_binder, dbJmlRakitan, keys(), dbKodeRakitan->text().trimmed());
    if (!typed)
        return false;
    const int count = *typed;
    // With 5 kits open on the order, 5 is accepted and 6 is refused. A sale without an order
    // number has no upper limit here.
    if (!m_sale.header.NoPO.isEmpty() && count > m_orderOpen) {
        ui::Dialogs::warning(u"Jumlah Rakitan Tidak Boleh Lebih Dari "_s + QString::number(m_orderOpen) + u"..!"_s);
        dbJmlRakitan->setFocus();
        keys().stayOnField();
        return false;
    }
    m_sale.setKitCount(count);
    showHeaderEntries(dmdMaster, kitCount<KitSaleHeader>(), m_sale.header);
    m_binder.showField(u"JmlRakitan"_s);
    showLines();
    return true;
}

bool TFTransJualRakitan::kitCountTaken()
{
    // The namespace is needed: inside the class the plain name finds this method and hides the
    // free function. It is called both on leaving the entry and at the start of saving, because F9
    // can be pressed while the cursor is still in the entry.
    return kits::kitCountTaken(dbJmlRakitan, m_sale.header.JmlRakitan, [this] { return kitCountEntered(); });
}

// Completes a typed customer code with name, address and city. An unknown code clears the whole
// customer, so that no details of a former customer remain beside it; a blank code changes
// nothing.
void TFTransJualRakitan::customerEntered()
{
    const QString code = dbKodeCust->text().trimmed();
    if (code.isEmpty())
        return;
    db::Query q(connection(), u"select NamaCust, Alamat, Kota from tm_customer where KodeCust=:kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode Customer Tidak Ada..!"_s);
        showCustomer({}, {}, {}, {});
        dbKodeCust->setFocus();
        return;
    }
    showCustomer(code, q.field(u"NamaCust"_s).asString(), q.field(u"Alamat"_s).asString(),
                 q.field(u"Kota"_s).asString());
}

// Shared by discount, charge and VAT: headerFromEntries has the sale work out its figures anew,
// and only then are they shown.
void TFTransJualRakitan::headerAmountsEntered()
{
    headerFromEntries();
    showTotals();
}

void TFTransJualRakitan::loadSale()
{
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty())
        return;
    KitSale stored = emptySale();
    // Loaded into a separate sale, so that the one on the screen stays as it is when the user
    // declines below. If nothing is found the screen is emptied but the typed number is put back
    // for correction.
    if (!loadKitSale(connection(), m_transJual, number, stored)) {
        clearSale();
        setEntry(u"NoJual"_s, number);
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit No Penjualan Grosir "_s + number + u"..?"_s))
        return;
    // Held in a variable so that it covers everything up to the end of the method.
    const auto loading = loadingDocument();
    m_sale = stored;
    {
        const QSignalBlocker quiet(cbMCustomer);
        // Any status other than Y is shown as a sale to a master customer. The signal is blocked
        // and the entries are switched by the call below instead.
        cbMCustomer->setChecked(m_sale.header.StatusCash != u"Y");
    }
    showMasterCustomer(cbMCustomer->isChecked());
    showHeader();
    showLines();
    dbTglJual->setFocus();
}

// Settles the kit count, the open row and the header in that order before saving, since each of
// them can still change the sale. When anything is refused the screen keeps its entries; after
// success it starts an empty sale.
void TFTransJualRakitan::btnSimpanClick()
{
    if (!kitCountTaken())
        return;
    postPendingLine(dmdDetil, u"KodeBrg"_s);
    headerFromEntries();
    // The store puts its questions through the callback. m_drawn belongs to the form and is passed
    // by address, so it outlives a save that stops early; clearSale forgets it.
    const SaveResult result = saveKitSale(connection(), m_sale, settings(),
                                          [](const QString &q) { return ui::Dialogs::confirm(q); }, &m_drawn);
    // This comes before showOutcome because that moves the cursor to the customer code, and a
    // disabled entry cannot take the focus.
    if (result.focus == SaveResult::Focus::Partner) {
        // A sale left open needs a master customer: its code is opened.
        const QSignalBlocker quiet(cbMCustomer);
        cbMCustomer->setChecked(true);
        showMasterCustomer(true);
    }
    if (!showOutcome(result, {{SaveResult::Focus::Number, dbNoJual}, {SaveResult::Focus::Grid, GridDetil},
                              {SaveResult::Focus::Partner, dbKodeCust}}))
        return;
    for (const QString &warning : result.warnings)
        ui::Dialogs::warning(warning);
    if (!editMode()) {
        if (ui::Dialogs::confirm(u"Simpan Data Baru No : "_s + m_transJual + u" "_s + result.number
                                 + u", Berhasil .., Cetak..?"_s))
            printSale(result.number);
        // btnBayarClick shows the print button for a new sale; it is hidden again because the next
        // sale has not been paid yet.
        btnCetak->hide();
    }
    // Only after printing: the screen is emptied once the stored number is no longer needed, and
    // the number's entry separately, as clearSale leaves it.
    clearSale();
    setEntry(u"NoJual"_s, QString());
    (editMode() ? static_cast<QWidget *>(dbNoJual) : static_cast<QWidget *>(dbTglJual))->setFocus();
}

void TFTransJualRakitan::pickSale()
{
    TFlistJualRakitan list(this);
    list.TransJual = m_transJual;
    list.showModal();
    if (list.NoJual.isEmpty())
        return;
    // loadSale reads the number from the entry, so it has to be set first.
    setEntry(u"NoJual"_s, list.NoJual);
    loadSale();
}

// Passes the sale to the payment dialog and takes back the card, discount, charge, VAT and
// payments. Nothing is stored yet; the cursor goes to the save button for that.
void TFTransJualRakitan::btnBayarClick()
{
    postPendingLine(dmdDetil, u"KodeBrg"_s);
    headerFromEntries();
    KitSaleHeader &h = m_sale.header;
    trade::TFBayarJualGrosir bayar(this);
    // A reference into the dialog's own record, valid as long as the dialog object is, which is
    // why it can still be read after the dialog has closed.
    db::MemTable &p = bayar.dmdData;
    paymentFields().write(h, p);
    bayar.showModal();
    // Cancelled: the sale keeps its former payments and card.
    if (!bayar.Hasil)
        return;
    cardFields().read(p, h);
    // The figures follow the lines again: the dialog's discount, charge, VAT
    // and payments, the totals worked out from them.
    m_sale.setHeaderAmounts(p.field(u"DiscRp"_s).asCurrency(), p.field(u"Tambahan"_s).asCurrency(),
                            p.field(u"Ppn"_s).asFloat());
    m_sale.setPayments(p.field(u"BayarTunai"_s).asCurrency(), p.field(u"BayarVoucher"_s).asCurrency(),
                       p.field(u"BayarCard"_s).asCurrency());
    // The entries must show the dialog's discount, charge and VAT, because btnSimpanClick reads
    // them back through headerFromEntries and would otherwise restore the old amounts.
    showHeader();
    btnCetak->show();
    btnSimpan->setFocus();
}

void TFTransJualRakitan::btnCetakClick()
{
    // In mode Edit the number is the one in the entry; for a new sale it is the one held by
    // m_sale, which may still be blank.
    const QString number = editMode() ? dbNoJual->text().trimmed() : m_sale.header.NoJual;
    printSale(number);
}

void TFTransJualRakitan::btnDesignClick()
{
    KitInvoice invoice(connection());
    invoice.open(m_transJual, editMode() ? dbNoJual->text().trimmed() : m_sale.header.NoJual);
    QString path = app::SetupTable(connection()).templatePath(app::programFolder(), KitInvoice::kLayout);
    // Without a template path in the settings, the layout's file in the Report folder under the
    // program is used.
    if (path.isEmpty())
        path = report::layoutFilePath(app::programFolder() + u"/Report"_s, KitInvoice::kLayout);
    report::LayoutEditor editor(report::builtinLayout(KitInvoice::kLayout), invoice.data(), path, this);
    editor.setWindowTitle(u"Design Report - "_s + KitInvoice::kLayout);
    ui::Dialogs::exec(editor);
}

// Prints in one of two ways: unless the invoice mode is dotmatrik, in whatever case it is written,
// the graphic invoice opens as a preview. The blank number and the print mode are checked only for
// dot matrix printing.
void TFTransJualRakitan::printSale(const QString &number)
{
    if (app::mainFields().ModeCetakInvoice.compare(u"dotmatrik"_s, Qt::CaseInsensitive) != 0) {
        KitInvoice invoice(connection());
        invoice.open(m_transJual, number);
        report::Output::preview(invoice.layout(app::programFolder(), m_rowsPerPage), invoice.data(), u"Invoice"_s);
        return;
    }
    if (number.isEmpty()) {
        ui::Dialogs::warning(u"Nomor Penjualan Tidak Boleh Blank* ..!"_s);
        if (editMode())
            dbNoJual->setFocus();
        return;
    }
    if (m_modeCetak != u"Cetak" && m_modeCetak != u"Lihat")
        return;
    readPrintSettings();
    // Tested again because the settings were just read anew and the mode may have changed since
    // the form opened.
    if (m_modeCetak != u"Cetak" && m_modeCetak != u"Lihat")
        return;
    const QString format = app::SetupTable(connection()).text(u"Penjualan Rakitan"_s, u"FormatCetak"_s);
    output::TDocumentPrinter printer;
    // The format also names the settings group: Struk prints a receipt with the group "Set Cetak
    // Struk", and any other value prints an invoice with the group named after it.
    if (format == u"Struk")
        printer.CetakStruk(1, 999, m_modeCetak, u"Set Cetak "_s + format, m_transJual, number, u"Rakitan"_s);
    else
        printer.CetakInvoice(1, 999, m_modeCetak, u"Set Cetak "_s + format, m_transJual, number, u"Rakitan"_s);
}

// Works differently by mode: for a new sale it removes the current row from the screen and
// rebuilds the sale, while in mode Edit it deletes the line from the database at once, without
// waiting for a save.
void TFTransJualRakitan::Hapus()
{
    if (!editMode()) {
        // The empty grid is tested first, so that the item number for the question is read only
        // from an existing row.
        if (!dmdDetil.isEmpty()
            && removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Penjualan Rakitan, No Item : "_s
                                             + dmdDetil.field(u"ItemJual"_s).asString() + u"..?"_s))
            linesFromGrid();
        return;
    }
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty())
        return;
    // An item number of 0 is passed when the grid has no rows, so deleteStored is called with the
    // sale's number alone to go by.
    const int item = dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(u"ItemJual"_s).asInteger());
    const DeleteResult result = deleteStored(connection(), m_transJual, number, item, settings(), askOkCancel);
    if (!showOutcome(result))
        return;
    KitSale stored;
    // Reads the sale again to show what the deletion left of it. If it can no longer be found, the
    // screen starts empty.
    if (loadKitSale(connection(), m_transJual, number, stored)) {
        m_sale = stored;
        showHeader();
        showLines();
    } else {
        clearSale();
    }
    dbNoJual->setFocus();
}

} // namespace kits
