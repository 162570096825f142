#pragma once

// The pick lists of other areas that this area's filters open: the program
// (src/main/ProgramForms.cpp) gives them, so that this area includes none
// of the areas that own them. Empty until given: the "..." opens nothing.

#include "platform/ui/FieldRows.h"

namespace interbranch {

ui::PickList &invoicePick();  // the wholesale invoice list: NoJual
ui::PickList &purchasePick(); // the purchase list, all purchases: NoBeli

} // namespace interbranch
