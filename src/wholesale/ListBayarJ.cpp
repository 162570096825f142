#include "wholesale/ListBayarJ.h"

#include "trade/PaymentList.h"

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

masterdata::DocumentListDescription bayarJList()
{
    masterdata::DocumentListDescription d = trade::customerPaymentList(
        u"FlistBayarJ"_s, u"List Pembayaran Penjualan"_s, u"tr_bayarjual_m"_s, u"tr_bayarjual_d"_s);
    // It opens on the work date's month; typed text lists the payments
    // whose sort column contains it, as typed.
    d.defaultPeriod = masterdata::DocumentPeriod::Bulan;
    d.search = masterdata::DocumentSearch::Contains;
    d.rowLimit = 200;
    // A sorted list shows every payment of the period until the next reload.
    d.titleClickDropsLimit = true;
    return d;
}

} // namespace

TFlistBayarJ::TFlistBayarJ(QWidget *parent) : masterdata::DocumentList(parent, bayarJList())
{
    bindResults({&NoBayarJTerpilih});
}

} // namespace wholesale
