/*
 * Makes the kit forms known to the application's form registry, so that they can be reached by
 * name and not only by C++ type.
 */
#include "kits/Register.h"

#include "app/FormRegistry.h"
#include "kits/BrowseBayarJualRakitan.h"
#include "kits/KitDocumentReport.h"
#include "kits/TransBayarJualRakitan.h"
#include "kits/TransJualRakitan.h"
#include "kits/TransReturJualRakitan.h"
#include "kits/TransSalesOrderRakitan.h"

using namespace Qt::StringLiterals;

namespace kits {

void registerForms()
{
    // Each key is a plain string that spells the class name exactly; the compiler does not notice
    // when a renamed class and its key drift apart, so change both together.
    app::FormRegistry::addChild<TFTransJualRakitan>(u"TFTransJualRakitan"_s);
    app::FormRegistry::addChild<TFTransSalesOrderRakitan>(u"TFTransSalesOrderRakitan"_s);
    app::FormRegistry::addChild<TFTransReturJualRakitan>(u"TFTransReturJualRakitan"_s);
    app::FormRegistry::addChild<TFTransBayarJualRakitan>(u"TFTransBayarJualRakitan"_s);
    app::FormRegistry::addChild<TFBrowseBayarJualRakitan>(u"TFBrowseBayarJualRakitan"_s);
    app::FormRegistry::addChild<TFBrowsePenjualanRakitan>(u"TFBrowsePenjualanRakitan"_s);
    app::FormRegistry::addChild<TFBrowseReturJualRakitan>(u"TFBrowseReturJualRakitan"_s);
}

} // namespace kits
