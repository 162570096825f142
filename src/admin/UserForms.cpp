#include "admin/Register.h"

namespace admin {

void registerUserForms()
{
}

} // namespace admin
