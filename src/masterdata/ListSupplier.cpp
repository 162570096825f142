#include "masterdata/ListSupplier.h"

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

namespace masterdata {

TFlistSupplier::TFlistSupplier(QWidget *parent)
    : ListTemplate(parent, QStringLiteral("FlistSupplier"), QStringLiteral("List Supplier"))
{
    setOrderColumns({QStringLiteral("KodeSupp"), QStringLiteral("NamaSupp"), QStringLiteral("Alamat"),
                     QStringLiteral("Kota"), QStringLiteral("Telp"), QStringLiteral("Fax"), QStringLiteral("email"),
                     QStringLiteral("webpage"), QStringLiteral("Aktif"), QStringLiteral("SuppType"),
                     QStringLiteral("Keterangan")});
    Gridlist->setColumns({
        {QStringLiteral("KodeSupp"), QStringLiteral("KODE"), 10},
        {QStringLiteral("NamaSupp"), QStringLiteral("NAMA"), 30},
        {QStringLiteral("Alamat"), QStringLiteral("ALAMAT"), 30},
        {QStringLiteral("Kota"), QStringLiteral("KOTA"), 15},
        {QStringLiteral("Telp"), QStringLiteral("TELP"), 12},
        {QStringLiteral("Fax"), QStringLiteral("FAX"), 12},
        {QStringLiteral("email"), QStringLiteral("E-MAIL"), 20},
        {QStringLiteral("webpage"), QStringLiteral("WEB PAGE"), 20},
        {QStringLiteral("Aktif"), QStringLiteral("AKTIF"), 5},
        {QStringLiteral("SuppType"), QStringLiteral("TYPE"), 8},
        {QStringLiteral("Keterangan"), QStringLiteral("KETERANGAN"), 30},
    });
    Gridlist->setFrozenColumns(2);
    paintInactiveRows();
    Gridlist->setDataset(QList.get());
    Gridlist->setSortHandler([this](const QString &field) { GridlistTitleButtonClick(field); });
    connect(dbcari, &QLineEdit::textChanged, this, &TFlistSupplier::dbcariChange);
}

TFlistSupplier::~TFlistSupplier() = default;

void TFlistSupplier::FormShow()
{
    m_searchColumn = QStringLiteral("NamaSupp");
    m_orderColumn = defaultListOrder(QStringLiteral("ListSupplier"));
    m_descending = false;
    runList();
    dbcari->setFocus();
}

void TFlistSupplier::runList()
{
    QString sql = QStringLiteral(
        "SELECT KodeSupp, NamaSupp, Alamat, Kota, Telp, Fax, email, webpage, Aktif, SuppType, Keterangan\n"
        "FROM tm_supplier\n");
    sql += AktifSaja ? QStringLiteral("WHERE Aktif = 'Y'\n") : QStringLiteral("WHERE 1=1\n");
    const QString search = dbcari->text();
    const QString searchColumn = orderColumnOf(m_searchColumn);
    if (!search.isEmpty() && !searchColumn.isEmpty())
        sql += QStringLiteral("  AND ") + db::quoteIdentifier(searchColumn) + QStringLiteral(" LIKE :Cari\n");
    const QString order = orderClause(m_orderColumn, m_descending);
    if (!order.isEmpty())
        sql += QStringLiteral("ORDER BY ") + order;
    QList->setSql(sql);
    if (!search.isEmpty())
        QList->bind(QStringLiteral("Cari"), QString(u'%' + search + u'%'));
    if (openList())
        Gridlist->setSortState(orderColumnOf(m_orderColumn), m_descending);
    Gridlist->setSearchField(m_searchColumn);
}

void TFlistSupplier::dbcariChange(const QString &)
{
    if (isVisible())
        runList();
}

void TFlistSupplier::GridlistTitleButtonClick(const QString &field)
{
    const QString column = orderColumnOf(field);
    if (column.isEmpty())
        return;
    m_descending = !m_descending;
    m_orderColumn = column;
    m_searchColumn = column;
    runList();
}

void TFlistSupplier::filterChanged()
{
    runList();
}

void TFlistSupplier::takeChoice()
{
    KodeSupp = rowText(QStringLiteral("KodeSupp"));
    NamaSupp = rowText(QStringLiteral("NamaSupp"));
    Alamat = rowText(QStringLiteral("Alamat"));
    Kota = rowText(QStringLiteral("Kota"));
    Dipilih = true;
}

void TFlistSupplier::clearResultCode()
{
    KodeSupp.clear();
}

void TFlistSupplier::keluarClicked()
{
    Dipilih = false;
}

} // namespace masterdata
