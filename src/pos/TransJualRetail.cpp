/*
 * Runs the retail sales screen for both new and stored sales, the mode being read from the
 * application-wide StatusForm. Header and lines live in two in-memory records, dmdMaster and
 * dmdDetil, to which the widgets and the grid are bound; the sale reaches the database when it is
 * saved, parked or deleted. Posting a line runs detilBeforePost, which looks up item and price,
 * then afterLinesChanged, which rebuilds the sums and header amounts. FormShow must read the
 * settings before it calls newHeader, whose defaults come from them. The title of the total box is
 * shared state as well, as it decides whether the box follows the lines.
 */
#include "pos/TransJualRetail.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "output/DocumentPrinter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "trade/BayarJualRetail.h"
#include "pos/DeskSettings.h"
#include "pos/LineFields.h"
#include "pos/ListJualRetail.h"
#include "pos/TransJualRtlClosing.h"
#include "pos/RetailInvoice.h"
#include "trade/RetailSwalayanTmp.h"
#include "pos/SaleLines.h"
#include "pos/SaleStore.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RadioGroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

const QString kHargaRetail = u"HargaRetail"_s;

QLabel *label(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// The value a line had when it was last stored in the grid (empty for a new line).
QVariant before(const db::MemTable &table, const QString &field)
{
    // An inserted row has no stored version. The empty answer makes detilBeforePost take any code
    // entered there as changed and look the item up.
    if (table.state() == db::Dataset::State::Insert || table.recNo() < 0)
        return {};
    return table.cell(table.recNo(), table.fieldIndex(field));
}

using app::mainFields;

// The running sums and the header amounts as the header record keeps them.
const db::Mapping<SaleSums> &saleSumFields()
{
    // The mapping is built once, at the first call. GtDiskon, GtAvg and Service must be fields of
    // dmdMaster, since afterLinesChanged writes the sums there by name.
    static const db::Mapping<SaleSums> m({
        {u"GtDiskon"_s, &SaleSums::gtDiskon},
        {u"GtAvg"_s, &SaleSums::gtAvg},
        {u"Service"_s, &SaleSums::service},
    });
    return m;
}

const db::Mapping<HeaderAmounts> &headerAmountFields()
{
    // Nilai is what the sale comes to; SubTotal is a field the constructor adds for the screen, so
    // it has to be defined before this mapping writes to it.
    static const db::Mapping<HeaderAmounts> m({
        {u"SubTotal"_s, &HeaderAmounts::subTotal},
        {u"PpnRps"_s, &HeaderAmounts::ppnRps},
        {u"Nilai"_s, &HeaderAmounts::nilai},
    });
    return m;
}

} // namespace

// The fields are defined before build(), which binds widgets and grid to them. The newHeader here
// runs before any setting is read, so FormShow repeats it after readSettings.
TFTransJualRetail::TFTransJualRetail(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    // The sale's descriptions, with what the form shows besides: the
    // subtotal and the total box; a line's item kind, its quantity as
    // stored (the most a change may take back) and its cost.
    JualRM().defineFields(dmdMaster);
    dmdMaster.addField(u"SubTotal"_s, db::FieldType::Currency);
    dmdMaster.addField(u"GrandTotal"_s, db::FieldType::Currency);
    JualRD().defineFields(dmdDetil);
    dmdDetil.addField(kJenisBrg, db::FieldType::String);
    dmdDetil.addField(kJmlx, db::FieldType::Float);
    dmdDetil.addField(kTotalAvg, db::FieldType::Currency);
    // Throwing from this hook is how a line is refused, for an unknown item or a missing unit
    // conversion.
    dmdDetil.beforePost = [this](db::MemTable &) { detilBeforePost(); };
    // Posting and deleting both change the totals, so both lead to the same recalculation.
    // Emptying the table is handled by clearLines, which calls it itself.
    dmdDetil.afterPost = [this](db::MemTable &) { afterLinesChanged(); };
    dmdDetil.afterDelete = [this](db::MemTable &) { afterLinesChanged(); };

    build();
    newHeader();
}

TFTransJualRetail::~TFTransJualRetail()
{
    // The grid is a child widget and is destroyed by the QWidget base, after dmdDetil is gone.
    // Detaching it first keeps it from reaching into a destroyed table.
    GridDetil->setDataset(nullptr);
}

QString TFTransJualRetail::statusForm() const
{
    return mainFields().StatusForm;
}

bool TFTransJualRetail::editMode() const
{
    // Evaluated at each call, so the answer follows the current StatusForm and is not fixed when
    // the form is built.
    return statusForm() == u"Edit";
}

// Creates the widgets once. What depends on mode or settings, such as the visible number box and
// the print button, is set later by FormShow and readSettings.
void TFTransJualRetail::build()
{
    setObjectName(u"FTransJualRetail"_s);
    setWindowTitle(u"Transaksi Penjualan Retail"_s);

    gbTransaksi = new QGroupBox(u"Transaksi"_s, this);
    gbTransaksi->setObjectName(u"gbTransaksi"_s);
    dbTransRetail = label(QString(), gbTransaksi, u"dbTransRetail"_s);
    lblF1 = label(u"F1"_s, gbTransaksi, u"lblF1"_s);
    ui::FieldGrid header;
    ui::FieldRows rows(this, m_binder);
    rows.limitTo(JualRM()).into(header);
    // Enter in this box loads the stored sale through EditNoJualR. FormShow hides the box for a
    // new sale, where it still holds the number to print again.
    dbNoJualR = rows.add<QLineEdit>(u"Nomor"_s, u"dbNoJualR"_s,
                                    {.field = u"NoJualR"_s,
                                     .width = 12,
                                     .enter = [this] { EditNoJualR(); },
                                     .before = {dbTransRetail},
                                     .beside = {lblF1}});
    dbTglJual = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglJual"_s, {.field = u"TglJual"_s});
    dbNamaCust = rows.add<QLineEdit>(u"Nama"_s, u"dbNamaCust"_s,
                                     {.field = u"NamaCust"_s, .beside = {label(u"F2"_s, gbTransaksi)}});
    dbAlamat = rows.add<QLineEdit>(u"Alamat"_s, u"dbAlamat"_s, {.field = u"Alamat"_s});
    dbKota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s, .enter = [this] { GridDetil->setFocus(); }});
    gbTransaksi->setLayout(header.layout());

    FgNilai = new QGroupBox(u"Total"_s, this);
    FgNilai->setObjectName(u"FgNilai"_s);
    // Bound to GrandTotal and not to Nilai, because after payment the box shows the change or the
    // amount still owed while Nilai keeps the sale's total.
    dbTotal = m_binder.bind(ui::make<QLineEdit>(FgNilai, u"dbTotal"_s), u"GrandTotal"_s, ui::Format::WholeGrouped);
    dbTotal->setReadOnly(true);
    dbTotal->setFocusPolicy(Qt::NoFocus);
    QFont big = dbTotal->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    dbTotal->setFont(big);
    dbTotal->setAlignment(Qt::AlignRight);
    auto *totalLayout = new QVBoxLayout(FgNilai);
    totalLayout->addWidget(dbTotal);

    auto *setHarga = new QGroupBox(u"Set Harga"_s, this);
    // The choice is read when an item is entered, by fillLineFromItem and the item list; nothing
    // is connected here that reprices lines already on screen.
    ui::radioGroup(setHarga, Qt::Vertical, {{&rbHargaRetail, u"Harga Retail"_s, u"rbHargaRetail"_s},
                                            {&RbHargaGrosir, u"Harga Grosir"_s, u"RbHargaGrosir"_s}});

    auto *top = new QHBoxLayout;
    top->addWidget(gbTransaksi);
    top->addWidget(FgNilai, 1);
    top->addWidget(setHarga);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->setDataset(&dmdDetil);
    lSetQuantity = label(QString(), this, u"lSetQuantity"_s);
    lSetDisc = label(QString(), this, u"lSetDisc"_s);
    // Has to follow the creation of the grid and both labels, since it also writes the labels'
    // text and colour.
    setColumns();

    auto *keysBar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(label(u"F4"_s, this)), static_cast<QWidget *>(label(u"- List Kode Barang"_s, this)),
                       static_cast<QWidget *>(label(u"F5"_s, this)), static_cast<QWidget *>(lSetQuantity),
                       static_cast<QWidget *>(label(u"F6"_s, this)), static_cast<QWidget *>(lSetDisc)})
        keysBar->addWidget(w);
    keysBar->addStretch(1);

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnBayar = ui::button(this, u"F7 - &Bayar"_s, u"btnBayar"_s, [this] { btnBayarClick(); });
    btnDesign = ui::button(this, u"&Design"_s, u"btnDesign"_s, [this] { btnDesignClick(); });
    btnClosing = ui::button(this, u"&Closing"_s, u"btnClosing"_s, [this] { btnClosingClick(); });
    btnPending = ui::button(this, u"F11 - &Pending"_s, u"btnPending"_s, [this] { btnPendingClick(); });
    btnLoad = ui::button(this, u"F3 - &Load"_s, u"btnLoad"_s, [this] { btnLoadClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridDetil, 1);
    layout->addLayout(keysBar);
    layout->addLayout(ui::buttonBar(
        {btnKeluar, btnSimpan, btnHapus, btnCetak, btnBayar, btnDesign, btnClosing, btnPending, btnLoad}));

    rows.follow(GridDetil);

    // The menu entry and the button run the same Hapus, so confirmation and mode rules are the
    // same on both ways.
    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    GridDetil->limitTo(JualRD());
    keys().bindButtons();
    // Does nothing for a new sale, whose number is drawn at the save; there is no stored sale to
    // pick.
    keys().bind(Qt::Key_F1, [this] { if (editMode()) dbNoJualRPilih(); });
    keys().bind(Qt::Key_F2, [this] { dbNamaCust->setFocus(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F5, [this] { SetQuantity(); });
    keys().bind(Qt::Key_F6, [this] { SetDiskon(); });
    keys().keepEnter(GridDetil);
    bindOwnLineKeys(GridDetil, dmdDetil, kKodeBrg, [this] { TambahBaris(); }, [this] { TambahBaris(); });

    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { gridChosen(); }));
    connect(GridDetil, &ui::DbGrid::failed, this, [](const QString &message) { ui::Dialogs::message(message); });
    // A scanned barcode is looked up as its 13th character arrives in the item cell.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        auto *editor = qobject_cast<QLineEdit *>(now);
        // An editor can gain focus more than once. The property marks one already connected, as a
        // second connection would handle each keystroke twice.
        if (!editor || !GridDetil->view()->isAncestorOf(editor) || editor->property("kodeBrgWatched").toBool())
            return;
        const QModelIndex at = GridDetil->view()->currentIndex();
        // Cells of other columns keep plain editing; the column is found by its field name, so
        // this test does not depend on the column order.
        if (!at.isValid() || GridDetil->columns()[size_t(at.column())].field != kKodeBrg)
            return;
        editor->setProperty("kodeBrgWatched", true);
        connect(editor, &QLineEdit::textEdited, this, ui::guarded([this, editor] {
            // The signal textEdited is sent for typing and not for setText, so the change to upper
            // case does not start this handler again.
            editor->setText(editor->text().toUpper());
            kodeBrgTyped(editor->text());
        }));
    });
}

// Builds the whole column list anew, because whether a cell can be edited is given when its column
// is made. The item code must stay the second column: TambahBaris addresses it by index 1.
void TFTransJualRetail::setColumns()
{
    // Decides whether the discount is entered as a percentage or as an amount. The same setting is
    // passed to postLine in detilBeforePost, so both places must keep reading the same field.
    const bool persen = app::isOn(mainFields().DiskonPersen);
    const bool hargaOn = app::isOnAnyCase(mainFields().RubahHargaRetail);
    std::vector<ui::Column> columns{ui::Column(kItemJual, u"NO"_s, 3),
                                    ui::Column(kKodeBrg, u"KODE BARANG"_s, 17).editable(),
                                    ui::Column(kNamaBrg, u"NAMA BARANG"_s, 31),
                                    ui::Column(kJml, u"JUMLAH"_s, 8, u"#,##0.00"_s).editable(m_quantityOn),
                                    ui::Column(kSatuan, u"SATUAN"_s, 10).editable().choices([this] {
                                        // Asked through a callback, so the choices are those of
                                        // the line then current and not of the one current when
                                        // the columns were built.
                                        return unitsOfCurrentItem();
                                    }),
                                    ui::Column(kHarga, u"HARGA"_s, 11, u"#,##0"_s).editable(hargaOn)};
    if (persen)
        columns.push_back(ui::Column(kDiscPersen, u"DISC %"_s, 6, u"#,##0.00"_s).editable(m_diskonOn));
    else
        columns.push_back(ui::Column(kDisc, u"DISC"_s, 8, u"#,##0.00"_s).editable(m_diskonOn));
    columns.push_back(ui::Column(kTotal, u"TOTAL"_s, 11, u"#,##0"_s));
    GridDetil->setColumns(columns);
    // The label names what the key will do next: while the quantity can be edited it reads "Off"
    // in red, otherwise "On" in blue.
    lSetQuantity->setText(m_quantityOn ? u"- Set Quantity Off"_s : u"- Set Quantity On"_s);
    lSetQuantity->setStyleSheet(m_quantityOn ? u"color: red"_s : u"color: blue"_s);
    lSetDisc->setText(m_diskonOn ? u"- Set Diskon Off"_s : u"- Set Diskon On"_s);
    lSetDisc->setStyleSheet(m_diskonOn ? u"color: red"_s : u"color: blue"_s);
}

// Fills the members that newHeader copies into a fresh header, the sale code and the default
// customer name, and so must run before it.
void TFTransJualRetail::readSettings()
{
    const app::SetupTable setup(connection());
    setup.IsiSetup(872, u"Template"_s, u"LapInvoiceRetail"_s, db::Currency(), u"Report"_s, u"LapInvoiceRetail.rtm"_s, u"Y"_s);
    // Written when setting 251 is missing, so that a number of lines already stored there is left
    // as it is.
    if (!setup.exists(251))
        setup.IsiSetup(251, u"Penjualan Retail"_s, u"JmlBrsCetakGrafik"_s, db::Currency::fromInteger(17), QString(),
                       u"Digunakan Untuk Set Jumlah Baris Cetak Invoce Mode Grafik; Diisi 17 untuk panjang kertas "
                       u"5,5 Inch (Setengah Kertas Letter)"_s,
                       u"Y"_s);
    m_accounts = readJournalAccounts(setup);
    // The comparison is exact: "HargaGrosir" chooses the wholesale button, and any other text, the
    // empty one included, chooses retail.
    const QString harga = setup.text(u"Set Harga Penjualan"_s, u"PenjualanRetail"_s);
    (harga == u"HargaGrosir" ? RbHargaGrosir : rbHargaRetail)->setChecked(true);
    QString mode = setup.text(u"Penjualan Retail"_s, u"ModeCetak"_s);
    // Brings the text to one capital and small letters, so "CETAK" and "cetak" both become "Cetak"
    // and match the comparisons below.
    mode = mode.left(1).toUpper() + mode.mid(1).toLower();
    m_modeCetak = mode;
    const bool printable = mode == u"Cetak" || mode == u"Lihat";
    // A mode other than Cetak or Lihat leaves the button disabled.
    btnCetak->setEnabled(printable);
    btnCetak->setText(mode == u"Lihat" ? u"F8 - &Lihat"_s : u"F8 - &Cetak"_s);
    m_namaCustLunas = setup.text(u"Set Cetak Invoice"_s, u"NamaCustLunas"_s);
    const QStringList codes = setup.list(u"Trans Jual Retail"_s);
    // The first code of the list is the one this form works with; it is half of the key by which
    // every sale here is read. With an empty list the code is empty.
    m_transRetail = codes.isEmpty() ? QString() : codes.first();
    dbTransRetail->setText(m_transRetail);
}

void TFTransJualRetail::FormShow()
{
    // Dmodul may be null, so it is tested before SuperUser is read; without it the design button
    // is judged by an empty string.
    btnDesign->setVisible(app::isOn(app::Dmodul ? app::Dmodul->SuperUser : QString()));
    readSettings();
    m_diskonOn = false;
    // Quantities can be changed at once in a stored sale but start locked in a new one until F5.
    // The flags must be set before setColumns, which turns them into editable columns.
    m_quantityOn = editMode();
    setColumns();
    newHeader();
    const bool edit = editMode();
    dbNoJualR->setVisible(edit);
    lblF1->setVisible(edit);
    gbTransaksi->setTitle(edit ? u"Edit Penjualan Retail"_s : u"Penjualan Retail"_s);
    btnCetak->setVisible(edit);
    if (edit)
        dbNoJualR->setFocus();
    else
        GridDetil->setFocus();
}

void TFTransJualRetail::newHeader()
{
    // Each new header is another sale, so the number drawn for the last one must not be reused.
    // After a refused save newHeader is not called, and the number stays for the next attempt.
    m_drawn.forget();
    // An entry still open is dropped before the record is emptied, not posted.
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    dmdMaster.field(u"TransRetail"_s).setValue(m_transRetail);
    dmdMaster.field(u"TglJual"_s).setValue(app::workDate());
    // The amounts start at zero and not empty, since headerAmounts and the payment dialog take
    // them as figures. The card's texts stay as the fresh record has them.
    for (const char *f : {"DiscRp", "PpnRps", "Tambahan", "BayarVoucher", "BayarTunai", "BayarCard", "Nilai",
                          "GrandTotal", "SubTotal", "GtAvg", "GtDiskon", "Service"})
        dmdMaster.field(QString::fromLatin1(f)).setValue(db::Currency());
    dmdMaster.field(u"PPN"_s).setValue(0.0);
    // In edit mode name and number are left for the caller: EditNoJualR, Hapus and btnSimpanClick
    // each set the number after this call.
    if (!editMode()) {
        dmdMaster.field(u"NamaCust"_s).setValue(m_namaCustLunas);
        // A new sale's number is drawn at its save; the (hidden) number box
        // keeps the last sale printed, which F8 prints again.
        dmdMaster.field(u"NoJualR"_s).setValue(m_printed);
    }
    m_subtotal = db::Currency();
    // Also ends the display of change: afterLinesChanged writes the box again once its title is
    // "Total".
    FgNilai->setTitle(u"Total"_s);
}

void TFTransJualRetail::clearLines()
{
    // A half-typed line is dropped without a post, so no item lookup or refusal can get in the way
    // of emptying the grid. The sums are then recalculated by hand and come out as zero.
    dmdDetil.cancel();
    dmdDetil.clear();
    afterLinesChanged();
}

void TFTransJualRetail::SetQuantity()
{
    m_quantityOn = !m_quantityOn;
    setColumns();
}

void TFTransJualRetail::SetDiskon()
{
    m_diskonOn = !m_diskonOn;
    setColumns();
}

// Posts a line without an item so that it shows in the grid at once. It gets a line number, passes
// the conversion check because its code is empty, and is skipped by the sums and by the save.
void TFTransJualRetail::TambahBaris()
{
    dmdDetil.append();
    dmdDetil.post();
    dmdDetil.last();
    // Column 1 is the item code, the first cell of a line that can be edited; recNo serves
    // directly as the row index of the model.
    const QModelIndex cell = GridDetil->model()->index(dmdDetil.recNo(), 1);
    GridDetil->view()->setCurrentIndex(cell);
}

void TFTransJualRetail::gridChosen()
{
    QTableView *view = GridDetil->view();
    const QModelIndex at = view->currentIndex();
    if (!at.isValid())
        return;
    // After a choice the cursor moves one cell to the right; in the last column it stays where it
    // is.
    if (at.column() + 1 < GridDetil->model()->columnCount())
        view->setCurrentIndex(at.sibling(at.row(), at.column() + 1));
}

// --- item entry ------------------------------------------------------------

void TFTransJualRetail::dbKodeBrgCustomDlg()
{
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    // An empty current line, as TambahBaris leaves it, is filled in place; a line that has an item
    // is kept and a new one appended. If a line is already being edited, the chosen item goes into
    // that one.
    if (dmdDetil.state() == db::Dataset::State::Browse || dmdDetil.isEmpty()) {
        if (dmdDetil.isEmpty() || !dmdDetil.field(kKodeBrg).asString().isEmpty())
            dmdDetil.append();
        else
            dmdDetil.edit();
    }
    {
        // While this guard lives, detilBeforePost skips its own lookup, which would replace the
        // price taken from the list. The block ends it right after the post.
        const auto filling = fillingLines();
        chosenItemFields().write(list, dmdDetil);
        chosenItemCostFields().write(list, dmdDetil);
        dmdDetil.field(kJml).setValue(1.0);
        db::Query q(connection(), u"Select * from tm_barang where kodebrg=:kode"_s);
        q.bind(u"kode"_s, list.KodeBrg);
        q.open();
        if (!q.isEmpty()) {
            const ItemUnits item = ItemUnits::fromRecord(q);
            const UnitPrice p = unitRule(item, list.Satuan, RbHargaGrosir->isChecked(),
                                         db::values::toCurrency(current(dmdDetil, kHarga)), list.HargaAvg);
            // A unit the item does not have is reported, but the line is still written.
            if (!p.matched)
                ui::Dialogs::message(u"Satuan Belum ada "_s);
            // The price is the list's, below.
            unitPriceFields().write(p, dmdDetil);
        }
        dmdDetil.field(kHarga).setValue(RbHargaGrosir->isChecked() ? list.HargaGrosir : list.HargaRetail);
        // The post still checks the unit conversion, assigns the line number and computes the
        // total; the guard holds back the lookup alone.
        dmdDetil.post();
    }
    GridDetil->setFocus();
}

// Does no lookup itself. The post hands the changed code to detilBeforePost, so a code set here is
// treated like one typed in the grid.
void TFTransJualRetail::kodeBrgEntered(const QString &code)
{
    if (dmdDetil.isEmpty())
        dmdDetil.append();
    else if (dmdDetil.state() == db::Dataset::State::Browse)
        dmdDetil.edit();
    dmdDetil.field(kKodeBrg).setValue(code.toUpper());
    dmdDetil.post();
}

void TFTransJualRetail::kodeBrgTyped(const QString &text)
{
    // A text of 12 characters waits for the user to leave the cell; the 13th character starts the
    // lookup, if barcode mode is on.
    if (!app::isOnAnyCase(mainFields().ModeBarcode) || text.size() <= 12)
        return;
    GridDetil->commitEdit();
    // Posting runs the lookup in detilBeforePost. The state is tested because the commit before it
    // may already have posted the line.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    // Tab on to the next cell.
    const QModelIndex at = GridDetil->view()->currentIndex();
    if (at.isValid())
        GridDetil->view()->setCurrentIndex(at.sibling(at.row(), at.column() + 1));
}

// Fills the line being posted from the item master. It is called from detilBeforePost, so what it
// writes becomes part of that same post and needs none of its own.
void TFTransJualRetail::fillLineFromItem(const QString &code, bool byBarcode)
{
    db::Query q(connection());
    if (byBarcode) {
        // A scanned code may be the item code itself or stand in one of three further code
        // columns, which can be null.
        q.setSql(u"select * from tm_barang where (kodebrg=:kode or ifnull(kodebrg1,'')=:kode"
                 u" or ifnull(KodeBrg2,'')=:kode or ifnull(kodebrg3,'')=:kode)"_s);
    } else {
        q.setSql(u"select * from tm_barang where kodebrg=:kode"_s);
    }
    q.bind(u"kode"_s, code);
    q.open();
    if (q.isEmpty()) {
        // No such item: the code is refused; the cell keeps it for correction.
        throw db::Error::usage(u"Kode Barang "_s + code + u", Tidak Ada di Master Barang ..!"_s);
    }
    const ItemUnits item = ItemUnits::fromRecord(q);
    int unit = 0;
    // A negative answer becomes index 0, the item's first unit, so the array is not read before
    // its start.
    if (byBarcode)
        unit = std::max(0, unitOfBarcode(item, code));
    itemFields().write(item, dmdDetil);
    dmdDetil.field(kSatuan).setValue(item.satuan[unit]);
    // The quantity goes back to 1 whenever a changed code is looked up, even if the line had
    // another quantity before.
    dmdDetil.field(kJml).setValue(1.0);
    // A scanned barcode chooses its unit and the wholesale price for the base unit.
    const UnitPrice p = unitRule(item, item.satuan[unit], byBarcode ? true : RbHargaGrosir->isChecked(),
                                 item.hargaRetail, item.hargaAvg[0]);
    if (!p.matched)
        ui::Dialogs::message(u"Satuan Belum ada "_s);
    unitPriceFields().write(p, dmdDetil);
}

// Sets the unit and posts; the new price comes from the branch in detilBeforePost that notices a
// changed unit under an unchanged code.
void TFTransJualRetail::dbsatuanExit(const QString &unit)
{
    if (dmdDetil.isEmpty())
        return;
    if (dmdDetil.state() == db::Dataset::State::Browse)
        dmdDetil.edit();
    dmdDetil.field(kSatuan).setValue(unit);
    dmdDetil.post();
}

QStringList TFTransJualRetail::unitsOfCurrentItem()
{
    if (dmdDetil.isEmpty())
        return {};
    // Read from the master at each call. An unknown or empty code gives no choices.
    db::Query q(connection(), u"Select * from tm_barang where kodebrg=:kode"_s);
    q.bind(u"kode"_s, current(dmdDetil, kKodeBrg));
    q.open();
    return q.isEmpty() ? QStringList() : unitsOf(ItemUnits::fromRecord(q));
}

// The steps build on each other: the code is cleaned, the item or new unit looked up, the
// conversion checked, the line numbered, and the figures computed last from what the lookup put in
// the line.
void TFTransJualRetail::detilBeforePost()
{
    QString code = current(dmdDetil, kKodeBrg).toString().trimmed().toUpper();
    if (code != current(dmdDetil, kKodeBrg).toString())
        dmdDetil.field(kKodeBrg).setValue(code);
    // Lines from the item list, a stored sale or a parked one bring their own prices; looking them
    // up again would replace those with the master's.
    if (!isFilling()) {
        const QString storedCode = before(dmdDetil, kKodeBrg).toString();
        const QString unit = current(dmdDetil, kSatuan).toString();
        // The length decides the lookup: over 12 characters is a barcode if that mode is on, 7 to
        // 12 is an item code. A code of 5 characters, or of 13 with the mode off, goes on without
        // a lookup.
        if (!code.isEmpty() && code != storedCode) {
            if (code.size() > 12 && app::isOnAnyCase(mainFields().ModeBarcode))
                fillLineFromItem(code, true);
            else if (code.size() >= 7 && code.size() <= 12)
                fillLineFromItem(code, false);
        } else if (!code.isEmpty() && unit != before(dmdDetil, kSatuan).toString()) {
            db::Query q(connection(), u"Select * from tm_barang where kodebrg=:kode"_s);
            q.bind(u"kode"_s, code);
            q.open();
            // An item no longer in the master does not refuse the line here; the unit rule is then
            // given an empty item.
            const ItemUnits item = q.isEmpty() ? ItemUnits{} : ItemUnits::fromRecord(q);
            const UnitPrice p = unitRuleChosen(item, unit, db::values::toCurrency(current(dmdDetil, kHarga)),
                                               db::values::toCurrency(current(dmdDetil, kHargaAvg)));
            if (!p.matched)
                ui::Dialogs::message(u"Satuan Belum ada "_s);
            unitPriceFields().write(p, dmdDetil);
        }
        // Read again because the item fields written by the lookup may have replaced the code that
        // was scanned.
        code = current(dmdDetil, kKodeBrg).toString();
    }
    // Applies to filled lines too. An empty line passes, as otherwise TambahBaris could not add
    // one.
    if (!code.isEmpty() && db::values::toFloat(current(dmdDetil, kKonv)) == 0)
        throw db::Error::usage(u"Konversi satuan "_s + current(dmdDetil, kSatuan).toString()
                               + u" di Master Barang belum diisi"_s);
    if (current(dmdDetil, kItemJual).isNull() || db::values::toInteger(current(dmdDetil, kItemJual)) == 0) {
        qint64 last = 0;
        const int item = dmdDetil.fieldIndex(kItemJual);
        for (int r = 0; r < dmdDetil.recordCount(); ++r)
            last = std::max(last, db::values::toInteger(dmdDetil.cell(r, item)));
        dmdDetil.field(kItemJual).setValue(last + 1);
    }
    // Comes last so that postLine works with the price, unit and quantity as the lookup left them.
    LineFigures line = enteredLineFields().read(dmdDetil);
    postLine(line, app::isOn(mainFields().DiskonPersen));
    postedLineFields().write(line, dmdDetil);
}

// The running sums and the header amounts follow the lines.
void TFTransJualRetail::afterLinesChanged()
{
    // The sums are built anew from the lines and not adjusted by a difference, so a changed or
    // deleted line needs no memory of its old figures.
    SaleSums sums;
    auto col = [&](const QString &f) { return dmdDetil.fieldIndex(f); };
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        if (dmdDetil.cell(r, col(kKodeBrg)).toString().isEmpty())
            continue;
        LineFigures line;
        line.total = db::values::toCurrency(dmdDetil.cell(r, col(kTotal)));
        line.totalAvg = db::values::toCurrency(dmdDetil.cell(r, col(kTotalAvg)));
        // The discount is held per unit, so it is multiplied by the quantity: 500 on 3 pieces adds
        // 1,500.
        line.discAmount = db::values::toCurrency(dmdDetil.cell(r, col(kDisc))) * db::values::toFloat(dmdDetil.cell(r, col(kJml)));
        line.service = dmdDetil.cell(r, col(kJenisBrg)).toString() == u"Service";
        sums.add(line);
    }
    m_subtotal = sums.subtotal;
    if (dmdMaster.state() == db::Dataset::State::Inactive)
        return;
    // Fields can be written only in an editing state; a header just appended is in one already.
    if (dmdMaster.state() == db::Dataset::State::Browse)
        dmdMaster.edit();
    saleSumFields().write(sums, dmdMaster);
    // Discount, tax and surcharge are taken from the header, so what the payment dialog set there
    // still counts when a line changes afterwards.
    const HeaderAmounts h = headerAmounts(sums.subtotal, dmdMaster.field(u"DiscRp"_s).asCurrency(),
                                          dmdMaster.field(u"PPN"_s).asFloat(),
                                          dmdMaster.field(u"Tambahan"_s).asCurrency());
    headerAmountFields().write(h, dmdMaster);
    // Cash follows the total at each change of the lines. While refreshGrid loads a stored sale it
    // is held back, or the stored cash would be replaced by the total.
    if (!isLoading())
        dmdMaster.field(u"BayarTunai"_s).setValue(h.nilai);
    // The title serves as a flag. Once it reads "Kembali" or "Kurang" the box holds the result of
    // the payment, which a recalculation must not overwrite.
    if (FgNilai->title() == u"Total")
        dmdMaster.field(u"GrandTotal"_s).setValue(h.nilai);
}

void TFTransJualRetail::showChange(db::Currency change)
{
    // An underpaid sale is stored as it is; the box shows what is still owed,
    // never a negative change.
    const bool kurang = change < db::Currency();
    // A change of -5,000 shows "Kurang" with 5,000, and 2,000 shows "Kembali" with 2,000; exact
    // payment counts as "Kembali" with 0.
    FgNilai->setTitle(kurang ? u"Kurang"_s : u"Kembali"_s);
    dmdMaster.field(u"GrandTotal"_s).setValue(kurang ? -change : change);
    btnCetak->setVisible(true);
}

// --- a stored sale -----------------------------------------------------------

void TFTransJualRetail::openSale(const QString &noJualR)
{
    // EditNoJualR reads the number from the box, not from a parameter, so the bound field has to
    // be set first.
    dmdMaster.field(u"NoJualR"_s).setValue(noJualR);
    EditNoJualR();
}

void TFTransJualRetail::EditNoJualR()
{
    const QString number = dbNoJualR->text().trimmed();
    m_subtotal = db::Currency();
    db::Query q(connection(), u"Select a.* from tr_jualr_m a where a.TransRetail=:code and a.NoJualR=:no"_s);
    q.bind(u"code"_s, m_transRetail);
    q.bind(u"no"_s, number);
    q.open();
    if (q.isEmpty()) {
        // A number not stored yet: an empty sale, saved under that number.
        newHeader();
        clearLines();
        dmdMaster.field(u"NoJualR"_s).setValue(number);
        return;
    }
    // Answering no leaves header and lines on screen as they were.
    if (!ui::Dialogs::confirm(u"Edit Data Penjualan Retail No : "_s + m_transRetail + u" "_s + number + u" ..?"_s))
        return;
    // The header must be complete before refreshGrid, which takes the sale number from it and
    // whose recalculation uses its discount, tax and surcharge.
    newHeader();
    showStoredHeader(q, number);
    // Shows the stored total; as the lines are loaded, the recalculation replaces it with the
    // total that follows from them.
    dmdMaster.field(u"GrandTotal"_s).setValue(q.field(u"Nilai"_s).value());
    refreshGrid();
    dbTglJual->setFocus();
}

void TFTransJualRetail::showStoredHeader(db::Dataset &stored, const QString &number)
{
    // Under the number as typed; the sums of the lines follow the lines.
    SaleHeader h = JualRM().read(stored);
    h.TransRetail = m_transRetail;
    h.NoJualR = number;
    JualRM().write(h, dmdMaster);
}

void TFTransJualRetail::refreshGrid()
{
    // The item kind comes from a subquery and not from a join, so a line whose item is gone from
    // the master is still loaded, with an empty kind.
    db::Query q(connection(), u"Select a.*,(select jenisbrg from tm_barang where kodebrg=a.kodebrg) as JenisBrg"
                              u" from tr_jualr_d a where a.TransRetail=:code and a.NoJualR=:no order by a.ItemJual"_s);
    q.bind(u"code"_s, m_transRetail);
    q.bind(u"no"_s, dmdMaster.field(u"NoJualR"_s).asString());
    q.open();
    dmdDetil.cancel();
    dmdDetil.clear();
    // The stored lines are taken as they are; the cash handed over stays as stored.
    {
        // Two guards for two effects: the first keeps detilBeforePost from looking prices up
        // again, the second keeps afterLinesChanged from changing the cash. Both must cover each
        // post in the loop.
        const auto filling = fillingLines();
        const auto loading = loadingDocument();
        const std::vector<SaleLine> lines = JualRD().readAll(q);
        const int jenis = q.fieldIndex(kJenisBrg);
        for (int r = 0; r < int(lines.size()); ++r) {
            dmdDetil.append();
            storedLineFields().write(lines[size_t(r)], dmdDetil);
            // Taken by row number, so it does not matter where reading all the lines left the
            // query's position.
            dmdDetil.field(kJenisBrg).setValue(q.cell(r, jenis));
            dmdDetil.field(kJmlx).setValue(q.cell(r, q.fieldIndex(kJml)));
            dmdDetil.post();
        }
    }
    // The appends leave the last line current; the user starts at the first.
    dmdDetil.first();
}

// --- save and delete ---------------------------------------------------------

void TFTransJualRetail::btnSimpanClick()
{
    // Dialogs opened during the save process events, so F9 can arrive again before it ends; the
    // flag turns the second call away.
    if (m_saving.isUp())
        return;
    const auto saving = m_saving.raise();
    btnSimpan->setEnabled(false);
    // The destructor enables the button again on each way out, including the early return and an
    // exception.
    struct Release {
        QPushButton *button;
        ~Release() { button->setEnabled(true); }
    } release{btnSimpan};

    // Posting the open line first brings the header sums up to date before the header is read
    // below; committing the bound entries does the same for text still in a box.
    postPendingLine(dmdDetil, kKodeBrg);
    m_binder.commitAll();
    const bool edit = editMode();

    // The header and the lines as the description reads them from the
    // working records; the number is the one typed, the surcharge's note is
    // not kept by the cash desk.
    SaleHeader h = JualRM().read(dmdMaster);
    h.TransRetail = m_transRetail;
    // In a new sale the box may hold the number of the last sale printed. It is not passed on, as
    // that would name another sale.
    h.NoJualR = edit ? dbNoJualR->text().trimmed() : QString();
    h.KetTambahan = QString();

    std::vector<SaleLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        SaleLine l;
        JualRD().readRow(dmdDetil, r, l);
        if (l.KodeBrg.isEmpty())
            continue;
        l.HargaRetail = db::Currency();
        lines.push_back(l);
    }

    const SaleSettings settings = deskSettings(edit, m_heldSale, m_accounts);

    // The question callback lets the save ask the user without knowing any widget. The drawn
    // number is the form's, so that a repeated attempt for the same sale can use the same number.
    const SaveResult result = saveSale(connection(), h, lines, settings,
                                       [](const QString &question) { return ui::Dialogs::confirm(question); },
                                       &m_drawn);
    using Focus = SaveResult::Focus;
    // On failure header, lines, parked sale and drawn number all stay, so the user can correct the
    // entry and save again.
    if (!showOutcome(result, {{Focus::Date, dbTglJual}, {Focus::Number, dbNoJualR}, {Focus::Grid, GridDetil}}))
        return;
    // Cleared only after success, so that the next sale is not tied to the parked one this sale
    // took over.
    m_heldSale.clear();
    for (const QString &w : result.warnings)
        ui::Dialogs::warning(w);
    if (!edit) {
        // The sale is already stored at this point; the answer decides about printing and nothing
        // else.
        if (ui::Dialogs::confirm(u"Simpan Data Baru No : "_s + m_transRetail + u" "_s + result.noJualR
                                 + u", Berhasil .., Cetak..?"_s)) {
            m_printed = result.noJualR;
            // btnCetakClick takes the number from the box, so it must be there before the call.
            dmdMaster.field(u"NoJualR"_s).setValue(m_printed);
            btnCetakClick();
        }
        startNextSale();
    } else {
        // newHeader replaces the whole record, so the number is put back after it; the box then
        // shows which sale was just saved.
        newHeader();
        dmdMaster.field(u"NoJualR"_s).setValue(result.noJualR);
        clearLines();
        dbNoJualR->setFocus();
    }
}

void TFTransJualRetail::startNextSale()
{
    {
        // The header's entries are shown once, as the next sale starts: not
        // emptied, zeroed and named again field by field on the way.
        auto quiet = dmdMaster.quietObservers();
        // The lines go first: their recalculation writes into the old header, which newHeader then
        // replaces, together with the title.
        clearLines();
        newHeader();
        // Takes out the default customer name that newHeader has just set.
        dmdMaster.field(u"NamaCust"_s).setValue(QString());
    }
    btnCetak->setVisible(false);
    GridDetil->setFocus();
}

void TFTransJualRetail::Hapus()
{
    // In edit mode an empty grid is no reason to stop, as a stored sale without lines can still be
    // deleted.
    if (dmdDetil.isEmpty() && !editMode())
        return;
    // The lines of a new sale exist only in memory, so removing one needs a confirmation but no
    // database work.
    if (!editMode()) {
        const QString question = u"Yakin Hapus Input Detil Penjualan, Kode Barang : '"_s
                                 + dmdDetil.field(kKodeBrg).asString() + u"'..?"_s;
        removeLineAsked(dmdDetil, question);
        return;
    }
    const QString number = dbNoJualR->text().trimmed();
    if (number.isEmpty())
        return;
    const SaleSettings settings = deskSettings(true, {}, m_accounts);
    // With no line on screen the item number passed on is 0 and the code empty.
    const int item = dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(kItemJual).asInteger());
    const QString kode = dmdDetil.isEmpty() ? QString() : dmdDetil.field(kKodeBrg).asString();
    const DeleteResult result =
        deleteStored(connection(), m_transRetail, number, item, kode, settings, &DocumentForm::askOkCancel);
    if (!showOutcome(result))
        return;
    dbNoJualR->setFocus();
    // The screen is rebuilt from the database and not patched, since after the deletion the
    // remaining lines may carry other numbers or the sale may be gone altogether.
    newHeader();
    dmdMaster.field(u"NoJualR"_s).setValue(number);
    db::Query q(connection(), u"Select a.* from tr_jualr_m a where a.TransRetail=:code and a.NoJualR=:no"_s);
    q.bind(u"code"_s, m_transRetail);
    q.bind(u"no"_s, number);
    q.open();
    // The whole sale was deleted: the number stays in the box over an empty screen.
    if (q.isEmpty()) {
        clearLines();
        return;
    }
    showStoredHeader(q, number);
    refreshGrid();
}

// --- print and the other dialogs --------------------------------------------

void TFTransJualRetail::btnCetakClick()
{
    const QString number = editMode() || !dbNoJualR->text().isEmpty() ? dbNoJualR->text().trimmed() : QString();
    if (number.isEmpty()) {
        ui::Dialogs::warning(u"Nomor Penjualan Tidak Boleh Blank* ..!"_s);
        if (editMode())
            dbNoJualR->setFocus();
        return;
    }
    // Any setting other than "dotmatrik", in whatever case, prints through the graphic layout and
    // its preview; the print mode below matters for dot matrix alone.
    if (mainFields().ModeCetakInvoice.compare(u"dotmatrik"_s, Qt::CaseInsensitive) != 0) {
        RetailInvoice invoice(connection());
        invoice.open(m_transRetail, number);
        report::Output::preview(invoice.layout(programFolder()), invoice.data(), u"Invoice"_s);
        return;
    }
    const app::SetupTable setup(connection());
    // Read afresh and not taken from the form's copy, so a mode changed while the form is open
    // counts at the next print.
    QString mode = setup.text(u"Penjualan Retail"_s, u"ModeCetak"_s);
    mode = mode.left(1).toUpper() + mode.mid(1).toLower();
    if (mode != u"Cetak" && mode != u"Lihat")
        return;
    // The format is used twice: it picks the printing routine and completes the name of its
    // settings group, so "Struk" reads "Set Cetak Struk".
    const QString format = setup.text(u"Penjualan Retail"_s, u"FormatCetak"_s);
    output::TDocumentPrinter printer;
    if (format == u"Struk")
        printer.CetakStrukRawPrint(1, 999, mode, u"Set Cetak "_s + format, m_transRetail, number, u"Retail"_s);
    else
        printer.CetakInvoice(1, 999, mode, u"Set Cetak "_s + format, m_transRetail, number, u"Retail"_s);
}

void TFTransJualRetail::btnBayarClick()
{
    // The open line is posted first, so that the dialog starts from a total that includes it.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    m_binder.commitAll();
    trade::TFBayarJualRetail bayar(this);
    db::MemTable &p = bayar.dmdData;
    for (const char *f : {"SubTotal", "Nilai", "DiscRp", "Tambahan", "BayarVoucher", "BayarCard"}) {
        const QString name = QString::fromLatin1(f);
        p.field(name).setValue(dmdMaster.field(name).asCurrency());
    }
    p.field(u"PpnRps"_s).setValue(dmdMaster.field(u"PpnRps"_s).asCurrency());
    // Copied apart from the loops because the field is named Ppn in the dialog and PPN in the
    // header.
    p.field(u"Ppn"_s).setValue(dmdMaster.field(u"PPN"_s).asFloat());
    for (const char *f : {"TipeCard", "NoCard", "BankCard", "NamaCard"}) {
        const QString name = QString::fromLatin1(f);
        p.field(name).setValue(dmdMaster.field(name).asString());
    }
    // The cash starts at zero and not at the header's value, which afterLinesChanged has set to
    // the full total.
    p.field(u"BayarTunai"_s).setValue(db::Currency());
    bayar.showModal();
    // A cancelled payment leaves the header untouched, since the dialog works on a record of its
    // own.
    if (!bayar.Hasil)
        return;
    for (const char *f : {"DiscRp", "Tambahan", "PpnRps", "BayarTunai", "BayarVoucher", "BayarCard", "Nilai"}) {
        const QString name = QString::fromLatin1(f);
        dmdMaster.field(name).setValue(p.field(name).asCurrency());
    }
    dmdMaster.field(u"PPN"_s).setValue(p.field(u"Ppn"_s).asFloat());
    // BankPerkiraan comes back from the dialog although it was not handed over; the other card
    // fields travel both ways.
    for (const char *f : {"TipeCard", "NoCard", "BankCard", "NamaCard", "BankPerkiraan"}) {
        const QString name = QString::fromLatin1(f);
        dmdMaster.field(name).setValue(p.field(name).asString());
    }
    showChange(p.field(u"Kembali"_s).asCurrency());
    btnSimpan->setFocus();
}

void TFTransJualRetail::btnPendingClick()
{
    GridDetil->commitEdit();
    postPendingLine(dmdDetil, kKodeBrg);
    // The lines alone are handed over, with user and time; what was entered in the header is
    // dropped by newHeader below. Parking comes before clearing, so a failure that throws leaves
    // the lines on screen.
    trade::HeldSales::park(connection(), dmdDetil, app::Dmodul->UserId, ui::Clock::now());
    // newHeader sets the title back to "Total", so the current one is kept here and restored
    // afterwards.
    const QString title = FgNilai->title();
    clearLines();
    newHeader();
    dmdMaster.field(u"NamaCust"_s).setValue(QString());
    FgNilai->setTitle(title);
    GridDetil->setFocus();
}

void TFTransJualRetail::btnLoadClick()
{
    trade::TFRetailSwalayanTmp list(this);
    list.showModal();
    // Remembered until the next successful save, which passes it on in the settings. Empty means
    // no parked sale was chosen.
    m_heldSale = list.NoPending;
    if (!m_heldSale.isEmpty()) {
        // A half-typed line is dropped before the parked ones are appended; lines already posted
        // stay and are sold together with them.
        if (dmdDetil.state() != db::Dataset::State::Browse)
            dmdDetil.cancel();
        // Keeps the parked prices, which a lookup in detilBeforePost would replace with the
        // master's present ones.
        const auto filling = fillingLines();
        // A loaded line is numbered after the lines on screen (detilBeforePost),
        // never by its parked number, which a typed line may already carry.
        for (const trade::HeldLine &l : trade::HeldSales::load(connection(), m_heldSale)) {
            dmdDetil.append();
            heldLineFields().write(l, dmdDetil);
            // The kind is fetched from the master and must be set before the post, because
            // afterLinesChanged uses it to add the line to the service sum.
            db::Query jenis(connection(), u"select JenisBrg from tm_barang where KodeBrg=:kode"_s);
            jenis.bind(u"kode"_s, l.kodeBrg);
            jenis.open();
            dmdDetil.field(kJenisBrg).setValue(jenis.isEmpty() ? QString() : jenis.field(0).asString());
            dmdDetil.post();
        }
    }
    GridDetil->setFocus();
}

void TFTransJualRetail::btnClosingClick()
{
    // Takes over a date still being typed, as the closing works with the date of the header
    // record.
    m_binder.commitAll();
    TFTransJualRtlClosing closing(this);
    closing.Tanggal = dmdMaster.field(u"TglJual"_s).asDate();
    closing.showModal();
}

void TFTransJualRetail::btnDesignClick()
{
    // The layout is designed over the sale in the number box (none: no rows).
    RetailInvoice invoice(connection());
    invoice.open(m_transRetail, dbNoJualR->text().trimmed());
    report::LayoutEditor editor(report::builtinLayout(RetailInvoice::kLayout), invoice.data(),
                                invoice.layoutPath(programFolder()), this);
    editor.setWindowTitle(u"Design Report - "_s + RetailInvoice::kLayout);
    ui::Dialogs::exec(editor);
}

QString TFTransJualRetail::programFolder()
{
    const app::MainFields &m = mainFields();
    // PathAplikasi stands in when no program folder is set.
    return m.programFolder.isEmpty() ? m.PathAplikasi : m.programFolder;
}

void TFTransJualRetail::dbNoJualRPilih()
{
    TFlistJualRetail list(this);
    list.showModal();
    // An empty number means the list was closed without a choice, and the sale on screen stays.
    if (!list.PilihNoJualR.isEmpty())
        openSale(list.PilihNoJualR);
}

void TFTransJualRetail::btnKeluarClick()
{
    closeForm();
}

} // namespace pos
