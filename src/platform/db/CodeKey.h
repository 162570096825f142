#pragma once

#include <QString>
#include <QStringView>

namespace db {

// A code as the server's key columns compare it (a collation that ignores
// case and trailing spaces): codes the server finds equal give equal keys,
// for a hash of codes read from the server and looked up by a typed one.
QString codeKey(const QString &code);

// The order of codeKey(a) and codeKey(b) (<0, 0 or >0), without building
// them for plain codes: a save's hundred lines compared among themselves.
int compareCodeKeys(QStringView a, QStringView b);

} // namespace db
