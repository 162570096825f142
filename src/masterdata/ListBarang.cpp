#include "masterdata/ListBarang.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const QString kEachItemsSalesWarehouse = u"a.defaultgdjual"_s;

// The warehouse code inside a quoted FilterGudang ("'GD01'" or "\"GD01\"");
// callers quote it as the stock forms always did, but it reaches the server
// as a bound value.
QString unquotedWarehouse(const QString &filter)
{
    QString code = filter.trimmed();
    if (code.size() >= 2 && (code.front() == u'\'' || code.front() == u'"') && code.back() == code.front()) {
        const QChar quote = code.front();
        code = code.mid(1, code.size() - 2);
        code.replace(QString(2, quote), QString(quote));
    }
    return code;
}

const PickListDescription kBarang{
    .objectName = u"FlistBarang"_s,
    .caption = u"List Barang"_s,
    .columns = {{u"KodeBrg"_s, u"KODE"_s, 14},
                {u"NamaBrg"_s, u"NAMA"_s, 36},
                {u"stockakhir"_s, u"Stock"_s, 10, u"#,##0.00"_s},
                {u"StockPOBeli"_s, u"JmlPO"_s, 10, u"#,##0.00"_s},
                {u"StockPlusPO"_s, u"Stock+ / Jml PO"_s, 10, u"#,##0.00"_s},
                {u"StockPO"_s, u"Jml SO"_s, 10, u"#,##0.00"_s},
                {u"StockMinPO"_s, u"Stock- / Jml SO"_s, 10, u"#,##0.00"_s},
                {u"Satuan"_s, u"SAT"_s, 6},
                {u"Berat"_s, u"Berat"_s, 8, u"#,##0.00"_s},
                ui::Column(u"HargaGrosir"_s, u"JUAL"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                ui::Column(u"HargaRetail"_s, u"RETAIL"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                ui::Column(u"HargaAvg"_s, u"BELI"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                ui::Column(u"HargaAVGProd"_s, u"HPP PRODUKSI"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
                {u"JenisBrg"_s, u"JENIS BARANG"_s, 10},
                {u"KodeGol"_s, u"KodeGol"_s, 8},
                {u"kodegd"_s, u"KODE / GD"_s, 6},
                {u"Aktif"_s, u"AKTIF"_s, 5}},
    .frozenColumns = 1,
    .orderSetting = u"ListBarang"_s,
};

} // namespace

TFlistBarang::TFlistBarang(QWidget *parent)
    : ItemChoiceList(parent, kBarang, u"tmp_listbarang_"_s)
{
    bindChosen(Dipilih);
}

TFlistBarang::~TFlistBarang() = default;

void TFlistBarang::FormShow()
{
    if (app::isOn(app::mainFields().HiddenHrgBeli) && !app::isSuperUser() && app::Dmodul->HakAkses != u"22") {
        std::vector<ui::Column> columns = Gridlist->columns();
        std::erase_if(columns, [](const ui::Column &c) { return c.field == u"HargaAvg"; });
        Gridlist->setColumns(std::move(columns));
    }
    dbcari->setFocus();

    m_defaultOrder = defaultListOrder(description().orderSetting);
    m_orderColumn = m_defaultOrder;
    m_lastClicked.clear();

    // The warehouse a document hands over is the one its lines move; this
    // PC's own warehouse only stands in when the caller names none, and a PC
    // without a warehouse in its settings file names none either.
    const QString pcWarehouse = app::mainFields().KodeGD;
    if (pcWarehouse != u"GD") {
        if (FilterGudang.trimmed().isEmpty() && !pcWarehouse.trimmed().isEmpty())
            FilterGudang = u'\'' + pcWarehouse + u'\'';
        cbGudang->hide();
    }
    if (!FilterGudang.isEmpty())
        cbGudang->setText(u"Stock semua gudang "_s);
    else
        FilterGudang = kEachItemsSalesWarehouse;

    runList();
}

namespace {

// The list's amounts computed from the stock row, by their column name.
QString computedSortExpression(const QString &column)
{
    const QString c = column.toLower();
    if (c == u"stockakhir")
        return u"IFNULL(b.StockAkhir, 0)"_s;
    if (c == u"stockpluspo")
        return u"IFNULL(b.StockAkhir, 0) + IFNULL(a.StockPOBeli, 0)"_s;
    if (c == u"stockpo")
        return u"IFNULL(b.StockPO, 0)"_s;
    if (c == u"stockminpo")
        return u"IFNULL(b.StockAkhir, 0) - IFNULL(b.StockPO, 0)"_s;
    return {};
}

} // namespace

void TFlistBarang::QListBeforeOpen()
{
    m_rows->setPagePrelude({});
    // Direction: a re-run on the column clicked last turns it round; any other
    // order starts ascending.
    if (m_orderColumn.compare(m_lastClicked, Qt::CaseInsensitive) != 0)
        m_descending = false;
    else
        m_descending = !m_descending;

    // One stock row per item, so no grouping is needed: the filter warehouse's
    // row when the warehouse condition applies, else the item's row with the
    // lowest warehouse code among those that pass the stock condition.
    QString stockRow;
    // The warehouse of the stock row alone, without the stock condition.
    QString stockRowWarehouse;
    const bool eachItemsOwn = FilterGudang.trimmed().compare(kEachItemsSalesWarehouse, Qt::CaseInsensitive) == 0;
    if (cbStock->isChecked() && cbGudang->isChecked()) {
        stockRowWarehouse = eachItemsOwn ? u"b.KodeGd = a.DefaultGdJual"_s : u"b.KodeGd = :Gudang"_s;
        stockRow = stockRowWarehouse + u" AND b.StockAkhir > 0"_s;
    } else if (cbStock->isChecked()) {
        stockRow = u"b.KodeGd = (SELECT MIN(s.KodeGd) FROM tm_stockbrg s "
                   "WHERE s.KodeBrg = a.KodeBrg AND s.StockAkhir > 0)"_s;
        stockRowWarehouse = stockRow;
    } else {
        stockRow = u"b.KodeGd = (SELECT MIN(s.KodeGd) FROM tm_stockbrg s "
                   "WHERE s.KodeBrg = a.KodeBrg AND s.KodeGd <> '')"_s;
    }

    const QString columns = u"SELECT a.*, b.KodeGd AS kodegd, IFNULL(b.StockAkhir, 0) AS "
                            u"stockakhir,\n"
                            "  IFNULL(b.StockAkhir, 0) + IFNULL(a.StockPOBeli, 0) AS StockPlusPO,\n"
                            "  IFNULL(b.StockPO, 0) AS StockPO,\n"
                            "  IFNULL(b.StockAkhir, 0) - IFNULL(b.StockPO, 0) AS StockMinPO\n"_s;
    const QString stockJoin = u"JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg AND "_s + stockRow;
    QString conditions = u"WHERE 1=1\n"_s;
    const QString search = dbcari->text();
    if (!search.isEmpty())
        conditions += u"  AND a.NamaBrg LIKE :Cari\n"_s;
    conditions += u"  AND (a.DivisiBrg = :Divisi OR IFNULL(:Divisi, '') = '')\n"_s;
    if (cbAktif->isChecked())
        conditions += u"  AND a.Aktif = 'Y'\n"_s;
    // The "Filter" condition limits the items before a page is cut, on the
    // expression the grid's column shows.
    QStringList filterValues;
    const QString filterColumn = filter().column;
    QString filterExpression = computedSortExpression(filterColumn);
    if (filterExpression.isEmpty())
        filterExpression = filterColumn.compare(u"kodegd", Qt::CaseInsensitive) == 0
            ? u"b.KodeGd"_s
            : u"a."_s + db::quoteIdentifier(filterColumn);
    const QString userCondition = filterCondition(filterExpression, filterValues);
    if (!userCondition.isEmpty())
        conditions += u"  AND "_s + userCondition + u'\n';
    // The stock orders look the item of each stock row up by its code; where
    // the conditions read no column of the item beyond those of
    // ix_tm_barang_kode, that index alone answers them, and the whole rows
    // are read only for the page's own items.
    const QStringList indexedItemColumns{u"KodeBrg"_s, u"DefaultGdJual"_s, u"Aktif"_s, u"DivisiBrg"_s,
                                         u"StockPOBeli"_s};
    const bool itemIndexCovers = search.isEmpty()
        && (userCondition.isEmpty() || filterExpression.startsWith(u"b.")
            || !computedSortExpression(filterColumn).isEmpty()
            || indexedItemColumns.contains(filterColumn, Qt::CaseInsensitive));
    const QString itemLookup = itemIndexCovers ? u"tm_barang a FORCE INDEX (ix_tm_barang_kode)"_s : u"tm_barang a"_s;

    const auto bindValues = [&](db::Query &q) {
        if (!search.isEmpty())
            q.bind(u"Cari"_s, QString(u'%' + search + u'%'));
        q.bind(u"Divisi"_s, Divisi);
        ListFilter::bind(q, filterValues);
        if (!eachItemsOwn)
            q.bind(u"Gudang"_s, unquotedWarehouse(FilterGudang));
    };

    // The item code completes every order, so that pages neither overlap nor
    // leave gaps, and runs the same way as the column, or the server could
    // not read the column's index in order.
    const QString orderColumn = orderColumnOf(m_orderColumn);
    // Without a column of the list to order by, the codes run ascending.
    const bool descending = m_descending && !orderColumn.isEmpty();
    const QString dir = descending ? u" DESC"_s : QString();
    QString sortExpression = computedSortExpression(orderColumn);
    if (orderColumn.compare(u"kodegd", Qt::CaseInsensitive) == 0) {
        // The stock row's warehouse is often fixed by the item or the filter:
        // then the item's own column (indexed) or nothing orders the same.
        if (!cbStock->isChecked() || !cbGudang->isChecked())
            sortExpression = u"b.KodeGd"_s;
        else if (eachItemsOwn)
            sortExpression = u"a.DefaultGdJual"_s;
    } else if (sortExpression.isEmpty() && !orderColumn.isEmpty() && orderColumn != u"KodeBrg") {
        sortExpression = u"a."_s + db::quoteIdentifier(orderColumn);
    }
    const QString pageAfter = QString::fromLatin1(db::PagedQuery::kPageAfter);
    const QString pageWindow = QString::fromLatin1(db::PagedQuery::kPageWindow);

    QString sql;
    // The stock of a stock row that must hold some (the stock condition)
    // is never empty: its own index on the stock and the item gives the
    // order. The stock rows are read in that order from the last row read
    // on, each kept when its item passes the conditions, until a page is
    // full: as cheap deep down as at the top, and the same on every click.
    const bool stockRowOrder = cbStock->isChecked() && orderColumn.compare(u"stockakhir", Qt::CaseInsensitive) == 0;
    if (stockRowOrder) {
        m_rows->setPageKeys({{u"b.StockAkhir"_s, u"NilaiUrut"_s}, {u"b.KodeBrg"_s, u"KodeBrg"_s}}, descending);
        sql = columns + u"  , k.NilaiUrut\nFROM (SELECT b.KodeBrg, b.StockAkhir AS NilaiUrut\n"
                        u"      FROM tm_stockbrg b FORCE INDEX (ix_tm_stockbrg_akhir)\n"
                        u"      STRAIGHT_JOIN "_s
            + itemLookup + u" ON a.KodeBrg = b.KodeBrg AND "_s + stockRow + u"\n      "_s + conditions
            + u"      AND b.StockAkhir > 0 "_s + pageAfter + u"\n      ORDER BY b.StockAkhir"_s + dir + u", b.KodeBrg"_s
            + dir + u"\n      "_s + pageWindow
            + u") k\n"
              "JOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"_s
            + stockJoin + u"\nORDER BY k.NilaiUrut"_s + dir + u", k.KodeBrg"_s + dir;
    } else if (cbStock->isChecked() && orderColumn.compare(u"stockpluspo", Qt::CaseInsensitive) == 0) {
        // The stock plus the item's open purchase orders: no index gives it,
        // but the orders of every item lie between two bounds, so the sum
        // follows the stock row's stock within them. Before each page the
        // first rows after the last one read, in stock order, go into a
        // temporary table: a few pages' worth, so that the page's worth of
        // them with the least sums bounds the page's last value closely even
        // where most items have orders open. The page is then those of them
        // up to that value, and the stock rows after the last of them whose
        // stock can still reach it: each stock row read once. Deeper down a
        // page also starts at the last value read less the most orders, so a
        // single large order widens the pages after the first. The bounds
        // are read when the list is opened: an item whose orders leave them
        // since has changed and may move anyway.
        db::Query bounds(app::Dmodul->dbMydac,
                         u"SELECT LEAST(0, IFNULL(MIN(StockPOBeli), 0)), GREATEST(0, IFNULL(MAX(StockPOBeli), 0))"
                         u" FROM tm_barang"_s);
        bounds.open();
        // A little room on either side for the rounding of the sum.
        const double least = bounds.field(0).asFloat() - 0.001, most = bounds.field(1).asFloat() + 0.001;
        const auto number = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
        const QString value = QString::fromLatin1(db::PagedQuery::kPageValue);
        // Ascending, a row after value v holds at least v less the most
        // orders, and at most the bound less the least; descending the other
        // way round.
        const QString from = descending
            ? u"(%1 IS NULL OR b.StockAkhir <= %1 - %2)"_s.arg(value, number(least))
            : u"(%1 IS NULL OR b.StockAkhir >= %1 - %2)"_s.arg(value, number(most));
        const int page = m_rows->pageSize() + 1;
        const QString firstRows = u"CREATE OR REPLACE TEMPORARY TABLE "_s + db::quoteIdentifier(m_sortTable)
            + u" ENGINE=MEMORY AS SELECT b.KodeBrg, "_s + sortExpression + u" AS NilaiUrut, b.StockAkhir AS Stock\n"
                                  u"      FROM tm_stockbrg b FORCE INDEX (ix_tm_stockbrg_akhir)\n"
                                  u"      STRAIGHT_JOIN "_s
            + itemLookup + u" ON a.KodeBrg = b.KodeBrg AND "_s + stockRow + u"\n      "_s + conditions
            + u"      AND b.StockAkhir > 0 AND "_s + from + u' ' + pageAfter
            + u"\n      ORDER BY b.StockAkhir"_s + dir + u", b.KodeBrg"_s + dir + u" LIMIT "_s + QString::number(8 * page);
        db::Query prelude(app::Dmodul->dbMydac, firstRows);
        bindValues(prelude);
        m_rows->setPagePrelude(prelude.expandedSql());
        m_numbered = true; // the table goes with the list
        const QString first = db::quoteIdentifier(m_sortTable);
        // The page's last value: the page's worth of the first rows with
        // the least sums ends there.
        const QString pageLast = u"SELECT %1(IF(t.Nomor <= %2, t.NilaiUrut, NULL)) AS Batas FROM (SELECT NilaiUrut,"
                                 u" ROW_NUMBER() OVER (ORDER BY NilaiUrut%3) AS Nomor FROM %4) t"_s
                                     .arg(descending ? u"MIN"_s : u"MAX"_s)
                                     .arg(page)
                                     .arg(dir, first);
        // The last of the first rows in stock order, and how far on the
        // stock of a row can still reach the page's last value.
        const QString lastRow = u"SELECT l.Stock, l.KodeBrg, s.Batas - %1 AS Sampai FROM (%2) s JOIN (SELECT Stock,"
                                u" KodeBrg FROM %3 ORDER BY Stock%4, KodeBrg%4 LIMIT 1) l"_s
                                    .arg(number(descending ? most : least), pageLast, first,
                                         descending ? QString() : u" DESC"_s);
        const QString after = descending
            ? u"(b.StockAkhir = x.Stock AND b.KodeBrg < x.KodeBrg AND b.StockAkhir >= x.Sampai)"
              u" OR (b.StockAkhir < x.Stock AND b.StockAkhir >= x.Sampai)"_s
            : u"(b.StockAkhir = x.Stock AND b.KodeBrg > x.KodeBrg AND b.StockAkhir <= x.Sampai)"
              u" OR (b.StockAkhir > x.Stock AND b.StockAkhir <= x.Sampai)"_s;
        m_rows->setPageKeys({{sortExpression, u"NilaiUrut"_s}, {u"b.KodeBrg"_s, u"KodeBrg"_s}}, descending);
        sql = columns + u"  , k.NilaiUrut\nFROM (SELECT f.KodeBrg, f.NilaiUrut FROM "_s + first + u" f JOIN ("_s
            + pageLast + u") x\n      WHERE f.NilaiUrut "_s + (descending ? u">="_s : u"<="_s)
            + u" x.Batas\n      UNION ALL SELECT b.KodeBrg, "_s + sortExpression + u"\n      FROM ("_s + lastRow
            + u") x\n      STRAIGHT_JOIN tm_stockbrg b FORCE INDEX (ix_tm_stockbrg_akhir) ON "_s + after
            + u"\n      STRAIGHT_JOIN "_s + itemLookup + u" ON a.KodeBrg = b.KodeBrg AND "_s + stockRowWarehouse
            + u"\n      "_s
            + conditions + u"      AND b.StockAkhir + 0 > 0 "_s + pageAfter + u"\n      ORDER BY NilaiUrut"_s + dir
            + u", KodeBrg"_s + dir + u"\n      "_s + pageWindow
            + u") k\n"
              "STRAIGHT_JOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"
              "STRAIGHT_JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg AND "_s
            + stockRow + u"\nORDER BY k.NilaiUrut"_s + dir + u", k.KodeBrg"_s + dir;
    } else if (sortExpression.isEmpty() || sortExpression.startsWith(u"a.")) {
        // A column of the item: its index gives the order. A page is found on
        // the codes and sort values alone, starting after the last row read,
        // and only that page's items are then read whole.
        const CodePage page = pageByCode(*m_rows, u"KodeBrg"_s, sortExpression, descending);
        sql = columns + (sortExpression.isEmpty() ? QString() : u"  , k.NilaiUrut\n"_s) + u"FROM (SELECT "_s
            + page.innerColumns + u"\n      FROM tm_barang a\n      "_s + stockJoin + u"\n      "_s + conditions
            + u"      "_s + pageAfter + u"\n      ORDER BY "_s + page.innerOrder + u"a.KodeBrg"_s + dir + u"\n      "_s
            + pageWindow
            + u") k\n"
              "JOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"_s
            + stockJoin + u"\nORDER BY "_s + page.outerOrder + u"k.KodeBrg"_s + dir;
    } else {
        // A value computed from the stock row (or one that may be empty) has
        // no index: the listed items are put in its order once, numbered, and
        // the pages follow the numbers.
        db::Query keysInOrder(app::Dmodul->dbMydac);
        keysInOrder.setSql(u"SELECT a.KodeBrg, "_s + sortExpression + u" AS NilaiUrut\nFROM tm_barang a\n"_s + stockJoin
                           + u'\n' + conditions + u"ORDER BY NilaiUrut"_s + dir + u", a.KodeBrg"_s + dir);
        bindValues(keysInOrder);
        m_numbered = true;
        db::PagedQuery::numberInto(app::Dmodul->dbMydac, m_sortTable, keysInOrder);
        m_rows->setPageKeys({{u"k.NoUrut"_s, u"NoUrut"_s}});
        sql = columns + u"  , k.NilaiUrut, k.NoUrut\nFROM "_s + db::quoteIdentifier(m_sortTable)
            + u" k\nJOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n"_s + stockJoin + u"\nWHERE 1=1 "_s + pageAfter
            + u"\nORDER BY k.NoUrut\n"_s + pageWindow;
    }

    QList->setSql(sql);
    bindValues(*QList);
}

void TFlistBarang::runList()
{
    QListBeforeOpen();
    if (openList())
        Gridlist->setSortState(orderColumnOf(m_orderColumn), m_descending);
}

void TFlistBarang::takeChoice()
{
    ListTemplate::takeChoice();
    db::Query &q = app::Dmodul->QryUmum;
    q.close();
    q.setSql(u"SELECT HargaAvg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
    q.bind(u"KodeBrg"_s, KodeBrg);
    // A cost that cannot be read afresh is shown; the choice stands with the
    // cost the list showed.
    const bool read = ui::runGuarded([&] {
        q.open();
        HargaAvg = q.isEmpty() ? db::Currency() : q.field(0).asCurrency();
    });
    if (!read)
        HargaAvg = db::values::toCurrency(rowValue(u"HargaAvg"_s));
}

} // namespace masterdata
