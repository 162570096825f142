#include "wholesale/Register.h"

#include "app/FormRegistry.h"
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
}

} // namespace wholesale
