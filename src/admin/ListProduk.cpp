/*
 * Describes the tm_produk list as data for ListTemplate, which does the listing; the targets given
 * to bindResults have to keep the order of .results, code before name.
 */
#include "admin/ListProduk.h"

using namespace Qt::StringLiterals;

namespace admin {

namespace {

const masterdata::PickListDescription kProduk{
    .objectName = u"FlistProduk"_s,
    .caption = u"List Produk"_s,
    .columns = {{u"produk_id"_s, u"KODE"_s, 6}, {u"nama"_s, u"NAMA"_s, 40}},
    .statement = u"select produk_id,nama from tm_produk"_s,
    .orderColumn = u"produk_id"_s,
    .results = {u"produk_id"_s, u"nama"_s},
};

} // namespace

TFlistProduk::TFlistProduk(QWidget *parent) : ListTemplate(parent, kProduk)
{
    bindResults({&produk_id, &nama});
}

} // namespace admin
