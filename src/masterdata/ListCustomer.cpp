#include "masterdata/ListCustomer.h"

#include "app/Dmodul.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

TFlistCustomer::TFlistCustomer(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistCustomer"), QStringLiteral("List Customer"))
    , dmdList(std::make_unique<db::MemTable>())
{
    setOrderColumns({QStringLiteral("Area"), QStringLiteral("KodeCust"), QStringLiteral("NamaCust"),
                     QStringLiteral("Alamat"), QStringLiteral("Kota"), QStringLiteral("Kecamatan"),
                     QStringLiteral("Telp"), QStringLiteral("Fax"), QStringLiteral("webpage"),
                     QStringLiteral("email"), QStringLiteral("Aktif"), QStringLiteral("KodeSales"),
                     QStringLiteral("NamaSales")});
    Gridlist->setColumns({
        {QStringLiteral("Area"), QStringLiteral("Area"), 8},
        {QStringLiteral("KodeCust"), QStringLiteral("KODE"), 10},
        {QStringLiteral("NamaCust"), QStringLiteral("NAMA"), 30},
        {QStringLiteral("Alamat"), QStringLiteral("ALAMAT"), 30},
        {QStringLiteral("Kota"), QStringLiteral("KOTA"), 15},
        {QStringLiteral("Kecamatan"), QStringLiteral("kecamatan"), 15},
        {QStringLiteral("Telp"), QStringLiteral("TELP"), 12},
        {QStringLiteral("Fax"), QStringLiteral("Pemilik Toko"), 20},
        {QStringLiteral("webpage"), QStringLiteral("Alamat Pemilik"), 25},
        {QStringLiteral("email"), QStringLiteral("NO KTP"), 18},
        {QStringLiteral("Aktif"), QStringLiteral("AKTIF"), 5},
        {QStringLiteral("KodeSales"), QStringLiteral("KodeSales"), 8},
        {QStringLiteral("NamaSales"), QStringLiteral("NamaSales"), 20},
    });
    Gridlist->setFrozenColumns(2);
    paintInactiveRows();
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

TFlistCustomer::~TFlistCustomer() = default;

void TFlistCustomer::FormShow()
{
    if (QList->isActive()) {
        dbcari->clear();
        dmdList->setFilter({});
        dbcari->setFocus();
        return;
    }
    m_searchColumn = QStringLiteral("NamaCust");
    Gridlist->setSortState(defaultListOrder(QStringLiteral("ListCustomer")), false);

    QString sql = QStringLiteral(
        "SELECT s.Area AS Area, a.KodeCust, a.NamaCust, a.Alamat, a.Kota, a.Kecamatan, a.Telp, a.Fax,\n"
        "  a.webpage, a.email, a.Aktif, a.KodeSales, s.NamaSales AS NamaSales,\n"
        "  a.KodeSalesNon, n.NamaSales AS NamaSalesNon\n"
        "FROM tm_customer a\n"
        "LEFT JOIN tm_sales s ON s.KodeSales = a.KodeSales\n"
        "LEFT JOIN tm_sales n ON n.KodeSales = a.KodeSalesNon\n");
    sql += AktifSaja ? QStringLiteral("WHERE a.Aktif = 'Y'\n") : QStringLiteral("WHERE 1=1\n");
    sql += QStringLiteral("  AND (IFNULL(s.Area, '') = :Area OR :Area = '')\n") + QStringLiteral("ORDER BY ")
           + orderClause(m_searchColumn, false);
    QList->setSql(sql);
    QList->bind(QStringLiteral("Area"), app::FUtama->Area);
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
    dmdList->setFilter([column, wanted](const db::Record &row) {
        return row.asString(column).contains(wanted, Qt::CaseInsensitive);
    });
}

void TFlistCustomer::filterChanged()
{
    if (QList->sql().isEmpty())
        return;
    if (openList())
        dmdList->loadFrom(*QList);
    dbcariChange(dbcari->text());
}

void TFlistCustomer::takeChoice()
{
    KodeCust = rowText(QStringLiteral("KodeCust"));
    NamaCust = rowText(QStringLiteral("NamaCust"));
    Alamat = rowText(QStringLiteral("Alamat"));
    Kota = rowText(QStringLiteral("Kota"));
    KodeSales = rowText(QStringLiteral("KodeSales"));
    NamaSales = rowText(QStringLiteral("NamaSales"));
    KodeSalesNon = rowText(QStringLiteral("KodeSalesNon"));
    NamaSalesNon = rowText(QStringLiteral("NamaSalesNon"));
}

void TFlistCustomer::clearResultCode()
{
    KodeCust.clear();
}

} // namespace masterdata
