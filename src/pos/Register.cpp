/*
 * Enters the retail forms in the form registry under their class names and gives the sale list the
 * hook that opens a chosen sale in the cash desk. The list knows the hook only as a function, so
 * it does not depend on the cash desk form.
 */
#include "pos/Register.h"

#include "app/FormRegistry.h"
#include "app/Dmodul.h"
#include "platform/ui/MdiHost.h"
#include "pos/AnalisaRLSummary.h"
#include "pos/AnalisaRugiLabaRetail.h"
#include "pos/BrowseRetail.h"
#include "pos/LapReturRetail.h"
#include "pos/ListJualRetail.h"
#include "pos/TransJualRetail.h"
#include "pos/TransJualRtlSwalayan.h"
#include "pos/TransReturJualR.h"

using namespace Qt::StringLiterals;

namespace pos {

void registerForms()
{
    app::FormRegistry::addChild<TFTransJualRetail>(u"TFTransJualRetail"_s);
    app::FormRegistry::addChild<TFTransJualRtlSwalayan>(u"TFTransJualRtlSwalayan"_s);
    app::FormRegistry::addChild<TFBrowseRetail>(u"TFBrowseRetail"_s);
    app::FormRegistry::addChild<TFAnalisaRugiLabaRetail>(u"TFAnalisaRugiLabaRetail"_s);
    app::FormRegistry::addChild<TFAnalisaRLSummary>(u"TFAnalisaRLSummary"_s);
    app::FormRegistry::addChild<TFTransReturJualR>(u"TFTransReturJualR"_s);
    app::FormRegistry::addChild<TFLapReturRetail>(u"TFLapReturRetail"_s);
    // A sale chosen in the sale list outside the cash desk opens there for editing.
    TFlistJualRetail::setOpenSale([](ui::MdiHost &host, const QString &, const QString &noJualR) {
        app::mainFields().StatusForm = u"Edit"_s;
        // StatusForm is already "Edit" when the cash desk is opened and told to load the sale. The
        // transaction code passed to the hook is not used; openSale gets the number alone.
        host.open<TFTransJualRetail>()->openSale(noJualR);
    });
}

} // namespace pos
