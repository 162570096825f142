#include "wholesale/Register.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace wholesale {

void registerForms()
{
}

} // namespace wholesale
