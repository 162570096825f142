#include "purchasing/Register.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerForms()
{
}

} // namespace purchasing
