/*
 * Checks the conversion between Unicode text and Windows-1252 bytes in both directions. The first
 * test takes the range 80 to 9F, where the code page differs from Latin-1, and the second the
 * other bytes, whose numbers equal their code points. The last test covers text the code page
 * cannot hold, and goes only towards bytes because a question mark cannot be turned back.
 */
#include "platform/print/Windows1252.h"

#include <gtest/gtest.h>

using namespace print;

namespace {

TEST(Windows1252, HighRangeTable)
{
    struct Case {
        char16_t unicode;
        unsigned char byte;
    };
    const Case cases[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
        // The five undefined bytes stand for the control characters of the same number.
        {0x0081, 0x81}, {0x008D, 0x8D}, {0x008F, 0x8F}, {0x0090, 0x90}, {0x009D, 0x9D},
    };
    for (const Case &c : cases) {
        const QString text(QChar(c.unicode));
        EXPECT_EQ(toWindows1252(text), QByteArray(1, char(c.byte))) << int(c.unicode);
        EXPECT_EQ(fromWindows1252(QByteArray(1, char(c.byte))), text) << int(c.byte);
    }
}

TEST(Windows1252, AsciiAndLatin1PassThrough)
{
    QString text;
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        // The bytes left out are those of the table test; 0x80, for instance, is the euro sign and
        // not U+0080.
        if (i >= 0x80 && i <= 0x9F)
            continue;
        text += QChar(i);
        bytes += char(i);
    }
    EXPECT_EQ(toWindows1252(text), bytes);
    EXPECT_EQ(fromWindows1252(bytes), text);
}

TEST(Windows1252, MissingCharactersBecomeOneQuestionMarkEach)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // One question mark stands for one character, not for one UTF-16 unit, so the emoji's two
    // units give a single mark. U+0080 and U+009F are replaced because their bytes belong to the
    // euro sign and to Ÿ.
    const Case cases[] = {
        {QStringLiteral("Rp 1.500 – nasi"), QByteArray("Rp 1.500 \x96 nasi")},
        {QStringLiteral("\u0100\u4E2D\u0410"), QByteArray("???")},
        {QStringLiteral("a\U0001F600b"), QByteArray("a?b")},        // a pair of surrogates is one character
        {QString(QChar(0x0080)) + QChar(0x009F), QByteArray("??")},  // defined bytes, so not their controls
        {QString(QChar(0xD800)) + u'x', QByteArray("?x")},            // a lone surrogate
        {QStringLiteral("\r\n\t"), QByteArray("\r\n\t")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toWindows1252(c.text), c.bytes) << c.text.toStdString();
}

} // namespace
