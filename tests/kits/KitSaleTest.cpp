// The kit sale as a document: the recipe expanded into component lines, the
// kit count, the discount of a line and the figures after every change.

#include "kits/KitSale.h"

#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::rp;

namespace {

// Two wheels and a frame of goods, and the assembly as a service.
std::vector<kits::RecipeLine> recipe()
{
    // One kit nets 2 × (50000 − 5000) + 300000 + 25000 = 415000 at an average cost of 2 × 30000 +
    // 200000 = 260000. The totals written out in the tests below rest on these values, so change
    // both together.
    const auto line = [](int item, const QString &kode, const QString &jenis, double jml, double harga, double disc,
                         double avg) {
        kits::RecipeLine r;
        r.ItemRakitan = item;
        r.KodeBrg = kode;
        r.NamaBrg = kode;
        r.Satuan = u"PCS"_s;
        r.KodeGd = u"GD1"_s;
        r.JenisBrg = jenis;
        r.Jml = jml;
        r.Harga = rp(harga);
        r.Disc = rp(disc);
        r.HargaAvg = rp(avg);
        return r;
    };
    return {line(1, u"RODA"_s, u"Inventory"_s, 2, 50000, 5000, 30000),
            line(2, u"RANGKA"_s, u"Inventory"_s, 1, 300000, 0, 200000),
            line(3, u"RAKIT"_s, u"Service"_s, 1, 25000, 0, 0)};
}

// The quantities in line order, as "2,1,1", so one comparison covers the values, their order and
// the number of lines.
QString quantities(const kits::KitSale &sale)
{
    QStringList q;
    for (const kits::KitSaleLine &l : sale.lines())
        q << QString::number(l.Jml);
    return q.join(u',');
}

// The figures as a full recompute from the lines gives them.
QString figures(const kits::KitSaleHeader &h)
{
    // One string instead of seven comparisons: a failing check prints every figure next to its
    // name.
    return u"sub=%1 avg=%2 disc=%3 service=%4 ppn=%5 nilai=%6 sisa=%7"_s.arg(
        h.SubTotal.toSql(), h.GtAvg.toSql(), h.GtDiskon.toSql(), h.Service.toSql(), h.PPNRps.toSql(), h.Nilai.toSql(),
        h.Sisa.toSql());
}

// Starts from a copy of the header, so the entered amounts (PPN, DiscRp, Tambahan and the
// payments) are taken as they stand and only the derived figures are rebuilt. A wrongly stored
// input would therefore pass here; the fixed numbers in the last test cover that.
QString expectedFigures(const kits::KitSale &sale)
{
    kits::KitSaleHeader h = sale.header;
    db::Currency sub, avg, disc, service;
    for (const kits::KitSaleLine &l : sale.lines()) {
        // Disc is an amount per unit: it comes off the price before the quantity multiplies it.
        sub += (l.Harga - l.Disc) * l.Jml;
        avg += l.HargaAvg * l.Jml;
        disc += l.Disc * l.Jml;
        if (l.JenisBrg == u"Service"_s)
            service += (l.Harga - l.Disc) * l.Jml;
    }
    h.SubTotal = sub;
    h.GtAvg = avg;
    h.GtDiskon = disc;
    h.Service = service;
    // VAT is taken on the lines' subtotal, before the header's discount and addition: 10 percent
    // of 830000 is 83000 whatever DiscRp and Tambahan hold.
    h.PPNRps = sub * (h.PPN / 100);
    h.Nilai = sub - h.DiscRp + h.Tambahan + h.PPNRps;
    h.Sisa = h.Nilai - h.BayarTunai - h.BayarVoucher - h.BayarCard;
    return figures(h);
}

TEST(KitSale, KitCountMultipliesTheRecipeQuantities)
{
    // An entered count of 0 ends up as 1, so the lines keep the plain recipe quantities instead of
    // dropping to zero.
    const struct {
        int entered;
        int count;
        QString jml;
    } cases[] = {
        {1, 1, u"2,1,1"_s},
        {3, 3, u"6,3,3"_s},
        {0, 1, u"2,1,1"_s},
        {2, 2, u"4,2,2"_s},
    };
    for (const auto &c : cases) {
        kits::KitSale sale;
        sale.expandRecipe(u"SEPEDA"_s, u"Sepeda"_s, recipe(), u"Budi"_s, u"Tono"_s);
        sale.setKitCount(c.entered);
        EXPECT_EQ(sale.header.JmlRakitan, c.count) << c.entered;
        EXPECT_EQ(quantities(sale), c.jml) << c.entered;
        EXPECT_EQ(figures(sale.header), expectedFigures(sale)) << c.entered;
    }
    // A count entered before the kit is chosen holds for its lines too.
    kits::KitSale sale;
    sale.setKitCount(3);
    sale.expandRecipe(u"SEPEDA"_s, u"Sepeda"_s, recipe(), u"Budi"_s, u"Tono"_s);
    EXPECT_EQ(quantities(sale), u"6,3,3"_s);
}

TEST(KitSale, ServiceLinesCarryTheTechnicianAndTheOthersTheSalesman)
{
    kits::KitSale sale;
    sale.expandRecipe(u"SEPEDA"_s, u"Sepeda"_s, recipe(), u"Budi"_s, u"Tono"_s);
    QStringList who;
    for (const kits::KitSaleLine &l : sale.lines())
        who << l.KodeBrg + u':' + l.Sales + u'/' + l.Teknisi;
    EXPECT_EQ(who.join(u','), u"RODA:Budi/,RANGKA:Budi/,RAKIT:/Tono"_s);
    // Two service lines: the service amount is both, not the last one.
    kits::KitSaleLine extra = sale.lines().back();
    // The copy brings its source's ItemJual along, so that is cleared before the line is added as
    // a new one.
    extra.ItemJual = 0;
    extra.Harga = rp(10000);
    sale.addLine(extra);
    EXPECT_EQ(sale.header.Service, rp(35000));
}

TEST(KitSale, DiscountFollowsThePrice)
{
    // In percent mode the amount is derived from the percentage, otherwise the percentage from the
    // amount: 250 of 1000 gives 25. The entered percentage stays 2.5 even where the amount rounds
    // to 2. The row with price 0 expects 0 percent, where a plain division would have no result.
    const struct {
        bool percentMode;
        double harga, disc, persen;
        double expectDisc, expectPersen;
    } cases[] = {
        {true, 1000, 0, 12.5, 125, 12.5},
        {true, 100, 0, 2.5, 2, 2.5},   // a half goes to the even amount
        {true, 100, 0, 3.5, 4, 3.5},
        {false, 1000, 250, 0, 250, 25},
        {false, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        kits::KitSale sale(c.percentMode);
        kits::KitSaleLine l;
        l.KodeBrg = u"RODA"_s;
        l.Jml = 2;
        l.Harga = rp(c.harga);
        l.Disc = rp(c.disc);
        l.DiscPersen = c.persen;
        sale.addLine(l);
        // Stops the test here, since indexing an empty list below would be undefined.
        ASSERT_EQ(sale.lines().size(), 1u);
        EXPECT_EQ(sale.lines()[0].Disc, rp(c.expectDisc)) << c.harga << ' ' << c.persen;
        EXPECT_DOUBLE_EQ(sale.lines()[0].DiscPersen, c.expectPersen) << c.harga << ' ' << c.disc;
        EXPECT_EQ(sale.header.GtDiskon, rp(c.expectDisc * 2));
    }
}

TEST(KitSale, FiguresAfterAddEditAndRemoveMatchAFullRecompute)
{
    kits::KitSale sale;
    sale.expandRecipe(u"SEPEDA"_s, u"Sepeda"_s, recipe(), u"Budi"_s, u"Tono"_s);
    sale.setKitCount(2);
    // On a subtotal of 830000 this gives 830000 − 10000 + 5000 + 83000 = 908000, and the payments
    // of 150000 then leave 758000 open.
    sale.setHeaderAmounts(rp(10000), rp(5000), 10);
    sale.setPayments(rp(100000), rp(0), rp(50000));
    EXPECT_EQ(figures(sale.header), expectedFigures(sale));
    EXPECT_EQ(sale.header.SubTotal, rp(2 * (2 * 45000 + 300000 + 25000)));
    EXPECT_EQ(sale.header.Nilai, sale.header.SubTotal - rp(10000) + rp(5000) + rp(83000));

    kits::KitSaleLine bell;
    bell.KodeBrg = u"BEL"_s;
    bell.JenisBrg = u"Inventory"_s;
    bell.Jml = 3;
    bell.Harga = rp(15000);
    bell.Disc = rp(1000);
    bell.HargaAvg = rp(9000);
    sale.addLine(bell);
    EXPECT_EQ(figures(sale.header), expectedFigures(sale)) << "add";

    // Edited as a copy and handed back through setLine, which is where the sale gets to update its
    // figures.
    kits::KitSaleLine changed = sale.lines()[1];
    changed.Jml = 5;
    changed.Harga = rp(310000);
    sale.setLine(1, changed);
    EXPECT_EQ(figures(sale.header), expectedFigures(sale)) << "edit";

    // Removing a line lowers every figure, cost, discount, VAT and the open
    // amount included.
    sale.removeLine(0);
    EXPECT_EQ(figures(sale.header), expectedFigures(sale)) << "remove";
    // Three recipe lines and the bell, less the wheel.
    EXPECT_EQ(sale.lines().size(), 3u);

    // A line whose item code is emptied goes.
    kits::KitSaleLine emptied = sale.lines()[0];
    // The lines have moved up, so index 0 is now the frame; without it the assembly and the bell
    // remain.
    emptied.KodeBrg.clear();
    sale.setLine(0, emptied);
    EXPECT_EQ(sale.lines().size(), 2u);
    EXPECT_EQ(figures(sale.header), expectedFigures(sale)) << "emptied";
}

} // namespace
