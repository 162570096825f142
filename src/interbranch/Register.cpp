#include "interbranch/Register.h"

#include "interbranch/LapMutasiCabangBaru.h"
#include "interbranch/MutasiCabang.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace interbranch {

void registerForms()
{
    app::FormRegistry::addChild<TfMutasiCabangKirim>(u"TfMutasiCabangKirim"_s);
    app::FormRegistry::addChild<TfMutasiCabangTerima>(u"TfMutasiCabangTerima"_s);
    app::FormRegistry::addChild<TFLapMutasiCabangBaru1>(u"TFLapMutasiCabangBaru1"_s);
}

} // namespace interbranch
