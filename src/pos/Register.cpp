#include "pos/Register.h"

#include "app/FormRegistry.h"
#include "pos/TransJualRetail.h"

using namespace Qt::StringLiterals;

namespace pos {

void registerForms()
{
    app::FormRegistry::addChild<TFTransJualRetail>(u"TFTransJualRetail"_s);
}

} // namespace pos
