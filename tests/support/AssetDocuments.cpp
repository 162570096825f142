/*
 * Saves an inventory document for a test and turns a refused save into a failed expectation and an
 * empty number.
 */
#include "support/AssetDocuments.h"

#include <gtest/gtest.h>

namespace testsupport {

QString savedInventaris(db::Connection &connection, assets::InventarisHeader header,
                        std::vector<assets::InventarisLine> lines, const QString &mode)
{
    const app::DocumentSaveResult r = assets::saveInventaris(connection, header, std::move(lines), {mode, false});
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value.
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    return r.outcome == app::DocumentSaveResult::Saved ? r.number : QString();
}

} // namespace testsupport
