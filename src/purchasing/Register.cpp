#include "purchasing/Register.h"

#include "app/FormRegistry.h"
#include "purchasing/LapBeli.h"
#include "purchasing/LapPO.h"
#include "purchasing/TransBeli.h"
#include "purchasing/TransPurchaseOrder.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
    app::FormRegistry::addChild<TFBrowsePembelian>(u"TFBrowsePembelian"_s);
    app::FormRegistry::addChild<TFTransBeli>(u"TFTransBeli"_s);
    app::FormRegistry::addChild<TFTransPurchaseOrder>(u"TFTransPurchaseOrder"_s);
    app::FormRegistry::addChild<TfLapPO>(u"TfLapPO"_s);
    app::FormRegistry::addChild<TfLapPONota>(u"TfLapPONota"_s);
}

} // namespace purchasing
