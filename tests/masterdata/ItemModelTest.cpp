// The item record's rules without a window or a database: margins from
// prices, prices from margins, units, price levels and the working record
// of the item master.

#include "masterdata/ItemModel.h"

#include "platform/db/Error.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <optional>

using db::Currency;
using masterdata::Amount;

namespace {

// Returns an optional amount, so a case that needs a plain Currency writes *money("25"). The
// dereference is valid only for a text that parses.
Amount money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// No amount at all, which is not the same as 0: over a price of 1500 an empty cost leaves the
// margin unchanged after an edit, while a cost of 0 sets it to 0.
const Amount empty = std::nullopt;

// One cost and price with two expected margins, because loading and editing part ways at the
// edges. Price 0 over cost 2000 gives 0 when recomputed but -100 after the price is edited.
struct MarginCase {
    const char *name;
    Amount cost;
    Amount price;
    Currency recomputed;                 // loading, leaving the cost or a factor
    std::optional<Currency> afterEdit;   // leaving the price; none: margin unchanged
};

// GoogleTest finds this overload through the argument's type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const MarginCase &c, std::ostream *out)
{
    *out << c.name;
}

class MarginRules : public ::testing::TestWithParam<MarginCase> {};

// Both functions get the same pair, so each row also shows where they must agree: with a cost and
// a price above or below it, the two margins are equal.
TEST_P(MarginRules, GiveTheMarginOfAPriceOverTheAverageCost)
{
    const MarginCase &c = GetParam();
    EXPECT_EQ(masterdata::marginRecomputed(c.cost, c.price), c.recomputed);
    EXPECT_EQ(masterdata::marginAfterPriceEdit(c.cost, c.price), c.afterEdit);
}

// The margin is (price - cost) * 100 / cost, kept to four decimals and rounded to the nearest: 6
// and 7 give 16.66666..., stored as 16.6667. For 1234.5678 and 1500 the quotient is 21.50001,
// which becomes 21.5.
INSTANTIATE_TEST_SUITE_P(
    ItemModel, MarginRules,
    ::testing::Values(
        MarginCase{"cost 1000, price 1250", money("1000"), money("1250"), *money("25"), money("25")},
        MarginCase{"cost 3, price 4, four decimals", money("3"), money("4"), *money("33.3333"), money("33.3333")},
        MarginCase{"cost 3, price 2, rounded to the nearest", money("3"), money("2"), *money("-33.3333"),
                   money("-33.3333")},
        MarginCase{"cost 6, price 7", money("6"), money("7"), *money("16.6667"), money("16.6667")},
        MarginCase{"price below cost", money("2000"), money("1500"), *money("-25"), money("-25")},
        MarginCase{"price 0 over cost 2000", money("2000"), money("0"), Currency{}, money("-100")},
        MarginCase{"cost 0", money("0"), money("1500"), Currency{}, money("0")},
        MarginCase{"cost 0, price 0", money("0"), money("0"), Currency{}, money("0")},
        MarginCase{"empty cost", empty, money("1500"), Currency{}, std::nullopt},
        MarginCase{"empty price", money("1000"), empty, Currency{}, std::nullopt},
        MarginCase{"fractional cost", money("1234.5678"), money("1500"), *money("21.5"), money("21.5")}),
    [](const auto &testCase) { return "Case" + std::to_string(testCase.index); });

// The expected price is a plain Currency, not an optional one: priceFromMargin answers 0 for an
// empty cost instead of an empty amount.
struct PriceCase {
    const char *name;
    Amount cost;
    Amount margin;
    Currency price;
};

void PrintTo(const PriceCase &c, std::ostream *out)
{
    *out << c.name;
}

class PriceRule : public ::testing::TestWithParam<PriceCase> {};

// The price is cost * (100 + margin) / 100, then rounded once to a whole unit. An exact half goes
// to the even neighbour, so 1504.5 falls to 1504 while 1505.5 rises to 1506.
TEST_P(PriceRule, RoundsToAWholeUnitWithTiesToEven)
{
    const PriceCase &c = GetParam();
    EXPECT_EQ(masterdata::priceFromMargin(c.cost, c.margin), c.price);
}

// Rows with margin 0 test the rounding alone, since the cost is then the unrounded price. The last
// row comes to a little over 0.5003, which is above the half, so it must give 1 and not the even
// 0.
INSTANTIATE_TEST_SUITE_P(
    ItemModel, PriceRule,
    ::testing::Values(
        PriceCase{"1003 at 50 is 1504.5, down to the even 1504", money("1003"), money("50"), *money("1504")},
        PriceCase{"1001 at 50 is 1501.5, up to the even 1502", money("1001"), money("50"), *money("1502")},
        PriceCase{"1504.5 at 0 gives 1504", money("1504.5"), money("0"), *money("1504")},
        PriceCase{"1505.5 at 0 gives 1506", money("1505.5"), money("0"), *money("1506")},
        PriceCase{"1000 at 25", money("1000"), money("25"), *money("1250")},
        PriceCase{"1000 at 12.345 is 1123.45", money("1000"), money("12.345"), *money("1123")},
        PriceCase{"1000.4 at 0 rounds down", money("1000.4"), money("0"), *money("1000")},
        PriceCase{"1000.6 at 0 rounds up", money("1000.6"), money("0"), *money("1001")},
        PriceCase{"a negative margin", money("1000"), money("-12.5"), *money("875")},
        PriceCase{"-100 gives 0", money("2000"), money("-100"), Currency{}},
        PriceCase{"cost 0 gives 0", money("0"), money("50"), Currency{}},
        PriceCase{"empty cost gives 0", empty, money("50"), Currency{}},
        PriceCase{"empty margin counts as 0", money("1001.5"), empty, *money("1002")},
        PriceCase{"a tie after the fourth decimal is no tie", money("0.0003"), money("166666.6667"),
                  *money("1")}),
    [](const auto &testCase) { return "Case" + std::to_string(testCase.index); });

TEST(ItemModel, MarginThenPriceRoundTripOfTheEdgeCases)
{
    // Entering the margin 50 over 1003 gives 1504; leaving that price
    // again shows the margin that price really has.
    const Currency price = masterdata::priceFromMargin(money("1003"), money("50"));
    EXPECT_EQ(price, *money("1504"));
    // The rounded price is 501 above the cost, and 501 * 100 / 1003 is 49.95015, so the margin
    // shown is 49.9501 and not the 50 that was entered.
    EXPECT_EQ(masterdata::marginAfterPriceEdit(money("1003"), price), money("49.9501"));
}

TEST(ItemModel, AMarginOrPriceBeyondAnAmountIsAnErrorNotAWrappedValue)
{
    // A price of 900 trillion over a cost of 1 is a margin of 9e16 percent;
    // the other way round, a margin of 1000 over such a cost.
    const Amount hugePrice = money("900000000000000");
    // The price itself still parses as an amount; it is the margin worked out from it that does
    // not fit. Both margin functions must throw here, because a wrapped number would look like an
    // ordinary margin.
    EXPECT_THROW(masterdata::marginRecomputed(money("1"), hugePrice), db::Error);
    EXPECT_THROW(masterdata::marginAfterPriceEdit(money("1"), hugePrice), db::Error);
    // A margin of 1000 makes the price eleven times the cost, 9.9e15. The next line reaches about
    // 8.1e18 from two inputs that are each far smaller than that.
    EXPECT_THROW(masterdata::priceFromMargin(hugePrice, money("1000")), db::Error);
    EXPECT_THROW(masterdata::priceFromMargin(money("900000000000"), money("900000000")), db::Error);
    // Large amounts that fit stay exact.
    EXPECT_EQ(masterdata::marginRecomputed(money("1000000000"), money("9000000000")), *money("800"));
    // Cost times margin is 1e16 here, more than the 9.9e15 refused above, yet the price of 2e14
    // fits. The limit therefore belongs to the result and not to a product on the way to it.
    EXPECT_EQ(masterdata::priceFromMargin(money("100000000000000"), money("100")), *money("200000000000000"));
}

TEST(ItemModel, ALargerUnitQuantityIsStoredInBaseUnits)
{
    // The quantity is multiplied by the unit's factor: 2 dozen at 12 are 24 pieces. Fractions are
    // kept on both sides, so 0.25 at a factor of 0.5 stays 0.125.
    EXPECT_DOUBLE_EQ(masterdata::baseQuantity(2, 12), 24);
    EXPECT_DOUBLE_EQ(masterdata::baseQuantity(1.5, 12), 18);
    EXPECT_DOUBLE_EQ(masterdata::baseQuantity(3, 1), 3);
    EXPECT_DOUBLE_EQ(masterdata::baseQuantity(0.25, 0.5), 0.125);
}

TEST(ItemModel, FactorsAreStoredWithFourDecimals)
{
    EXPECT_DOUBLE_EQ(masterdata::storedFactor(12), 12);
    // Scaled by 10,000 this is 12345.6, which rounds to 12346 and so to 1.2346.
    EXPECT_DOUBLE_EQ(masterdata::storedFactor(1.23456), 1.2346);
    EXPECT_DOUBLE_EQ(masterdata::storedFactor(1.0 / 3.0), 0.3333);
    // Scaled by 10,000 this and the next value are 0.5 and 1.5, halves that go to the even 0 and
    // 2. A factor this small is therefore stored as 0.
    EXPECT_DOUBLE_EQ(masterdata::storedFactor(0.00005), 0); // ties to even
    EXPECT_DOUBLE_EQ(masterdata::storedFactor(0.00015), 0.0002);
}

struct AreaCase {
    const char *area;
    int level;
};

class AreaLevel : public ::testing::TestWithParam<AreaCase> {};

// The digits are tried from 1 to 5 and the first one found anywhere in the text wins, so the
// lowest digit counts and not the leftmost: "AREA 52" is level 2 and "4 DAN 3" is level 3.
TEST_P(AreaLevel, TheFirstDigitOneToFiveInTestOrderNamesTheLevel)
{
    EXPECT_EQ(masterdata::priceLevelForArea(QString::fromLatin1(GetParam().area)), GetParam().level)
        << GetParam().area;
}

// Level 0 stands for no area level: no digit, an empty text, or digits outside 1 to 5 such as 9, 0
// and 6.
INSTANTIATE_TEST_SUITE_P(ItemModel, AreaLevel,
                         ::testing::Values(AreaCase{"AREA 25", 2}, AreaCase{"AREA 52", 2}, AreaCase{"AREA 5", 5},
                                           AreaCase{"AREA 1", 1}, AreaCase{"4 DAN 3", 3}, AreaCase{"PUSAT", 0},
                                           AreaCase{"AREA 9", 0}, AreaCase{"AREA 06", 0}, AreaCase{"", 0}));

// Level 0 takes the bare column name and the other levels append their number, so these names must
// match the numbered columns of the item table.
TEST(ItemModel, LevelColumns)
{
    EXPECT_EQ(masterdata::priceColumn(0), QStringLiteral("HargaGrosir"));
    EXPECT_EQ(masterdata::priceColumn(2), QStringLiteral("HargaGrosir2"));
    EXPECT_EQ(masterdata::minimumPriceColumn(0), QStringLiteral("HargaMinim"));
    EXPECT_EQ(masterdata::minimumPriceColumn(5), QStringLiteral("HargaMinim5"));
    EXPECT_EQ(masterdata::minimumMarginColumn(0), QStringLiteral("PersenMinim"));
    EXPECT_EQ(masterdata::minimumMarginColumn(3), QStringLiteral("PersenMinim3"));
}

TEST(ItemModel, ANewWorkingRecordStartsWithMinimumMargin10AndNoRestockTime)
{
    // The defaults are set on an appended row of a defined table; both steps must come first,
    // because the fields do not exist before the definition.
    db::MemTable t;
    masterdata::defineWorkingRecord(t);
    t.append();
    masterdata::setNewRecordDefaults(t);
    EXPECT_EQ(t.field(QStringLiteral("PersenMinim")).asCurrency(), Currency::fromInteger(10));
    // Compared as a value and not read as a number, so that a null restock time cannot pass for 0.
    EXPECT_EQ(t.field(QStringLiteral("RestockLokal")).value(), QVariant(0));
    EXPECT_EQ(t.field(QStringLiteral("RestockImport")).value(), QVariant(0));
    // The cost and the area minimum margins stay null; only the default minimum margin starts at
    // 10.
    EXPECT_TRUE(t.field(QStringLiteral("HargaAvg")).isNull());
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(t.field(QStringLiteral("PersenMinim%1").arg(n)).isNull());
}

TEST(ItemModel, TheWorkingRecordCarriesAnItemUnchangedExceptWholeLargerUnitPrices)
{
    // The five entries of each area array differ from one another, so a value copied to the
    // neighbouring area's column shows up as a mismatch.
    masterdata::ItemRecord item;
    item.KodeBrg = QStringLiteral("BRG-01");
    item.NamaBrg = QStringLiteral("Sabun");
    item.KodeGol = QStringLiteral("G1");
    item.KodeSupp = QStringLiteral("S1");
    item.DivisiBrg = QStringLiteral("DIV A");
    item.JenisBrg = QStringLiteral("JADI");
    item.Kondisi = QStringLiteral("Bagus");
    item.GudangBrg = QStringLiteral("RAK 1");
    item.Berat = *money("0.25");
    item.Satuan = QStringLiteral("PCS");
    // The third larger unit is left unused, with an empty name and factor 0, and must come back
    // that way.
    item.SatuanBesar = {QStringLiteral("LSN"), QStringLiteral("DUS"), QString()};
    item.Konv = {12, 144, 0};
    item.KodeBrgBesar = {QStringLiteral("899001"), QString(), QString()};
    // These prices carry decimals on purpose, as they are the one group the working record
    // changes: 1500.5 and 1501.5 are ties, 99.4 simply rounds down.
    item.HargaSet = {*money("1500.5"), *money("1501.5"), *money("99.4")};
    item.HargaRetail = *money("1300");
    item.PersenRetail = *money("30");
    item.HargaGrosir = *money("1250");
    item.PersenGrosir = *money("25");
    item.HargaArea = {*money("1"), *money("2"), *money("3"), *money("4"), *money("5")};
    item.PersenArea = {*money("0.1"), *money("0.2"), *money("0.3"), *money("0.4"), *money("0.5")};
    item.HargaMinim = *money("1100");
    item.HargaMinimArea = {*money("11"), *money("12"), *money("13"), *money("14"), *money("15")};
    item.PersenMinim = *money("10");
    item.PersenMinimArea = {*money("1"), *money("2"), *money("3"), *money("4"), *money("5")};
    item.StockMin = 5;
    item.StockMax = 50;
    item.RestockLokal = 3;
    item.RestockImport = 30;
    item.DefaultGdBeli = QStringLiteral("GD1");
    item.DefaultGdJual = QStringLiteral("GD2");
    item.EditNamaBrg = QStringLiteral("Y");
    item.Aktif = QStringLiteral("N");
    item.Keterangan = QStringLiteral("catatan");
    item.HargaAvg = *money("1000");
    item.HargaAvgBesar = {*money("12000"), *money("144000"), Currency{}};
    item.HargaAVGProd = *money("900.5");

    db::MemTable t;
    masterdata::defineWorkingRecord(t);
    t.append();
    masterdata::copyToWorkingRecord(item, t);
    t.post();
    const masterdata::ItemRecord back = masterdata::fromWorkingRecord(t);

    masterdata::ItemRecord expected = item;
    expected.HargaSet = {*money("1500"), *money("1502"), *money("99")}; // whole units, ties to even
    // Compared field by field, so a failure names the field that was lost. A field added to
    // ItemRecord needs a value above and a line here, or this test will not notice it missing.
    EXPECT_EQ(back.KodeBrg, expected.KodeBrg);
    EXPECT_EQ(back.NamaBrg, expected.NamaBrg);
    EXPECT_EQ(back.KodeGol, expected.KodeGol);
    EXPECT_EQ(back.KodeSupp, expected.KodeSupp);
    EXPECT_EQ(back.DivisiBrg, expected.DivisiBrg);
    EXPECT_EQ(back.JenisBrg, expected.JenisBrg);
    EXPECT_EQ(back.Kondisi, expected.Kondisi);
    EXPECT_EQ(back.GudangBrg, expected.GudangBrg);
    EXPECT_EQ(back.Berat, expected.Berat);
    EXPECT_EQ(back.Satuan, expected.Satuan);
    EXPECT_EQ(back.SatuanBesar, expected.SatuanBesar);
    EXPECT_EQ(back.Konv, expected.Konv);
    EXPECT_EQ(back.KodeBrgBesar, expected.KodeBrgBesar);
    EXPECT_EQ(back.HargaSet, expected.HargaSet);
    EXPECT_EQ(back.HargaRetail, expected.HargaRetail);
    EXPECT_EQ(back.PersenRetail, expected.PersenRetail);
    EXPECT_EQ(back.HargaGrosir, expected.HargaGrosir);
    EXPECT_EQ(back.PersenGrosir, expected.PersenGrosir);
    EXPECT_EQ(back.HargaArea, expected.HargaArea);
    EXPECT_EQ(back.PersenArea, expected.PersenArea);
    EXPECT_EQ(back.HargaMinim, expected.HargaMinim);
    EXPECT_EQ(back.HargaMinimArea, expected.HargaMinimArea);
    EXPECT_EQ(back.PersenMinim, expected.PersenMinim);
    EXPECT_EQ(back.PersenMinimArea, expected.PersenMinimArea);
    EXPECT_EQ(back.StockMin, expected.StockMin);
    EXPECT_EQ(back.StockMax, expected.StockMax);
    EXPECT_EQ(back.RestockLokal, expected.RestockLokal);
    EXPECT_EQ(back.RestockImport, expected.RestockImport);
    EXPECT_EQ(back.DefaultGdBeli, expected.DefaultGdBeli);
    EXPECT_EQ(back.DefaultGdJual, expected.DefaultGdJual);
    EXPECT_EQ(back.EditNamaBrg, expected.EditNamaBrg);
    EXPECT_EQ(back.Aktif, expected.Aktif);
    EXPECT_EQ(back.Keterangan, expected.Keterangan);
    EXPECT_EQ(back.HargaAvg, expected.HargaAvg);
    EXPECT_EQ(back.HargaAvgBesar, expected.HargaAvgBesar);
    EXPECT_EQ(back.HargaAVGProd, expected.HargaAVGProd);
}

struct RequiredCase {
    const char *missing;
    bool complete;
};

class RequiredEntries : public ::testing::TestWithParam<RequiredCase> {};

// Starts from an item with just the four required entries and clears the one the case names.
// "nothing" matches no branch and leaves the item complete; KodeSupp was never filled, and the
// item must still count as complete.
TEST_P(RequiredEntries, CodeNameGroupAndStorageLocation)
{
    masterdata::ItemRecord item;
    item.KodeBrg = QStringLiteral("B1");
    item.NamaBrg = QStringLiteral("Nama");
    item.KodeGol = QStringLiteral("G");
    item.GudangBrg = QStringLiteral("RAK");
    const QString missing = QString::fromLatin1(GetParam().missing);
    if (missing == u"KodeBrg")
        item.KodeBrg.clear();
    else if (missing == u"NamaBrg")
        item.NamaBrg.clear();
    else if (missing == u"KodeGol")
        item.KodeGol.clear();
    else if (missing == u"GudangBrg")
        item.GudangBrg.clear();
    else if (missing == u"KodeSupp")
        item.KodeSupp.clear();
    EXPECT_EQ(masterdata::hasRequiredEntries(item), GetParam().complete) << GetParam().missing;
}

INSTANTIATE_TEST_SUITE_P(ItemModel, RequiredEntries,
                         ::testing::Values(RequiredCase{"nothing", true}, RequiredCase{"KodeBrg", false},
                                           RequiredCase{"NamaBrg", false}, RequiredCase{"KodeGol", false},
                                           RequiredCase{"GudangBrg", false}, RequiredCase{"KodeSupp", true}));

} // namespace
