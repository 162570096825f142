/*
 * Lists items with their stock rows and counts them, rebuilding the whole list whenever the search
 * text or the order changes. FormShow(), dbcariChange() and GridlistTitleButtonClick() only set
 * the search text, column and direction, then call runList(), which turns these and the column
 * filter into an ItemStockRows description. From that one description come both the rows shown
 * and, for a list longer than a page, the statement counted in the background.
 */
#include "masterdata/CariBarang.h"

#include "app/Dmodul.h"
#include "masterdata/ItemStockRows.h"
#include "platform/db/BackgroundCount.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCoreApplication>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// No statement is given here, because runList() has the rows prepared from an ItemStockRows
// description on each run.
const PickListDescription kCariBarang{
    .objectName = u"FCariBarang"_s,
    .caption = u"List Barang"_s,
    .columns = {{u"KodeBrg"_s, u"KODE"_s, 14},
                {u"NamaBrg"_s, u"NAMA"_s, 40},
                {u"Satuan"_s, u"SATUAN"_s, 8},
                {u"HargaRetail"_s, u"HARGA RETAIL"_s, 12, u"#,##0"_s},
                {u"stockakhir"_s, u"STOCK AKHIR"_s, 10, u"#,##0.00"_s}},
    .results = {u"KodeBrg"_s},
};

// A search runs from this many characters on: shorter texts match too much
// to be worth a query.
constexpr int kSearchFrom = 3;

} // namespace

TFCariBarang::TFCariBarang(QWidget *parent)
    : PagedItemList(parent, kCariBarang, u"tmp_caribarang_"_s)
{
    bindResults({&KodeBrg});
    lblJumlah = new QLabel(u"Jumlah Record : "_s, this);
    lblJumlah->setObjectName(u"lblJumlah"_s);
    topPanel()->addWidget(lblJumlah);
}

// The count stops before the list drops its work table.
TFCariBarang::~TFCariBarang() = default;

// Each showing starts from all items by name; the price order comes in only with a typed search.
void TFCariBarang::FormShow()
{
    m_search.clear();
    m_orderColumn = u"NamaBrg"_s;
    m_descending = false;
    runList();
    dbcari->setFocus();
}

void TFCariBarang::runList()
{
    // An item without any stock row is listed too, unless a filter on the stock figure below turns
    // that off.
    ItemStockRows list;
    list.columns = u"a.KodeBrg, a.NamaBrg, a.Satuan, a.HargaRetail, b.KodeGd AS kodegd, b.StockAkhir AS stockakhir"_s;
    list.itemsWithoutStock = true;
    if (!m_search.isEmpty())
        list.itemConditions = u"  AND a.NamaBrg LIKE :Cari\n"_s;
    QStringList filterValues;
    const QString filterColumn = orderColumnOf(filter().column);
    if (!filterColumn.isEmpty()) {
        const QString expression = filterColumn == u"stockakhir" ? u"b.StockAkhir"_s
                                                                 : u"a."_s + db::quoteIdentifier(filterColumn);
        const QString condition = filterCondition(expression, filterValues);
        // A filter that yields no condition must leave the description alone; otherwise a bare AND
        // would end up in the statement.
        if (condition.isEmpty()) {
        } else if (filterColumn == u"stockakhir") {
            // A stock value limits the rows: only stock rows pass it.
            list.itemsWithoutStock = false;
            list.stockCondition = condition;
            // The alias is left open: b.StockAkhir becomes %1.StockAkhir, so the condition is not
            // tied to the alias b used in the column list.
            list.stockCondition.replace(u"b.StockAkhir"_s, u"%1.StockAkhir"_s);
        } else {
            list.itemConditions += u"  AND "_s + condition + u'\n';
        }
    }
    const QString column = orderColumnOf(m_orderColumn);
    list.descending = m_descending;
    // The stock figure belongs to the stock row b and not to the item a, so this order needs its
    // own expression and the row order flag.
    if (column == u"stockakhir") {
        list.order = u"b.StockAkhir"_s;
        list.rowOrder = true;
    } else if (!column.isEmpty() && column != u"KodeBrg") {
        list.order = u"a."_s + db::quoteIdentifier(column);
    }
    // The name's index serves a search ordered by name; any other order
    // scans.
    list.scanForOrder = !m_search.isEmpty() && column != u"NamaBrg";
    const QString search = m_search;
    // The lambda holds references to the locals search and filterValues, so the description must
    // not be kept beyond this call. Cari is bound only when the condition naming it was added
    // above.
    list.bind = [&](db::Query &q) {
        if (!search.isEmpty())
            q.bind(u"Cari"_s, QString(u'%' + search + u'%'));
        ListFilter::bind(q, filterValues);
    };

    const bool prepared = ui::runGuarded([&] {
        if (prepareItemStockRows(list, app::Dmodul->dbMydac, *m_rows, m_sortTable, *QList))
            m_numbered = true;
    });
    // A failure ends the run before the sort mark and the count are touched, so both keep what the
    // previous run left.
    if (!prepared || !openList())
        return;
    Gridlist->setSortState(column, m_descending);
    // A list that fits on its first page is counted there; a longer one by
    // the server while the user already sees its first page.
    m_countSql.clear();
    const QString caption = u"Jumlah Record : "_s;
    if (!m_rows->canFetchMore()) {
        // A count still running for an earlier, longer list would otherwise overwrite this number
        // when it finishes.
        if (m_count)
            m_count->cancel();
        lblJumlah->setText(caption + QString::number(m_rows->recordCount()));
        return;
    }
    // The caption stands without a number until the background count reports, so the previous
    // list's total is not shown beside the new rows.
    lblJumlah->setText(caption);
    if (!ui::runGuarded([&] { m_countSql = itemStockRowsCount(list, app::Dmodul->dbMydac); }))
        return;
    if (!m_count)
        m_count = std::make_unique<db::BackgroundCount>(app::Dmodul->dbMydac.params());
    m_count->start(
        m_countSql, this, [this, caption](qint64 rows) { lblJumlah->setText(caption + QString::number(rows)); },
        [](const QString &message) { ui::Dialogs::error(message); });
}

// The finished count reaches the label through an event posted to this form. Sending the posted
// events here shows the number before the method returns, without waiting for the event loop.
void TFCariBarang::waitForCount()
{
    if (!m_count)
        return;
    m_count->wait();
    QCoreApplication::sendPostedEvents(this);
}

void TFCariBarang::dbcariChange(const QString &text)
{
    // Deleting back to two characters leaves the last result standing: after "abc", the text "ab"
    // runs nothing. Text set while the form is hidden is ignored too.
    if (text.size() < kSearchFrom || !isVisible())
        return;
    m_search = text;
    m_orderColumn = u"HargaRetail"_s;
    m_descending = false;
    runList();
}

void TFCariBarang::GridlistTitleButtonClick(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    // The direction flips on each accepted click, also when the column changes, and the search
    // text stays in force.
    m_orderColumn = column;
    m_descending = !m_descending;
    runList();
}

} // namespace masterdata
