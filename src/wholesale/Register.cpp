#include "wholesale/Register.h"

#include "app/FormRegistry.h"
#include "wholesale/TransJualGrosir.h"

using namespace Qt::StringLiterals;

namespace wholesale {

void registerForms()
{
    app::FormRegistry::addChild<TFTransJualGrosir>(u"TFTransJualGrosir"_s);
}

} // namespace wholesale
