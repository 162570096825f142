#include "masterdata/ListBarang.h"

#include "app/Dmodul.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace masterdata {

namespace {

const QString kEachItemsSalesWarehouse = QStringLiteral("a.defaultgdjual");

ui::MaskEdit *upperCaseSearchBox()
{
    auto *box = new ui::MaskEdit;
    box->setUpperCaseInput(true);
    return box;
}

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

} // namespace

TFlistBarang::TFlistBarang(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistBarang"), QStringLiteral("List Barang"), upperCaseSearchBox())
{
    cbAktif = new QCheckBox(QStringLiteral("Yang Aktif Saja"), this);
    cbAktif->setObjectName(QStringLiteral("cbAktif"));
    cbStock = new QCheckBox(QStringLiteral("Stock Akhir > 0"), this);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    cbGudang = new QCheckBox(QStringLiteral("Stock Digudang Penjualan"), this);
    cbGudang->setObjectName(QStringLiteral("cbGudang"));
    for (QCheckBox *box : {cbAktif, cbStock, cbGudang}) {
        box->setChecked(true);
        box->setFocusPolicy(Qt::NoFocus);
        topPanel()->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { runList(); });
    }

    setOrderColumns({QStringLiteral("KodeBrg"), QStringLiteral("NamaBrg"), QStringLiteral("stockakhir"),
                     QStringLiteral("StockPOBeli"), QStringLiteral("StockPlusPO"), QStringLiteral("StockPO"),
                     QStringLiteral("StockMinPO"), QStringLiteral("Satuan"), QStringLiteral("Berat"),
                     QStringLiteral("HargaGrosir"), QStringLiteral("HargaRetail"), QStringLiteral("HargaAvg"),
                     QStringLiteral("HargaAVGProd"), QStringLiteral("JenisBrg"), QStringLiteral("KodeGol"),
                     QStringLiteral("kodegd"), QStringLiteral("Aktif")});

    Gridlist->setColumns({
        {QStringLiteral("KodeBrg"), QStringLiteral("KODE"), 14},
        {QStringLiteral("NamaBrg"), QStringLiteral("NAMA"), 36},
        {QStringLiteral("stockakhir"), QStringLiteral("Stock"), 10, QStringLiteral("#,##0.00")},
        {QStringLiteral("StockPOBeli"), QStringLiteral("JmlPO"), 10, QStringLiteral("#,##0.00")},
        {QStringLiteral("StockPlusPO"), QStringLiteral("Stock+ / Jml PO"), 10, QStringLiteral("#,##0.00")},
        {QStringLiteral("StockPO"), QStringLiteral("Jml SO"), 10, QStringLiteral("#,##0.00")},
        {QStringLiteral("StockMinPO"), QStringLiteral("Stock- / Jml SO"), 10, QStringLiteral("#,##0.00")},
        {QStringLiteral("Satuan"), QStringLiteral("SAT"), 6},
        {QStringLiteral("Berat"), QStringLiteral("Berat"), 8, QStringLiteral("#,##0.00")},
        {QStringLiteral("HargaGrosir"), QStringLiteral("JUAL"), 12, QStringLiteral("#,##0")},
        {QStringLiteral("HargaRetail"), QStringLiteral("RETAIL"), 12, QStringLiteral("#,##0")},
        {QStringLiteral("HargaAvg"), QStringLiteral("BELI"), 12, QStringLiteral("#,##0")},
        {QStringLiteral("HargaAVGProd"), QStringLiteral("HPP PRODUKSI"), 12, QStringLiteral("#,##0")},
        {QStringLiteral("JenisBrg"), QStringLiteral("JENIS BARANG"), 10},
        {QStringLiteral("KodeGol"), QStringLiteral("KodeGol"), 8},
        {QStringLiteral("kodegd"), QStringLiteral("KODE / GD"), 6},
        {QStringLiteral("Aktif"), QStringLiteral("AKTIF"), 5},
    });
    Gridlist->setFrozenColumns(1);
    paintInactiveRows();
    usePaging();
    filterInOwnStatement();
    Gridlist->setSortHandler([this](const QString &field) { GridlistTitleButtonClick(field); });
    connect(dbcari, &QLineEdit::textChanged, this, &TFlistBarang::dbcariChange);
}

TFlistBarang::~TFlistBarang() = default;

void TFlistBarang::FormShow()
{
    if (app::FUtama->HiddenHrgBeli == u"Y" && app::Dmodul->SuperUser != u"Y" && app::Dmodul->HakAkses != u"22") {
        std::vector<ui::Column> columns = Gridlist->columns();
        std::erase_if(columns, [](const ui::Column &c) { return c.field == u"HargaAvg"; });
        Gridlist->setColumns(std::move(columns));
    }
    dbcari->setFocus();

    m_defaultOrder = defaultListOrder(QStringLiteral("ListBarang"));
    m_orderColumn = m_defaultOrder;
    m_lastClicked.clear();

    if (app::FUtama->KodeGD != u"GD") {
        FilterGudang = u'\'' + app::FUtama->KodeGD + u'\'';
        cbGudang->hide();
    }
    if (!FilterGudang.isEmpty())
        cbGudang->setText(QStringLiteral("Stock semua gudang "));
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
        return QStringLiteral("IFNULL(b.StockAkhir, 0)");
    if (c == u"stockpluspo")
        return QStringLiteral("IFNULL(b.StockAkhir, 0) + IFNULL(a.StockPOBeli, 0)");
    if (c == u"stockpo")
        return QStringLiteral("IFNULL(b.StockPO, 0)");
    if (c == u"stockminpo")
        return QStringLiteral("IFNULL(b.StockAkhir, 0) - IFNULL(b.StockPO, 0)");
    return {};
}

} // namespace

void TFlistBarang::QListBeforeOpen()
{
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
    const bool eachItemsOwn = FilterGudang.trimmed().compare(kEachItemsSalesWarehouse, Qt::CaseInsensitive) == 0;
    if (cbStock->isChecked() && cbGudang->isChecked()) {
        stockRow = (eachItemsOwn ? QStringLiteral("b.KodeGd = a.DefaultGdJual") : QStringLiteral("b.KodeGd = :Gudang"))
                   + QStringLiteral(" AND b.StockAkhir > 0");
    } else if (cbStock->isChecked()) {
        stockRow = QStringLiteral("b.KodeGd = (SELECT MIN(s.KodeGd) FROM tm_stockbrg s "
                                  "WHERE s.KodeBrg = a.KodeBrg AND s.StockAkhir > 0)");
    } else {
        stockRow = QStringLiteral("b.KodeGd = (SELECT MIN(s.KodeGd) FROM tm_stockbrg s "
                                  "WHERE s.KodeBrg = a.KodeBrg AND s.KodeGd <> '')");
    }

    const QString columns = QStringLiteral(
        "SELECT a.*, b.KodeGd AS kodegd, IFNULL(b.StockAkhir, 0) AS stockakhir,\n"
        "  IFNULL(b.StockAkhir, 0) + IFNULL(a.StockPOBeli, 0) AS StockPlusPO,\n"
        "  IFNULL(b.StockPO, 0) AS StockPO,\n"
        "  IFNULL(b.StockAkhir, 0) - IFNULL(b.StockPO, 0) AS StockMinPO\n");
    const QString stockJoin = QStringLiteral("JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg AND ") + stockRow;
    QString conditions = QStringLiteral("WHERE 1=1\n");
    const QString search = dbcari->text();
    if (!search.isEmpty())
        conditions += QStringLiteral("  AND a.NamaBrg LIKE :Cari\n");
    conditions += QStringLiteral("  AND (a.DivisiBrg = :Divisi OR IFNULL(:Divisi, '') = '')\n");
    if (cbAktif->isChecked())
        conditions += QStringLiteral("  AND a.Aktif = 'Y'\n");
    // The "Filter" condition limits the items before a page is cut, on the
    // expression the grid's column shows.
    QStringList filterValues;
    const QString filterColumn = filter().column;
    QString filterExpression = computedSortExpression(filterColumn);
    if (filterExpression.isEmpty())
        filterExpression = filterColumn.compare(u"kodegd", Qt::CaseInsensitive) == 0
                               ? QStringLiteral("b.KodeGd")
                               : QStringLiteral("a.") + db::quoteIdentifier(filterColumn);
    const QString userCondition = filterCondition(filterExpression, filterValues);
    if (!userCondition.isEmpty())
        conditions += QStringLiteral("  AND ") + userCondition + u'\n';

    QString sql;
    const QString computed = computedSortExpression(orderColumnOf(m_orderColumn));
    if (!computed.isEmpty()) {
        // A column computed from the stock row has no index: every listed
        // item must be computed and sorted before the first page. Sorting
        // only the codes and that value, and joining the wide rows of the
        // one page afterwards, keeps that sort small.
        const QString dir = m_descending ? QStringLiteral(" DESC") : QString();
        sql = columns + QStringLiteral("FROM (SELECT a.KodeBrg, ") + computed + QStringLiteral(" AS NilaiUrut\n"
              "      FROM tm_barang a\n      ") + stockJoin + QStringLiteral("\n      ") + conditions
              + QStringLiteral("      ORDER BY NilaiUrut") + dir + QStringLiteral(", a.KodeBrg") + dir
              + QStringLiteral("\n      ") + QString::fromLatin1(PagedQuery::kPageWindow)
              + QStringLiteral(") k\n"
                               "JOIN tm_barang a ON a.KodeBrg = k.KodeBrg\n")
              + stockJoin + QStringLiteral("\nORDER BY k.NilaiUrut") + dir + QStringLiteral(", k.KodeBrg") + dir;
    } else {
        sql = columns + QStringLiteral("FROM tm_barang a\n") + stockJoin + u'\n' + conditions;
        // The item code completes the order, so that the pages the grid reads
        // as it scrolls neither overlap nor leave gaps. It runs the same way as
        // the column, or the server could not read an index of the column in
        // order and would sort every item for each page.
        QString order = orderClause(m_orderColumn, m_descending);
        if (order.isEmpty())
            order = db::quoteIdentifier(QStringLiteral("KodeBrg"));
        else if (orderColumnOf(m_orderColumn) != u"KodeBrg")
            order += QStringLiteral(", ") + orderClause(QStringLiteral("KodeBrg"), m_descending);
        sql += QStringLiteral("ORDER BY ") + order;
    }

    QList->setSql(sql);
    if (!search.isEmpty())
        QList->bind(QStringLiteral("Cari"), QString(u'%' + search + u'%'));
    QList->bind(QStringLiteral("Divisi"), Divisi);
    ListFilter::bind(*QList, filterValues);
    if (!eachItemsOwn)
        QList->bind(QStringLiteral("Gudang"), unquotedWarehouse(FilterGudang));
}

void TFlistBarang::runList()
{
    QListBeforeOpen();
    if (openList())
        Gridlist->setSortState(orderColumnOf(m_orderColumn), m_descending);
}

void TFlistBarang::dbcariChange(const QString &text)
{
    // Emptying the box keeps the last list until something else re-runs it.
    if (!text.isEmpty() && isVisible())
        runList();
}

void TFlistBarang::GridlistTitleButtonClick(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    if (column.compare(m_orderColumn, Qt::CaseInsensitive) != 0)
        m_orderColumn = column.toLower();
    else
        m_lastClicked = column.toLower();
    runList();
}

void TFlistBarang::filterChanged()
{
    if (isVisible())
        runList();
}

void TFlistBarang::takeChoice()
{
    KodeBrg = rowText(QStringLiteral("KodeBrg"));
    NamaBrg = rowText(QStringLiteral("NamaBrg"));
    Satuan = rowText(QStringLiteral("Satuan"));
    DefaultGdBeli = rowText(QStringLiteral("DefaultGdBeli"));
    DefaultGdJual = rowText(QStringLiteral("DefaultGdJual"));
    HargaGrosir = db::values::toCurrency(rowValue(QStringLiteral("HargaGrosir")));
    HargaRetail = db::values::toCurrency(rowValue(QStringLiteral("HargaRetail")));
    HargaAVGProd = db::values::toCurrency(rowValue(QStringLiteral("HargaAVGProd")));
    JenisBrg = rowText(QStringLiteral("JenisBrg"));
    StockAkhir = db::values::toCurrency(rowValue(QStringLiteral("stockakhir")));
    KodeGol = rowText(QStringLiteral("KodeGol"));

    db::Query &q = app::Dmodul->QryUmum;
    q.close();
    q.setSql(QStringLiteral("SELECT HargaAvg FROM tm_barang WHERE KodeBrg = :KodeBrg"));
    q.bind(QStringLiteral("KodeBrg"), KodeBrg);
    try {
        q.open();
        HargaAvg = q.isEmpty() ? db::Currency() : q.field(0).asCurrency();
    } catch (const db::Error &e) {
        ui::Dialogs::error(e.message());
        HargaAvg = db::values::toCurrency(rowValue(QStringLiteral("HargaAvg")));
    }
    Dipilih = true;
}

void TFlistBarang::clearResultCode()
{
    KodeBrg.clear();
}

void TFlistBarang::keluarClicked()
{
    Dipilih = false;
}

} // namespace masterdata
