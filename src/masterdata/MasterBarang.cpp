/*
 * Builds and runs the entry form for one stock item. Most entries are bound through m_binder to
 * fields of the in-memory record dmdData; the item code, the kind, the active flag, the supplier
 * and the default warehouses stand outside that binding and are moved by hand. EditKodeBrg looks a
 * code up through ItemStore and either loads the stored row or prepares a new item, and
 * m_loadedCode remembers which row the form was filled from. btnSimpanClick depends on that
 * memory: it commits the entries, checks them, and rewrites a stored row only if it was the one
 * loaded. After a save or a delete the form goes back to an empty record.
 */
#include "masterdata/MasterBarang.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/PrintMasterBarang.h"
#include "platform/db/Table.h"
#include "platform/export/ExportDialog.h"
#include "platform/export/ImportDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace masterdata {

using namespace Qt::StringLiterals;

namespace {

// The division list is read again each time it drops down: the shared
// branch table may change while the form is open.
class DivisionCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Optional: while it is unset the box opens like a plain combo box.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        // The hook has to finish before the base class opens the list, or the popup would show the
        // items from before the refill. It reads the database inside a call made by Qt, through
        // which an exception must not travel, so it runs under the guard.
        if (beforePopup)
            ui::runGuarded(beforePopup);
        QComboBox::showPopup();
    }
};

// "ab01" and "AB01" count as the same code. An empty m_loadedCode differs from every non-empty
// code, which is how the save notices that no stored row was loaded.
bool sameCode(const QString &a, const QString &b)
{
    // The server compares codes ignoring case; so does the question whether
    // the stored row is the one that was loaded.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// numbered("HargaGrosir", 2) gives "HargaGrosir2". Column names and widget names are both put
// together this way, so a stem must match the column in the table exactly.
QString numbered(const QString &stem, int n)
{
    return stem + QString::number(n);
}

// Amount entries: room for a price in the millions with its separators.
constexpr int kAmountWidth = 12;

// An amount entry; `sameRow`: beside the entry declared before it.
QLineEdit *amountEntry(ui::FieldRows &rows, const QString &caption, const QString &name, const QString &field,
                       ui::Format format, std::function<void()> leave = {}, bool sameRow = false)
{
    return rows.add<QLineEdit>(caption, name,
                               {.field = field, .format = format, .width = kAmountWidth, .leave = std::move(leave),
                                .sameRow = sameRow});
}

} // namespace

// The order matters: the fields and the new-record hook are set up before startEmptyRecord()
// appends the first record, and build() has to come before it too, because it clears labels and
// entries that build() creates.
TFMasterBarang::TFMasterBarang(QWidget *parent) : ui::MdiForm(parent)
{
    setOpenMaximized(true);
    setObjectName(u"FMasterBarang"_s);
    setWindowTitle(u"Master Barang"_s);
    defineWorkingRecord(dmdData);
    dmdData.onNewRecord = [](db::MemTable &t) { setNewRecordDefaults(t); };
    build();
    bindKeys();
    // Never without a record to write into, even when reading the
    // settings fails at show.
    startEmptyRecord();
}

TFMasterBarang::~TFMasterBarang() = default;

ItemStore TFMasterBarang::store()
{
    // A fresh store on the shared connection for each call. It is cheap to use as a temporary;
    // btnSimpanClick keeps one for its lookup and its save.
    return ItemStore(app::Dmodul->dbMydac);
}

// --- building ----------------------------------------------------------------

void TFMasterBarang::build()
{
    // Entries are first created into these separate grids and only afterwards placed on the tabs.
    // A new entry therefore needs its row in one of the build methods, while a new grid also needs
    // a place in the layout code below.
    ui::FieldGrid header, prices, stockFields, restockFields, defaultFields, supplier, hiddenFields, remark;
    ui::FieldRows rows(this, m_binder);
    rows.limitTo(itemTable());
    buildHeader(rows, header);
    // Tab "Profile": costs and prices, stock, default warehouses, supplier.
    buildPrices(rows, prices);
    buildStock(rows, stockFields, restockFields, defaultFields, supplier);
    buildHiddenUnits(rows, hiddenFields);

    // Tab "Keterangan".
    rows.into(remark);
    dbKeterangan = rows.add<QLineEdit>({}, u"dbKeterangan"_s, {.field = u"Keterangan"_s});

    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { btnKeluarClick(); });
    btnSimpan = ui::button(this, u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnHapus = ui::button(this, u"&Hapus"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    btnExport = ui::button(this, u"F12 - &Export Excel"_s, u"btnExport"_s, [this] { btnExportClick(); });
    btnImport = ui::button(this, u"F11 - &Import Excel"_s, u"btnImport"_s, [this] { btnImportClick(); });
    rows.follow({btnKeluar, btnSimpan, btnHapus, btnCetak, btnExport, btnImport});

    // Placing.
    PageControl = ui::make<QTabWidget>(this, u"PageControl"_s);
    auto *profile = ui::make<QWidget>(PageControl, u"tsProfile"_s);
    PageControl->addTab(profile, u"Profile"_s);
    gbDefault = ui::group(profile, u"Default"_s, defaultFields.layout());
    gbDefault->setObjectName(u"gbDefault"_s);
    auto *side = new QVBoxLayout;
    side->addWidget(ui::group(profile, u"Stock"_s, stockFields.layout()));
    side->addWidget(ui::group(profile, u"Lama Restock"_s, restockFields.layout()));
    side->addWidget(gbDefault);
    side->addLayout(supplier.layout());
    side->addStretch(1);

    pnlTersembunyi = ui::make<QWidget>(profile, u"pnlTersembunyi"_s);
    pnlTersembunyi->setLayout(hiddenFields.layout());
    // Hidden, but still part of the form: its entries stay bound to the record, and btnSimpanClick
    // reads the larger units from the boxes in this panel. Dropping the panel would take those
    // values out of the save.
    pnlTersembunyi->hide();

    auto *profileLayout = new QGridLayout(profile);
    profileLayout->addLayout(prices.layout(), 0, 0);
    profileLayout->addLayout(side, 0, 1);
    profileLayout->addWidget(pnlTersembunyi, 1, 0, 1, 2);
    // Row 2 and column 2 hold nothing. Giving them the stretch lets them take up the spare room,
    // so the entries stay packed at the top left.
    profileLayout->setRowStretch(2, 1);
    profileLayout->setColumnStretch(2, 1);

    auto *keterangan = ui::make<QWidget>(PageControl, u"tsKeterangan"_s);
    PageControl->addTab(keterangan, u"Keterangan"_s);
    auto *ketLayout = new QVBoxLayout(keterangan);
    ketLayout->addLayout(remark.layout());
    ketLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header.layout());
    layout->addWidget(PageControl, 1);
    layout->addLayout(ui::buttonBar({btnKeluar, btnSimpan, btnHapus, btnCetak, btnExport, btnImport}));
}

void TFMasterBarang::buildHeader(ui::FieldRows &rows, ui::FieldGrid &header)
{
    using ui::Format;
    rows.into(header);
    // Declared without a field, so the save takes the code from the entry's text. Leaving it empty
    // requests no lookup, which lets the user pass through a blank form. In barcode mode the 20th
    // character moves the focus to the name, and that move counts as leaving the code; 19
    // characters still wait for the user.
    dbKode = rows.add<ui::MaskEdit>(u"Kode Barang*"_s, u"dbKode"_s,
                                    {.length = itemTable().size(u"KodeBrg"_s),
                                     .leave = [this] {
                                         if (!dbKode->text().isEmpty())
                                             m_codeLeave.request();
                                     },
                                     .edited = [this] {
                                         // A scanner types the whole code and sends nothing after it.
                                         if (app::isOnAnyCase(app::mainFields().ModeBarcode)
                                             && dbKode->text().size() >= 20)
                                             dbNamaBrg->setFocus(Qt::TabFocusReason);
                                     }});
    dbKode->setUpperCaseInput(true);
    dbNamaBrg = rows.add<QLineEdit>(u"Nama Barang*"_s, u"dbNamaBrg"_s, {.field = u"NamaBrg"_s});
    // Made before the entry because it is handed over as the widget beside it.
    lblNamaGol = ui::make<QLabel>(this, u"lblNamaGol"_s);
    dbKodeGol =
        rows.add<QLineEdit>(u"Kode Golongan*"_s, u"dbKodeGol"_s, {.field = u"KodeGol"_s, .beside = {lblNamaGol}});
    auto *divisions = ui::make<DivisionCombo>(this, u"dbDivisi"_s);
    // Refilling at each drop-down keeps the current text, so opening the list does not change the
    // item's division.
    divisions->beforePopup = [this] { refillDivisions(); };
    dbDivisi = rows.entry(u"Departemen"_s, divisions, {.field = u"DivisiBrg"_s, .width = 20});
    dbAktif = ui::make<QCheckBox>(this, u"dbAktif"_s);
    dbAktif->setText(u" Aktif"_s);
    dbAktif->setChecked(true);
    dbBerat = rows.add<QLineEdit>(u"Berat (kg)"_s, u"dbBerat"_s,
                                  {.field = u"Berat"_s, .format = Format::TwoDecimals, .width = kAmountWidth,
                                   .beside = {dbAktif}});
    // Bound directly and hidden, with no row of its own. It takes part in the record only as the
    // holder of PersenMinim, which EditKodeBrg fills for a new item.
    dbPersenMinim = m_binder.bind(ui::make<QLineEdit>(this, u"dbPersenMinim"_s), u"PersenMinim"_s, Format::Percent);
    ui::fitWidth(dbPersenMinim, kAmountWidth);
    dbPersenMinim->hide();
    // No field here: the kind is selected by startEmptyRecord and EditKodeBrg and read back from
    // the box by btnSimpanClick. Code that changes the kind must therefore set the box, not only
    // the record.
    dbJenisBrg = rows.add<QComboBox>(u"Jenis Barang"_s, u"dbJenisBrg"_s, {.width = 20});
    // The blank first item lets an item have no condition, which is also what EditKodeBrg sets for
    // a new one.
    dbKondisi = rows.add<QComboBox>(u"Kondisi"_s, u"dbKondisi"_s,
                                    {.field = u"Kondisi"_s, .width = 20, .items = {QString(), u"Bagus"_s, u"Afkir"_s}});
    dbGudangBrg = rows.add<QComboBox>(u"Gudang Barang"_s, u"dbGudangBrg"_s, {.field = u"GudangBrg"_s, .width = 20});
    dbGudangBrg->setToolTip(u"Pilih Gudang"_s);
    dbSatuan = ui::make<QComboBox>(this, u"dbSatuan"_s);
    // Editable, so the text may be a unit that is not in the list; checkBaseUnit tests it against
    // the settings when Enter is pressed.
    dbSatuan->setEditable(true);
    rows.entry(u"Satuan"_s, dbSatuan,
               {.field = u"Satuan"_s, .width = 20, .changed = [this] { showBaseUnitBehindFactors(); }});
    // The activated signal comes only from a choice by the user, not from code that sets the
    // index. Filling the list or loading an item therefore does not raise the warning about the
    // missing code.
    connect(dbSatuan, &QComboBox::activated, this, [this] {
        if (dbKode->text().isEmpty())
            refuseWithoutCode();
    });
}

void TFMasterBarang::buildPrices(ui::FieldRows &rows, ui::FieldGrid &prices)
{
    using ui::Format;
    rows.into(prices);
    // The caption is a label of its own, placed by hand in the first cell, because FormShow has to
    // hide it together with the cost entry. The entry below is given an empty caption for the same
    // reason.
    lblHargaAvg = ui::make<QLabel>(this, u"lblHargaAvg"_s);
    lblHargaAvg->setText(u"Harga Beli (Avg)"_s);
    prices.layout()->addWidget(lblHargaAvg, 0, 0);
    // Shared by both cost entries. Whichever of them is left, recomputeMargins works from
    // HargaAvg.
    const auto cost = [this] { recomputeMargins(true, true); };
    dbHargaAvg = amountEntry(rows, {}, u"dbHargaAvg"_s, u"HargaAvg"_s, Format::Money, cost);
    // The average cost is shown here, not typed. It comes from the loaded row, or is the zero that
    // EditKodeBrg sets for a new item.
    dbHargaAvg->setReadOnly(true);
    dbHargaAVGProd =
        amountEntry(rows, u"Harga Beli Produksi"_s, u"dbHargaAVGProd"_s, u"HargaAVGProd"_s, Format::TwoDecimals, cost);
    dbHargaAVGProd->setReadOnly(true);
    const auto columnTitle = [](const QString &text) {
        auto *title = new QLabel(text);
        ui::fitWidth(title, kAmountWidth);
        return title;
    };
    // The blank title stands over the price column, so the other two line up with the margin and
    // the minimum price. This works because titles and entries share kAmountWidth.
    prices.row({columnTitle(QString()), columnTitle(u"% Margin"_s), columnTitle(u"% Minimum"_s)});
    // Price and margin drive each other: leaving the price recomputes the margin, and leaving the
    // margin recomputes the price. Whichever was edited last wins.
    dbHargaGrosir = amountEntry(rows, u"Harga Default"_s, u"dbHargaGrosir"_s, u"HargaGrosir"_s, Format::Money,
                                [this] { marginFromPrice(u"HargaGrosir"_s, u"PersenGrosir"_s); });
    dbPersenGrosir = amountEntry(rows, {}, u"dbPersenGrosir"_s, u"PersenGrosir"_s, Format::Percent,
                                 [this] { priceFromMarginField(u"PersenGrosir"_s, u"HargaGrosir"_s); }, true);
    dbHargaMinim = amountEntry(rows, {}, u"dbHargaMinim"_s, u"HargaMinim"_s, Format::Money, {}, true);
    // n is the number in the column names and k the index in the arrays: n = 1 belongs to
    // HargaGrosir1, PersenGrosir1 and dbHargaGrosirArea[0].
    for (int n = 1; n <= 5; ++n) {
        const int k = n - 1;
        // The handlers below capture these strings and k by value, because they run long after
        // this loop has ended.
        const QString price = numbered(u"HargaGrosir"_s, n), margin = numbered(u"PersenGrosir"_s, n);
        // A locked area row is passed through without recomputing it.
        dbHargaGrosirArea[k] = amountEntry(rows, u"Harga Area %1"_s.arg(n), u"db"_s + price, price, Format::Money,
                                           [this, k, price, margin] {
                                               if (!dbHargaGrosirArea[k]->isReadOnly())
                                                   marginFromPrice(price, margin);
                                           });
        dbPersenGrosirArea[k] = amountEntry(
            rows, {}, u"db"_s + margin, margin, Format::Percent,
            [this, k, price, margin] {
                if (!dbPersenGrosirArea[k]->isReadOnly())
                    priceFromMarginField(margin, price);
            },
            true);
        // No handler on leaving: no margin is worked out from the minimum price.
        dbHargaMinimArea[k] = amountEntry(rows, {}, numbered(u"dbHargaMinim"_s, n), numbered(u"HargaMinim"_s, n),
                                          Format::Money, {}, true);
    }
}

void TFMasterBarang::buildStock(ui::FieldRows &rows, ui::FieldGrid &stockFields, ui::FieldGrid &restockFields,
                               ui::FieldGrid &defaultFields, ui::FieldGrid &supplier)
{
    using ui::Format;
    rows.into(stockFields);
    // Stock limits and restock times are whole numbers, and EditKodeBrg starts all four at 0 for a
    // new item.
    dbStockMin = amountEntry(rows, u"Minimum"_s, u"dbStockMin"_s, u"StockMin"_s, Format::Whole);
    dbStockMax = amountEntry(rows, u"Maximum"_s, u"dbStockMax"_s, u"StockMax"_s, Format::Whole);
    rows.into(restockFields);
    dbRestockLokal = amountEntry(rows, u"Lokal"_s, u"dbRestockLokal"_s, u"RestockLokal"_s, Format::Whole);
    dbRestockImport = amountEntry(rows, u"Impor"_s, u"dbRestockImport"_s, u"RestockImport"_s, Format::Whole);
    // The default warehouses and the supplier are written by their checks.
    rows.into(defaultFields);
    lblNamaGdBeli = ui::make<QLabel>(this, u"lblNamaGdBeli"_s);
    // Only the length is taken from the column. With no field given, the text reaches the record
    // through checkWarehouse, or through EditKodeBrg when it fills in the default.
    dbDefaultGdBeli = rows.add<QLineEdit>(u"Gudang Beli"_s, u"dbDefaultGdBeli"_s,
                                          {.length = itemTable().size(u"DefaultGdBeli"_s), .beside = {lblNamaGdBeli}});
    lblNamaGdJual = ui::make<QLabel>(this, u"lblNamaGdJual"_s);
    dbDefaultGdJual = rows.add<QLineEdit>(u"Gudang Jual"_s, u"dbDefaultGdJual"_s,
                                          {.length = itemTable().size(u"DefaultGdJual"_s), .beside = {lblNamaGdJual}});
    rows.into(supplier);
    lblNamaSupp = ui::make<QLabel>(this, u"lblNamaSupp"_s);
    dbKodeSupp = rows.add<QLineEdit>(u"Kode Supplier"_s, u"dbKodeSupp"_s,
                                     {.length = itemTable().size(u"KodeSupp"_s), .beside = {lblNamaSupp}});
    // " Aktif" follows the supplier, as a pick of the supplier does.
    rows.follow(dbAktif);
}

void TFMasterBarang::buildHiddenUnits(ui::FieldRows &rows, ui::FieldGrid &hiddenFields)
{
    using ui::Format;
    // Not shown: larger units, retail price, last purchase costs.
    rows.into(hiddenFields);
    // Each pass builds one larger unit: its name, its factor to the base unit, its set price and
    // its own item code. For n = 2 these are Satuan2, Konv2, HargaSet2 and KodeBrg2.
    for (int n = 1; n <= 3; ++n) {
        const int k = n - 1;
        dbsatuan[k] = ui::make<QComboBox>(this, numbered(u"dbsatuan"_s, n));
        dbsatuan[k]->setEditable(true);
        rows.entry(u"1(satu)"_s, dbsatuan[k],
                   {.field = numbered(u"Satuan"_s, n), .width = itemTable().size(numbered(u"Satuan"_s, n)),
                    .beside = {new QLabel(u"="_s)}});
        // The first factor recomputes the retail margin only, the other two the default margin
        // only: k = 0 calls recomputeMargins(true, false), k = 1 and k = 2 call
        // recomputeMargins(false, true).
        dbKonv[k] = amountEntry(rows, {}, numbered(u"dbKonv"_s, n), numbered(u"Konv"_s, n), Format::Factor,
                                [this, k] { recomputeMargins(k == 0, k != 0); }, true);
        lblSatuanKonv[k] = ui::make<QLabel>(this, numbered(u"lblSatuanKonv"_s, n));
        // rowCount() - 1 is the row just begun by this unit, so the label lands behind its factor.
        // The text is filled in later by showBaseUnitBehindFactors.
        hiddenFields.append(hiddenFields.rowCount() - 1, 0, lblSatuanKonv[k]);
        dbHargaSet[k] = amountEntry(rows, {}, numbered(u"dbHargaSet"_s, n), numbered(u"HargaSet"_s, n),
                                    Format::WholeGrouped, {}, true);
        dbKodeBrgBesar[k] =
            rows.add<QLineEdit>({}, numbered(u"dbKodeBrg"_s, n), {.field = numbered(u"KodeBrg"_s, n), .sameRow = true});
    }
    dbHargaRetail = amountEntry(rows, u"Harga Retail"_s, u"dbHargaRetail"_s, u"HargaRetail"_s, Format::Money,
                                [this] { marginFromPrice(u"HargaRetail"_s, u"PersenRetail"_s); });
    hiddenFields.append(hiddenFields.rowCount() - 1, 0, new QLabel(u"% Dari Harga Beli (Avg)"_s));
    dbPersenRetail = amountEntry(rows, {}, u"dbPersenRetail"_s, u"PersenRetail"_s, Format::TwoDecimals,
                                 [this] { priceFromMarginField(u"PersenRetail"_s, u"HargaRetail"_s); }, true);
    // A second view of HargaAvg, the same field that dbHargaAvg shows. It is read-only like the
    // first, so the two cannot write different values.
    dbHargaAvgAkhir = amountEntry(rows, u"Harga Beli Akhir"_s, u"dbHargaAvgAkhir"_s, u"HargaAvg"_s, Format::Money);
    dbHargaAvgAkhir->setReadOnly(true);
    // A separate loop, because these three costs belong on the row of the last purchase cost and
    // not on the rows of their units.
    for (int n = 1; n <= 3; ++n) {
        dbHargaAvgBesar[n - 1] =
            amountEntry(rows, {}, numbered(u"dbHargaAvg"_s, n), numbered(u"HargaAvg"_s, n), Format::Money, {}, true);
        dbHargaAvgBesar[n - 1]->setReadOnly(true);
    }
}

void TFMasterBarang::bindKeys()
{
    // The button captions use F8 to F12, which leaves F1 to F7 for the pick lists and drop-downs
    // bound here. A new shortcut has to avoid both ranges.
    keys().bindButtons();
    keys().bind(Qt::Key_F1, [this] { pickItem(); });
    keys().bind(Qt::Key_F2, [this] { pickGroup(); });
    keys().bind(Qt::Key_F3, [this] {
        // The focus goes to the box before its list opens, so the keyboard is on that entry once
        // the list closes.
        dbJenisBrg->setFocus(Qt::ShortcutFocusReason);
        dbJenisBrg->showPopup();
    });
    keys().bind(Qt::Key_F4, [this] {
        dbSatuan->setFocus(Qt::ShortcutFocusReason);
        dbSatuan->showPopup();
    });
    // The last argument is the entry that gets the focus after a successful pick: F5 leads on to
    // the selling warehouse, and F6 from there to the supplier.
    keys().bind(Qt::Key_F5, [this] {
        pickWarehouse(dbDefaultGdBeli, lblNamaGdBeli, u"DefaultGdBeli"_s, dbDefaultGdJual);
    });
    keys().bind(Qt::Key_F6, [this] {
        pickWarehouse(dbDefaultGdJual, lblNamaGdJual, u"DefaultGdJual"_s, dbKodeSupp);
    });
    keys().bind(Qt::Key_F7, [this] { pickSupplier(); });

    checkOnEnter(dbKodeGol, [this] { return checkGroup(); });
    checkOnEnter(dbKodeSupp, [this] { return checkSupplier(); });
    checkOnEnter(dbDefaultGdBeli, [this] { return checkWarehouse(dbDefaultGdBeli, lblNamaGdBeli, u"DefaultGdBeli"_s); });
    checkOnEnter(dbDefaultGdJual, [this] { return checkWarehouse(dbDefaultGdJual, lblNamaGdJual, u"DefaultGdJual"_s); });
    checkOnEnter(dbSatuan, [this] { return checkBaseUnit(); });
}

void TFMasterBarang::checkOnEnter(QWidget *field, std::function<bool()> check)
{
    // The binding is limited to this one field. A check that passes moves on to the next entry;
    // one that fails has already shown its warning, and the focus is put back so the code can be
    // corrected.
    keys().bind(
        Qt::Key_Return,
        [this, field, check] {
            if (check())
                keys().focusNext();
            else
                field->setFocus();
        },
        field);
}

// --- showing -----------------------------------------------------------------

void TFMasterBarang::FormShow()
{
    // One guard covers all the steps, so a failed read ends the preparation at that point. The
    // form is still usable as far as its record goes, because the constructor has already made an
    // empty one.
    ui::runGuarded([this] {
        refillDivisions();
        gbDefault->setVisible(!app::isOn(app::mainFields().HiddenGdMbarang));
        dbKodeSupp->setVisible(true);
        dbAktif->setVisible(true);

        app::SetupTable setup(app::Dmodul->dbMydac);
        // Kept for the life of this showing: EditKodeBrg offers it as both default warehouses of a
        // new item.
        m_firstWarehouse = store().firstWarehouse();
        const QString mask = setup.text(u"Masking"_s, u"KodeBrg"_s);
        dbKode->setPictureMask(mask);
        // With a mask the entry is as wide as the mask has characters; without one there is no
        // length to go by, so the width is fitted to the content.
        if (mask.isEmpty())
            ui::fitToContent(dbKode);
        else
            ui::fitWidth(dbKode, int(mask.size()));

        const QStringList units = setup.list(u"Satuan"_s);
        // value(0) gives an empty string for an empty list, so missing unit settings lead to a
        // blank default instead of an out-of-range access.
        m_defaultUnit = units.value(0);
        const QStringList kinds = setup.list(u"JenisBrg"_s);
        // Clearing and filling a combo box changes its current text. Without this wrapper such
        // passing values would be written into the record as if the user had entered them.
        m_binder.withoutWriting([&] {
            dbSatuan->clear();
            dbSatuan->addItems(units);
            for (QComboBox *larger : dbsatuan) {
                larger->clear();
                // The larger units are optional, hence the blank item. The base unit list above
                // gets none.
                larger->addItem(QString());
                larger->addItems(units);
            }
            dbJenisBrg->clear();
            dbJenisBrg->addItems(kinds);
            dbJenisBrg->setCurrentIndex(dbJenisBrg->count() > 0 ? 0 : -1);
        });

        dbKode->setFocus();
        // After the lists are filled, because it selects the first kind, and before LoadGudangBrg,
        // because clearing the record would wipe the storage location set there.
        startEmptyRecord();
        LoadGudangBrg();

        // Both conditions are needed: with the setting on, a super user still sees the cost, and
        // with it off everybody does.
        const bool hideCost = app::isOn(app::mainFields().HiddenHrgBeli) && !app::isSuperUser();
        lblHargaAvg->setVisible(!hideCost);
        dbHargaAvg->setVisible(!hideCost);

        // Only these two access codes may edit the area prices. Locking the entries also stops
        // their recalculation, since the handlers from buildPrices test isReadOnly() first.
        const bool areasEditable = app::Dmodul->HakAkses == u"12" || app::Dmodul->HakAkses == u"01";
        for (int k = 0; k < 5; ++k) {
            dbHargaGrosirArea[k]->setReadOnly(!areasEditable);
            dbPersenGrosirArea[k]->setReadOnly(!areasEditable);
            dbHargaMinimArea[k]->setReadOnly(!areasEditable);
        }
    });
}

// Fills the storage locations and selects the first one. With no locations in the settings nothing
// is selected and the record's field stays as it was, so a new item cannot meet the required
// entries of the save.
void TFMasterBarang::LoadGudangBrg()
{
    const QStringList locations = app::SetupTable(app::Dmodul->dbMydac).list(u"GudangBrg"_s);
    m_binder.withoutWriting([&] {
        dbGudangBrg->clear();
        dbGudangBrg->addItems(locations);
        dbGudangBrg->setCurrentIndex(-1);
    });
    if (!locations.isEmpty()) {
        dbGudangBrg->setCurrentIndex(0);
        // Written explicitly, so the record holds the location without depending on the box
        // reporting a change of index.
        dmdData.field(u"GudangBrg"_s).setValue(locations.first());
    }
}

void TFMasterBarang::refillDivisions()
{
    // Read before the list is cleared, since clear() takes the text with it.
    const QString current = dbDivisi->currentText();
    const QStringList divisions = store().divisions(app::Dmodul->dbMydac.params().database);
    m_binder.withoutWriting([&] {
        dbDivisi->clear();
        dbDivisi->addItem(QString());
        dbDivisi->addItems(divisions);
        int index = dbDivisi->findText(current);
        // A division that has left the branch table is added back at the end, so refilling does
        // not silently change the item. An empty text is found as the blank first item and adds
        // nothing.
        if (index < 0) {
            dbDivisi->addItem(current);
            index = dbDivisi->count() - 1;
        }
        dbDivisi->setCurrentIndex(index);
    });
}

void TFMasterBarang::showBaseUnitBehindFactors()
{
    // All three factors count in the same base unit, so the labels get the same text.
    for (QLabel *label : lblSatuanKonv)
        label->setText(dbSatuan->currentText());
}

// --- working record and controls -----------------------------------------------

void TFMasterBarang::startEmptyRecord()
{
    // Forgetting the loaded code comes first: from here on a save of an existing code is refused
    // until a row is loaded again. dbKode itself is left alone, because EditKodeBrg calls this
    // while the typed code is still needed; callers who want it empty clear it themselves.
    m_loadedCode.clear();
    dmdData.clear();
    dmdData.append();
    // Bound entries take their values from the fresh record here. The unbound ones are reset one
    // by one below, so a new unbound entry has to be added there.
    m_binder.showAll();
    // The entries outside the working record start empty too, so that
    // nothing of the item shown before stays for the next one to save.
    for (QLabel *name : {lblNamaGol, lblNamaSupp, lblNamaGdBeli, lblNamaGdJual})
        name->clear();
    for (QLineEdit *code : {dbKodeSupp, dbDefaultGdBeli, dbDefaultGdJual})
        code->clear();
    dbJenisBrg->setCurrentIndex(dbJenisBrg->count() > 0 ? 0 : -1);
    dbAktif->setChecked(true);
}

// Returns true when the value was refused, after warning and moving the focus to the entry. With a
// width of 10, ten characters pass and eleven are refused.
bool TFMasterBarang::refuseTooLong(QWidget *entry, const QString &caption, const QString &value, const QString &column)
{
    const int width = itemTable().size(column);
    // A width of zero or less means there is no limit to test against, so the value passes.
    if (width <= 0 || value.size() <= width)
        return false;
    ui::Dialogs::warning(caption + u' ' + value + u" Terlalu Panjang, Maksimal "_s + QString::number(width)
                         + u" Karakter ..!"_s);
    entry->setFocus(Qt::OtherFocusReason);
    return true;
}

Amount TFMasterBarang::amount(const QString &field)
{
    db::Field f = dmdData.field(field);
    // An empty field is passed on as "no amount" and not as zero, so the margin rules can tell a
    // missing cost from a cost of 0.
    if (f.isNull())
        return std::nullopt;
    return f.asCurrency();
}

void TFMasterBarang::setAmount(const QString &field, db::Currency value)
{
    dmdData.field(field).setValue(value);
}

// --- price and margin rules --------------------------------------------------------

void TFMasterBarang::recomputeMargins(bool retail, bool grosir)
{
    // The flags choose which margins are rewritten, and each chosen margin is overwritten whatever
    // the rule returns. The area margins are not touched here.
    const Amount cost = amount(u"HargaAvg"_s);
    if (retail)
        setAmount(u"PersenRetail"_s, marginRecomputed(cost, amount(u"HargaRetail"_s)));
    if (grosir)
        setAmount(u"PersenGrosir"_s, marginRecomputed(cost, amount(u"HargaGrosir"_s)));
}

void TFMasterBarang::marginFromPrice(const QString &price, const QString &margin)
{
    // The rule may give no result; the margin then keeps its earlier value.
    if (const auto m = marginAfterPriceEdit(amount(u"HargaAvg"_s), amount(price)))
        setAmount(margin, *m);
}

void TFMasterBarang::priceFromMarginField(const QString &margin, const QString &price)
{
    // The counterpart of marginFromPrice, but unconditional: the price is replaced by whatever the
    // rule gives for the current cost and margin.
    setAmount(price, priceFromMargin(amount(u"HargaAvg"_s), amount(margin)));
}

// --- loading -------------------------------------------------------------------

void TFMasterBarang::EditKodeBrg()
{
    const QString code = dbKode->text();
    if (code.isEmpty())
        return;
    // Looked up before the form is emptied, so a read that fails leaves the entries as they were.
    const std::optional<LoadedItem> found = store().find(code);
    startEmptyRecord();

    if (!found) {
        // An unknown code starts a new item. m_loadedCode stays empty, so if somebody else stores
        // this code before the save, the save refuses to overwrite it.
        dmdData.field(u"KodeBrg"_s).setValue(code);
        dmdData.field(u"KodeGol"_s).clear();
        lblNamaGol->clear();
        dbKodeSupp->clear();
        lblNamaSupp->clear();
        dmdData.field(u"KodeSupp"_s).clear();
        // findText gives -1 for a default unit that is not in the list, which leaves the box
        // without a selection. The text then differs from the default and is typed in instead.
        dbSatuan->setCurrentIndex(dbSatuan->findText(m_defaultUnit));
        if (dbSatuan->currentText() != m_defaultUnit)
            dbSatuan->setEditText(m_defaultUnit);
        dmdData.field(u"Satuan"_s).setValue(m_defaultUnit);
        dmdData.field(u"Kondisi"_s).setValue(QString());
        // A warehouse whose code the item's columns cannot hold is no
        // default: cut, it would name a warehouse that does not exist.
        const int width = std::min(itemTable().size(u"DefaultGdBeli"_s), itemTable().size(u"DefaultGdJual"_s));
        // The narrower of the two columns decides, because one code goes into both. With widths 5
        // and 8 a code of six characters is dropped together with its name; with a width of 0 the
        // code is taken as it is.
        const CodeName first = width > 0 && m_firstWarehouse.code.size() > width ? CodeName{} : m_firstWarehouse;
        dbDefaultGdBeli->setText(first.code);
        lblNamaGdBeli->setText(first.name);
        dbDefaultGdJual->setText(first.code);
        lblNamaGdJual->setText(first.name);
        dmdData.field(u"DefaultGdBeli"_s).setValue(first.code);
        dmdData.field(u"DefaultGdJual"_s).setValue(first.code);
        // Set to zero instead of left empty, so amount() returns a value for them and the price
        // rules have a cost to work with.
        for (const char *zero : {"Berat", "HargaRetail", "HargaGrosir", "HargaAvg"})
            setAmount(QString::fromLatin1(zero), db::Currency{});
        for (const char *zero : {"StockMin", "StockMax", "RestockLokal", "RestockImport"})
            dmdData.field(QString::fromLatin1(zero)).setValue(QVariant(0));
        dmdData.field(u"DivisiBrg"_s).setValue(QString());
        setAmount(u"PersenMinim"_s, newItemMinimumMargin());
        // A new entry starts at the first storage location, as the settings
        // row order says; without it the save would refuse the item.
        if (dbGudangBrg->count() > 0)
            dmdData.field(u"GudangBrg"_s).setValue(dbGudangBrg->itemText(0));
        return;
    }

    // The form has already been emptied at this point. After "No" the typed code stays but no row
    // is loaded, so a save of that code is refused.
    if (!ui::Dialogs::confirm(u"Edit Barang "_s + code + u"..?"_s))
        return;

    const ItemRecord &item = found->item;
    copyToWorkingRecord(item, dmdData);
    // Takes the spelling of the stored row, not the typed one: after typing "ab1" for a row "AB1"
    // this holds "AB1", and the save writes under that code.
    m_loadedCode = item.KodeBrg;
    lblNamaGol->setText(found->NamaGol);
    dbKodeSupp->setText(item.KodeSupp);
    lblNamaSupp->setText(found->NamaSupp);
    dbDefaultGdBeli->setText(item.DefaultGdBeli);
    lblNamaGdBeli->setText(found->NamaGdBeli);
    dbDefaultGdJual->setText(item.DefaultGdJual);
    lblNamaGdJual->setText(found->NamaGdJual);
    // Three cases follow: a kind in the list is selected, a stored kind missing from the settings
    // is added so that the next save keeps it, and an empty kind selects nothing. An added kind
    // stays in the list until FormShow fills it again.
    const int kind = item.JenisBrg.isEmpty() ? -1 : dbJenisBrg->findText(item.JenisBrg);
    if (kind >= 0) {
        dbJenisBrg->setCurrentIndex(kind);
    } else if (!item.JenisBrg.isEmpty()) {
        dbJenisBrg->addItem(item.JenisBrg);
        dbJenisBrg->setCurrentIndex(dbJenisBrg->count() - 1);
    } else {
        // No kind stored: none shown, and none written by the next save.
        dbJenisBrg->setCurrentIndex(-1);
    }
    // Only an exact "Y" counts as active; "N" and an empty flag both clear the box.
    dbAktif->setChecked(item.Aktif == u"Y");
    // The retail and default margins are worked out anew from the stored cost and prices, so a
    // cost that changed since the last save shows in them. The area margins keep their stored
    // values.
    recomputeMargins(true, true);
    showBaseUnitBehindFactors();
    dbNamaBrg->setFocus(Qt::OtherFocusReason);
}

// --- field checks ----------------------------------------------------------------

bool TFMasterBarang::checkGroup()
{
    // An empty code gets no way round the lookup, unlike the supplier and the warehouses, because
    // the group is a required entry.
    const QString code = dbKodeGol->text();
    const std::optional<QString> name = store().activeGroupName(code);
    // The test is for a missing result, not for an empty name: a group that exists without a name
    // is accepted and shows a blank label.
    if (!name) {
        ui::Dialogs::warning(u"Kode Group Barang "_s + code + u" Tidak Ada ..!"_s);
        return false;
    }
    dmdData.field(u"KodeGol"_s).setValue(code);
    lblNamaGol->setText(*name);
    return true;
}

bool TFMasterBarang::checkSupplier()
{
    const QString code = dbKodeSupp->text();
    if (code.isEmpty()) {
        // The supplier is optional: an emptied field removes it.
        dmdData.field(u"KodeSupp"_s).setValue(QString());
        lblNamaSupp->clear();
        return true;
    }
    // Record and label change only after the code was found; on failure the caller is told to put
    // the focus back.
    const std::optional<QString> name = store().activeSupplierName(code);
    if (!name) {
        ui::Dialogs::warning(u"Kode Supplier "_s + code + u" Tidak Ada ..!"_s);
        return false;
    }
    dmdData.field(u"KodeSupp"_s).setValue(code);
    lblNamaSupp->setText(*name);
    return true;
}

// Serves both default warehouses; `field` says which of the two columns is written. An empty entry
// is allowed and clears the column and the name.
bool TFMasterBarang::checkWarehouse(QLineEdit *edit, QLabel *name, const QString &field)
{
    const QString code = edit->text();
    if (code.isEmpty()) {
        dmdData.field(field).setValue(QString());
        name->clear();
        return true;
    }
    const std::optional<QString> found = store().activeWarehouseName(code);
    if (!found) {
        ui::Dialogs::warning(u"Kode Gudang "_s + code + u" Tidak Ada ..!"_s);
        return false;
    }
    dmdData.field(field).setValue(code);
    name->setText(*found);
    return true;
}

bool TFMasterBarang::checkBaseUnit()
{
    const QString unit = dbSatuan->currentText();
    // Tested against the settings as they are now, not against the items in the box, which were
    // read when the form was shown.
    if (!app::SetupTable(app::Dmodul->dbMydac).contains(u"Satuan"_s, unit)) {
        ui::Dialogs::warning(u"Kode Satuan "_s + unit + u" Tidak Ada ..!"_s);
        return false;
    }
    dmdData.field(u"Satuan"_s).setValue(unit);
    return true;
}

bool TFMasterBarang::refuseWithoutCode()
{
    // Returns true when the action must stop. The pick lists call it first, because what they
    // choose would otherwise go into a record that belongs to no item yet.
    if (!dbKode->text().isEmpty())
        return false;
    ui::Dialogs::warning(u"Isi Kode Barang Dulu ..!"_s);
    dbKode->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- pick lists --------------------------------------------------------------------

void TFMasterBarang::pickItem()
{
    TFlistBarang list(this);
    list.showModal();
    const QString chosen = list.KodeBrg;
    if (chosen.isEmpty())
        return;
    // Has to be read before the focus moves. If the code entry has the focus, moving on to the
    // name triggers its leave handler, which requests the lookup; from any other entry that
    // handler does not run, so the request is made here.
    const bool inCode = dbKode->hasFocus();
    dbKode->setText(chosen);
    dbNamaBrg->setFocus(Qt::TabFocusReason);
    if (!inCode)
        m_codeLeave.request();
}

void TFMasterBarang::pickGroup()
{
    if (refuseWithoutCode())
        return;
    TFlistGolongan list(this);
    // Limits the list to active groups, matching checkGroup, which accepts no others.
    list.AktifSaja = true;
    list.showModal();
    const QString chosen = list.KodeGol;
    if (chosen.isEmpty())
        return;
    // The group entry is bound, so the choice goes in through the record, and checkGroup then
    // reads it back from the entry.
    dmdData.field(u"KodeGol"_s).setValue(chosen);
    if (checkGroup())
        dbJenisBrg->setFocus(Qt::TabFocusReason);
    else
        dbKodeGol->setFocus(Qt::OtherFocusReason);
}

void TFMasterBarang::pickWarehouse(QLineEdit *edit, QLabel *name, const QString &field, QWidget *next)
{
    if (refuseWithoutCode())
        return;
    TFlistGudang list(this);
    list.AktifSaja = true;
    list.showModal();
    const QString chosen = list.KodeGd;
    if (chosen.isEmpty())
        return;
    // The entry would cut a longer code to one of another warehouse.
    if (refuseTooLong(edit, u"Kode Gudang"_s, chosen, field))
        return;
    // This entry is not bound: the text is set first, and checkWarehouse writes it into the record
    // if the code is active.
    edit->setText(chosen);
    if (checkWarehouse(edit, name, field))
        next->setFocus(Qt::TabFocusReason);
    else
        edit->setFocus(Qt::OtherFocusReason);
}

void TFMasterBarang::pickSupplier()
{
    if (refuseWithoutCode())
        return;
    TFlistSupplier list(this);
    list.AktifSaja = true;
    list.showModal();
    const QString chosen = list.KodeSupp;
    if (chosen.isEmpty())
        return;
    // As with the warehouses, the text is only a candidate until checkSupplier has found it and
    // written it into the record.
    dbKodeSupp->setText(chosen);
    if (checkSupplier())
        dbAktif->setFocus(Qt::TabFocusReason);
    else
        dbKodeSupp->setFocus(Qt::OtherFocusReason);
}

// --- saving and deleting -------------------------------------------------------------

void TFMasterBarang::btnSimpanClick()
{
    // F9 can be pressed while an entry is still being edited, so the entries are committed before
    // the record is read. The record is posted and then opened again, which leaves it editable if
    // one of the checks below sends the user back.
    m_binder.commitAll();
    dmdData.post();
    dmdData.edit();

    ItemRecord item = fromWorkingRecord(dmdData);
    // The code is not bound, and the unit boxes accept typed text, so these values are taken from
    // what the controls show.
    item.KodeBrg = dbKode->text();
    item.Satuan = dbSatuan->currentText();
    for (int k = 0; k < 3; ++k)
        item.SatuanBesar[size_t(k)] = dbsatuan[k]->currentText();
    if (!hasRequiredEntries(item)) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap uvo* ..!"_s);
        // The focus goes to the first entry missing.
        const std::pair<const QString &, QWidget *> required[] = {
            {item.KodeBrg, dbKode}, {item.NamaBrg, dbNamaBrg}, {item.KodeGol, dbKodeGol}, {item.GudangBrg, dbGudangBrg}};
        // Goes through the entries in their order on the form: with both the name and the storage
        // location empty, the focus goes to the name.
        for (const auto &[value, entry] : required) {
            if (value.isEmpty()) {
                entry->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    }
    // Values from the settings lists, or kept from a stored row, that their
    // column cannot hold are refused rather than stored cut.
    {
        // item.JenisBrg is filled only after all checks have passed, so the length test reads the
        // box.
        const QString kind = dbJenisBrg->currentText();
        // Ties a value to its entry, the caption for the warning and the column whose width limits
        // it. A text field newly added to the save needs a line in the table below as well.
        struct Entry {
            QWidget *entry;
            const char *caption;
            QString value;
            const char *column;
        };
        const Entry entries[] = {
            {dbKode, "Kode Barang", item.KodeBrg, "KodeBrg"},
            {dbNamaBrg, "Nama Barang", item.NamaBrg, "NamaBrg"},
            {dbKodeGol, "Kode Group Barang", item.KodeGol, "KodeGol"},
            {dbDivisi, "Departemen", item.DivisiBrg, "DivisiBrg"},
            {dbJenisBrg, "Jenis Barang", kind, "JenisBrg"},
            {dbKondisi, "Kondisi", item.Kondisi, "Kondisi"},
            {dbGudangBrg, "Gudang Barang", item.GudangBrg, "GudangBrg"},
            {dbSatuan, "Satuan", item.Satuan, "Satuan"},
            {dbsatuan[0], "Satuan", item.SatuanBesar[0], "Satuan1"},
            {dbsatuan[1], "Satuan", item.SatuanBesar[1], "Satuan2"},
            {dbsatuan[2], "Satuan", item.SatuanBesar[2], "Satuan3"},
            {dbDefaultGdBeli, "Kode Gudang", item.DefaultGdBeli, "DefaultGdBeli"},
            {dbDefaultGdJual, "Kode Gudang", item.DefaultGdJual, "DefaultGdJual"},
            {dbKodeSupp, "Kode Supplier", item.KodeSupp, "KodeSupp"},
            {dbKeterangan, "Keterangan", item.Keterangan, "Keterangan"},
        };
        // Stops at the first value that is too long, so each attempt shows one warning with the
        // focus on the entry it speaks of.
        for (const Entry &e : entries)
            if (refuseTooLong(e.entry, QString::fromUtf8(e.caption), e.value, QString::fromLatin1(e.column)))
                return;
    }

    ItemStore items = store();
    // Decides three things below: whether the loaded code must match, which question is asked, and
    // whether the store rewrites a row or adds one.
    const bool existing = items.exists(item.KodeBrg);
    // A stored item is only rewritten from entries that were loaded from
    // it: after "No" to the load question, or when someone else stored the
    // code meanwhile, the form holds no copy of that row and its save
    // would wipe it.
    if (existing && !sameCode(m_loadedCode, item.KodeBrg)) {
        ui::Dialogs::warning(u"Kode Barang "_s + item.KodeBrg
                             + u" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s);
        dbKode->setFocus(Qt::OtherFocusReason);
        return;
    }
    item.JenisBrg = dbJenisBrg->currentText();
    item.Aktif = dbAktif->isChecked() ? u"Y"_s : u"N"_s;
    // The kind and the active flag are not bound, so they are copied into the record too; it then
    // agrees with what is being saved if the entries stay for another try.
    dmdData.field(u"JenisBrg"_s).setValue(item.JenisBrg);
    dmdData.field(u"Aktif"_s).setValue(item.Aktif);

    const QString question = existing ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s;
    if (existing)
        item.KodeBrg = m_loadedCode; // the stored row keeps its spelling
    // A save that fails stores nothing: the error goes to the guard and
    // the entries stay for another try.
    if (ui::Dialogs::confirm(question))
        items.save(item, existing);
    // Reached after either answer, so "No" also empties the form. An error from the save skips it.
    clearAfterSaveOrDelete(true);
}

// `clearCode` is true after the save question and false after a delete, where the deleted code
// stays in its entry.
void TFMasterBarang::clearAfterSaveOrDelete(bool clearCode)
{
    // The focus moves first, so the handler of the entry being left still works on the old record
    // and cannot write into the new one.
    dbKode->setFocus(Qt::OtherFocusReason);
    startEmptyRecord();
    if (clearCode) {
        dbKode->clear();
        dmdData.field(u"KodeGol"_s).clear();
        lblNamaGol->clear();
    }
    // The fresh record has no storage location, so the first one is selected again, as when the
    // form was shown.
    LoadGudangBrg();
}

void TFMasterBarang::btnHapusClick()
{
    // Taken from the entry and named in the question, so the user sees which code is about to be
    // removed. If the removal fails, the form is not cleared.
    const QString code = dbKode->text();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Master Barang '"_s + code + u"'..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    store().remove(code);
    clearAfterSaveOrDelete(false);
}

void TFMasterBarang::btnCetakClick()
{
    TFPrintMasterBarang dialog(this);
    dialog.showModal();
}

void TFMasterBarang::btnImportClick()
{
    // Rows are only appended: an existing code is refused, never updated, and
    // an imported item gets its opening-stock row when it is first saved here.
    dataexport::ImportSettings settings;
    settings.table = u"tm_barang"_s;
    // The retail and default margins are not among the columns; EditKodeBrg works them out from
    // cost and price when the item is opened.
    settings.columns = {
        u"KodeBrg"_s, u"NamaBrg"_s, u"KodeGol"_s,
        u"HargaRetail"_s, u"HargaGrosir"_s, u"HargaAvg"_s,
        u"HargaSet1"_s, u"HargaSet2"_s, u"HargaSet3"_s,
        u"StockMin"_s, u"StockMax"_s, u"Aktif"_s,
        u"DefaultGDBeli"_s, u"DefaultGDJual"_s, u"Satuan"_s,
        u"Konv1"_s, u"Satuan1"_s, u"Konv2"_s,
        u"Satuan2"_s, u"Konv3"_s, u"Satuan3"_s,
        u"HargaAvg1"_s, u"HargaAvg2"_s, u"HargaAvg3"_s,
    };
    // A row needs only its code. Other entries the form insists on, such as name and group, may be
    // missing and are asked for when the item is saved here.
    settings.required = {u"KodeBrg"_s};
    settings.batchSize = 10;
    settings.errorLogFolder = app::runFolder();
    dataexport::runImport(app::Dmodul->dbMydac, settings, this);
}

void TFMasterBarang::btnExportClick()
{
    // A query shared across the application, which may still be open from another use, so it is
    // closed before the new statement is opened. It stays in use by the dialog until showModal()
    // returns.
    db::Query &query = app::Dmodul->QryUmum;
    query.close();
    query.open(u"Select * from tm_barang"_s);
    dataexport::ExportDialog dialog(query, this);
    dialog.showModal();
}

void TFMasterBarang::btnKeluarClick()
{
    closeForm();
}

} // namespace masterdata
