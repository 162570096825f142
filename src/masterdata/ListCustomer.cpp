/*
 * Turns the user's area, AktifSaja, the search text and the column filter into one statement, so
 * that narrowing the list is the server's work. The first show, a pause in typing, a title click
 * and a changed filter all lead to runList, which builds the statement, binds its values and opens
 * it. The order stays name then code; a title click moves just the search to another column.
 * m_listed, set once a list has opened, tells a first show from a later one.
 */
#include "masterdata/ListCustomer.h"

#include "app/Dmodul.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/SqlText.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const PickListDescription kCustomer
    = customerListDescription(u"FlistCustomer"_s, u"List Customer"_s, {{u"Area"_s, u"Area"_s, 8}}, {});

// The statement's expression for a column of the list.
QString expressionOf(const QString &column)
{
    // Area and NamaSales are aliases of the joined salesman row, and a WHERE clause cannot use a
    // select alias. The a. prefix below keeps KodeSales, which both tables have, unambiguous.
    if (column == u"Area")
        return u"s.Area"_s;
    if (column == u"NamaSales")
        return u"s.NamaSales"_s;
    return u"a."_s + db::quoteIdentifier(column);
}

} // namespace

PickListDescription customerListDescription(const QString &objectName, const QString &caption,
                                            std::vector<ui::Column> lead, std::vector<ui::Column> amounts)
{
    std::vector<ui::Column> columns = std::move(lead);
    columns.insert(columns.end(), {{u"KodeCust"_s, u"KODE"_s, 10},
                                   {u"NamaCust"_s, u"NAMA"_s, 30},
                                   {u"Alamat"_s, u"ALAMAT"_s, 30},
                                   {u"Kota"_s, u"KOTA"_s, 15},
                                   {u"Kecamatan"_s, u"kecamatan"_s, 15},
                                   {u"Telp"_s, u"TELP"_s, 12},
                                   {u"Fax"_s, u"Pemilik Toko"_s, 20},
                                   {u"webpage"_s, u"Alamat Pemilik"_s, 25},
                                   {u"email"_s, u"NO KTP"_s, 18}});
    columns.insert(columns.end(), amounts.begin(), amounts.end());
    columns.insert(columns.end(),
                   {{u"Aktif"_s, u"AKTIF"_s, 5}, {u"KodeSales"_s, u"KodeSales"_s, 8}, {u"NamaSales"_s, u"NamaSales"_s, 20}});
    // KodeSalesNon and NamaSalesNon are results without a grid column, so a list's statement has
    // to select them. The pointers given to bindResults follow the order of .results.
    return {
        .objectName = objectName,
        .caption = caption,
        .columns = std::move(columns),
        .frozenColumns = 2,
        .orderSetting = u"ListCustomer"_s,
        .searchColumn = u"NamaCust"_s,
        .results = {u"KodeCust"_s, u"NamaCust"_s, u"Alamat"_s, u"Kota"_s, u"KodeSales"_s, u"NamaSales"_s,
                    u"KodeSalesNon"_s, u"NamaSalesNon"_s},
    };
}

TFlistCustomer::TFlistCustomer(QWidget *parent)
    : ListTemplate(parent, kCustomer)
{
    bindResults({&KodeCust, &NamaCust, &Alamat, &Kota, &KodeSales, &NamaSales, &KodeSalesNon, &NamaSalesNon});
    // A branch may hold tens of thousands of customers: the list reads a
    // page at a time, and the search asks the database.
    m_rows = &usePaging();
    // The keys repeat the ORDER BY of runList. The code separates equal names: when a page ends at
    // TOKO A with code C01, the next one starts at TOKO A with C02 instead of skipping or
    // repeating it.
    m_rows->setPageKeys({{u"a.NamaCust"_s, u"NamaCust"_s}, {u"a.KodeCust"_s, u"KodeCust"_s}});
    filterInOwnStatement();
    // A title click chooses the column searched; the list keeps its order.
    Gridlist->setSortHandler([this](const QString &field) {
        const QString column = orderColumnOf(field);
        if (column.isEmpty())
            return;
        m_searchColumn = column;
        Gridlist->setSortState(column, false);
        runList();
    });
    searchAfterPause([this] { runList(); });
}

TFlistCustomer::~TFlistCustomer() = default;

void TFlistCustomer::FormShow()
{
    if (m_listed) {
        // Shown again: the search starts afresh on the rows as they stand now.
        dbcari->clear();
        runList();
        dbcari->setFocus();
        return;
    }
    m_searchColumn = description().searchColumn;
    Gridlist->setSortState(defaultListOrder(description().orderSetting), false);
    runList();
    dbcari->setFocus();
}

void TFlistCustomer::runList()
{
    // A customer without a salesman has a null s.Area, read as '': a user with area B1 does not
    // see it, a user without an area does. This condition stands in every statement, so the parts
    // added below can start with AND.
    QString sql = u"SELECT s.Area AS Area, a.KodeCust, a.NamaCust, a.Alamat, a.Kota, a.Kecamatan, a.Telp, a.Fax,\n"
                  "  a.webpage, a.email, a.Aktif, a.KodeSales, s.NamaSales AS NamaSales,\n"
                  "  a.KodeSalesNon, n.NamaSales AS NamaSalesNon\n"
                  "FROM tm_customer a\n"
                  "LEFT JOIN tm_sales s ON s.KodeSales = a.KodeSales\n"
                  "LEFT JOIN tm_sales n ON n.KodeSales = a.KodeSalesNon\n"
                  "WHERE (IFNULL(s.Area, '') = :Area OR :Area = '')\n"_s;
    if (AktifSaja)
        sql += u"  AND a.Aktif = 'Y'\n"_s;
    const QString search = dbcari->text().trimmed();
    if (!search.isEmpty())
        sql += u"  AND "_s + expressionOf(m_searchColumn) + u" LIKE :Cari\n"_s;
    QStringList filterValues;
    const QString filterColumn = orderColumnOf(filter().column);
    if (!filterColumn.isEmpty())
        if (const QString condition = filterCondition(expressionOf(filterColumn), filterValues); !condition.isEmpty())
            sql += u"  AND "_s + condition + u'\n';
    sql += u"  "_s + QString::fromLatin1(db::PagedQuery::kPageAfter) + u"\nORDER BY a.NamaCust, a.KodeCust"_s;
    QList->setSql(sql);
    QList->bind(u"Area"_s, app::mainFields().Area);
    // Bound under the same test that put :Cari into the statement. The text toko is sent as %toko%
    // and matches anywhere in the column.
    if (!search.isEmpty())
        QList->bind(u"Cari"_s, QString(u'%' + search + u'%'));
    ListFilter::bind(*QList, filterValues);
    if (openList())
        m_listed = true;
    Gridlist->setSearchField(m_searchColumn);
}

void TFlistCustomer::filterChanged()
{
    // Until a list has opened there is nothing to read again; FormShow takes up the filter when it
    // runs.
    if (m_listed)
        runList();
}

} // namespace masterdata
