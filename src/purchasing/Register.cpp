#include "purchasing/Register.h"

#include "app/FormRegistry.h"
#include "purchasing/TransPurchaseOrder.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
    app::FormRegistry::addChild<TFTransPurchaseOrder>(u"TFTransPurchaseOrder"_s);
}

} // namespace purchasing
