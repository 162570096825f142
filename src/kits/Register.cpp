#include "kits/Register.h"

#include "app/FormRegistry.h"
#include "kits/TransJualRakitan.h"

using namespace Qt::StringLiterals;

namespace kits {

void registerForms()
{
    app::FormRegistry::addChild<TFTransJualRakitan>(u"TFTransJualRakitan"_s);
}

} // namespace kits
