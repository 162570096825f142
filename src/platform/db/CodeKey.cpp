/*
 * Compares codes without regard to case or trailing spaces. compareCodeKeys() works in place on
 * ASCII characters and builds both keys with codeKey() only when it meets another character.
 */
#include "platform/db/CodeKey.h"

#include <algorithm>

namespace db {

QString codeKey(const QString &code)
{
    QString key = code.toLower();
    while (key.endsWith(u' '))
        key.chop(1);
    return key;
}

int compareCodeKeys(QStringView a, QStringView b)
{
    while (a.endsWith(u' '))
        a.chop(1);
    while (b.endsWith(u' '))
        b.chop(1);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return codeKey(a.toString()).compare(codeKey(b.toString()));
        // Folded to lower case as in codeKey(), because "_" (95) lies between "Z" (90) and "a"
        // (97): "A_" comes before "AB", 95 against 98.
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One is the other's beginning: the rest of the longer decides, plain or not.
    const QStringView rest = a.size() > n ? a.mid(n) : b.mid(n);
    for (const QChar c : rest)
        if (c.unicode() >= 0x80)
            return codeKey(a.toString()).compare(codeKey(b.toString()));
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace db
