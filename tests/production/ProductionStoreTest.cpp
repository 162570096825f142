// Recipes and production results against the server: the unit re-pricing,
// recipe saves leaving exactly the grid's lines, the batch rescale and the
// loss, the numbering (a number another connection took is drawn again),
// the stock check rolling the whole result back, the closed period, the
// stock and journal effects, and the deletes.

#include "production/Recipe.h"
#include "production/ResultStore.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "Recipes.h"
#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/Money.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using namespace production;
using testsupport::rp;

namespace {

// A unit's price is the average cost of the base unit times its conversion factor, with the
// fraction of the factor cut off first: Konv3 = 2.7 counts as 2, so KRAT costs 2,000 and not
// 2,700. The base unit has factor 1.
TEST(RecipeUnits, ALargerUnitCostsTheAverageTimesItsWholeFactor)
{
    ItemUnits item;
    item.Satuan = u"KG"_s;
    item.Satuan1 = u"SAK"_s;
    item.Konv1 = 25;
    item.Satuan2 = u"LUSIN"_s;
    item.Konv2 = 12;
    item.Satuan3 = u"KRAT"_s;
    item.Konv3 = 2.7;
    item.HargaAvg = rp(1000);
    const struct {
        QString unit;
        std::optional<double> harga;
        int konv;
    } cases[] = {
        {u"KG"_s, 1000, 1},    {u"SAK"_s, 25000, 25}, {u"LUSIN"_s, 12000, 12},
        {u"KRAT"_s, 2000, 2},  {u"PCS"_s, std::nullopt, 0}, {QString(), std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit.toStdString());
        const std::optional<UnitPrice> p = unitPrice(item, c.unit);
        // Stops the test on a mismatch, so that both p and c.harga hold a value wherever the
        // checks below read them.
        ASSERT_EQ(p.has_value(), c.harga.has_value());
        if (p) {
            EXPECT_EQ(p->harga, rp(*c.harga));
            EXPECT_EQ(p->konv, c.konv);
        }
    }
    // The list runs from the base unit to the third larger one, in the order of the fields.
    EXPECT_EQ(item.units(), (QStringList{u"KG"_s, u"SAK"_s, u"LUSIN"_s, u"KRAT"_s}));
}

// Builds a result from an in-memory recipe, without a database. Each entry of quantities becomes
// one material with its amount per batch, numbered from 1 with codes M1, M2 and so on, all at the
// same average cost; perBatch is the yield of one batch.
ProductionResult fromRecipe(double perBatch, std::vector<double> quantities, double harga = 1000)
{
    std::vector<RecipeMaterial> materials;
    int n = 0;
    for (double q : quantities) {
        RecipeMaterial m;
        m.ItemBrg = ++n;
        m.KodeBrg = u"M%1"_s.arg(n);
        m.Jml = q;
        m.HargaAvg = rp(harga);
        materials.push_back(m);
    }
    ProductionResult r;
    r.header.KodeProduk = u"ROTI"_s;
    r.loadRecipe(u"R1"_s, perBatch, materials, u"GP"_s);
    return r;
}

TEST(ProductionBatches, TheBatchCountScalesLinesAndYieldWithoutCompounding)
{
    // Each step: the count entered, "Proses x Komposisi", the line and the
    // quantity produced afterwards, or the refusal.
    const struct {
        double count;
        bool scale;
        double line, produced;
        bool refused;
    } steps[] = {
        {3, true, 7.50, 150, false},
        {4, true, 10.00, 200, false},
        {4, true, 10.00, 200, false},   // the same count again changes nothing
        {2, false, 10.00, 100, false},  // box cleared: the lines stay
        {0, true, 10.00, 100, true},
        {-1, true, 10.00, 100, true},
    };
    ProductionResult r = fromRecipe(50, {2.5, 1});
    // Loading a recipe counts as one batch, so the yield is already 50 before a count is entered.
    EXPECT_EQ(r.header.JmlProduksi, 50);
    // The steps share one result and must run in this order, since each expectation builds on the
    // one before. The refused counts 0 and -1, for example, must leave the 10.00 and 100 of the
    // step with the cleared box.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.count);
        const std::optional<QString> refusal = r.setBatches(s.count, s.scale);
        EXPECT_EQ(refusal.has_value(), s.refused);
        EXPECT_DOUBLE_EQ(r.lines()[0].Jml, s.line);
        EXPECT_DOUBLE_EQ(r.header.JmlProduksi, s.produced);
        // The header value has to follow the lines at each step, also when the count is refused.
        // After 4 batches the lines are 10 and 4, worth 14,000 at 1,000 each.
        EXPECT_EQ(r.header.Nilai, rp(1000 * (r.lines()[0].Jml + r.lines()[1].Jml)));
    }
    // Without a recipe the count is the quantity produced.
    ProductionResult hand;
    ResultLine l;
    l.KodeBrg = u"M1"_s;
    l.Jml = 2;
    hand.addLine(l);
    EXPECT_FALSE(hand.setBatches(3, false).has_value());
    EXPECT_DOUBLE_EQ(hand.header.JmlProduksi, 3);
}

// The loss is the quantity of materials less the quantity produced, its share of the materials in
// percent, and that share of the value. With 10 in, 8 out and a value of 50,000 it is 2, 20
// percent and 10,000. More out than in gives a negative loss: 8 in and 10 out is -2, or -25
// percent.
TEST(ProductionLoss, TheLossIsThePartOfTheMaterialsNotProduced)
{
    const struct {
        double materials, produced, value;
        double jml, percent, total;
    } cases[] = {
        {10, 8, 50000, 2, 20, 10000},
        {0, 8, 0, 0, 0, 0},       // no materials: nothing divided by zero
        {10, 8, 0, 0, 0, 0},      // no value: no loss
        {8, 10, 40000, -2, -25, -10000},
    };
    for (const auto &c : cases) {
        const Loss l = lossOf(c.materials, c.produced, rp(c.value));
        EXPECT_DOUBLE_EQ(l.jmlselisih, c.jml);
        // nilaiselisih carries the percentage; the amount of money is in totalselisih.
        EXPECT_DOUBLE_EQ(l.nilaiselisih, c.percent);
        EXPECT_EQ(l.totalselisih, rp(c.total));
    }
}

// Each test saves through the application's connection and checks the stored rows with SQL. The
// expected figures rest on the items, opening balances and warehouse accounts seeded in
// prepareBranch, so changing a seed changes the strings the tests compare with.
class ProductionStoreTest : public testsupport::MasterFormTest {
protected:
    ProductionStoreTest() : MasterFormTest(u"prodsave"_s) {}

    void prepareBranch() override
    {
        // The opening stock in GP is 100 TEPUNG and 5 GULA, and TELUR is only in BB. The shortage
        // cases need exactly that: 6 GULA is one too many, and TELUR has no row in GP. ROTI starts
        // without stock or cost, so its average after a first result is simply that result's value
        // per piece. The accounts exist for 2025 only, the year of the dates used here.
        branch->exec(
            u"DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m; DELETE FROM tm_produk_d; DELETE FROM tb_nomor;"
            u"DELETE FROM tm_produk_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM userlog; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
            u"DELETE FROM mperkiraan WHERE Tahun = 2025; DELETE FROM mkonfigurasi;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'AkunGudang');"
            u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunGudang', 'GP', '113002'),"
            u" ('AkunGudang', 'BB', '113003');"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
            u" (2025, '113002', 'Persediaan Produksi', 'True', 2, 'D'),"
            u" (2025, '113003', 'Persediaan Bahan Baku', 'True', 2, 'D');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, HargaAvg, HargaAVGProd, JenisBrg) VALUES"
            u" ('TEPUNG', 'Tepung', 'BB', 'KG', 10000, 10000, 'Inventory'),"
            u" ('GULA', 'Gula', 'BB', 'KG', 15000, 15000, 'Inventory'),"
            u" ('TELUR', 'Telur', 'BB', 'BTR', 2000, 2000, 'Inventory'),"
            u" ('ROTI', 'Roti Manis', 'BJ', 'PCS', 0, 0, 'Inventory');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('TEPUNG', 'Tepung', 'GP', 'KG', 1, 100, 10000), ('GULA', 'Gula', 'GP', 'KG', 1, 5, 15000),"
            u" ('TELUR', 'Telur', 'BB', 'BTR', 1, 100, 2000);"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserName = u"Admin"_s;
        // Pins the clock to the default date of the results built below, so that the outcome does
        // not depend on the day the tests run.
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }

    // edit is true when a stored result is saved again, and stockMinus lets a material go below
    // zero. The last value is the warehouse that receives the finished item; the materials leave
    // from the warehouse on their own lines.
    static ResultSettings settings(bool edit = false, bool stockMinus = false)
    {
        return {edit, stockMinus, u"GP"_s};
    }

    // Konv stays unset, and such a line moves its quantity one for one: 2 TEPUNG take the stock
    // from 100 to 98.
    static ResultLine line(const QString &kode, double jml, double harga, const QString &gd = u"GP"_s)
    {
        ResultLine l;
        l.KodeBrg = kode;
        l.NamaBrg = kode;
        l.Satuan = u"KG"_s;
        l.KodeGd = gd;
        l.Jml = jml;
        l.Harga = rp(harga);
        return l;
    }

    // Builds a result as if typed in by hand, without a recipe. The number is empty by default,
    // which makes the save draw one.
    static ProductionResult result(const std::vector<ResultLine> &lines, double produced = 10,
                                   const QDate &date = QDate(2025, 3, 14), const QString &number = {})
    {
        ProductionResult r;
        r.header.NoProduksi = number;
        r.header.TglProduksi = date;
        r.header.KodeProduk = u"ROTI"_s;
        r.header.NamaProduk = u"Roti Manis"_s;
        r.setLines(lines);
        r.header.JmlProduksi = produced;
        // Runs last, when the lines and the quantity produced are both in place, so that the
        // header totals match them before the save.
        r.recompute();
        return r;
    }

    // Answers any question the save asks with the same answer, yes unless told otherwise. r is
    // passed on by reference because the save writes the number it drew into the header. An error
    // from the server comes out as a db::Error, not as an outcome.
    app::DocumentSaveResult save(ProductionResult &r, const ResultSettings &s, bool answer = true)
    {
        return saveResult(conn(), r, s, [answer](const QString &) { return answer; });
    }

    // Headers/lines/journals/audit rows/stock of TEPUNG and GULA in GP/stock of ROTI in GP.
    QString state()
    {
        // Adding 0e0 turns a decimal column into a floating-point number, so that 100 is not
        // printed with trailing zeros. CONCAT gives NULL as soon as one part is NULL, hence the
        // IFNULL for ROTI, which has no stock row before its first result. TEPUNG and GULA have no
        // such guard and rely on their seeded rows.
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_hasilproduksi_m), '/',"
                     u" (SELECT COUNT(*) FROM tr_hasilproduksi_d), '/', (SELECT COUNT(*) FROM tjurnal_m), '/',"
                     u" (SELECT COUNT(*) FROM userlog), '/',"
                     u" (SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='TEPUNG' AND KodeGd='GP'), '/',"
                     u" (SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='GULA' AND KodeGd='GP'), '/',"
                     u" IFNULL((SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='ROTI' AND KodeGd='GP'), '-'))"_s);
    }

    QString journal(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='HP' AND m.Nobukti_Rtl=:no"_s,
                                                 {{u"no"_s, number}});
        return found.empty() ? u"<none>"_s : found.front().postings();
    }
};

// A second save under the same code replaces the stored lines instead of adding to them: three
// lines, then two, leave two, numbered again from 1.
TEST_F(ProductionStoreTest, RecipeSavesLeaveExactlyTheGridsLinesAndRefuseIncompleteOnes)
{
    RecipeHeader h;
    h.KodeMaster = u"R1"_s;
    h.KodeProduk = u"ROTI"_s;
    h.TglBuat = QDate(2025, 3, 14);
    h.Jml = 50;
    const auto recipeLine = [](const QString &kode, double jml, double harga) {
        RecipeLine l;
        l.KodeBrg = kode;
        l.Satuan = u"KG"_s;
        l.KodeGd = u"GD"_s;
        l.Jml = jml;
        l.Harga = rp(harga);
        return l;
    };
    const app::Confirm yes = [](const QString &) { return true; };
    std::vector<RecipeLine> three{recipeLine(u"TEPUNG"_s, 2.5, 10000), recipeLine(u"GULA"_s, 1, 15000),
                                  recipeLine(u"TELUR"_s, 10, 2000)};
    ASSERT_EQ(saveRecipe(conn(), h, three, yes).outcome, app::DocumentSaveResult::Saved);
    std::vector<RecipeLine> two{recipeLine(u"GULA"_s, 2, 15000), recipeLine(u"TELUR"_s, 5, 2000)};
    const app::DocumentSaveResult again = saveRecipe(conn(), h, two, yes);
    EXPECT_EQ(again.outcome, app::DocumentSaveResult::Saved);
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemBrg, ':', KodeBrg, ':', 0e0 + Jml) ORDER BY ItemBrg)"
                    u" FROM tm_produk_d WHERE KodeProduk='R1'"_s),
              u"1:GULA:2,2:TELUR:5"_s);
    // The value is that of the second save alone: 2 x 15,000 + 5 x 2,000 = 40,000. The first was
    // worth 60,000.
    EXPECT_EQ(value(u"SELECT CONCAT(0e0 + Nilai, '|', JenisProduksi, '|', Aktif) FROM tm_produk_m"_s), u"40000|BJ|Y"_s);

    // Each refusal and a No leave the stored recipe as it is.
    const struct {
        const char *name;
        QString code, item;
        double jml;
        bool lines;
        bool answer;
        app::DocumentSaveResult::Outcome outcome;
    } cases[] = {
        {"no recipe code", QString(), u"ROTI"_s, 50, true, true, app::DocumentSaveResult::Invalid},
        {"no finished item", u"R1"_s, QString(), 50, true, true, app::DocumentSaveResult::Invalid},
        {"yield 0", u"R1"_s, u"ROTI"_s, 0, true, true, app::DocumentSaveResult::Invalid},
        {"no lines", u"R1"_s, u"ROTI"_s, 50, false, true, app::DocumentSaveResult::Invalid},
        {"answered No", u"R1"_s, u"ROTI"_s, 50, true, false, app::DocumentSaveResult::Declined},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecipeHeader e = h;
        e.KodeMaster = c.code;
        e.KodeProduk = c.item;
        e.Jml = c.jml;
        // The cases offer the three-line recipe while two lines are stored, so a write that
        // slipped through would show in the count of 2 below.
        std::vector<RecipeLine> lines = c.lines ? three : std::vector<RecipeLine>{};
        const app::DocumentSaveResult r = saveRecipe(conn(), e, lines, [&](const QString &) { return c.answer; });
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == app::DocumentSaveResult::Invalid) {
            EXPECT_TRUE(r.message.endsWith(u"..!"_s)) << r.message.toStdString();
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_produk_d"_s), u"2"_s);
    }

    // Line by line, then the header.
    EXPECT_EQ(deleteRecipeLine(conn(), u"R1"_s, 1, yes).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT 0e0 + Nilai FROM tm_produk_m"_s), u"10000"_s);
    EXPECT_EQ(deleteRecipeLine(conn(), u"R1"_s, 2, yes).outcome, app::DocumentDeleteResult::Deleted);
    // Item 0 stands for the header, which goes once its lines are gone.
    const app::DocumentDeleteResult last = deleteRecipeLine(conn(), u"R1"_s, 0, yes);
    EXPECT_TRUE(last.headerDeleted);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_produk_m"_s), u"0"_s);
}

// A number is the production date as yyMMdd followed by a four-digit counter that starts again for
// each date: the first of 14 March 2025 is 2503140001, the first of the 15th is 2503150001.
TEST_F(ProductionStoreTest, NumbersFollowTheDateAndANumberTakenMeanwhileIsDrawnAgain)
{
    ProductionResult first = result({line(u"TEPUNG"_s, 1, 10000)});
    ASSERT_EQ(save(first, settings()).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(first.header.NoProduksi, u"2503140001"_s);
    ProductionResult second = result({line(u"TEPUNG"_s, 1, 10000)});
    ASSERT_EQ(save(second, settings()).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(second.header.NoProduksi, u"2503140002"_s);
    ProductionResult other = result({line(u"TEPUNG"_s, 1, 10000)}, 10, QDate(2025, 3, 15));
    ASSERT_EQ(save(other, settings()).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(other.header.NoProduksi, u"2503150001"_s);

    // Another PC holds 0003 uncommitted: this save draws 0003, waits for
    // it, finds it taken and draws 0004.
    db::Connection pc2(branch->params());
    // Without autocommit the insert below stays in an open transaction, and its row keeps 0003
    // locked until the COMMIT.
    pc2.exec(u"SET autocommit=0"_s);
    pc2.exec(u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD)"
             u" VALUES ('HP', '2503140003', '2025-03-14', 'ROTI', 'GP')"_s);
    ProductionResult third = result({line(u"TEPUNG"_s, 1, 10000)});
    app::DocumentSaveResult r;
    // The save has to run on its own thread because it blocks until pc2 commits, which this thread
    // does. Until the join this thread uses only pc2 and leaves r, third and the application's
    // connection to the other one.
    std::thread desk([&] { r = save(third, settings()); });
    // Gives the save time to draw 0003 and start waiting. If the commit came first, the save would
    // see 0003 and draw 0004 at once, and the second draw would go untested.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pc2.exec(u"COMMIT"_s);
    desk.join();
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(third.header.NoProduksi, u"2503140004"_s);
    // The lines must be there once and under the second number, with nothing doubled by the
    // repeated attempt.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_hasilproduksi_d WHERE NoProduksi='2503140004'"_s), u"1"_s);

    // The day's last number taken: the next is refused, nothing saved.
    branch->exec(u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, KodeGD)"
                 u" VALUES ('HP', '2503149999', '2025-03-14', 'ROTI', 'GP')"_s);
    const QString before = state();
    ProductionResult full = result({line(u"TEPUNG"_s, 1, 10000)});
    const app::DocumentSaveResult refused = save(full, settings());
    EXPECT_EQ(refused.outcome, app::DocumentSaveResult::Refused);
    EXPECT_TRUE(refused.message.contains(u"9999"_s)) << refused.message.toStdString();
    // A refused save must not leave a number in the header, since the document was not stored
    // under it.
    EXPECT_TRUE(full.header.NoProduksi.isEmpty());
    EXPECT_EQ(state(), before);
}

// The first line, 2 TEPUNG, has enough stock and the second fails. An unchanged state therefore
// shows that the header and the first line's stock movement were undone too, not just that the
// second line was left out.
TEST_F(ProductionStoreTest, AShortageOnALineRollsTheWholeResultBack)
{
    const QString before = state();
    EXPECT_EQ(before, u"0/0/0/0/100/5/-"_s);
    // The second line is the one the case is about.
    const struct {
        const char *name;
        QString item;
        bool stockMinus;
        app::DocumentSaveResult::Outcome outcome;
        QString after;
    } cases[] = {
        {"short", u"GULA"_s, false, app::DocumentSaveResult::Refused, before},
        {"no stock row in the warehouse", u"TELUR"_s, false, app::DocumentSaveResult::Refused, before},
        // Both materials from the production warehouse: the journal nets to nothing.
        {"short, minus allowed", u"GULA"_s, true, app::DocumentSaveResult::Saved, u"1/2/0/2/98/-1/10"_s},
    };
    // The saved case comes last because it changes the stock; the refused ones must leave the
    // seeded state for the next. Its 5 GULA less 6 give -1, and the two audit rows are one for
    // each line.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProductionResult r = result({line(u"TEPUNG"_s, 2, 10000), line(c.item, 6, 15000)});
        const app::DocumentSaveResult saved = save(r, settings(false, c.stockMinus));
        EXPECT_EQ(saved.outcome, c.outcome) << saved.message.toStdString();
        if (c.outcome == app::DocumentSaveResult::Refused) {
            EXPECT_EQ(saved.message, u"Stock Kode Barang : "_s + c.item + u", Di Gudang : GP, Tidak Mencukupi ..!"_s);
            EXPECT_TRUE(r.header.NoProduksi.isEmpty());
        }
        EXPECT_EQ(state(), c.after);
        // A transaction left open here would keep its locks and take in whatever this connection
        // does next.
        EXPECT_FALSE(conn().inTransaction());
    }
}

// The value is 2 x 10,000 + 15,000 + 10 x 2,000 = 55,000, and hslProduksi is the sum of the
// material quantities, 2 + 1 + 10 = 13.
TEST_F(ProductionStoreTest, TheResultMovesStockCostAndJournal)
{
    // Two materials from the production warehouse, one from the raw store.
    ProductionResult r = result({line(u"TEPUNG"_s, 2, 10000), line(u"GULA"_s, 1, 15000),
                                 line(u"TELUR"_s, 10, 2000, u"BB"_s)}, 20);
    const app::DocumentSaveResult saved = save(r, settings());
    ASSERT_EQ(saved.outcome, app::DocumentSaveResult::Saved) << saved.message.toStdString();
    EXPECT_EQ(state(), u"1/3/1/3/98/4/20"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(0e0 + Nilai, '|', 0e0 + hslProduksi, '|', 0e0 + JmlProduksi, '|', KodeGD, '|',"
                    u" JenisProduksi) FROM tr_hasilproduksi_m"_s),
              u"55000|13|20|GP|HJ"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(DISTINCT KodeProduk) FROM tr_hasilproduksi_d"_s), u"ROTI"_s);
    // 55,000 for 20 pieces.
    EXPECT_EQ(value(u"SELECT CONCAT(0e0 + HargaAvg, '|', 0e0 + HargaAVGProd) FROM tm_barang WHERE KodeBrg='ROTI'"_s),
              u"2750|2750"_s);
    EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='TELUR' AND KodeGd='BB'"_s), u"90"_s);
    // The finished goods in at 55,000, the materials out at 35,000 and
    // 20,000: per warehouse account what moved.
    EXPECT_EQ(journal(saved.number), u"113002 D 20000; 113003 K 20000"_s);
    // There is one audit row for each line, three in all, but they share one text with the
    // document's number, so DISTINCT leaves a single value.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(DISTINCT log) FROM userlog"_s),
              u"Transaksi Proses Produksi Baru (NoJual="_s + saved.number + u")"_s);
}

// A recipe of 0.1 SAK of flour (25 KG a sack) and 1 KG of sugar for 10
// pieces, saved through the recipe's save, as a result loads it.
ProductionResult fromSackRecipe(db::Connection &c, db::Connection &branch)
{
    // The sack has to be on the item before readItem, which is where unitPrice gets its factor: 25
    // x 10,000 = 250,000 a sack.
    branch.exec(u"UPDATE tm_barang SET Satuan1='SAK', Konv1=25 WHERE KodeBrg='TEPUNG'"_s);
    const std::optional<ItemUnits> tepung = readItem(c, u"TEPUNG"_s);
    const std::optional<UnitPrice> sak = tepung ? unitPrice(*tepung, u"SAK"_s) : std::nullopt;
    // A function that returns a value cannot use the ASSERT macros, so the checks here are
    // EXPECTs, and the code after them has to cope with an empty optional itself.
    EXPECT_TRUE(sak);
    // The sugar line gives no factor; it is stored as 1, as the test on larger units reads back.
    EXPECT_EQ(storeRecipe(c, u"R1"_s, 10,
                          {{u"TEPUNG"_s, u"SAK"_s, 0.1, sak ? sak->harga.toDouble() : 0, sak ? double(sak->konv) : 0},
                           {u"GULA"_s, u"KG"_s, 1, 15000}}),
              app::DocumentSaveResult::Saved);
    ProductionResult r;
    r.header.TglProduksi = QDate(2025, 3, 14);
    const std::optional<RecipeForResult> recipe = readRecipeForResult(c, u"R1"_s);
    EXPECT_TRUE(recipe);
    if (recipe) {
        r.header.KodeProduk = recipe->KodeProduk;
        r.header.NamaProduk = recipe->NamaProduk;
        r.loadRecipe(u"R1"_s, recipe->perBatch, recipe->materials, u"GP"_s);
    }
    return r;
}

// A line keeps the unit, quantity and price it was entered in, while the stock moves in base units
// by way of Konv.
TEST_F(ProductionStoreTest, ARecipeLineInALargerUnitMovesItsBaseUnitsAtTheirCost)
{
    ProductionResult r = fromSackRecipe(conn(), *branch);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Satuan, ':', 0e0 + Konv, ':', 0e0 + Harga) ORDER BY ItemBrg)"
                    u" FROM tm_produk_d WHERE KodeProduk='R1'"_s),
              u"SAK:25:250000,KG:1:15000"_s);
    // Two batches double the recipe: 0.2 SAK, 2 KG of sugar and 20 pieces.
    ASSERT_FALSE(r.setBatches(2, true).has_value());
    // The finished item goes to the raw store, so that the journal shows
    // both sides of what moved.
    const app::DocumentSaveResult saved = save(r, {false, false, u"BB"_s});
    ASSERT_EQ(saved.outcome, app::DocumentSaveResult::Saved) << saved.message.toStdString();
    // 0.2 SAK is 5 KG at 250,000 a sack: 50,000; 2 KG of sugar 30,000.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', Satuan, ':', 0e0 + Jml, ':', 0e0 + Konv, ':',"
                    u" 0e0 + Harga, ':', 0e0 + Total) ORDER BY ItemBrg) FROM tr_hasilproduksi_d"_s),
              u"TEPUNG:SAK:0.2:25:250000:50000,GULA:KG:2:1:15000:30000"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(0e0 + Nilai, '|', 0e0 + JmlProduksi) FROM tr_hasilproduksi_m"_s), u"80000|20"_s);
    // The flour falls by 0.2 x 25 = 5 KG, from 100 to 95. Without the factor it would fall by only
    // 0.2.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', KodeGd, ':', 0e0 + StockAkhir) ORDER BY KodeBrg)"
                    u" FROM tm_stockbrg WHERE KodeBrg IN ('TEPUNG', 'GULA', 'ROTI')"_s),
              u"GULA:GP:3,ROTI:BB:20,TEPUNG:GP:95"_s);
    // 80,000 for 20 pieces.
    EXPECT_EQ(value(u"SELECT CONCAT(0e0 + HargaAvg, '|', 0e0 + HargaAVGProd) FROM tm_barang WHERE KodeBrg='ROTI'"_s),
              u"4000|4000"_s);
    // With the finished item in BB, the whole 80,000 moves from the account of GP to that of BB;
    // in one warehouse it would net to nothing.
    EXPECT_EQ(journal(saved.number), u"113003 D 80000; 113002 K 80000"_s);
}

// JmlSebelum takes the quantity as scaled and saved, not the recipe's amount for one batch: with 3
// batches the flour line stores 0.3 in both columns, not 0.1.
TEST_F(ProductionStoreTest, ALineStoresItsQuantityAsLastPostedAfterTheBatchCount)
{
    ProductionResult r = fromSackRecipe(conn(), *branch);
    ASSERT_FALSE(r.setBatches(3, true).has_value());
    ASSERT_EQ(save(r, settings()).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(0e0 + JmlSebelum, ':', 0e0 + Jml) ORDER BY ItemBrg)"
                    u" FROM tr_hasilproduksi_d"_s),
              u"0.3:0.3,3:3"_s);
    // Reopened, the lines come back as they were last posted.
    ProductionResult stored;
    ASSERT_TRUE(loadResult(conn(), r.header.NoProduksi, stored));
    ASSERT_EQ(stored.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(stored.lines()[0].JmlSebelum, 0.3);
    EXPECT_DOUBLE_EQ(stored.lines()[0].Konv, 25);
    // Worked out again from the loaded lines: 75,000 + 45,000 = 120,000.
    EXPECT_EQ(stored.header.Nilai, rp(0.3 * 250000 + 3 * 15000));
}

TEST_F(ProductionStoreTest, AStoredResultSavedAgainKeepsExactlyTheLinesShown)
{
    ProductionResult r = result({line(u"TEPUNG"_s, 2, 10000), line(u"GULA"_s, 1, 15000),
                                 line(u"TELUR"_s, 10, 2000, u"BB"_s)}, 20);
    ASSERT_EQ(save(r, settings()).outcome, app::DocumentSaveResult::Saved);
    ProductionResult stored;
    ASSERT_TRUE(loadResult(conn(), r.header.NoProduksi, stored));
    // removeLine counts from 0, unlike the stored ItemBrg, which starts at 1; index 1 is the
    // sugar. The save then closes the gap, and TELUR moves from 3 to 2.
    stored.removeLine(1);
    const app::DocumentSaveResult again = save(stored, settings(true));
    ASSERT_EQ(again.outcome, app::DocumentSaveResult::Saved) << again.message.toStdString();
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemBrg, ':', KodeBrg) ORDER BY ItemBrg) FROM tr_hasilproduksi_d"_s),
              u"1:TEPUNG,2:TELUR"_s);
    // 55,000 less the sugar's 15,000.
    EXPECT_EQ(value(u"SELECT 0e0 + Nilai FROM tr_hasilproduksi_m"_s), u"40000"_s);
    // The sugar is back in the warehouse.
    EXPECT_EQ(state(), u"1/2/1/5/98/5/20"_s);
}

// On a slow link a save costs its round trips: a result waits for the
// server as often with 12 lines as with 2, new or saved again, each line's
// stock read coming back with the lines.
TEST_F(ProductionStoreTest, AResultWaitsForTheServerAsOftenWhateverItsLines)
{
    const struct {
        const char *name;
        bool again, stockMinus;
    } cases[] = {{"new", false, false}, {"new, minus allowed", false, true}, {"saved again", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint64_t> trips;
        for (const int count : {1, 2, 12}) {
            // The lines all use TEPUNG, and the three cases together take 3 x (1 + 2 + 12) = 45 of
            // the 100 in stock, so no save runs into a shortage. A larger count must stay within
            // that stock.
            ProductionResult r = result(std::vector<ResultLine>(size_t(count), line(u"TEPUNG"_s, 1, 10000)));
            if (c.again) {
                ASSERT_EQ(save(r, settings()).outcome, app::DocumentSaveResult::Saved);
                ASSERT_TRUE(loadResult(conn(), r.header.NoProduksi, r));
            }
            // Read after the preparing save and the reload, so that only the save under test is
            // counted.
            const std::uint64_t before = conn().roundTrips();
            ASSERT_EQ(save(r, settings(c.again, c.stockMinus)).outcome, app::DocumentSaveResult::Saved);
            trips.push_back(conn().roundTrips() - before);
        }
        // Compares 12 lines with 2. The count for a single line is not checked and is only printed
        // when the comparison fails.
        EXPECT_EQ(trips[2], trips[1]) << trips[0];
    }
}

// The period is closed up to 28 February 2025. The refusal comes from the server as an exception,
// so the save has to roll back on that path as well as on its own refusals.
TEST_F(ProductionStoreTest, AClosedPeriodRollsBackWithTheServersMessage)
{
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-02-28', 'Ya')"_s);
    const QString before = state();
    ProductionResult early = result({line(u"TEPUNG"_s, 1, 10000)}, 10, QDate(2025, 2, 10));
    // Uses try instead of EXPECT_THROW because the error's message and code are checked too.
    try {
        save(early, settings());
        ADD_FAILURE() << "saved in a closed period";
    } catch (const db::Error &e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_GE(e.code(), 1000); // the server's
    }
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(conn().inTransaction());

    // A stored result moved into the closed period is refused too.
    ProductionResult r = result({line(u"TEPUNG"_s, 1, 10000)});
    ASSERT_EQ(save(r, settings()).outcome, app::DocumentSaveResult::Saved);
    ProductionResult moved;
    ASSERT_TRUE(loadResult(conn(), r.header.NoProduksi, moved));
    moved.header.TglProduksi = QDate(2025, 2, 27);
    // The stored date is still in the open period; the new one alone, 27 February, must be enough
    // for the refusal. The check below shows that the old date stayed.
    EXPECT_THROW(save(moved, settings(true)), db::Error);
    EXPECT_EQ(value(u"SELECT TglProduksi FROM tr_hasilproduksi_m"_s), u"2025-03-14"_s);
}

// The lines go in the order 2, 1, 3 to show that the ones left keep their numbers. The value falls
// from 55,000 to 40,000, 20,000 and 0, and the header stays even when its last line is gone.
TEST_F(ProductionStoreTest, DeletingLineByLineKeepsTheValueOfTheLinesLeftThenTheHeader)
{
    ProductionResult r = result({line(u"TEPUNG"_s, 2, 10000), line(u"GULA"_s, 1, 15000),
                                 line(u"TELUR"_s, 10, 2000, u"BB"_s)}, 20);
    ASSERT_EQ(save(r, settings()).outcome, app::DocumentSaveResult::Saved);
    const QString no = r.header.NoProduksi;
    const app::Confirm yes = [](const QString &) { return true; };
    const struct {
        int item;
        QString nilai;
    } steps[] = {{2, u"40000"_s}, {1, u"20000"_s}, {3, u"0"_s}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.item);
        const app::DocumentDeleteResult d = deleteResultLine(conn(), no, s.item, yes);
        EXPECT_EQ(d.outcome, app::DocumentDeleteResult::Deleted) << d.message.toStdString();
        EXPECT_FALSE(d.headerDeleted);
        EXPECT_EQ(value(u"SELECT 0e0 + Nilai FROM tr_hasilproduksi_m"_s), s.nilai);
        // Compares the header with the lines actually stored, besides the figure worked out by
        // hand. SUM over no rows is NULL, so COALESCE makes it 0 for the last step.
        EXPECT_EQ(value(u"SELECT 0e0 + Nilai FROM tr_hasilproduksi_m"_s),
                  value(u"SELECT 0e0 + COALESCE(SUM(Total), 0) FROM tr_hasilproduksi_d"_s));
    }
    EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='TEPUNG' AND KodeGd='GP'"_s), u"100"_s);
    const app::DocumentDeleteResult header = deleteResultLine(conn(), no, 0, yes);
    EXPECT_TRUE(header.headerDeleted);
    // The seven audit rows are three from the save, three from the line deletes and one from the
    // header. ROTI now reads 0 instead of '-', because its stock row stays once it has been
    // created.
    EXPECT_EQ(state(), u"0/0/0/7/100/5/0"_s);
    EXPECT_EQ(journal(no), u"<none>"_s);
}

TEST_F(ProductionStoreTest, APostedJournalRefusesDeletesAndAWholeDeleteTakesEverything)
{
    // The second material has to come from BB: with both from GP the journal would net to nothing,
    // and there would be none to mark as posted.
    ProductionResult r = result({line(u"TEPUNG"_s, 2, 10000), line(u"TELUR"_s, 10, 2000, u"BB"_s)}, 20);
    ASSERT_EQ(save(r, settings()).outcome, app::DocumentSaveResult::Saved);
    const QString no = r.header.NoProduksi;
    const app::Confirm yes = [](const QString &) { return true; };
    branch->exec(u"UPDATE tjurnal_m SET Pst=1"_s);
    const QString before = state();
    // Both deletes run while the list is built, the single line first, before the loop body
    // starts. The state check after the loop therefore covers the two together.
    for (const app::DocumentDeleteResult &d : {deleteResultLine(conn(), no, 1, yes), deleteResult(conn(), no, yes)}) {
        EXPECT_EQ(d.outcome, app::DocumentDeleteResult::Refused);
        EXPECT_EQ(d.message, u"No Produksi : HP-"_s + no + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s);
    }
    EXPECT_EQ(state(), before);
    // With the mark taken off, the same document can be deleted, so the mark alone caused the
    // refusals. deleteResult then removes lines, header and journal in one call, without the lines
    // being deleted first.
    branch->exec(u"UPDATE tjurnal_m SET Pst=0"_s);
    EXPECT_EQ(deleteResult(conn(), no, yes).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_hasilproduksi_m), '/',"
                    u" (SELECT COUNT(*) FROM tr_hasilproduksi_d), '/', (SELECT COUNT(*) FROM tjurnal_m))"_s),
              u"0/0/0"_s);
}

} // namespace
