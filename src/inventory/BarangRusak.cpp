/*
 * Runs the entry form for damaged goods: it collects a header and item lines, then passes them to
 * the store functions, which do the database writes. Header entries and grid share one edited
 * document, so a change on screen lands in dmdMaster or dmdDetil, and the store only receives
 * copies of both. FormShow must run before a save or delete, because it reads the journal accounts
 * that settings() passes on. Lines get their values from itemTyped or the item list, and each post
 * goes through beforePost, which completes the line and its total. m_drawn keeps a new document's
 * number between repeated save attempts.
 */
#include "inventory/BarangRusak.h"

#include "inventory/StockDocumentLists.h"
#include "inventory/StockFormSteps.h"
#include "inventory/StockLineFields.h"
#include "inventory/StockLines.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/LineTyping.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "platform/db/Table.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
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
#include <QTableView>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// The dataset field, the grid column, the footer sum and beforePost all find the line total by
// this one name.
const QString kTotHarga = u"TotHarga"_s;

using app::mainFields;

} // namespace

TFBarangRusak::TFBarangRusak(QWidget *parent) : app::DocumentForm(parent, u"FBarangRusak"_s, u"Barang Rusak"_s)
{
    dmdDetil.addField(kTotHarga, db::FieldType::Currency);
    // The hook runs on each post of a line, so number, warehouse, factor and total are filled in
    // the same way for typed and picked lines.
    dmdDetil.beforePost = [this](db::MemTable &) { beforePost(); };
    app::onLineTyped(*this, dmdDetil, {{kKodeBrg, [this] { itemTyped(); }}});

    // Both labels are made before the number row, because the row takes the pointers to place them
    // before and beside its box.
    lblKode = ui::make<QLabel>(this, u"lblKode"_s);
    lblKode->setText(u"BR"_s);
    lblF1 = ui::make<QLabel>(this, u"lblF1"_s);
    lblF1->setText(u"F1"_s);
    ui::FieldRows rows(this, dokumen.binder);
    ui::FieldGrid head;
    rows.into(head);
    // The code "BR" stands before the number; its caption shows and hides
    // with it. F1 lists the documents in mode Edit.
    dbNoBuangGd = rows.add<QLineEdit>(
        u"Nomer *"_s, u"dbNoBuangGd"_s,
        {.field = u"NoBuangGd"_s,
         .width = 12,
         .length = 11,
         .pick = {.open = [this] { if (editMode()) dbNoBuangGdCustomDlg(); }, .button = u"btnNoBuangGd"_s,
                  .anywhere = true},
         .before = {lblKode},
         .beside = {lblF1},
         .captionFollows = true});
    btnNoBuangGd = rows.pickButton(dbNoBuangGd);
    lblNomer = rows.caption(dbNoBuangGd);
    dbTglBuangGd = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTglBuangGd"_s, {.field = u"TglBuangGd"_s});
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});
    ui::FieldGrid gudang;
    rows.into(gudang);
    cbGudang = rows.add<ui::LookupCombo>({}, u"cbGudang"_s);

    GridDetil = ui::make<ui::DbGrid>(this, u"GridDetil"_s);
    bindDocument(dokumen, GridDetil);
    GridDetil->setColumns({ui::Column(kItemDet, u"No."_s, 3), ui::Column(kKodeBrg, u"Kode Barang"_s, 15).editable(),
                           ui::Column(kNamaBrg, u"Nama Barang"_s, 30),
                           ui::Column(kKodeGdAsal, u"Gudang~Asal"_s, 6).editable().choices([this] { return m_warehouses; }),
                           ui::Column(kJumlah, u"Jumlah"_s, 9, u"#,##0.00"_s).editable(),
                           ui::Column(kSatuan, u"Satuan"_s, 6),
                           ui::Column(kHarga, u"Harga Beli"_s, 12, u"#,##0"_s).editable(),
                           ui::Column(kTotHarga, u"TotHarga"_s, 14, u"#,##0"_s)});
    // The footer adds the totals stored in the rows, so it follows a change of quantity or price
    // once the line is posted and beforePost has recalculated it.
    GridDetil->setFooterSum(kTotHarga);

    PopupMenu1 = addHapusMenu(GridDetil, [this] { Hapus(); });

    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { Hapus(); });
    BtSave = ui::button(this, u"F9 - &Save"_s, u"BtSave"_s, [this] { BtSaveClick(); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { close(); });

    layOutDocument({head.layout(), ui::group(this, u"Gudang Asal"_s, gudang.layout())}, GridDetil,
                   ui::buttonBar({btnHapus, BtSave, btnClose}));

    keys().bindButtons();
    bindNumberBox(dbNoBuangGd, true, [this] { loadDocument(); });
    keys().bind(Qt::Key_F2, [this] { cbGudang->setFocus(); cbGudang->showPopup(); });
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    keys().keepEnter(GridDetil);
    // A line is typed in as well as picked with F4: Insert, Down after a line
    // with an item, or a key typed into the empty grid starts one.
    bindLineKeys(GridDetil, dmdDetil, kKodeBrg);
}

TFBarangRusak::~TFBarangRusak()
{
    // The dataset is a member and is destroyed before the base class deletes the child widgets.
    // Without this the grid would outlive the table it points to.
    GridDetil->setDataset(nullptr);
}

// Prepares the form for a new entry or for an edit. Accounts and warehouses are read at each
// showing, so changes in the setup reach the form the next time it is shown.
void TFBarangRusak::FormShow()
{
    const app::SetupTable setup(connection());
    m_akunBeban = setup.text(u"AutoJurnal"_s, u"BebanBarangRusak"_s);
    m_akunPersediaan = setup.text(u"AutoJurnal"_s, u"PersediaanBarang"_s);
    std::vector<std::pair<QVariant, QString>> choices;
    // Emptied first because a second showing would otherwise append the same codes again. The
    // combo lists code and name, while the grid column offers the bare code that a line stores.
    m_warehouses.clear();
    for (const auto &[code, name] : activeWarehouses(connection())) {
        choices.emplace_back(code, code + u" - "_s + name);
        m_warehouses << code;
    }
    cbGudang->fill(choices);
    if (!choices.empty())
        cbGudang->setCurrentIndex(0);
    const bool edit = editMode();
    showInEditMode({dbNoBuangGd, btnNoBuangGd, lblF1, lblKode, lblNomer}, edit);
    // The work date is set here and not in clearDocument, so after a save the next document starts
    // with the date last entered.
    dmdMaster.field(u"TglBuangGd"_s).setValue(app::workDate());
    clearDocument();
    (edit ? static_cast<QWidget *>(dbNoBuangGd) : static_cast<QWidget *>(dbTglBuangGd))->setFocus();
}

// Built anew for each save and delete, so edit mode, the journal switch and the user are those of
// that moment. The two accounts are the ones FormShow read.
BarangRusakSettings TFBarangRusak::settings() const
{
    BarangRusakSettings s;
    s.editMode = editMode();
    s.autojurnal = app::isOn(mainFields().autojurnal);
    s.userName = app::Dmodul->UserName;
    s.akunBeban = m_akunBeban;
    s.akunPersediaan = m_akunPersediaan;
    return s;
}

// Empties the lines and the number but leaves date and remark standing. Forgetting m_drawn makes
// the next document draw its own number instead of taking over the one of the document just left.
void TFBarangRusak::clearDocument()
{
    m_drawn.forget();
    // A line still being edited is given up first, so that clearing does not meet a half-entered
    // row.
    dmdDetil.cancel();
    dmdDetil.clear();
    showNumber({});
}

// Completes a line just before it is stored in the grid's table. With Jumlah 3, Harga 1500 and no
// factor, Konv becomes 1 and TotHarga 4500.
void TFBarangRusak::beforePost()
{
    numberLine(dmdDetil, kItemDet);
    // A warehouse typed in the line wins over the combo, so one document can write off from
    // several warehouses. With neither given the user is only warned and the post goes on;
    // saveBarangRusak later refuses such a line.
    if (current(dmdDetil, kKodeGdAsal).toString().isEmpty()) {
        const QString header = cbGudang->currentKey().toString();
        if (header.isEmpty())
            ui::Dialogs::warning(u"Kode Gudang Asal Tidak Boleh Blank !"_s);
        else
            dmdDetil.field(kKodeGdAsal).setValue(header);
    }
    if (db::values::toFloat(current(dmdDetil, kKonv)) == 0)
        dmdDetil.field(kKonv).setValue(1.0);
    // The total comes from the same BarangRusakLine::total() that the journal amount is summed
    // from, so screen and journal cannot use different formulas.
    BarangRusakLine l;
    l.Jumlah = db::values::toFloat(current(dmdDetil, kJumlah));
    l.Konv = db::values::toFloat(current(dmdDetil, kKonv));
    l.Harga = db::values::toCurrency(current(dmdDetil, kHarga));
    dmdDetil.field(kTotHarga).setValue(l.total());
}

// Fills the rest of a line after its item code was typed. Only active items are looked up, and an
// empty result leaves the line's other fields alone.
void TFBarangRusak::itemTyped()
{
    db::Query q(connection(), u"SELECT NamaBrg, Satuan, HargaAvg FROM tm_barang WHERE KodeBrg = :kode AND Aktif = 'Y'"_s);
    const QString code = openTypedItem(q, dmdDetil, kKodeBrg, kSatuan);
    if (code.isEmpty())
        return;
    // Held to the end of the method, because the writes below touch KodeBrg, the very field whose
    // typing calls this method.
    const auto filling = fillingLines();
    dmdDetil.field(kKodeBrg).setValue(code);
    dmdDetil.field(kSatuan).setValue(q.field(u"Satuan"_s).asString());
    dmdDetil.field(kNamaBrg).setValue(q.field(u"NamaBrg"_s).asString());
    // A typed code is valued at the item's average cost, as a chosen one.
    dmdDetil.field(kHarga).setValue(q.field(u"HargaAvg"_s).asCurrency());
    dmdDetil.field(kKonv).setValue(1.0);
}

// Puts the item chosen in the list into a line and posts it at once, so beforePost supplies the
// number, warehouse and total.
void TFBarangRusak::dbKodeBrgCustomDlg()
{
    masterdata::TFlistBarang list(this);
    if (!pickItem(list, cbGudang->currentKey().toString()))
        return;
    {
        const auto filling = fillingLines();
        lineForPick(dmdDetil, kKodeBrg);
        // Asked before the row is read into the struct, whose plain double cannot tell an empty
        // quantity from a typed 0. An empty one becomes 1 below, while a typed 5 stays 5.
        const bool noQuantity = current(dmdDetil, kJumlah).isNull();
        // The existing row is read first and written back whole, so a warehouse already entered in
        // it survives the pick.
        BarangRusakLine l = BuangGdD().read(dmdDetil);
        l.KodeBrg = list.KodeBrg;
        l.NamaBrg = list.NamaBrg;
        l.Satuan = list.Satuan;
        l.Harga = list.HargaAvg;
        l.Konv = 1;
        if (noQuantity)
            l.Jumlah = 1;
        BuangGdD().write(l, dmdDetil);
    }
    // Posted outside the block, after the filling guard has been released.
    dmdDetil.post();
}

// KodeBrg is the field that marks a row as holding an item; a started row without a code does not
// reach the save.
std::vector<BarangRusakLine> TFBarangRusak::gridLines()
{
    return linesWithItem(BuangGdD(), dmdDetil, &BarangRusakLine::KodeBrg);
}

// Replaces the screen with the stored document. An empty box changes nothing, and an unknown
// number clears the form and moves the focus to Close.
void TFBarangRusak::loadDocument()
{
    dbNoBuangGd->setModified(false);
    const QString number = dbNoBuangGd->text().trimmed();
    if (number.isEmpty())
        return;
    BarangRusakHeader header;
    if (!BuangGdM().load(connection(), {number}, header)) {
        clearDocument();
        btnClose->setFocus();
        return;
    }
    const auto filling = fillingLines();
    dokumen.show({header, storedBarangRusakLines(connection(), number)});
}

// An empty number is stored as null, not as an empty text. The box shows the header field, which
// is how a picked number reaches loadDocument.
void TFBarangRusak::showNumber(const QString &number)
{
    dmdMaster.field(u"NoBuangGd"_s).setValue(number.isEmpty() ? QVariant() : QVariant(number));
}

// When the list is left without a choice the number already in the box is loaded again.
void TFBarangRusak::dbNoBuangGdCustomDlg()
{
    const QString picked = pickStockDocument<TFListBarangRusak>(this, u"and tglbatal is null"_s);
    if (!picked.isEmpty())
        showNumber(picked);
    dbNoBuangGd->setFocus();
    loadDocument();
}

void TFBarangRusak::BtSaveClick()
{
    // The order matters: the open grid line is posted and the entries are committed before header
    // and lines are read, or the last thing typed would be missing from the save.
    postPendingLine(dmdDetil, kKodeBrg);
    dokumen.binder.commitAll();
    // A copy, so the number the save puts into it does not appear in the form. After a failed save
    // only m_drawn remembers it.
    BarangRusakHeader header = dmdMaster.row();
    const StockSaveResult result = saveBarangRusak(connection(), header, gridLines(), settings(),
                                                   [](const QString &q) { return ui::Dialogs::confirm(q); },
                                                   &m_drawn);
    if (showOutcome(result, dbNoBuangGd, GridDetil))
        clearDocument();
}

// The line number and the confirmation come from the shared helper, and the document is loaded
// again through the second callback so the grid shows what is left in the database.
void TFBarangRusak::Hapus()
{
    removeStockLine(
        editMode(), dbNoBuangGd, dmdDetil,
        [this](const QString &number, int item, const Confirm &confirm) {
            return deleteBarangRusak(connection(), number, item, settings(), confirm);
        },
        [this] { loadDocument(); });
}

} // namespace inventory
