// The arithmetic of a sales order without a window: price levels by the
// customer's area, the price and minimum of a line, the minimum-price
// warning, line and header totals and the running subtotal.

#include "wholesale/SalesOrderLines.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Inside the sales order's namespace, so that its names come before the
// invoice's namesakes another test of this program may bring in.
namespace wholesale::salesorder {
namespace {

TEST(SalesOrderLines, ThePriceLevelIsTheFirstOfTheDigitsOneToFiveInTheArea)
{
    const struct {
        const char16_t *area;
        int level;
    } cases[] = {
        {u"", 0},      {u"Kota", 0},  {u"1", 1},     {u"21", 1},      // 1 is tried before 2
        {u"A5-3", 3},  {u"6789", 0},  {u"0", 0},     {u"Zona 4", 4},
        {u"55", 5},    {u"x2", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(priceLevel(QString::fromUtf16(c.area)), c.level) << QString::fromUtf16(c.area).toStdString();
}

ItemPrices sample()
{
    ItemPrices p;
    p.KodeBrg = u"B1"_s;
    p.HargaAvg = 700;
    p.HargaGrosir = {1000, 1100, 1200, 0, 1400, 1500};
    p.PersenMinim = {10, 11, 12, 13, 14, 15};
    p.HargaMinim = {900, 990, 1080, 0, 1260, 1350};
    return p;
}

TEST(SalesOrderLines, TheLinePriceFollowsTheMarginControlAndTheLevel)
{
    const struct {
        bool control;
        const char16_t *area;
        double harga, minim, persen;
        bool notSet;
    } cases[] = {
        {false, u"21", 700, 900, 10, false},   // control off: the average cost, the base minimum
        {true, u"", 1000, 900, 10, false},     // no digit: the base wholesale price
        {true, u"21", 1100, 990, 11, false},
        {true, u"2", 1200, 1080, 12, false},
        {true, u"3", 700, 0, 13, true},        // no price at that level: "Harga minim belum diset!"
        {true, u"5", 1500, 1350, 15, false},
    };
    for (const auto &c : cases) {
        const LinePrice p = linePrice(sample(), c.control, QString::fromUtf16(c.area));
        const std::string at = QString::fromUtf16(c.area).toStdString() + (c.control ? " on" : " off");
        EXPECT_DOUBLE_EQ(p.Harga, c.harga) << at;
        EXPECT_DOUBLE_EQ(p.HargaMinim, c.minim) << at;
        EXPECT_DOUBLE_EQ(p.PersenMinim, c.persen) << at;
        EXPECT_EQ(p.minimumNotSet, c.notSet) << at;
    }
}

TEST(SalesOrderLines, OnlyACustomerOfMutasiTidakIsWarnedOfAPriceBelowTheMinimum)
{
    EXPECT_EQ(minimumPriceWarning(u"Tidak"_s, u"Seng"_s, 9000, 12500),
              u"Seng, Harga Jual Dibawah Harga Minim (Rp. 12.500) !!"_s);
    EXPECT_EQ(minimumPriceWarning(u"Ya"_s, u"Seng"_s, 9000, 12500), QString());
    EXPECT_EQ(minimumPriceWarning(u"Tidak"_s, u"Seng"_s, 12500, 12500), QString());
}

// A line moved to another unit takes that unit's price: the price of one
// base unit times the unit's factor, and back.
TEST(SalesOrderLines, AUnitsPriceFollowsItsFactor)
{
    const struct {
        double price, from, to, expected;
    } cases[] = {
        {3750, 1, 12, 45000},   // PCS to a dozen
        {45000, 12, 1, 3750},   // and back
        {45000, 12, 24, 90000}, // one larger unit to another
        {1000, 1, 1, 1000},
        {1000, 0, 6, 6000},     // a line without factor counts as one base unit
        {1000, 3, 0, 333.3333},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(unitPrice(c.price, c.from, c.to), c.expected) << c.price << " " << c.from << "->" << c.to;
}

// A new line takes the count of the lines as its number, unless a line shows
// that number already (a stored line in the middle went): then the number
// after the highest.
TEST(SalesOrderLines, ANewLineNeverRepeatsANumberShown)
{
    const struct {
        QList<int> numbers;
        int counted, next;
    } cases[] = {
        {{}, 1, 1}, {{}, 0, 1}, {{1, 2}, 3, 3}, {{1, 3}, 3, 4}, {{3}, 2, 2}, {{4, 2}, 3, 3}, {{4, 3}, 3, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextLineNumber(c.numbers, c.counted), c.next) << c.counted << " of " << c.numbers.size();
}

TEST(SalesOrderLines, LineAndHeaderTotals)
{
    // Konv does not enter the line total; Disc is an amount per unit.
    EXPECT_DOUBLE_EQ(lineTotal(2, 1000, 10), 1980);
    EXPECT_DOUBLE_EQ(lineTotal(1.5, 333.33333, 0), 500);
    EXPECT_DOUBLE_EQ(lineTotal(3, 100, 100), 0);

    const struct {
        double sub, ppn, disc, tambahan, ppnRps, total;
    } cases[] = {
        {10000, 0, 0, 0, 0, 10000},
        {10000, 11, 0, 0, 1100, 11100},
        {10000, 10, 500, 200, 1000, 10700},
    };
    for (const auto &c : cases) {
        const HeaderTotals t = headerTotals(c.sub, c.ppn, c.disc, c.tambahan);
        EXPECT_DOUBLE_EQ(t.SubTotal, c.sub);
        EXPECT_DOUBLE_EQ(t.PpnRps, c.ppnRps);
        EXPECT_DOUBLE_EQ(t.Total, c.total);
    }
}

// A line changed several times, once down to 0, keeps the subtotal equal to
// the sum of the line totals.
TEST(SalesOrderLines, TheRunningSubtotalStaysTheSumOfTheLineTotals)
{
    RunningSubtotal s;
    double a = s.post(true, 1000, 0);
    const double b = s.post(true, 500, 0);
    EXPECT_DOUBLE_EQ(s.value(), 1500);
    for (double total : {2000.0, 0.0, 300.0, 1200.0}) {
        a = s.post(false, total, a);
        EXPECT_DOUBLE_EQ(s.value(), total + b);
    }
    s.remove(b);
    EXPECT_DOUBLE_EQ(s.value(), 1200);
}

} // namespace
} // namespace wholesale::salesorder
