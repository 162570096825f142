#include "admin/Register.h"

namespace admin {

void registerSettingsForms()
{
}

} // namespace admin
