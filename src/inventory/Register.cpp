#include "inventory/Register.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace inventory {

void registerForms()
{
}

} // namespace inventory
