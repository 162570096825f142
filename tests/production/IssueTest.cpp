// The raw-material issue: the unit re-pricing and the value of cost alone,
// the stock test, the save against the server (numbering by the issue date,
// a number taken meanwhile drawn again, the three-digit limit, the closed
// period, a shortage rolling everything back, a re-save keeping exactly the
// grid's lines, the stock and journal effects), the line-by-line delete with
// the stored account, the form's hold, load and payment, and the note.

#include "production/BahanBakuKeluar.h"
#include "production/Issue.h"
#include "production/IssuePrint.h"
#include "production/IssueStore.h"
#include "production/ListBBKeluar.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "trade/BayarJualRetail.h"
#include "trade/ItemUnits.h"
#include "trade/RetailSwalayanTmp.h"

#include "support/FaultProxy.h"

#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "GridTyping.h"
#include "support/Money.h"
#include "support/ProductionDocuments.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using namespace production;
using testsupport::rp;

namespace {

// The item that the two tests without a database work on. Slot 0 is the base unit KG, slots 1 to 3
// are the larger units. The price of KG comes from hargaRetail and that of a larger unit from its
// slot in hargaSet, as the 12,000 and 290,000 expected further down show. The KARUNG slot has
// neither price nor average cost.
trade::ItemUnits flour()
{
    trade::ItemUnits item;
    item.kodeBrg = u"TEPUNG"_s;
    item.namaBrg = u"Tepung"_s;
    item.kodeGdJual = u"GP"_s;
    item.satuan[0] = u"KG"_s;
    item.satuan[1] = u"SAK"_s;
    item.satuan[2] = u"KARUNG"_s;
    item.satuan[3] = u"PAK"_s;
    item.konv[1] = 25;
    item.konv[2] = 0;      // no factor in the item master
    item.konv[3] = 2.6;    // a fractional factor
    item.hargaRetail = rp(12000);
    item.hargaSet[1] = rp(290000);
    item.hargaSet[3] = rp(30000);
    item.hargaAvg[0] = rp(10000);
    item.hargaAvg[1] = rp(250000);
    // The cost goes with the fractional factor, 2.6 x 10,000 = 26,000, while the line is expected
    // to carry the factor 3. A cost worked out from the line's factor would be 30,000, so the
    // table below tells the two apart.
    item.hargaAvg[3] = rp(26000);
    return item;
}

// Walks a line through its three steps: lineOfItem enters it in the base unit, applyUnit gives it
// the prices and the factor of a chosen unit, and postLine accepts it or returns the refusal.
TEST(IssueLines, AUnitRepricesItsLineAndAFactorOf0CannotBePosted)
{
    // A line just entered has its average cost as its price too. The retail price of 12,000 comes
    // in once a unit is applied, even KG itself, as the first case below expects.
    const IssueLine entered = lineOfItem(flour());
    EXPECT_EQ(entered.Satuan, u"KG"_s);
    EXPECT_EQ(entered.KodeGd, u"GP"_s);
    EXPECT_EQ(entered.Jml, 1);
    EXPECT_EQ(entered.Konv, 1);
    EXPECT_EQ(entered.Harga, rp(10000));     // both at average cost
    EXPECT_EQ(entered.HargaAvg, rp(10000));

    // `unknown` means applyUnit returns its message, `posted` means postLine returns none. The two
    // are independent: DUS gives the message and can still be posted, KARUNG is a known unit and
    // cannot.
    const struct {
        QString unit;
        double harga, hargaAvg, konv;
        bool unknown;
        bool posted;
    } cases[] = {
        {u"KG"_s, 12000, 10000, 1, false, true},
        {u"SAK"_s, 290000, 250000, 25, false, true},
        {u"PAK"_s, 30000, 26000, 3, false, true},    // the whole factor
        {u"KARUNG"_s, 0, 0, 0, false, false},        // factor 0: the post is refused
        {u"DUS"_s, 10000, 10000, 1, true, true},     // unknown: prices kept, factor 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit.toStdString());
        // Each case starts from a fresh copy. DUS keeps the prices it finds, so after KARUNG on a
        // shared line it would show 0 instead of 10,000.
        IssueLine l = entered;
        l.Satuan = c.unit;
        // The message does not mean the line was left alone: for an unknown unit the factor is
        // still set to 1. The blank at the end belongs to the expected text.
        EXPECT_EQ(applyUnit(l, flour()), c.unknown ? std::optional<QString>(u"Satuan Belum ada "_s) : std::nullopt);
        EXPECT_EQ(l.Harga, rp(c.harga));
        EXPECT_EQ(l.HargaAvg, rp(c.hargaAvg));
        EXPECT_EQ(l.Konv, c.konv);
        const std::optional<QString> refusal = postLine(l, false);
        EXPECT_EQ(!refusal, c.posted);
        if (refusal) {
            EXPECT_EQ(*refusal, u"Konversi satuan KARUNG di Master Barang belum diisi"_s);
        }
    }
}

// The value of an issue is quantity times average cost; the selling price only reaches the line's
// Total. The discount and the VAT are then applied to that cost value.
TEST(IssueLines, OnlyCostEntersTheValueWithThePaymentDialogsCharges)
{
    IssueLine a = lineOfItem(flour());
    a.Satuan = u"SAK"_s;
    // Writing Satuan alone changes no price, so applyUnit has to follow it. Its result can be
    // dropped here because SAK is a known unit.
    applyUnit(a, flour());      // price 290,000, cost 250,000
    a.Jml = 2;
    IssueLine b = lineOfItem(flour());
    b.Harga = rp(15000);        // a price typed apart from the cost
    b.Jml = 3;
    // postLine works out the totals from quantity, price and cost, so it runs after the last
    // change to them. For the flour line Total is 2 x 290,000 and TotalAvg 2 x 250,000.
    for (IssueLine *l : {&a, &b})
        ASSERT_FALSE(postLine(*l, false));
    EXPECT_EQ(a.Total, rp(580000));
    EXPECT_EQ(a.TotalAvg, rp(500000));
    // 500,000 for the two sacks plus 3 x 10,000 for the second line. Its typed price of 15,000
    // would have made that part 45,000.
    EXPECT_EQ(issueFigures({a, b}, {}).Nilai, rp(530000));
    // A discount of 1,000 and VAT 10 %.
    const IssueFigures f = issueFigures({a, b}, {rp(1000), {}, 10});
    // The VAT is taken on the value before the discount: 10 % of 530,000 is 53,000, not 52,900.
    // The result is 530,000 - 1,000 + 53,000 = 582,000.
    EXPECT_EQ(f.SubTotal, rp(530000));
    EXPECT_EQ(f.PpnRps, rp(53000));
    EXPECT_EQ(f.Nilai, rp(582000));
}

// The fixture for saving, loading and deleting issues against a real database. Seeding goes
// through `branch`, while the store functions get conn(), the application's own connection. The
// helpers build documents in memory and condense what is stored into short strings, so that a test
// can compare everything before and after in one line.
class IssueStoreTest : public testsupport::MasterFormTest {
protected:
    IssueStoreTest() : MasterFormTest(u"bbkeluar"_s) {}

    // The data the figures in the tests are counted from. Opening stock in GP is TEPUNG 100, GULA
    // 5 and TELUR 100, while GARAM has none. Warehouse GP is tied to account 113002, the credit
    // side of the journals below. The odd accounts serve the refusals: 5130011 has seven
    // characters where the configured length is 6, and 513009 exists in 2024 alone.
    void prepareBranch() override
    {
        // The account and setup tables are cleared only for the years and groups used here, so
        // other rows in them stay. A test that dates an issue in another year has to add that
        // year's accounts itself.
        branch->exec(
            u"DELETE FROM tr_bbKeluar_d; DELETE FROM tr_bbKeluar_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tb_nomor;"
            u"DELETE FROM tm_posting; DELETE FROM userlog; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg;"
            u"DELETE FROM tm_barang; DELETE FROM tr_savetmp; DELETE FROM mperkiraan WHERE Tahun IN (2024, 2025);"
            u"DELETE FROM mkonfigurasi;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('AutoJurnal', 'AkunGudang', 'Template');"
            u"INSERT INTO mkonfigurasi (idKonfigurasi, PanjangKodePerk, PanjangSubKodePerk) VALUES (1, 3, 6);"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AkunGudang', 'GP', '113002');"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
            u" (2025, '113002', 'Persediaan Produksi', 'True', 2, 'D'),"
            u" (2025, '513', 'Biaya Produksi', 'False', 1, 'D'),"
            u" (2025, '513001', 'Biaya Bahan Baku', 'True', 2, 'D'),"
            u" (2025, '513002', 'Biaya Bahan Penolong', 'True', 2, 'D'),"
            u" (2025, '5130011', 'Bukan Beban', 'True', 2, 'D'),"
            u" (2024, '513009', 'Biaya Lama', 'True', 2, 'D');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, Satuan1, Konv1, HargaAvg, HargaAvg1,"
            u" HargaRetail, HargaSet1, JenisBrg, DefaultGdJual) VALUES"
            u" ('TEPUNG', 'Tepung', 'BB', 'KG', 'SAK', 25, 10000, 250000, 12000, 290000, 'Inventory', 'GP'),"
            u" ('GULA', 'Gula', 'BB', 'KG', '', 0, 15000, 0, 18000, 0, 'Inventory', 'GP'),"
            u" ('TELUR', 'Telur', 'BB', 'BTR', '', 0, 2000, 0, 2500, 0, 'Inventory', 'GP'),"
            u" ('GARAM', 'Garam', 'BB', 'KG', '', 0, 5000, 0, 6000, 0, 'Inventory', 'GP');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('TEPUNG', 'Tepung', 'GP', 'KG', 1, 100, 10000), ('GULA', 'Gula', 'GP', 'KG', 1, 5, 15000),"
            u" ('TELUR', 'Telur', 'GP', 'BTR', 1, 100, 2000);"_s);
    }

    void SetUp() override
    {
        // The base class sets up first; the user name and the clock are then put on top. The fixed
        // time, 14 March 2025 at 10:00, shows up in the form tests as the number 250314001 and as
        // the time of the held rows.
        MasterFormTest::SetUp();
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // The same connection the store functions run on, so inTransaction() and roundTrips() asked
    // here tell about the save just made.
    db::Connection &conn() { return dm().dbMydac; }

    // Builds a posted line without looking at the item master. The unit is copied as given and no
    // factor is set with it, so a test that wants a larger unit sets Konv itself and posts again.
    static IssueLine line(const QString &kode, double jml, double cost, const QString &unit = u"KG"_s)
    {
        IssueLine l;
        l.KodeBrg = kode;
        l.NamaBrg = kode;
        l.Satuan = unit;
        l.KodeGd = u"GP"_s;
        l.Jml = jml;
        l.HargaAvg = rp(cost);
        // The price differs from the cost on purpose of telling them apart: a journal or value
        // that took the price would be off by 1,000 for each unit issued.
        l.Harga = rp(cost + 1000);
        // The result is dropped, so lines with a quantity of 0 or a blank unit can be built too
        // and handed to the save.
        postLine(l, false);
        return l;
    }

    // Builds a new issue as the form would hand it over. The number stays empty, since the save
    // draws it and writes it back into the header.
    static IssueDocument issue(std::vector<IssueLine> lines, const QDate &date = QDate(2025, 3, 14),
                               const QString &account = u"513001"_s)
    {
        IssueDocument d;
        d.header.Tglbb = date;
        d.header.KodeBeban = account;
        d.lines = std::move(lines);
        // Reads d.lines, because the parameter has been moved from by now.
        d.header.Nilai = issueFigures(d.lines, {}).Nilai;
        return d;
    }

    // Saves with yes to the question. The document is taken by reference and not by copy, as the
    // tests read the drawn number from it afterwards.
    app::DocumentSaveResult save(IssueDocument &d, bool edit = false, bool stockMinus = false)
    {
        return saveIssue(conn(), d, {edit, stockMinus}, [](const QString &) { return true; });
    }

    // Headers/lines/journals/audit rows/stock of TEPUNG, GULA and TELUR in GP.
    QString state()
    {
        // The stocks come in the order of the item codes: "4,90,98" is GULA 4, TELUR 90, TEPUNG
        // 98. Adding to 0e0 turns a decimal column into a floating-point number, so 4 is not shown
        // with trailing zeros. GARAM has no stock row at the start and so does not appear.
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_bbKeluar_m), '/', (SELECT COUNT(*) FROM tr_bbKeluar_d),"
                     u" '/', (SELECT COUNT(*) FROM tjurnal_m), '/', (SELECT COUNT(*) FROM userlog), '/',"
                     u" (SELECT GROUP_CONCAT(0e0 + StockAkhir ORDER BY KodeBrg) FROM tm_stockbrg WHERE KodeGd='GP'))"_s);
    }

    QString journal(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='BB' AND m.Nobukti_Rtl=:no"_s,
                                                 {{u"no"_s, number}});
        return found.empty() ? u"<none>"_s : found.front().postings();
    }
};

TEST_F(IssueStoreTest, TheStockTestOnlyReadsAndAMissingRowIsNoStock)
{
    // GULA goes below zero through an issue made while stock may go minus.
    IssueDocument minus = issue({line(u"GULA"_s, 8, 15000)});
    // 8 taken from an opening stock of 5 leaves GULA at -3, so even the single unit asked for
    // below is short.
    ASSERT_EQ(save(minus, false, true).outcome, app::DocumentSaveResult::Saved);
    const struct {
        const char *name;
        QString item;
        bool stockMinus;
        bool refused;
    } cases[] = {
        {"enough", u"TEPUNG"_s, false, false}, {"short", u"GULA"_s, false, true},
        {"row missing", u"GARAM"_s, false, false}, {"enough, minus", u"TEPUNG"_s, true, false},
        {"short, minus", u"GULA"_s, true, false}, {"missing, minus", u"GARAM"_s, true, false},
    };
    // Inside another's open transaction the test sends nothing that ends it.
    db::Transaction open(conn());
    // This uncommitted row is the marker. A rollback inside CekStock would remove it, and a commit
    // would leave the connection outside a transaction; the two checks after the loop cover one
    // each.
    conn().exec(u"INSERT INTO userlog (user, log) VALUES ('uji', 'terbuka')"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> r = CekStock(conn(), line(c.item, 1, 1000), c.stockMinus);
        EXPECT_EQ(r.has_value(), c.refused);
        if (r) {
            EXPECT_EQ(*r, u"Stock Kode Barang : GULA, Di Gudang : GP, Tidak Mencukupi ..!"_s);
        }
    }
    EXPECT_TRUE(conn().inTransaction());
    // Asked on conn() itself, since other connections normally do not see a row before it is
    // committed.
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT COUNT(*) FROM userlog WHERE user='uji'"_s), u"1"_s);
    open.rollback();
}

TEST_F(IssueStoreTest, NumbersFollowTheIssueDateAndANumberTakenMeanwhileIsDrawnAgain)
{
    // Dated yesterday: yesterday's sequence, whatever the work date.
    IssueDocument first = issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 3, 13));
    // A number is the date as yymmdd and a three-digit counter for that day. The clock stands on
    // 14 March, yet this issue of the 13th gets 250313001, and the next one, dated the 14th,
    // starts at 001 again.
    ASSERT_EQ(save(first).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(first.header.Nobb, u"250313001"_s);
    IssueDocument second = issue({line(u"TEPUNG"_s, 1, 10000)});
    ASSERT_EQ(save(second).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(second.header.Nobb, u"250314001"_s);
    IssueDocument third = issue({line(u"TEPUNG"_s, 1, 10000)});
    ASSERT_EQ(save(third).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(third.header.Nobb, u"250314002"_s);

    // Another PC holds 003 uncommitted: this save draws 003, waits for it,
    // finds it taken and draws 004.
    db::Connection pc2(branch->params());
    // With autocommit off the insert below stays open, and its number stays locked until the
    // COMMIT.
    pc2.exec(u"SET autocommit=0"_s);
    pc2.exec(u"INSERT INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb, KodeBeban) VALUES ('BB', '250314003', '2025-03-14',"
             u" '513001')"_s);
    IssueDocument fourth = issue({line(u"TEPUNG"_s, 1, 10000)});
    app::DocumentSaveResult r;
    // The save needs a thread of its own: it waits for pc2, and the COMMIT that frees it comes
    // from this thread. Until the join, conn(), `fourth` and `r` belong to the other thread.
    std::thread desk([&] { r = save(fourth); });
    // Time for the save to reach the locked number. A slower thread would meet 003 already
    // committed and the wait itself would not be tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pc2.exec(u"COMMIT"_s);
    // Joined before the result is read, as the thread writes both `r` and the number.
    desk.join();
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(fourth.header.Nobb, u"250314004"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bbKeluar_d WHERE Nobb='250314004'"_s), u"1"_s);

    // The day's 999th number taken: the next is refused, nothing saved.
    branch->exec(u"INSERT INTO tr_bbKeluar_m (Transbb, Nobb, Tglbb) VALUES ('BB', '250314999', '2025-03-14')"_s);
    // Taken after the 999 was inserted, so that row is part of the state that must not change.
    const QString before = state();
    // Numbers 005 to 998 are still free, but the next number follows the highest one and gaps are
    // not filled.
    IssueDocument full = issue({line(u"TEPUNG"_s, 1, 10000)});
    const app::DocumentSaveResult refused = save(full);
    EXPECT_EQ(refused.outcome, app::DocumentSaveResult::Refused);
    EXPECT_EQ(refused.message,
              u"No Pengeluaran Bahan Baku Tanggal 14-03-2025 Sudah Penuh (999), Proses Simpan Tidak Dapat Dilanjutkan ..!"_s);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(conn().inTransaction());
}

// Input that can be judged wrong comes back as Invalid with its message, apart from Refused, which
// the tests expect for a shortage or a full day. The state is compared after each case, so one
// snapshot serves the whole table.
TEST_F(IssueStoreTest, BadInputIsRefusedAndNothingIsWritten)
{
    const QString before = state();
    IssueLine zeroFactor = line(u"TEPUNG"_s, 1, 10000, u"SAK"_s);
    // Set after line() has posted the line, so the 0 reaches the save without postLine having seen
    // it. The save has to check the factor itself.
    zeroFactor.Konv = 0;
    const struct {
        const char *name;
        IssueDocument doc;
        QString message;
    } cases[] = {
        {"no unit", issue({line(u"TEPUNG"_s, 1, 10000, u" "_s)}),
         u"Satuan untuk kode barang: TEPUNG belum diisi\nPenyimpanan dibatalkan"_s},
        {"factor 0", issue({zeroFactor}),
         u"Konversi satuan SAK kode barang TEPUNG di Master Barang belum diisi\nPenyimpanan dibatalkan"_s},
        {"quantity 0", issue({line(u"TEPUNG"_s, 0, 10000)}),
         u"Jumlah Kode Barang : TEPUNG Tidak Boleh Kosong atau Negatif ..!"_s},
        {"quantity below 0", issue({line(u"TEPUNG"_s, -2, 10000)}),
         u"Jumlah Kode Barang : TEPUNG Tidak Boleh Kosong atau Negatif ..!"_s},
        {"no account", issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 3, 14), u" "_s), u"Beban wajib diisi..!"_s},
        {"an account of another year", issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 3, 14), u"513009"_s),
         u"Beban 513009 Tidak Ada di Perkiraan Tahun 2025 ..!"_s},
        {"seven characters", issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 3, 14), u"5130011"_s),
         u"Beban 5130011 Tidak Ada di Perkiraan Tahun 2025 ..!"_s},
        {"a code holding quotes", issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 3, 14), u"51'30\"01"_s),
         u"Beban 51'30\"01 Tidak Ada di Perkiraan Tahun 2025 ..!"_s},
        {"no lines", issue({}), u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s},
    };
    // Copied, because the table is const and save() takes a document it may write to.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const app::DocumentSaveResult r = save(c.doc);
        EXPECT_EQ(r.outcome, app::DocumentSaveResult::Invalid);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(state(), before);
    }
    // No to the question writes nothing and leaves no transaction open.
    IssueDocument declined = issue({line(u"TEPUNG"_s, 1, 10000)});
    // With {} neither `edit` nor `stockMinus` is set: a new issue, which would be saved if the
    // answer were yes.
    EXPECT_EQ(saveIssue(conn(), declined, {}, [](const QString &) { return false; }).outcome,
              app::DocumentSaveResult::Declined);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(conn().inTransaction());
}

// A line in the item's larger unit (2 SAK of 25 KG, priced at the average
// times the factor, as the unit rule prices it) issues its base units: the
// stock falls by 50 KG and the journal carries 2 x 250.000.
TEST_F(IssueStoreTest, ALineInALargerUnitIssuesItsBaseUnitsAtTheirCost)
{
    IssueLine sak = line(u"TEPUNG"_s, 2, 250000, u"SAK"_s);
    sak.Konv = 25;
    // Posted again because line() had worked out the totals before the factor was known.
    postLine(sak, false);
    IssueDocument d = issue({sak});
    ASSERT_EQ(save(d).outcome, app::DocumentSaveResult::Saved);
    // The stored line keeps the unit and quantity as entered, 2 SAK with factor 25. The 50 KG show
    // in the stock alone.
    EXPECT_EQ(value(u"SELECT CONCAT(Satuan, '|', 0e0 + Konv, '|', 0e0 + Jml) FROM tr_bbKeluar_d"_s), u"SAK|25|2"_s);
    EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeGd='GP' AND KodeBrg='TEPUNG'"_s), u"50"_s);
    EXPECT_EQ(journal(d.header.Nobb), u"513001 D 500000; 113002 K 500000"_s);
}

TEST_F(IssueStoreTest, AShortageOnTheThirdOfFiveLinesStoresNothing)
{
    const QString before = state();
    // GULA has 5 and 6 are asked for. The two lines before it have enough stock, so their effects
    // are what the rollback has to undo.
    IssueDocument d = issue({line(u"TEPUNG"_s, 1, 10000), line(u"TELUR"_s, 10, 2000), line(u"GULA"_s, 6, 15000),
                             line(u"TEPUNG"_s, 2, 10000), line(u"TELUR"_s, 5, 2000)});
    const app::DocumentSaveResult r = save(d);
    EXPECT_EQ(r.outcome, app::DocumentSaveResult::Refused);
    EXPECT_EQ(r.message, u"Stock Kode Barang : GULA, Di Gudang : GP, Tidak Mencukupi ..!"_s);
    // Counted from 0: 2 is the third line.
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(conn().inTransaction());
    // The number is not left behind in the document, so the same document can be saved again as a
    // new one, as the next step does.
    EXPECT_TRUE(d.header.Nobb.isEmpty());
    // Stock may go below zero: the same issue is saved.
    EXPECT_EQ(save(d, false, true).outcome, app::DocumentSaveResult::Saved);
}

TEST_F(IssueStoreTest, AReSaveKeepsExactlyTheGridsLinesAndTheJournalFollows)
{
    IssueDocument d = issue({line(u"TEPUNG"_s, 2, 10000), line(u"GULA"_s, 1, 15000), line(u"TELUR"_s, 10, 2000)});
    ASSERT_EQ(save(d).outcome, app::DocumentSaveResult::Saved);
    const QString no = d.header.Nobb;
    // One header, three lines, one journal, one audit row for each line, and stocks of 5 - 1, 100
    // - 10 and 100 - 2. The journal's 55,000 is 20,000 + 15,000 + 20,000 at cost.
    EXPECT_EQ(state(), u"1/3/1/3/4,90,98"_s);
    EXPECT_EQ(journal(no), u"513001 D 55000; 113002 K 55000"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(log) FROM userlog"_s).count(
                  u"Transaksi Pengeluaran Bahan Baku Baru (NoBB="_s + no + u")"_s),
              3);

    // Opened and saved unchanged: rows 1-3 updated in place, none added.
    IssueDocument opened;
    ASSERT_TRUE(loadIssue(conn(), no, opened));
    EXPECT_EQ(opened.header.KodeBeban, u"513001"_s);
    ASSERT_EQ(save(opened, true).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Itembb, ':', KodeBrg) ORDER BY Itembb) FROM tr_bbKeluar_d"_s),
              u"1:TEPUNG,2:GULA,3:TELUR"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log = 'Transaksi Update Pengeluran Bahan Baku (NoBB="_s
                    + no + u")'"_s),
              u"3"_s);
    // Only the audit rows have grown, from 3 to 6. The same stock as before shows that a re-save
    // does not take the goods out a second time.
    EXPECT_EQ(state(), u"1/3/1/6/4,90,98"_s);

    // Line 2 taken off the grid, a new one added: the sugar goes back, the
    // new line takes number 4 (not a number line 3 holds).
    ASSERT_TRUE(loadIssue(conn(), no, opened));
    // Erases the GULA line, leaving the stored numbers 1 and 3 in the grid.
    opened.lines.erase(opened.lines.begin() + 1);
    opened.lines.push_back(line(u"GULA"_s, 2, 15000));
    opened.lines.back().Itembb = 2; // a typed line's own position does not make it stored line 2
    opened.header.KodeBeban = u"513002"_s;
    ASSERT_EQ(save(opened, true).outcome, app::DocumentSaveResult::Saved);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Itembb, ':', KodeBrg, ':', 0e0 + Jml) ORDER BY Itembb)"
                    u" FROM tr_bbKeluar_d"_s),
              u"1:TEPUNG:2,3:TELUR:10,4:GULA:2"_s);
    // GULA had 4 left; its old unit comes back and 2 go out, so 3 remain. The other two stocks do
    // not move.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(0e0 + StockAkhir ORDER BY KodeBrg) FROM tm_stockbrg WHERE KodeGd='GP'"_s),
              u"3,90,98"_s);
    // 20,000 + 20,000 + 30,000, charged to the account just changed in the header. The old account
    // is gone from the journal.
    EXPECT_EQ(journal(no), u"513002 D 70000; 113002 K 70000"_s);
}

TEST_F(IssueStoreTest, AClosedPeriodRefusesSaveDateChangeAndDelete)
{
    IssueDocument stored = issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 2, 20));
    // Saved while February is still open; the closing row comes after it, otherwise this save
    // would be refused as well.
    ASSERT_EQ(save(stored).outcome, app::DocumentSaveResult::Saved);
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-02-28', 'Ya')"_s);
    const QString before = state();

    IssueDocument early = issue({line(u"TEPUNG"_s, 1, 10000)}, QDate(2025, 2, 10));
    // A closed period is reported by an exception of type db::Error and not by an outcome, so a
    // caller has to handle both ways. The transaction must be closed on this path too.
    EXPECT_THROW(save(early), db::Error);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(conn().inTransaction());

    // The stored issue moved out of the closed period: its old date refuses.
    IssueDocument moved;
    ASSERT_TRUE(loadIssue(conn(), stored.header.Nobb, moved));
    // The new date lies in an open period, so the refusal can only come from the stored date, 20
    // February.
    moved.header.Tglbb = QDate(2025, 3, 14);
    EXPECT_THROW(save(moved, true), db::Error);
    EXPECT_THROW(deleteIssueLine(conn(), stored.header.Nobb, 1, QString(), [](const QString &) { return true; }),
                 db::Error);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(value(u"SELECT Tglbb FROM tr_bbKeluar_m"_s), u"2025-02-20"_s);
    EXPECT_FALSE(conn().inTransaction());
}

// deleteIssueLine does two jobs. A line number deletes that line, and 0 deletes the header once no
// line is left. The account passed in may be empty, and then the stored one is used for the
// journal.
TEST_F(IssueStoreTest, DeletesGoLineByLineWithTheStoredAccountThenTheHeader)
{
    IssueDocument d = issue({line(u"TEPUNG"_s, 2, 10000), line(u"TELUR"_s, 10, 2000)}, QDate(2025, 3, 14),
                            u"513002"_s);
    ASSERT_EQ(save(d).outcome, app::DocumentSaveResult::Saved);
    const QString no = d.header.Nobb;
    const app::Confirm yes = [](const QString &) { return true; };
    std::vector<QString> asked;
    // Keeps each question asked, so that its wording can be checked after the call.
    const app::Confirm record = [&](const QString &q) {
        asked.push_back(q);
        return true;
    };
    // An empty box: the journal keeps the account the issue was stored with.
    EXPECT_EQ(deleteIssueLine(conn(), no, 1, QString(), record).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(asked.back(), u"Yakin Hapus Pengeluaran Bahan Baku, No Penjualan : '"_s + no + u"', No Item Jual : '1'..?"_s);
    EXPECT_EQ(journal(no), u"513002 D 20000; 113002 K 20000"_s);
    // The header's value falls with the line: the 10 TELUR at 2,000 are left.
    EXPECT_EQ(value(u"SELECT 0e0 + Nilai FROM tr_bbKeluar_m"_s), u"20000"_s);
    // Cancel deletes nothing; a line that is not stored neither.
    EXPECT_EQ(deleteIssueLine(conn(), no, 2, QString(), [](const QString &) { return false; }).outcome,
              app::DocumentDeleteResult::Declined);
    EXPECT_EQ(deleteIssueLine(conn(), no, 0, QString(), yes).outcome, app::DocumentDeleteResult::Declined);
    EXPECT_EQ(deleteIssueLine(conn(), no, 2, u"513001"_s, yes).outcome, app::DocumentDeleteResult::Deleted);
    EXPECT_EQ(journal(no), u"<none>"_s); // nothing left to journal
    // The same call as above, but now without lines: it takes the header, says so in headerDeleted
    // and asks a question that names no line.
    const app::DocumentDeleteResult last = deleteIssueLine(conn(), no, 0, QString(), record);
    EXPECT_TRUE(last.headerDeleted);
    EXPECT_EQ(asked.back(), u"Yakin Hapus Transaksi Pengeluaran Bahan Baku, No Bahan Baku : '"_s + no + u"'..?"_s);
    // Five audit rows: two from the save, one for each line deleted and one for the header. The
    // declined calls added none. The stocks are back at their opening values.
    EXPECT_EQ(state(), u"0/0/0/5/5,100,100"_s);
}

// On a slow link a save costs its round trips: an issue waits for the
// server as often with 12 lines as with 2, new or saved again, each line's
// stock read coming back with the lines.
TEST_F(IssueStoreTest, AnIssueWaitsForTheServerAsOftenWhateverItsLines)
{
    const struct {
        const char *name;
        bool again, stockMinus;
    } cases[] = {{"new", false, false}, {"new, minus allowed", false, true}, {"saved again", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint64_t> trips;
        for (const int count : {2, 12}) {
            // The lines are copies of one another, so the two runs differ in nothing but their
            // number.
            IssueDocument d = issue(std::vector<IssueLine>(size_t(count), line(u"TEPUNG"_s, 1, 10000)));
            // For a second save the issue is stored and loaded first, before the counter is read,
            // so neither counts. Loading also gives the lines their stored numbers.
            if (c.again) {
                ASSERT_EQ(save(d).outcome, app::DocumentSaveResult::Saved);
                ASSERT_TRUE(loadIssue(conn(), d.header.Nobb, d));
            }
            // The counter keeps running, so the save is measured as the difference around it.
            const std::uint64_t before = conn().roundTrips();
            ASSERT_EQ(save(d, c.again, c.stockMinus).outcome, app::DocumentSaveResult::Saved);
            trips.push_back(conn().roundTrips() - before);
        }
        EXPECT_EQ(trips[1], trips[0]);
    }
    // The stock and the audit rows are those of every line.
    EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeGd='GP' AND KodeBrg='TEPUNG'"_s), u"58"_s);
    // Only the "saved again" case writes update rows, one for each line: 2 + 12 = 14. The stock of
    // 58 above is 100 less 14 for each of the three cases, so the second save took nothing more.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log LIKE 'Transaksi Update Pengeluran Bahan Baku%'"_s),
              u"14"_s);
}

// The form, driven as a user drives it.
class IssueFormTest : public GridTyping<IssueStoreTest> {
protected:
    // The mode is set before the form is opened, as the form shows or hides its number box by it:
    // hidden with "BuatBB" for a new issue, shown with "EditBB" for a stored one.
    TFBahanBakuKeluar &openIssue(const QString &mode)
    {
        fields().StatusBahanBaku = mode;
        return open<TFBahanBakuKeluar>();
    }

    // The grid's content as one string, read from the form's dataset row by row: item, name,
    // warehouse, unit, quantity, factor, price and cost. Amounts carry dots for thousands, as in
    // 290.000.
    QString lines(TFBahanBakuKeluar &f)
    {
        QStringList out;
        // The rows are gathered first by a lambda called on the spot. The loop keeps the returned
        // vector alive until it ends.
        for (const IssueLine &l : [&] {
                 std::vector<IssueLine> v;
                 for (int r = 0; r < f.dmdDetil.recordCount(); ++r) {
                     IssueLine x;
                     BahanKeluarD().readRow(f.dmdDetil, r, x);
                     v.push_back(x);
                 }
                 return v;
             }())
            out << u"%1:%2:%3:%4:%5:%6:%7:%8"_s.arg(l.KodeBrg, l.NamaBrg, l.KodeGd, l.Satuan)
                       .arg(l.Jml)
                       .arg(l.Konv)
                       .arg(l.Harga.toDisplay(0), l.HargaAvg.toDisplay(0));
        return out.join(u',');
    }
    // The held rows in the order of hold and line. CONCAT_WS skips NULL, so a column that was not
    // stored shows as a missing field and not as an empty one.
    static QString held()
    {
        return u"SELECT GROUP_CONCAT(CONCAT_WS(':', ItemJual, KodeBrg, NamaBrg, KodeGd, Satuan, 0e0 + Harga,"
               u" 0e0 + HargaAvg, 0e0 + Disc, 0e0 + DiscPersen, 0e0 + Konv, 0e0 + Jml, kasir, Jam)"
               u" ORDER BY NoJualR, ItemJual) FROM tr_savetmp"_s;
    }
};

TEST_F(IssueFormTest, LinesAreHeldLoadedPaidAndSavedWithTheirCost)
{
    // This name is expected back in the kasir column of the held rows.
    dm().UserId = u"gudang1"_s;
    auto &f = openIssue(u"BuatBB"_s);
    EXPECT_FALSE(f.dbNoJualR->isVisible());
    EXPECT_FALSE(f.btnCetak->isVisible());
    auto *grid = f.GridDetil;
    typeLine(grid, u"TEPUNG"_s);
    chooseInCell(grid, u"Satuan"_s, u"SAK"_s);
    typeLine(grid, u"TELUR"_s);
    typeCell(grid, u"Jml"_s, u"10"_s);
    // The flour is priced by the unit chosen, 290.000 against a cost of 250.000. The eggs kept
    // their base unit, so price and cost are both the average, not the retail price of 2,500.
    const QString entered = u"TEPUNG:Tepung:GP:SAK:1:25:290.000:250.000,TELUR:Telur:GP:BTR:10:1:2.000:2.000"_s;
    ASSERT_EQ(lines(f), entered);
    // 250,000 for the sack and 10 x 2,000 for the eggs, at cost.
    EXPECT_EQ(f.nilai(), rp(270000));

    // Held, and held again in the same second (an empty grid holds nothing).
    press(Qt::Key_F11);
    EXPECT_EQ(f.dmdDetil.recordCount(), 0);
    EXPECT_EQ(f.nilai(), rp(0));
    EXPECT_EQ(value(held()), u"1:TEPUNG:Tepung:GP:SAK:290000:250000:0:0:25:1:gudang1:2025-03-14 10:00:00,"
                             u"2:TELUR:Telur:GP:BTR:2000:2000:0:0:1:10:gudang1:2025-03-14 10:00:00"_s);
    typeLine(grid, u"GULA"_s);
    press(Qt::Key_F11);
    // The clock stands still, so both holds carry the same time and must differ in NoJualR.
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT NoJualR) FROM tr_savetmp"_s), u"2"_s);

    // The first hold loaded back: every column as it was; the rows stay held.
    answerDialog([](QDialog &d) {
        // Applied without choosing a row, so the hold the dialog opens on is taken, the first one.
        // The answer is registered before F3, because the key press does not return until the
        // dialog is closed.
        static_cast<trade::TFRetailSwalayanTmp &>(d).btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(lines(f), entered);
    // Two rows of the first hold and one of the second: loading back removes nothing.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"3"_s);

    // Paid: a discount of 1,000 and VAT 10 % enter the value saved.
    answerDialog([](QDialog &d) {
        auto &bayar = static_cast<trade::TFBayarJualRetail &>(d);
        bayar.dmdData.field(u"DiscRp"_s).setValue(db::Currency::fromInteger(1000));
        bayar.dmdData.field(u"Ppn"_s).setValue(10.0);
        bayar.btnApplyClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    // The VAT is 10 % of the full 270,000 and not of the 269,000 after the discount; together
    // 296,000.
    EXPECT_EQ(f.nilai(), rp(270000 - 1000 + 27000));
    EXPECT_TRUE(f.btnCetak->isVisible());

    // No account: refused, the lines kept; then saved with one.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Beban wajib diisi..!"_s});
    EXPECT_EQ(f.dmdDetil.recordCount(), 2);
    clearMessages();
    f.dbKodeBeban->setCode(u"513001"_s);
    // Given before F9 for the same reason as the dialogs: the question comes up while the key
    // press is still being handled.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), (QStringList{u"Simpan Data Baru ..?"_s,
                                           u"Simpan Data Baru No : BB 250314001, Berhasil .."_s}));
    EXPECT_EQ(value(u"SELECT CONCAT(Nobb, '|', 0e0 + Nilai, '|', KodeBeban) FROM tr_bbKeluar_m"_s),
              u"250314001|296000|513001"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Itembb, ':', KodeBrg, ':', Satuan, ':', 0e0 + Konv) ORDER BY Itembb)"
                    u" FROM tr_bbKeluar_d"_s),
              u"1:TEPUNG:SAK:25,2:TELUR:BTR:1"_s);
    // The sack leaves 25 KG of flour.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', 0e0 + StockAkhir) ORDER BY KodeBrg) FROM tm_stockbrg"
                    u" WHERE KodeGd='GP' AND KodeBrg IN ('TEPUNG', 'TELUR')"_s),
              u"TELUR:90,TEPUNG:75"_s);
    // The journal carries the cost of 270,000, although the header was stored with 296,000. The
    // discount and the VAT do not reach the journal.
    EXPECT_EQ(journal(u"250314001"_s), u"513001 D 270000; 113002 K 270000"_s);
    // Cleared for the next issue; the hidden number box keeps the number.
    EXPECT_EQ(f.dmdDetil.recordCount(), 0);
    EXPECT_EQ(f.dbKodeBeban->code(), QString());
    EXPECT_EQ(f.dbNoJualR->text(), u"250314001"_s);
    EXPECT_FALSE(f.btnCetak->isVisible());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_savetmp"_s), u"3"_s);
}

// The answer to a new issue's COMMIT is lost with the server out of reach:
// the outcome is unknown and the lines stay. F9 again, with the link back,
// finds the issue stored and says so; its stock and journal moved once.
TEST_F(IssueFormTest, F9AgainAfterALostCommitTellsTheIssueStoredBefore)
{
    testsupport::LostCommit link(conn());
    auto &f = openIssue(u"BuatBB"_s);
    typeLine(f.GridDetil, u"TELUR"_s);
    typeCell(f.GridDetil, u"Jml"_s, u"10"_s);
    f.dbKodeBeban->setCode(u"513001"_s);
    answerYes(); // "Simpan Data Baru ..?"
    QString number;
    // These checks run between the two presses of F9: the line is still in the grid although the
    // server has stored the issue.
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        EXPECT_EQ(f.dmdDetil.recordCount(), 1);
        // GROUP_CONCAT would give two numbers if the issue were stored twice, and the message
        // expected below would then not match.
        number = value(u"SELECT GROUP_CONCAT(Nobb) FROM tr_bbKeluar_m"_s);
        // A failed ASSERT leaves only this lambda; the test itself goes on after it.
        ASSERT_FALSE(number.isEmpty());
    });
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"No Pengeluaran Bahan Baku : BB "_s + number)});
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_bbKeluar_m), '/', (SELECT COUNT(*) FROM tr_bbKeluar_d))"_s),
              u"1/1"_s);
    // 100 - 10. A second effect of the same issue would show as 80.
    EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeGd='GP' AND KodeBrg='TELUR'"_s), u"90"_s);
    EXPECT_EQ(journal(number), u"513001 D 20000; 113002 K 20000"_s);
    EXPECT_EQ(f.dmdDetil.recordCount(), 0);
}

TEST_F(IssueFormTest, AnOpenedIssueShowsItsAccountAndIsDeletedLineByLine)
{
    IssueDocument d = issue({line(u"TEPUNG"_s, 2, 10000), line(u"TELUR"_s, 10, 2000)}, QDate(2025, 3, 14),
                            u"513002"_s);
    const QString number = testsupport::savedIssue(conn(), d);
    ASSERT_FALSE(number.isEmpty());
    auto &f = openIssue(u"EditBB"_s);
    EXPECT_TRUE(f.dbNoJualR->isVisible());
    type(u"dbNoJualR"_s, number);
    // The answer is set before Return, which brings up the question whether to edit this issue.
    answerYes();
    press(Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{u"Edit Pengeluaran Bakan Baku BB 250314001..?"_s});
    ASSERT_EQ(f.dmdDetil.recordCount(), 2);
    EXPECT_EQ(f.dbKodeBeban->code(), u"513002"_s);
    EXPECT_EQ(f.nilai(), rp(40000));
    // The account box emptied: the deletes still charge the stored account.
    f.dbKodeBeban->setCode(QString());
    // One click deletes one line. The grid and the stored lines are compared after each, as both
    // must shrink together.
    for (int left : {1, 0}) {
        answerYes();
        f.btnHapus->click();
        settle();
        EXPECT_EQ(f.dmdDetil.recordCount(), left);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bbKeluar_d"_s), QString::number(left));
    }
    EXPECT_EQ(journal(u"250314001"_s), u"<none>"_s);
    // With the grid empty the same button deletes the header, so an issue of two lines takes three
    // clicks and three answers.
    answerYes();
    f.btnHapus->click();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_bbKeluar_m"_s), u"0"_s);
    EXPECT_EQ(state(), u"0/0/0/5/5,100,100"_s);
}

TEST_F(IssueStoreTest, TheNotesFooterPrintsOnceOnItsLastPage)
{
    // Registered twice to show that a second call adds no second template row; the query would
    // list both.
    registerIssuePrint(conn());
    registerIssuePrint(conn());
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', NilaiChar, KetNilai, Visible)) FROM tm_setupall"
                    u" WHERE Groups='Template' AND SubGroups='LapInvoiceBB'"_s),
              u"Report|LapInvoiceBB.rtm|Y"_s);
    // One line fits on one page and 40 do not. Both are needed, since a footer on the last page
    // can only be told from one on each page when there are several.
    for (int count : {1, 40}) {
        SCOPED_TRACE(count);
        std::vector<IssueLine> many;
        for (int i = 0; i < count; ++i)
            many.push_back(line(u"TELUR"_s, 1, 2000));
        IssueDocument d = issue(many);
        ASSERT_EQ(save(d, false, true).outcome, app::DocumentSaveResult::Saved);
        IssuePrint print(conn());
        print.open(d.header.Nobb);
        ASSERT_EQ(print.rows(), count);
        const report::Document doc = report::Engine::paginate(print.layout(QString()), print.data());
        ASSERT_EQ(doc.pages.size() > 1, count > 1);
        for (size_t p = 0; p < doc.pages.size(); ++p)
            EXPECT_EQ(doc.pages[p].bandsOf(report::BandKind::Summary).size(), p + 1 == doc.pages.size() ? 1U : 0U);
        // Checked before front() is called on the list, which must not be empty.
        ASSERT_FALSE(doc.pages.back().bandsOf(report::BandKind::Summary).empty());
        const auto *footer = doc.pages.back().bandsOf(report::BandKind::Summary).front();
        // 1 x 2,000 or 40 x 2,000, the value of the whole issue and not of its last page.
        EXPECT_EQ(footer->text(u"Nilai"_s), count == 1 ? u"2.000,00"_s : u"80.000,00"_s);
        EXPECT_TRUE(footer->text(u"lblTerbilang"_s).endsWith(u"Rupiah"_s));
        // Every line printed, by line.
        QStringList items;
        // Collects the line numbers across the pages, so that a line lost or printed twice at a
        // page break changes the count.
        for (const auto &page : doc.pages)
            for (const auto *band : page.bandsOf(report::BandKind::Detail))
                items << band->text(u"itemBB"_s);
        ASSERT_EQ(items.size(), count);
        EXPECT_EQ(items.first(), u"1"_s);
        EXPECT_EQ(items.last(), QString::number(count));
    }
}

// The period the list opens with comes from the setting of the retail list. With 'Tahun' it is the
// current year, so the issue of 30 December 2024 is stored but not shown.
TEST_F(IssueStoreTest, TheNumberListStartsOnTheRetailListsPeriodAndFlipsItsOrder)
{
    for (const QDate &date : {QDate(2024, 12, 30), QDate(2025, 3, 13), QDate(2025, 3, 14)}) {
        // The account has to exist in the year of the issue, and 513009 is the one seeded for
        // 2024. The warehouse account is seeded for 2025 alone, so it is added for 2024 before
        // that save.
        IssueDocument d = issue({line(u"TEPUNG"_s, 1, 10000)}, date, date.year() == 2024 ? u"513009"_s : u"513001"_s);
        if (date.year() == 2024)
            branch->exec(u"INSERT IGNORE INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk, Neraca, DK) VALUES"
                         u" (2024, '113002', 'Persediaan Produksi', 'True', 2, 'D')"_s);
        ASSERT_EQ(save(d).outcome, app::DocumentSaveResult::Saved);
    }
    // The fixture does not clear this group, so an existing setting is deleted before the new one
    // goes in.
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Default List Filter' AND SubGroups = 'ListJualRetail';"
                 u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                 u" ('Default List Filter', 'ListJualRetail', 'Tahun')"_s);
    QStringList shown, afterClick;
    answerDialog([&](QDialog &d) {
        // The cast is to a reference, so another dialog opening here would throw and not be taken
        // for the list.
        auto &list = dynamic_cast<TFListBBKeluar &>(d);
        const auto numbers = [&] {
            QStringList out;
            for (int r = 0; r < list.Gridlist->model()->rowCount(); ++r)
                out << list.Gridlist->model()->index(r, 1).data().toString();
            return out;
        };
        shown = numbers();
        list.sortBy(u"Nobb"_s); // the title of the current sort column: newest first
        afterClick = numbers();
        // Return picks the current row. After the flip that is expected to be the newest issue,
        // 250314001, which the fields read after showModal() confirm.
        list.Gridlist->view()->setFocus();
        QTest::keyClick(list.Gridlist->view(), Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    TFListBBKeluar list;
    list.showModal();
    EXPECT_EQ(shown, (QStringList{u"250313001"_s, u"250314001"_s}));
    EXPECT_EQ(afterClick, (QStringList{u"250314001"_s, u"250313001"_s}));
    EXPECT_EQ(list.NoBB, u"250314001"_s);
    EXPECT_EQ(list.TransBB, u"BB"_s);
    EXPECT_EQ(list.Nilai, rp(10000));
}

} // namespace
