// Retail returns against the server: what a new return offers of a sale,
// the totals with the sale's header discount and surcharge shared, the
// journal rows, the save and the deletes with their refusals, the limit
// against a second return saved at the same moment, and the cash desk's
// refusal to delete or renumber a returned sale line.

#include "pos/ReturnStore.h"
#include "pos/SaleReturns.h"
#include "pos/SaleStore.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"
#include "support/Money.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

using testsupport::rp;

// Pins the formula of computeTotals: the share is the returned subtotal over the sale's subtotal,
// and it is applied to the sale's header discount and surcharge alike. Nilai is then SubTotal less
// DiscRp plus Tambahan plus PPNRps.
TEST(ReturnTotals, APartialReturnCarriesItsShareOfTheHeaderDiscountAndSurcharge)
{
    struct Case {
        const char *name;
        bool saleKnown;
        double saleSub, saleDisc, saleTambahan;
        double jml;          // of one line at 1200 less 200 discount
        double ppn;
        // What the header already holds before computeTotals runs. It only shows in the result
        // when the sale is unknown; in the other rows it is 0, so a non-zero expectation proves
        // that the amount was computed.
        double storedDisc, storedTambahan;
        double subTotal, disc, tambahan, ppnRps, nilai;
    };
    // One piece nets 1200 - 200 = 1000. Half of the sale is 5000 of 10000, so 250 of 500 and 50 of
    // 100 are carried and Nilai is 5000 - 250 + 50 = 4800. VAT is taken before the discount: 10
    // percent of 5000 is 500, not of 4750. A sale of value 0 gives a share of 0 instead of a
    // division by zero, so none of its 500 discount is carried.
    const Case cases[] = {
        {"whole sale back", true, 10000, 500, 100, 10, 0, 0, 0, 10000, 500, 100, 0, 9600},
        {"half of it", true, 10000, 500, 100, 5, 0, 0, 0, 5000, 250, 50, 0, 4800},
        {"a third, rounded to four decimals", true, 3000, 100, 0, 1, 0, 0, 0, 1000, 33.3333, 0, 0, 966.6667},
        {"with VAT on the subtotal", true, 10000, 500, 0, 5, 10, 0, 0, 5000, 250, 0, 500, 5250},
        {"nothing returned", true, 10000, 500, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"a sale of value 0", true, 0, 500, 100, 1, 0, 0, 0, 1000, 0, 0, 0, 1000},
        {"the sale is gone: the stored amounts stay", false, 0, 0, 0, 2, 0, 70, 10, 2000, 70, 10, 0, 1940},
    };
    for (const Case &c : cases) {
        SaleShare sale;
        sale.known = c.saleKnown;
        sale.subTotal = rp(c.saleSub);
        sale.discRp = rp(c.saleDisc);
        sale.tambahan = rp(c.saleTambahan);
        ReturnLine l;
        l.Harga = rp(1200);
        l.Disc = rp(200);
        l.Jml = c.jml;
        // GtAvg is expected to be this cost times the quantity, untouched by the line discount,
        // the header share or the VAT, and also when the sale is unknown.
        l.HargaAvg = rp(700);
        ReturnHeader h;
        h.PPN = c.ppn;
        h.DiscRp = rp(c.storedDisc);
        h.Tambahan = rp(c.storedTambahan);
        computeTotals(h, {l}, sale);
        EXPECT_EQ(h.SubTotal, rp(c.subTotal)) << c.name;
        EXPECT_EQ(h.DiscRp, rp(c.disc)) << c.name;
        EXPECT_EQ(h.Tambahan, rp(c.tambahan)) << c.name;
        EXPECT_EQ(h.PPNRps, rp(c.ppnRps)) << c.name;
        EXPECT_EQ(h.Nilai, rp(c.nilai)) << c.name;
        EXPECT_EQ(h.GtAvg, rp(700 * c.jml)) << c.name;
    }
}

// A return reverses a sale: 511 and 111 are credited with the cost and the value, 114 and 411 are
// debited with the same two amounts, so the rows balance for each pair. An amount of 0 writes no
// rows.
TEST(ReturnJournal, CreditsCostAndCashAndDebitsStockAndRevenue)
{
    // The members are filled by position. 412 and 421 appear in none of the expected rows, and
    // since they are distinct codes, a row posted to either would show up in the text.
    const JournalAccounts accounts{u"511"_s, u"111"_s, u"412"_s, u"114"_s, u"411"_s, u"421"_s};
    // Renders each row as account:debit:credit and joins them in the order returned, so the
    // comparison also fixes the row order and the absence of extra rows.
    auto text = [](const std::vector<ledger::JournalWriter::Line> &rows) {
        QStringList out;
        for (const auto &r : rows)
            out << r.account + u":"_s + r.debit.toSql() + u":"_s + r.credit.toSql();
        return out.join(u", "_s);
    };
    struct Case {
        const char *name;
        double gtAvg, nilai;
        const char *rows;
    };
    // A negative value is not written as a negative amount but as a positive one on the other
    // side: with -50, account 111 gets a debit of 50 instead of a credit, and 411 a credit of 50.
    const Case cases[] = {
        {"cost and value", 3500, 5700, "511:0:3500, 111:0:5700, 114:3500:0, 411:5700:0"},
        {"no cost: two rows", 0, 5700, "111:0:5700, 411:5700:0"},
        {"a negative value changes sides", 100, -50, "511:0:100, 111:50:0, 114:100:0, 411:0:50"},
        {"nothing", 0, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(returnJournal(rp(c.gtAvg), rp(c.nilai), accounts)), QString::fromUtf8(c.rows)) << c.name;
}

// Runs the return functions against a database seeded with one sale. save() and remove() answer
// the questions without a dialog and record them; state(), headerOf(), journal() and saved() read
// the outcome back as short strings, so that one comparison covers several tables.
class ReturnStoreTest : public testsupport::MasterFormTest {
protected:
    ReturnStoreTest() : MasterFormTest(u"posretur"_s) {}

    // Opening stock is 30 soaps and 10 brushes; less the sale's 10 and 2 that leaves the 20 and 8
    // which the tests start from. The soap's HargaAvg is 999 on the item but 700 on the sale line,
    // so a cost taken from the wrong place shows in the results.
    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_retjualr_m; DELETE FROM tr_retjualr_d;"
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tm_posting; DELETE FROM userlog; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg;"
            u"DELETE FROM tm_barang; DELETE FROM mperkiraan WHERE Tahun IN (2025, 2026);"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaRetail, HargaAvg, JenisBrg) VALUES"
            u" ('BRG0001', 'Sabun', 'PCS', 'GD1', 1200, 999, 'Barang'),"
            u" ('BRG0002', 'Sikat', 'PCS', 'GD1', 5000, 3000, 'Barang');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 30, 700), ('BRG0002', 'Sikat', 'GD1', 'PCS', 1, 10, 3000);"
            // A stored sale: 10 soaps and 2 brushes, 22 000, less 2 200, plus 1 100.
            u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Alamat, Kota, DiscRp, Tambahan, Nilai,"
            u" kasir) VALUES ('JR', 'S0000001', '2025-03-10', 'Budi', 'Jl. Mawar', 'Bandung', 2200, 1100, 20900, 'KASIR1');"
            u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml, Satuan,"
            u" Konv, HargaAvg, total) VALUES"
            u" ('JR', 'S0000001', 1, 'BRG0001', 'GD1', 'Sabun', 1200, 0, 10, 'PCS', 1, 700, 12000),"
            u" ('JR', 'S0000001', 2, 'BRG0002', 'GD1', 'Sikat', 5000, 0, 2, 'PCS', 1, 3000, 10000);"_s);
        // Accounts are kept per year. QString::arg replaces each %1 in the text, so one call fills
        // the year into all four rows. Only the four accounts that settings() names are created.
        for (int year : {2025, 2026})
            branch->exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES"
                         u" (%1, '111', 'Kas'), (%1, '114', 'Persediaan'), (%1, '411', 'Penjualan'), (%1, '511', 'Hpp')"_s
                             .arg(year));
    }

    // The base SetUp has to be called explicitly, as GoogleTest runs only the override. The clock
    // is set to the same day that newReturn() uses as its return date.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"ADMIN"_s;
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // The functions under test work on this connection of dm(), while the tests seed and alter
    // rows through branch.
    db::Connection &conn() { return dm().dbMydac; }

    static ReturnSettings settings(bool edit = false, bool autojurnal = true)
    {
        ReturnSettings s;
        s.editMode = edit;
        s.autojurnal = autojurnal;
        s.userName = u"Admin"_s;
        // Same order as in the ReturnJournal test: the third and sixth accounts, 412 and 421
        // there, stay empty here, and the journals expected below have no row for them.
        s.accounts = {u"511"_s, u"111"_s, QString(), u"114"_s, u"411"_s, QString()};
        return s;
    }

    // An empty number stands for a return not stored yet; the save fills NoRetJ in the header it
    // is given, and later steps read it from there. Discount, surcharge and value are left unset
    // on purpose, because the save works them out from the lines and the sale.
    static ReturnHeader newReturn(const QString &number = {})
    {
        ReturnHeader h;
        h.TransRetJ = u"RR"_s;
        h.NoRetJ = number;
        h.TglRetJ = QDate(2025, 3, 14);
        h.NamaCust = u"Budi"_s;
        h.TransJual = u"JR"_s;
        h.NoJual = u"S0000001"_s;
        h.ExRate = rp(1);
        h.Kasir = u"KASIR1"_s;
        return h;
    }

    // The sale's lines as a new return offers them, with these quantities.
    std::vector<ReturnLine> offered(std::initializer_list<double> jml)
    {
        std::vector<ReturnLine> lines = saleLinesToReturn(conn(), u"JR"_s, u"S0000001"_s);
        std::vector<ReturnLine> out;
        auto q = jml.begin();
        for (ReturnLine &l : lines) {
            if (q == jml.end())
                break;
            l.Jml = *q++;
            if (l.Jml != 0)
                out.push_back(l);
        }
        return out;
    }

    // The header is passed by reference so that the caller sees the number the save assigns; the
    // lines are a copy and the caller's own list stays as it was. The callback stands in for the
    // dialog: it records the question and gives the fixed answer.
    ReturnSaveResult save(ReturnHeader &h, std::vector<ReturnLine> lines, const ReturnSettings &s, bool answer = true)
    {
        return saveReturn(conn(), h, std::move(lines), s, [answer, this](const QString &q) {
            m_questions << q;
            return answer;
        });
    }
    // Item 0 asks for the whole return to be deleted, any other number for that one line.
    DeleteResult remove(const QString &number, int item, bool answer = true)
    {
        return deleteReturn(conn(), u"RR"_s, number, item, settings(true), [answer, this](const QString &q) {
            m_questions << q;
            return answer;
        });
    }

    // Stock of both items and the Diretur of both sale lines.
    QString state()
    {
        // GROUP_CONCAT leaves out NULL values, so without IFNULL a line never returned would
        // vanish and the other line's figure would move into its place. CONCAT_WS also skips NULL:
        // once the sale has no lines, the Diretur part drops out and only the two stock figures
        // remain, as in "30 10".
        return value(u"SELECT CONCAT_WS(' ', (SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG0001'),"
                     u" (SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg='BRG0002'),"
                     u" (SELECT GROUP_CONCAT(ROUND(IFNULL(Diretur,0), 2) ORDER BY ItemJual SEPARATOR ' ') FROM tr_jualr_d))"_s);
    }
    QString headerOf(const QString &number)
    {
        return value(u"SELECT CONCAT_WS('|', ROUND(DiscRp, 2), ROUND(Tambahan, 2), ROUND(Nilai, 2)) FROM tr_retjualr_m"
                     u" WHERE NoRetJ=:no"_s,
                     {{u"no"_s, number}});
    }
    QString journal(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='RR' AND m.Nobukti_Rtl=:no"_s, {{u"no"_s, number}});
        if (found.empty() || found.front().lines.empty())
            return u"<none>"_s;
        const testsupport::Journal &j = found.front();
        return j.rows(u"{row}:{account}:{debit}:{credit}"_s) + u'|' + j.balance();
    }
    // Counts rows only. The userlog count makes a refused or declined save fail the comparison if
    // it still logged something; a changed quantity does not show here, which is why the tests add
    // state() to it.
    QString saved()
    {
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_retjualr_m), '/', (SELECT COUNT(*) FROM tr_retjualr_d), '/',"
                     u" (SELECT COUNT(*) FROM tjurnal_m), '/', (SELECT COUNT(*) FROM userlog))"_s);
    }

    // Grows with each question across saves and deletes, so a test clears it before it compares
    // the questions of a later step.
    QStringList m_questions;
};

// Return X1 already took 4 of the 10 soaps and both brushes. The offer is therefore 6 soaps, and
// the brush line is still listed but with a quantity of 0. The cost is the sale line's 700, not
// the item's 999.
TEST_F(ReturnStoreTest, ANewReturnOffersWhatIsLeftOfEachLineAtTheSaleLinesFigures)
{
    branch->exec(u"INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, TransJual, NoJual) VALUES"
                 u" ('RR', 'X1', '2025-03-11', 'JR', 'S0000001');"
                 u"INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd,"
                 u" Jml, Konv) VALUES ('RR', 'X1', 1, 'JR', 'S0000001', 1, 'BRG0001', 'GD1', 4, 1),"
                 u" ('RR', 'X1', 2, 'JR', 'S0000001', 2, 'BRG0002', 'GD1', 2, 1)"_s);
    struct Case {
        int itemJual;
        const char *lines; // item jual:code:quantity=limit:price:cost
    };
    // Item 0 lists all lines of the sale, another number only that line. The quantity offered
    // starts out equal to the limit.
    const Case cases[] = {
        {0, "1:BRG0001:6=6:1200:700, 2:BRG0002:0=0:5000:3000"},
        {2, "2:BRG0002:0=0:5000:3000"},
    };
    for (const Case &c : cases) {
        QStringList out;
        for (const ReturnLine &l : saleLinesToReturn(conn(), u"JR"_s, u"S0000001"_s, c.itemJual))
            out << u"%1:%2:%3=%4:%5:%6"_s.arg(l.ItemJual).arg(l.KodeBrg).arg(l.Jml).arg(l.Jmlx).arg(l.Harga.toSql(),
                                                                                                    l.HargaAvg.toSql());
        EXPECT_EQ(out.join(u", "_s), QString::fromUtf8(c.lines)) << c.itemJual;
    }
}

TEST_F(ReturnStoreTest, SavingAPartialReturnMovesStockRaisesDireturAndWritesItsShareAndJournal)
{
    EXPECT_EQ(state(), u"20 8 0.00 0.00"_s);
    ReturnHeader h = newReturn();
    const ReturnSaveResult r = save(h, offered({5}), settings());
    ASSERT_EQ(r.outcome, ReturnSaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(m_questions, QStringList{u"Simpan Data Baru ..?"_s});
    EXPECT_FALSE(r.noRetJ.isEmpty());
    EXPECT_EQ(state(), u"25 8 5.00 0.00"_s);
    // 6 000 of 22 000 back: 600 of the discount, 300 of the surcharge.
    EXPECT_EQ(headerOf(r.noRetJ), u"600.00|300.00|5700.00"_s);
    // Cost is 5 x 700 = 3500. The value of 5700 is 6000 less the 600 discount share plus the 300
    // surcharge share.
    EXPECT_EQ(journal(r.noRetJ), u"1:511:0:3500,2:111:0:5700,3:114:3500:0,4:411:5700:0|seimbang"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(log) FROM userlog"_s),
              u"Transaksi Retur Penjualan Retail Baru (NoRetur="_s + r.noRetJ + u")"_s);

    // Reopened, the line costs what the sale line cost, not the item's
    // current average.
    const std::vector<ReturnLine> stored = storedReturnLines(conn(), u"RR"_s, r.noRetJ);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].HargaAvg, rp(700));
    EXPECT_EQ(stored[0].Jmlx, 5);

    // Edited: another quantity and a second line; the journal follows.
    ReturnHeader e = newReturn(r.noRetJ);
    std::vector<ReturnLine> lines = stored;
    lines[0].Jml = 2;
    // offered() drops the soap line because of its 0, so more[0] is the brush line, sale item 2.
    std::vector<ReturnLine> more = offered({0, 1});
    lines.push_back(more[0]);
    m_questions.clear();
    ASSERT_EQ(save(e, lines, settings(true)).outcome, ReturnSaveResult::Saved);
    EXPECT_EQ(m_questions, QStringList{u"Simpan Edit Data No : JR S0000001 ..?"_s});
    // An edit replaces the earlier effect instead of adding to it: the soap stock is 20 + 2 = 22,
    // not 25 + 2, and Diretur falls from 5 to 2. The brushes go from 8 to 9.
    EXPECT_EQ(state(), u"22 9 2.00 1.00"_s);
    // 7 400 of 22 000.
    EXPECT_EQ(headerOf(r.noRetJ), u"740.00|370.00|7030.00"_s);
    // Cost is now 2 x 700 + 1 x 3000 = 4400, and the value is 7400 - 740 + 370 = 7030. The journal
    // still has four rows, so the old ones were replaced.
    EXPECT_EQ(journal(r.noRetJ), u"1:511:0:4400,2:111:0:7030,3:114:4400:0,4:411:7030:0|seimbang"_s);

    // "No" keeps everything as it is.
    const QString before = saved() + state() + journal(r.noRetJ);
    lines[0].Jml = 1;
    EXPECT_EQ(save(e, lines, settings(true), false).outcome, ReturnSaveResult::Declined);
    EXPECT_EQ(saved() + state() + journal(r.noRetJ), before);
}

// With 8 of 10 soaps returned, 2 are left. The limit is checked by the save itself, so it holds
// also for lines that did not come from the offer, and a refusal leaves rows, stock and Diretur as
// they were.
TEST_F(ReturnStoreTest, NoReturnTakesMoreThanIsLeftInAnyMode)
{
    ReturnHeader first = newReturn();
    ASSERT_EQ(save(first, offered({8}), settings()).outcome, ReturnSaveResult::Saved);
    const QString before = saved() + state();

    struct Case {
        const char *name;
        bool edit;
        QString number;
        int itemJual;
        QString kodeBrg;
        double jml;
        const char *message;
    };
    const Case cases[] = {
        {"a new return above what is left", false, {}, 1, u"BRG0001"_s, 3, "Kode Barang : BRG0001, Item Jual : 1, "
                                                                         "Jumlah Retur Melebihi Sisa Yang Belum Diretur "
                                                                         "(2.00) Penjualan No : JR-S0000001 ..!"},
        {"an edited return above what is left", true, u"RZ"_s, 1, u"BRG0001"_s, 2.5, "Kode Barang : BRG0001, Item Jual : 1, "
                                                                         "Jumlah Retur Melebihi Sisa Yang Belum Diretur "
                                                                         "(2.00) Penjualan No : JR-S0000001 ..!"},
        {"a line the sale does not have", true, u"RZ"_s, 7, u"BRG0001"_s, 1,
         "Kode Barang : BRG0001, Item Jual : 7 Tidak Ada Di Penjualan No : JR-S0000001 ..!"},
        {"another item than the sale line's", true, u"RZ"_s, 2, u"BRG0001"_s, 1,
         "Kode Barang : BRG0001, Item Jual : 2 Tidak Ada Di Penjualan No : JR-S0000001 ..!"},
    };
    for (const Case &c : cases) {
        ReturnHeader h = newReturn(c.number);
        // Each case starts from the valid soap line and overwrites only item number, code and
        // quantity, so the refusal can come from nothing else.
        std::vector<ReturnLine> lines = saleLinesToReturn(conn(), u"JR"_s, u"S0000001"_s, 1);
        lines[0].ItemJual = c.itemJual;
        lines[0].KodeBrg = c.kodeBrg;
        lines[0].Jml = c.jml;
        const ReturnSaveResult r = save(h, lines, settings(c.edit));
        EXPECT_EQ(r.outcome, ReturnSaveResult::Refused) << c.name;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(saved() + state(), before) << c.name;
    }
    // The stored return itself may keep its 8 (its own quantity counts as left).
    std::vector<ReturnLine> own = storedReturnLines(conn(), u"RR"_s, first.NoRetJ);
    ReturnHeader again = newReturn(first.NoRetJ);
    // 2 left plus the return's own 8 make 10, the most this return may hold.
    own[0].Jml = 10;
    EXPECT_EQ(save(again, own, settings(true)).outcome, ReturnSaveResult::Saved);
    EXPECT_EQ(state(), u"30 8 10.00 0.00"_s);
}

TEST_F(ReturnStoreTest, ASecondReturnSavedAtTheSameMomentCannotTakeTheSamePieces)
{
    // Another desk has stored 6 of the 10 soaps and not yet committed.
    db::Connection other(branch->params());
    // Keeps the inserts below in an open transaction, so that their locks last until the COMMIT.
    other.exec(u"SET autocommit=0"_s);
    other.exec(u"INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, TransJual, NoJual) VALUES"
               u" ('RR', 'DESK2', '2025-03-14', 'JR', 'S0000001')"_s);
    other.exec(u"INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd,"
               u" Harga, Jml, Konv) VALUES ('RR', 'DESK2', 1, 'JR', 'S0000001', 1, 'BRG0001', 'GD1', 1200, 6, 1)"_s);

    // This desk read 10 left before; its save waits for the sale line and
    // then finds only 4.
    std::vector<ReturnLine> lines = offered({6});
    ReturnHeader h = newReturn();
    ReturnSaveResult result;
    // The save runs in its own thread because it may block on the other desk's locks. On this
    // thread the COMMIT that releases them could never be sent.
    std::thread desk([&] { result = save(h, lines, settings()); });
    // It does not matter whether the save already waits when this arrives: in both orders it finds
    // 6 of 10 taken and refuses.
    other.exec(u"COMMIT"_s);
    // The result and the connection are used by the thread until here, so nothing may read them
    // before the join.
    desk.join();
    EXPECT_EQ(result.outcome, ReturnSaveResult::Refused);
    EXPECT_TRUE(result.message.contains(u"(4.00)"_s)) << result.message.toStdString();
    // Only the other desk's 6 pieces count: 20 + 6 = 26 in stock and a Diretur of 6.
    EXPECT_EQ(state(), u"26 8 6.00 0.00"_s);
}

TEST_F(ReturnStoreTest, DeletesFollowTheLinesAndAPostedJournalOrClosedPeriodRefuses)
{
    ReturnHeader h = newReturn();
    const ReturnSaveResult r = save(h, offered({5, 1}), settings());
    ASSERT_EQ(r.outcome, ReturnSaveResult::Saved);
    const QString no = r.noRetJ;
    EXPECT_EQ(state(), u"25 9 5.00 1.00"_s);

    // A posted journal refuses saves and deletes; nothing changes.
    branch->exec(u"UPDATE tjurnal_m SET Pst=1"_s);
    const QString before = saved() + state() + journal(no);
    ReturnHeader e = newReturn(no);
    std::vector<ReturnLine> lines = storedReturnLines(conn(), u"RR"_s, no);
    ReturnSaveResult refused = save(e, lines, settings(true));
    EXPECT_EQ(refused.outcome, ReturnSaveResult::Refused);
    EXPECT_EQ(refused.message, u"No Retur Penjualan : RR-"_s + no
                                   + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s);
    DeleteResult d = remove(no, 1);
    EXPECT_EQ(d.outcome, DeleteResult::Refused);
    EXPECT_EQ(d.message, u"No Retur Penjualan : RR-"_s + no + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s);
    EXPECT_EQ(saved() + state() + journal(no), before);
    // Lifts the first obstacle so that the next refusal can come only from the closed period.
    branch->exec(u"UPDATE tjurnal_m SET Pst=0"_s);

    // A closed period refuses the delete.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    // A closed period arrives as a thrown db::Error, unlike the posted journal, which gives a
    // Refused outcome with a message. A caller has to handle both.
    EXPECT_THROW(remove(no, 1), db::Error);
    EXPECT_EQ(saved() + state() + journal(no), before);
    branch->exec(u"DELETE FROM tm_posting"_s);

    // A line goes: stock, Diretur, the stored totals and the journal follow.
    m_questions.clear();
    // With the brush gone, 6000 of 22000 remain, so the header returns to 600, 300 and 5700
    // although only a line was deleted: the delete recomputes the stored totals and rewrites the
    // journal.
    EXPECT_EQ(remove(no, 2).outcome, DeleteResult::Deleted);
    EXPECT_EQ(m_questions, QStringList{u"Yakin Hapus Detil Retur Penjualan, No Retur Penjualan : '"_s + no
                                       + u"', No Item Retur : '2'..?"_s});
    EXPECT_EQ(state(), u"25 8 5.00 0.00"_s);
    EXPECT_EQ(headerOf(no), u"600.00|300.00|5700.00"_s);
    EXPECT_EQ(journal(no), u"1:511:0:3500,2:111:0:5700,3:114:3500:0,4:411:5700:0|seimbang"_s);
    // Cancel keeps the line.
    EXPECT_EQ(remove(no, 1, false).outcome, DeleteResult::Declined);
    EXPECT_EQ(state(), u"25 8 5.00 0.00"_s);
    // Deleting the last line leaves the header in place; it needs its own delete with item 0.
    EXPECT_EQ(remove(no, 1).outcome, DeleteResult::Deleted);
    EXPECT_EQ(state(), u"20 8 0.00 0.00"_s);
    // The header goes last and takes its journal.
    m_questions.clear();
    EXPECT_EQ(remove(no, 0).outcome, DeleteResult::Deleted);
    EXPECT_EQ(m_questions, QStringList{u"Yakin Hapus Transaksi Retur Penjualan, No Retur Penjualan : '"_s + no + u"'..?"_s});
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_retjualr_m), '/', (SELECT COUNT(*) FROM tjurnal_m))"_s),
              u"0/0"_s);

    // A closed period refuses a new return's date.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-03-31', 'Ya')"_s);
    // The return is dated 14 March, inside the period closed up to 31 March. Nothing of it may
    // stay behind, hence the count of 0.
    ReturnHeader late = newReturn();
    EXPECT_THROW(save(late, offered({1}), settings()), db::Error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_retjualr_m"_s), u"0"_s);
}

TEST_F(ReturnStoreTest, TheCashDeskRefusesToDeleteOrRenumberAReturnedSaleLine)
{
    ReturnHeader h = newReturn();
    const ReturnSaveResult r = save(h, offered({0, 1}), settings());
    ASSERT_EQ(r.outcome, ReturnSaveResult::Saved);
    const QString refusal = u"Item Jual : 2, No Penjualan : S0000001 Sudah Diretur Di No Retur : RR-"_s + r.noRetJ
                            + u", Tidak Dapat Dihapus atau Diubah ..!"_s;
    EXPECT_EQ(saleLineReturnRefusal(conn(), u"JR"_s, u"S0000001"_s, 2), refusal);
    EXPECT_EQ(saleLineReturnRefusal(conn(), u"JR"_s, u"S0000001"_s, 1), QString());

    SaleSettings s;
    s.editMode = true;
    s.userId = u"KASIR1"_s;
    // The callback agrees to whatever is asked, so the delete can fail only by the refusal, not by
    // a declined question.
    const DeleteResult d = deleteStored(conn(), u"JR"_s, u"S0000001"_s, 2, u"BRG0002"_s, s, [](const QString &) { return true; });
    EXPECT_EQ(d.outcome, DeleteResult::Refused);
    EXPECT_EQ(d.message, refusal);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_d"_s), u"2"_s);

    // Line 1 goes from the grid: the save would renumber line 2 to 1.
    SaleHeader sale;
    sale.TransRetail = u"JR"_s;
    sale.NoJualR = u"S0000001"_s;
    sale.TglJual = QDate(2025, 3, 10);
    SaleLine l;
    l.ItemJual = 2;
    l.KodeBrg = u"BRG0002"_s;
    l.KodeGd = u"GD1"_s;
    l.Satuan = u"PCS"_s;
    l.Konv = 1;
    l.Jml = 2;
    l.Harga = rp(5000);
    const SaveResult saved = saveSale(conn(), sale, {l}, s, [](const QString &) { return true; });
    EXPECT_EQ(saved.outcome, SaveResult::Refused);
    EXPECT_EQ(saved.message, refusal);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ItemJual ORDER BY ItemJual) FROM tr_jualr_d"_s), u"1,2"_s);
}

// The cash desk's and the retail return's saves and deletes put their
// questions before they lock the items or open their transaction: another
// desk that locks the items while a question is open (waiting at most a
// second) gets them.
TEST_F(ReturnStoreTest, AnotherDeskGetsTheItemsWhileAQuestionIsOpen)
{
    // Opens the real dialog, unlike save() and remove(), because the other desk has to act while a
    // box is showing.
    const Confirm box = [](const QString &q) { return ui::Dialogs::confirm(q); };
    SaleSettings desk;
    desk.userId = u"KASIR1"_s;
    const auto cashDesk = [desk](bool edit) {
        SaleSettings s = desk;
        s.editMode = edit;
        return s;
    };
    const auto storedReturn = [&] {
        ReturnHeader h = newReturn();
        EXPECT_EQ(save(h, offered({1}), settings()).outcome, ReturnSaveResult::Saved);
        return h.NoRetJ;
    };
    // The cases share one database state and run in this order without a reset, so each must leave
    // enough stock and returnable pieces for those after it.
    const struct {
        const char *name;
        std::function<bool()> run; // true when it was saved or deleted
    } cases[] = {
        {"cash desk, new",
         [&] {
             SaleHeader h;
             h.TransRetail = u"JR"_s;
             h.TglJual = QDate(2025, 3, 14);
             std::vector<SaleLine> lines = JualRD().loadAll(conn(), {u"JR"_s, u"S0000001"_s});
             // Clearing the item numbers, with NoJualR left empty above, turns the loaded lines
             // into those of a new sale.
             for (SaleLine &l : lines)
                 l.ItemJual = 0;
             return saveSale(conn(), h, lines, cashDesk(false), box).outcome == SaveResult::Saved;
         }},
        {"cash desk, edit",
         [&] {
             SaleHeader h;
             EXPECT_TRUE(JualRM().load(conn(), {u"JR"_s, u"S0000001"_s}, h));
             const std::vector<SaleLine> lines = JualRD().loadAll(conn(), {u"JR"_s, u"S0000001"_s});
             return saveSale(conn(), h, lines, cashDesk(true), box).outcome == SaveResult::Saved;
         }},
        {"retail return, new",
         [&] {
             ReturnHeader h = newReturn();
             return saveReturn(conn(), h, offered({1}), settings(), box).outcome == ReturnSaveResult::Saved;
         }},
        {"retail return, edit",
         [&] {
             const QString no = storedReturn();
             ReturnHeader h;
             EXPECT_TRUE(RetJualRM().load(conn(), {u"RR"_s, no}, h));
             return saveReturn(conn(), h, storedReturnLines(conn(), u"RR"_s, no), settings(true), box).outcome
                    == ReturnSaveResult::Saved;
         }},
        {"retail return, a line deleted",
         [&] {
             // storedReturn() is an argument, so its save has finished before deleteReturn starts
             // and asks.
             return deleteReturn(conn(), u"RR"_s, storedReturn(), 1, settings(true), box).outcome
                    == DeleteResult::Deleted;
         }},
        {"cash desk, a line deleted",
         [&] {
             return deleteStored(conn(), u"JR"_s, u"S0000001"_s, 2, u"BRG0002"_s, cashDesk(true), box).outcome
                    == DeleteResult::Deleted;
         }},
    };
    const app::SharedRows rows{{}, {}, {}, {u"BRG0001"_s, u"BRG0002"_s}, {}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        const QStringList otherDesk = lockWhileAsked(rows, 1, [&] { done = c.run(); });
        EXPECT_TRUE(done);
        // One entry is expected, for the single question, and it is empty: the other desk got its
        // locks without an error.
        EXPECT_EQ(otherDesk, QStringList{QString()});
    }
}

// What a question names is read again once the save holds its rows: a sale
// that another desk deleted while the cash desk's "Simpan Edit Data" was
// open is not stored again.
TEST_F(ReturnStoreTest, ASaleDeletedWhileItsEditIsAskedIsNotStoredAgain)
{
    SaleSettings s;
    s.editMode = true;
    s.userId = u"KASIR1"_s;
    SaleHeader h;
    ASSERT_TRUE(JualRM().load(conn(), {u"JR"_s, u"S0000001"_s}, h));
    // Header and lines are read before the other desk acts, so the save below works from data that
    // is out of date by the time the question is answered.
    const std::vector<SaleLine> lines = JualRD().loadAll(conn(), {u"JR"_s, u"S0000001"_s});
    // Set before the save, since the save does not return until its box is answered. The deletes
    // use another connection and can succeed only because the waiting save holds no locks on the
    // sale.
    onBoxShown([&] {
        // The other desk deletes both lines, then the sale.
        const std::unique_ptr<db::Connection> desk = anotherDesk();
        for (const auto &[item, kode] : {std::pair{1, u"BRG0001"_s}, {2, u"BRG0002"_s}, {0, QString()}})
            EXPECT_EQ(deleteStored(*desk, u"JR"_s, u"S0000001"_s, item, kode, s, [](const QString &) { return true; })
                          .outcome,
                      DeleteResult::Deleted);
    });
    answerYes(); // "Simpan Edit Data No : JR S0000001 ..?"
    const SaveResult r = saveSale(conn(), h, lines, s, [](const QString &q) { return ui::Dialogs::confirm(q); });
    // The callback refers to local variables and would run the deletes again at the next box, so
    // it is removed as soon as the save is back.
    onBoxShown({});
    EXPECT_EQ(r.outcome, SaveResult::Refused);
    EXPECT_EQ(r.message,
              u"No Penjualan : JR-S0000001 Telah Diubah Di PC Lain, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s);
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualr_m), '/', (SELECT COUNT(*) FROM tr_jualr_d))"_s),
              u"0/0"_s);
    // The whole opening stock is back, and with no sale lines left the Diretur part is missing
    // from the string.
    EXPECT_EQ(state(), u"30 10"_s);
    // The refused save must also leave its transaction: with autocommit still off, later
    // statements on this shared connection would stay uncommitted.
    EXPECT_EQ(testsupport::scalar(conn(), u"SELECT @@autocommit"_s), u"1"_s);
}

} // namespace
