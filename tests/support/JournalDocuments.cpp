/*
 * Saves a test's journal through the ledger's store, drawing a number first when the header has
 * none.
 */
#include "support/JournalDocuments.h"

#include <gtest/gtest.h>

namespace testsupport {

QString savedJournal(db::Connection &connection, ledger::JournalHeader header,
                     const std::vector<ledger::JournalLine> &lines)
{
    // The header is a copy, so the caller's own stays unchanged.
    header.loaded = false;
    if (header.number.isEmpty())
        header.number = ledger::drawJournalNumber(connection, header.voucher, nullptr, header.date);
    const app::DocumentSaveResult r =
        ledger::saveJournal(connection, header, lines, [](const QString &) { return true; });
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    // EXPECT_EQ lets the test run on; an empty number tells the caller that the save failed.
    return r.outcome == app::DocumentSaveResult::Saved ? r.number : QString();
}

} // namespace testsupport
