/*
 * Builds the confirmation text of a save, choosing one of three wordings from the edit mode and
 * stored flag.
 */
#include "app/DocumentQuestions.h"

using namespace Qt::StringLiterals;

namespace app {

QString saveQuestion(bool editMode, bool stored, const QString &number)
{
    return !editMode ? u"Simpan Data Baru ..?"_s
           : stored  ? u"Simpan Edit Data No : "_s + number + u" ..?"_s
                     : u"Simpan Data Baru No : "_s + number + u" ..?"_s;
}

} // namespace app
