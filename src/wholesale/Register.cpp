#include "wholesale/Register.h"

#include "app/FormRegistry.h"
#include "wholesale/LapSO.h"
#include "wholesale/TransSalesOrder.h"

using namespace Qt::StringLiterals;

namespace wholesale {

void registerForms()
{
    app::FormRegistry::addChild<TFLapSO>(u"TFLapSO"_s);
    app::FormRegistry::addChild<TFTransSalesOrder>(u"TFTransSalesOrder"_s);
}

} // namespace wholesale
