#include "kits/ListBayarJRakitan.h"

#include "trade/PaymentList.h"

using namespace Qt::StringLiterals;

namespace kits {

namespace {

masterdata::DocumentListDescription bayarJRakitanList()
{
    masterdata::DocumentListDescription d =
        trade::customerPaymentList(u"FlistBayarJRakitan"_s, u"List Pembayaran Penjualan Rakitan"_s,
                                   u"tr_bayarjualrakitan_m"_s, u"tr_bayarjualrakitan_d"_s);
    // The period it opens on: the "Default List Filter" row of the payments, else all.
    d.filterSetting = u"ListBayarJual"_s;
    return d;
}

} // namespace

TFlistBayarJRakitan::TFlistBayarJRakitan(QWidget *parent) : masterdata::DocumentList(parent, bayarJRakitanList())
{
    bindResults({&NoBayarJ});
}

} // namespace kits
