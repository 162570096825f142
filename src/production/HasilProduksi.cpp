/*
 * Runs the entry form of a production result, either a new one or a stored one found by its
 * number. The header exists twice: dmdMaster holds what the entries show, m_result holds what the
 * figures are computed on. A change goes round in a circle: takeHeader copies the entries into
 * m_result, m_result is changed, and showHeader, showLines or showTotals write it back. Without
 * takeHeader first, the way back would overwrite what was typed since the last round. Grid lines
 * take the same route through linesFromGrid. Saving and deleting go through functions that return
 * an outcome, which decides what the form does next.
 */
#include "production/HasilProduksi.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGudang.h"
#include "output/DocumentPrinter.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "production/ProductionLists.h"
#include "production/Recipe.h"
#include "production/ResultPrint.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// The field that decides whether a line counts: the post hooks leave a line with a blank code
// alone, and a changed code makes lineBeforePost read the item again.
const QString kKodeBrg = u"KodeBrg"_s;

// Fixed two decimals, so 12.5 shows as "12.50". It serves the two quantity boxes that have no
// bound field and are therefore filled by hand in showTotals.
QString quantityText(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

TFHasilProduksi::TFHasilProduksi(QWidget *parent) : app::DocumentForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"FHasilProduksi"_s);
    setWindowTitle(u"Hasil Produksi"_s);
    // Runs before the row is written, so the item's name, unit and cost are stored in the same
    // post as the typed code.
    dmdDetil.beforePost = [this](db::MemTable &) { lineBeforePost(); };
    // A line the user posted changes the figures; the grid is shown again
    // once its post is over.
    dmdDetil.afterPost = [this](db::MemTable &) {
        // A new line is shown empty until its item code is typed.
        if (!isFilling() && !dmdDetil.field(kKodeBrg).asString().trimmed().isEmpty())
            QMetaObject::invokeMethod(this, [this] { linesFromGrid(); }, Qt::QueuedConnection);
    };

    lblJudul = ui::make<QLabel>(this, u"lblJudul"_s);
    lblTransProd = ui::make<QLabel>(this, u"lblTransProd"_s);
    lblTransProd->setText(kResultCode);
    lblDiskon = ui::make<QLabel>(this, u"lblDiskon"_s);

    // rows.into switches the group that the following add calls fill, so the order of these calls
    // is the order on the screen. Entries given a .field are tied to the header through
    // hasil.binder; those without one are not.
    ui::FieldRows rows(this, hasil.binder);
    ui::FieldGrid transaksi;
    rows.into(transaksi);
    dbNoProduksi = rows.add<QLineEdit>(u"No. Produksi*"_s, u"dbNoProduksi"_s,
                                       {.field = u"NoProduksi"_s, .width = 12, .beside = {lblTransProd},
                                        .captionFollows = true});
    dbTglProduksi = rows.add<ui::DateEdit>(u"Tanggal Produksi"_s, u"dbTglProduksi"_s, {.field = u"TglProduksi"_s});
    dbKodeMaster = rows.add<QLineEdit>(u"Load Master"_s, u"dbKodeMaster"_s,
                                       {.field = u"KodeMaster"_s, .width = 15, .capitals = true,
                                        .pick = {.open = [this] { pickRecipe(); }, .button = u"btnKodeMaster"_s,
                                                 .keyOnly = false},
                                        .enter = [this] { loadRecipeCode(); }});
    dbKodeProduk = rows.add<QLineEdit>(u"Kode Barang Produksi"_s, u"dbKodeProduk"_s,
                                       {.field = u"KodeProduk"_s, .width = 15, .capitals = true,
                                        .pick = {.open = [this] { pickFinishedItem(); }, .button = u"btnKodeProduk"_s},
                                        .enter = [this] { finishedItemEntered(); }});
    dbNamaProduk = rows.add<QLineEdit>(u"Nama Produksi"_s, u"dbNamaProduk"_s,
                                       {.field = u"NamaProduk"_s, .width = 30, .readOnly = true});
    dbKodeGol = rows.add<QLineEdit>(u"Kode Gol"_s, u"dbKodeGol"_s, {.field = u"kodegol"_s, .width = 10, .readOnly = true});
    // Has no .field, so the binder neither fills nor reads it; showTotals sets its text. The same
    // holds for dbJmlProduksi below.
    dbHslProduksi = rows.add<QLineEdit>(u"Bahan Baku Total"_s, u"dbHslProduksi"_s, {.width = 12, .readOnly = true});
    // Shows the quantity produced; Enter in it does nothing.
    dbJmlProduksi = rows.add<QLineEdit>(u"Hasil Produksi"_s, u"dbJmlProduksi"_s, {.width = 12, .readOnly = true});
    cbProsesKomposisi = ui::make<QCheckBox>(this, u"cbProsesKomposisi"_s);
    cbProsesKomposisi->setText(u"Proses x Komposisi"_s);
    // Enter applies the count to the lines (batchesEntered), and so does
    // leaving it with a count not applied yet; what is no count is refused.
    dbJmlProses = rows.add<QLineEdit>(u"Jumlah Proses"_s, u"dbJmlProses"_s,
                                      {.field = u"JmlProsesProduksi"_s, .format = ui::Format::Quantity, .width = 8,
                                       .length = 10, .leave = [this] { batchesTaken(); },
                                       .refused = [this](const QString &) { refuseBatches(); },
                                       .enter = [this] { batchesEntered(); }, .beside = {cbProsesKomposisi}});

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    bindDocument(hasil, GridDetil);
    // A result's number is the date and a four-digit sequence.
    ui::limitLength(dbNoProduksi, 10);
    PopupMenu1 = addHapusMenu(GridDetil, [this] { btnHapusClick(); });

    ui::FieldGrid footer;
    rows.into(footer);
    dbSubTotal = rows.add<QLineEdit>(u"Nilai Total Bahan"_s, u"dbSubTotal"_s,
                                     {.field = u"Nilai"_s, .format = ui::Format::TwoDecimals, .width = 16,
                                      .readOnly = true});

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnHapusSemua = ui::button(this, u"&Hapus Semua"_s, u"btnHapusSemua"_s, [this] { btnHapusSemuaClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    // The editor gets the data of the number in the box, read through the connection, so entries
    // not yet saved do not appear in it.
    btnDesign = ui::button(this, u"&Design"_s, u"btnDesign"_s, [this] {
        ResultPrint print(connection());
        print.open(shownNumber());
        report::LayoutEditor editor(report::builtinLayout(kResultLayout), print.data(),
                                    app::programFolder() + u"/Report/"_s + kResultLayout + u".rtm"_s, this);
        editor.setWindowTitle(u"Design Report - "_s + kResultLayout);
        ui::Dialogs::exec(editor);
    });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    auto *hints = new QHBoxLayout;
    hints->addWidget(new QLabel(u"F4 - List Kode Barang    F6"_s, this));
    hints->addWidget(lblDiskon);
    hints->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblJudul);
    layout->addWidget(ui::group(this, u"Transaksi"_s, transaksi.layout()));
    layout->addWidget(GridDetil, 1);
    layout->addLayout(footer.layout());
    layout->addLayout(hints);
    layout->addLayout(ui::buttonBar({btnHapus, btnHapusSemua, btnCetak, btnDesign, btnSimpan, btnKeluar}));
    rows.follow(GridDetil, dbJmlProses);

    keys().bindButtons();
    // F8 prints in both modes, whatever the button shows.
    keys().bind(Qt::Key_F8, [this] { btnCetakClick(); });
    bindNumberBox(dbNoProduksi, true, [this] { loadStored(); }, false);
    keys().bind(Qt::Key_F1, [this] {
        if (editMode())
            pickNumber();
    });
    // Needs no mode test here: pickFinishedItem returns by itself in edit mode, where the finished
    // item of a stored result stays as it is.
    keys().bind(Qt::Key_F2, [this] { pickFinishedItem(); });
    keys().bind(Qt::Key_F3, [this] {
        if (!editMode())
            pickRecipe();
    });
    keys().bind(Qt::Key_F4, [this] { pickMaterial(); });
    keys().bind(Qt::Key_F6, [this] { toggleTotal(); });
    keys().keepEnter(GridDetil);
    bindLineKeys(GridDetil, dmdDetil, kKodeBrg);
    connect(GridDetil, &ui::DbGrid::chosen, this, ui::guarded([this] { gridChosen(); }));
    // Called last because it also writes lblDiskon, which must exist by then.
    setColumns();
}

// hasil, which owns the line table, is destroyed with this class's members, while the grid is a
// child widget that the QWidget base deletes later. Detaching the grid first keeps it from holding
// a table that is already gone.
TFHasilProduksi::~TFHasilProduksi()
{
    GridDetil->setDataset(nullptr);
}

// Read from the main fields at each call and not remembered by the form. Any status other than
// "EditProduksi" counts as a new result.
bool TFHasilProduksi::editMode() const
{
    return app::mainFields().StatusProduksi == u"EditProduksi";
}

QString TFHasilProduksi::warehouse() const
{
    return app::mainFields().KodeGD;
}

// Filled by position, so the order must match the members of ResultSettings. It is built anew at
// each save and thus follows the current mode and warehouse.
ResultSettings TFHasilProduksi::settings() const
{
    return {editMode(), app::isOn(app::mainFields().JualStockMinus), warehouse()};
}

// Builds the whole column set again, because whether TOTAL can be typed is fixed when its column
// is made. Run once by the constructor and again by toggleTotal.
void TFHasilProduksi::setColumns()
{
    GridDetil->setColumns(
        {ui::Column(u"ItemBrg"_s, u"NO"_s, 3), ui::Column(kKodeBrg, u"KODE BARANG"_s, 14).editable(),
         ui::Column(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
         ui::Column(u"Jml"_s, u"JUMLAH"_s, 14, u"#,##0.0000000"_s).editable(), ui::Column(u"Satuan"_s, u"SATUAN"_s, 8),
         // The cost is the material's average; only kTypedCostItem's is typed.
         ui::Column(u"Harga"_s, u"HARGA"_s, 14, u"#,##0.00"_s).editableWhen([this](int row) {
             // A row being edited or inserted holds its typed code in the edit buffer, not yet in
             // the cell. Reading the cell there would judge the cost by the old code: with
             // kTypedCostItem just typed over another code, HARGA would stay closed until the line
             // was posted.
             const bool open = row < 0 || (row == dmdDetil.recNo() && dmdDetil.state() != db::Dataset::State::Browse);
             const QVariant code = open ? current(dmdDetil, kKodeBrg) : dmdDetil.cell(row, dmdDetil.fieldIndex(kKodeBrg));
             return code.toString().trimmed() == kTypedCostItem;
         }),
         ui::Column(u"Total"_s, u"TOTAL"_s, 16, u"#,##0.00"_s).editable(m_totalOn),
         ui::Column(u"KodeGd"_s, u"GUDANG"_s, 8)});
    lblDiskon->setText(m_totalOn ? u"- Set Diskon On"_s : u"- Set Diskon Off"_s);
    lblDiskon->setStyleSheet(m_totalOn ? u"color: blue"_s : u"color: red"_s);
}

void TFHasilProduksi::FormShow()
{
    registerResultPrint(connection());
    const QString mode = printMode(connection());
    const QString caption = printButtonCaption(mode);
    // An empty caption means there is no print to offer for this mode: the button keeps its usual
    // text but is disabled.
    btnCetak->setText(caption.isEmpty() ? u"F8 - &Cetak"_s : caption);
    btnCetak->setEnabled(!caption.isEmpty());
    btnDesign->setVisible(app::isSuperUser());
    const bool edit = editMode();
    showInEditMode({dbNoProduksi, lblTransProd, btnCetak}, edit);
    dbKodeMaster->setEnabled(!edit);
    dbKodeProduk->setReadOnly(edit);
    lblJudul->setText(edit ? u"Edit Transaksi Hasil Produksi"_s : u"Transaksi Hasil Produksi"_s);
    clearResult();
    cbProsesKomposisi->setChecked(true);
    (edit ? static_cast<QWidget *>(dbNoProduksi) : static_cast<QWidget *>(dbTglProduksi))->setFocus();
}

// Starts an empty result with the work date and this PC's warehouse. Used on opening, after a
// save, after a whole delete and when a number is not found; the callers that want to keep the
// typed number put it back afterwards.
void TFHasilProduksi::clearResult()
{
    // The drawn number belongs to the result being dropped. If it were kept, the next new result
    // would start out with it.
    m_drawn.forget();
    m_result = ProductionResult();
    m_result.header.TglProduksi = app::workDate();
    m_result.header.KodeGD = warehouse();
    cbProsesKomposisi->setChecked(true);
    showHeader();
    showLines();
}

// Replaces the whole header row, for when another result or recipe comes on the screen. showTotals
// alone is enough when just the figures changed.
void TFHasilProduksi::showHeader()
{
    dmdMaster.set(m_result.header);
    showTotals();
}

// Writes m_result's header over the entries, so m_result must already hold what was typed.
void TFHasilProduksi::showTotals()
{
    // The figures computed from the entries taken: the fields that changed show.
    dmdMaster.edit([this](ResultHeader &shown) { shown = m_result.header; });
    const ResultHeader &h = m_result.header;
    dbHslProduksi->setText(quantityText(h.hslProduksi));
    // A quantity of zero leaves the box blank instead of showing "0.00".
    dbJmlProduksi->setText(h.JmlProduksi > 0 ? quantityText(h.JmlProduksi) : QString());
}

// Rebuilds the grid from m_result and then refreshes the figures. The inner block ends the filling
// state before the cursor is moved; while it lasts, lineBeforePost does not look items up and the
// afterPost hook does not queue linesFromGrid, which would call this method again.
void TFHasilProduksi::showLines()
{
    // The cursor stays on the line it was on.
    const int at = dmdDetil.recNo();
    {
        const auto filling = fillingLines();
        hasil.lines.show(m_result.lines());
    }
    // With the cursor on row 4 of five lines and three lines left, clamp(4, 0, 2) puts it on row
    // 2. An empty table is skipped because the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    if (!dmdDetil.isEmpty())
        dmdDetil.moveTo(std::clamp(at, 0, dmdDetil.recordCount() - 1));
    showTotals();
}

// The header as the entries hold it, what is being typed included, into
// the result its figures are computed on (before every change of the
// result, so that what the result shows back changes only its figures).
// The batch count stays the one applied to the lines (batchesEntered).
void TFHasilProduksi::takeHeader()
{
    hasil.binder.commitAll();
    // With 2 applied and 3 typed, the header keeps 2 here; the 3 arrives through setBatches, which
    // also changes the lines. Taking it over directly would make the header claim a count the
    // lines do not follow.
    const double applied = m_result.header.JmlProsesProduksi;
    m_result.header = dmdMaster.row();
    m_result.header.JmlProsesProduksi = applied;
    for (QString *code : {&m_result.header.NoProduksi, &m_result.header.KodeMaster, &m_result.header.KodeProduk})
        *code = code->trimmed();
}

// Reads the box and not m_result, after committing, so a number still being typed counts too.
QString TFHasilProduksi::shownNumber()
{
    hasil.binder.commitAll();
    return dmdMaster.row().NoProduksi.trimmed();
}

// Takes the grid's rows into m_result and shows the outcome. The header goes first, because
// showLines ends in showTotals, which writes m_result's header back over the entries.
void TFHasilProduksi::linesFromGrid()
{
    takeHeader();
    m_result.setLines(hasil.lines.lines());
    showLines();
}

// Numbers the line, then fills in the item's fields if its code changed. Changing just the
// quantity from 1 to 5 finds the same code as stored and returns, so the 5 stays; typing another
// code sets the quantity back to 1 and takes the new item's cost.
void TFHasilProduksi::lineBeforePost()
{
    numberLine(dmdDetil, u"ItemBrg"_s);
    const int row = dmdDetil.recNo();
    // An inserted line has no stored code to compare with, so its code is compared with an empty
    // text and a filled-in one is looked up.
    const bool inserted = dmdDetil.state() == db::Dataset::State::Insert || row < 0;
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    const QString stored = inserted ? QString() : dmdDetil.cell(row, dmdDetil.fieldIndex(kKodeBrg)).toString();
    if (isFilling() || code.isEmpty())
        return;
    if (code == stored)
        return;
    // A typed code: the material at its production cost, from this PC's warehouse.
    const std::optional<ItemUnits> item = readItem(connection(), code);
    // An unknown code does not stop the post: the line gets a blank name, unit and kind and a cost
    // of zero.
    dmdDetil.field(u"NamaBrg"_s).setValue(item ? item->NamaBrg.left(50) : QString());
    dmdDetil.field(u"Satuan"_s).setValue(item ? item->Satuan : QString());
    dmdDetil.field(u"Konv"_s).setValue(1.0);
    dmdDetil.field(u"JenisBrg"_s).setValue(item ? item->JenisBrg : QString());
    dmdDetil.field(u"Jml"_s).setValue(1.0);
    dmdDetil.field(u"Harga"_s).setValue(item ? item->HargaAVGProd : db::Currency());
    dmdDetil.field(u"KodeGd"_s).setValue(warehouse());
}

// Fills the finished item and the lines from the recipe code in the box. The checks come before
// the first change, so a refused recipe leaves the result as it was.
void TFHasilProduksi::loadRecipeCode()
{
    hasil.binder.commitAll();
    const QString code = dmdMaster.row().KodeMaster.trimmed();
    if (code.isEmpty())
        return;
    const std::optional<RecipeForResult> recipe = readRecipeForResult(connection(), code);
    // An unknown code, a yield per batch that is not above zero and a recipe without materials
    // share one warning.
    if (!recipe || !(recipe->perBatch > 0) || recipe->materials.empty()) {
        ui::Dialogs::warning(u"Jml Master Produksi Blm Diinput !"_s);
        dbKodeMaster->setFocus();
        return;
    }
    // Must come before the recipe's fields are set: it replaces the whole header with the entries'
    // row and would put the former product back over them.
    takeHeader();
    m_result.header.KodeProduk = recipe->KodeProduk;
    m_result.header.NamaProduk = recipe->NamaProduk;
    m_result.header.kodegol = recipe->KodeGol;
    m_result.loadRecipe(code, recipe->perBatch, recipe->materials, warehouse());
    cbProsesKomposisi->setChecked(true);
    showHeader();
    showLines();
    // The count is selected, so that typing a new number of batches replaces it at once.
    dbJmlProses->setFocus();
    dbJmlProses->selectAll();
}

void TFHasilProduksi::pickRecipe()
{
    if (editMode())
        return;
    TFlistMasterProduksi list(this);
    list.FilterJenis = kRecipeKind;
    list.showModal();
    if (!list.KodePilih.isEmpty())
        dmdMaster.edit([&](ResultHeader &h) { h.KodeMaster = list.KodePilih; });
    loadRecipeCode();
}

// Looks up the typed code. For an unknown one the name and group are cleared but the code stays in
// the box, to be corrected.
void TFHasilProduksi::finishedItemEntered()
{
    hasil.binder.commitAll();
    const std::optional<ItemUnits> item = readItem(connection(), dmdMaster.row().KodeProduk.trimmed());
    if (!item) {
        dmdMaster.edit([](ResultHeader &h) {
            h.NamaProduk.clear();
            h.kodegol.clear();
        });
        return;
    }
    showFinishedItem(item->KodeBrg, item->NamaBrg, item->KodeGol, item->Satuan);
}

// Shared by the typed and the picked item. The name is cut to 40 characters. Code, name and group
// reach m_result with the next takeHeader; the unit is written to both headers here.
void TFHasilProduksi::showFinishedItem(const QString &code, const QString &name, const QString &group,
                                       const QString &unit)
{
    dmdMaster.edit([&](ResultHeader &h) {
        h.KodeProduk = code;
        h.NamaProduk = name.left(40);
        h.kodegol = group;
        h.satuan = unit;
    });
    m_result.header.satuan = unit;
    cbProsesKomposisi->setChecked(true);
}

void TFHasilProduksi::pickFinishedItem()
{
    if (editMode())
        return;
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    showFinishedItem(list.KodeBrg, list.NamaBrg, list.KodeGol, list.Satuan);
    dbKodeProduk->setFocus();
}

// Writes the picked material into a grid line. Unlike a typed code, this does not set the quantity
// to 1: Jml keeps what the line holds.
void TFHasilProduksi::pickMaterial()
{
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return;
    lineForPick(dmdDetil, kKodeBrg);
    {
        // The list has already delivered the values, so the post runs in the filling state.
        // Otherwise lineBeforePost would read the item again and reset the quantity.
        const auto filling = fillingLines();
        ResultLine l = hasil.lines.current();
        l.KodeBrg = list.KodeBrg;
        l.NamaBrg = list.NamaBrg.left(50);
        l.Satuan = list.Satuan;
        l.Konv = 1;
        l.JenisBrg = list.JenisBrg;
        l.Harga = list.HargaAVGProd;
        l.KodeGd = warehouse();
        hasil.lines.write(l);
        dmdDetil.post();
    }
    // Called directly, since the afterPost hook stays silent while lines are being filled.
    linesFromGrid();
    GridDetil->setFocus();
}

// Changes the warehouse of the current line alone; the other lines keep theirs. As with a picked
// material, the post is made in the filling state and the lines are taken over afterwards by hand.
void TFHasilProduksi::pickWarehouse()
{
    if (dmdDetil.isEmpty())
        return;
    masterdata::TFlistGudang list(this);
    list.AktifSaja = true;
    list.showModal();
    if (list.KodeGd.isEmpty())
        return;
    {
        const auto filling = fillingLines();
        dmdDetil.edit();
        dmdDetil.field(u"KodeGd"_s).setValue(list.KodeGd);
        dmdDetil.post();
    }
    linesFromGrid();
}

// On the GUDANG cell this opens the warehouse list; on another cell the cursor moves one to the
// right, for example from JUMLAH to SATUAN.
void TFHasilProduksi::gridChosen()
{
    QTableView *view = GridDetil->view();
    const QModelIndex at = view->currentIndex();
    if (!at.isValid())
        return;
    // The view's column number is used as an index into columns(), so the two must keep the same
    // order.
    if (GridDetil->columns()[size_t(at.column())].field == u"KodeGd") {
        pickWarehouse();
        return;
    }
    if (at.column() + 1 < GridDetil->model()->columnCount())
        view->setCurrentIndex(at.sibling(at.row(), at.column() + 1));
}

// Serves both a text that is no number and a blank box, and keeps the cursor on the count.
void TFHasilProduksi::refuseBatches()
{
    ui::Dialogs::warning(u"Jml Masakan Kosong, Silahkan Isi Terlebih Dahulu!"_s);
    dbJmlProses->setFocus();
    keys().stayOnField();
}

// Applies the typed count to the lines. setBatches returns the text of a refusal, or nothing when
// the count was taken.
bool TFHasilProduksi::batchesEntered()
{
    // A text that is no count is refused by the entry (refuseBatches).
    if (!hasil.binder.commitAll())
        return false;
    // A blank box can get past the commit above, so it is refused separately.
    if (dbJmlProses->text().trimmed().isEmpty()) {
        refuseBatches();
        return false;
    }
    // Taken from dmdMaster, because takeHeader leaves the previously applied count in m_result's
    // header.
    const double count = dmdMaster.row().JmlProsesProduksi;
    takeHeader();
    if (const std::optional<QString> refusal = m_result.setBatches(count, cbProsesKomposisi->isChecked())) {
        ui::Dialogs::warning(*refusal);
        dbJmlProses->setFocus();
        keys().stayOnField();
        return false;
    }
    showLines();
    showTotals();
    return true;
}

// Compares the typed count with the applied one as Currency values and not as texts, so "2" and
// "2.00" are the same. Leaving the box unchanged therefore does not scale the lines again; another
// count, or a text that cannot be read, goes on to batchesEntered.
bool TFHasilProduksi::batchesTaken()
{
    const std::optional<QVariant> typed = ui::parseEntry(dbJmlProses->text(), ui::Format::Quantity);
    if (typed && db::values::toCurrency(*typed) == db::Currency::fromDouble(m_result.header.JmlProsesProduksi))
        return true;
    return batchesEntered();
}

// Reads into a local result first, so m_result is untouched when the user declines to edit the one
// found.
void TFHasilProduksi::loadStored()
{
    hasil.binder.commitAll();
    const QString number = dmdMaster.row().NoProduksi.trimmed();
    if (number.isEmpty())
        return;
    ProductionResult stored;
    if (!loadResult(connection(), number, stored)) {
        // clearResult also blanks the number box, so the number that was not found is put back for
        // correction.
        clearResult();
        dmdMaster.edit([&](ResultHeader &h) { h.NoProduksi = number; });
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit No Produksi "_s + number + u"..?"_s))
        return;
    const auto loading = loadingDocument();
    m_result = stored;
    showHeader();
    showLines();
    dbTglProduksi->setFocus();
}

void TFHasilProduksi::pickNumber()
{
    TFlistHasilProduksi list(this);
    list.FilterJenis = kResultKind;
    list.showModal();
    if (!list.NoPilih.isEmpty())
        dmdMaster.edit([&](ResultHeader &h) { h.NoProduksi = list.NoPilih; });
    loadStored();
}

// Switches whether TOTAL can be typed, along with the hint label; no figure is recomputed.
void TFHasilProduksi::toggleTotal()
{
    m_totalOn = !m_totalOn;
    setColumns();
}

void TFHasilProduksi::btnSimpanClick()
{
    // A count typed but not applied would save lines that belong to the former count, so it is
    // applied first, and a refused one ends the save here.
    if (!batchesTaken())
        return;
    postPendingLine(dmdDetil, kKodeBrg);
    takeHeader();
    // saveResult asks its questions through the callback. m_drawn is passed by address and is not
    // forgotten until clearResult below, so a number drawn for a save that fails remains with the
    // result on the screen.
    const app::DocumentSaveResult result =
        saveResult(connection(), m_result, settings(), [](const QString &q) { return ui::Dialogs::confirm(q); },
                   &m_drawn);
    // Tells showOutcome where to lead the user after a refusal: KodeProduk goes to the product
    // code, any other field to the batch count, and a line to its row in the grid.
    OutcomeEntries entries;
    entries.number = dbNoProduksi;
    entries.grid = GridDetil;
    entries.field = [this](const QString &field) -> QWidget * {
        return field == u"KodeProduk" ? static_cast<QWidget *>(dbKodeProduk) : dbJmlProses;
    };
    entries.line = [this](int line) { dmdDetil.moveTo(line); };
    // A false outcome returns before clearResult, so the entries stay for another try.
    if (!showOutcome(result, entries))
        return;
    if (!editMode()) {
        if (!result.storedBefore)
            ui::Dialogs::information(u"Simpan Data Baru No : "_s + kResultCode + u" "_s + result.number
                                     + u", Berhasil . "_s);
        btnCetak->hide();
    }
    clearResult();
    (editMode() ? static_cast<QWidget *>(dbNoProduksi) : static_cast<QWidget *>(dbTglProduksi))->setFocus();
}

// Removes the current line. A new result is not stored yet, so its line just leaves the grid; in
// edit mode the line is deleted in the database and the result is then read again.
void TFHasilProduksi::btnHapusClick()
{
    if (!editMode()) {
        if (!dmdDetil.isEmpty()
            && removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Hasil Produksi, No Item : "_s
                                             + dmdDetil.field(u"ItemBrg"_s).asString() + u"..?"_s))
            linesFromGrid();
        return;
    }
    const QString number = shownNumber();
    if (number.isEmpty())
        return;
    // Item 0 stands for a result that shows no lines.
    const int item = dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(u"ItemBrg"_s).asInteger());
    const app::DocumentDeleteResult result = deleteResultLine(connection(), number, item, askOkCancel);
    if (!showOutcome(result))
        return;
    ProductionResult stored;
    // Reading the result again shows what is really stored after the deletion. If it can no longer
    // be loaded, the form is emptied and the number kept in its box.
    if (loadResult(connection(), number, stored)) {
        m_result = stored;
        showHeader();
        showLines();
    } else {
        clearResult();
        dmdMaster.edit([&](ResultHeader &h) { h.NoProduksi = number; });
    }
    dbNoProduksi->setFocus();
}

// Drops the whole result. In a new one nothing is stored yet, so emptying the form after the
// question is enough.
void TFHasilProduksi::btnHapusSemuaClick()
{
    if (!editMode()) {
        if (askOkCancel(u"Yakin Hapus Input Semua Hasil Produksi, Kode Master : "_s + dmdMaster.row().KodeProduk.trimmed()
                        + u"..?"_s))
            clearResult();
        return;
    }
    const QString number = shownNumber();
    if (number.isEmpty())
        return;
    const app::DocumentDeleteResult result = deleteResult(connection(), number, askOkCancel);
    // showOutcome returning true is not enough to empty the form: the outcome must also be
    // Deleted.
    if (!showOutcome(result) || result.outcome != app::DocumentDeleteResult::Deleted)
        return;
    clearResult();
    dbNoProduksi->setFocus();
}

// Prints by number through the connection, so changes not saved yet are not printed. Unless the
// print mode is "dotmatrik", in upper or lower case, the preview is opened and the rest is
// skipped.
void TFHasilProduksi::btnCetakClick()
{
    const QString number = shownNumber();
    if (app::mainFields().ModeCetakInvoice.compare(u"dotmatrik"_s, Qt::CaseInsensitive) != 0) {
        ResultPrint print(connection());
        print.open(number);
        report::Output::preview(print.layout(app::programFolder()), print.data(), u"Hasil Produksi"_s);
        return;
    }
    if (number.isEmpty()) {
        ui::Dialogs::warning(u"Nomor Penjualan Tidak Boleh Blank* ..!"_s);
        // F8 also works for a new result, where the number box is hidden and cannot take the
        // focus.
        if (dbNoProduksi->isVisible())
            dbNoProduksi->setFocus();
        return;
    }
    // Read again at each print and not taken from FormShow, so a mode changed while the form is
    // open also updates the button. An empty caption disables it and ends the print.
    const QString mode = printMode(connection());
    const QString caption = printButtonCaption(mode);
    btnCetak->setEnabled(!caption.isEmpty());
    if (caption.isEmpty())
        return;
    btnCetak->setText(caption);
    // The text invoice of the document printer, over the result's own rows.
    const QString format = app::SetupTable(connection()).text(u"Penjualan Rakitan"_s, u"FormatCetak"_s);
    output::TDocumentPrinter().CetakInvoice(1, 999, mode, u"Set Cetak "_s + format, kResultCode, number,
                                            u"Produksi"_s);
}

} // namespace production
