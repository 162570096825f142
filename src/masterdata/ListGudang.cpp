#include "masterdata/ListGudang.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

TFlistGudang::TFlistGudang(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistGudang"), QStringLiteral("List Gudang"))
{
    setOrderColumns({QStringLiteral("KodeGd"), QStringLiteral("NamaGd"), QStringLiteral("Keterangan"),
                     QStringLiteral("Aktif")});
    Gridlist->setColumns({
        {QStringLiteral("KodeGd"), QStringLiteral("KODE"), 10},
        {QStringLiteral("NamaGd"), QStringLiteral("NAMA"), 30},
        {QStringLiteral("Keterangan"), QStringLiteral("KETERANGAN"), 30},
        {QStringLiteral("Aktif"), QStringLiteral("AKTIF"), 5},
    });
    paintInactiveRows();
    Gridlist->setDataset(QList.get());
    useIncrementalSearch();
}

TFlistGudang::~TFlistGudang() = default;

void TFlistGudang::FormShow()
{
    const QString order = defaultListOrder(QStringLiteral("ListGudang"));
    QString sql = QStringLiteral("SELECT KodeGd, NamaGd, Keterangan, Aktif FROM tm_gudang");
    if (AktifSaja)
        sql += QStringLiteral(" WHERE Aktif = 'Y'");
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderClause(order, false);
    QList->setSql(sql);
    openList();
    setIncrementalState(order, order);
    dbcari->setFocus();
}

void TFlistGudang::takeChoice()
{
    KodeGd = rowText(QStringLiteral("KodeGd"));
    NamaGd = rowText(QStringLiteral("NamaGd"));
}

void TFlistGudang::clearResultCode()
{
    KodeGd.clear();
}

} // namespace masterdata
