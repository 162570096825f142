#pragma once

// Journals as the program stores them: the builder saves a new manual
// journal or voucher through the ledger's own store (answering every
// question with yes) and gives back its number, so that a test which then
// opens, prints, posts or deletes it starts from what a save leaves. A save
// the store does not take fails the test with the store's message.
//
//   const QString no = testsupport::savedJournal(conn, header, lines);

#include "ledger/JournalEntry.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace testsupport {

// `header` saved as a new journal (a voucher's when header.voucher is set);
// a header without a number takes the next one of its date. Its number.
QString savedJournal(db::Connection &connection, ledger::JournalHeader header,
                     const std::vector<ledger::JournalLine> &lines);

} // namespace testsupport
