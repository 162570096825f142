#include "masterdata/ListSales.h"

#include "app/Dmodul.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

TFlistSales::TFlistSales(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistSales"), QStringLiteral("List Sales"))
{
    setOrderColumns({QStringLiteral("KodeSales"), QStringLiteral("NamaSales"), QStringLiteral("Area"),
                     QStringLiteral("Keterangan"), QStringLiteral("Aktif")});
    Gridlist->setColumns({
        {QStringLiteral("KodeSales"), QStringLiteral("Kode Sales"), 10},
        {QStringLiteral("NamaSales"), QStringLiteral("Nama Sales"), 30},
        {QStringLiteral("Area"), QStringLiteral("Area"), 9},
        {QStringLiteral("Keterangan"), QStringLiteral("Keterangan"), 30},
        {QStringLiteral("Aktif"), QStringLiteral("Aktif"), 5},
    });
    paintInactiveRows();
    Gridlist->setDataset(QList.get());
    useIncrementalSearch();
}

TFlistSales::~TFlistSales() = default;

void TFlistSales::FormShow()
{
    QString sql = QStringLiteral(
        "SELECT KodeSales, NamaSales, Area, Keterangan, Aktif FROM tm_sales\n"
        "WHERE (IFNULL(Area, '') = :Area OR :Area = '')");
    if (AktifSaja)
        sql += QStringLiteral(" AND Aktif = 'Y'");
    sql += QStringLiteral("\nORDER BY ") + orderClause(QStringLiteral("KodeSales"), false);
    QList->setSql(sql);
    QList->bind(QStringLiteral("Area"), app::FUtama->Area);
    openList();
    setIncrementalState(QStringLiteral("KodeSales"), QStringLiteral("NamaSales"));
    dbcari->setFocus();
}

void TFlistSales::takeChoice()
{
    KodeSales = rowText(QStringLiteral("KodeSales"));
    NamaSales = rowText(QStringLiteral("NamaSales"));
}

void TFlistSales::clearResultCode()
{
    KodeSales.clear();
}

} // namespace masterdata
