#include "masterdata/ListCustomer.h"

#include "app/Dmodul.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const PickListDescription kCustomer{
    .objectName = u"FlistCustomer"_s,
    .caption = u"List Customer"_s,
    .columns = {{u"Area"_s, u"Area"_s, 8},
                {u"KodeCust"_s, u"KODE"_s, 10},
                {u"NamaCust"_s, u"NAMA"_s, 30},
                {u"Alamat"_s, u"ALAMAT"_s, 30},
                {u"Kota"_s, u"KOTA"_s, 15},
                {u"Kecamatan"_s, u"kecamatan"_s, 15},
                {u"Telp"_s, u"TELP"_s, 12},
                {u"Fax"_s, u"Pemilik Toko"_s, 20},
                {u"webpage"_s, u"Alamat Pemilik"_s, 25},
                {u"email"_s, u"NO KTP"_s, 18},
                {u"Aktif"_s, u"AKTIF"_s, 5},
                {u"KodeSales"_s, u"KodeSales"_s, 8},
                {u"NamaSales"_s, u"NamaSales"_s, 20}},
    .frozenColumns = 2,
    .orderSetting = u"ListCustomer"_s,
    .searchColumn = u"NamaCust"_s,
    .results = {u"KodeCust"_s, u"NamaCust"_s, u"Alamat"_s, u"Kota"_s, u"KodeSales"_s, u"NamaSales"_s, u"KodeSalesNon"_s,
                u"NamaSalesNon"_s},
};

} // namespace

TFlistCustomer::TFlistCustomer(QWidget *parent)
    : ListTemplate(parent, kCustomer)
    , dmdList(std::make_unique<db::MemTable>())
{
    bindResults({&KodeCust, &NamaCust, &Alamat, &Kota, &KodeSales, &NamaSales, &KodeSalesNon, &NamaSalesNon});
    Gridlist->setDataset(dmdList.get());
    // A title click chooses the column searched; the list keeps its order.
    Gridlist->setSortHandler([this](const QString &field) {
        const QString column = orderColumnOf(field);
        if (column.isEmpty())
            return;
        m_searchColumn = column;
        Gridlist->setSortState(column, false);
        dbcariChange(dbcari->text());
    });
    connect(dbcari, &QLineEdit::textChanged, this, &TFlistCustomer::dbcariChange);
}

TFlistCustomer::~TFlistCustomer()
{
    // The grid observes the memory table, which goes before the template.
    Gridlist->setDataset(nullptr);
}

void TFlistCustomer::FormShow()
{
    if (QList->isActive()) {
        dbcari->clear();
        dmdList->setFilter({});
        dbcari->setFocus();
        return;
    }
    m_searchColumn = description().searchColumn;
    Gridlist->setSortState(defaultListOrder(description().orderSetting), false);

    QString sql = u"SELECT s.Area AS Area, a.KodeCust, a.NamaCust, a.Alamat, a.Kota, "
                  u"a.Kecamatan, a.Telp, a.Fax,\n"
                  "  a.webpage, a.email, a.Aktif, a.KodeSales, s.NamaSales AS NamaSales,\n"
                  "  a.KodeSalesNon, n.NamaSales AS NamaSalesNon\n"
                  "FROM tm_customer a\n"
                  "LEFT JOIN tm_sales s ON s.KodeSales = a.KodeSales\n"
                  "LEFT JOIN tm_sales n ON n.KodeSales = a.KodeSalesNon\n"_s;
    sql += AktifSaja ? u"WHERE a.Aktif = 'Y'\n"_s : u"WHERE 1=1\n"_s;
    sql += u"  AND (IFNULL(s.Area, '') = :Area OR :Area = '')\nORDER BY "_s + orderClause(m_searchColumn, false);
    QList->setSql(sql);
    QList->bind(u"Area"_s, app::mainFields().Area);
    if (openList())
        dmdList->loadFrom(*QList);
    Gridlist->setSearchField(m_searchColumn);
    dbcari->setFocus();
}

void TFlistCustomer::dbcariChange(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        dmdList->setFilter({});
        return;
    }
    const QString column = m_searchColumn;
    dmdList->setFilter(
        [column, wanted](const db::Record &row) { return row.asString(column).contains(wanted, Qt::CaseInsensitive); });
}

void TFlistCustomer::filterChanged()
{
    if (QList->sql().isEmpty())
        return;
    if (openList())
        dmdList->loadFrom(*QList);
    dbcariChange(dbcari->text());
}

} // namespace masterdata
