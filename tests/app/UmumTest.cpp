/*
 * Checks the text helpers against exact expected strings: amounts as SQL literals and as print
 * text, numbers in Indonesian words, padding, line breaking, and the address the database server
 * sees. Blanks in the expectations are part of the result, so a trailing or doubled one has to
 * survive an edit. The first four tests are pure calls without shared state; the last needs a
 * reachable database server.
 */
#include "app/Umum.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <array>

using namespace app;
using db::Currency;

namespace {

Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

TEST(Umum, AmountsAsSqlAndPrintText)
{
    EXPECT_EQ(CurrToStrDot(money("1234.5")), QStringLiteral("1234.5"));
    EXPECT_EQ(CurrToStrDot(money("1000")), QStringLiteral("1000"));
    EXPECT_EQ(CurrToStrDot(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(CurrToStrDot(0.333333), QStringLiteral("0.3333"));

    struct Case { double value; const char *text; };
    // Exponents begin at 1E15 and under 0.00001: fifteen digits are still written out, while
    // 0.000001 becomes 1E-6. The binary noise of 0.1 + 0.2 lies past the digits kept, hence 0.3.
    const Case floats[] = {
        {1.5, "1.5"}, {1e20, "1E20"}, {-2.5e-7, "-2.5E-7"}, {0.00001, "0.00001"}, {0.000001, "1E-6"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {0.1 + 0.2, "0.3"}, {12.0, "12"}, {0.0, "0"},
    };
    for (const Case &c : floats)
        EXPECT_EQ(FloatToStrDot(c.value), QString::fromLatin1(c.text)) << c.value;

    // The first argument picks how zero prints: 1 a dash with two blanks, 0 nothing, 2 the plain
    // 0,00.
    EXPECT_EQ(FormatAmount(1, Currency()), QStringLiteral("-  "));
    EXPECT_EQ(FormatAmount(0, Currency()), QString());
    EXPECT_EQ(FormatAmount(2, Currency()), QStringLiteral("0,00"));
    EXPECT_EQ(FormatAmount(0, money("-1500")), QStringLiteral("(1.500,00)"));
    EXPECT_EQ(FormatAmount(1, money("1234567.891")), QStringLiteral("1.234.567,89"));
}

TEST(Umum, TerbilangWritesIndonesianWordsAsPrinted)
{
    struct Case { double value; const char *words; };
    // Blanks are compared as they stand: 100000 has two before Ribu, and 20 and 100 end in one.
    // Zero and 1e12 give no words.
    const Case cases[] = {
        {11, "Sebelas"}, {10, "Sepuluh"}, {12, "Dua Belas"}, {20, "Dua Puluh "}, {21, "Dua Puluh Satu"},
        {100, "Seratus "}, {1000, "Seribu "}, {15000, "Lima Belas Ribu "}, {100000, "Seratus  Ribu "},
        {1000000, "Satu Juta "}, {12000000, "Dua Belas Juta "}, {0, ""}, {1e12, ""}, {12.5, " Belas"},
        {1250750, "Satu Juta Dua Ratus Lima Puluh  Ribu Tujuh Ratus Lima Puluh "},
        {2000000000, "Dua Milyar "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Terbilang(c.value), QString::fromLatin1(c.words)) << c.value;
}

TEST(Umum, FixedWidthText)
{
    // Counts 0 and 1 both give the text once.
    EXPECT_EQ(ReplicateStr(QStringLiteral("-"), 0), QStringLiteral("-"));
    EXPECT_EQ(ReplicateStr(QStringLiteral("ab"), 1), QStringLiteral("ab"));
    EXPECT_EQ(ReplicateStr(QStringLiteral("-"), 5), QStringLiteral("-----"));
    // Three spare columns split into one on the left and two on the right.
    EXPECT_EQ(CenterText(QStringLiteral("ab"), 5), QStringLiteral(" ab  "));
    EXPECT_EQ(CenterText(QStringLiteral("abcdef"), 3), QStringLiteral("abcdef"));
    EXPECT_EQ(PadLeft(QStringLiteral("12"), 5), QStringLiteral("   12"));
    EXPECT_EQ(PadRight(QStringLiteral("abcdef"), 3), QStringLiteral("abcdef"));
    EXPECT_EQ(PadRight(QStringLiteral("ab"), -1), QStringLiteral("ab"));
    // Only the first letter of the whole text stays a capital, not one per word.
    EXPECT_EQ(ProperCase(QStringLiteral("TOKO MAJU jaya")), QStringLiteral("Toko maju jaya"));
    EXPECT_EQ(TrimTrailingSpaces(QStringLiteral("  ab  ")), QStringLiteral("  ab"));
    EXPECT_EQ(TrimTrailingSpaces(QStringLiteral(" \t\r\n ")), QString());
}

TEST(Umum, SplitToLinesBreaksAtBlanksCommasAndPoints)
{
    struct Case { const char *text; int width; std::array<const char *, 4> lines; };
    const Case cases[] = {
        {"short", 8, {"short", "", "", ""}},
        // a blank right after the width: cut there, the blank is dropped
        {"abcdefgh ijk", 8, {"abcdefgh", "ijk", "", ""}},
        // a comma or point right after the width begins the next line
        {"abcdefgh,ijk", 8, {"abcdefgh", ",ijk", "", ""}},
        {"Jl. Merdeka No. 5 Jakarta", 10, {"Jl. ", "Merdeka No", ". 5 ", "Jakarta"}},
        // one word longer than the width is cut hard
        {"abcdefghijklmnopqrst", 8, {"abcdefgh", "ijklmnop", "qrst", ""}},
        // what does not fit in four lines is dropped
        {"aaaa bbbb cccc dddd eeee", 4, {"aaaa", "bbbb", "cccc", "dddd"}},
    };
    for (const Case &c : cases) {
        QString expected;
        // Padding each line makes one block in which line n starts at n * width: with width 8 the
        // third begins at offset 16.
        for (const char *line : c.lines)
            expected += QString::fromLatin1(line).leftJustified(c.width, u' ');
        const QString out = SplitToLines(QString::fromLatin1(c.text), c.width);
        EXPECT_EQ(out, expected) << c.text;
        EXPECT_EQ(out.size(), 4 * c.width) << c.text;
    }
}

TEST(Umum, LocalAddressIsTheOneTheServerSees)
{
    db::Connection c(testsupport::serverParams());
    c.connect();
    QString host, ip, error;
    ASSERT_TRUE(GetLocalHostAndIP(host, ip, error, &c)) << error.toStdString();
    EXPECT_FALSE(host.isEmpty());
    // USER() is name@host as the server sees the client; index -1 takes what follows the last @.
    EXPECT_EQ(ip, testsupport::scalar(c, QStringLiteral("SELECT SUBSTRING_INDEX(USER(), '@', -1)")));
    EXPECT_NE(ip, QStringLiteral("127.0.1.1"));
}

} // namespace
