#pragma once

// What the cash desk and the checkout hand their stores besides the sale:
// this PC's switches and user (the settings file and the login) and the
// journal accounts of the settings table, read the same way by both forms.

#include "pos/SaleStore.h"

#include <QString>

namespace app {
class SetupTable;
}

namespace pos {

// The accounts of group "AutoJurnal" that a sale's journals book to.
JournalAccounts readJournalAccounts(const app::SetupTable &setup);

// The settings of a save or a removal of a sale in mode Edit (`editMode`)
// or Buat, which takes over the held sale `heldSale` (empty: none).
SaleSettings deskSettings(bool editMode, const QString &heldSale, const JournalAccounts &accounts);

} // namespace pos
