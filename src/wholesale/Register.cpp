#include "wholesale/Register.h"

#include "app/FormRegistry.h"
#include "wholesale/LapBayarJual.h"
#include "wholesale/LapJualGrosir.h"
#include "wholesale/LapLebihBayar.h"
#include "wholesale/LapProdukFokus.h"
#include "wholesale/LapReturJual.h"
#include "wholesale/LapSO.h"
#include "wholesale/TransBayarJualNew.h"
#include "wholesale/TransJualGrosir.h"
#include "wholesale/TransReturJual.h"
#include "wholesale/TransSalesOrder.h"

using namespace Qt::StringLiterals;

namespace wholesale {

void registerForms()
{
    app::FormRegistry::addChild<TFLapSO>(u"TFLapSO"_s);
    app::FormRegistry::addChild<TFTransSalesOrder>(u"TFTransSalesOrder"_s);
    app::FormRegistry::addChild<TFTransReturJual>(u"TFTransReturJual"_s);
    app::FormRegistry::addChild<TFTransBayarJualNew>(u"TFTransBayarJualNew"_s);
    app::FormRegistry::addChild<TFTransJualGrosir>(u"TFTransJualGrosir"_s);
    // reports
    app::FormRegistry::addChild<TFBrowseBayarJual>(u"TFBrowseBayarJual"_s);
    app::FormRegistry::addChild<TFBrowsePenjualan>(u"TFBrowsePenjualan"_s);
    app::FormRegistry::addChild<TFLapLebihBayarBeli>(u"TFLapLebihBayarBeli"_s);
    app::FormRegistry::addChild<TFLapLebihBayarJual>(u"TFLapLebihBayarJual"_s);
    app::FormRegistry::addChild<TFLapReturJual>(u"TFLapReturJual"_s);
    app::FormRegistry::addModal<TfLapProdukFokus>(u"TfLapProdukFokus"_s);
}

} // namespace wholesale
