#include "ledger/Register.h"

#include "app/FormRegistry.h"
#include "ledger/Perkiraan.h"
#include "ledger/PrintPerkiraan.h"

using namespace Qt::StringLiterals;

namespace ledger {

void registerForms()
{
    app::FormRegistry::addChild<TFPerkiraan>(u"TFPerkiraan"_s);
    app::FormRegistry::addModal<TFPrintPerkiraan>(u"TFPrintPerkiraan"_s);
}

} // namespace ledger
