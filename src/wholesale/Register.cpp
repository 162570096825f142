#include "wholesale/Register.h"

#include "app/FormRegistry.h"
#include "wholesale/TransBayarJualNew.h"
#include "wholesale/TransReturJual.h"

using namespace Qt::StringLiterals;

namespace wholesale {

void registerForms()
{
    app::FormRegistry::addChild<TFTransReturJual>(u"TFTransReturJual"_s);
    app::FormRegistry::addChild<TFTransBayarJualNew>(u"TFTransBayarJualNew"_s);
}

} // namespace wholesale
