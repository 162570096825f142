/*
 * Builds the tm_supplier statement anew for each listing, from the typed text, the title order and
 * the active-only input, and lets ListTemplate open it. Showing the dialog, pausing in typing,
 * clicking a title and changing the filter all end in runList, so the statement is put together in
 * one place.
 */
#include "masterdata/ListSupplier.h"

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// No statement is given, so the template installs neither its incremental search nor its own title
// handler.
const PickListDescription kSupplier{
    .objectName = u"FlistSupplier"_s,
    .caption = u"List Supplier"_s,
    .columns = {{u"KodeSupp"_s, u"KODE"_s, 10},
                {u"NamaSupp"_s, u"NAMA"_s, 30},
                {u"Alamat"_s, u"ALAMAT"_s, 30},
                {u"Kota"_s, u"KOTA"_s, 15},
                {u"Telp"_s, u"TELP"_s, 12},
                {u"Fax"_s, u"FAX"_s, 12},
                {u"email"_s, u"E-MAIL"_s, 20},
                {u"webpage"_s, u"WEB PAGE"_s, 20},
                {u"Aktif"_s, u"AKTIF"_s, 5},
                {u"SuppType"_s, u"TYPE"_s, 8},
                {u"Keterangan"_s, u"KETERANGAN"_s, 30}},
    .frozenColumns = 2,
    .orderSetting = u"ListSupplier"_s,
    .searchColumn = u"NamaSupp"_s,
    .results = {u"KodeSupp"_s, u"NamaSupp"_s, u"Alamat"_s, u"Kota"_s},
};

} // namespace

TFlistSupplier::TFlistSupplier(QWidget *parent)
    : ListTemplate(parent, kSupplier)
{
    bindResults({&KodeSupp, &NamaSupp, &Alamat, &Kota});
    bindChosen(Dipilih);
    orderByTitleClicks([this] { runList(); });
}

void TFlistSupplier::FormShow()
{
    // Must come before runList, which reads the order set here.
    startTitleOrder();
    runList();
    dbcari->setFocus();
}

void TFlistSupplier::runList()
{
    QString sql = u"SELECT KodeSupp, NamaSupp, Alamat, Kota, Telp, Fax, email, "
                  u"webpage, Aktif, SuppType, Keterangan\n"
                  "FROM tm_supplier\n"_s;
    // WHERE 1=1 keeps the AND of the search below valid when inactive suppliers are listed too.
    sql += AktifSaja ? u"WHERE Aktif = 'Y'\n"_s : u"WHERE 1=1\n"_s;
    const TitleOrder &by = titleOrder();
    const QString search = dbcari->text();
    const QString searchColumn = orderColumnOf(by.searchColumn);
    if (!search.isEmpty() && !searchColumn.isEmpty())
        sql += u"  AND "_s + db::quoteIdentifier(searchColumn) + u" LIKE :Cari\n"_s;
    const QString order = orderClause(by.column, by.descending);
    if (!order.isEmpty())
        sql += u"ORDER BY "_s + order;
    QList->setSql(sql);
    // Typing jaya binds %jaya%, so the text is found anywhere in the column.
    if (!search.isEmpty())
        QList->bind(u"Cari"_s, QString(u'%' + search + u'%'));
    // The sort picture changes only once the list has opened, so after a failed query it still
    // matches the rows shown.
    if (openList())
        Gridlist->setSortState(orderColumnOf(by.column), by.descending);
    Gridlist->setSearchField(by.searchColumn);
}

void TFlistSupplier::filterChanged()
{
    runList();
}

} // namespace masterdata
