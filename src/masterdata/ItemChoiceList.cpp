/*
 * Gives item lists one fixed set of results: the field names go into the description before the
 * base is built, and the constructor body then binds the members to them.
 */
#include "masterdata/ItemChoiceList.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

PickListDescription withItemResults(PickListDescription description)
{
    description.results = {u"KodeBrg"_s,       u"NamaBrg"_s,  u"Satuan"_s, u"DefaultGdBeli"_s,
                           u"DefaultGdJual"_s, u"JenisBrg"_s, u"KodeGol"_s};
    description.amounts = {u"HargaGrosir"_s, u"HargaRetail"_s, u"HargaAVGProd"_s, u"stockakhir"_s, u"HargaAvg"_s};
    return description;
}

} // namespace

ItemChoiceList::ItemChoiceList(QWidget *parent, PickListDescription description, const QString &sortTable)
    : ItemList(parent, withItemResults(std::move(description)), sortTable)
{
    // Keep this in the order of description.results: the third name, Satuan, belongs to the third
    // member. The same holds for the amounts below.
    bindResults({&KodeBrg, &NamaBrg, &Satuan, &DefaultGdBeli, &DefaultGdJual, &JenisBrg, &KodeGol});
    bindAmounts({&HargaGrosir, &HargaRetail, &HargaAVGProd, &StockAkhir, &HargaAvg});
}

ItemChoiceList::~ItemChoiceList() = default;

} // namespace masterdata
