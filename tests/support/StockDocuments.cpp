/*
 * Stores damaged-goods write-offs and warehouse transfers as new documents, with a stand-by user
 * where the settings name none. Both builders save first and then hand the outcome and the
 * header's number to one helper, which checks and returns.
 */
#include "support/StockDocuments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testsupport {
namespace {

const inventory::Confirm yes = [](const QString &) { return true; };

QString numberOf(const inventory::StockSaveResult &r, const QString &number)
{
    // A refusal fails the test but does not stop it; the number comes back as the header holds it.
    EXPECT_EQ(r.outcome, inventory::StockSaveResult::Saved) << r.message.toStdString();
    return number;
}

} // namespace

QString savedBarangRusak(db::Connection &connection, inventory::BarangRusakHeader header,
                         std::vector<inventory::BarangRusakLine> lines, inventory::BarangRusakSettings settings)
{
    settings.editMode = false;
    if (settings.userName.isEmpty())
        settings.userName = u"Admin"_s;
    // The save is a statement of its own, so that the number is read from the header only after
    // the store has run.
    const auto r = inventory::saveBarangRusak(connection, header, std::move(lines), settings, yes);
    return numberOf(r, header.NoBuangGd);
}

QString savedPindahGudang(db::Connection &connection, inventory::PindahGudangHeader header,
                          std::vector<inventory::PindahGudangLine> lines, inventory::PindahGudangSettings settings)
{
    settings.editMode = false;
    if (settings.userId.isEmpty())
        settings.userId = u"ADMIN"_s;
    const auto r = inventory::savePindahGudang(connection, header, std::move(lines), settings, yes);
    return numberOf(r, header.NoPindahGd);
}

} // namespace testsupport
