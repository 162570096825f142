/*
 * Describes the warehouse table to ListTemplate and connects the chosen row and the active-only
 * switch to the members that callers use.
 */
#include "masterdata/ListGudang.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

const PickListDescription kGudang{
    .objectName = u"FlistGudang"_s,
    .caption = u"List Gudang"_s,
    .columns = {{u"KodeGd"_s, u"KODE"_s, 10},
                {u"NamaGd"_s, u"NAMA"_s, 30},
                {u"Keterangan"_s, u"KETERANGAN"_s, 30},
                {u"Aktif"_s, u"AKTIF"_s, 5}},
    .statement = u"SELECT KodeGd, NamaGd, Keterangan, Aktif FROM tm_gudang"_s,
    .activeCondition = u"Aktif = 'Y'"_s,
    .orderSetting = u"ListGudang"_s,
    .results = {u"KodeGd"_s, u"NamaGd"_s},
};

} // namespace

TFlistGudang::TFlistGudang(QWidget *parent)
    : ListTemplate(parent, kGudang)
{
    // The order has to match .results, or code and name would change places.
    bindResults({&KodeGd, &NamaGd});
    bindActiveOnly(AktifSaja);
}

} // namespace masterdata
