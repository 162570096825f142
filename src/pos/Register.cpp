#include "pos/Register.h"

#include "app/FormRegistry.h"

using namespace Qt::StringLiterals;

namespace pos {

void registerForms()
{
}

} // namespace pos
