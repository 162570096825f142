#pragma once

// Production documents as the program stores them: each builder saves a new
// document through the production's own store (answering every question
// with yes) and gives back its number, so that a test which then opens,
// prints, edits or deletes the document starts from what a save leaves. A
// save the store does not take fails the test with the store's message.
//
//   const QString no = testsupport::savedResult(conn, result);

#include "production/IssueStore.h"
#include "production/ResultStore.h"

#include <QString>

namespace db {
class Connection;
}

namespace testsupport {

// `result` saved as a new production result (settings.editMode is ignored),
// from warehouse "GP" unless the settings name one; its number.
QString savedResult(db::Connection &connection, production::ProductionResult result,
                    production::ResultSettings settings = {});

// `issue` saved as a new raw-material issue (settings.editMode is ignored); its number.
QString savedIssue(db::Connection &connection, production::IssueDocument issue, production::IssueSettings settings = {});

} // namespace testsupport
