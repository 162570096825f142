// The checkout's writes against the server: a negative stock after any line
// rolls the whole sale back, a closed period refuses, a removal in mode Edit
// leaves the lines renumbered, and an edited sale keeps its cashier and the
// columns others keep.

#include "pos/SwalayanStore.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/RetailDocuments.h"
#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

using testsupport::rp;

// Runs the checkout's save and removal functions against a real test database and checks what they
// leave behind. A test builds a header and lines with the helpers, passes them to ApplyData,
// removeLine or removeSale on the application's connection, then compares stock, sale lines, log
// and journals with figures worked out from the seed rows. ApplyData writes the number it draws
// into the header, so later steps of a test reuse that same header to edit or remove the sale.
// Expected figures depend on the seed amounts, on the fixed date and on earlier writes in the same
// test, so changing a seed value shifts many of them.
class SwalayanStoreTest : public testsupport::MasterFormTest {
protected:
    SwalayanStoreTest() : MasterFormTest(u"posswl"_s) {}

    // The opening amounts 5, 10 and 10 in tb_saldoawal are the base of the stock figures the tests
    // expect from tm_stockbrg, which this script empties and does not fill itself. userlog is
    // emptied too, because tests count its rows. A test may call this again between cases to
    // return to the same start.
    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_retjualr_d; DELETE FROM tr_retjualr_m;"
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tr_savetmp; DELETE FROM tm_posting; DELETE FROM userlog; DELETE FROM tb_saldoawal;"
            u" DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, DefaultGdJual, HargaRetail, HargaAvg)"
            u" VALUES ('BRG0001', 'Sabun', 'PCS', 'LSN', 12, 'GD1', 1200, 700),"
            u" ('BRG0002', 'Sikat', 'PCS', '', 0, 'GD1', 5000, 3000),"
            u" ('BRG0003', 'Odol', 'PCS', '', 0, 'GD1', 8000, 6000);"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 5, 700), ('BRG0002', 'Sikat', 'GD1', 'PCS', 1, 10, 3000),"
            u" ('BRG0003', 'Odol', 'GD1', 'PCS', 1, 10, 6000);"
            u"DELETE FROM mperkiraan WHERE Tahun=2025;"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '111', 'Kas'), (2025, '114', 'Persediaan'),"
            u" (2025, '411', 'Penjualan'), (2025, '412', 'Diskon'), (2025, '421', 'Lain'), (2025, '511', 'Hpp');"_s);
    }

    // Builds on settings(), so going below zero stays forbidden and userName stays that of KASIR1
    // even when another user is passed. The accounts are given by position: swapping two would
    // still compile but move amounts to the wrong account. All six codes are in the 2025 chart
    // that prepareBranch inserts.
    static Swalayan::Settings journaling(bool edit, const QString &user)
    {
        Swalayan::Settings s = settings(edit);
        s.autojurnal = true;
        s.dayJournal = true;
        s.userId = user;
        s.accounts = {u"511"_s, u"111"_s, u"412"_s, u"114"_s, u"411"_s, u"421"_s};
        return s;
    }
    // "cashier|row:account:debit:credit,..." of every journal.
    QString journals()
    {
        QStringList texts;
        // The condition TRUE selects journals of any cashier and date, so one written for the
        // wrong cashier shows up in the text. A journal without lines is left out, so this text
        // cannot prove that no journal header remains.
        for (const testsupport::Journal &j : testsupport::journals(*branch, u"TRUE"_s))
            if (!j.lines.empty())
                texts << j.reference + u'|' + j.rows(u"{row}:{account}:{debit}:{credit}"_s);
        // Sorting makes the text independent of the order in which the journals are read.
        texts.sort();
        return texts.join(u" / "_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"KASIR1"_s;
        dm().UserName = u"Kasir Satu"_s;
        // The clock stands on the same day that header() gives its sales, within the year of the
        // seeded chart of accounts.
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // The connection the sale is written on. @@in_transaction belongs to a session, so a
    // transaction left open can be seen only by asking here.
    db::Connection &conn() { return dm().dbMydac; }

    static Swalayan::Settings settings(bool edit = false, bool stockMinus = false)
    {
        Swalayan::Settings s;
        s.editMode = edit;
        s.stockMinus = stockMinus;
        s.userId = u"KASIR1"_s;
        s.userName = u"Kasir Satu"_s;
        return s;
    }

    // The item number may stay 0 for a save, since ApplyData numbers the stored lines from 1 by
    // their position. The cost is half the price and differs on purpose from the seeded one:
    // BRG0002 at 5000 costs 2500 here against 3000 in tm_barang, so the journal figures show that
    // the line's cost is used.
    static SaleLine line(const QString &kode, double jml, double harga, int item = 0)
    {
        SaleLine l;
        l.ItemJual = item;
        l.KodeBrg = kode;
        l.NamaBrg = kode;
        l.KodeGd = u"GD1"_s;
        l.Satuan = u"PCS"_s;
        l.Konv = 1;
        l.Jml = jml;
        l.Harga = rp(harga);
        l.HargaAvg = rp(harga / 2);
        l.Total = rp(harga) * jml;
        return l;
    }

    // An empty number means a new sale, for which ApplyData fills in NoJualR. The cash paid is
    // 50000 whatever the lines come to, so it must not be taken for the sale's total.
    static SaleHeader header(const QString &number = {}, const QString &kasir = {})
    {
        SaleHeader h;
        h.TransRetail = u"JR"_s;
        h.NoJualR = number;
        h.TglJual = QDate(2025, 3, 14);
        h.NamaCust = u"UMUM"_s;
        h.BayarTunai = rp(50000);
        h.Kasir = kasir;
        return h;
    }

    // Rounds to whole pieces so the result compares as plain text such as "5"; a fractional stock
    // needs its own query. Filtering by item alone is enough because the seeds and lines use the
    // single warehouse GD1.
    QString stock(const QString &kode)
    {
        return value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg=:k"_s, {{u"k"_s, kode}});
    }
    // Gives "item:code:quantity" in item order, for example "1:BRG0001:1,2:BRG0003:1", so a gap in
    // the numbering or a wrong order shows in one comparison. Quantities are rounded: 0.25 appears
    // as 0.
    QString lines(const QString &number)
    {
        return value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ':', KodeBrg, ':', ROUND(Jml)) ORDER BY ItemJual)"
                     u" FROM tr_jualr_d WHERE TransRetail='JR' AND NoJualR=:no"_s,
                     {{u"no"_s, number}});
    }
};

TEST_F(SwalayanStoreTest, ANegativeStockAfterAnyLineRollsTheWholeSaleBackUnlessSalesMayGoBelowZero)
{
    // Two lines of one item pass their entry tests one by one (5 in stock);
    // together they take 6.
    const std::vector<SaleLine> sale{line(u"BRG0002"_s, 1, 5000), line(u"BRG0001"_s, 3, 1200),
                                     line(u"BRG0001"_s, 3, 1200)};
    struct Case {
        const char *name;
        bool stockMinus;
        Swalayan::Result::Outcome outcome;
        const char *stock1, *stock2, *sales;
    };
    // The order of the cases matters, as nothing is reseeded between them. The refused sale must
    // leave 5 and 10 for the next case, which then ends at 5 - 3 - 3 = -1 and 10 - 1 = 9.
    const Case cases[] = {
        {"refused", false, Swalayan::Result::Refused, "5", "10", "0"},
        {"JualStockMinus Y", true, Swalayan::Result::Saved, "-1", "9", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleHeader h = header();
        const Swalayan::Result r = Swalayan::ApplyData(conn(), h, sale, settings(false, c.stockMinus));
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == Swalayan::Result::Refused) {
            EXPECT_EQ(r.message.toStdString(),
                      "Stock Kode Barang : BRG0001, Di Gudang : GD1, Tidak Mencukupi ..!, Maksimal: -1");
        }
        // The header carries a number even after a refusal, so a filled NoJualR does not prove
        // that the sale was stored.
        EXPECT_FALSE(h.NoJualR.isEmpty());
        EXPECT_EQ(stock(u"BRG0001"_s), QString::fromLatin1(c.stock1));
        EXPECT_EQ(stock(u"BRG0002"_s), QString::fromLatin1(c.stock2));
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), QString::fromLatin1(c.sales));
        // The log row shares the fate of the sale: none after the refusal, one after the save.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), QString::fromLatin1(c.sales));
    }
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@in_transaction"_s), u"0"_s);
}

// Lines of different items are judged each by its own stock after the sale's
// lines: the first short one, in line order, refuses the sale with what its
// item has left.
TEST_F(SwalayanStoreTest, ANewSaleOfDifferentItemsIsRefusedByTheFirstShortLine)
{
    struct Case {
        const char *name;
        std::vector<SaleLine> lines;
        const char *refusal; // empty: saved
        const char *stock1, *stock2;
    };
    // Taking exactly what is there is allowed: 5 - 5 = 0 is saved, while 5 - 6 = -1 is refused.
    // The figure after "Maksimal" is the stock left after the sale's lines, hence -2 for 10 - 12.
    const Case cases[] = {
        {"both within their stock", {line(u"BRG0002"_s, 4, 5000), line(u"BRG0001"_s, 5, 1200)}, "", "0", "6"},
        {"the second short",
         {line(u"BRG0002"_s, 4, 5000), line(u"BRG0001"_s, 6, 1200)},
         "Stock Kode Barang : BRG0001, Di Gudang : GD1, Tidak Mencukupi ..!, Maksimal: -1", "5", "10"},
        {"both short, the first told",
         {line(u"BRG0002"_s, 12, 5000), line(u"BRG0001"_s, 6, 1200)},
         "Stock Kode Barang : BRG0002, Di Gudang : GD1, Tidak Mencukupi ..!, Maksimal: -2", "5", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A saved case really takes its stock, so without a fresh start the second case would
        // begin at 0 and 6 instead of 5 and 10.
        prepareBranch();
        SaleHeader h = header();
        const Swalayan::Result r = Swalayan::ApplyData(conn(), h, c.lines, settings(false, false));
        EXPECT_EQ(r.outcome, *c.refusal ? Swalayan::Result::Refused : Swalayan::Result::Saved);
        EXPECT_EQ(r.message.toStdString(), std::string(c.refusal));
        EXPECT_EQ(stock(u"BRG0001"_s), QString::fromLatin1(c.stock1));
        EXPECT_EQ(stock(u"BRG0002"_s), QString::fromLatin1(c.stock2));
    }
}

// On a slow link a save costs its round trips: a sale waits for the server
// as often with 12 lines as with 2, new or edited, each line's stock read
// coming back with the lines.
TEST_F(SwalayanStoreTest, ASaleWaitsForTheServerAsOftenWhateverItsLines)
{
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edited" : "new");
        std::vector<std::uint64_t> trips;
        for (const int count : {2, 12}) {
            // A quarter piece per line keeps all the sales of this test within the stock of 10: 28
            // lines take 7 and leave 3.
            const std::vector<SaleLine> sale(size_t(count), line(u"BRG0003"_s, 0.25, 8000));
            SaleHeader h = header();
            // The sale to be edited is stored before the counter is read, so its own round trips
            // are not measured. It leaves its number in h, which the measured call then edits.
            if (edit) {
                ASSERT_EQ(Swalayan::ApplyData(conn(), h, sale, settings()).outcome, Swalayan::Result::Saved);
            }
            const std::uint64_t before = conn().roundTrips();
            ASSERT_EQ(Swalayan::ApplyData(conn(), h, sale, settings(edit)).outcome, Swalayan::Result::Saved);
            trips.push_back(conn().roundTrips() - before);
            // Each stored line contributes two colons, so 2 lines give 4. For an edit this also
            // shows that the lines were replaced and not added to the old ones.
            EXPECT_EQ(lines(h.NoJualR).count(u':'), 2 * count);
        }
        EXPECT_EQ(trips[1], trips[0]);
    }
    // Every line took its stock out: 2 + 12 + (2 + 12) edited in place.
    EXPECT_EQ(value(u"SELECT 0e0 + StockAkhir FROM tm_stockbrg WHERE KodeBrg='BRG0003'"_s), u"3"_s);
}

TEST_F(SwalayanStoreTest, ASaleWithoutLinesWritesNothingAndCountsAsDone)
{
    SaleHeader h = header();
    EXPECT_EQ(Swalayan::ApplyData(conn(), h, {}, settings()).outcome, Swalayan::Result::Nothing);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
}

TEST_F(SwalayanStoreTest, AClosedPeriodRefusesTheSaveTheEditAndTheRemovals)
{
    SaleHeader stored = header();
    ASSERT_EQ(Swalayan::ApplyData(conn(), stored, {line(u"BRG0002"_s, 2, 5000), line(u"BRG0003"_s, 1, 8000)}, settings())
                  .outcome,
              Swalayan::Result::Saved);
    // The period is closed up to 31 March, which covers the sale of 14 March. It has to happen
    // after the first save, which would otherwise be refused as well.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    const QString before = lines(stored.NoJualR);

    SaleHeader fresh = header();
    // A closed period arrives as a thrown db::Error, whereas short stock, a returned line or a
    // posted journal come back as a Result with a message. A caller has to handle both ways.
    EXPECT_THROW(Swalayan::ApplyData(conn(), fresh, {line(u"BRG0002"_s, 1, 5000)}, settings()), db::Error);
    SaleHeader edit = header(stored.NoJualR, u"KASIR1"_s);
    EXPECT_THROW(Swalayan::ApplyData(conn(), edit, {line(u"BRG0002"_s, 1, 5000)}, settings(true)), db::Error);
    EXPECT_THROW(Swalayan::removeLine(conn(), edit, 2, u"BRG0003"_s, {line(u"BRG0002"_s, 2, 5000)}, settings(true)),
                 db::Error);
    EXPECT_THROW(Swalayan::removeSale(conn(), edit, settings(true)), db::Error);

    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"1"_s);
    EXPECT_EQ(lines(stored.NoJualR), before);
    EXPECT_EQ(stock(u"BRG0002"_s), u"8"_s);
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@in_transaction"_s), u"0"_s);
}

TEST_F(SwalayanStoreTest, RemovingLineTwoOfThreeLeavesTwoLinesNumberedOneAndTwo)
{
    SaleHeader h = header();
    ASSERT_EQ(Swalayan::ApplyData(conn(), h,
                                  {line(u"BRG0001"_s, 1, 1200), line(u"BRG0002"_s, 2, 5000), line(u"BRG0003"_s, 1, 8000)},
                                  settings())
                  .outcome,
              Swalayan::Result::Saved);
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_jualr_m"_s), u"19200"_s);

    // The remaining lines are passed with their new numbers 1 and 2, while the number 2 and the
    // code name the line to delete as it is stored. The total then falls from 19200 to 1200 + 8000
    // = 9200.
    const Swalayan::Result r = Swalayan::removeLine(conn(), h, 2, u"BRG0002"_s,
                                                    {line(u"BRG0001"_s, 1, 1200, 1), line(u"BRG0003"_s, 1, 8000, 2)},
                                                    settings(true));
    EXPECT_EQ(r.outcome, Swalayan::Result::Saved) << r.message.toStdString();
    EXPECT_EQ(lines(h.NoJualR), u"1:BRG0001:1,2:BRG0003:1"_s);
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_jualr_m"_s), u"9200"_s);
    EXPECT_EQ(stock(u"BRG0002"_s), u"10"_s);
    // The line that moved from 3 to 2 must not take its stock a second time: 10 - 1 stays 9.
    EXPECT_EQ(stock(u"BRG0003"_s), u"9"_s);
    // One removal leaves two log entries, the edit and the deleted line. The filter leaves out the
    // entry of the first save.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(log ORDER BY log SEPARATOR ' / ') FROM userlog"
                    u" WHERE log LIKE '%Hapus%' OR log LIKE '%Edit%'"_s),
              u"Transaksi Edit Penjualan Retail (NoJual=%1) / Transaksi Hapus detail penjualan retail (NoJual=%1,"
              u" KodeBrg=BRG0002)"_s.arg(h.NoJualR));

    // With no line left the sale goes, its lines' stock back.
    EXPECT_EQ(Swalayan::removeSale(conn(), h, settings(true)).outcome, Swalayan::Result::Saved);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_d"_s), u"0"_s);
    EXPECT_EQ(stock(u"BRG0003"_s), u"10"_s);
}

TEST_F(SwalayanStoreTest, ARemovalThatWouldDeleteOrRenumberAReturnedLineIsRefused)
{
    SaleHeader h = header();
    ASSERT_EQ(Swalayan::ApplyData(conn(), h,
                                  {line(u"BRG0001"_s, 1, 1200), line(u"BRG0002"_s, 2, 5000), line(u"BRG0003"_s, 1, 8000)},
                                  settings())
                  .outcome,
              Swalayan::Result::Saved);
    testsupport::savedRetailReturn(conn(), {.number = u"25000009"_s, .date = QDate(2025, 3, 14), .noJual = h.NoJualR,
                                            .lines = {{2, 1}}});
    const QString before = lines(h.NoJualR);
    const QString refusal = u"Item Jual : 2, No Penjualan : %1 Sudah Diretur Di No Retur : RR-25000009,"
                            u" Tidak Dapat Dihapus atau Diubah ..!"_s.arg(h.NoJualR);
    struct Case {
        const char *name;
        int item;
    };
    for (const Case &c : {Case{"the returned line", 2}, Case{"a line before it (it would be renumbered)", 1}}) {
        SCOPED_TRACE(c.name);
        std::vector<SaleLine> left{line(u"BRG0001"_s, 1, 1200), line(u"BRG0002"_s, 2, 5000), line(u"BRG0003"_s, 1, 8000)};
        left.erase(left.begin() + (c.item - 1));
        // The code X matches no line, yet the answer is the refusal about the return, so the
        // caller gets that message whatever code it passes.
        EXPECT_EQ(Swalayan::removeLine(conn(), h, c.item, u"X"_s, left, settings(true)).message, refusal);
    }
    EXPECT_EQ(Swalayan::removeSale(conn(), h, settings(true)).message, refusal);
    EXPECT_EQ(lines(h.NoJualR), before);
    // The line behind it goes.
    EXPECT_EQ(Swalayan::removeLine(conn(), h, 3, u"BRG0003"_s, {line(u"BRG0001"_s, 1, 1200), line(u"BRG0002"_s, 2, 5000)},
                                   settings(true))
                  .outcome,
              Swalayan::Result::Saved);
    EXPECT_EQ(lines(h.NoJualR), u"1:BRG0001:1,2:BRG0002:2"_s);
}

TEST_F(SwalayanStoreTest, AnEditedSaleOfAnotherCashierKeepsItsCashierDateAndAdjustmentColumns)
{
    testsupport::savedRetailSale(conn(), {.number = u"25000001"_s, .date = QDate(2025, 3, 10), .cashier = u"KASIR0"_s,
                                          .cash = 10000, .lines = {{u"BRG0002"_s, 2, 5000, 3000, u"Sikat"_s}}});
    // The adjustment columns are the batch adjustment's, which no save writes.
    branch->exec(u"UPDATE tr_jualr_m SET NilaiPeny=9000; UPDATE tr_jualr_d SET HargaPeny=4500, JmlPeny=1"_s);
    SaleHeader h = header(u"25000001"_s, u"KASIR0"_s);
    h.TglJual = QDate(2025, 3, 10);
    const Swalayan::Result r =
        Swalayan::ApplyData(conn(), h, {line(u"BRG0002"_s, 3, 5000), line(u"BRG0003"_s, 1, 8000)}, settings(true));
    ASSERT_EQ(r.outcome, Swalayan::Result::Saved) << r.message.toStdString();
    // The total is 3 x 5000 + 8000 = 23000 and the cash becomes the header's 50000 instead of the
    // stored 10000. The cashier stays KASIR0 although the settings name KASIR1 as the user.
    EXPECT_EQ(value(u"SELECT CONCAT(kasir, '|', TglJual, '|', ROUND(Nilai), '|', ROUND(NilaiPeny), '|', ROUND(BayarTunai))"
                    u" FROM tr_jualr_m"_s),
              u"KASIR0|2025-03-10|23000|9000|50000"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemJual, ':', ROUND(Jml), ':', ROUND(IFNULL(HargaPeny, -1)), ':',"
                    u" ROUND(IFNULL(JmlPeny, -1))) ORDER BY ItemJual) FROM tr_jualr_d"_s),
              u"1:3:4500:1,2:1:-1:-1"_s);
    // The edit takes just the difference: 10 - 2 for the stored sale, then one more, gives 7 and
    // not 10 - 2 - 3 = 5.
    EXPECT_EQ(stock(u"BRG0002"_s), u"7"_s);
}

TEST_F(SwalayanStoreTest, TheDayJournalOfAnEditedSaleStaysWithItsCashier)
{
    SaleHeader h = header();
    ASSERT_EQ(Swalayan::ApplyData(conn(), h, {line(u"BRG0002"_s, 2, 5000)}, journaling(false, u"KASIR1"_s)).outcome,
              Swalayan::Result::Saved);
    // Two pieces at cost 2500 and price 5000 give 5000 and 10000. The discount and other-income
    // accounts have no amount here and get no row.
    EXPECT_EQ(journals(), u"KASIR1|1:511:5000:0,2:111:10000:0,3:114:0:5000,4:411:0:10000"_s);

    // Another cashier edits it: the first cashier's journal follows, the editor gets none.
    h.Kasir = u"KASIR1"_s;
    ASSERT_EQ(Swalayan::ApplyData(conn(), h, {line(u"BRG0002"_s, 1, 5000)}, journaling(true, u"KASIR2"_s)).outcome,
              Swalayan::Result::Saved);
    EXPECT_EQ(value(u"SELECT kasir FROM tr_jualr_m"_s), u"KASIR1"_s);
    // The amounts are replaced, not added up: one piece leaves 2500 and 5000. A journal for KASIR2
    // would appear as a second entry in this text.
    EXPECT_EQ(journals(), u"KASIR1|1:511:2500:0,2:111:5000:0,3:114:0:2500,4:411:0:5000"_s);
}

TEST_F(SwalayanStoreTest, APostedDayJournalRefusesTheEditAndTheRemovalsBeforeAnythingChanges)
{
    SaleHeader h = header();
    ASSERT_EQ(Swalayan::ApplyData(conn(), h, {line(u"BRG0002"_s, 2, 5000), line(u"BRG0003"_s, 1, 8000)},
                                  journaling(false, u"KASIR1"_s))
                  .outcome,
              Swalayan::Result::Saved);
    branch->exec(u"UPDATE tjurnal_m SET Pst=1"_s);
    const QString before = lines(h.NoJualR);
    const QString journal = journals();
    h.Kasir = u"KASIR1"_s;
    // The message names the cashier of the sale, KASIR1, and not KASIR2 who attempts the change,
    // because the posted journal is the first one's.
    const QString posted = u"Penjualan Retail Tanggal: 14 Mar 2025, Kasir: KASIR1, di Jurnal Sudah Diposting,"
                           u" Data Tidak Dapat Di Update atau Delete ..!"_s;

    // Edited by another user, removed a line of, removed whole: each refused.
    SaleHeader edit = h;
    EXPECT_EQ(Swalayan::ApplyData(conn(), edit, {line(u"BRG0002"_s, 1, 5000)}, journaling(true, u"KASIR2"_s)).message,
              posted);
    EXPECT_EQ(Swalayan::removeLine(conn(), h, 2, u"BRG0003"_s, {line(u"BRG0002"_s, 2, 5000)}, journaling(true, u"KASIR2"_s))
                  .message,
              posted);
    EXPECT_EQ(Swalayan::removeSale(conn(), h, journaling(true, u"KASIR2"_s)).message, posted);
    EXPECT_EQ(lines(h.NoJualR), before);
    EXPECT_EQ(journals(), journal);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log LIKE '%Hapus%' OR log LIKE '%Edit%'"_s), u"0"_s);
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@in_transaction"_s), u"0"_s);
}

} // namespace
