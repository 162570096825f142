#include "purchasing/Register.h"

#include "app/FormRegistry.h"
#include "purchasing/TransBayarBeliNew.h"
#include "purchasing/TransBeli.h"
#include "purchasing/TransPurchaseOrder.h"
#include "purchasing/TransReturBeli.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
    app::FormRegistry::addChild<TFTransBayarBeliNew>(u"TFTransBayarBeliNew"_s);
    app::FormRegistry::addChild<TFTransBeli>(u"TFTransBeli"_s);
    app::FormRegistry::addChild<TFTransPurchaseOrder>(u"TFTransPurchaseOrder"_s);
    app::FormRegistry::addChild<TFTransReturBeli>(u"TFTransReturBeli"_s);
}

} // namespace purchasing
