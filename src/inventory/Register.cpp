#include "inventory/Register.h"

#include "app/FormRegistry.h"
#include "inventory/BarangRusak.h"
#include "inventory/BrowseMutasiGD.h"
#include "inventory/KoreksiStock.h"
#include "inventory/LapKoreksi.h"
#include "inventory/PindahGudang2.h"

using namespace Qt::StringLiterals;

namespace inventory {

void registerForms()
{
    app::FormRegistry::addChild<TFBarangRusak>(u"TFBarangRusak"_s);
    app::FormRegistry::addChild<TFBrowseMutasiGD>(u"TFBrowseMutasiGD"_s);
    app::FormRegistry::addChild<TFKoreksiStock>(u"TFKoreksiStock"_s);
    app::FormRegistry::addChild<TFPindahGudang2>(u"TFPindahGudang2"_s);
    app::FormRegistry::addChild<TfLapKoreksi>(u"TfLapKoreksi"_s);
}

} // namespace inventory
