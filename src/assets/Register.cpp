#include "assets/Register.h"

#include "assets/MasterInventaris.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace assets {

void registerForms()
{
    app::FormRegistry::addModal<TfMasterInventaris>(u"TfMasterInventaris"_s);
    app::FormRegistry::addModal<TfMasterKendaraan>(u"TfMasterKendaraan"_s);
}

} // namespace assets
