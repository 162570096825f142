#include "masterdata/ListGolongan.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

TFlistGolongan::TFlistGolongan(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistGolongan"), QStringLiteral("List Group Barang"))
{
    setOrderColumns({QStringLiteral("KodeGol"), QStringLiteral("NamaGol"), QStringLiteral("Keterangan"),
                     QStringLiteral("Aktif")});
    Gridlist->setColumns({
        {QStringLiteral("KodeGol"), QStringLiteral("KODE"), 10},
        {QStringLiteral("NamaGol"), QStringLiteral("NAMA"), 30},
        {QStringLiteral("Keterangan"), QStringLiteral("KETERANGAN"), 30},
        {QStringLiteral("Aktif"), QStringLiteral("AKTIF"), 5},
    });
    paintInactiveRows();
    Gridlist->setDataset(QList.get());
    useIncrementalSearch();
}

TFlistGolongan::~TFlistGolongan() = default;

void TFlistGolongan::FormShow()
{
    const QString order = defaultListOrder(QStringLiteral("ListGroupBarang"));
    QString sql = QStringLiteral("SELECT KodeGol, NamaGol, Keterangan, Aktif FROM tm_golongan");
    if (AktifSaja)
        sql += QStringLiteral(" WHERE Aktif = 'Y'");
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderClause(order, false);
    QList->setSql(sql);
    openList();
    setIncrementalState(order, order);
    dbcari->setFocus();
}

void TFlistGolongan::takeChoice()
{
    KodeGol = rowText(QStringLiteral("KodeGol"));
    NamaGol = rowText(QStringLiteral("NamaGol"));
}

void TFlistGolongan::clearResultCode()
{
    KodeGol.clear();
}

} // namespace masterdata
