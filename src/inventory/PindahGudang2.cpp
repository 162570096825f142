/*
 * Drives the entry form for moving items between warehouses. The header lives in dmdMaster, tied
 * to the entry boxes through m_binder, and the lines live in dmdDetil, which the grid shows and
 * edits. Each line passes beforePost, which completes or refuses it, and afterPost, which drops it
 * when it has no item. FormShow has to load the warehouses before resetDocument can preselect
 * them. Saving posts the open line, commits the boxes, and hands header and lines to
 * savePindahGudang; printing uses what is on screen, so it runs before the form is reset.
 */
#include "inventory/PindahGudang2.h"

#include "inventory/StockDocumentLists.h"
#include "inventory/StockFormSteps.h"
#include "inventory/StockLineFields.h"
#include "inventory/StockLines.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/LineTyping.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Table.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/GridRows.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// Line fields used here besides the shared ones such as kItemDet and kKodeBrg, which come from the
// included headers.
const QString kKodeGdTujuan = u"KodeGdTujuan"_s;
const QString kNamaGDAsal = u"NamaGDAsal"_s;
const QString kNamaGDTujuan = u"NamaGDTujuan"_s;
const QString kHargaAVG = u"HargaAVG"_s;
const QString kHargaJual = u"HargaJual"_s;
const QString kTotalAVG = u"TotalAVG"_s;
const QString kTotalJual = u"TotalJual"_s;

using app::mainFields;

} // namespace

TFPindahGudang2::TFPindahGudang2(QWidget *parent) : app::DocumentForm(parent, u"FPindahGudang2"_s, u"Mutasi Gudang"_s)
{
    // One header record is appended here and reused for every document; resetDocument and
    // loadDocument overwrite its fields instead of adding records.
    PindahGdM().defineFields(dmdMaster);
    dmdMaster.append();
    using db::FieldType;
    // Listed by hand because the lines on screen also carry the two warehouse names, which
    // PindahGdD does not describe.
    for (const auto &[name, type] : std::initializer_list<std::pair<QString, FieldType>>{
             {kItemDet, FieldType::Integer}, {kKodeBrg, FieldType::String}, {kNamaBrg, FieldType::String},
             {kKodeGdAsal, FieldType::String}, {kKodeGdTujuan, FieldType::String},
             {kNamaGDAsal, FieldType::String}, {kNamaGDTujuan, FieldType::String}, {kJumlah, FieldType::Float},
             {kSatuan, FieldType::String}, {kKonv, FieldType::Float}, {kHargaAVG, FieldType::Currency},
             {kHargaJual, FieldType::Currency}, {kTotalAVG, FieldType::Currency},
             {kTotalJual, FieldType::Currency}})
        dmdDetil.addField(name, type);
    // An exception from beforePost refuses the line, while afterPost can remove a line once its
    // post is over.
    dmdDetil.beforePost = [this](db::MemTable &) { beforePost(); };
    dmdDetil.afterPost = [this](db::MemTable &) { afterPost(); };
    // Only the item code and the unit pull in other values when typed. The remaining derived
    // fields are worked out when the line is posted.
    app::onLineTyped(*this, dmdDetil, {{kKodeBrg, [this] { itemTyped(); }}, {kSatuan, [this] { unitChosen(); }}});

    lblF1 = ui::make<QLabel>(this, u"lblF1"_s);
    lblF1->setText(u"F1"_s);
    ui::FieldRows rows(this, m_binder);
    ui::FieldGrid head, asal, tujuan;
    rows.limitTo(PindahGdM()).into(head);
    // F1 lists the documents in mode Edit; the caption shows and hides with the number box.
    dbNoPindah = rows.add<QLineEdit>(
        u"Nomer *"_s, u"dbNoPindah"_s,
        {.field = u"NoPindahGd"_s,
         .width = 12,
         .length = 11,
         .pick = {.open = [this] { if (editMode()) dbNoPindahCustomDlg(); }, .button = u"btnNoPindah"_s,
                  .anywhere = true},
         .beside = {lblF1},
         .captionFollows = true});
    btnNoPindah = rows.pickButton(dbNoPindah);
    lblNomer = rows.caption(dbNoPindah);
    dbTglPindah = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglPindah"_s, {.field = u"TglPindahGd"_s});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});
    rows.into(asal);
    cbGudangAsal = rows.add<ui::LookupCombo>({}, u"cbGudangAsal"_s,
                                             {.field = u"KodeGDAsal"_s, .beside = {new QLabel(u"F2"_s, this)}});
    // The user does not choose the source: it is this PC's warehouse, or the stored one of a
    // loaded document.
    cbGudangAsal->setEnabled(false);
    rows.into(tujuan);
    cbGudangTujuan = rows.add<ui::LookupCombo>({}, u"cbGudangTujuan"_s,
                                               {.field = u"KodeGDTujuan"_s, .beside = {new QLabel(u"F3"_s, this)}});

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    GridDetil->limitTo(PindahGdD());
    GridDetil->setDataset(&dmdDetil);

    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    btnHapus = ui::button(this, u"- &Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    btnCetak = ui::button(this, u"&Cetak SJ"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { close(); });

    layOutDocument({head.layout(), ui::group(this, u"Gudang Asal"_s, asal.layout()),
                    ui::group(this, u"Gudang Tujuan"_s, tujuan.layout())},
                   GridDetil, ui::buttonBar({btnHapus, btnCetak, btnSimpan, btnClose}));

    keys().bindButtons();
    bindNumberBox(dbNoPindah, true, [this] { loadDocument(); });
    keys().bind(Qt::Key_F3, [this] { cbGudangTujuan->setFocus(); cbGudangTujuan->showPopup(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().bind(Qt::Key_F8, [this] { resetDocument(); });
    keys().keepEnter(GridDetil);
    // A line is typed in as well as picked with F4: Insert, Down after a line
    // with an item, or a key typed into the empty grid starts one, which is
    // posted when it is left (its quantity is typed after its item).
    bindLineKeys(GridDetil, dmdDetil, kKodeBrg, {}, NewLine::Pending);
}

TFPindahGudang2::~TFPindahGudang2()
{
    // dmdDetil is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it first or it would point to a dead dataset.
    GridDetil->setDataset(nullptr);
}

bool TFPindahGudang2::editMode() const
{
    // The edit rules hold while the number box is shown: the mode the form was shown with.
    if (!m_editMode)
        m_editMode = mainFields().StatusMutasiGudang == u"Edit";
    return *m_editMode;
}

QString TFPindahGudang2::pcWarehouse() const
{
    // An empty KodeGD counts as the main warehouse, which also decides the columns, the prices and
    // the default target.
    return mainFields().KodeGD.isEmpty() ? kGudangUtama : mainFields().KodeGD;
}

QString TFPindahGudang2::warehouseName(const QString &code) const
{
    // Case is ignored here. A code that is not in m_warehouses gives an empty name, so the list
    // must be loaded before lines are filled.
    for (const auto &[c, name] : m_warehouses)
        if (c.compare(code, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

void TFPindahGudang2::FormShow()
{
    // The list is read again each time the form is shown, and it feeds both boxes, the default
    // target and the names on the lines.
    m_warehouses = activeWarehouses(connection());
    std::vector<std::pair<QVariant, QString>> choices;
    for (const auto &[code, name] : m_warehouses)
        choices.emplace_back(code, code + u" - "_s + name);
    cbGudangAsal->fill(choices);
    cbGudangTujuan->fill(choices);

    using C = ui::Column;
    std::vector<C> columns{C(kItemDet, u"No."_s, 3), C(kKodeBrg, u"Kode Barang"_s, 15).editable(),
                           C(kNamaBrg, u"Nama Barang"_s, 30), C(kJumlah, u"Jumlah"_s, 9, u"#,##0.00"_s).editable()};
    // Transfers out of the main warehouse go at average cost, so the selling price and its total
    // get no column. beforePost still fills both fields, with the average price as the selling
    // price.
    const bool atCost = pcWarehouse() == kGudangUtama;
    if (!atCost)
        columns.push_back(C(kHargaJual, u"Harga Jual"_s, 12, u"#,##0.00"_s).editable());
    // The choices are asked for through a callback because they depend on the item of the current
    // line.
    columns.push_back(C(kSatuan, u"Satuan"_s, 7).editable().choices([this] { return unitsOfCurrent(); }));
    if (!atCost)
        columns.push_back(C(kTotalJual, u"Total Jual"_s, 14, u"#,##0.00"_s));
    columns.push_back(C(kHargaAVG, u"Harga AVG"_s, 12, u"#,##0.00"_s));
    columns.push_back(C(kTotalAVG, u"Total AVG"_s, 14, u"#,##0.00"_s));
    GridDetil->setColumns(columns);
    GridDetil->setFooterSum(kTotalAVG);
    if (!atCost)
        GridDetil->setFooterSum(kTotalJual);

    const bool edit = editMode();
    showInEditMode({dbNoPindah, btnNoPindah, lblF1, lblNomer}, edit);
    // Must follow the filling of the two warehouse boxes, because it selects keys in them.
    resetDocument();
    (edit ? static_cast<QWidget *>(dbNoPindah) : static_cast<QWidget *>(dbTglPindah))->setFocus();
}

void TFPindahGudang2::resetDocument()
{
    // The next document must draw a number of its own, not take over one held from an unfinished
    // save.
    m_drawn.forget();
    showNumber({});
    dmdMaster.field(u"Keterangan"_s).setValue(QVariant());
    // Cancelling drops a line that is still being typed without putting it through the checks of
    // beforePost.
    dmdDetil.cancel();
    dmdDetil.clear();
    dmdMaster.field(u"TglPindahGd"_s).setValue(app::workDate());
    cbGudangAsal->setCurrentKey(pcWarehouse());
    // Any other warehouse sends to the main one by default. The main warehouse cannot send to
    // itself, so it takes the first other code in list order; if there is none, the target is left
    // as it was.
    if (pcWarehouse() != kGudangUtama) {
        cbGudangTujuan->setCurrentKey(kGudangUtama);
    } else {
        // The user is expected to choose; the first other active warehouse is offered.
        for (const auto &[code, name] : m_warehouses)
            if (code != kGudangUtama) {
                cbGudangTujuan->setCurrentKey(code);
                break;
            }
    }
}

QStringList TFPindahGudang2::unitsOfCurrent() const
{
    // Gives the base unit first, then up to three further units, leaving out blank ones. An
    // unknown item gives an empty list.
    db::Query q(connection(), u"SELECT Satuan, Satuan1, Satuan2, Satuan3 FROM tm_barang WHERE KodeBrg = :kode"_s);
    q.bind(u"kode"_s, current(dmdDetil, kKodeBrg).toString());
    q.open();
    QStringList units;
    if (q.isEmpty())
        return units;
    for (const QString &f : {u"Satuan"_s, u"Satuan1"_s, u"Satuan2"_s, u"Satuan3"_s})
        if (!q.field(f).asString().trimmed().isEmpty())
            units << q.field(f).asString();
    return units;
}

void TFPindahGudang2::unitChosen()
{
    // Sets how many base units one chosen unit holds. With base unit PCS and Satuan2 BOX, Konv2
    // 12, choosing BOX sets 12, so a quantity of 5 moves 60 PCS. The price stays as it is, since
    // it is per base unit and the totals multiply by the factor.
    db::Query q(connection(), u"SELECT * FROM tm_barang WHERE KodeBrg = :kode"_s);
    q.bind(u"kode"_s, current(dmdDetil, kKodeBrg).toString());
    q.open();
    if (q.isEmpty())
        return;
    const QString unit = current(dmdDetil, kSatuan).toString();
    // The base unit, and a unit that matches none of the three, keep the factor 1.
    double konv = 1;
    // The second condition keeps the base unit at 1 even when it is repeated as one of the
    // numbered units.
    for (int i = 1; i <= 3; ++i)
        if (unit == q.field(u"Satuan"_s + QString::number(i)).asString() && unit != q.field(u"Satuan"_s).asString()) {
            konv = q.field(u"Konv"_s + QString::number(i)).asFloat();
            break;
        }
    const auto filling = fillingLines();
    // A factor of 0 in the item record counts as 1, the same rule the store applies.
    dmdDetil.field(kKonv).setValue(konv == 0 ? 1.0 : konv);
}

void TFPindahGudang2::setItem(const QString &code, const QString &name, const QString &unit, db::Currency hargaAvg,
                              db::Currency hargaAvgProd)
{
    // Prices depend on this PC's warehouse, not on the target of the transfer.
    const LinePrice price = transferPrice(pcWarehouse(), hargaAvg, hargaAvgProd);
    // The fields set below include the item code and the unit, the two that onLineTyped watches,
    // so the guard is held while the program writes them.
    const auto filling = fillingLines();
    dmdDetil.field(kKodeBrg).setValue(code);
    dmdDetil.field(kNamaBrg).setValue(name);
    dmdDetil.field(kSatuan).setValue(unit);
    // The line starts with one base unit per unit; unitChosen changes this when the user picks a
    // larger unit.
    dmdDetil.field(kKonv).setValue(1.0);
    dmdDetil.field(kHargaAVG).setValue(price.hargaAvg);
    // Clearing the field matters when the item of a line is replaced: the old item's selling price
    // must not stay, and an empty price is how postTransferLine sees that one is still missing.
    if (price.hargaJual)
        dmdDetil.field(kHargaJual).setValue(*price.hargaJual);
    else
        dmdDetil.field(kHargaJual).setValue(QVariant());
}

void TFPindahGudang2::itemTyped()
{
    // Only active items can be typed. The code that comes back from openTypedItem is the one
    // stored in the line, and an empty one leaves the line's other fields alone.
    db::Query q(connection(), u"SELECT * FROM tm_barang WHERE KodeBrg = :kode AND Aktif = 'Y'"_s);
    const QString code = openTypedItem(q, dmdDetil, kKodeBrg, kSatuan);
    if (code.isEmpty())
        return;
    setItem(code, q.field(u"NamaBrg"_s).asString(), q.field(u"Satuan"_s).asString(),
            q.field(u"HargaAvg"_s).asCurrency(), q.field(u"HargaAVGProd"_s).asCurrency());
}

void TFPindahGudang2::dbKodeBrgCustomDlg()
{
    // The item list is opened for the source warehouse shown in the form.
    masterdata::TFlistBarang list(this);
    if (!pickItem(list, cbGudangAsal->currentKey().toString()))
        return;
    // The line must be ready before setItem, which writes into the current record.
    lineForPick(dmdDetil, kKodeBrg);
    setItem(list.KodeBrg, list.NamaBrg, list.Satuan, list.HargaAvg, list.HargaAVGProd);
    {
        const auto filling = fillingLines();
        // A picked item starts with quantity 1 and is posted at once, unlike a typed line, which
        // stays open until it is left. The post runs beforePost like any other and can be refused
        // there, for instance when a line from kGudangProduksi has no selling price yet.
        dmdDetil.field(kJumlah).setValue(1.0);
    }
    dmdDetil.post();
}

void TFPindahGudang2::beforePost()
{
    // Returning early lets the user leave an empty new line without being asked for a price or a
    // quantity.
    if (current(dmdDetil, kKodeBrg).toString().trimmed().isEmpty())
        return;  // removed after the post
    numberLine(dmdDetil, kItemDet);
    const QString headerAsal = cbGudangAsal->currentKey().toString();
    const QString headerTujuan = cbGudangTujuan->currentKey().toString();
    // The header's warehouse is copied only into a line that has none, so a line posted earlier
    // keeps its own codes when the target box is changed. A blank header box only brings a warning
    // here; savePindahGudang is what refuses a line without a warehouse.
    if (current(dmdDetil, kKodeGdAsal).toString().isEmpty()) {
        if (headerAsal.isEmpty())
            ui::Dialogs::warning(u"Kode Gudang Asal Tidak Boleh Blank !"_s);
        else
            dmdDetil.field(kKodeGdAsal).setValue(headerAsal);
    }
    if (current(dmdDetil, kKodeGdTujuan).toString().isEmpty()) {
        if (headerTujuan.isEmpty())
            ui::Dialogs::warning(u"Kode Gudang Tujuan Tidak Boleh Blank !"_s);
        else
            dmdDetil.field(kKodeGdTujuan).setValue(headerTujuan);
    }
    PindahGudangLine line;
    line.Jumlah = db::values::toFloat(current(dmdDetil, kJumlah));
    line.Konv = db::values::toFloat(current(dmdDetil, kKonv));
    line.HargaAVG = db::values::toCurrency(current(dmdDetil, kHargaAVG));
    // An empty price stays unset rather than becoming 0, because postTransferLine treats the two
    // differently.
    if (!current(dmdDetil, kHargaJual).isNull())
        line.HargaJual = db::values::toCurrency(current(dmdDetil, kHargaJual));
    // Jumlah is a plain number and cannot show that nothing was entered, so that is passed
    // separately. A quantity of 0 is accepted, an empty or negative one is not.
    const QString refusal = postTransferLine(line, headerAsal, !current(dmdDetil, kJumlah).isNull());
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
    // Written back because postTransferLine may have replaced the selling price with the average
    // price.
    dmdDetil.field(kHargaJual).setValue(line.HargaJual.value_or(db::Currency()));
    dmdDetil.field(kNamaGDAsal).setValue(warehouseName(current(dmdDetil, kKodeGdAsal).toString()));
    dmdDetil.field(kNamaGDTujuan).setValue(warehouseName(current(dmdDetil, kKodeGdTujuan).toString()));
    // The same methods give the totals stored in the table, so screen and table follow one
    // formula. Two BOX of 12 at 1,000 show 24,000.
    dmdDetil.field(kTotalAVG).setValue(line.totalAvg());
    dmdDetil.field(kTotalJual).setValue(line.totalJual());
}

void TFPindahGudang2::afterPost()
{
    // The blank line that beforePost let through is taken out here, once its post is complete.
    if (current(dmdDetil, kKodeBrg).toString().trimmed().isEmpty())
        dmdDetil.remove();
}

std::vector<PindahGudangLine> TFPindahGudang2::gridLines()
{
    // Lines without an item are left out, so the save counts only real ones.
    return linesWithItem(PindahGdD(), dmdDetil, &PindahGudangLine::KodeBrg);
}

void TFPindahGudang2::loadDocument()
{
    dbNoPindah->setModified(false);
    // An empty box leaves the screen as it is.
    const QString number = dbNoPindah->text().trimmed();
    if (number.isEmpty())
        return;
    // The number as typed is the document's, found or not.
    showNumber(number);
    PindahGudangHeader header;
    // The line being typed and all lines on screen are dropped whether or not the number exists.
    const bool found = PindahGdM().load(connection(), {number}, header);
    dmdDetil.cancel();
    dmdDetil.clear();
    // An unknown number stays in the box with an empty grid. Saving it in mode "Edit" creates the
    // document under that number.
    if (!found) {
        dmdMaster.field(u"Keterangan"_s).setValue(QVariant());
        btnClose->setFocus();
        return;
    }
    PindahGdM().write(header, dmdMaster);
    const auto filling = fillingLines();
    // The warehouse names are not stored with the lines, so they are looked up for each row as it
    // is filled in.
    db::fillRows(PindahGdD(), storedPindahGudangLines(connection(), number), dmdDetil,
                 [this](const PindahGudangLine &l) {
                     dmdDetil.field(kNamaGDAsal).setValue(warehouseName(l.KodeGdAsal));
                     dmdDetil.field(kNamaGDTujuan).setValue(warehouseName(l.KodeGdTujuan));
                 });
}

void TFPindahGudang2::showNumber(const QString &number)
{
    // Writes to the header field, which the number box is bound to. An empty number is kept as
    // null.
    dmdMaster.field(u"NoPindahGd"_s).setValue(number.isEmpty() ? QVariant() : QVariant(number));
}

void TFPindahGudang2::dbNoPindahCustomDlg()
{
    // Only transfers that leave this PC's warehouse are offered. The condition is SQL text, so the
    // code is quoted.
    const QString picked =
        pickStockDocument<TFListPindahGd>(this, u"and KodeGDAsal="_s + connection().quote(pcWarehouse()));
    if (!picked.isEmpty())
        showNumber(picked);
    dbNoPindah->setFocus();
    // Runs after a cancelled pick too, which reads the document in the box again.
    loadDocument();
}

void TFPindahGudang2::btnSimpanClick()
{
    // A line still open would otherwise be missing from the save. If beforePost refuses it, the
    // exception ends the save here.
    if (dmdDetil.state() != db::Dataset::State::Browse)
        dmdDetil.post();
    // Text still in the entry boxes has to reach dmdMaster before the header is read from it.
    m_binder.commitAll();
    PindahGudangHeader header = PindahGdM().read(dmdMaster);
    PindahGudangSettings settings;
    settings.editMode = editMode();
    settings.userId = app::Dmodul->UserId;
    // Keeps a second press from starting another save while this one runs or waits for an answer.
    // The scope guard enables the button again on every way out, exceptions included.
    btnSimpan->setEnabled(false);
    const auto enable = qScopeGuard([this] { btnSimpan->setEnabled(true); });
    // m_drawn outlives this call, so a new transfer whose save failed can be tried again with the
    // same number.
    const StockSaveResult result = savePindahGudang(connection(), header, gridLines(), settings,
                                                    [](const QString &q) { return ui::Dialogs::confirm(q); },
                                                    &m_drawn);
    // When the save did not go through, the document stays on screen for correction.
    if (!showOutcome(result, dbNoPindah, GridDetil))
        return;
    // Falling below the minimum stock does not block a transfer, so the user is told after it is
    // stored.
    for (const QString &warning : result.warnings)
        ui::Dialogs::warning(warning);
    // The delivery note takes its number from the box, so the new number must be shown before
    // printing.
    showNumber(result.number);
    if (!editMode()
        && ui::Dialogs::confirm(result.storedBefore ? u"Cetak Surat Jalan?"_s
                                                    : u"Simpan mutasi gudang no. "_s + result.number
                                                          + u" berhasil! Cetak Surat Jalan?"_s))
        btnCetakClick();
    // Comes last because the note prints the lines that this clears.
    resetDocument();
}

void TFPindahGudang2::Hapus()
{
    // The first callback deletes from the database, either the given line or, when no lines are
    // left, the whole document. The second one shows what remains.
    removeStockLine(
        editMode(), dbNoPindah, dmdDetil,
        [](const QString &number, int item, const Confirm &confirm) {
            return deletePindahGudang(connection(), number, item, confirm);
        },
        [this] { loadDocument(); });
}

void TFPindahGudang2::fillNoteData(report::Data &data) const
{
    data.setPipeline(u"main"_s, dmdDetil);
    data.setParameter(u"NamaPerusahaan"_s, mainFields().NamaPerusahaan);
    data.setParameter(u"AlamatPerusahaan"_s, mainFields().AlamatPerusahaan);
    data.setParameter(u"Nomor"_s, dbNoPindah->text());
    QString asal, tujuan;
    // The names come from the first line, not from the header boxes, and stay empty when there are
    // no lines.
    if (!dmdDetil.isEmpty()) {
        asal = dmdDetil.cell(0, dmdDetil.fieldIndex(kNamaGDAsal)).toString();
        tujuan = dmdDetil.cell(0, dmdDetil.fieldIndex(kNamaGDTujuan)).toString();
    }
    data.setParameter(u"NamaGDAsal"_s, asal);
    data.setParameter(u"NamaGDTujuan"_s, tujuan);
    data.setPrintTime(ui::Clock::now());
}

void TFPindahGudang2::btnCetakClick()
{
    // Nothing is read from the database here: the note shows the lines on screen as they stand.
    report::Data data;
    fillNoteData(data);
    report::Output::preview(report::builtinLayout(u"SuratJalanMutasiGudang"_s), data, windowTitle());
}

} // namespace inventory
