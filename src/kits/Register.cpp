#include "kits/Register.h"

#include "app/FormRegistry.h"
#include "kits/TransJualRakitan.h"
#include "kits/TransReturJualRakitan.h"
#include "kits/TransSalesOrderRakitan.h"

using namespace Qt::StringLiterals;

namespace kits {

void registerForms()
{
    app::FormRegistry::addChild<TFTransJualRakitan>(u"TFTransJualRakitan"_s);
    app::FormRegistry::addChild<TFTransSalesOrderRakitan>(u"TFTransSalesOrderRakitan"_s);
    app::FormRegistry::addChild<TFTransReturJualRakitan>(u"TFTransReturJualRakitan"_s);
}

} // namespace kits
