/*
 * Calls the six registration groups in turn and adds nothing of its own.
 */
#include "admin/Register.h"

namespace admin {

void registerForms()
{
    registerUserForms();
    registerSettingsForms();
    registerCompanyForms();
    registerBackupForms();
    registerImportForms();
    registerApprovalReportForms();
}

} // namespace admin
