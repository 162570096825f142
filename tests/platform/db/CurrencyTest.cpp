/*
 * Pins down a fixed-point money type that stores an amount as a 64-bit count of ten-thousandths,
 * so 1234.5 is held as 12345000. Most tests build amounts from text through one shared helper,
 * then compare either the raw count or the SQL text, which avoids comparing floats. Rounding ties
 * go to the even neighbour in parsing and arithmetic, while display text and explicit modes can
 * differ. Results out of range must raise an error instead of wrapping.
 */
#include "platform/db/Currency.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using db::Currency;
using db::RoundMode;

namespace {

// A parse failure is recorded without ending the test, and the zero fallback keeps the empty
// optional from being read. The failing text is printed with the message.
Currency money(const char *text)
{
    auto c = Currency::parse(QString::fromLatin1(text));
    EXPECT_TRUE(c.has_value()) << text;
    return c.value_or(Currency());
}

} // namespace

TEST(Currency, ParsesSqlTextExactly)
{
    // raw counts ten-thousandths. Digits past the fourth decimal are rounded: 0.00015 is 1.5 units
    // and 0.00025 is 2.5 units, and both land on the even 2, while 1.23456 is 12345.6 units and
    // becomes 12346.
    struct Case { const char *text; std::int64_t raw; };
    const Case cases[] = {
        {"0", 0},           {"1234.5", 12345000},   {"-0.25", -2500},     {"  7 ", 70000},
        {"0.00005", 0},     {"0.00015", 2},         {"0.00025", 2},       {"1.23456", 12346},
        {"1E3", 10000000},  {"1.5e-2", 150},        {"+3.0000", 30000},   {"922337203685477.5807", INT64_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(money(c.text).raw(), c.raw) << c.text;

    // Trailing junk, a lone sign and an unfinished exponent reject the whole text instead of
    // yielding the part that was readable. The last entry fits a 64-bit integer's digits but not
    // once scaled by 10000.
    for (const char *bad : {"", "abc", "1.2.3", "12x", "-", "1e", "9223372036854775808"})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Currency, WritesSqlAndDisplayText)
{
    // Display text groups with dots and uses a decimal comma, and its ties go away from zero,
    // unlike parsing: 1234.5 shows as 1.235 with no decimals, where ties to even would give 1.234.
    // A negative amount that rounds to zero loses its sign, so -0.25 shows as 0.
    struct Case { const char *value; const char *sql; const char *display2; const char *display0; };
    const Case cases[] = {
        {"1234.5", "1234.5", "1.234,50", "1.235"},
        {"1000", "1000", "1.000,00", "1.000"},
        {"-0.25", "-0.25", "-0,25", "0"},
        {"-1234567.891", "-1234567.891", "-1.234.567,89", "-1.234.568"},
        {"0.005", "0.005", "0,01", "0"},
        {"999.995", "999.995", "1.000,00", "1.000"},
        {"0", "0", "0,00", "0"},
    };
    for (const Case &c : cases) {
        const Currency v = money(c.value);
        EXPECT_EQ(v.toSql(), QString::fromLatin1(c.sql)) << c.value;
        EXPECT_EQ(v.toDisplay(2), QString::fromLatin1(c.display2)) << c.value;
        EXPECT_EQ(v.toDisplay(0), QString::fromLatin1(c.display0)) << c.value;
    }
    // Reading display text reverses the separators, and the grouping dots are optional, as the
    // second case shows.
    EXPECT_EQ(Currency::parseDisplay(u"1.234.567,89")->toSql(), QStringLiteral("1234567.89"));
    EXPECT_EQ(Currency::parseDisplay(u"-1500,5")->toSql(), QStringLiteral("-1500.5"));
}

TEST(Currency, ArithmeticRoundsToFourDecimalsTiesToEven)
{
    // Exact products and quotients, rounded once at the fourth decimal.
    EXPECT_EQ((money("0.0001") * money("0.5")).raw(), 0);       // 0.00005 -> even 0
    EXPECT_EQ((money("0.0003") * money("0.5")).raw(), 2);       // 0.00015 -> even 0.0002
    EXPECT_EQ((money("19.99") * money("3")).toSql(), QStringLiteral("59.97"));
    EXPECT_EQ((money("10") / 3).toSql(), QStringLiteral("3.3333"));
    EXPECT_EQ((money("-10") / 3).toSql(), QStringLiteral("-3.3333"));
    // 20000 * 10000 / 30000 is 6666.67 units, which rounds up to 6667.
    EXPECT_EQ((money("2") / money("3")).toSql(), QStringLiteral("0.6667"));
    EXPECT_EQ((money("0.1") + money("0.2")).toSql(), QStringLiteral("0.3"));
    // Quantities are floats: 3 x 0.1 does not drift the way doubles do.
    EXPECT_EQ((money("1136.36") * 1.1).toSql(), QStringLiteral("1249.996"));
    EXPECT_EQ((money("999") * 0.025).toSql(), QStringLiteral("24.975"));
    // Division by zero has its own exception type, separate from the db::Error used for overflow,
    // for both integer and amount divisors.
    EXPECT_THROW(money("1") / 0, std::domain_error);
    EXPECT_THROW(money("1") / Currency(), std::domain_error);
    EXPECT_THROW(Currency::fromInteger(900000000000000) * money("100"), db::Error);
}

TEST(Currency, ResultsBeyondTheRangeRaiseTheOverflowErrorNeverAWrappedValue)
{
    const Currency max = Currency::fromRaw(INT64_MAX);
    // The lowest raw value has no positive counterpart in 64 bits, so even negating it must be
    // checked.
    const Currency min = Currency::fromRaw(INT64_MIN);
    // Fits below the limit of about 922 trillion, but doubling it or multiplying it by 1.5 does
    // not.
    const Currency huge = money("900000000000000");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        // Each calculation is deferred so that it throws inside the loop's try block, not while
        // the table is being built.
        std::function<Currency()> compute;
    };
    const Case cases[] = {
        {"sum", [&] { return max + money("0.0001"); }},
        {"difference", [&] { return min - money("0.0001"); }},
        {"negation of the lowest", [&] { return -min; }},
        {"+=", [&] { Currency c = huge; c += huge; return c; }},
        {"-=", [&] { Currency c = -huge; c -= huge; return c; }},
        {"times a whole number", [&] { return (huge - money("1")) * std::int64_t(100); }},
        {"times a whole number, negative", [&] { return std::int64_t(-3) * huge; }},
        {"times an amount", [&] { return huge * money("100"); }},
        {"times a float", [&] { return huge * 1.5; }},
        {"times NaN", [&] { return money("1") * nan; }},
        {"whole units", [] { return Currency::fromInteger(923000000000000); }},
        {"from 9.3e14", [] { return Currency::fromDouble(9.3e14); }},
        {"from -9.3e14", [] { return Currency::fromDouble(-9.3e14); }},
        {"from NaN", [&] { return Currency::fromDouble(nan); }},
        {"from infinity", [&] { return Currency::fromDouble(inf); }},
        {"quotient", [&] { return huge / money("0.0001"); }},
    };
    for (const Case &c : cases) {
        try {
            const Currency result = c.compute();
            // Reached only when nothing was thrown; the failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.what << " gave " << result.toSql().toStdString();
        } catch (const db::Error &e) {
            EXPECT_EQ(e.code(), db::Error::Overflow) << c.what;
            EXPECT_EQ(e.message(), QStringLiteral("Nilai melebihi batas perhitungan (\u00b1 922.337.203.685.477) ..!"))
                << c.what;
        }
    }
    // The edges themselves are still amounts.
    EXPECT_EQ((max - money("0.0001") + money("0.0001")).raw(), INT64_MAX);
    // Large amounts are written as plain digits, without an exponent.
    EXPECT_EQ(Currency::fromDouble(9.2e14).toSql(), QStringLiteral("920000000000000"));
    EXPECT_EQ(Currency::fromInteger(-922337203685477).toSql(), QStringLiteral("-922337203685477"));
}

TEST(Currency, RoundsByMode)
{
    // Negative decimals round to the left of the decimal point: -2 means hundreds, so 1249.996 is
    // 12.49996 hundreds and gives 1200. Asking for 4 decimals, the full stored precision, changes
    // nothing.
    struct Case { const char *value; int decimals; RoundMode mode; const char *expected; };
    const Case cases[] = {
        // ties to even, as prices from margins and percent discounts are rounded
        {"1504.5", 0, RoundMode::HalfEven, "1504"},
        {"1505.5", 0, RoundMode::HalfEven, "1506"},
        {"24.975", 0, RoundMode::HalfEven, "25"},
        {"2.5", 0, RoundMode::HalfEven, "2"},
        {"-2.5", 0, RoundMode::HalfEven, "-2"},
        {"2750", -2, RoundMode::HalfEven, "2800"},     // 27.5 hundreds -> 28
        {"1249.996", -2, RoundMode::HalfEven, "1200"},
        {"100.005", 2, RoundMode::HalfEven, "100"},
        {"100.015", 2, RoundMode::HalfEven, "100.02"},
        // ties away from zero, as SQL ROUND
        {"2.5", 0, RoundMode::HalfAwayFromZero, "3"},
        {"-2.5", 0, RoundMode::HalfAwayFromZero, "-3"},
        // truncation, floor and ceiling
        {"-2.7", 0, RoundMode::TowardZero, "-2"},
        {"-2.1", 0, RoundMode::Floor, "-3"},
        {"2.1", 0, RoundMode::Ceiling, "3"},
        {"12345", 4, RoundMode::HalfEven, "12345"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(money(c.value).rounded(c.decimals, c.mode).toSql(), QString::fromLatin1(c.expected))
            << c.value << " to " << c.decimals;
}

TEST(Currency, FloatRoundingFollowsTheWrittenValue)
{
    // With no mode given, ties go to even: 12.5 drops to 12 while 13.5 rises to 14.
    EXPECT_DOUBLE_EQ(db::roundTo(12.5, 0), 12.0);
    EXPECT_DOUBLE_EQ(db::roundTo(13.5, 0), 14.0);
    // The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 requires treating it as the decimal tie it is written as.
    EXPECT_DOUBLE_EQ(db::roundTo(2.675, 2, RoundMode::HalfAwayFromZero), 2.68);
    EXPECT_DOUBLE_EQ(db::roundTo(1.005, 2, RoundMode::HalfEven), 1.0);
    EXPECT_DOUBLE_EQ(db::roundTo(1234.5678, -2), 1200.0);
    // The double sum is 0.30000000000000004; the excess disappears when it is rounded to four
    // decimals.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toSql(), QStringLiteral("0.3"));
}
