/*
 * Adds the two approval reports to the form registry as child forms, each under its own class
 * name.
 */
#include "admin/Register.h"

#include "admin/LapApproval.h"
#include "admin/LapApprovalPiutang.h"
#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace admin {

void registerApprovalReportForms()
{
    app::FormRegistry::addChild<TfLapApproval>(u"TfLapApproval"_s);
    app::FormRegistry::addChild<TfLapApprovalPiutang>(u"TfLapApprovalPiutang"_s);
}

} // namespace admin
