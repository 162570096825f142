#include "production/Register.h"

#include "app/FormRegistry.h"
#include "production/BahanBakuKeluar.h"
#include "production/HasilProduksi.h"
#include "production/MasterProduksi.h"

using namespace Qt::StringLiterals;

namespace production {

void registerForms()
{
    app::FormRegistry::addChild<TFMasterProduksi>(u"TFMasterProduksi"_s);
    app::FormRegistry::addChild<TFHasilProduksi>(u"TFHasilProduksi"_s);
    app::FormRegistry::addChild<TFBahanBakuKeluar>(u"TFBahanBakuKeluar"_s);
}

} // namespace production
