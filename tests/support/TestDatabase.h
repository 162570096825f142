#pragma once

#include "platform/db/Connection.h"
#include "support/Printers.h"

#include <QString>

namespace testsupport {

// The test server that scripts/test started, from its environment variables.
// Fails the calling test when they are missing.
db::ConnectionParams serverParams();

// Creates an empty database for this test program and returns its name; it
// is dropped when the program ends.
QString createScratchDatabase(const QString &prefix);

// Creates a branch database loaded from db/ by the project's loader and
// returns its name; it is dropped when the program ends.
QString createBranchDatabase(const QString &prefix);

// Connection parameters for a database on the test server.
db::ConnectionParams paramsFor(const QString &database);

} // namespace testsupport
