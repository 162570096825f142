#include "ledger/Register.h"

#include "app/FormRegistry.h"
#include "ledger/ProsesPosting.h"
#include "ledger/ValidasiJurnal.h"

using namespace Qt::StringLiterals;

namespace ledger {

void registerForms()
{
    app::FormRegistry::addChild<TFValidasiJurnal>(u"TFValidasiJurnal"_s);
    app::FormRegistry::addChild<TFKoreksiValidasiJurnal>(u"TFKoreksiValidasiJurnal"_s);
    app::FormRegistry::addChild<TFProsesPosting>(u"TFProsesPosting"_s);
}

} // namespace ledger
