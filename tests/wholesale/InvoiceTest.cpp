/*
 * Checks the rules a wholesale invoice goes through: choosing a price for the customer, posting
 * lines into running totals, and the credit, age, cost, minimum and stock controls, ending with
 * lines made from an order. The rules take plain structs, values or a small stock lookup, so the
 * cases run without a database or a form. The builders item(), customer() and line() supply one
 * consistent set of figures, and the expected amounts are worked out from them, so changing a
 * builder shifts results in several tests. postLine() changes the line, the totals and the counter
 * it is given, so a test that posts more than once must keep the same objects and the same order.
 */
#include "wholesale/Invoice.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Currency;

namespace {

using testsupport::rp;
// Amounts with decimals are given as text, so the digits reach Currency without passing through a
// double. The parse result is dereferenced at once, so the text must be a valid amount.
Currency rpText(const char *v) { return *Currency::parse(QString::fromLatin1(v)); }

// Each price column holds a different amount, so an expected value shows which column was read.
// The plain percent is not set here, yet the rows of the price test that use no level expect 1.
wholesale::ItemPrices item()
{
    wholesale::ItemPrices p;
    p.KodeBrg = u"B1"_s;
    p.NamaBrg = u"Seng Gelombang"_s;
    p.HargaAvg = rp(800);
    p.HargaGrosir = rp(1000);
    p.HargaMinim = rp(900);
    p.HargaLockMinim = rp(850);
    // Level n sells at 1000 + 100n with a minimum of 950 + 100n and n percent: level 3 gives 1300,
    // 1250 and 3. The per-level arrays are indexed from 1, so index 0 is left alone.
    for (int n = 1; n <= 5; ++n) {
        p.HargaGrosirN[n] = rp(1000 + 100 * n);
        p.PersenMinimN[n] = n;
        p.HargaMinimN[n] = rp(950 + 100 * n);
    }
    return p;
}

// Defaults describe an ordinary customer in area 1. The struct is filled by position, so the
// values must stay in the order in which CustomerRules declares its members.
wholesale::CustomerRules customer(const QString &name, const QString &area = u"1"_s, const QString &mutasi = u"Tidak"_s)
{
    return {u"C1"_s, name, mutasi, u"Tidak"_s, area};
}

// The digits are tried in the order 1 to 5 and the first one found anywhere in the text wins,
// whatever its position: "31" gives 1 and "42" gives 2. Text with none of them, such as "7" or an
// empty area, gives level 0.
TEST(InvoicePrice, LevelByTheFirstDigitOneToFive)
{
    const struct {
        const char *area;
        int level;
    } cases[] = {{"3", 3}, {"13", 1}, {"31", 1}, {"AREA 5", 5}, {"", 0}, {"7", 0}, {"X", 0}, {"42", 2}};
    for (const auto &c : cases)
        EXPECT_EQ(wholesale::priceLevel(QString::fromLatin1(c.area)), c.level) << c.area;
}

// Who is priced at the level of the area and who at average cost.
TEST(InvoicePrice, PriceByCustomerAndSwitch)
{
    // Three outcomes are told apart. A level takes its own price, minimum and percent; an ordinary
    // customer without a level gets the plain 1000 and 900; a customer priced at cost gets 800 but
    // keeps the plain minimum of 900. The names that trigger cost must match an entry in full.
    const struct {
        const char *name;
        wholesale::CustomerRules customer;
        bool minGpm;
        Currency harga, hargaMinim;
        double persen;
    } cases[] = {
        {"area 3", customer(u"TOKO ABADI"_s, u"3"_s), true, rp(1300), rp(1250), 3},
        {"area 13 takes level 1", customer(u"TOKO ABADI"_s, u"13"_s), true, rp(1100), rp(1050), 1},
        {"no digit: plain columns", customer(u"TOKO ABADI"_s, u"-"_s), true, rp(1000), rp(900), 1},
        {"switch off: cost", customer(u"TOKO ABADI"_s, u"3"_s), false, rp(800), rp(900), 1},
        {"branch customer: cost", customer(u"CABANG B"_s, u"3"_s, u"Ya"_s), true, rp(800), rp(900), 1},
        {"empty flag is not Tidak: cost", customer(u"TOKO"_s, u"3"_s, QString()), true, rp(800), rp(900), 1},
        {"GUDANG 2: cost", customer(u"GUDANG 2"_s, u"3"_s), true, rp(800), rp(900), 1},
        {"GUDANG VESKO: cost", customer(u"GUDANG VESKO"_s, u"3"_s), true, rp(800), rp(900), 1},
        {"part of an entry is ordinary", customer(u"BAR"_s, u"3"_s), true, rp(1300), rp(1250), 3},
        {"one letter is ordinary", customer(u"A"_s, u"3"_s), true, rp(1300), rp(1250), 3},
        {"#VK is no entry", customer(u"#VK"_s, u"3"_s), true, rp(1300), rp(1250), 3},
    };
    for (const auto &c : cases) {
        // Names the table row in the output of a failed check, since the checks below share the
        // same lines for each case.
        SCOPED_TRACE(c.name);
        const wholesale::LinePrice p = wholesale::priceFor(item(), c.customer, c.minGpm);
        EXPECT_EQ(p.Harga, c.harga);
        EXPECT_EQ(p.HargaMinim, c.hargaMinim);
        EXPECT_EQ(p.PersenMinim, c.persen);
        // Average cost and lock minimum are passed through unchanged whichever way the price was
        // chosen.
        EXPECT_EQ(p.HargaAvg, rp(800));
        EXPECT_EQ(p.HargaLockMinim, rp(850));
    }
}

wholesale::InvoiceLine line(Currency harga, double jml = 1)
{
    wholesale::InvoiceLine l;
    l.KodeBrg = u"B1"_s;
    l.NamaBrg = u"Seng"_s;
    l.Harga = harga;
    l.Jml = jml;
    l.Berat = 2.5;
    l.HargaMinim = rp(900);
    l.HargaLockMinim = rp(850);
    return l;
}

// The warnings of the line rule: the minimum for ordinary customers only
// (GUDANG VESKO is warned), the lock minimum for everybody, the stock for a
// line with a saved quantity.
TEST(InvoiceLineRule, Warnings)
{
    const QString minim = u"Seng, Harga Jual Dibawah Harga Minim (Rp. 900) !!"_s;
    const QString lock = u"Seng, Harga Jual Dibawah Lock Harga Minim (Rp. 850) !!"_s;
    const QString stock = u"Jumlah yang diinput melebihi stock gudang!"_s;
    // A price equal to the minimum raises no warning, and when both bounds are broken the minimum
    // comes before the lock. For stock, the growth over the saved quantity is compared: 5 against
    // a saved 2 needs 3 more, which exceeds a stock of 2 but fits a stock of 3.
    const struct {
        const char *name;
        QString namaCust, mutasi;
        Currency harga;
        double saved;
        std::optional<double> stockNow;
        QStringList warnings;
    } cases[] = {
        {"ordinary below both", u"TOKO"_s, u"Tidak"_s, rp(800), 0, std::nullopt, {minim, lock}},
        {"ordinary below minimum", u"TOKO"_s, u"Tidak"_s, rp(880), 0, std::nullopt, {minim}},
        {"at the minimum", u"TOKO"_s, u"Tidak"_s, rp(900), 0, std::nullopt, {}},
        {"GUDANG 2 only the lock", u"GUDANG 2"_s, u"Tidak"_s, rp(800), 0, std::nullopt, {lock}},
        {"GUDANG VESKO warned", u"GUDANG VESKO"_s, u"Tidak"_s, rp(880), 0, std::nullopt, {minim}},
        {"branch only the lock", u"CABANG"_s, u"Ya"_s, rp(800), 0, std::nullopt, {lock}},
        {"saved line beyond stock", u"TOKO"_s, u"Tidak"_s, rp(1000), 2, 2.0, {stock}},
        {"saved line within stock", u"TOKO"_s, u"Tidak"_s, rp(1000), 2, 3.0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wholesale::InvoiceLine l = line(c.harga, 5);
        l.SavedJml = c.saved;
        wholesale::InvoiceTotals totals;
        int counter = 0;
        const auto post = wholesale::postLine(l, totals, customer(c.namaCust, u"1"_s, c.mutasi), c.stockNow, counter, false);
        // Warnings do not hold a line back: it is posted in each of these cases.
        EXPECT_TRUE(post.posted);
        EXPECT_EQ(post.warnings, c.warnings);
    }
}

// "DISKON %" against the amount: with DiskonPersen the amount follows the
// percent, otherwise the percent follows the amount; a zero price keeps it.
TEST(InvoiceLineRule, DiscountConversion)
{
    // With a price of 2000, an amount of 100 turns the typed 10 percent into 5, while 10 percent
    // turns the amount into 200. At a price of zero the percent cannot be derived by division, so
    // 7 stays.
    const struct {
        const char *name;
        bool diskonPersen;
        Currency harga, disc;
        double persen;
        Currency discAfter;
        double persenAfter;
    } cases[] = {
        {"percent replaced", false, rp(2000), rp(100), 10, rp(100), 5},
        {"amount follows", true, rp(2000), rp(100), 10, rp(200), 10},
        {"zero price keeps the percent", false, Currency(), Currency(), 7, Currency(), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wholesale::InvoiceLine l = line(c.harga, 3);
        // Both minimums are cleared so that the price bounds play no part, even for the line with
        // a zero price.
        l.HargaMinim = l.HargaLockMinim = Currency();
        l.Disc = c.disc;
        l.DiscPersen = c.persen;
        wholesale::InvoiceTotals totals;
        int counter = 0;
        wholesale::postLine(l, totals, customer(u"TOKO"_s), std::nullopt, counter, c.diskonPersen);
        EXPECT_EQ(l.Disc, c.discAfter);
        EXPECT_DOUBLE_EQ(l.DiscPersen, c.persenAfter);
        // The discount is per unit: (2000 - 100) * 3 gives 5700 in the first case and (2000 - 200)
        // * 3 gives 5400 in the second.
        EXPECT_EQ(l.Total, (c.harga - c.discAfter) * std::int64_t(3));
    }
}

// Numbers, running totals over a re-post and a removal, VAT on the header.
TEST(InvoiceLineRule, RunningTotals)
{
    wholesale::InvoiceTotals totals;
    totals.PPN = rp(11);
    int counter = 0;
    const auto cust = customer(u"TOKO"_s);
    wholesale::InvoiceLine a = line(rp(1000), 2);
    wholesale::InvoiceLine b = line(rp(1500), 1);
    b.Disc = rp(100);
    wholesale::InvoiceLine empty;
    // A line with nothing filled in is refused and must not use up a number, because the next line
    // posted is expected to get 1.
    EXPECT_FALSE(wholesale::postLine(empty, totals, cust, {}, counter, false).posted);
    wholesale::postLine(a, totals, cust, {}, counter, false);
    wholesale::postLine(b, totals, cust, {}, counter, false);
    EXPECT_EQ(a.ItemJual, 1);
    EXPECT_EQ(b.ItemJual, 2);
    // The first line gives 1000 * 2 = 2000 and the second (1500 - 100) * 1 = 1400. Their three
    // units weigh 3 * 2.5 = 7.5.
    EXPECT_EQ(totals.SubTotal, rp(3400));
    EXPECT_DOUBLE_EQ(totals.TotalBerat, 7.5);
    a.Jml = 3; // edited and posted again: only the difference counts
    wholesale::postLine(a, totals, cust, {}, counter, false);
    // A line that already has a number keeps it when posted again; the counter moves for new
    // lines.
    EXPECT_EQ(a.ItemJual, 1);
    EXPECT_EQ(totals.SubTotal, rp(4400));
    // VAT is 11 percent of the new subtotal: 4400 gives 484, and together 4884.
    EXPECT_EQ(totals.PPNRps, rp(484));
    EXPECT_EQ(totals.Nilai, rp(4884));
    // Removal takes the line's 1400 off the subtotal and works out VAT again: 3000 + 330 = 3330.
    // The weight had risen to 10 with the edit, so it returns to 7.5.
    wholesale::removeLine(b, totals);
    EXPECT_EQ(totals.SubTotal, rp(3000));
    EXPECT_EQ(totals.Nilai, rp(3330));
    EXPECT_DOUBLE_EQ(totals.TotalBerat, 7.5);
}

TEST(InvoiceCredit, RemainingByDivisionOrder)
{
    // The figures are read as pairs of limit and balance: 10000 - 4000 for order 0, 5000 - 1000
    // for order 1 and 3000 - 3500 for order 2. An overdrawn limit stays negative instead of being
    // cut to zero, and an order without a pair gives no value.
    const wholesale::CustomerCredit c{rp(10000), rp(4000), rp(5000), rp(1000), rp(3000), rp(3500)};
    EXPECT_EQ(wholesale::remainingCredit(c, 0), rp(6000));
    EXPECT_EQ(wholesale::remainingCredit(c, 1), rp(4000));
    EXPECT_EQ(wholesale::remainingCredit(c, 2), rp(-500));
    EXPECT_FALSE(wholesale::remainingCredit(c, 3));
}

// The credit control compares the growth of the invoice: an edit that does
// not grow passes whatever is left.
TEST(InvoiceCredit, Control)
{
    // Growth equal to what remains still passes; 5000 against 4999 fails. Growing from 5000 to
    // 6000 needs 1000 and fails against 500. The unchanged invoice needs its own rule, because a
    // growth of 0 is still more than -100000. With no remaining figure, or with the level flag
    // set, the control lets the invoice through.
    const struct {
        const char *name;
        std::optional<Currency> remaining;
        Currency nilai, lama;
        bool level99, fails;
    } cases[] = {
        {"new within", rp(5000), rp(5000), Currency(), false, false},
        {"new beyond", rp(4999), rp(5000), Currency(), false, true},
        {"edit not growing, nothing left", rp(-100000), rp(5000), rp(5000), false, false},
        {"edit shrinking", Currency(), rp(4000), rp(5000), false, false},
        {"edit growing beyond", rp(500), rp(6000), rp(5000), false, true},
        {"level 99", Currency(), rp(5000), Currency(), true, false},
        {"nothing shown", std::nullopt, rp(5000), Currency(), false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholesale::creditFails(c.remaining, c.nilai, c.lama, c.level99), c.fails) << c.name;
}

TEST(InvoiceControls, OverdueAndBadDebtDays)
{
    // Both limits are exclusive: day 65 is not yet bad debt and day 66 is, just as an invoice on
    // the last day of its term is not overdue. A missing date is never bad debt.
    const QDate today(2024, 3, 31);
    EXPECT_TRUE(wholesale::badDebt(today.addDays(-66), today));
    EXPECT_FALSE(wholesale::badDebt(today.addDays(-65), today));
    EXPECT_FALSE(wholesale::badDebt(std::nullopt, today));
    EXPECT_TRUE(wholesale::overdue(today.addDays(-46), std::nullopt, today));   // empty term: 45 days
    EXPECT_FALSE(wholesale::overdue(today.addDays(-45), std::nullopt, today));
    EXPECT_TRUE(wholesale::overdue(today.addDays(-31), 30, today));
    EXPECT_FALSE(wholesale::overdue(today.addDays(-30), 30, today));
}

TEST(InvoiceControls, CostAtTwoDecimals)
{
    // Both sides are rounded to two decimals before they are compared. 1004.999 becomes 1005.00
    // and passes, and a cost of 1005.004 becomes 1005.00 and is met by 1005; comparing the raw
    // values would turn both down.
    const struct {
        const char *harga, *cost;
        bool passes;
    } cases[] = {{"1004.999", "1005.00", true}, {"1004.994", "1005.00", false}, {"1005", "1005.004", true},
                 {"1004.99", "1005", false}};
    for (const auto &c : cases)
        EXPECT_EQ(wholesale::passesCost(rpText(c.harga), rpText(c.cost)), c.passes) << c.harga << " vs " << c.cost;
}

// The cost of a line: the stored cost for the item it was loaded with, the
// current cost for a new line or a changed item.
TEST(InvoiceControls, CostOfALine)
{
    wholesale::InvoiceLine l = line(rp(1000));
    l.HargaAvg = rp(700);
    // The line has no saved number yet, so its own 700 is ignored in favour of the current 750.
    EXPECT_EQ(wholesale::lineCost(l, rp(750)), rp(750));
    l.SavedItemJual = 1;
    l.LoadedKodeBrg = u"B1"_s;
    EXPECT_EQ(wholesale::lineCost(l, rp(750)), rp(700)); // AvgSimpan NULL: HargaAvg
    l.AvgSimpan = rp(690);
    EXPECT_EQ(wholesale::lineCost(l, rp(750)), rp(690));
    // The code no longer equals the one the line was loaded with, so the stored 690 belongs to
    // another item and the current cost applies again.
    l.KodeBrg = u"B2"_s;
    EXPECT_EQ(wholesale::lineCost(l, rp(750)), rp(750));
}

TEST(InvoiceControls, BelowCostByCustomerAndLevel)
{
    using wholesale::BelowCost;
    // A branch customer is refused outright unless the level flag turns that into a request. The
    // return flag lets the same branch pass, while an ordinary customer gets a request even
    // without the level.
    wholesale::CustomerRules branch = customer(u"CABANG"_s, u"1"_s, u"Ya"_s);
    EXPECT_EQ(wholesale::belowCostAction(branch, false), BelowCost::Refuse);
    EXPECT_EQ(wholesale::belowCostAction(branch, true), BelowCost::Request);
    branch.CustomerRetur = u"Ya"_s;
    EXPECT_EQ(wholesale::belowCostAction(branch, false), BelowCost::Pass);
    EXPECT_EQ(wholesale::belowCostAction(customer(u"TOKO"_s), false), BelowCost::Request);
}

// Two lines of one item add up; saved quantities count back; SAP items pass.
TEST(InvoiceControls, StockOverTheLines)
{
    const auto stockOf = [](const QString &code) { return code == u"B1" ? 5.0 : 0.0; };
    const struct {
        const char *name;
        std::vector<std::pair<double, double>> jmlSaved; // per line of B1
        // Zero-based row of the line reported, with -1 for no shortage. In the first case the
        // lines fit one by one, but 3 + 3 = 6 exceeds 5, so the second line is named. The last
        // case needs 9 - 3 = 6.
        int failingRow;
    } cases[] = {
        {"two lines beyond", {{3, 0}, {3, 0}}, 1},
        {"two lines within", {{3, 0}, {2, 0}}, -1},
        {"saved quantity covered", {{8, 8}}, -1},
        {"saved quantity grown", {{9, 3}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wholesale::InvoiceLine> lines;
        for (const auto &[jml, saved] : c.jmlSaved) {
            lines.push_back(line(rp(1000), jml));
            lines.back().SavedJml = saved;
        }
        const auto shortage = wholesale::checkStock(lines, stockOf);
        EXPECT_EQ(shortage ? shortage->row : -1, c.failingRow);
        if (shortage) {
            EXPECT_EQ(shortage->message, u"Stock B1 : Seng tidak mencukupi! \nProses simpan dibatalkan."_s);
        }
    }
    // The lookup gives 0 for these codes and the line asks for 10, so it can pass only because the
    // code is exempt from the stock check.
    for (const QString &code : {u"SAP"_s, u"SAPAM"_s, u"SAPA"_s, u"SAPAB"_s}) {
        wholesale::InvoiceLine l = line(rp(1000), 10);
        l.KodeBrg = code;
        EXPECT_FALSE(wholesale::checkStock({l}, stockOf)) << code.toStdString();
    }
    // A line of boxes moves its factor in base units.
    wholesale::InvoiceLine box = line(rp(1000), 2);
    // 2 boxes of 3 make 6 base units against a stock of 5; without the factor, 2 would pass.
    box.Konv = 3;
    EXPECT_TRUE(wholesale::checkStock({box}, stockOf));
}

// An edited invoice whose quantity stays or goes down needs no stock, also
// where other sales took the item's stock below zero since; a growth does.
TEST(InvoiceControls, StockBelowZeroForALoweredQuantity)
{
    // Comparing the change with the stock is not enough here: lowering 7 to 5 at factor 12 is a
    // change of -24, which is still more than -34. A change of zero or less therefore has to pass
    // before the stock is considered.
    const auto stockOf = [](const QString &) { return -34.0; };
    const struct {
        const char *name;
        double jml, saved;
        bool refused;
    } cases[] = {
        {"lowered", 5, 7, false},
        {"unchanged", 7, 7, false},
        {"grown", 8, 7, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wholesale::InvoiceLine box = line(rp(27000), c.jml);
        box.SavedJml = c.saved;
        box.Konv = 12;
        EXPECT_EQ(wholesale::checkStock({box}, stockOf).has_value(), c.refused);
    }
}

TEST(InvoiceControls, BelowMinimumText)
{
    std::vector<wholesale::InvoiceLine> lines{line(rp(1000)), line(rp(880)), line(rp(800))};
    lines[1].KodeBrg = u"B2"_s;
    lines[2].KodeBrg = u"B'3"_s;
    const wholesale::BelowMinimum b = wholesale::belowMinimum(lines);
    // The codes are quoted and joined with commas, and a quote inside a code is doubled, as an SQL
    // literal needs. The first line, at 1000, is above both bounds and stays out.
    EXPECT_EQ(b.itemText, u"'B2','B''3'"_s);
    EXPECT_TRUE(b.message.startsWith(u"B2: Seng - HargaJual 880,00 < Harga Minim : 900,00\n"
                                     "B2: Seng - HargaJual 880,00 < Harga Lock Minim : 850,00\n"_s));
    lines.resize(1);
    EXPECT_FALSE(wholesale::belowMinimum(lines).any());
}

// An order line gives its open quantity in its own unit with that unit's
// factor and cost; a fully delivered line gives 0.
TEST(InvoiceOrder, LineFromOrder)
{
    wholesale::OrderLine o;
    o.NoPO = u"SO1"_s;
    o.ItemPO = 2;
    o.KodeBrg = u"B1"_s;
    o.Satuan = u"DUS"_s;
    o.Konv = 12;
    o.Jml = 10;
    o.SdhTerima = 4;
    o.Harga = rp(12000);
    o.Disc = rp(500);
    o.HargaAvg = rp(800);
    wholesale::InvoiceLine l = wholesale::lineFromOrder(o, u"GD"_s);
    EXPECT_EQ(l.Jml, 6);
    EXPECT_EQ(l.Konv, 12);
    // The order holds the cost per base unit, so the line's cost is 800 * 12 = 9600. The price and
    // discount are already per order unit: (12000 - 500) * 6 = 69000.
    EXPECT_EQ(l.HargaAvg, rp(9600));
    EXPECT_EQ(l.value(), rp(69000));
    EXPECT_EQ(l.KodeGd, u"GD"_s);
    // The line has no number until postLine() assigns one.
    EXPECT_EQ(l.ItemJual, 0);
    o.SdhTerima = 10;
    // A factor of 0 is taken as 1, so later multiplication by the factor cannot wipe out the
    // quantity.
    o.Konv = 0;
    l = wholesale::lineFromOrder(o, u"GD"_s);
    EXPECT_EQ(l.Jml, 0);
    EXPECT_EQ(l.Konv, 1);
}

// The item's weight is per base unit: 6 dozen of an item of 0.1 kg weigh
// 7.2 kg, on the line and in the header; a line in the base unit weighs its
// quantity times the weight.
TEST(InvoiceOrder, WeightInBaseUnits)
{
    wholesale::OrderLine o;
    o.NoPO = u"SO1"_s;
    o.ItemPO = 1;
    o.KodeBrg = u"B1"_s;
    o.Satuan = u"LSN"_s;
    o.Konv = 12;
    o.Jml = 6;
    o.Harga = rp(42000);
    o.Berat = 0.1;
    wholesale::InvoiceLine dozen = wholesale::lineFromOrder(o, u"GD"_s);
    o.ItemPO = 2;
    o.Satuan = u"PCS"_s;
    o.Konv = 1;
    o.Jml = 5;
    wholesale::InvoiceLine pieces = wholesale::lineFromOrder(o, u"GD"_s);
    wholesale::InvoiceTotals totals;
    int counter = 0;
    wholesale::postLine(dozen, totals, customer(u"TOKO"_s), std::nullopt, counter, false);
    wholesale::postLine(pieces, totals, customer(u"TOKO"_s), std::nullopt, counter, false);
    // 0.1 has no exact binary form, so the weights are compared with a tolerance of a few rounding
    // steps rather than for equality.
    EXPECT_DOUBLE_EQ(dozen.SubTotalBerat, 7.2);
    EXPECT_DOUBLE_EQ(pieces.SubTotalBerat, 0.5);
    EXPECT_DOUBLE_EQ(totals.TotalBerat, 7.7);
}

} // namespace
