/*
 * Enters the inventory and asset forms in app::FormRegistry, each under its class name as text.
 * The add function chosen for a form sets how it is registered: as a modal form, a child or a
 * modal window. Until registerForms has run, the registry has none of these entries from here.
 */
#include "assets/Register.h"

#include "assets/AssetRegisterForms.h"
#include "assets/AssetReportForms.h"
#include "assets/Inventaris.h"
#include "assets/InventarisReportForms.h"
#include "assets/InventarisStockForms.h"
#include "assets/MasterInventaris.h"
#include "assets/PerubahanStatusInventaris.h"
#include "assets/ValidasiInventaris.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace assets {

// The name is a plain literal that the compiler does not compare with the template argument, so
// renaming a class means changing both.
void registerForms()
{
    app::FormRegistry::addModal<TfMasterInventaris>(u"TfMasterInventaris"_s);
    app::FormRegistry::addModal<TfMasterKendaraan>(u"TfMasterKendaraan"_s);
    // A new receipt or issue form at every menu click, in that item's mode.
    app::FormRegistry::addChild<TfInventaris>(u"TfInventaris"_s);
    // The call fits the form's base class: this one derives from ui::ModalForm, while
    // TfValidasiInventaris below derives from ui::MdiForm and is added as a child.
    app::FormRegistry::addModal<TfPerubahanStatusInventaris>(u"TfPerubahanStatusInventaris"_s);
    app::FormRegistry::addChild<TfValidasiInventaris>(u"TfValidasiInventaris"_s);
    app::FormRegistry::addModalWindow<TfPrintKartuStockInventaris>(u"TfPrintKartuStockInventaris"_s);
    app::FormRegistry::addChild<TfPrintPosisiStockInventaris>(u"TfPrintPosisiStockInventaris"_s);
    app::FormRegistry::addChild<TfLapInventarisMasuk>(u"TfLapInventarisMasuk"_s);
    app::FormRegistry::addChild<TfLapInventarisKeluar>(u"TfLapInventarisKeluar"_s);
    app::FormRegistry::addChild<TfLapPerubahanInventaris>(u"TfLapPerubahanInventaris"_s);
    app::FormRegistry::addChild<TfLapInventaris>(u"TfLapInventaris"_s);
    app::FormRegistry::addChild<TfAsetUmum>(u"TfAsetUmum"_s);
    app::FormRegistry::addChild<TfAsetKendaraan>(u"TfAsetKendaraan"_s);
    app::FormRegistry::addChild<TfAsetDokumen>(u"TfAsetDokumen"_s);
    app::FormRegistry::addChild<TfLapAsetUmum>(u"TfLapAsetUmum"_s);
    app::FormRegistry::addChild<TfLapAsetKendaraan>(u"TfLapAsetKendaraan"_s);
    app::FormRegistry::addChild<TfLapAsetDokumen>(u"TfLapAsetDokumen"_s);
}

} // namespace assets
