// The checkout's line arithmetic: quantity price breaks, the stock in a
// line's unit and the line total.

#include "pos/SaleLines.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

using testsupport::rp;

// PCS, LSN of 12, DUS of 144 (12.4 rounds to 12 for the third unit's factor).
ItemUnits item()
{
    ItemUnits u;
    u.kodeBrg = u"BRG0001"_s;
    u.satuan[0] = u"PCS"_s;
    u.satuan[1] = u"LSN"_s;
    u.satuan[2] = u"DUS"_s;
    u.satuan[3] = u"PAK"_s;
    u.konv[1] = 12;
    u.konv[2] = 144;
    u.konv[3] = 12.4;
    u.hargaRetail = rp(10000);
    u.hargaGrosir = rp(9500);
    u.hargaSet[1] = rp(9000);
    u.hargaSet[2] = rp(8500);
    // A price of zero switches this break off even when its quantity of 24 is reached.
    u.hargaSet[3] = rp(0);
    u.qtySet[1] = 6;
    u.qtySet[2] = 12;
    u.qtySet[3] = 24;
    return u;
}

TEST(CheckoutLinesTest, QuantityPriceBreaks)
{
    struct Case {
        const char *name;
        double jml;
        const char *unit;
        bool retail;
        double harga;   // the line's price before
        double expect;
    };
    // The quantity is compared as entered, in the line's unit. 2 LSN are 24 pieces, yet they stay
    // below the first break of 6 and cost 9000. In the first case the old price 9000 goes back to
    // 10000, so a retail line loses its break when the quantity drops.
    const Case cases[] = {
        {"below every break: the base unit's retail price", 5, "PCS", true, 9000, 10000},
        {"first break reached", 6, "PCS", true, 10000, 9000},
        {"just below the second", 11, "PCS", true, 10000, 9000},
        {"second break reached", 12, "PCS", true, 10000, 8500},
        {"third break has no price: never applies", 30, "PCS", true, 10000, 8500},
        {"below the breaks in unit 1: its own price", 2, "LSN", true, 8500, 9000},
        {"below the breaks with the wholesale kind: price stays", 2, "PCS", false, 9500, 9500},
        {"an unknown unit keeps its price", 1, "KG", true, 7777, 7777},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(priceBreak(item(), QString::fromLatin1(c.unit), c.jml, c.retail, rp(c.harga)).toSql(),
                  rp(c.expect).toSql());
    }

    // A break without a quantity never applies, whatever its price.
    ItemUnits noQty = item();
    // 100 pieces pass the third break too, but that one has no price, so the retail price remains.
    noQty.qtySet[1] = 0;
    noQty.qtySet[2] = 0;
    EXPECT_EQ(priceBreak(noQty, u"PCS"_s, 100, true, rp(10000)).toSql(), u"10000"_s);
}

TEST(CheckoutLinesTest, StockInTheLinesUnit)
{
    struct Case {
        const char *unit;
        double stock;
        double expect;
    };
    // Stock is kept in the base unit and divided by the unit's factor: 30 / 12 = 2.5 LSN,
    // unrounded. PCS itself rounds, 29.6 to 30. PAK divides by 12 and not 12.4, hence exactly 2.
    // An unknown unit gets the stock unchanged.
    const Case cases[] = {
        {"PCS", 30, 30}, {"PCS", 29.6, 30},  {"LSN", 30, 2.5},
        {"DUS", 288, 2}, {"PAK", 24, 2},     {"KG", 30, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_DOUBLE_EQ(stockInUnit(item(), QString::fromLatin1(c.unit), c.stock), c.expect);
    }
}

TEST(CheckoutLinesTest, ALineTotalCountsOnlyAPositiveDiscount)
{
    EXPECT_EQ(checkoutTotal(rp(10000), rp(500), 3).toSql(), u"28500"_s);
    // Subtracting the negative discount would give 10500 * 3 = 31500; it is ignored instead.
    EXPECT_EQ(checkoutTotal(rp(10000), rp(-500), 3).toSql(), u"30000"_s);
    // The total keeps its fraction: 1234.5 * 1.5 = 1851.75.
    EXPECT_EQ(checkoutTotal(rp(1234.5), rp(0), 1.5).toSql(), u"1851.75"_s);
}

} // namespace
