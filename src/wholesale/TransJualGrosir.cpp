/*
 * Runs the wholesale invoice form, from entering and loading an invoice to changing, deleting and
 * printing it. The boxes and the grid work on a header record and a line table held in memory;
 * hooks on the line table price a chosen item and carry posted lines into the header's totals.
 * Saving commits what is still being typed, runs the cash, cost, stock, minimum price, overdue and
 * credit controls, and only then writes to the database. A control that fails may send an approval
 * request, whose handlers open or close the buttons later. Loading an invoice locks it until an
 * edit approval grants single privileges, and a new header takes all those locks away.
 */
#include "wholesale/TransJualGrosir.h"

#include "app/ApprovalComponent.h"
#include "app/Branding.h"
#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/DocumentQuestions.h"
#include "app/Menu.h"
#include "app/PengajuanApproval.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "masterdata/ListBarang.h"
#include "output/DocumentPrinter.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "masterdata/ListCustomerEdit.h"
#include "masterdata/ListSales.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/db/CodeKey.h"
#include "platform/db/Values.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "wholesale/Divisions.h"
#include "wholesale/InvoiceScript.h"
#include "wholesale/ListJualGrosir.h"
#include "wholesale/ListSalesOrder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

using app::mainFields;

// The main window, when the program runs one (tests often do not).
app::TFUtama *mainWindow()
{
    // The cast finds a main window by type; the pointer comparison then makes sure it is the one
    // whose fields mainFields() returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<app::TFUtama *>(w); main && static_cast<app::MainFields *>(main) == &mainFields())
            return main;
    // Callers must expect null: numbering then goes on without a prefix, and locking the menu is
    // left out.
    return nullptr;
}

using app::workDate;

// Branch captions where a cash sale needs an approval; cashControl compares the caption exactly,
// case included.
const QStringList kCashApprovalBranches = {u"Q7V Larvoseta"_s, u"JQT Larvoseta"_s, u"JQT Orvado"_s, u"Q7V Orvado"_s};

using db::FieldType;

QString f(const char *name) { return QString::fromLatin1(name); }

// The wholesale invoice's kind (`TransJual`): its caption, its list and its numbers.
const QString kKind = u"JT"_s;

// How a new invoice is paid until the user chooses.
QString defaultPayment()
{
    // Used when the form is shown and again by closingStep. A branch captioned Drevanholt starts
    // with Tunai, every other caption with Tempo.
    return mainFields().branchCaption() == u"Drevanholt" ? u"Tunai"_s : u"Tempo"_s;
}

} // namespace

// Puts the hooks on the line table first, then builds the widgets and wires the approvals. The
// hooks make the in-memory table do the pricing and the totals, whichever way a line gets into it.
TFTransJualGrosir::TFTransJualGrosir(QWidget *parent)
    : app::DocumentForm(parent), QPecahDivisi(app::Dmodul->dbMydac), QHarga(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    // Only a change of the item code prices a line again. The two guards keep out writes made by
    // the form itself: itemChanged writes KodeBrg back through writeLine, and without them it
    // would call itself again.
    dmdDetil.onFieldChange = [this](db::MemTable &, int field) {
        if (!isFilling() && !isLoading() && dmdDetil.fieldName(field).compare(u"KodeBrg"_s, Qt::CaseInsensitive) == 0)
            itemChanged();
    };
    dmdDetil.beforeDelete = [this](db::MemTable &) {
        // An unsaved line leaves the totals.
        const InvoiceLine line = invoice.lines.current();
        // SavedItemJual is 0 for a line that was never stored. A stored line is left out here
        // because deleteLine reloads the whole invoice afterwards, and its totals come from there.
        if (line.SavedItemJual == 0) {
            InvoiceTotals t = totals();
            removeLine(line, t);
            writeTotals(t);
        }
    };
    build();
    wireApprovals();
}

TFTransJualGrosir::~TFTransJualGrosir()
{
    // The grid is a child widget, so Qt destroys it after this class's members are gone. Letting
    // go of the line table here keeps the grid from reaching a table that no longer exists.
    GridDetil->setDataset(nullptr);
}

db::Connection &TFTransJualGrosir::connection()
{
    return app::Dmodul->dbMydac;
}

// There is no separate flag for the mode: the visible number box is the mode, as FormShow sets it
// through showInEditMode. Hiding or showing that box anywhere else would switch the form between
// new and edit.
bool TFTransJualGrosir::editMode() const
{
    // Asked relative to the form, so the answer also holds while the form itself is not yet on the
    // screen; plain isVisible() would be false then.
    return dbNoJual->isVisibleTo(this);
}

// Read afresh at each call, because closingStep clears HakAkses and the extra rights must end with
// it.
bool TFTransJualGrosir::level99() const
{
    return app::Dmodul->HakAkses.trimmed() == u"99";
}

// Returns the division's name, or an empty string when the box shows no choice, even if the header
// still holds a division the box does not list.
QString TFTransJualGrosir::chosenDivision() const
{
    // The box writes the header's division when one is chosen in it.
    return dbDivisiJual->currentIndex() < 0 ? QString() : dmdMaster.row().DivisiJual;
}

bool TFTransJualGrosir::divisionChosen() const
{
    // A branch without divisions has nothing to choose, so it passes. Otherwise the user is told,
    // and the caller must stop on false.
    if (QPecahDivisi.isEmpty() || !chosenDivision().isEmpty())
        return true;
    ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
    return false;
}

// The order number picks the division's credit and salesman columns. It is 0 without a division
// and -1 for a loaded invoice whose division is not among those read.
int TFTransJualGrosir::divisionOrder() const
{
    return dmdMaster.row().UrutDivisi;
}

// Creates the widgets and ties each box to a header field by its name, so most values move between
// box and header without code in the handlers. A misspelt field name here would therefore break
// the box without a compiler error.
void TFTransJualGrosir::build()
{
    setObjectName(u"FTransJualGrosir"_s);
    setWindowTitle(u"Transaksi Penjualan Grosir"_s);

    gbCustomer = new QGroupBox(u"Customer"_s, this);
    gbCustomer->setObjectName(u"gbCustomer"_s);
    // The lists open with their function keys wherever the focus is (F1
    // number, F2 salesman, F5 customer, F11 order) or with their buttons.
    ui::FieldRows rows(this, invoice.binder);
    ui::FieldGrid customer;
    rows.into(customer);
    // The code cannot be typed: a customer enters the header only through the list or an order,
    // where its other columns are read with it.
    dbKodeCust = rows.add<QLineEdit>(
        u"Kode"_s, u"dbKodeCust"_s,
        {.field = u"KodeCust"_s, .readOnly = true,
         .pick = {.open = [this] { dbKodeCustCustomDlg(); }, .button = u"btnKodeCust"_s, .buttonOnly = true},
         .beside = {new QLabel(u"F5"_s, gbCustomer)}});
    // Lets the box take the focus by Tab and by mouse although it is read-only; the customer
    // dialog returns the focus here when it closes without a choice.
    dbKodeCust->setFocusPolicy(Qt::StrongFocus);
    btnKodeCust = rows.pickButton(dbKodeCust);
    dbNamaCust = rows.add<QLineEdit>(u"Nama"_s, u"dbNamaCust"_s, {.field = u"NamaCust"_s, .readOnly = true});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s, .readOnly = true});
    dbKota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .readOnly = true});
    rbTempo = ui::make<QRadioButton>(gbCustomer, u"rbTempo"_s);
    rbTempo->setText(u"Tempo"_s);
    rbTunai = ui::make<QRadioButton>(gbCustomer, u"rbTunai"_s);
    rbTunai->setText(u"Tunai"_s);
    btnCheckReq = ui::button(gbCustomer, u"Check Req"_s, u"btnCheckReq"_s, [this] { btnCheckReqClick(); });
    dbCreditLimit = rows.add<QLineEdit>(u"Credit Limit"_s, u"dbCreditLimit"_s,
                                        {.field = u"CreditLimit"_s, .format = ui::Format::Money, .readOnly = true,
                                         .beside = {rbTempo, rbTunai, btnCheckReq}});
    rows.follow({rbTempo, rbTunai, btnCheckReq});
    gbCustomer->setLayout(customer.layout());

    ui::FieldGrid trans;
    rows.into(trans);
    lblF1 = new QLabel(u"F1"_s, this);
    dbTransJual = ui::make<QLabel>(this, u"dbTransJual"_s);
    dbTransJual->setText(kKind);
    dbNoJual = rows.add<QLineEdit>(
        u"No. Jual"_s, u"dbNoJual"_s,
        {.field = u"NoJual"_s, .width = 12, .length = 11,
         .pick = {.open = [this] { dbNoJualCustomDlg(); }, .button = u"btnNoJual"_s, .buttonOnly = true},
         .before = {dbTransJual},
         .beside = {lblF1}});
    btnNoJual = rows.pickButton(dbNoJual);
    dbTglJual = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglJual"_s, {.field = u"TglJual"_s});
    dbKodeSales = rows.add<QLineEdit>(
        u"Sales"_s, u"dbKodeSales"_s,
        {.field = u"KodeSales"_s, .width = 8,
         .pick = {.open = [this] { dbKodeSalesCustomDlg(); }, .button = u"btnKodeSales"_s, .buttonOnly = true},
         .enter = [this] { dbKodeSalesExit(); }});
    dbKodeSales->setReadOnly(true);
    btnKodeSales = rows.pickButton(dbKodeSales);
    dbNamaSales = rows.add<QLineEdit>(QString(), u"dbNamaSales"_s,
                                      {.field = u"NamaSales"_s, .width = 24, .readOnly = true,
                                       .beside = {new QLabel(u"F2"_s, this)}, .sameRow = true});
    dbKendaraan = rows.add<QLineEdit>(u"Kendaraan"_s, u"dbKendaraan"_s, {.field = u"Kendaraan"_s, .width = 24});
    dbNopol = rows.add<QLineEdit>(u"No Pol ( XX9999)"_s, u"dbNopol"_s, {.field = u"NoPol"_s, .width = 12});
    dbKodeSO = rows.add<QLineEdit>(
        u"No SO"_s, u"dbKodeSO"_s,
        {.field = u"NoSO"_s, .length = 11,
         .pick = {.open = [this] { dbKodeSOCustomDlg(); }, .button = u"btnKodeSO"_s, .buttonOnly = true},
         .enter = [this] { EditKodeSO(); },
         .beside = {new QLabel(u"F11"_s, this)}});
    btnKodeSO = rows.pickButton(dbKodeSO);
    // The field holds the texts Ya and Tidak, not a boolean. Choosing a customer overwrites it
    // with that customer's isPPN.
    wwCheckBox1 = rows.check(u"PPN"_s, u"wwCheckBox1"_s,
                             {.field = u"IsTransPPN"_s, .on = u"Ya"_s, .off = u"Tidak"_s, .sameRow = true});
    lblCompany = ui::make<QLabel>(this, u"lblCompany"_s);
    // The branch's divisions, read from the shared database: a division not
    // among them shows as no choice.
    dbDivisiJual = rows.add<QComboBox>(u"Divisi"_s, u"dbDivisiJual"_s,
                                       {.field = u"DivisiJual"_s, .listed = true, .beside = {lblCompany}});
    lblDivisiJual = rows.caption(dbDivisiJual);
    auto *top = new QHBoxLayout;
    top->addWidget(gbCustomer, 1);
    top->addLayout(trans.layout(), 1);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    applyColumns();

    rows.follow(GridDetil);

    ui::FieldGrid foot;
    rows.into(foot);
    const auto money = ui::Format::Money;
    dbValas = rows.add<QLineEdit>(u"Mata Uang"_s, u"dbValas"_s, {.field = u"Valas"_s, .readOnly = true, .at = {0, 0}});
    dbRate = rows.add<QLineEdit>(QString(), u"dbRate"_s,
                                 {.field = u"ExRate"_s, .format = money, .width = 14, .readOnly = true, .sameRow = true});
    dbTotal = rows.add<QLineEdit>(u"Sub Total"_s, u"dbTotal"_s,
                                  {.field = u"SubTotal"_s, .format = money, .width = 14, .readOnly = true, .at = {0, 1}});
    // Leaving the tax rate box works out the tax amount and the total again from the header's own
    // sums, since no line is posted that would do it.
    dbPPN = rows.add<QLineEdit>(u"PPN"_s, u"dbPPN"_s,
                                {.field = u"PPN"_s, .format = ui::Format::TwoDecimals, .width = 6,
                                 .leave = [this] { writeTotals(totals()); }, .at = {1, 1}});
    dbPPNRp = rows.add<QLineEdit>(QString(), u"dbPPNRp"_s,
                                  {.field = u"PPNRps"_s, .format = money, .width = 14, .readOnly = true, .sameRow = true});
    dbGrandTotal = rows.add<QLineEdit>(u"Total"_s, u"dbGrandTotal"_s,
                                       {.field = u"Nilai"_s, .format = money, .width = 14, .readOnly = true, .at = {2, 1}});
    dbJatuhTempo = rows.add<ui::DateEdit>(u"Jatuh Tempo"_s, u"dbJatuhTempo"_s, {.field = u"TglJT"_s, .at = {1, 0}});
    dbSisa = rows.add<QLineEdit>(u"Sisa Bayar"_s, u"dbSisa"_s,
                                 {.field = u"Sisa"_s, .format = money, .width = 14, .readOnly = true, .at = {3, 1}});
    dbTotalBerat = rows.add<QLineEdit>(u"Total Berat (kg)"_s, u"dbTotalBerat"_s,
                                       {.field = u"TotalBerat"_s, .format = ui::Format::TwoDecimals, .readOnly = true, .at = {3, 0}});
    lSetDisc = ui::make<QLabel>(this, u"lSetDisc"_s);
    lSetDisc->setText(u"- Set Diskon On"_s);
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s,
                                       {.field = u"Keterangan"_s, .beside = {lSetDisc}, .at = {2, 0}});
    bindDocument(invoice, GridDetil);
    // Two buttons share one field, each standing for its own text. They have the same parent, so
    // Qt keeps just one of them checked.
    invoice.binder.bind(rbTempo, u"JenisTransaksi"_s, u"Tempo"_s);
    invoice.binder.bind(rbTunai, u"JenisTransaksi"_s, u"Tunai"_s);
    // A first value, so that one of the buttons is checked from the start; FormShow replaces it
    // with the branch's own default.
    dmdMaster.edit([](InvoiceHeader &h) { h.JenisTransaksi = u"Tempo"_s; });

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnHapusAll = ui::button(this, u"&Hapus Semua"_s, u"btnHapusAll"_s, [this] { btnHapusAllClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnCetakSJ = ui::button(this, u"Cetak SJ"_s, u"btnCetakSJ"_s, [this] { btnCetakSJClick(); });
    btnDesign = ui::button(this, u"&Design"_s, u"btnDesign"_s, [this] { btnDesignClick(); });
    btnDesignSJ = ui::button(this, u"Design SJ"_s, u"btnDesignSJ"_s, [this] { btnDesignSJClick(); });
    XPButton1 = ui::button(this, u"Batal Apv."_s, u"XPButton1"_s, [this] { XPButton1Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(foot.layout());
    layout->addLayout(ui::buttonBar(
        {btnKeluar, btnSimpan, btnHapus, btnHapusAll, btnCetak, btnCetakSJ, btnDesign, btnDesignSJ, XPButton1}));

    keys().bindButtons();
    // The number loads on Enter only: loading asks whether to edit it.
    bindNumberBox(dbNoJual, false, [this] { EditNoJual(); }, false);
    // F1 works in edit mode only, F5 and F11 only for a new invoice. The dialogs test the mode
    // again, because their buttons lead there without passing these keys.
    keys().bind(Qt::Key_F1, [this] { if (editMode()) dbNoJualCustomDlg(); });
    keys().bind(Qt::Key_F2, [this] { dbKodeSalesCustomDlg(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F5, [this] { if (!editMode()) dbKodeCustCustomDlg(); });
    keys().bind(Qt::Key_F11, [this] { if (!editMode()) dbKodeSOCustomDlg(); });
    keys().bind(Qt::Key_F6, [this] { SetDiskon(); });
    keys().keepEnter(GridDetil);
    // A division chosen (the box wrote it into the header) starts the lines afresh.
    connect(dbDivisiJual, &QComboBox::activated, this, ui::guarded([this] {
        // Qt sends activated only for a choice made by the user, so readDivisions can fill the box
        // without losing the lines. The index doubles as the row number in QPecahDivisi, which
        // holds only while the box lists the rows in the query's order.
        const int i = dbDivisiJual->currentIndex();
        // Items are looked up within the division, so lines entered for the previous one cannot
        // stay.
        clearLines();
        if (i >= 0 && QPecahDivisi.moveTo(i)) {
            dmdMaster.field(u"UrutDivisi"_s).setValue(QPecahDivisi.field(u"UrutDivisi"_s).asInteger());
            lblCompany->setText(QPecahDivisi.field(u"NamaPerusahaan"_s).asString());
        } else {
            // Without a matching row the order number goes back to 0, the value for no division.
            dmdMaster.field(u"UrutDivisi"_s).setValue(0);
        }
    }));
}

// Sets all grid columns anew from the present locks and grants. It must run after every change of
// m_discLocked, m_locked or m_granted, since the grid does not follow those fields by itself.
void TFTransJualGrosir::applyColumns()
{
    using C = ui::Column;
    // The discount lock: the price columns (with the order menu active) or the
    // unit and price columns follow F6; a loaded invoice before its approval
    // keeps item, quantity and price read-only.
    const bool lockPrice = m_discLocked || (m_locked && !m_granted.contains(app::TPrivilege::pvUbahHargaBarang));
    // Item, quantity and price are each opened by their own privilege. With only pvUbahJmlBarang
    // granted, a loaded invoice has an editable quantity while its item code and price stay
    // closed.
    const bool lockItem = m_locked && !m_granted.contains(app::TPrivilege::pvUbahKodeBarang);
    const bool lockJml = m_locked && !m_granted.contains(app::TPrivilege::pvUbahJmlBarang);
    // F6 closes the discount column only while the sales order menu is active; the price column
    // follows F6 in either case.
    const bool discLock = m_soMenuActive && m_discLocked;
    // The discount column has no privilege of its own: it is closed for every loaded invoice,
    // whatever was granted. PromoJual is editable in every state.
    GridDetil->setColumns({C(u"ItemJual"_s, u"NO"_s, 3), C(u"NOPO"_s, u"No SO"_s, 11), C(u"ItemPO"_s, u"Item SO"_s, 4),
                           C(u"KodeBrg"_s, u"KODE BARANG"_s, 15).editable(!lockItem), C(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
                           C(u"Jml"_s, u"JUMLAH"_s, 8, u"#,##0.00"_s).editable(!lockJml), C(u"Satuan"_s, u"SATUAN"_s, 7),
                           C(u"Harga"_s, u"HARGA"_s, 11, u"#,##0"_s).editable(!lockPrice),
                           C(u"DiscPersen"_s, u"DISKON %"_s, 6, u"#,##0.00"_s).editable(!discLock && !m_locked),
                           C(u"Total"_s, u"TOTAL"_s, 12, u"#,##0"_s), C(u"PromoJual"_s, u"PROMO"_s, 5).editable(),
                           C(u"SubTotalBerat"_s, u"TOT BERAT"_s, 9, u"#,##0.00 kg"_s)});
}

// Prepares the form for its mode. The steps depend on each other: the divisions are read and the
// number box shown or hidden before newInvoice, which builds on both the chosen division and the
// way of payment.
void TFTransJualGrosir::FormShow()
{
    m_counter = 0;
    btnDesign->setVisible(app::isSuperUser());
    readPrintMode();
    {
        db::Query q(connection(), u"SELECT status_aktive FROM tmenu WHERE LOWER(menu)='salesordergrosir1' LIMIT 1"_s);
        q.open();
        // A menu entry that is missing counts as inactive, just like one whose status is not 1.
        m_soMenuActive = !q.isEmpty() && q.field(u"status_aktive"_s).asString() == u"1";
    }
    // The form still opens when the divisions cannot be read. btnSimpanClick tries them again and
    // stores nothing until that works.
    if (!readDivisions())
        ui::Dialogs::error(divisionsUnreadMessage(u"faktur belum dapat disimpan sampai database itu dapat dibaca"_s, m_sharedUnread));

    const bool edit = app::isEditMode();
    dbKodeSO->setEnabled(!edit);
    btnKodeSO->setEnabled(!edit);
    dbDivisiJual->setEnabled(!edit);
    // This call decides what editMode() answers from here on, because it shows or hides the number
    // box.
    showInEditMode({btnCetak, dbNoJual, btnNoJual, lblF1}, edit);
    dbKodeCust->setEnabled(!edit);
    btnKodeCust->setEnabled(!edit);
    setWindowTitle(edit ? u"Edit Transaksi Penjualan Grosir"_s : u"Transaksi Penjualan Grosir"_s);
    // Must come before newInvoice, which takes the way of payment over from the header it
    // replaces.
    dmdMaster.edit([](InvoiceHeader &h) { h.JenisTransaksi = defaultPayment(); });
    m_minGpm = app::SetupTable(connection()).text(u"Approval"_s, u"MinGPM"_s) == u"Y";
    m_diskonPersen = app::isOn(mainFields().DiskonPersen);
    newInvoice();
    (edit ? static_cast<QWidget *>(dbNoJual) : static_cast<QWidget *>(dbTglJual))->setFocus();
}

// Reads the divisions and fills the box. Returns false when the read failed and keeps the error
// text in m_sharedUnread; an empty text there means the last read worked.
bool TFTransJualGrosir::readDivisions()
{
    QPecahDivisi.setSql(divisionsSql(u"*"_s));
    QStringList names;
    try {
        // Opening throws db::Error when the shared database cannot be read. The old error is
        // cleared only after this line, so a second failure never looks like a success.
        QPecahDivisi.open();
        m_sharedUnread.clear();
        for (QPecahDivisi.first(); !QPecahDivisi.eof(); QPecahDivisi.next())
            names << QPecahDivisi.field(u"Cabang"_s).asString();
    } catch (const db::Error &e) {
        QPecahDivisi.close();
        m_sharedUnread = e.message();
    }
    // A box filled again (the shared database read after all) shows the
    // invoice's division, and the invoice takes that division's order number.
    int current = -1;
    // Filling the box changes its current entry, and that must not be written into the header as
    // if the user had chosen it.
    invoice.binder.withoutWriting([&] {
        current = showDivisions(*dbDivisiJual, *lblDivisiJual, names,
                                dmdMaster.recordCount() > 0 ? dmdMaster.row().DivisiJual : QString());
    });
    // The position returned by showDivisions is used as the row of the query; it is negative when
    // the invoice's division is not in the list.
    if (current >= 0 && QPecahDivisi.moveTo(current))
        dmdMaster.field(u"UrutDivisi"_s).setValue(QPecahDivisi.field(u"UrutDivisi"_s).asInteger());
    return m_sharedUnread.isEmpty();
}

// Empties the form for the next invoice. It also ends an edit: the loaded number, the locks and
// the grants all go with the old header.
void TFTransJualGrosir::newInvoice()
{
    InvoiceHeader h;
    h.TglJual = h.TglJT = workDate();
    // The division and the way of payment chosen stay for the next invoice.
    h.DivisiJual = chosenDivision();
    // Both kept values are read from the old header and must be copied before set() replaces the
    // whole record.
    h.JenisTransaksi = dmdMaster.row().JenisTransaksi;
    h.Kasir = app::Dmodul->UserId;
    dmdMaster.set(h);
    m_kodeList.clear();
    m_counter = 0;
    // A save in edit mode writes to this number, so it must not outlive the invoice it came from.
    m_loadedNumber.clear();
    // The locks are lifted before clearLines, because that call rebuilds the columns from them;
    // the other way round the new invoice would keep the columns of the old one.
    m_locked = false;
    m_viewOnly = false;
    m_granted = {};
    clearLines();
}

// Drops the lines without touching the header's sums and opens or closes the columns by the
// present locks.
void TFTransJualGrosir::clearLines()
{
    // Ends an edit still under way before the rows go, so a half-entered line is not left behind.
    dmdDetil.cancel();
    dmdDetil.clear();
    applyColumns();
}

// Writes a computed line into the current row while the filling guard is held. The table's hooks
// see the guard and do nothing, so the line is neither priced nor counted a second time.
void TFTransJualGrosir::writeLine(const InvoiceLine &l)
{
    const auto filling = fillingLines();
    invoice.lines.write(l);
}

// Returns the lines that carry an item. Row numbers used by the checks in a save count in this
// list, not in the grid, where a blank row may stand between them.
std::vector<InvoiceLine> TFTransJualGrosir::gridLines()
{
    std::vector<InvoiceLine> lines = invoice.lines.lines();
    std::erase_if(lines, [](const InvoiceLine &l) { return l.KodeBrg.isEmpty(); });
    return lines;
}

// Takes the stored sums from the header and derives the tax amount and the total from them. It
// does not add up the lines: the subtotal and the weight are kept running, each post or removal
// changing them by its own line.
InvoiceTotals TFTransJualGrosir::totals()
{
    const InvoiceHeader &h = dmdMaster.row();
    InvoiceTotals t;
    t.SubTotal = h.SubTotal;
    t.TotalBerat = h.TotalBerat;
    t.Tambahan = h.Tambahan;
    t.DiscRp = h.DiscRp;
    t.PPN = h.PPN;
    t.recompute();
    return t;
}

// Writes back only the figures that follow from the lines and the tax rate. Tambahan, DiscRp and
// PPN are inputs of the sum and keep what the header holds.
void TFTransJualGrosir::writeTotals(const InvoiceTotals &t)
{
    dmdMaster.edit([&t](InvoiceHeader &h) {
        h.SubTotal = t.SubTotal;
        h.TotalBerat = t.TotalBerat;
        h.PPNRps = t.PPNRps;
        h.Nilai = t.Nilai;
    });
}

// Reads the stock of one item in the warehouse now in use. The result always holds a value;
// detilBeforePost itself passes nullopt for a line whose stock is not asked.
std::optional<double> TFTransJualGrosir::stockOf(const QString &kodeBrg)
{
    db::Query q(connection(), u"SELECT StockAkhir FROM tm_stockbrg where KodeGD=:KodeGD AND KodeBrg=:KodeBrg"_s);
    q.bind(u"KodeGD"_s, mainFields().KodeGD);
    q.bind(u"KodeBrg"_s, kodeBrg);
    q.open();
    // An item without a row for this warehouse has a stock of 0.
    return q.isEmpty() ? 0.0 : q.field(u"StockAkhir"_s).asFloat();
}

// Runs as a line goes into the table. It works on copies of the line and the totals, lets postLine
// price and count them, and writes both back only when that succeeds.
void TFTransJualGrosir::detilBeforePost()
{
    // Lines filled in by the form or read from the database are already complete; counting them
    // here would add them to the totals twice.
    if (isFilling() || isLoading())
        return;
    InvoiceLine l = invoice.lines.current();
    InvoiceTotals t = totals();
    db::Query cust(connection(), u"SELECT * FROM tm_customer WHERE KodeCust=:KodeCust"_s);
    cust.bind(u"KodeCust"_s, dmdMaster.row().KodeCust);
    cust.open();
    // The stock is read only for a line with a stored quantity, which spares a query for each new
    // line.
    const LinePost post = postLine(l, t, customerRules(cust), l.SavedJml != 0 ? stockOf(l.KodeBrg) : std::nullopt,
                                   m_counter, m_diskonPersen);
    // On a refusal neither the line nor the totals are written, so the header stays in step with
    // the lines posted so far.
    if (!post.posted)
        return;
    writeLine(l);
    writeTotals(t);
    // Shown after the writing, so the line and the totals already stand while the user reads the
    // warnings.
    for (const QString &w : post.warnings)
        ui::Dialogs::warning(w);
}

// Fills a line from its item code: checks division and customer, finds the item, prices it for the
// customer and writes the line. The totals do not change yet; they follow when the line is posted.
void TFTransJualGrosir::itemChanged()
{
    const QString code = dmdDetil.field(u"KodeBrg"_s).asString().trimmed();
    if (code.isEmpty())
        return;
    if (!QPecahDivisi.isEmpty() && chosenDivision().isEmpty()) {
        {
            const auto filling = fillingLines();
            // Only the code is taken back here, under the guard, and the line stays open for a new
            // try once a division is chosen.
            dmdDetil.field(u"KodeBrg"_s).setValue(QString());
        }
        throw std::runtime_error("Mohon pilih divisi terlebih dahulu!");
    }
    if (dmdMaster.row().KodeCust.isEmpty()) {
        // Prices depend on the customer's rules, so without a customer the whole line is dropped,
        // not just its code.
        dmdDetil.cancel();
        throw std::runtime_error("Customer harus diisi!");
    }
    // Remembers every code used in this invoice. The query below asks for all of them together,
    // and QHarga then holds the items of all lines, not just the one typed last.
    if (!m_kodeList.contains(code))
        m_kodeList << code;
    QStringList quoted;
    // The codes become part of the statement's text, so each one must be quoted by the connection.
    for (const QString &k : m_kodeList)
        quoted << connection().quote(k);
    const QString division = dmdMaster.row().DivisiJual;
    // With a division chosen, an item of another division is not found and is reported as missing.
    QHarga.setSql(u"SELECT * FROM tm_barang WHERE KodeBrg IN (%1)%2"_s.arg(
        quoted.join(u","_s), division.isEmpty() ? QString() : u" AND DivisiBrg=:Divisi"_s));
    if (!division.isEmpty())
        QHarga.bind(u"Divisi"_s, division);
    QHarga.open();
    bool found = false;
    // The query returns several items, so the typed one is looked for among them, ignoring case.
    // The loop leaves QHarga on that row, from which the prices are read next.
    for (QHarga.first(); !QHarga.eof(); QHarga.next())
        if (QHarga.field(u"KodeBrg"_s).asString().compare(code, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    if (!found) {
        dmdDetil.cancel();
        throw std::runtime_error(u"KodeBrg %1 tidak ada!"_s.arg(code).toStdString());
    }
    const ItemPrices item = ItemPrices::fromRecord(QHarga);
    db::Query cust(connection(), u"SELECT * FROM tm_customer WHERE KodeCust=:KodeCust"_s);
    cust.bind(u"KodeCust"_s, dmdMaster.row().KodeCust);
    cust.open();
    // The price and its lower limits come from the item together with the customer's rules. Both
    // records are read afresh, so a changed customer is priced by its own rules.
    const LinePrice price = priceFor(item, customerRules(cust), m_minGpm);
    InvoiceLine l = invoice.lines.current();
    // Takes the code as the item table spells it, so a code typed in small letters is stored in
    // its proper form.
    l.KodeBrg = item.KodeBrg;
    l.NamaBrg = item.NamaBrg;
    l.Berat = item.Berat;
    l.Satuan = item.Satuan;
    l.Konv = 1;
    // A newly chosen item starts with a quantity of 1 and a conversion of 1, also when the line
    // held another item before.
    l.Jml = 1;
    l.KodeGd = mainFields().KodeGD;
    l.Harga = price.Harga;
    l.HargaAvg = price.HargaAvg;
    l.HargaMinim = price.HargaMinim;
    l.HargaLockMinim = price.HargaLockMinim;
    l.PersenMinim = price.PersenMinim;
    writeLine(l);
}

// Puts the customer's remaining credit and address into the header. It needs the customer code and
// the division's order number there already, and leaves the header alone when the customer is not
// found.
void TFTransJualGrosir::readCustomer()
{
    db::Query cust(connection(), u"SELECT * FROM tm_customer WHERE KodeCust=:KodeCust"_s);
    cust.bind(u"KodeCust"_s, dmdMaster.row().KodeCust);
    cust.open();
    if (cust.isEmpty())
        return;
    const auto remaining = remainingCredit(customerCredit(cust), divisionOrder());
    // No figure is kept as NULL and not as 0, because creditControl tells the two apart.
    dmdMaster.field(u"CreditLimit"_s).setValue(remaining ? QVariant::fromValue(*remaining) : QVariant());
    dmdMaster.field(u"Alamat"_s).setValue(cust.field(u"Alamat"_s).asString());
}

void TFTransJualGrosir::showCredit()
{
    readCustomer();
}

// Lets the user choose a customer and copies it into the header, with its salesman, tax setting
// and credit. Nothing is written until the customer's data has proved complete.
void TFTransJualGrosir::dbKodeCustCustomDlg()
{
    if (editMode() || !divisionChosen())
        return;
    masterdata::TFlistCustomerEdit list(this);
    list.showModal();
    if (list.KodeCust.isEmpty()) {
        dbKodeCust->setFocus();
        return;
    }
    db::Query c(connection(), u"SELECT * FROM tm_customer WHERE KodeCust=:KodeCust"_s);
    c.bind(u"KodeCust"_s, list.KodeCust);
    c.open();
    // One missing or blank column is enough to refuse the customer; a text of spaces counts as
    // blank. The empty result is tested first, so no field is read from a row that is not there.
    for (const char *n : {"NamaCust", "Alamat", "Kota", "Kecamatan", "Telp", "LevelToko", "Fax", "webpage", "KodeSales"})
        if (c.isEmpty() || c.field(f(n)).asString().trimmed().isEmpty()) {
            ui::Dialogs::warning(u"Pengisian Data Customer Tidak Lengkap* ..!"_s);
            return;
        }
    dmdMaster.edit([&list](InvoiceHeader &h) {
        h.KodeCust = list.KodeCust;
        h.NamaCust = list.NamaCust;
        h.Alamat = list.Alamat;
        h.Kota = list.Kota;
    });
    // The salesman of the division; a customer without one keeps its own, so
    // that the invoice's salesman code and name always go together.
    QString sales = list.KodeSales;
    // Only the order numbers 1 and 2 have a salesman column. With order 2 and SalesDivisi2 holding
    // S07 the invoice gets S07; if that column is blank, the salesman from the list stays.
    if (divisionOrder() == 1 || divisionOrder() == 2) {
        const QString division = c.field(divisionOrder() == 1 ? u"SalesDivisi1"_s : u"SalesDivisi2"_s).asString();
        if (!division.trimmed().isEmpty())
            sales = division;
    }
    db::Query s(connection(), u"SELECT NamaSales FROM tm_sales WHERE KodeSales=:k"_s);
    s.bind(u"k"_s, sales);
    s.open();
    dmdMaster.field(u"KodeSales"_s).setValue(sales);
    // When the salesman's code is not in tm_sales, the name shown in the list is used.
    dmdMaster.field(u"NamaSales"_s).setValue(s.isEmpty() ? list.NamaSales : s.field(u"NamaSales"_s).asString());
    dmdMaster.field(u"IsTransPPN"_s).setValue(c.field(u"isPPN"_s).asString());
    // Must come before afterCustomer, since the credit control reads the remaining credit from the
    // header.
    showCredit();
    afterCustomer(false);
}

// Runs the customer's rules once the header holds the customer. The results are not looked at: a
// failed control has already closed the save button and dealt with its request.
void TFTransJualGrosir::afterCustomer(bool silent)
{
    if (dmdMaster.row().KodeCust.isEmpty())
        return;
    // Both controls judge the customer's oldest open invoice: it is read once.
    std::optional<OldestOpen> oldest;
    // At level 99 both controls return before they need this date, so it is not read.
    if (!level99())
        oldest = readOldestOpen();
    // The bad debt rule comes first because it can set the shown credit to 0, and the credit
    // control below must judge that figure.
    badDebtRule(oldest);
    overdueControl(silent, oldest);
    creditControl(silent);
}

void TFTransJualGrosir::dbKodeSalesCustomDlg()
{
    // F2 reaches this method whatever the state of the box, so the disabled box is what keeps the
    // salesman of a locked invoice from being changed.
    if (!dbKodeSales->isEnabled())
        return;
    masterdata::TFlistSales list(this);
    list.showModal();
    if (list.KodeSales.isEmpty())
        return;
    dmdMaster.edit([&list](InvoiceHeader &h) {
        h.KodeSales = list.KodeSales;
        h.NamaSales = list.NamaSales;
    });
    dbKendaraan->setFocus();
}

// Checks the salesman's code against the master and takes code and name from there together. A
// blank box changes nothing, and an unknown code leaves the header as it was.
void TFTransJualGrosir::dbKodeSalesExit()
{
    const QString code = dbKodeSales->text().trimmed();
    if (code.isEmpty())
        return;
    db::Query q(connection(), u"select * from tm_sales a where a.kodesales=:KodeSales"_s);
    q.bind(u"KodeSales"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode sales %1 tidak ada di master sales ..!"_s.arg(code));
        dbKodeSales->setFocus();
        return;
    }
    dmdMaster.field(u"KodeSales"_s).setValue(q.field(u"KodeSales"_s).asString());
    dmdMaster.field(u"NamaSales"_s).setValue(q.field(u"NamaSales"_s).asString());
}

// Chooses an item from the list and puts it into the grid as if it had been typed there.
void TFTransJualGrosir::dbKodeBrgCustomDlg()
{
    // A line drawn from a sales order carries that order's number and keeps its item.
    if (dmdDetil.recNo() >= 0 && !dmdDetil.field(u"NOPO"_s).asString().isEmpty())
        return;
    if (dmdMaster.row().KodeCust.isEmpty()) {
        ui::Dialogs::warning(u"Customer harus diisi!"_s);
        return;
    }
    masterdata::TFlistBarang list(this);
    list.Divisi = dmdMaster.row().DivisiJual;
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    // The chosen item goes into a new line (or the current one while it has
    // no item), and the line is posted at once, as a cell typed into the grid
    // is: the line rule prices it and adds it to the totals. Left unposted,
    // the line was never shown and the next move dropped it.
    if (dmdDetil.state() == db::Dataset::State::Browse) {
        if (dmdDetil.isEmpty() || !dmdDetil.field(u"KodeBrg"_s).asString().isEmpty())
            dmdDetil.append();
        else
            dmdDetil.edit();
    }
    // Setting the code fires the table's hook, so itemChanged fills and prices the line before the
    // post below. If it throws, the post is not reached.
    dmdDetil.field(u"KodeBrg"_s).setValue(list.KodeBrg);
    dmdDetil.post();
    GridDetil->setFocus();
}

// Chooses a sales order for a new invoice and draws its lines. The order's number goes into the
// header first, as drawOrder itself does not write it there.
void TFTransJualGrosir::dbKodeSOCustomDlg()
{
    if (editMode() || !divisionChosen())
        return;
    TFlistSalesOrder list(this);
    list.HanyaSisa = true;
    list.FilterDivisiJual = chosenDivision();
    list.showModal();
    if (list.NoSOTerpilih.isEmpty())
        return;
    dmdMaster.edit([&list](InvoiceHeader &h) { h.NoSO = list.NoSOTerpilih; });
    // An item chosen in the order's detail draws that line alone; 0 asks for the whole order.
    drawOrder(list.NoSOTerpilih, list.DipilihDariDetil ? list.ItemSOTerpilih : 0);
}

void TFTransJualGrosir::EditKodeSO()
{
    const QString number = dbKodeSO->text().trimmed();
    // Emptying the order number starts a new invoice and frees the customer, which drawOrder had
    // tied to the order.
    if (number.isEmpty()) {
        newInvoice();
        dbKodeCust->setEnabled(true);
        btnKodeCust->setEnabled(true);
        return;
    }
    if (divisionChosen())
        drawOrder(number, 0);
}

// Replaces the invoice's customer and lines with those of a sales order. First the header is
// filled, next the customer's rules run, then each order line is posted like a typed one; an
// itemPO above 0 limits this to one line.
void TFTransJualGrosir::drawOrder(const QString &noPO, int itemPO)
{
    m_counter = 0;
    const QString division = chosenDivision();
    // The customer's columns come along through c.*, so this one row also serves the credit figure
    // and the pricing rules, and no further customer query is needed for the lines.
    db::Query m(connection(), u"SELECT m.NoPO, m.KodeSales, c.*, s.NamaSales AS NamaSalesSO FROM tr_pojual_m m"
                              " JOIN tm_customer c ON c.KodeCust=m.KodeCust LEFT JOIN tm_sales s ON s.KodeSales=m.KodeSales"
                              " WHERE m.NoPO=:NoPO"_s
                                  + (division.isEmpty() ? QString() : u" AND m.DivisiJual=:Divisi"_s));
    m.bind(u"NoPO"_s, noPO);
    if (!division.isEmpty())
        m.bind(u"Divisi"_s, division);
    m.open();
    // With a division chosen, an order of another division counts as missing and the message names
    // the division. The header's customer and the lines are still untouched here.
    if (m.isEmpty()) {
        ui::Dialogs::error(division.isEmpty() ? u"No PO: %1 tidak ada!"_s.arg(noPO)
                                              : u"PO Nomor: %1 untuk Divisi %2 tidak ada!"_s.arg(noPO, division));
        return;
    }
    // The customer belongs to the order, so it cannot be chosen apart from it until the order is
    // cleared or closingStep frees it.
    dbKodeCust->setEnabled(false);
    btnKodeCust->setEnabled(false);
    // The order's customer and salesman.
    static const db::Mapping<InvoiceHeader> fromOrder({
        {u"KodeCust"_s, &InvoiceHeader::KodeCust},
        {u"NamaCust"_s, &InvoiceHeader::NamaCust},
        {u"Alamat"_s, &InvoiceHeader::Alamat},
        {u"Kota"_s, &InvoiceHeader::Kota},
        {u"KodeSales"_s, &InvoiceHeader::KodeSales},
        {u"NamaSalesSO"_s, &InvoiceHeader::NamaSales},
        {u"isPPN"_s, &InvoiceHeader::IsTransPPN},
    });
    const auto remaining = remainingCredit(customerCredit(m), divisionOrder());
    // The sums start from zero because every post below adds its own line. Old sums left here
    // would be counted on top of the order's lines.
    dmdMaster.edit([&](InvoiceHeader &h) {
        h.SubTotal = {};
        h.TotalBerat = 0;
        fromOrder.read(m, h);
        // The invoice takes the working date for both dates, not the date of the order.
        h.TglJual = h.TglJT = workDate();
        h.CreditLimit = remaining ? QVariant::fromValue(*remaining) : QVariant();
    });
    afterCustomer(false);

    // The left join keeps an order line even when its item is not in the item table.
    db::Query d(connection(), u"SELECT d.*, b.Berat, b.HargaAvg, b.NamaBrg FROM tr_pojual_d d"
                              " LEFT JOIN tm_barang b ON b.KodeBrg=d.KodeBrg WHERE d.NoPO=:NoPO"_s
                                  + (itemPO > 0 ? u" AND d.ItemPO=:ItemPO"_s : QString()) + u" ORDER BY d.ItemPO"_s);
    d.bind(u"NoPO"_s, noPO);
    if (itemPO > 0)
        d.bind(u"ItemPO"_s, itemPO);
    d.open();
    // Lines typed before are dropped.
    dmdDetil.cancel();
    // Clears the table only, since newInvoice would also throw away the header that has just been
    // filled.
    dmdDetil.clear();
    for (d.first(); !d.eof(); d.next()) {
        OrderLine o = orderLineRead().read(d);
        // The line gets its order number here, and that is what later keeps its item from being
        // exchanged in the grid.
        o.NoPO = noPO;
        InvoiceLine l = lineFromOrder(o, mainFields().KodeGD);
        // Adds the code to those itemChanged reads, so that query goes on covering every item of
        // the invoice.
        if (!m_kodeList.contains(l.KodeBrg))
            m_kodeList << l.KodeBrg;
        // The item's price columns for the checks, its order price kept.
        db::Query item(connection(), u"SELECT * FROM tm_barang WHERE KodeBrg=:k"_s);
        item.bind(u"k"_s, l.KodeBrg);
        item.open();
        // Of the computed price only the three minimum figures are used. The line keeps the price
        // agreed in the order and is still checked against today's minimum.
        const LinePrice price = priceFor(ItemPrices::fromRecord(item), customerRules(m), m_minGpm);
        l.HargaMinim = price.HargaMinim;
        l.HargaLockMinim = price.HargaLockMinim;
        l.PersenMinim = price.PersenMinim;
        dmdDetil.append();
        writeLine(l);
        // Posted after writeLine has released its guard, so detilBeforePost runs and adds the line
        // to the sums set to zero above.
        dmdDetil.post();
    }
    if (!dmdDetil.isEmpty())
        dmdDetil.first();
}

// Switches the discount lock with F6 and rebuilds the columns.
void TFTransJualGrosir::SetDiskon()
{
    // The label's text holds the state of the switch. With the On text the press unlocks and the
    // label turns to Off; the next press locks again. Another wording of the label would break
    // this test.
    if (lSetDisc->text() != u"- Set Diskon On") {
        m_discLocked = true;
        lSetDisc->setText(u"- Set Diskon On"_s);
        lSetDisc->setStyleSheet(u"color: blue"_s);
    } else {
        m_discLocked = false;
        lSetDisc->setText(u"- Set Diskon Off"_s);
        lSetDisc->setStyleSheet(u"color: red"_s);
    }
    applyColumns();
}

// Loads an invoice chosen from the list, for this form's kind of invoice only. The choice itself
// is the confirmation, so loadInvoice is told not to ask.
void TFTransJualGrosir::dbNoJualCustomDlg()
{
    if (!editMode())
        return;
    TFlistJualGrosir list(this);
    list.TransJualTerpilih = kKind;
    list.showModal();
    if (list.NoJualTerpilih.isEmpty())
        return;
    loadInvoice(list.NoJualTerpilih, false);
}

// Loads the typed number after a question. An emptied box clears the form, and the focus moves to
// the grid only when the invoice was really loaded.
void TFTransJualGrosir::EditNoJual()
{
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty()) {
        newInvoice();
        return;
    }
    if (loadInvoice(number, true))
        GridDetil->setFocus();
}

// Reads an invoice into the form and locks it. Returns false when the user declines, the number is
// unknown or the goods belong to another warehouse. A true result says only that it is shown;
// whether it may be changed is left to editLock.
bool TFTransJualGrosir::loadInvoice(const QString &number, bool ask, bool askEdit)
{
    if (ask && !ui::Dialogs::confirm(u"Edit No Penjualan Grosir %1..?"_s.arg(number)))
        return false;
    // The subtotal is worked out from the stored lines: 3 pieces at 10,000 less 500 each give
    // 28,500. NilaiLama keeps the stored total, so the credit control knows what this invoice
    // already counted for.
    db::Query h(connection(), u"SELECT a.*, b.Alamat AS AlamatCust, b.CreditLimit AS CustCreditLimit, a.Nilai AS NilaiLama,"
                              " (SELECT SUM(IFNULL(Jml,0)*(IFNULL(Harga,0)-IFNULL(Disc,0))) FROM tr_jual_d WHERE NoJual=a.NoJual) AS SubTotal"
                              " FROM tr_jual_m a LEFT JOIN tm_customer b ON b.KodeCust=a.KodeCust WHERE a.NoJual=:NoJual LIMIT 1"_s);
    h.bind(u"NoJual"_s, number);
    h.open();
    if (h.isEmpty()) {
        ui::Dialogs::error(u"No Jual : %1 tidak ada!"_s.arg(number));
        dbNoJual->clear();
        return false;
    }
    db::Query d(connection(), u"SELECT * FROM tr_jual_d WHERE NoJual=:NoJual ORDER BY ItemJual"_s);
    d.bind(u"NoJual"_s, number);
    d.open();
    // The last line's warehouse stands for the whole invoice, and an invoice without lines passes.
    d.last();
    if (!d.isEmpty() && d.field(u"KodeGd"_s).asString() != mainFields().KodeGD) {
        dbNoJual->clear();
        newInvoice();
        ui::Dialogs::error(u"Gudang tidak sama!"_s);
        return false;
    }
    {
        // While this guard lives the hooks stay silent, so showing the stored lines does not add
        // them to the subtotal read above. It ends with the block, before the customer is read.
        const auto loading = loadingDocument();
        // Resets locks, codes and counter first. It has to precede the filling, because it empties
        // both the header and the lines.
        newInvoice();
        // The stored row, the customer's address and the salesman's name as stored.
        static const db::Mapping<InvoiceHeader> storedNames({
            {u"AlamatCust"_s, &InvoiceHeader::Alamat},
            {u"Sales"_s, &InvoiceHeader::NamaSales},
        });
        // Starts from the fresh header, so a field the stored row does not supply has its starting
        // value and nothing of the invoice shown before.
        InvoiceHeader stored = dmdMaster.row();
        JualHeader().read(h, stored);
        storedNames.read(h, stored);
        // Without a salesman's code the stored name is dropped as well, so code and name stay a
        // pair.
        if (stored.KodeSales.isEmpty())
            stored.NamaSales = dmdMaster.row().NamaSales;
        // Anything but a credit invoice is shown, and saved again, as a cash one.
        if (stored.JenisTransaksi != u"Tempo")
            stored.JenisTransaksi = u"Tunai"_s;
        const QString division = h.field(u"DivisiJual"_s).asString();
        int order = 0;
        for (QPecahDivisi.first(); !QPecahDivisi.eof(); QPecahDivisi.next())
            if (!division.isEmpty() && QPecahDivisi.field(u"Cabang"_s).asString() == division)
                order = int(QPecahDivisi.field(u"UrutDivisi"_s).asInteger());
        // Three cases: no division gives 0, a division found in the list gives its order number,
        // and a division no longer listed gives -1, which keeps it apart from an invoice that
        // never had one.
        stored.UrutDivisi = division.isEmpty() ? 0 : (order == 0 ? -1 : order);
        dmdMaster.set(stored);
        // Each line as stored, and what it was when loaded.
        std::vector<InvoiceLine> lines = JualLine().readAll(d);
        // Keeps each line's number, item, quantity, weight and total as loaded. SavedItemJual
        // above 0 marks the line as stored, which decides how it is deleted and whether its stock
        // is read on a post.
        for (InvoiceLine &l : lines) {
            l.SavedItemJual = l.ItemJual;
            l.LoadedKodeBrg = l.KodeBrg;
            l.SavedJml = l.Jml;
            l.OldSubTotalBerat = l.SubTotalBerat;
            l.Total = l.OldTotal = l.value();
            if (!m_kodeList.contains(l.KodeBrg))
                m_kodeList << l.KodeBrg;
        }
        invoice.lines.show(lines);
        // Numbering goes on from the number of lines loaded.
        m_counter = dmdDetil.recordCount();
        m_loadedNumber = stored.NoJual;
    }
    // Reads the remaining credit as it is today. It uses the division's order number set just
    // above, so it cannot run before the header is in place.
    readCustomer();
    dbKodeCust->setEnabled(false);
    btnKodeCust->setEnabled(false);
    // Comes last, since the approval request is made from the customer, number and total now in
    // the header.
    editLock(askEdit);
    return true;
}

// Closes everything that could change the loaded invoice, then looks for an edit approval or
// offers to ask for one. Printing stays open. With askEdit false it stops at the closed state.
void TFTransJualGrosir::editLock(bool askEdit)
{
    m_locked = true;
    m_viewOnly = !askEdit;
    // Grants belong to one approval of one invoice, so none may carry over. The columns rebuilt
    // below rely on this.
    m_granted = {};
    btnSimpan->setEnabled(false);
    btnHapus->setEnabled(false);
    btnHapusAll->setEnabled(false);
    btnCetak->setEnabled(true);
    btnCetakSJ->setEnabled(true);
    dbTglJual->setEnabled(false);
    dbJatuhTempo->setEnabled(false);
    dbKodeSales->setEnabled(false);
    btnKodeSales->setEnabled(false);
    applyColumns();
    if (m_viewOnly)
        return;
    const InvoiceHeader &h = dmdMaster.row();
    app::TTransaction data;
    data.KodeCust = h.KodeCust;
    data.NamaCust = h.NamaCust;
    data.NoTransaksi = h.NoJual.trimmed();
    data.NilaiJual = h.Nilai;
    ApprovalEdit->SetTransaction(data);
    ApprovalEdit->SetUserIDKasir(app::Dmodul->UserId);
    app::TApproval &request = ApprovalEdit->Approval();
    // A request already open for this invoice is followed up, and the return below keeps a second
    // one from being sent.
    if (request.FindOpenRequest()) {
        switch (request.CheckStatus()) {
        case app::TApprovalStatus::Approved:
            // Calls the handler directly, because the approval was given earlier and nothing else
            // would now open the granted parts.
            if (request.OnApprove)
                request.OnApprove(request);
            break;
        case app::TApprovalStatus::Pending:
            ui::Dialogs::information(u"Permintaan untuk edit data sudah dikirim dan sedang dalam proses menunggu approval Admin."_s);
            // Goes on checking, so the grant takes effect while the form stays open.
            request.StartChecking(5000);
            break;
        default: break;
        }
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit Data saat ini hanya dapat digunakan untuk melihat data saja, Apakah anda ingin merubah "
                              "data (Perlu APPROVAL Admin)?"_s))
        return;
    // The user first marks which changes are wanted; these privileges must be in the request
    // before it is sent, as the grant is read back from it.
    app::TfPengajuanApproval::askPrivileges(*ApprovalEdit, this);
    request.SetPrivileges(ApprovalEdit->privileges());
    request.NewUID();
    request.SendRequest();
}

// Creates one component for each kind of approval and sets what its answers do. Answers can arrive
// long after the request, so the handlers work on the form's buttons and fields and not on values
// from the time of asking.
void TFTransJualGrosir::wireApprovals()
{
    using app::TApprovalType;
    // Every component is owned by the form, uses the program's connection and shares one task
    // list.
    const auto make = [this](const char *name, TApprovalType type) {
        auto *c = new app::TZoralApprovalComponent(this);
        c->setObjectName(f(name));
        c->setConnection(&app::Dmodul->dbMydac);
        c->setApprovalType(type);
        c->TaskList = &m_tasks;
        return c;
    };
    ApprovalTunai = make("ApprovalTunai", TApprovalType::atJualTunai);
    ApprovalHPP = make("ApprovalHPP", TApprovalType::atMinHPP);
    ApprovalMinGPM = make("ApprovalMinGPM", TApprovalType::atMinGPM);
    ApprovalJT = make("ApprovalJT", TApprovalType::atJatuhTempo);
    ApprovalPlafonGalvalum = make("ApprovalPlafonGalvalum", TApprovalType::atPlafon);
    ApprovalEdit = make("ApprovalEdit", TApprovalType::atEditPenjualan);
    ApprovalReprint = make("ApprovalReprint", TApprovalType::atReprint);

    const auto saveOn = [this](app::TApproval &) { btnSimpan->setEnabled(true); };
    const auto saveOff = [this](app::TApproval &) { btnSimpan->setEnabled(false); };
    const auto say = [](const QString &text) { return [text](app::TApproval &) { ui::Dialogs::information(text); }; };
    // An approval that holds the save until it is granted.
    const auto holdsSave = [&](app::TZoralApprovalComponent *approval) {
        approval->OnAllApproved = saveOn;
        approval->OnDeny = saveOff;
        approval->OnCancel = saveOff;
        approval->OnPendingRequest = saveOff;
        approval->OnBeforeRequest = saveOff;
    };

    // The flag is held by reference, so the handler sees the value it has when the answer comes.
    // It must therefore be a field of the form, as both uses below pass, and never a local
    // variable.
    const auto sayUnlessSilent = [](const bool &silent, const QString &text) {
        return [&silent, text](app::TApproval &) {
            if (!silent)
                ui::Dialogs::information(text);
        };
    };
    holdsSave(ApprovalJT);
    ApprovalJT->OnApprove = sayUnlessSilent(m_jtSilent, u"Approval JT : Approved"_s);
    // Replaces the handler set by holdsSave. Only a transfer customer is offered to send the
    // request again; for others the denial just keeps the save closed.
    ApprovalJT->OnDeny = [this](app::TApproval &r) {
        btnSimpan->setEnabled(false);
        if (!transferCustomer())
            return;
        if (ui::Dialogs::confirm(u"Transaksi ini ditolak oleh administrator.\rProses simpan tidak bisa dilanjutkan.\rApakah "
                                 "Anda ingin mengirim ulang approval?"_s)) {
            // A new id makes this a request of its own, apart from the one that was denied.
            r.NewUID();
            r.SendRequest();
        }
    };
    ApprovalJT->OnAfterRequest = [this](app::TApproval &) {
        btnSimpan->setEnabled(false);
        ui::Dialogs::information(u"Transaksi ini masih menunggu approval untuk Nota Jatuh Tempo dari administrator.\rProses "
                                 "simpan tidak bisa dilanjutkan sebelum mendapat approval."_s);
    };
    holdsSave(ApprovalPlafonGalvalum);
    ApprovalPlafonGalvalum->OnApprove = sayUnlessSilent(m_plSilent, u"Approval Plafon : Approved"_s);
    ApprovalPlafonGalvalum->OnAfterRequest = say(
        u"Transaksi ini masih menunggu approval untuk Plafon dari administrator.\rProses simpan tidak bisa dilanjutkan "
        "sebelum mendapat approval."_s);
    ApprovalPlafonGalvalum->OnFinish = saveOn;
    ApprovalMinGPM->OnApprove = say(u"Penjualan barang di bawah GPM sudah diapprove!"_s);
    ApprovalMinGPM->OnAllApproved = saveOn;
    ApprovalMinGPM->OnBeforeRequest = saveOff;
    holdsSave(ApprovalHPP);
    ApprovalTunai->OnApprove = say(u"Penjualan tunai sudah diapprove!"_s);
    ApprovalTunai->OnAllApproved = saveOn;
    ApprovalTunai->OnPendingRequest = saveOff;
    ApprovalTunai->OnBeforeRequest = saveOff;
    ApprovalReprint->OnApprove = say(u"Reprint nota sudah diapprove!"_s);
    ApprovalReprint->OnPendingRequest = saveOff;

    // The state of an invoice that may be read and printed but not changed.
    const auto locked = [this](app::TApproval &) {
        btnSimpan->setEnabled(false);
        btnHapus->setEnabled(false);
        btnHapusAll->setEnabled(false);
        btnCetak->setEnabled(true);
        btnCetakSJ->setEnabled(true);
    };
    ApprovalEdit->OnDeny = locked;
    ApprovalEdit->OnPendingRequest = locked;
    // A cancelled approval also takes back the dates and the salesman, which may have been opened
    // by its grant.
    ApprovalEdit->OnCancel = [this, locked](app::TApproval &r) {
        locked(r);
        dbTglJual->setEnabled(false);
        dbJatuhTempo->setEnabled(false);
        dbKodeSales->setEnabled(false);
    };
    ApprovalEdit->OnAllApproved = saveOn;
    ApprovalEdit->OnFinish = [this](app::TApproval &) {
        for (QPushButton *b : {btnSimpan, btnCetak, btnCetakSJ, btnHapus, btnHapusAll})
            b->setEnabled(true);
    };
    // Opens exactly what was granted, one privilege for each control. With only pvUbahTglJT
    // granted, the due date opens while both delete buttons and the salesman stay closed.
    ApprovalEdit->OnApprove = [this](app::TApproval &r) {
        // The grants are stored first, because applyColumns at the end reads them to open the
        // grid's columns.
        m_granted = r.LoadGrantedPrivileges();
        ui::Dialogs::information(u"No Jual : %1\r\r%2"_s.arg(dbNoJual->text(), r.PrivilegesSummary()));
        using app::TPrivilege;
        btnHapusAll->setEnabled(m_granted.contains(TPrivilege::pvHapusNota));
        btnHapus->setEnabled(m_granted.contains(TPrivilege::pvHapusBarang));
        dbKodeSales->setEnabled(m_granted.contains(TPrivilege::pvUbahKodeSales));
        btnKodeSales->setEnabled(m_granted.contains(TPrivilege::pvUbahKodeSales));
        dbJatuhTempo->setEnabled(m_granted.contains(TPrivilege::pvUbahTglJT));
        dbTglJual->setEnabled(m_granted.contains(TPrivilege::pvUbahTglTransaksi));
        applyColumns();
    };
}

// Tells whether the customer is marked for transfers. For such a customer the overdue warning
// leaves out that saving is impossible, and a denied request may be sent again.
bool TFTransJualGrosir::transferCustomer()
{
    db::Query c(connection(), u"SELECT CustomerMutasi FROM tm_customer WHERE KodeCust=:k"_s);
    c.bind(u"k"_s, dmdMaster.row().KodeCust);
    c.open();
    return c.field(u"CustomerMutasi"_s).asString() == u"Ya";
}

// An approval is given for one customer. When the invoice has changed to another, the old request
// is cancelled so that its answer cannot serve the new one.
void TFTransJualGrosir::cancelOtherCustomer(app::TZoralApprovalComponent *component)
{
    if (component->hasApproval() && component->transaction().KodeCust != dmdMaster.row().KodeCust)
        component->Approval().CancelRequest();
}

// The common course of a request. It returns true only if an open request has already been
// approved; sending a new one returns false, so the save stops and has to be started again once
// the approval is there.
bool TFTransJualGrosir::requestCycle(app::TZoralApprovalComponent *component, const app::TTransaction &data,
                                     Pending pending, const QString &pendingText, const std::function<bool()> &firstRequest)
{
    component->SetTransaction(data);
    component->SetUserIDKasir(app::Dmodul->UserId);
    app::TApproval &request = component->Approval();
    // The request gets the data as well as its component, before the search for an open one.
    request.SetTransaction(data);
    if (request.FindOpenRequest()) {
        switch (request.CheckStatus()) {
        case app::TApprovalStatus::Approved: return true;
        case app::TApprovalStatus::Pending:
            // Yes withdraws the waiting request, no keeps it and goes on checking. Either way the
            // result is false, for nothing has been approved.
            if (pending == Pending::AskCancel) {
                if (ui::Dialogs::confirm(pendingText))
                    request.CancelRequest();
                else
                    request.StartChecking(5000);
            } else if (pending == Pending::Inform) {
                ui::Dialogs::information(pendingText);
                request.StartChecking(5000);
            }
            return false;
        // An open request with another status stops the caller without a new one being sent.
        default: return false;
        }
    }
    // The callback decides whether a request is made at all: some ask the user, others always
    // agree.
    if (firstRequest()) {
        request.NewUID();
        request.SendRequest();
    }
    return false;
}

namespace {

// Collects customer and total for a request. The invoice number is left blank, since a new invoice
// gets one only during the save; callers that know it add it themselves.
app::TTransaction customerData(const db::StructRecord<InvoiceHeader> &invoice)
{
    const InvoiceHeader &h = invoice.row();
    app::TTransaction data;
    data.KodeCust = h.KodeCust;
    data.NamaCust = h.NamaCust;
    data.NilaiJual = h.Nilai;
    return data;
}

// The customer's oldest invoice with more than 1 open and its payment term.
std::unique_ptr<db::Query> oldestOpenRead(db::Connection &c, const QString &kodeCust)
{
    // Both figures are subqueries of a select without a table, so exactly one row comes back, with
    // NULL for what does not exist. Remainders of 1 or less do not count as open. The query is
    // returned unopened.
    auto q = std::make_unique<db::Query>(
        c, u"SELECT (SELECT DATE(TglJual) FROM tr_jual_m WHERE KodeCust=:KodeCust AND Sisa > 1 ORDER BY TglJual ASC"
           " LIMIT 0,1) AS Tgl, (SELECT MJatuhTempo FROM tm_customer WHERE KodeCust=:KodeCust) AS LamaJT"_s);
    q->bind(u"KodeCust"_s, kodeCust);
    return q;
}

} // namespace

// A NULL date or term stays unset, so the rules can tell no open invoice from an old one, and no
// agreed term from a term of 0 days.
TFTransJualGrosir::OldestOpen TFTransJualGrosir::oldestOpenOf(db::Query &q)
{
    OldestOpen o;
    if (!q.field(u"LamaJT"_s).isNull())
        o.term = int(q.field(u"LamaJT"_s).asInteger());
    if (!q.field(u"Tgl"_s).isNull())
        o.date = q.field(u"Tgl"_s).asDate();
    return o;
}

TFTransJualGrosir::OldestOpen TFTransJualGrosir::readOldestOpen()
{
    const auto read = oldestOpenRead(connection(), dmdMaster.row().KodeCust);
    read->open();
    return oldestOpenOf(*read);
}

// Marks a customer whose oldest open invoice is a bad debt: the limits go to 0 in the customer
// table and in the header. Callers here do not use the result; the effect reaches them through the
// credit of 0.
bool TFTransJualGrosir::badDebtRule(std::optional<OldestOpen> oldest)
{
    if (level99())
        return true;
    const QString kode = dmdMaster.row().KodeCust;
    // A caller that has already read the oldest invoice passes it in, which spares the query.
    if (!oldest)
        oldest = readOldestOpen();
    if (!badDebt(oldest->date, ui::Clock::today()))
        return true;
    // The customer is marked; the invoice's open amount keeps its own rule.
    try {
        // Without the commit the change is rolled back as the transaction goes out of scope. An
        // error is shown but does not stop the caller.
        db::Transaction tx(connection());
        db::Query q(connection(), u"UPDATE tm_customer SET CreditLimit=0, CreditLimitDivisi1=0, CreditLimitDivisi2=0,"
                                  " LevelToko='BAD DEBT', CreditLimitNon=0 WHERE KodeCust=:KodeCust"_s);
        q.bind(u"KodeCust"_s, kode);
        q.exec();
        tx.commit();
    } catch (const std::exception &e) {
        ui::Dialogs::error(ui::errorText(e));
    }
    // Set even when the update failed, so the credit control judges this invoice with no credit in
    // either case.
    dmdMaster.field(u"CreditLimit"_s).setValue(db::Currency());
    return false;
}

// Checks whether the oldest open invoice is past the customer's term. The result and m_jtPassed
// differ: the field says the customer is within the term, the result is also true when an approval
// covers the delay.
bool TFTransJualGrosir::overdueControl(bool silent, std::optional<OldestOpen> oldest)
{
    m_jtPassed = true;
    // An invoice being edited is not judged again for overdue payment.
    if (level99() || editMode())
        return true;
    if (!oldest)
        oldest = readOldestOpen();
    const std::optional<int> term = oldest->term;
    if (!overdue(oldest->date, term, ui::Clock::today()))
        return true;
    m_jtPassed = false;
    // Must be set before the request below, as the approval's handler reads it when the answer
    // comes.
    m_jtSilent = silent;
    btnSimpan->setEnabled(false);
    if (!silent) {
        const QString first = u"Ada Piutang Nota melebihi %1 hari!"_s.arg(term.value_or(0));
        ui::Dialogs::warning(transferCustomer() ? first : first + u"\nProses simpan tidak dapat dilanjutkan!!"_s);
    }
    ApprovalJT->SetLevelApproval(u"22"_s);
    ApprovalJT->SetDivisi(dmdMaster.row().DivisiJual);
    // The request is sent without a question, since its callback always agrees. The number is not
    // part of it and is added by finishRequests after the save.
    return requestCycle(ApprovalJT, customerData(dmdMaster), Pending::Inform,
                        u"Permintaan untuk Approval JT sudah dikirim dan sedang dalam proses menunggu approval Admin."_s,
                        [] { return true; });
}

// Compares the invoice's total with the remaining credit. It runs in edit mode too, where
// NilaiLama gives the total as stored. The result and m_plPassed differ in the same way as in
// overdueControl.
bool TFTransJualGrosir::creditControl(bool silent)
{
    m_plPassed = true;
    // Read through the field and not the row, so that NULL is seen as no figure and passed on as
    // nullopt.
    const QVariant shown = dmdMaster.field(u"CreditLimit"_s).value();
    const std::optional<db::Currency> remaining =
        shown.isNull() ? std::nullopt : std::optional<db::Currency>(db::values::toCurrency(shown));
    if (!creditFails(remaining, dmdMaster.row().Nilai, dmdMaster.row().NilaiLama,
                     level99()))
        return true;
    m_plPassed = false;
    m_plSilent = silent;
    btnSimpan->setEnabled(false);
    if (!silent)
        ui::Dialogs::warning(u"Piutang customer ini melebihi credit limit!"_s);
    ApprovalPlafonGalvalum->SetLevelApproval(u"22"_s);
    ApprovalPlafonGalvalum->SetDivisi(dmdMaster.row().DivisiJual);
    return requestCycle(ApprovalPlafonGalvalum, customerData(dmdMaster), Pending::Inform,
                        u"Permintaan untuk Approval Plafon sudah dikirim dan sedang dalam proses menunggu approval Admin."_s,
                        [] { return true; });
}

// In the branches listed above a cash sale needs an approval; a credit sale, or another branch,
// passes at once.
bool TFTransJualGrosir::cashControl()
{
    // Cleared at each save, so that finishRequests closes a cash approval only when this very save
    // has used it.
    m_tnApproved = false;
    if (!kCashApprovalBranches.contains(mainFields().branchCaption()) || !rbTunai->isChecked())
        return true;
    cancelOtherCustomer(ApprovalTunai);
    const bool ok = requestCycle(
        ApprovalTunai, customerData(dmdMaster), Pending::AskCancel,
        u"Permintaan untuk penjualan tunai sudah dikirim dan sedang menunggu approval Admin.\rApa Anda mau membatalkan "
        "proses pengajuan?"_s,
        [] {
            // The text speaks of a request already sent, and it is: returning true makes
            // requestCycle send it right after this message.
            ui::Dialogs::message(u"Permintaan untuk penjualan tunai sudah dikirim dan sedang menunggu approval Admin.\r\r"_s);
            return true;
        });
    m_tnApproved = ok;
    return ok;
}

// Looks up by codeKey, the same form under which saveFigures stores the codes. An item that was
// not found has a cost of zero.
db::Currency TFTransJualGrosir::SaveFigures::cost(const QString &kodeBrg) const
{
    return costs.value(db::codeKey(kodeBrg));
}

double TFTransJualGrosir::SaveFigures::stock(const QString &kodeBrg) const
{
    // An item without a stock row counts as 0, as in stockOf.
    return stocks.value(db::codeKey(kodeBrg), 0.0);
}

// Reads all that the checks of one save need in a single round, so the number of queries does not
// grow with the number of lines.
TFTransJualGrosir::SaveFigures TFTransJualGrosir::saveFigures(const std::vector<InvoiceLine> &lines)
{
    SaveFigures figures;
    QString codes;
    for (const InvoiceLine &l : lines) {
        if (!codes.isEmpty())
            codes += u", ";
        // The connection quotes each code as it is appended, so the list can go straight into the
        // statement.
        connection().appendQuoted(codes, l.KodeBrg);
    }
    // Left unset when there are no lines, because an empty IN list is not valid SQL.
    std::optional<db::Query> costs, stocks;
    if (!codes.isEmpty()) {
        costs.emplace(connection(), u"SELECT KodeBrg, IFNULL(HargaAvg,0) HargaAvg FROM tm_barang WHERE KodeBrg IN (%1)"_s.arg(codes));
        costs->postOpen();
        stocks.emplace(connection(), u"SELECT KodeBrg, StockAkhir FROM tm_stockbrg where KodeGD=:KodeGD AND KodeBrg IN (%1)"_s.arg(codes));
        stocks->bind(u"KodeGD"_s, mainFields().KodeGD);
        stocks->postOpen();
    }
    const QString kodeCust = dmdMaster.row().KodeCust;
    figures.customer = std::make_unique<db::Query>(connection(), u"SELECT * FROM tm_customer WHERE KodeCust=:k"_s);
    figures.customer->bind(u"k"_s, kodeCust);
    figures.customer->postOpen();
    // The prints after a new invoice's save read these too; asked now, they
    // cost that wait nothing.
    if (!editMode())
        m_branchPrint = postBranchPrintReads();
    const auto oldest = oldestOpenRead(connection(), kodeCust);
    // The one read here that is opened and not posted. The posted results are used only after it,
    // so the loops below must stay behind this line.
    oldest->open();
    figures.oldest = oldestOpenOf(*oldest);
    // Copies the rows into maps by codeKey; after that the two queries are no longer needed, while
    // the customer's query is handed on to the checks.
    if (costs)
        for (costs->first(); !costs->eof(); costs->next())
            figures.costs.insert(db::codeKey(costs->field(u"KodeBrg"_s).asString()),
                                 costs->field(u"HargaAvg"_s).asCurrency());
    if (stocks)
        for (stocks->first(); !stocks->eof(); stocks->next())
            figures.stocks.insert(db::codeKey(stocks->field(u"KodeBrg"_s).asString()),
                                  stocks->field(u"StockAkhir"_s).asFloat());
    return figures;
}

// Checks one line's price against its cost. It returns true when the price is high enough, the
// customer's rules let it pass or an approval has been given; false stops the save.
bool TFTransJualGrosir::costControl(const InvoiceLine &line, db::Currency hargaAvg, db::Dataset &customer)
{
    // The average cost is per base unit, so it is multiplied by the line's conversion: 500 with a
    // conversion of 12 is 6,000 for the unit sold.
    const db::Currency cost = lineCost(line, hargaAvg * line.Konv);
    if (passesCost(line.Harga, cost))
        return true;
    // Only the Request case goes on to an approval. Pass and Refuse settle the line here, without
    // a query.
    switch (belowCostAction(customerRules(customer), level99())) {
    case BelowCost::Pass: return true;
    case BelowCost::Refuse: ui::Dialogs::error(belowCostRefusal(line)); return false;
    case BelowCost::Request: break;
    }
    cancelOtherCustomer(ApprovalHPP);
    app::TTransaction data = customerData(dmdMaster);
    // The request names the item, so the administrator sees which line is meant.
    data.KodeBrg = line.KodeBrg;
    data.NamaBrg = line.NamaBrg;
    return requestCycle(ApprovalHPP, data, Pending::AskCancel,
                        u"Permintaan untuk barang di bawah HPP sudah dikirim dan sedang menunggu approval Admin.\rApa Anda "
                        "mau membatalkan proses pengajuan?"_s,
                        [&] {
                            return ui::Dialogs::confirm(u"Harga barang %1 di bawah HPP, harus mendapat Approval Admin sebelum "
                                                        "nota ini bisa disimpan!\rAnda ingin mengajukan Approval?\r\r"_s.arg(
                                                            line.KodeBrg));
                        });
}

// Checks all lines together against their minimum prices. The items below it are named in one
// text, and an approval is valid for exactly that text.
bool TFTransJualGrosir::minimumControl(db::Dataset &customer)
{
    if (!minimumControlApplies(customerRules(customer), m_minGpm))
        return true;
    const BelowMinimum below = belowMinimum(gridLines());
    if (!below.any())
        return true;
    cancelOtherCustomer(ApprovalMinGPM);
    // An approved request counts only if its item text equals the present one. If another line has
    // fallen below its minimum since, the texts differ and a new approval is needed. Finishing it
    // here uses it up.
    if (ApprovalMinGPM->hasApproval() && ApprovalMinGPM->transaction().KodeBrg == below.itemText
        && ApprovalMinGPM->Approval().CheckStatus() == app::TApprovalStatus::Approved) {
        ApprovalMinGPM->Approval().FinishRequest();
        return true;
    }
    app::TTransaction data = customerData(dmdMaster);
    data.KodeBrg = below.itemText;
    // The result is left aside on purpose: only the comparison above may let the save through, so
    // an approval given for other items does not count.
    requestCycle(ApprovalMinGPM, data, Pending::AskCancel,
                 u"Permintaan untuk barang di bawah harga minimum sudah dikirim dan sedang menunggu approval Admin.\rApa Anda "
                 "mau membatalkan proses pengajuan?"_s,
                 [&] {
                     return ui::Dialogs::confirm(u"Harga barang ini di bawah harga minimum, harus mendapat Approval Admin "
                                                 "sebelum nota ini bisa disimpan!\rAnda ingin mengajukan Approval?\r\r"_s
                                                 + below.message);
                 });
    return false;
}

// Runs both customer controls again without messages, to pick up approvals given in the meantime.
// It can send a request too, if none is open.
void TFTransJualGrosir::btnCheckReqClick()
{
    if (dmdMaster.row().KodeCust.isEmpty())
        return;
    overdueControl(true);
    creditControl(true);
}

void TFTransJualGrosir::XPButton1Click()
{
    if (!editMode() || !ApprovalEdit->hasApproval())
        return;
    // The cancellation must concern the invoice whose number stands in the box, not one loaded
    // earlier.
    if (ApprovalEdit->transaction().NoTransaksi != dbNoJual->text().trimmed())
        return;
    ApprovalEdit->Approval().CancelRequest();
    ui::Dialogs::information(u"Approval Edit dibatalkan!"_s);
}

// Saves in a fixed order: typed values are taken in, entries checked, controls run from the
// cheapest to those needing the database, the user asked, and only then is anything written. Any
// control that returns false ends the save with the database's invoice unchanged.
void TFTransJualGrosir::btnSimpanClick()
{
    // Brings in the value of a box that still has the focus, then posts the grid's open line. Both
    // must precede gridLines(), or the last thing typed would be missing from the invoice.
    invoice.binder.commitAll();
    postPendingLine(dmdDetil, u"KodeBrg"_s);
    std::vector<InvoiceLine> lines = gridLines();
    // The division and its prices come from the shared database: no invoice
    // is stored while it cannot be read.
    if (!m_sharedUnread.isEmpty() && !readDivisions()) {
        ui::Dialogs::error(divisionsUnreadMessage(u"faktur tidak disimpan"_s, m_sharedUnread));
        return;
    }
    using Focus = app::DocumentSaveResult::Focus;
    // The outcome names the box to correct, and the two pairs translate that into this form's
    // widgets.
    if (!showOutcome(checkInvoiceEntries(lines, !QPecahDivisi.isEmpty() && chosenDivision().isEmpty(),
                                         dmdMaster.row().TglJual, dmdMaster.row().TglJT),
                     {{Focus::Date, dbTglJual}, {Focus::DueDate, dbJatuhTempo}}))
        return;
    if (!cashControl())
        return;
    // The branch's print reads are this save's only: none is left over from
    // a save that stopped.
    struct ForgetPrintReads {
        // Holds a reference to the member, so its destructor clears the reads on every way out of
        // the save, returns and exceptions included.
        std::optional<BranchPrintReads> &reads;
        ~ForgetPrintReads() { reads.reset(); }
    } forgetPrintReads{m_branchPrint};
    // Every item's cost and stock, the customer and its open invoices are
    // read once, together, for the checks below.
    const SaveFigures figures = saveFigures(lines);
    // Goes line by line, cost before stock, so the user gets the first problem from the top of the
    // invoice.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!costControl(lines[i], figures.cost(lines[i].KodeBrg), *figures.customer))
            return;
        // The stock check gets the lines up to the present one: for the second line, the first
        // two. Only a shortage on the present row is reported, as earlier rows have already
        // passed.
        std::vector<InvoiceLine> upTo(lines.begin(), lines.begin() + qsizetype(i) + 1);
        if (const auto shortage = checkStock(upTo, [&figures](const QString &k) { return figures.stock(k); });
            shortage && shortage->row == int(i)) {
            ui::Dialogs::error(shortage->message);
            return;
        }
    }
    if (!minimumControl(*figures.customer))
        return;
    // Runs before the credit control, since it may set the credit to 0. It uses the oldest invoice
    // read above, as does the overdue control.
    badDebtRule(figures.oldest);
    const bool jt = overdueControl(true, figures.oldest);
    const bool pl = creditControl(true);
    // Each control lets the save through either because the customer keeps the rule or because an
    // approval covers it.
    if (!(jt || m_jtPassed) || !(pl || m_plPassed))
        return;
    const bool edit = editMode();
    const QString number = dbNoJual->text().trimmed();
    if (!ui::Dialogs::confirm(app::saveQuestion(edit, true, number)))
        return;

    // Keeps a second click from starting another save while this one is writing.
    btnSimpan->setEnabled(false);
    struct Closing {
        // From here on closingStep runs on every way out, also when the writing is refused or
        // throws. It comes after the form has been reset or reloaded, so it sees the final
        // m_viewOnly.
        TFTransJualGrosir *form;
        ~Closing() { form->closingStep(); }
    } closing{this};

    InvoiceSave save;
    save.header = dmdMaster.row();
    InvoiceHeader &h = save.header;
    // An edit saves the invoice it loaded, whatever was typed over its number.
    h.NoJual = (edit ? m_loadedNumber : h.NoJual).trimmed();
    // A number is drawn only when the header has none. Without a main window the prefix is empty.
    if (h.NoJual.isEmpty()) {
        const app::TFUtama *utama = mainWindow();
        h.NoJual = drawNumber(connection(), utama ? app::documentPrefix(utama->Color()) : QString(), h.TglJual, kKind);
    }
    // The number is shown before the writing, because the prints read it from the number box. If
    // the writing is refused it stays in the header, and the next attempt uses it again.
    dmdMaster.edit([&h](InvoiceHeader &shown) { shown.NoJual = h.NoJual; });
    save.lines = lines;
    save.edit = edit;
    // A hidden division box means that this branch has no divisions to record.
    save.division = dbDivisiJual->isVisible() ? chosenDivision() : QString();
    if (edit) {
        // The date may have been changed under its own privilege, so the one still stored is read
        // and passed along with the new one.
        db::Query stored(connection(), u"SELECT DATE(TglJual) Tgl FROM tr_jual_m WHERE NoJual=:n"_s);
        stored.bind(u"n"_s, h.NoJual);
        stored.open();
        save.storedDate = stored.field(u"Tgl"_s).asDate();
    }
    // Everything after this line counts on a stored invoice. On a refusal the approvals remain
    // unused for another try.
    if (!showOutcome(writeInvoice(connection(), app::ScriptEnvironment::current(), save), {}))
        return;
    // Approvals are used up only now that the invoice is stored.
    finishRequests();
    if (!edit) {
        if (ui::Dialogs::confirm(u"Simpan Data Baru No : %1 %2, Berhasil .., Cetak..?"_s.arg(kKind, h.NoJual)))
            btnCetakClick();
        btnCetakSJClick();
        // Comes after both prints, which still read the header and the lines of the invoice just
        // saved.
        newInvoice();
        dbTglJual->setFocus();
    } else {
        // The stored invoice is shown again for viewing: its edit approval is
        // used up, a further change starts from the number box with a new one.
        loadInvoice(h.NoJual, false, false);
        dbNoJual->setFocus();
    }
}

// Closes the approvals this save has used. An approval that was not needed stays as it is.
void TFTransJualGrosir::finishRequests()
{
    if (ApprovalEdit->hasApproval())
        ApprovalEdit->Approval().FinishRequest();
    // A rule that was not kept means that its approval carried the save. These requests were sent
    // before the invoice had a number, so the number is added to both component and request before
    // they are finished.
    for (auto [component, passed] : {std::pair{ApprovalJT, m_jtPassed}, std::pair{ApprovalPlafonGalvalum, m_plPassed}})
        if (!passed && component->hasApproval()) {
            app::TTransaction data = component->transaction();
            data.NoTransaksi = dmdMaster.row().NoJual.trimmed();
            component->SetTransaction(data);
            component->Approval().SetTransaction(data);
            component->Approval().FinishRequest();
        }
    if (m_tnApproved && ApprovalTunai->hasApproval())
        ApprovalTunai->Approval().FinishRequest();
}

// Puts the form back after a save, successful or not, and ends a level 99 login. It is called from
// a destructor, so nothing in it may let an exception out.
void TFTransJualGrosir::closingStep()
{
    // A saved edit shown again keeps the stored invoice as it was loaded.
    if (!m_viewOnly) {
        dbKodeCust->setEnabled(true);
        btnKodeCust->setEnabled(true);
        btnSimpan->setEnabled(true);
        dmdMaster.edit([](InvoiceHeader &h) { h.JenisTransaksi = defaultPayment(); });
    }
    // The higher rights last for one save: the user is logged out and the menu locked. The level
    // is tested before HakAkses is cleared, since it is read from there.
    if (level99()) {
        app::Dmodul->UserId.clear();
        app::Dmodul->UserName.clear();
        app::Dmodul->HakAkses.clear();
        app::Dmodul->SudahLogin = false;
        // The guard catches errors from locking the menu; one leaving the destructor that called
        // this method would end the program.
        if (app::TFUtama *utama = mainWindow(); utama && utama->mainMenu())
            ui::runGuarded([utama] { utama->mainMenu()->LockMenu(); });
    }
}

// Deletes the current line, or the whole invoice when there is no other line. Lines not yet stored
// are taken from the grid alone; stored ones go through the database.
void TFTransJualGrosir::btnHapusClick()
{
    const bool saved = dmdDetil.recNo() >= 0 && dmdDetil.field(u"SavedItemJual"_s).asInteger() != 0;
    if (!editMode() || !saved) {
        if (dmdDetil.isEmpty()) {
            deleteInvoice();
            return;
        }
        // Removing the row fires the beforeDelete hook, which takes the unsaved line out of the
        // totals.
        removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Penjualan, Kode Barang : '%1'..?"_s.arg(
                                      dmdDetil.field(u"KodeBrg"_s).asString()));
        return;
    }
    // A stored invoice with payments cannot lose a line, since its total would no longer fit what
    // was paid.
    if (hasPayments(connection(), dbNoJual->text().trimmed())) {
        ui::Dialogs::warning(u"Proses hapus gagal karena sudah ada pembayaran!!!!!"_s);
        return;
    }
    // Removing the only line would leave an invoice without goods, so the invoice itself is
    // deleted.
    if (dmdDetil.recordCount() < 2)
        deleteInvoice();
    else
        deleteLine();
}

void TFTransJualGrosir::btnHapusAllClick()
{
    // Only a stored invoice can have payments, so a new one is not looked up.
    if (editMode() && hasPayments(connection(), dbNoJual->text().trimmed())) {
        ui::Dialogs::warning(u"Proses hapus gagal karena sudah ada pembayaran!!!!!"_s);
        return;
    }
    deleteInvoice();
}

// Deletes one stored line in the database first and from the grid only when that worked.
void TFTransJualGrosir::deleteLine()
{
    const QString number = dbNoJual->text().trimmed();
    // A copy, because the row it describes is removed below.
    const InvoiceLine l = invoice.lines.current();
    const LineDelete del{number, dmdMaster.row().TglJual, l.SavedItemJual, l.KodeBrg, l.NOPO, l.ItemPO,
                         dbDivisiJual->isVisible() ? chosenDivision() : QString()};
    if (!showOutcome(deleteInvoiceLine(connection(), app::ScriptEnvironment::current(), del, askOkCancel)))
        return;
    {
        // The guard keeps the table's hooks still while the row goes; the stored line is already
        // gone from the database.
        const auto filling = fillingLines();
        dmdDetil.remove();
    }
    // Loading the invoice again brings the totals and line numbers as they are now stored, and
    // locks the form anew.
    loadInvoice(number, false);
}

// For a new invoice this only empties the form after a question. For a stored one it gathers what
// the deletion needs from the form and leaves the work to the function of the same name.
void TFTransJualGrosir::deleteInvoice()
{
    if (!editMode()) {
        if (askOkCancel(u"Yakin Hapus Satu Nota ..?"_s))
            newInvoice();
        return;
    }
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty())
        return;
    InvoiceDelete del;
    del.noJual = number;
    const InvoiceHeader &h = dmdMaster.row();
    del.tglJual = h.TglJual;
    del.hasLines = !dmdDetil.isEmpty();
    // The order's number is taken from the current line, and stays empty when the grid has none.
    del.noPO = dmdDetil.recNo() >= 0 ? invoice.lines.current().NOPO : QString();
    del.kodeCust = h.KodeCust;
    del.nilai = h.Nilai;
    del.namaCabang = mainFields().NamaCabang;
    // A waiting transfer of the shared database goes with the invoice (where
    // this installation keeps the transfers there).
    db::Query shared(connection(), u"SELECT COUNT(*) n FROM information_schema.tables WHERE table_schema=:s"
                                   " AND table_name='tr_mutasi_m'"_s);
    shared.bind(u"s"_s, app::Dmodul->sharedDatabase);
    shared.open();
    // The table's name is filled in only if the table exists in the shared database; otherwise it
    // stays empty and the deletion is told of no transfer table.
    if (shared.field(u"n"_s).asInteger() > 0)
        del.transferTable = app::Dmodul->sharedTable(u"tr_mutasi_m"_s);
    // The namespace must be written out: inside this method the bare name would mean the method
    // itself.
    if (!showOutcome(wholesale::deleteInvoice(connection(), app::ScriptEnvironment::current(), del, askOkCancel)))
        return;
    newInvoice();
    dbNoJual->setFocus();
}

namespace {

TFTransJualGrosir::PrinterChoice &printerChoice()
{
    // One function for the whole program, not one for each form. It is empty until
    // setPrinterChoice supplies something.
    static TFTransJualGrosir::PrinterChoice choice;
    return choice;
}

// Asks for a printer and returns nothing if the user cancels. A function set by setPrinterChoice
// takes the place of the dialog, so printing can run without one.
std::optional<PrintTarget> choosePrinter(QWidget *owner)
{
    if (printerChoice()) {
        const std::optional<QString> name = printerChoice()(owner);
        return name ? std::optional<PrintTarget>(PrintTarget{*name, {}}) : std::nullopt;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printTargetOf(printer);
}

// The preview's watermark, at the top left of the page header: the rest of
// the header moves down below it, so that it covers nothing (the invoice's
// title), and a text wider than the print area gets a smaller font.
void addWatermark(report::Layout &layout, const QString &text, double top, double size)
{
    report::Element e;
    e.kind = report::ElementKind::Text;
    e.name = u"Watermark"_s;
    e.text = text;
    e.font.bold = true;
    const QSizeF page = layout.page.pageSize();
    const double width = page.width() - layout.page.margins.left() - layout.page.margins.right();
    QFont measured = report::toQFont(e.font);
    // Measured at 1000 pixels, so that dividing the text's width by 1000 gives it in ems with
    // little rounding error; the result holds for any font size.
    measured.setPixelSize(1000);
    const double emWidth = QFontMetricsF(measured).horizontalAdvance(text) / 1000.0; // in ems
    constexpr double mmPerPoint = 25.4 / 72;
    // Takes the wanted size or the largest whole size that fits. With 190 mm of width and a text
    // of 15 ems, 190 / (15 x 0.3528) is 35.9, so a wanted 36 becomes 35 points.
    e.font.pointSize = std::min(size, std::floor(width / (emWidth * mmPerPoint)));
    // The box's height in millimetres follows from the font size: 35 points give 14 mm, a little
    // more than the 12.3 mm of the letters' size.
    e.rect = QRectF(0, top, width, e.font.pointSize / 2.5);
    const double below = e.rect.bottom();
    // The other elements move down before the watermark is added, otherwise it would be moved
    // along with them. The header grows by the same amount, so nothing is cut off at its foot.
    for (report::Element &other : layout.pageHeader.elements)
        other.rect.translate(0, below);
    layout.pageHeader.height += below;
    layout.pageHeader.elements.push_back(e);
}

} // namespace

// Returns the function set before, so a caller can put it back when done.
TFTransJualGrosir::PrinterChoice TFTransJualGrosir::setPrinterChoice(PrinterChoice choice)
{
    return std::exchange(printerChoice(), std::move(choice));
}

// Reads the print mode from the setup table, brings it to one spelling and sets the print button
// by it. Any text other than Cetak or Lihat disables the button.
QString TFTransJualGrosir::readPrintMode()
{
    QString mode = app::SetupTable(connection()).text(u"Penjualan Grosir"_s, u"ModeCetak"_s).trimmed().toLower();
    // Only the first letter becomes a capital, so LIHAT and lihat both give Lihat. The test for
    // empty comes first because there is no first letter to change otherwise.
    if (!mode.isEmpty())
        mode[0] = mode[0].toUpper();
    btnCetak->setEnabled(mode == u"Cetak" || mode == u"Lihat");
    btnCetak->setText(mode == u"Lihat" ? u"F8 - &Lihat"_s : u"F8 - &Cetak"_s);
    return mode;
}

// Lets a reprint through only with an approval for this invoice. Saving is closed at the start,
// whatever the answer.
bool TFTransJualGrosir::reprintControl()
{
    btnSimpan->setEnabled(false);
    const QString number = dbNoJual->text().trimmed();
    // An approval for another invoice's reprint is cancelled, so that it cannot be used for this
    // one.
    if (ApprovalReprint->hasApproval() && ApprovalReprint->transaction().NoTransaksi != number)
        ApprovalReprint->Approval().CancelRequest();
    app::TTransaction data = customerData(dmdMaster);
    data.NoTransaksi = number;
    return requestCycle(ApprovalReprint, data, Pending::AskCancel,
                        u"Permintaan untuk reprint menunggu approval Admin.\rApa Anda mau membatalkan proses pengajuan?"_s,
                        [] {
                            return ui::Dialogs::confirm(
                                u"Cetak ulang / Reprint harus mendapat Approval Admin!\rAnda ingin mengajukan Approval?\r\r"_s);
                        });
}

// Sends four reads without waiting for them: the branch's row, its warehouse split, the tax
// setting and the company's name. Whoever uses them must first see that they have finished, as
// rowsToPrint does.
TFTransJualGrosir::BranchPrintReads TFTransJualGrosir::postBranchPrintReads()
{
    BranchPrintReads r;
    // The queries are held by pointers, so they stay where they are in memory while the struct is
    // returned and stored.
    r.cabang = std::make_unique<db::Query>(
        connection(), u"SELECT * FROM %1 WHERE DatabaseName=DATABASE() ORDER BY IFNULL(UrutDivisi,1) LIMIT 1"_s.arg(
                          app::Dmodul->sharedTable(u"tm_cabang"_s)));
    r.cabang->postOpen();
    // The bank set follows the warehouse split of the branch's own row (not a division's).
    r.split = std::make_unique<db::Query>(
        connection(), u"SELECT PecahGudang FROM %1 WHERE DatabaseName=DATABASE() AND PecahDivisi='Tidak'"
                      " ORDER BY IFNULL(UrutDivisi,1) LIMIT 1"_s.arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
    r.split->postOpen();
    r.ppn = std::make_unique<db::Query>(connection());
    app::SetupTable::postFindSubgroup(*r.ppn, u"PPN"_s);
    r.company = std::make_unique<db::Query>(connection(), u"select NmNeraca from mKonfigurasi where idKonfigurasi=1"_s);
    r.company->postOpen();
    return r;
}

// Gathers what a print needs besides the lines: names, logo, bank set and tax rate. A division's
// own row comes first and the branch's row is used when there is none. The company's name is
// returned only to a caller that asks for it.
InvoiceRows TFTransJualGrosir::rowsToPrint(const QString &number, QString *company)
{
    // The company, account, division and logo of a division's or the branch's row.
    static const db::Mapping<InvoiceRows> branchNames({
        {u"NamaPerusahaan"_s, &InvoiceRows::NamaPerusahaan},
        {u"NamaRekening"_s, &InvoiceRows::NamaRekening},
        {u"NamaDivisi"_s, &InvoiceRows::NamaDivisi},
        {u"Logo"_s, &InvoiceRows::Logo},
    });
    InvoiceRows rows;
    rows.noJual = number;
    const QString division = chosenDivision();
    int order = 0;
    if (!QPecahDivisi.isActive())
        QPecahDivisi.open();
    if (!division.isEmpty()) {
        // Stays at -1 if the division is not in the list, which leads to the branch's row below,
        // as 0 does.
        order = -1;
        for (QPecahDivisi.first(); !QPecahDivisi.eof(); QPecahDivisi.next())
            if (QPecahDivisi.field(u"Cabang"_s).asString() == division) {
                order = int(QPecahDivisi.field(u"UrutDivisi"_s).asInteger());
                branchNames.read(QPecahDivisi, rows);
                break;
            }
    }
    // During the save of a new invoice the reads have been sent already and are used again. Any
    // other print sends its own, kept in this local variable until the method ends.
    std::optional<BranchPrintReads> own;
    if (!m_branchPrint)
        own = postBranchPrintReads();
    const BranchPrintReads &branch = m_branchPrint ? *m_branchPrint : *own;
    // The company's name was posted last. If it has no result yet, the posted reads are brought to
    // their end before any of them is used.
    if (!branch.company->isActive())
        connection().finishPosted();
    db::Query &cabang = *branch.cabang;
    db::Query &split = *branch.split;
    const QString pecahGudang = split.isEmpty() ? u"Tidak"_s : split.field(u"PecahGudang"_s).asString();
    // Orders of 0 and -1 both mean that no division's row was read above.
    if (order <= 0 && !cabang.isEmpty()) {
        branchNames.read(cabang, rows);
        // A branch that splits its warehouses names the second division outside the main one.
        if (pecahGudang == u"Ya" && mainFields().KodeGD != u"GD")
            rows.NamaDivisi = cabang.field(u"NamaDivisi2"_s).asString();
    }
    rows.bankSet = bankSet(order, pecahGudang, mainFields().KodeGD);
    // The negative order for an unknown division becomes 0 here, so the print sees it as no
    // division.
    rows.vaOrder = order > 0 ? order : 0;
    const std::optional<app::SetupTable::Row> ppn = app::SetupTable::rowOf(*branch.ppn);
    // Uses 11 percent when the setup has no entry for the tax.
    rows.ppnPercent = ppn ? ppn->number.toDouble() : 11;
    if (company)
        *company = branch.company->isEmpty() ? QString() : branch.company->field(u"NmNeraca"_s).asString();
    return rows;
}

// Prints the invoice in the way the settings ask for: through one of the text printers, or as a
// graphic report with preview, printer choice and counter.
void TFTransJualGrosir::btnCetakClick()
{
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty()) {
        ui::Dialogs::warning(u"Nomor Penjualan Tidak Boleh Blank* ..!"_s);
        if (dbNoJual->isVisible())
            dbNoJual->setFocus();
        return;
    }
    const QString format = app::SetupTable(connection()).text(u"Penjualan Grosir"_s, u"FormatCetak"_s);
    const app::MainFields &m = mainFields();
    InvoiceRows rows = rowsToPrint(number);
    // This local query hides the form's member of the same name for the rest of the method.
    db::Query invoice(connection());
    openInvoiceRows(invoice, rows);
    const bool va = !invoice.isEmpty() && hasVirtualAccount(invoice.field(u"VA"_s).asString());
    const InvoicePrintChoice choice = invoicePrintChoice(m.ModeCetakInvoice, format, m.RawPrinter, m.InvoiceBesar, va);
    if (choice.path != InvoicePrintPath::Graphic) {
        // The text path: no counters and no reprint control.
        if (!btnCetak->isEnabled())
            return;
        // Reads the mode again, so a setting changed while the form is open takes effect.
        const QString mode = readPrintMode();
        output::TDocumentPrinter printer;
        const QString group = u"Set Cetak "_s + format;
        if (choice.path == InvoicePrintPath::TextInvoice)
            printer.CetakInvoice(1, 999, mode, group, kKind, number, u"Grosir"_s);
        else if (choice.path == InvoicePrintPath::TextReceiptRaw)
            printer.CetakStrukRawPrint(1, 999, mode, group, kKind, number, u"Grosir"_s);
        else
            printer.CetakStruk(1, 999, mode, group, kKind, number, u"Grosir"_s);
        return;
    }
    const QString programFolder = app::programFolder();
    report::Layout layout
        = report::loadLayout(report::builtinLayout(choice.builtIn), programFolder + u"/"_s + choice.folder, choice.layoutName);
    // Header and footer use different logo names: the footer's has a 1 added, so a logo ABC is
    // looked for there as ABC1. Without a logo both stay empty.
    showImagesNamed(layout, {report::BandKind::Title, report::BandKind::PageHeader}, rows.Logo);
    showImagesNamed(layout, {report::BandKind::PageFooter}, rows.Logo.isEmpty() ? QString() : rows.Logo + u"1"_s);
    fillLogoSlot(layout, rows.Logo, programFolder + u"/Images"_s);
    // These places print a form without separate tax lines. The calls below show either that form
    // or the labels and amounts of the tax, never both.
    const bool noTaxLines = m.branchCaption() == u"Drevanholt" || (m.branchCaption() == u"QDZ" && m.KodeGD == u"GDT");
    showNamed(layout, u"#ppShpNoDPPPPN"_s, noTaxLines);
    showNamed(layout, u"#lblPPN, lblDPP, lblRPDPP, lblRPPPN, lblKolonDPP, lblKolonPPN"_s, !noTaxLines);
    showNamed(layout, u"#dbDPP, dbPPN"_s, !noTaxLines);
    const int rowsPerPage
        = int(app::SetupTable(connection()).number(u"Penjualan Grosir"_s, u"JmlBrsCetakGrafik"_s).toDouble());
    applyPageRule(layout, invoice.recordCount(), rowsPerPage);
    report::Data data;
    data.setPipeline(u"main"_s, invoice);
    // The watermark goes into a copy, so the preview carries it and the printed invoice does not.
    report::Layout preview = layout;
    addWatermark(preview, u"PREVIEW. JANGAN DIBAYAR!!"_s, 0, 36);
    // The steps are handed over as callbacks and countedPrint runs them with the counter. They
    // refer to local variables here, so they must not be kept beyond this method.
    CountedPrint steps;
    steps.reprintApproved = [this] { return reprintControl(); };
    steps.preview = [&] { report::Output::preview(preview, data, u"Invoice"_s); };
    std::optional<PrintTarget> chosen;
    // Stores the chosen printer for the print step, which reads it without a test. Printing must
    // therefore only follow a true result here.
    steps.printerConfirmed = [&] { return (chosen = choosePrinter(this)).has_value(); };
    steps.print = [&] { printTo(layout, data, *chosen); };
    // Uses up the reprint approval, if there is one.
    steps.finishReprint = [this] {
        if (ApprovalReprint->hasApproval())
            ApprovalReprint->Approval().FinishRequest();
    };
    countedPrint(connection(), number, PrintCounter::Invoice, steps);
}

// Prints the delivery note and the loading order, each after its own question. Rows, header and
// reprint control are shared by the two, so they are done once before either is printed.
void TFTransJualGrosir::btnCetakSJClick()
{
    const QString number = dbNoJual->text().trimmed();
    if (number.isEmpty())
        return;
    const app::MainFields &m = mainFields();
    const QString division = chosenDivision();
    QString company;
    InvoiceRows rows = rowsToPrint(number, &company);
    // Makes groups of 13 rows for both documents; the design of the delivery note uses the same
    // size, so its preview breaks alike.
    rows.groupSize = 13;
    if (!QPecahDivisi.isEmpty()) {
        if (division.isEmpty()) {
            ui::Dialogs::error(u"Mohon pilih divisi terlebih dahulu!"_s);
            return;
        }
        // In a branch with divisions the division's company replaces the general one; if it is
        // blank, the label on the form is used with a full stop added.
        company = rows.NamaPerusahaan.isEmpty() ? lblCompany->text() + u"."_s : rows.NamaPerusahaan;
    }
    // Each grid line's group of the delivery note, its header row and the
    // counter come back together.
    db::Query lines(connection());
    // Only posted at this point. The counter read below is what they come back with, so neither
    // query may be used before it.
    openInvoiceRows(lines, rows, ReadRows::Posted);
    db::Query header(connection());
    openDeliveryHeader(header, rows, deliveryHeader(), ReadRows::Posted);
    // The delivery note and the loading order share one counter, read once:
    // a reprint is controlled once for both, and the first print of the two
    // prints them both.
    const int before = printCounts(connection(), number).JmlCetakSJ;
    report::Data data;
    data.setPipeline(u"main"_s, lines);
    data.setPipeline(u"header"_s, header);
    // Reads values out of the header's row, which is there only after the counter has been read.
    setHeaderParameters(data, header);
    const QString programFolder = app::programFolder();
    const QString folder = programFolder + u"/Report"_s;
    // The program's month names ("05-Agu-2024"), as every printed date has them.
    const QString date = report::formatValue(dmdMaster.row().TglJual, u"dd-mmm-yyyy"_s);
    // A count above 0 means that a note has been printed before. The approval is asked here for
    // both documents, so the steps below contain none of their own.
    if (before > 0 && !reprintControl())
        return;
    // Handles one document from question to print. Declining the question skips only this
    // document, and the other is still offered.
    const auto document = [&](const QString &name, const QString &draft, const QString &question) {
        if (!ui::Dialogs::confirm(question))
            return;
        report::Layout layout = report::loadLayout(report::builtinLayout(name), folder, name);
        setLabel(layout, u"lblGPT"_s, company);
        setLabel(layout, u"lblTglSJ"_s, date);
        const bool drevanholt = m.branchCaption() == u"Drevanholt";
        if (name == u"LapSuratJalan") {
            // The logo's place depends on the layout: in the delivery note it is the page footer,
            // or the summary for the Drevanholt caption; in the loading order it is the group
            // header.
            showImagesNamed(layout, {drevanholt ? report::BandKind::Summary : report::BandKind::PageFooter}, rows.Logo);
        } else {
            showImagesNamed(layout, {report::BandKind::GroupHeader}, rows.Logo);
            applyLoadingOrderRules(layout, m.branchCaption(), !lines.isEmpty(),
                                   dmdMaster.row().Nilai.toDouble(),
                                   dmdMaster.row().PPNRps.toDouble(), dmdDetil.recordCount());
        }
        fillLogoSlot(layout, rows.Logo, programFolder + u"/Images"_s);
        // Again a copy, so that the draft text appears in the preview alone.
        report::Layout preview = layout;
        addWatermark(preview, draft, 0.2, 28);
        CountedPrint steps;
        steps.preview = [&] { report::Output::preview(preview, data, name); };
        std::optional<PrintTarget> chosen;
        steps.printerConfirmed = [&] { return (chosen = choosePrinter(this)).has_value(); };
        steps.print = [&] { printTo(layout, data, *chosen); };
        steps.finishReprint = [this] {
            if (ApprovalReprint->hasApproval())
                ApprovalReprint->Approval().FinishRequest();
        };
        // The count read at the start is passed on. Otherwise the second document would find the
        // counter already raised by the first and be taken for a reprint.
        countedPrint(connection(), number, PrintCounter::DeliveryNote, steps, before);
    };
    document(u"LapSuratJalan"_s, u"INI DRAFT. BUKAN SURAT JALAN ASLI!!"_s, u"Cetak Surat Jalan ..?"_s);
    document(u"LapDOMuat"_s, u"INI DRAFT. BUKAN DO MUAT ASLI!!"_s, u"Cetak DO Muat?"_s);
}

DeliveryHeader TFTransJualGrosir::deliveryHeader()
{
    // Filled by position, so the values must stay in the order of the struct's fields. The
    // salesman is taken from the box, the other invoice values from the header.
    return {dmdMaster.row().KodeCust, app::Dmodul->UserId, dmdMaster.row().Nilai,
            dmdMaster.row().TglJual, dbKodeSales->text().trimmed()};
}

// Opens the header's row at once and adds it to the report, for the layout editor. Posting would
// gain nothing here, as no other read goes with it.
void TFTransJualGrosir::addDeliveryHeader(report::Data &data, db::Query &header, const InvoiceRows &rows)
{
    openDeliveryHeader(header, rows, deliveryHeader());
    data.setPipeline(u"header"_s, header);
    setHeaderParameters(data, header);
}

// Opens the layout editor with the rows of the invoice in the number box, so that its preview
// shows real data. The queries are declared before the editor and last until it is closed.
void TFTransJualGrosir::design(const QString &builtIn, const QString &folder, const QString &name, int groupSize)
{
    InvoiceRows rows = rowsToPrint(dbNoJual->text().trimmed());
    rows.groupSize = groupSize;
    db::Query invoice(connection());
    openInvoiceRows(invoice, rows);
    report::Data data;
    data.setPipeline(u"main"_s, invoice);
    // The delivery note's layout reads its header row too.
    db::Query header(connection());
    // Only the delivery note needs the second pipeline; for the invoice layouts the query stays
    // unopened.
    if (builtIn == u"LapSuratJalan")
        addDeliveryHeader(data, header, rows);
    const QString path = report::layoutFilePath(
        app::programFolder() + u"/"_s + folder, name);
    // Gets both the built-in layout and the path of the file belonging to this name, so the folder
    // and name must match those used for printing.
    report::LayoutEditor editor(report::builtinLayout(builtIn), data, path, this);
    editor.setWindowTitle(u"Design Report - "_s + name);
    ui::Dialogs::exec(editor);
}

void TFTransJualGrosir::btnDesignClick()
{
    const app::MainFields &m = mainFields();
    const QString format = app::SetupTable(connection()).text(u"Penjualan Grosir"_s, u"FormatCetak"_s);
    // The mode is fixed to graphic whatever the setting says, since only the graphic invoice has a
    // layout to design. It also asks for the layout without a virtual account.
    const InvoicePrintChoice choice = invoicePrintChoice(u"grafik"_s, format, m.RawPrinter, m.InvoiceBesar, false);
    design(choice.builtIn, choice.folder, choice.layoutName, 5);
}

void TFTransJualGrosir::btnDesignSJClick()
{
    // The group size equals the one in btnCetakSJClick; the two must be changed together.
    design(u"LapSuratJalan"_s, u"Report"_s, u"LapSuratJalan"_s, 13);
}

void TFTransJualGrosir::btnKeluarClick()
{
    close();
}

} // namespace wholesale
