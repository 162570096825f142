/*
 * Converts text to Windows-1252 bytes and back. Both directions share the table High for 0x80 to
 * 0x9F; outside that range byte and character have the same number. Nothing fails: a character
 * without a byte becomes "?", and so does half of a surrogate pair.
 */
#include "platform/print/Windows1252.h"


namespace print {

namespace {

// 0x80-0x9F; 0 marks the five bytes the code page leaves undefined, which
// Windows maps to the C1 control character of the same number.
constexpr char16_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char encode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // U+0081 has an empty slot and keeps its number, but U+0080 becomes "?", since byte 0x80 means
    // the euro sign.
    if (c >= 0x80 && c <= 0x9F)
        return High[c - 0x80] == 0 ? char(c) : '?';
    for (int i = 0; i < 32; ++i) {
        if (High[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A pair is joined first, so that it gives one "?" and not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out += encode(c);
    }
    return out;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && High[u - 0x80] != 0)
            out += QChar(High[u - 0x80]);
        else
            out += QChar(u);
    }
    return out;
}

} // namespace print
