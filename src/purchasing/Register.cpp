#include "purchasing/Register.h"

#include "app/FormRegistry.h"
#include "purchasing/LapBayarBeli.h"
#include "purchasing/LapReturBeli.h"
#include "purchasing/TransBeli.h"
#include "purchasing/TransPurchaseOrder.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
    app::FormRegistry::addChild<TFBrowsePembayaranPembelian>(u"TFBrowsePembayaranPembelian"_s);
    app::FormRegistry::addChild<TFLapReturBeli>(u"TFLapReturBeli"_s);
    app::FormRegistry::addChild<TFTransBeli>(u"TFTransBeli"_s);
    app::FormRegistry::addChild<TFTransPurchaseOrder>(u"TFTransPurchaseOrder"_s);
}

} // namespace purchasing
