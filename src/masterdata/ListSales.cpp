/*
 * Describes the tm_sales list as data and leaves showing, searching and choosing to ListTemplate;
 * the constructor only ties the result fields and the input to it.
 */
#include "masterdata/ListSales.h"

#include "app/Dmodul.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// The parentheses around the area condition matter: FormShow joins it to Aktif = 'Y' with AND,
// which would otherwise bind only to the second half of the OR.
const PickListDescription kSales{
    .objectName = u"FlistSales"_s,
    .caption = u"List Sales"_s,
    .columns = {{u"KodeSales"_s, u"Kode Sales"_s, 10},
                {u"NamaSales"_s, u"Nama Sales"_s, 30},
                {u"Area"_s, u"Area"_s, 9},
                {u"Keterangan"_s, u"Keterangan"_s, 30},
                {u"Aktif"_s, u"Aktif"_s, 5}},
    .statement = u"SELECT KodeSales, NamaSales, Area, Keterangan, Aktif FROM tm_sales"_s,
    .condition = u"(IFNULL(Area, '') = :Area OR :Area = '')"_s,
    .activeCondition = u"Aktif = 'Y'"_s,
    .values = [](db::Query &q) { q.bind(u"Area"_s, app::mainFields().Area); },
    .orderColumn = u"KodeSales"_s,
    .searchColumn = u"NamaSales"_s,
    .results = {u"KodeSales"_s, u"NamaSales"_s},
};

} // namespace

TFlistSales::TFlistSales(QWidget *parent)
    : ListTemplate(parent, kSales)
{
    bindResults({&KodeSales, &NamaSales});
    // Bound by reference, since callers set AktifSaja after construction.
    bindActiveOnly(AktifSaja);
}

} // namespace masterdata
