#include "support/KitDocuments.h"

#include <gtest/gtest.h>

namespace testsupport {

QString savedKitSale(db::Connection &connection, kits::KitSale sale, kits::SaveSettings settings)
{
    settings.editMode = false;
    const kits::SaveResult r = kits::saveKitSale(connection, sale, settings, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, kits::SaveResult::Saved) << r.message.toStdString();
    return sale.header.NoJual;
}

} // namespace testsupport
