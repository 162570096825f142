/*
 * Lists the settings rows whose Groups is 'Teknisi'; ListTemplate appends the condition and the
 * order when the dialog is shown.
 */
#include "masterdata/ListTeknisi.h"

#include "app/SetupTable.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const PickListDescription kTeknisi{
    .objectName = u"FlistTeknisi"_s,
    .caption = u"List Teknisi"_s,
    .columns = {{u"subgroups"_s, u"KODE TEKNISI"_s, 12}, {u"nilaichar"_s, u"NAMA TEKNISI"_s, 40}},
    // The technicians are settings rows, listed like any other list.
    .statement = app::SetupTable::pickListStatement(),
    .condition = u"Groups = 'Teknisi'"_s,
    .orderColumn = u"subgroups"_s,
    .searchColumn = u"nilaichar"_s,
    .results = {u"subgroups"_s, u"nilaichar"_s},
};

} // namespace

TFlistTeknisi::TFlistTeknisi(QWidget *parent)
    : ListTemplate(parent, kTeknisi)
{
    // The order must match .results: subgroups goes to KodeTeknisi, nilaichar to NamaTeknisi.
    bindResults({&KodeTeknisi, &NamaTeknisi});
}

} // namespace masterdata
