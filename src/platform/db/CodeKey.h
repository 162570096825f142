#pragma once

#include <QString>

namespace db {

// A code as the server's key columns compare it (a collation that ignores
// case and trailing spaces): codes the server finds equal give equal keys,
// for a hash of codes read from the server and looked up by a typed one.
QString codeKey(const QString &code);

} // namespace db
