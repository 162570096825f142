/*
 * Makes the master, report and document forms available through the form registry, each as a child
 * form under its class name.
 */
#include "Register.h"

#include "DokumenContoh.h"
#include "LapContoh.h"
#include "MasterContoh.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace contoh {

void registerForms()
{
    app::FormRegistry::addChild<TFMasterContoh>(u"TFMasterContoh"_s);
    app::FormRegistry::addChild<TFLapContoh>(u"TFLapContoh"_s);
    app::FormRegistry::addChild<TFDokumenContoh>(u"TFDokumenContoh"_s);
}

} // namespace contoh
