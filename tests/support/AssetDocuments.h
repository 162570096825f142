#pragma once

// Office-inventory documents as the program stores them: the builder saves
// a new receipt or issue through the assets' own store and gives back its
// number, so that a test which then opens, edits, issues from or deletes the
// document starts from what a save leaves. A save the store does not take
// fails the test with the store's message.
//
//   const QString no = testsupport::savedInventaris(conn, header, lines, assets::kMasuk);

#include "assets/InventarisStore.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace testsupport {

// A new document of `mode` (assets::kMasuk / kKeluar); its number.
QString savedInventaris(db::Connection &connection, assets::InventarisHeader header,
                        std::vector<assets::InventarisLine> lines, const QString &mode);

} // namespace testsupport
