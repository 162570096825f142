// The cash desk's arithmetic: the unit rule, a line's figures, the running
// sums, and the rows of the sale's automatic journal.

#include "pos/SaleLines.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

using testsupport::rp;

// PCS (base), LSN = 12.5 PCS, no unit 2, BOX = 100 PCS.
ItemUnits item()
{
    // Slot 2 and konv[0] are left unset on purpose of the cases below: a gap between used units
    // has to be skipped, and the factor 1 expected for PCS is not taken from a value set here.
    ItemUnits u;
    u.kodeBrg = u"BRG0001"_s;
    u.satuan[0] = u"PCS"_s;
    u.satuan[1] = u"LSN"_s;
    u.satuan[3] = u"BOX"_s;
    u.konv[1] = 12.5;
    u.konv[3] = 100;
    u.hargaRetail = rp(1200);
    // The wholesale price exists for the base unit alone. That is why LSN costs 13000 in the table
    // below whether grosir is set or not.
    u.hargaGrosir = rp(1000);
    u.hargaSet[1] = rp(13000);
    u.hargaSet[3] = rp(95000);
    u.hargaAvg[0] = rp(700);
    // The stored costs differ from base cost times factor (700 * 12 = 8400, 700 * 100 = 70000), so
    // a test can tell which of the two a rule used.
    u.hargaAvg[1] = rp(8000);
    u.hargaAvg[3] = rp(69000);
    u.kode[0] = u.kodeBrg;
    u.kode[1] = u"8990000000011"_s;
    u.kode[3] = u"8990000000033"_s;
    return u;
}

} // namespace

// unitRule takes the cost from the slot of the matched unit, so LSN gives the stored 8000. The
// unit name is matched without regard to case, as "pcs" shows.
TEST(UnitRule, PriceFactorAndCostFollowTheUnit)
{
    struct Case {
        const char *unit;
        bool grosir;
        bool matched;
        double harga, konv, avg;
    };
    const Case cases[] = {
        {"PCS", false, true, 1200, 1, 700},
        {"PCS", true, true, 1000, 1, 700},
        {"pcs", false, true, 1200, 1, 700},
        {"LSN", false, true, 13000, 12, 8000}, // 12.5 rounds to the even 12
        {"LSN", true, true, 13000, 12, 8000},
        {"BOX", false, true, 95000, 100, 69000},
        {"DUS", false, false, 555, 1, 444},    // no match keeps price and cost
        {"", false, false, 555, 1, 444},       // unit 2 is empty and matches nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + (c.grosir ? " grosir" : " retail"));
        // 555 and 444 stand for the line's present price and cost. They appear nowhere in the
        // item, so finding them in the result proves the fallback was taken.
        const UnitPrice p = unitRule(item(), QString::fromLatin1(c.unit), c.grosir, rp(555), rp(444));
        EXPECT_EQ(p.matched, c.matched);
        EXPECT_EQ(p.harga, rp(c.harga));
        EXPECT_EQ(p.konv, c.konv);
        EXPECT_EQ(p.hargaAvg, rp(c.avg));
    }
}

// Here the cost is the base cost times the already rounded factor: LSN gives 700 * 12 = 8400,
// where the unrounded 12.5 would give 8750. There is no wholesale flag, so PCS is 1200.
TEST(UnitRule, AUnitChosenInTheCellTakesTheRetailPriceAndTheBaseCostTimesTheFactor)
{
    struct Case {
        const char *unit;
        bool matched;
        double harga, konv, avg;
    };
    const Case cases[] = {
        {"PCS", true, 1200, 1, 700},
        {"LSN", true, 13000, 12, 8400},
        {"BOX", true, 95000, 100, 70000},
        {"DUS", false, 555, 1, 444},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        const UnitPrice p = unitRuleChosen(item(), QString::fromLatin1(c.unit), rp(555), rp(444));
        EXPECT_EQ(p.matched, c.matched);
        EXPECT_EQ(p.harga, rp(c.harga));
        EXPECT_EQ(p.konv, c.konv);
        EXPECT_EQ(p.hargaAvg, rp(c.avg));
    }
}

TEST(UnitRule, FactorsRoundHalvesToEven)
{
    // 12.5 and 13.5 go in opposite directions, to 12 and 14, which rounding halves up would not
    // do. A factor of 0.5 becomes 0, so a caller can receive zero from a positive factor.
    const std::pair<double, double> cases[] = {{12.5, 12}, {13.5, 14}, {2.4, 2}, {2.6, 3}, {0.5, 0}, {1, 1}};
    for (const auto &[konv, whole] : cases)
        EXPECT_EQ(wholeFactor(konv), whole) << konv;
}

TEST(UnitRule, ABarcodeChoosesItsUnitAndTheUnitsListSkipsEmptyOnes)
{
    EXPECT_EQ(unitOfBarcode(item(), u"BRG0001"_s), 0);
    EXPECT_EQ(unitOfBarcode(item(), u"8990000000011"_s), 1);
    EXPECT_EQ(unitOfBarcode(item(), u"8990000000033"_s), 3);
    EXPECT_EQ(unitOfBarcode(item(), u"8990000000099"_s), -1);
    // An empty barcode must not match slot 2, whose code is never set and is therefore empty as
    // well.
    EXPECT_EQ(unitOfBarcode(item(), QString()), -1);
    EXPECT_EQ(unitsOf(item()), (QStringList{u"PCS"_s, u"LSN"_s, u"BOX"_s}));
}

TEST(LineFigures, DiscountTotalsAndCost)
{
    // disc and wantDisc are per piece, discAmount is for the whole quantity. The persen flag says
    // which of disc and discPersen is the input; postLine derives the other from it.
    struct Case {
        bool persen;
        double harga, disc, discPersen, jml, avg;
        double wantDisc, wantPersen, total, discAmount, totalAvg;
    };
    // Second row traced: 2.5% of 999 is 24.975, rounded to 25 per piece before multiplying, so the
    // total is (999 - 25) * 2 = 1948, the discount 50 and the cost 600 * 2 = 1200.
    const Case cases[] = {
        {true, 10000, 0, 2.5, 1, 0, 250, 2.5, 9750, 250, 0},
        {true, 999, 0, 2.5, 2, 600, 25, 2.5, 1948, 50, 1200},   // 24.975 rounds to 25
        {true, 1000, 0, 2.5, 1, 0, 25, 2.5, 975, 25, 0},
        {true, 100, 0, 2.5, 1, 0, 2, 2.5, 98, 2, 0},            // 2.5 rounds to the even 2
        {false, 8000, 1000, 0, 1, 0, 1000, 12.5, 7000, 1000, 0},
        {false, 12000, 500, 0, 3, 7000, 500, 500.0 / 120, 34500, 1500, 21000},
        {false, 0, 0, 7, 1, 0, 0, 7, 0, 0, 0},                    // no price: the percent stays
        {false, 5000, 0, 0, 0, 3000, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.persen ? "persen " : "amount ") << c.harga << " " << c.disc << " "
                                          << c.discPersen << " x" << c.jml);
        LineFigures l;
        l.harga = rp(c.harga);
        l.disc = rp(c.disc);
        l.discPersen = c.discPersen;
        l.jml = c.jml;
        l.hargaAvg = rp(c.avg);
        postLine(l, c.persen);
        EXPECT_EQ(l.disc, rp(c.wantDisc));
        // The percent is a floating-point quotient, for example 500 / 12000 * 100, so it is
        // compared with a tolerance. The money values are compared exactly.
        EXPECT_NEAR(l.discPersen, c.wantPersen, 1e-9);
        EXPECT_EQ(l.total, rp(c.total));
        EXPECT_EQ(l.discAmount, rp(c.discAmount));
        EXPECT_EQ(l.totalAvg, rp(c.totalAvg));
    }
}

TEST(LineFigures, RunningSumsAddAndTakeOutLines)
{
    auto line = [](double total, double disc, double avg, bool service) {
        LineFigures l;
        l.total = rp(total);
        l.discAmount = rp(disc);
        l.totalAvg = rp(avg);
        l.service = service;
        return l;
    };
    // A service line counts in subtotal as well as in service: 50000 + 30000 + 34500 = 114500, of
    // which 80000 is service.
    const LineFigures a = line(50000, 0, 0, true), b = line(30000, 0, 0, true), c = line(34500, 1500, 21000, false);
    SaleSums sums;
    sums.add(a);
    sums.add(b);
    sums.add(c);
    EXPECT_EQ(sums.service, rp(80000));
    EXPECT_EQ(sums.subtotal, rp(114500));
    EXPECT_EQ(sums.gtDiskon, rp(1500));
    EXPECT_EQ(sums.gtAvg, rp(21000));
    sums.take(a);
    EXPECT_EQ(sums.service, rp(30000));
    // take must undo exactly what add did in all four sums. With a and c gone only b is left, so
    // subtotal is 30000 and discount and cost return to zero.
    sums.take(c);
    EXPECT_EQ(sums.subtotal, rp(30000));
    EXPECT_EQ(sums.gtDiskon, rp(0));
    EXPECT_EQ(sums.gtAvg, rp(0));

    // The 10 percent is taken from the full 100000, not from the 95000 left after the 5000. The
    // result is 100000 - 5000 + 10000 + 2000 = 107000.
    const HeaderAmounts h = headerAmounts(rp(100000), rp(5000), 10, rp(2000));
    EXPECT_EQ(h.ppnRps, rp(10000));
    EXPECT_EQ(h.nilai, rp(107000));
}

TEST(SaleJournal, RowsInOrderBalancedWithTheCashReceived)
{
    // The accounts are filled by position: Hpp, Kas, PendapatanDiskon, PersediaanBarang,
    // PendapatanPenjualan, PendapatanLain. Swapping two would still balance but book to the wrong
    // account.
    const JournalAccounts accounts{u"511"_s, u"111"_s, u"412"_s, u"114"_s, u"411"_s, u"421"_s};
    struct Case {
        const char *name;
        double gtAvg, nilai, gtDiskon, card, service;
        // "setting:D|K amount" in row order
        std::vector<std::string> rows;
    };
    // Amounts of zero produce no row. In the second case cash is 114500 - 50000 = 64500 and sales
    // are 114500 - 30000 + 1500 = 86000. A card payment of 1500 on 1200 makes cash negative, which
    // is written as a credit of 300.
    const Case cases[] = {
        {"cash, one line, no discount", 7000, 12000, 0, 0, 0,
         {"Hpp:D7000", "Kas:D12000", "PersediaanBarang:K7000", "PendapatanPenjualan:K12000"}},
        {"card with a line discount and a service line", 21000, 114500, 1500, 50000, 30000,
         {"Hpp:D21000", "Kas:D64500", "PendapatanDiskon:D1500", "PersediaanBarang:K21000",
          "PendapatanPenjualan:K86000", "PendapatanLain:K30000", "BankPerkiraan:D50000"}},
        {"paid wholly by card", 700, 1200, 0, 1200, 0,
         {"Hpp:D700", "PersediaanBarang:K700", "PendapatanPenjualan:K1200", "BankPerkiraan:D1200"}},
        {"card above the amount due", 700, 1200, 0, 1500, 0,
         {"Hpp:D700", "Kas:K300", "PersediaanBarang:K700", "PendapatanPenjualan:K1200", "BankPerkiraan:D1500"}},
        {"only services, no cost", 0, 80000, 0, 0, 80000, {"Kas:D80000", "PendapatanLain:K80000"}},
        {"nothing", 0, 0, 0, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalFigures f;
        f.gtAvg = rp(c.gtAvg);
        f.nilai = rp(c.nilai);
        f.gtDiskon = rp(c.gtDiskon);
        f.bayarCard = rp(c.card);
        f.service = rp(c.service);
        // The bank account is set in every case, so a missing BankPerkiraan row results from the
        // card amount being zero, not from an empty account.
        f.bankPerkiraan = u"112"_s;
        const auto lines = journalLines(f, accounts);
        std::vector<std::string> got;
        db::Currency debit, credit;
        for (const auto &l : lines) {
            // A row may carry an amount on one side only; the D or K below is derived from that.
            EXPECT_TRUE(l.debit.isZero() || l.credit.isZero()) << l.setting.toStdString();
            EXPECT_FALSE(l.account.isEmpty());
            const bool d = !l.debit.isZero();
            got.push_back(l.setting.toStdString() + (d ? ":D" : ":K") + (d ? l.debit : l.credit).toSql().toStdString());
            debit += l.debit;
            credit += l.credit;
        }
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(debit, credit);
        // Cost, the amount due and the line discounts: what the customer owed before the discounts.
        EXPECT_EQ(debit, f.gtAvg + f.nilai + f.gtDiskon + (f.bayarCard > f.nilai ? f.bayarCard - f.nilai : db::Currency()));
    }
}
