/*
 * Enters six production form classes in the application's form registry, each as a child form
 * under the spelling of its class name. The text is separate from the template argument, so the
 * compiler does not notice when a rename changes just one of them.
 */
#include "production/Register.h"

#include "app/FormRegistry.h"
#include "production/BahanBakuKeluar.h"
#include "production/HasilProduksi.h"
#include "production/MasterProduksi.h"
// the production reports
#include "production/AnalisaRugiLabaProduksi.h"
#include "production/BrowseProduksi.h"
#include "production/TotJumlah.h"

using namespace Qt::StringLiterals;

namespace production {

void registerForms()
{
    app::FormRegistry::addChild<TFMasterProduksi>(u"TFMasterProduksi"_s);
    app::FormRegistry::addChild<TFHasilProduksi>(u"TFHasilProduksi"_s);
    // the production reports
    app::FormRegistry::addChild<TFbrowseProduksi>(u"TFbrowseProduksi"_s);
    app::FormRegistry::addChild<TFTotJumlah>(u"TFTotJumlah"_s);
    app::FormRegistry::addChild<TFAnalisaRugiLabaProduksi>(u"TFAnalisaRugiLabaProduksi"_s);
    app::FormRegistry::addChild<TFBahanBakuKeluar>(u"TFBahanBakuKeluar"_s);
}

} // namespace production
