/*
 * Ties the audit log and settings table forms to the class-name strings they are registered under.
 */
#include "admin/Register.h"

#include "admin/ListLog.h"
#include "admin/SetupAll.h"
#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace admin {

void registerSettingsForms()
{
    app::FormRegistry::addChild<TFListLog>(u"TFListLog"_s);
    app::FormRegistry::addChild<TFSetupAll>(u"TFSetupAll"_s);
}

} // namespace admin
