#include "purchasing/Register.h"

#include "app/FormRegistry.h"
#include "purchasing/TransBeli.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
    app::FormRegistry::addChild<TFTransBeli>(u"TFTransBeli"_s);
}

} // namespace purchasing
