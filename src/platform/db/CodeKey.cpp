#include "platform/db/CodeKey.h"

namespace db {

QString codeKey(const QString &code)
{
    QString key = code.toLower();
    while (key.endsWith(u' '))
        key.chop(1);
    return key;
}

} // namespace db
