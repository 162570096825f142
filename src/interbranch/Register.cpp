/*
 * Ties the names of the interbranch forms to their widget classes in app::FormRegistry, so that a
 * caller can open a form by a string without including its header. The one function here keeps no
 * state and has to run before the first of these names is looked up.
 */
#include "interbranch/Register.h"

#include "interbranch/AntrianStockTertunda.h"
#include "interbranch/BeliMaklon.h"
#include "interbranch/JualMaklon.h"
#include "interbranch/KirimMutasiCabang.h"
#include "interbranch/LapMutasiCabang.h"
#include "interbranch/LapRekonsiliasiMutasi.h"
#include "interbranch/LapMaklon.h"
#include "interbranch/LapMutasiCabangBaru.h"
#include "interbranch/MutasiCabang.h"
#include "interbranch/PindahTransaksi.h"
#include "interbranch/TransBayarBeliMaklon.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace interbranch {

void registerForms()
{
    // Each string repeats its class name letter for letter, the small or capital f after the T
    // included (TfJualMaklon, but TFTransBayarBeliMaklon). The compiler does not compare the two,
    // so a renamed class needs its string and the callers' strings checked by hand.
    app::FormRegistry::addChild<TfMutasiCabangKirim>(u"TfMutasiCabangKirim"_s);
    app::FormRegistry::addChild<TfMutasiCabangTerima>(u"TfMutasiCabangTerima"_s);
    app::FormRegistry::addChild<TfAntrianStockTertunda>(u"TfAntrianStockTertunda"_s);
    app::FormRegistry::addChild<TFLapMutasiCabangBaru1>(u"TFLapMutasiCabangBaru1"_s);
    app::FormRegistry::addChild<TfJualMaklon>(u"TfJualMaklon"_s);
    app::FormRegistry::addChild<TfBeliMaklon>(u"TfBeliMaklon"_s);
    app::FormRegistry::addChild<TFTransBayarBeliMaklon>(u"TFTransBayarBeliMaklon"_s);
    app::FormRegistry::addChild<TfLapJualMaklon>(u"TfLapJualMaklon"_s);
    app::FormRegistry::addChild<TfLapBeliMaklon>(u"TfLapBeliMaklon"_s);
    app::FormRegistry::addChild<TFKirimMutasiCabang>(u"TFKirimMutasiCabang"_s);
    app::FormRegistry::addChild<TFLapMutasiCabang1>(u"TFLapMutasiCabang1"_s);
    app::FormRegistry::addChild<TfLapRekonsiliasiMutasi>(u"TfLapRekonsiliasiMutasi"_s);
    app::FormRegistry::addChild<TfPindahTransaksi>(u"TfPindahTransaksi"_s);
}

} // namespace interbranch
