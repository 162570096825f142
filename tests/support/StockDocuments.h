#pragma once

// Stock documents as the program stores them: each builder saves a new
// document through the inventory's own store (answering every question with
// yes) and gives back its number, so that a test which then opens, edits or
// deletes the document starts from what a save leaves. A save the store
// does not take fails the test with the store's message.
//
//   const QString no = testsupport::savedPindahGudang(conn, header, lines);

#include "inventory/BarangRusakStore.h"
#include "inventory/PindahGudangStore.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace testsupport {

// A new damaged-goods write-off; the user "Admin" unless the settings name one.
QString savedBarangRusak(db::Connection &connection, inventory::BarangRusakHeader header,
                         std::vector<inventory::BarangRusakLine> lines, inventory::BarangRusakSettings settings = {});

// A new warehouse transfer; the user "ADMIN" unless the settings name one.
QString savedPindahGudang(db::Connection &connection, inventory::PindahGudangHeader header,
                          std::vector<inventory::PindahGudangLine> lines,
                          inventory::PindahGudangSettings settings = {});

} // namespace testsupport
