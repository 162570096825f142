/*
 * Runs the entry form of a production recipe: a header dataset bound to the entries and a line
 * dataset shown in the grid. m_status steers it: Kosong keeps the grid closed, Buat is a recipe
 * code not found in the store, Edit one that was loaded, and setColumns must follow each change of
 * it. Every posted line passes lineBeforePost, which prices it and sets its total, and then
 * showNilai, which sums the totals into the header. Code that fills lines itself holds
 * fillingLines(), so that lineBeforePost leaves the prices alone.
 */
#include "production/MasterProduksi.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Connection.h"
#include "platform/db/GridRows.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "production/ProductionLists.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

const QString kKodeBrg = u"KodeBrg"_s;
const QString kSatuan = u"Satuan"_s;
const QString kTotal = u"Total"_s;
const QString kKonv = u"Konv"_s;

// Recipe lines always name the sales warehouse.
const QString kRecipeWarehouse = u"GD"_s;

// What an item fills in a recipe line besides its code: its name and base
// unit, one of it from the recipe warehouse (its price apart).
struct ItemLine {
    QString NamaBrg, Satuan;
    double Konv = 1;
    QString KodeGd = kRecipeWarehouse;
    double Jml = 1;
};

// The price is left out on purpose: callers set Harga themselves, because materialChosen may
// withhold it. The mapping is built once, on first use.
const db::Mapping<ItemLine> &itemLine()
{
    static const db::Mapping<ItemLine> m({
        {u"NamaBrg"_s, &ItemLine::NamaBrg},
        {u"Satuan"_s, &ItemLine::Satuan},
        {u"Konv"_s, &ItemLine::Konv},
        {u"KodeGd"_s, &ItemLine::KodeGd},
        {u"Jml"_s, &ItemLine::Jml},
    });
    return m;
}

// The name is cut to the width of the line table's column. Factor, warehouse and quantity come
// from ItemLine's defaults, so writing the result also sets the quantity back to 1.
ItemLine itemLineOf(const QString &name, const QString &unit)
{
    ItemLine l;
    l.NamaBrg = name.left(ProdukD().size(u"NamaBrg"_s));
    l.Satuan = unit;
    return l;
}

// What a finished item fills in the recipe's header besides its code.
struct FinishedItem {
    QString KodeGol, NamaProduk;
};

void fillFinishedItem(db::Dataset &header, const QString &kodeGol, const QString &name)
{
    static const db::Mapping<FinishedItem> m({
        {u"KodeGol"_s, &FinishedItem::KodeGol},
        {u"NamaProduk"_s, &FinishedItem::NamaProduk},
    });
    // Cut to the header column's width, which is looked up apart from that of the line's NamaBrg.
    m.write({kodeGol, name.left(ProdukM().size(u"NamaProduk"_s))}, header);
}

} // namespace

TFMasterProduksi::TFMasterProduksi(QWidget *parent) : app::DocumentForm(parent)
{
    setObjectName(u"FMasterProduksi"_s);
    setWindowTitle(u"Master Produksi"_s);
    ProdukM().defineFields(dmdMaster);
    ProdukD().defineFields(dmdDetil);
    // Total is added by hand because the table description does not define it; lineBeforePost and
    // showLines must compute it.
    dmdDetil.addField(kTotal, db::FieldType::Currency);
    dmdDetil.beforePost = [this](db::MemTable &) { lineBeforePost(); };
    // The sum reads the rows of the dataset, so it has to wait until the line is posted.
    dmdDetil.afterPost = [this](db::MemTable &) { showNilai(); };

    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid header;
    rows.limitTo(ProdukM()).into(header);
    dbKodeMaster = rows.add<QLineEdit>(u"Master Kode"_s, u"dbKodeMaster"_s,
                                       {.field = u"KodeMaster"_s, .width = 15, .capitals = true,
                                        .pick = {.open = [this] { pickRecipe(); }, .button = u"btnKodeMaster"_s},
                                        .enter = [this] { loadRecipeCode(); }});
    dbKodeProduk = rows.add<ui::MaskEdit>(u"Kode Barang"_s, u"dbKodeProduk"_s,
                                          {.field = u"KodeProduk"_s, .width = 15, .capitals = true,
                                           .pick = {.open = [this] { pickFinishedItem(); }, .button = u"btnKodeProduk"_s},
                                           .enter = [this] { finishedItemEntered(); }});
    dbTglBuat = rows.add<ui::DateEdit>(u"Tanggal Buat"_s, u"dbTglBuat"_s, {.field = u"TglBuat"_s});
    dbNamaProduk = rows.add<QLineEdit>(u"Nama Barang"_s, u"dbNamaProduk"_s, {.field = u"NamaProduk"_s, .width = 40});
    cbAktif = rows.check(u" Aktif"_s, u"cbAktif"_s, {.field = u"Aktif"_s});
    dbKodeGol = rows.add<QLineEdit>(u"Kode Golongan"_s, u"dbKodeGol"_s, {.field = u"KodeGol"_s, .width = 10});
    dbJml = rows.add<QLineEdit>(u"Jumlah"_s, u"dbJml"_s, {.field = u"Jml"_s, .format = ui::Format::Quantity, .width = 10});

    dbgDetil = ui::make<ui::DbGrid>(this, u"dbgDetil"_s);
    dbgDetil->limitTo(ProdukD());
    dbgDetil->setDataset(&dmdDetil);
    PopupMenu1 = addHapusMenu(dbgDetil, [this] { btnHapusClick(); });

    ui::FieldGrid footer;
    rows.into(footer);
    dbNilai = rows.add<QLineEdit>(u"Nilai HPP"_s, u"dbNilai"_s,
                                  {.field = u"Nilai"_s, .format = ui::Format::Money, .width = 16, .readOnly = true});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s, .width = 40});
    lblQuantity = ui::make<QLabel>(this, u"lblQuantity"_s);

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnHapusSemua = ui::button(this, u"&Hapus Semua"_s, u"btnHapusSemua"_s, [this] { btnHapusSemuaClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    auto *hints = new QHBoxLayout;
    hints->addWidget(new QLabel(u"F4 - List Kode Barang    F5"_s, this));
    hints->addWidget(lblQuantity);
    hints->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::group(this, u"Master Produksi"_s, header.layout()));
    layout->addWidget(dbgDetil, 1);
    layout->addLayout(footer.layout());
    layout->addLayout(hints);
    layout->addLayout(ui::buttonBar({btnHapus, btnHapusSemua, btnSimpan, btnKeluar}));
    rows.follow(dbgDetil);

    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] { pickFinishedItem(); });
    keys().bind(Qt::Key_F4, [this] { pickMaterial(); });
    keys().bind(Qt::Key_F5, [this] { toggleQuantity(); });
    keys().keepEnter(dbgDetil);
    // The condition is evaluated when it is asked, so the line keys follow the current m_status.
    bindLineKeys(dbgDetil, dmdDetil, kKodeBrg, [this] { return m_status != Status::Kosong; });
    setColumns();
    newHeader();
}

TFMasterProduksi::~TFMasterProduksi()
{
    // Qt deletes child widgets in the base destructor, after this form's own members are gone.
    // Detaching first keeps the grid from holding a pointer to a dead dataset.
    dbgDetil->setDataset(nullptr);
}

// The editable flags are computed here and handed over as values, so the columns must be set again
// after m_status or m_quantityOn changes. The quantity needs both: an open recipe and the F5
// switch on.
void TFMasterProduksi::setColumns()
{
    const bool open = m_status != Status::Kosong;
    dbgDetil->setColumns(
        {ui::Column(kKodeBrg, u"KODE BARANG"_s, 14).editable(open), ui::Column(u"NamaBrg"_s, u"NAMA BARANG"_s, 30),
         ui::Column(u"Jml"_s, u"JUMLAH"_s, 14, u"#,##0.0000000"_s).editable(open && m_quantityOn),
         ui::Column(kSatuan, u"SATUAN"_s, 8).editable(open).choices([this] { return unitsOfCurrentLine(); }),
         ui::Column(u"Harga"_s, u"HARGA"_s, 14, u"#,##0.00"_s), ui::Column(kTotal, u"TOTAL"_s, 16, u"#,##0.00"_s)});
    // The label offers what the next F5 does.
    lblQuantity->setText(m_quantityOn ? u"- Set Quantity On"_s : u"- Set Quantity Off"_s);
    lblQuantity->setStyleSheet(m_quantityOn ? u"color: blue"_s : u"color: red"_s);
}

void TFMasterProduksi::FormShow()
{
    // The mask for the finished item's code comes from the setup table and is read when the form
    // is shown.
    dbKodeProduk->setPictureMask(app::SetupTable(connection()).text(u"Masking"_s, u"KodeRakitan"_s));
    dbKodeMaster->setFocus();
}

// A pending edit is dropped before the dataset is cleared, and the append leaves one fresh row for
// the bound entries to write into.
void TFMasterProduksi::newHeader(const QString &code)
{
    dmdMaster.cancel();
    dmdMaster.clear();
    dmdMaster.append();
    // The code typed stays in its entry.
    if (!code.isEmpty())
        dmdMaster.field(u"KodeMaster"_s).setValue(code);
}

QString TFMasterProduksi::typedCode()
{
    return dmdMaster.field(u"KodeMaster"_s).asString().trimmed();
}

// Clearing posts no line, so afterPost does not run and the header's value has to be brought to
// zero here.
void TFMasterProduksi::clearLines()
{
    dmdDetil.cancel();
    dmdDetil.clear();
    showNilai();
}

// The inner block ends the filling state before the value is shown. Total is not part of the
// stored record, so the callback sets it for each row.
void TFMasterProduksi::showLines(const std::vector<RecipeLine> &lines)
{
    {
        const auto filling = fillingLines();
        db::fillRows(ProdukD(), lines, dmdDetil,
                     [this](const RecipeLine &l) { dmdDetil.field(kTotal).setValue(l.total()); });
    }
    showNilai();
}

// The value of one batch follows the lines: the sum of their totals.
void TFMasterProduksi::showNilai()
{
    // Cells are read by row number, which leaves the grid's current line where it is; this runs
    // after every post. Totals of 1,500 and 2,500 give 4,000, and no lines give zero.
    db::Currency nilai;
    const int total = dmdDetil.fieldIndex(kTotal);
    for (int r = 0; r < dmdDetil.recordCount(); ++r)
        nilai += db::values::toCurrency(dmdDetil.cell(r, total));
    dmdMaster.field(u"Nilai"_s).setValue(nilai);
}

// The entries are committed first, otherwise the dataset could still hold the previous code. An
// unknown code starts a new recipe with the work date and Aktif "Y"; a known one is loaded only
// after the user agrees; an empty one does nothing.
void TFMasterProduksi::loadRecipeCode()
{
    m_binder.commitAll();
    const QString code = typedCode();
    if (code.isEmpty())
        return;
    RecipeHeader h;
    std::vector<RecipeLine> lines;
    if (!loadRecipe(connection(), code, h, lines)) {
        m_status = Status::Buat;
        newHeader();
        dmdMaster.field(u"KodeMaster"_s).setValue(code);
        dmdMaster.field(u"TglBuat"_s).setValue(app::workDate());
        dmdMaster.field(u"Aktif"_s).setValue(u"Y"_s);
        clearLines();
        setColumns();
        return;
    }
    if (!ui::Dialogs::confirm(u"Edit No Produksi "_s + code + u"..?"_s)) {
        newHeader(code);
        return;
    }
    m_status = Status::Edit;
    newHeader();
    // A negative stored quantity, or one that is not a number, is shown as 0.
    if (!(h.Jml > 0))
        h.Jml = 0;
    ProdukM().write(h, dmdMaster);
    showLines(lines);
    setColumns();
    dbTglBuat->setFocus();
}

// If nothing is chosen, the code entry keeps its text and that code is looked up instead.
void TFMasterProduksi::pickRecipe()
{
    TFlistMasterProduksi list(this);
    list.FilterJenis = kRecipeKind;
    list.showModal();
    if (!list.KodePilih.isEmpty())
        dmdMaster.field(u"KodeMaster"_s).setValue(list.KodePilih);
    dbKodeMaster->setFocus();
    loadRecipeCode();
}

// An unknown code leaves the group and name as they are.
void TFMasterProduksi::finishedItemEntered()
{
    m_binder.commitAll();
    const std::optional<ItemUnits> item = readItem(connection(), dbKodeProduk->text().trimmed());
    if (!item)
        return;
    fillFinishedItem(dmdMaster, item->KodeGol, item->NamaBrg);
}

// The shared path of both item pickers. `chosen` runs while the list is still alive, so it must
// copy what it needs. False means the recipe is not open or nothing was picked, and the callers
// then leave the focus alone.
bool TFMasterProduksi::pickItem(const std::function<void(const masterdata::TFlistBarang &)> &chosen)
{
    if (m_status == Status::Kosong)
        return false;
    masterdata::TFlistBarang list(this);
    list.showModal();
    if (list.KodeBrg.isEmpty())
        return false;
    chosen(list);
    return true;
}

void TFMasterProduksi::pickFinishedItem()
{
    if (pickItem([this](const masterdata::TFlistBarang &list) {
            dmdMaster.field(u"KodeProduk"_s).setValue(list.KodeBrg);
            fillFinishedItem(dmdMaster, list.KodeGol, list.NamaBrg);
        }))
        dbKodeProduk->setFocus();
}

// Called while a line is being posted, so it only sets fields and must not post.
void TFMasterProduksi::fillLineFromItem(const ItemUnits &item)
{
    itemLine().write(itemLineOf(item.NamaBrg, item.Satuan), dmdDetil);
    dmdDetil.field(u"Harga"_s).setValue(item.HargaAvg);
}

void TFMasterProduksi::pickMaterial()
{
    if (pickItem([this](const masterdata::TFlistBarang &list) { materialChosen(list); }))
        dbgDetil->setFocus();
}

void TFMasterProduksi::materialChosen(const masterdata::TFlistBarang &list)
{
    lineForPick(dmdDetil, kKodeBrg);
    // Held until the function returns, so it covers the post below. Without it lineBeforePost
    // would see a new code, read the item and fill in the price, even for a material that was just
    // refused one.
    const auto filling = fillingLines();
    dmdDetil.field(kKodeBrg).setValue(list.KodeBrg);
    itemLine().write(itemLineOf(list.NamaBrg, list.Satuan), dmdDetil);
    // The list's stock check: a material short in the warehouse keeps no price.
    const bool minus = app::isOn(app::mainFields().JualStockMinus);
    // Only stock below zero counts as short: -1 warns, 0 does not. The line is posted in both
    // cases.
    if (!minus && list.StockAkhir < db::Currency()) {
        ui::Dialogs::warning(u"Stock Kode Barang : "_s + list.KodeBrg + u", Di Gudang : "_s + kRecipeWarehouse
                             + u", Tidak Mencukupi ..!"_s);
    } else {
        dmdDetil.field(u"Harga"_s).setValue(list.HargaAvg);
    }
    dmdDetil.post();
}

// Reads the item afresh for the current line; an empty grid or an unknown code offers no units.
QStringList TFMasterProduksi::unitsOfCurrentLine()
{
    if (dmdDetil.isEmpty())
        return {};
    const std::optional<ItemUnits> item = readItem(connection(), dmdDetil.field(kKodeBrg).asString());
    return item ? item->units() : QStringList();
}

// Compares the line being posted with its last posted values to find out what the user changed. A
// new code refills name, unit, quantity and price; the same code with another unit changes only
// price and factor; an item that is not found changes nothing. While lines are being filled by
// code, only the total is computed.
void TFMasterProduksi::lineBeforePost()
{
    const int row = dmdDetil.recNo();
    const bool inserted = dmdDetil.state() == db::Dataset::State::Insert || row < 0;
    // An inserted line has no earlier values, so this returns an empty string and any code typed
    // counts as changed.
    const auto stored = [&](const QString &field) {
        return inserted ? QString() : dmdDetil.cell(row, dmdDetil.fieldIndex(field)).toString();
    };
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    if (!isFilling() && !code.isEmpty()) {
        const std::optional<ItemUnits> item = readItem(connection(), code);
        if (code != stored(kKodeBrg)) {
            if (item)
                fillLineFromItem(*item);
        } else if (item && current(dmdDetil, kSatuan).toString() != stored(kSatuan)) {
            // Another unit: the price of one unit of it, and its factor.
            if (const std::optional<UnitPrice> p = unitPrice(*item, current(dmdDetil, kSatuan).toString())) {
                dmdDetil.field(u"Harga"_s).setValue(p->harga);
                dmdDetil.field(kKonv).setValue(double(p->konv));
            } else
                ui::Dialogs::warning(kUnknownUnit);
        }
    }
    // Read back only now, so that the total uses the price and quantity set above.
    RecipeLine l;
    ProdukD().read(dmdDetil, l);
    dmdDetil.field(kTotal).setValue(l.total());
}

void TFMasterProduksi::toggleQuantity()
{
    m_quantityOn = !m_quantityOn;
    setColumns();
}

// Takes the rows as they stand in the dataset and drops those without a code, such as a blank
// entry line. A line still being edited must be posted first, as btnSimpanClick does.
std::vector<RecipeLine> TFMasterProduksi::gridLines()
{
    std::vector<RecipeLine> lines;
    for (int r = 0; r < dmdDetil.recordCount(); ++r) {
        RecipeLine l;
        ProdukD().readRow(dmdDetil, r, l);
        if (!l.KodeBrg.trimmed().isEmpty())
            lines.push_back(l);
    }
    return lines;
}

void TFMasterProduksi::btnSimpanClick()
{
    // The open grid line is posted before the entries are committed and the header is read,
    // because posting it updates the header's Nilai, which is saved too.
    postPendingLine(dmdDetil, kKodeBrg);
    m_binder.commitAll();
    RecipeHeader h;
    ProdukM().read(dmdMaster, h);
    h.KodeMaster = h.KodeMaster.trimmed();
    std::vector<RecipeLine> lines = gridLines();
    const app::DocumentSaveResult result =
        saveRecipe(connection(), h, lines, [](const QString &q) { return ui::Dialogs::confirm(q); });
    OutcomeEntries entries;
    entries.number = dbKodeMaster;
    entries.grid = dbgDetil;
    entries.field = [this](const QString &field) { return m_binder.widgetFor(field); };
    // On failure the form keeps its contents, and the entries above let showOutcome put the focus
    // on the code, the grid or the named field.
    if (!showOutcome(result, entries))
        return;
    ui::Dialogs::warning(u"Simpan/Update Data No : "_s + h.KodeProduk + u", Berhasil .."_s);
    m_status = Status::Edit;
    clearLines();
    setColumns();
    dbKodeMaster->setFocus();
}

void TFMasterProduksi::btnHapusClick()
{
    if (m_status == Status::Kosong)
        return;
    // ItemBrg above 0 marks a line that came from the store; a line added here does not have one
    // yet.
    const bool lineStored = !dmdDetil.isEmpty() && dmdDetil.field(u"ItemBrg"_s).asInteger() > 0;
    // A new recipe, or a line not yet stored, is removed from the grid only, without touching the
    // database. The sum is renewed afterwards because removing a line posts nothing.
    if (m_status == Status::Buat || (!dmdDetil.isEmpty() && !lineStored)) {
        if (!dmdDetil.isEmpty())
            removeLineAsked(dmdDetil, u"Yakin Hapus Input Detil Master Produksi, Kode Barang : '"_s
                                          + dmdDetil.field(kKodeBrg).asString() + u"'..?"_s);
        showNilai();
        return;
    }
    m_binder.commitAll();
    const QString code = typedCode();
    // With an empty grid the item passed is 0, and the store reports through headerDeleted whether
    // the recipe itself went.
    const app::DocumentDeleteResult result = deleteRecipeLine(
        connection(), code, dmdDetil.isEmpty() ? 0 : int(dmdDetil.field(u"ItemBrg"_s).asInteger()), askOkCancel);
    if (!showOutcome(result))
        return;
    if (result.headerDeleted) {
        m_status = Status::Kosong;
        newHeader(code);
        clearLines();
        setColumns();
        dbKodeMaster->setFocus();
        return;
    }
    // The grid is refilled from the stored lines. The header read here is not shown, so the header
    // entries keep their contents apart from Nilai, which showLines sums again.
    RecipeHeader h;
    std::vector<RecipeLine> lines;
    loadRecipe(connection(), code, h, lines);
    showLines(lines);
}

void TFMasterProduksi::btnHapusSemuaClick()
{
    m_binder.commitAll();
    const QString code = typedCode();
    // Only a loaded recipe is deleted from the store, and the form is cleared only when the
    // outcome is Deleted. In the other states the question is just about emptying the screen.
    if (m_status == Status::Edit) {
        const app::DocumentDeleteResult result = deleteRecipe(connection(), code, askOkCancel);
        if (!showOutcome(result) || result.outcome != app::DocumentDeleteResult::Deleted)
            return;
    } else if (!askOkCancel(u"Yakin Bersihkan Semua MasterProduksi, Kode Barang : '"_s + code + u"'..?"_s)) {
        return;
    }
    m_status = Status::Kosong;
    newHeader();
    clearLines();
    setColumns();
    dbKodeMaster->setFocus();
}

} // namespace production
