/*
 * Shows items with their stock rows and lets the user gather several of them into a basket, the
 * dataset dmdAmbil, which may already hold the caller's lines. FormShow picks the warehouse and
 * the first order, copies the basket's codes into m_inBasket and runs the list. Each run goes
 * through QListBeforeOpen, which turns the check boxes, search text, filter and order into an
 * ItemStockRows and has prepareItemStockRows set up the query. GridlistSpace adds or removes the
 * current row's item, and m_inBasket has to follow dmdAmbil there, because the row style reads the
 * set and not the dataset.
 */
#include "masterdata/ListBarangAmbil.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "masterdata/ItemStockRows.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowStyles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// The fields kodegd, stockakhir, StockPO and StockMinPO are aliases given in QListBeforeOpen and
// are also known to stockValue, so a rename has to reach all three places. FormShow finds HargaAvg
// by its exact spelling.
const PickListDescription kBarangAmbil{
    .objectName = u"FlistBarangAmbil"_s,
    .caption = u"List Barang"_s,
    .columns = {{u"KodeBrg"_s, u"KODE"_s, 14},
                {u"NamaBrg"_s, u"NAMA"_s, 36},
                {u"kodegd"_s, u"KODE / GD"_s, 6},
                {u"stockakhir"_s, u"Stock Real"_s, 10, u"#,##0.00"_s},
                {u"StockPO"_s, u"Jml SO"_s, 10, u"#,##0.00"_s},
                {u"StockMinPO"_s, u"StockReal - Jml SO"_s, 12, u"#,##0.00"_s},
                {u"KodeGol"_s, u"KodeGol"_s, 8},
                {u"Satuan"_s, u"SATUAN"_s, 6},
                ui::Column(u"HargaGrosir"_s, u"GROSIR"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                ui::Column(u"HargaRetail"_s, u"RETAIL"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                ui::Column(u"HargaAvg"_s, u"BELI"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                ui::Column(u"HargaAVGProd"_s, u"HPP PRODUKSI"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                {u"JenisBrg"_s, u"JENIS BARANG"_s, 10},
                {u"Aktif"_s, u"AKTIF"_s, 5}},
    .frozenColumns = 1,
    .orderSetting = u"listBarang"_s,
};

// A column expression and not a warehouse code: it goes into the statement as text, whereas a real
// code is bound as :Gudang.
const QString kEachItemsSalesWarehouse = u"a.DefaultGdJual"_s;

// The values of the stock row, by their column name; empty for a column of
// the item. `s` is the stock row's alias.
QString stockValue(const QString &column, const QString &s)
{
    const QString c = column.toLower();
    if (c == u"stockakhir")
        return u"IFNULL(%1.StockAkhir, 0)"_s.arg(s);
    if (c == u"stockpo")
        return u"IFNULL(%1.StockPO, 0)"_s.arg(s);
    if (c == u"stockminpo")
        return u"(IFNULL(%1.StockAkhir, 0) - IFNULL(%1.StockPO, 0))"_s.arg(s);
    if (c == u"kodegd")
        return s + u".KodeGd"_s;
    return {};
}

} // namespace

// The result is a multiple of 100. A cost of 12,345 gives 135,795, then 136,000, then 13,600. Ties
// go to the even thousand before the division: 12,500 gives 137,500 and so 13,800, while 11,500
// gives 126,500 and so 12,600. A very small cost such as 40 gives 440 and ends at 0.
db::Currency TFlistBarangAmbil::hargaMinim(db::Currency hargaAvg)
{
    // 1.1 times the cost in hundreds is 11 times it in thousands, which is
    // exact in the currency type: no floating-point product moves a half
    // hundred off its tie.
    return (hargaAvg * std::int64_t(11)).rounded(-3, db::RoundMode::HalfEven) / std::int64_t(10);
}

TFlistBarangAmbil::TFlistBarangAmbil(QWidget *parent)
    : ItemChoiceList(parent, kBarangAmbil, u"tmp_listbarangambil_"_s)
{
    dmdAmbil.addField(u"KodeBrg"_s, db::FieldType::String);
    dmdAmbil.addField(u"NamaBrg"_s, db::FieldType::String);
    dmdAmbil.addField(u"Jml"_s, db::FieldType::Currency);
    dmdAmbil.addField(u"Satuan"_s, db::FieldType::String);
    dmdAmbil.addField(u"Konv"_s, db::FieldType::Currency);
    dmdAmbil.addField(u"HargaAVG"_s, db::FieldType::Currency);
    dmdAmbil.addField(u"HargaMinim"_s, db::FieldType::Currency);
    dmdAmbil.addField(u"PersenMinim"_s, db::FieldType::Currency);
    dmdAmbil.addField(u"Berat"_s, db::FieldType::Currency);

    keys().bind(Qt::Key_Space, [this] { GridlistSpace(); }, Gridlist);

    // Inactive items as in every list; the basket's items in bold.
    m_inactive = ui::inactiveRows(u"Aktif"_s);
    // Has to follow the assignment of m_inactive, which the row style calls.
    restyle();
}

TFlistBarangAmbil::~TFlistBarangAmbil() = default;

// The style starts from the inactive look and adds bold, so an inactive item in the basket shows
// both. The set is read through this whenever a row is styled, not copied here.
void TFlistBarangAmbil::restyle()
{
    Gridlist->setRowStyle([this](const db::Dataset &rows, int row) {
        ui::RowStyle style = m_inactive(rows, row);
        const int code = rows.fieldIndex(u"KodeBrg"_s);
        style.bold = code >= 0 && m_inBasket.contains(db::values::toString(rows.cell(row, code)));
        return style;
    });
}

void TFlistBarangAmbil::FormShow()
{
    if (app::isOn(app::mainFields().HiddenHrgBeli) && !app::isSuperUser()) {
        std::vector<ui::Column> columns = Gridlist->columns();
        // Only the grid loses the column; the statement still selects a.*, so GridlistSpace can go
        // on reading HargaAvg for the basket.
        std::erase_if(columns, [](const ui::Column &c) { return c.field == u"HargaAvg"; });
        Gridlist->setColumns(std::move(columns));
    }
    dbcari->setFocus();

    m_orderColumn = defaultListOrder(description().orderSetting);
    m_lastClicked.clear();

    // A PC of GD01 lists that warehouse's stock; any other PC lists each item in its own default
    // sales warehouse. The hidden box still counts, as QListBeforeOpen reads its state.
    if (app::mainFields().KodeGD == u"GD01") {
        m_warehouse = u"GD01"_s;
        cbGudang->hide();
        cbGudang->setText(u"Stock semua gudang "_s);
    } else {
        m_warehouse = kEachItemsSalesWarehouse;
    }

    // The caller's own lines come in ticked.
    m_inBasket.clear();
    // A code that occurs on two lines is one entry in the set, which is why GridlistSpace looks
    // for a second line after a removal.
    for (int r = 0; r < dmdAmbil.recordCount(); ++r)
        m_inBasket.insert(db::values::toString(dmdAmbil.cell(r, dmdAmbil.fieldIndex(u"KodeBrg"_s))));
    restyle();

    runList();
}

void TFlistBarangAmbil::QListBeforeOpen()
{
    // A call with the column clicked last flips the direction, so this method must run just once
    // for each display of the list.
    if (m_orderColumn.compare(m_lastClicked, Qt::CaseInsensitive) != 0)
        m_descending = false;
    else
        m_descending = !m_descending;

    const bool eachItemsOwn = m_warehouse == kEachItemsSalesWarehouse;
    const QString warehouse = eachItemsOwn ? kEachItemsSalesWarehouse : u":Gudang"_s;

    ItemStockRows list;
    list.columns = u"a.*, b.KodeGd AS kodegd, IFNULL(b.StockAkhir, 0) AS stockakhir, IFNULL(b.StockPO, 0) AS StockPO,\n"
                   "  IFNULL(b.StockAkhir, 0) - IFNULL(b.StockPO, 0) AS StockMinPO"_s;
    // Without "Stock Akhir > 0" only the stock rows of the warehouse, whatever
    // their stock; with both boxes those above zero there; with "Stock Akhir
    // > 0" alone the rows above zero in every warehouse.
    if (!cbStock->isChecked()) {
        list.stockCondition = u"%1.KodeGd = "_s + warehouse;
        list.oneRowPerItem = true;
    } else if (cbGudang->isChecked()) {
        list.stockCondition = u"%1.KodeGd = "_s + warehouse + u" AND %1.StockAkhir > 0"_s;
        list.oneRowPerItem = true;
    } else {
        // An item can come more than once here: with 5 in one warehouse and 3 in another it has
        // two rows, so oneRowPerItem is not set.
        list.stockCondition = u"%1.StockAkhir > 0"_s;
    }

    const QString search = dbcari->text();
    if (!search.isEmpty())
        list.itemConditions += u"  AND a.NamaBrg LIKE :Cari\n"_s;
    // An empty or null Divisi lets the items of all divisions through.
    list.itemConditions += u"  AND (a.DivisiBrg = :Divisi OR IFNULL(:Divisi, '') = '')\n"_s;
    if (cbAktif->isChecked())
        list.itemConditions += u"  AND a.Aktif = 'Y'\n"_s;

    // The "Filter" condition: on the stock row for its columns, else on the item.
    QStringList filterValues;
    const QString filterColumn = orderColumnOf(filter().column);
    if (!filterColumn.isEmpty()) {
        // Passing "%1" as the alias leaves the placeholder in the text, so this condition has the
        // same form as the stock conditions above.
        const QString onStock = stockValue(filterColumn, u"%1"_s);
        if (!onStock.isEmpty()) {
            const QString condition = filterCondition(onStock, filterValues);
            if (!condition.isEmpty())
                list.stockCondition += u" AND "_s + condition;
        } else {
            const QString condition = filterCondition(u"a."_s + db::quoteIdentifier(filterColumn), filterValues);
            if (!condition.isEmpty())
                list.itemConditions += u"  AND "_s + condition + u'\n';
        }
    }

    const QString orderColumn = orderColumnOf(m_orderColumn);
    list.descending = m_descending && !orderColumn.isEmpty();
    const QString onStock = stockValue(orderColumn, u"b"_s);
    // Must be tested before onStock, which is also filled for kodegd. With a bound warehouse every
    // row has the same code, so no order is needed; otherwise the stock condition makes b.KodeGd
    // equal to the item's own column.
    if (orderColumn.compare(u"kodegd", Qt::CaseInsensitive) == 0 && list.oneRowPerItem) {
        // One stock row per item in a warehouse the item or the box fixes.
        list.order = eachItemsOwn ? kEachItemsSalesWarehouse : QString();
    } else if (!onStock.isEmpty()) {
        list.order = onStock;
        list.rowOrder = true;
    } else if (!orderColumn.isEmpty() && orderColumn != u"KodeBrg") {
        list.order = u"a."_s + db::quoteIdentifier(orderColumn);
    }

    // Captures the local search text and filter values by reference, so it may not be called after
    // this method returns. :Gudang is bound only when the statement contains it.
    list.bind = [&](db::Query &q) {
        if (!search.isEmpty())
            q.bind(u"Cari"_s, QString(u'%' + search + u'%'));
        q.bind(u"Divisi"_s, Divisi);
        if (!eachItemsOwn)
            q.bind(u"Gudang"_s, m_warehouse);
        ListFilter::bind(q, filterValues);
    };
    // The flag is only ever set here, so it stays true when a later run returns false.
    if (prepareItemStockRows(list, app::Dmodul->dbMydac, *m_rows, m_sortTable, *QList))
        m_numbered = true;
}

void TFlistBarangAmbil::runList()
{
    // If building the statement fails, the list is not opened and the grid keeps its former sort
    // mark.
    if (ui::runGuarded([this] { QListBeforeOpen(); }) && openList())
        Gridlist->setSortState(orderColumnOf(m_orderColumn), m_descending);
}

// Works as a switch on the current row: an item already in the basket loses one line, any other
// gains one. Without an active basket or a current row it does nothing.
void TFlistBarangAmbil::GridlistSpace()
{
    if (!dmdAmbil.isActive() || shownRows().recNo() < 0)
        return;
    const QString code = rowText(u"KodeBrg"_s);
    if (dmdAmbil.locate(u"KodeBrg"_s, code, {.caseSensitive = true})) {
        dmdAmbil.remove();
        // With two lines of the item, the first press removes one and the code goes back into the
        // set, so the row stays bold until the second press.
        m_inBasket.remove(code);
        // The same item may be in the basket twice (the caller's lines).
        if (dmdAmbil.locate(u"KodeBrg"_s, code, {.caseSensitive = true}))
            m_inBasket.insert(code);
    } else {
        const db::Currency average = db::values::toCurrency(rowValue(u"HargaAvg"_s));
        dmdAmbil.append();
        dmdAmbil.field(u"KodeBrg"_s).setValue(code);
        dmdAmbil.field(u"NamaBrg"_s).setValue(rowText(u"NamaBrg"_s));
        // A new line starts with a quantity and a Konv of 1, in the unit the list shows.
        dmdAmbil.field(u"Jml"_s).setValue(QVariant::fromValue(db::Currency::fromInteger(1)));
        dmdAmbil.field(u"Satuan"_s).setValue(rowText(u"Satuan"_s));
        dmdAmbil.field(u"Konv"_s).setValue(QVariant::fromValue(db::Currency::fromInteger(1)));
        dmdAmbil.field(u"HargaAVG"_s).setValue(QVariant::fromValue(average));
        // Worked out from the cost in the listed row, which is not read again from the table.
        dmdAmbil.field(u"HargaMinim"_s).setValue(QVariant::fromValue(hargaMinim(average)));
        dmdAmbil.field(u"PersenMinim"_s)
            .setValue(QVariant::fromValue(db::values::toCurrency(rowValue(u"PersenMinim"_s))));
        dmdAmbil.field(u"Berat"_s).setValue(QVariant::fromValue(db::values::toCurrency(rowValue(u"Berat"_s))));
        dmdAmbil.post();
        m_inBasket.insert(code);
    }
    restyle();
}

} // namespace masterdata
