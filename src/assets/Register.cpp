#include "assets/Register.h"

#include "assets/Inventaris.h"
#include "assets/MasterInventaris.h"
#include "assets/PerubahanStatusInventaris.h"
#include "assets/ValidasiInventaris.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace assets {

void registerForms()
{
    app::FormRegistry::addModal<TfMasterInventaris>(u"TfMasterInventaris"_s);
    app::FormRegistry::addModal<TfMasterKendaraan>(u"TfMasterKendaraan"_s);
    // A new receipt or issue form at every menu click, in that item's mode.
    app::FormRegistry::addChild<TfInventaris>(u"TfInventaris"_s);
    app::FormRegistry::addModal<TfPerubahanStatusInventaris>(u"TfPerubahanStatusInventaris"_s);
    app::FormRegistry::addChild<TfValidasiInventaris>(u"TfValidasiInventaris"_s);
}

} // namespace assets
