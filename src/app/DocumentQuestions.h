#pragma once

// The question a document's save asks before it writes.

#include <QString>

namespace app {

// "Simpan Data Baru ..?" for a new document; for one opened to edit,
// "Simpan Edit Data No : <number> ..?" while it is stored and
// "Simpan Data Baru No : <number> ..?" once it is no longer (it is saved
// anew). `number` is the document's number as the question names it.
QString saveQuestion(bool editMode, bool stored, const QString &number);

} // namespace app
