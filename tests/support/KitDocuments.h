#pragma once

// Kit documents as the program stores them: each builder saves a new
// document through the kits' own store (answering every question with yes)
// and gives back its number, so that a test which then opens, re-saves,
// returns, pays or deletes the document starts from what a save leaves.
// A save the store does not take fails the test with the store's message.
//
//   const QString no = testsupport::savedKitSale(conn, sale, settings);

#include "kits/KitSaleStore.h"

#include <QString>

namespace db {
class Connection;
}

namespace testsupport {

// `sale` saved as a new kit sale (settings.editMode is ignored); its number.
QString savedKitSale(db::Connection &connection, kits::KitSale sale, kits::SaveSettings settings = {});

} // namespace testsupport
