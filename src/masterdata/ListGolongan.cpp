/*
 * Supplies ListTemplate with the columns, statement and settings of the item groups; the class
 * itself adds just the binding of its results and its active-only switch.
 */
#include "masterdata/ListGolongan.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const PickListDescription kGolongan{
    .objectName = u"FlistGolongan"_s,
    .caption = u"List Group Barang"_s,
    .columns = {{u"KodeGol"_s, u"KODE"_s, 10},
                {u"NamaGol"_s, u"NAMA"_s, 30},
                {u"Keterangan"_s, u"KETERANGAN"_s, 30},
                {u"Aktif"_s, u"AKTIF"_s, 5}},
    .statement = u"SELECT KodeGol, NamaGol, Keterangan, Aktif FROM tm_golongan"_s,
    .activeCondition = u"Aktif = 'Y'"_s,
    .orderSetting = u"ListGroupBarang"_s,
    .results = {u"KodeGol"_s, u"NamaGol"_s},
};

} // namespace

TFlistGolongan::TFlistGolongan(QWidget *parent)
    : ListTemplate(parent, kGolongan)
{
    // Pointers follow the order of .results: the first receives KodeGol, the second NamaGol.
    bindResults({&KodeGol, &NamaGol});
    bindActiveOnly(AktifSaja);
}

} // namespace masterdata
