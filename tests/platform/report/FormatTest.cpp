/*
 * Checks how report values turn into printed text and how report expressions evaluate, using
 * tables of inputs and expected results. A format case goes straight through formatValue, an
 * expression case is parsed, evaluated against FixedScope and then printed by the same
 * formatValue, and a bad expression has to end in a report::Error. Formats are written with a
 * comma for thousands and a point for decimals, while the output swaps the two and uses Indonesian
 * month names. The expression tables rely on the names and values in FixedScope, so the two must
 * change together.
 */
#include "platform/db/Currency.h"
#include "platform/report/Error.h"
#include "platform/report/Expression.h"
#include "platform/report/Format.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using db::Currency;
using report::formatValue;

namespace {

struct FormatCase {
    QVariant value;
    // Read as Latin-1, while the expected text is read as UTF-8.
    const char *format;
    const char *expected;
};

// The text must be one that Currency::parse accepts, with a point for decimals, since the result
// is dereferenced directly.
Currency amount(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// The instances run under the name Values/FormatTest, so a gtest filter of FormatTest.* picks up
// just the plain TESTs below.
class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, PrintsTheValueInTheFormat)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.format)), QString::fromUtf8(c.expected))
        << c.format;
}

// Sections split by semicolons serve positive, negative and zero values. A negative section
// supplies its own sign, so -1500.25 prints as (1.500,25) with no minus. Halves round up, as
// 1234567.5 gives 1.234.568, and # drops a zero that 0 would print, so 0.25 in #.## gives ,25.
// Text that reads as a number or a date is formatted as one. In a date mm is the month, but after
// hh it is the minutes.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatTest,
    ::testing::Values(
        FormatCase{QVariant::fromValue(amount("1234567.891")), "#,##0.00", "1.234.567,89"},
        FormatCase{QVariant::fromValue(amount("1234567.5")), "#,##0", "1.234.568"},
        FormatCase{QVariant::fromValue(amount("-1500000")), "#,##0", "-1.500.000"},
        FormatCase{QVariant::fromValue(amount("-1500.25")), "#,##0.00;(#,##0.00)", "(1.500,25)"},
        FormatCase{QVariant::fromValue(amount("1500.25")), "#,0.00 ;(#,0.00)", "1.500,25 "},
        FormatCase{QVariant::fromValue(amount("0")), "#,##0;-#,##0;-", "-"},
        FormatCase{QVariant::fromValue(amount("0.5")), "#,##0.##", "0,5"},
        FormatCase{QVariant(0.25), "#.##", ",25"},
        FormatCase{QVariant(qint64(999)), "#,##0", "999"},
        FormatCase{QVariant(QStringLiteral("2500.5")), "Rp #,##0.00", "Rp 2.500,50"},
        FormatCase{QVariant(QDate(2024, 3, 5)), "dd/mm/yyyy", "05/03/2024"},
        FormatCase{QVariant(QDate(2024, 8, 17)), "dd-mmm-yyyy", "17-Agu-2024"},
        FormatCase{QVariant(QDate(2024, 12, 1)), "d mmmm yyyy", "1 Desember 2024"},
        FormatCase{QVariant(QDateTime(QDate(2024, 1, 31), QTime(8, 5, 9))), "dd/mm/yy hh:nn:ss", "31/01/24 08:05:09"},
        FormatCase{QVariant(QDateTime(QDate(2024, 1, 31), QTime(14, 7))), "hh:mm", "14:07"},
        FormatCase{QVariant(QDate(2024, 1, 31)), "", "31/01/2024"},
        FormatCase{QVariant(QStringLiteral("KAS")), "", "KAS"},
        // The program's "no date" prints empty.
        FormatCase{QVariant(QDate(1899, 12, 30)), "", ""},
        FormatCase{QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), "dd/mm/yyyy", ""},
        FormatCase{QVariant(QStringLiteral("1899-12-30")), "dd-mmm-yyyy", ""},
        FormatCase{QVariant(), "#,##0", ""}));

// A format read once prints each value of a column as its own: nothing of
// one value carries over to the next.
TEST(FormatTest, AFormatReadOncePrintsEachValueAsItsOwn)
{
    // Rounding comes before the choice of section: -0.004 is 0.00 in two decimals, so it prints
    // the zero section "nol" and not (0,00).
    const report::ValueFormat amounts(QStringLiteral("#,0.00;(#,0.00);nol"));
    const report::ValueFormat dates(QStringLiteral("d mmm yy hh:nn"));
    // The cells point at the two formats above and alternate between them, with blanks in between,
    // so state left by an earlier value would show up in a later one.
    const std::vector<std::tuple<const report::ValueFormat *, QVariant, const char *>> cells = {
        {&amounts, QVariant::fromValue(amount("1234.567")), "1.234,57"},
        {&amounts, QVariant::fromValue(amount("-0.004")), "nol"},
        {&amounts, QVariant::fromValue(amount("-7.5")), "(7,50)"},
        {&dates, QVariant(QDate(2026, 2, 3)), "3 Feb 26 00:00"},
        {&dates, QVariant(QDateTime(QDate(2025, 11, 30), QTime(23, 9))), "30 Nov 25 23:09"},
        {&dates, QVariant(QDate(1899, 12, 30)), ""},
        {&dates, QVariant(QStringLiteral("2024-05-06 07:08:09")), "6 Mei 24 07:08"},
        {&amounts, QVariant(), ""},
        {&amounts, QVariant::fromValue(amount("1000000")), "1.000.000,00"},
        {&dates, QVariant(QDate(2024, 10, 9)), "9 Okt 24 00:00"},
    };
    for (const auto &[format, value, expected] : cells)
        EXPECT_EQ(format->apply(value), QString::fromUtf8(expected)) << expected;
}

// "Blank when zero": what prints as zero in the format's decimals, numbers only.
TEST(FormatTest, BlankWhenZeroTakesWhatPrintsAsZero)
{
    // The decimals of the format decide: 0.004 rounds to 0.00 and counts as zero, while 0.005
    // rounds to 0.01 and does not. The text "0" counts as a number, but other text, dates and a
    // null value are never zero.
    const struct {
        QVariant value;
        const char *format;
        bool zero;
    } cases[] = {
        {QVariant::fromValue(amount("0")), "#,0.00;(#,0.00)", true},
        {QVariant::fromValue(amount("0.004")), "#,0.00;(#,0.00)", true},
        {QVariant::fromValue(amount("-0.004")), "#,0.00;(#,0.00)", true},
        {QVariant::fromValue(amount("0.005")), "#,0.00;(#,0.00)", false},
        {QVariant::fromValue(amount("-1")), "#,0.00;(#,0.00)", false},
        {QVariant(0), "", true},
        {QVariant(QStringLiteral("0")), "#,##0", true},
        {QVariant(QStringLiteral("KAS")), "", false},
        {QVariant(QDate(2024, 1, 1)), "dd/mm/yyyy", false},
        {QVariant(), "#,##0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(report::printsAsZero(c.value, QString::fromLatin1(c.format)), c.zero)
            << c.value.toString().toStdString() << " " << c.format;
}

// A scope with two fields, one parameter, one sum and page 2 of 5.
class FixedScope : public report::Scope {
public:
    // Ignores case, so kode_perk in an expression finds Kode_perk. An empty optional means the
    // name is unknown, which the evaluator has to report as an error, unlike a known field with an
    // empty value.
    std::optional<QVariant> field(const QString &name) const override
    {
        if (name.compare(u"Kode_perk", Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("111001"));
        if (name.compare(u"Nama perk", Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("Kas Besar"));
        if (name.compare(u"Debet", Qt::CaseInsensitive) == 0)
            return QVariant::fromValue(amount("1500.5"));
        return std::nullopt;
    }
    std::optional<QVariant> parameter(const QString &name) const override
    {
        if (name.compare(u"Periode", Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("Januari 2024"));
        return std::nullopt;
    }
    std::optional<QVariant> sum(const QString &name) const override
    {
        if (name.compare(u"Total", Qt::CaseInsensitive) == 0)
            return QVariant::fromValue(amount("10000"));
        return std::nullopt;
    }
    // The names are compared exactly, in lower case. An expression may write pageCount(), so the
    // evaluator has to lower the name before asking; otherwise the call would fall through to the
    // date below.
    QVariant system(const QString &name) const override
    {
        if (name == u"page")
            return 2;
        if (name == u"pagecount")
            return 5;
        // Answers today() with a fixed date, so the result does not depend on the day of the run.
        // Any other name gets it too, so an unknown function must be refused before it reaches the
        // scope.
        return QDate(2024, 2, 29);
    }
};

struct ExpressionCase {
    const char *expression;
    const char *expected;
};

class ExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionTest, EvaluatesToTheText)
{
    const ExpressionCase &c = GetParam();
    const QVariant v = report::Expression::parse(QString::fromUtf8(c.expression)).evaluate(FixedScope());
    // The empty format prints the value in its default form, so a number such as 9 comes out as
    // plain digits.
    EXPECT_EQ(formatValue(v, {}), QString::fromUtf8(c.expected)) << c.expression;
}

// Square brackets allow a field name with a space, : marks a parameter and @ a sum. @Total - Debet
// is 10000 - 1500.5 = 8499.5, printed as 8.499,50. In 3.001 the point separates thousands: it is
// 1500.5 * 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"'Halaman ' & page() & ' dari ' & pageCount()", "Halaman 2 dari 5"},
        ExpressionCase{"kode_perk + ' - ' + [Nama perk]", "111001 - Kas Besar"},
        ExpressionCase{"'Periode : ' & :periode", "Periode : Januari 2024"},
        ExpressionCase{"format(@Total - Debet, '#,##0.00')", "8.499,50"},
        ExpressionCase{"format(Debet * 2, '#,##0')", "3.001"},
        ExpressionCase{"iif(page() > 1, 'Pindahan', 'Saldo Awal')", "Pindahan"},
        ExpressionCase{"iif(Kode_perk = '111001', upper([Nama perk]), '')", "KAS BESAR"},
        ExpressionCase{"format(today(), 'dd/mm/yyyy')", "29/02/2024"},
        ExpressionCase{"(1 + 2) * 3", "9"}));

struct BadExpression {
    const char *expression;
    const char *messagePart;
};

class BadExpressionTest : public ::testing::TestWithParam<BadExpression> {};

TEST_P(BadExpressionTest, FailsNamingTheFault)
{
    const BadExpression &c = GetParam();
    // Parsing and evaluation share one try, so a case passes whichever of the two steps throws. An
    // exception of another type is not caught here and fails the test.
    try {
        report::Expression::parse(QString::fromUtf8(c.expression)).evaluate(FixedScope());
        FAIL() << "no error for " << c.expression;
    } catch (const report::Error &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.message().toStdString();
    }
}

// Positions count from 1: "1 +" has three characters, so position 4 is just past its end, where
// the missing operand was expected. An unknown field is quoted in the message as the expression
// spelled it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadExpressionTest,
    ::testing::Values(BadExpression{"'open", "unterminated"},
                      BadExpression{"1 +", "position 4"},
                      BadExpression{"Kodeperk", "unknown field \"Kodeperk\""},
                      BadExpression{":Nope", "unknown parameter"},
                      BadExpression{"@Nope", "unknown sum"},
                      BadExpression{"nosuch(1)", "unknown function"},
                      BadExpression{"iif(1, 2)", "takes 3"}));

} // namespace
