#include "admin/Register.h"

namespace admin {

void registerCompanyForms()
{
}

} // namespace admin
