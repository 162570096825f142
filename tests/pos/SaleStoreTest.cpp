// The cash-desk save against the server: the autocommit bracket, the save's
// decisions, the stock check, the automatic journal, the deletes and the
// closed posting period. Whatever is refused or fails leaves nothing behind.

#include "pos/SaleStore.h"

#include "app/Dmodul.h"
#include "ledger/JournalWriter.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

using testsupport::rp;

// Runs saveSale and deleteStored on the data module's connection, while the test data is prepared
// and disturbed through branch. The helpers build sales with consistent figures and read the
// stored state back as short strings, so one comparison covers several tables.
class SaleStoreTest : public testsupport::MasterFormTest {
protected:
    SaleStoreTest() : MasterFormTest(u"possave"_s) {}

    void prepareBranch() override
    {
        // The tests count on these figures: BRG0001 opens with 30 pieces and a minimum of 5,
        // BRG0002 with 10. No statement here fills tm_stockbrg, yet the tests expect StockAkhir to
        // start at these opening balances.
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tm_posting; DELETE FROM userlog; DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg;"
            u"DELETE FROM tm_barang; DELETE FROM mperkiraan WHERE Tahun IN (2025, 2026);"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, Satuan1, Konv1, DefaultGdJual, HargaRetail, HargaGrosir,"
            u" HargaSet1, HargaAvg, HargaAvg1, StockMin, JenisBrg) VALUES"
            u" ('BRG0001', 'Sabun', 'PCS', 'LSN', 12, 'GD1', 1200, 1000, 13000, 700, 8400, 5, 'Barang'),"
            u" ('BRG0002', 'Sikat', 'PCS', '', 0, 'GD1', 5000, 4500, 0, 3000, 0, 0, 'Barang'),"
            u" ('SRV0001', 'Servis', 'JASA', '', 0, 'GD1', 50000, 50000, 0, 0, 0, 0, 'Service');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 30, 700), ('BRG0002', 'Sikat', 'GD1', 'PCS', 1, 10, 3000),"
            u" ('SRV0001', 'Servis', 'GD1', 'JASA', 1, 100, 0);"_s);
        // The chart of accounts is kept per year, and the save reports a missing account together
        // with its year, so each year gets the same seven codes.
        for (int year : {2025, 2026})
            branch->exec(u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES"
                         u" (%1, '111', 'Kas'), (%1, '112', 'Bank'), (%1, '114', 'Persediaan'), (%1, '411', 'Penjualan'),"
                         u" (%1, '412', 'Diskon'), (%1, '421', 'Lain'), (%1, '511', 'Hpp')"_s.arg(year));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"KASIR1"_s;
        dm().UserName = u"Kasir Satu"_s;
        // The clock is fixed because a sale saved under a drawn number stores it as entry time;
        // SaveDecisions expects exactly 2025-03-14 10:00:00.
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    db::Connection &conn() { return dm().dbMydac; }

    SaleSettings settings(bool edit = false, bool autojurnal = true)
    {
        // stockMinus and peringatanStock are left at their defaults; the tests that depend on them
        // set them. userId ends up as the sale's kasir, userName as the User of the journal.
        SaleSettings s;
        s.editMode = edit;
        s.autojurnal = autojurnal;
        s.userId = u"KASIR1"_s;
        s.userName = u"Kasir Satu"_s;
        // Filled by position, in the order cost, cash, discount, stock, sales, other income. The
        // expected journals below use these codes.
        s.accounts = {u"511"_s, u"111"_s, u"412"_s, u"114"_s, u"411"_s, u"421"_s};
        return s;
    }

    // An item of 0 marks a line that has no number yet; a line meant to replace a stored one must
    // carry the stored ItemJual. The unit is the base unit with factor 1, so Jml equals the pieces
    // taken from stock.
    static SaleLine line(const QString &kode, double jml, double harga, double disc, double avg, int item = 0)
    {
        SaleLine l;
        l.ItemJual = item;
        l.KodeBrg = kode;
        l.KodeGd = u"GD1"_s;
        l.NamaBrg = kode;
        l.Harga = rp(harga);
        l.Disc = rp(disc);
        // A price of zero gives 0 percent, which avoids a division by zero.
        l.DiscPersen = harga ? disc / harga * 100 : 0;
        l.Jml = jml;
        l.Satuan = u"PCS"_s;
        l.Konv = 1;
        l.HargaAvg = rp(avg);
        // The discount is per piece: 3 pieces at 1200 with 100 off give (1200 - 100) * 3 = 3300.
        l.Total = (rp(harga) - rp(disc)) * jml;
        return l;
    }

    // A header whose figures follow the lines.
    static SaleHeader header(const std::vector<SaleLine> &lines, const QDate &date = QDate(2025, 3, 14),
                             double card = 0, const QString &number = {})
    {
        SaleHeader h;
        h.TransRetail = u"JR"_s;
        h.NoJualR = number;
        h.TglJual = date;
        h.NamaCust = u"Umum"_s;
        // Nilai includes the services, and Service holds their share of it. Services are told by
        // the code prefix SRV, so a new service item in these tests needs that prefix.
        for (const SaleLine &l : lines) {
            h.Nilai += l.Total;
            h.GtAvg += l.HargaAvg * l.Jml;
            h.GtDiskon += l.Disc * l.Jml;
            if (l.KodeBrg.startsWith(u"SRV"_s))
                h.Service += l.Total;
        }
        h.BayarCard = rp(card);
        // Cash is whatever the card does not cover, so both payments always add up to Nilai. A
        // bank account is given only together with a card amount.
        h.BayarTunai = h.Nilai - h.BayarCard;
        h.BankPerkiraan = card ? u"112"_s : QString();
        return h;
    }

    SaveResult save(SaleHeader &h, const std::vector<SaleLine> &lines, const SaleSettings &s, bool answer = true)
    {
        // The callback stands in for the dialog: it records the question and returns the fixed
        // answer. m_questions keeps growing, so a test with several saves clears it before
        // comparing.
        return saveSale(conn(), h, lines, s, [answer, this](const QString &q) {
            m_questions << q;
            return answer;
        });
    }

    // What the server holds of sales, journals and audit rows: empty after a
    // refusal or a failure.
    QString leftBehind()
    {
        // The counts are sales, sale lines, journals, journal rows and audit rows, in that order.
        // Including userlog shows that the audit rows are undone with the sale.
        return value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_jualr_m), '/', (SELECT COUNT(*) FROM tr_jualr_d), '/',"
                     u" (SELECT COUNT(*) FROM tjurnal_m), '/', (SELECT COUNT(*) FROM tjurnal_d), '/',"
                     u" (SELECT COUNT(*) FROM userlog))"_s);
    }
    QString stock(const QString &kode) { return value(u"SELECT ROUND(StockAkhir) FROM tm_stockbrg WHERE KodeBrg=:k"_s, {{u"k"_s, kode}}); }
    // The setting belongs to a server session, so it has to be read on the same connection the
    // store uses; another one would show its own value.
    QString autocommit() { return testsupport::scalar(conn(), u"SELECT @@autocommit"_s); }

    // The journal of a sale: "date|row:account:debit:credit,..." and whether it balances.
    QString journal(const QString &number)
    {
        const auto found = testsupport::journals(*branch, u"m.Sandi_Trans_Id='JR' AND m.Nobukti_Rtl=:no"_s, {{u"no"_s, number}});
        if (found.empty() || found.front().lines.empty())
            return u"<none>"_s;
        const testsupport::Journal &j = found.front();
        return j.date + u'|' + j.rows(u"{row}:{account}:{debit}:{credit}"_s) + u'|' + j.balance();
    }

    QStringList m_questions;
};

TEST_F(SaleStoreTest, TheBracketIsClosedOnEveryWayOut)
{
    // The same row is inserted on each way out, so a single count at the end tells whether one of
    // them was kept.
    const QString insert = u"INSERT INTO tr_jualr_m (TransRetail, NoJualR) VALUES ('JR', 'B1')"_s;
    {
        // The inner scope ends the bracket's life before autocommit is read again, so the check
        // after it sees the state the destructor left.
        db::AutocommitBracket bracket(conn());
        EXPECT_EQ(autocommit(), u"0"_s);
        conn().exec(insert);
        bracket.commit();
        EXPECT_FALSE(bracket.isOpen());
    }
    EXPECT_EQ(autocommit(), u"1"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"1"_s);

    // The committed row is removed, so the final count of 0 speaks for the three uncommitted ways
    // out that follow.
    branch->exec(u"DELETE FROM tr_jualr_m"_s);
    {
        db::AutocommitBracket bracket(conn());
        conn().exec(insert);
        bracket.rollback();
    }
    EXPECT_EQ(autocommit(), u"1"_s);
    try {
        db::AutocommitBracket bracket(conn());
        conn().exec(insert);
        // An exception unrelated to the database passes through the bracket, so the cleanup has to
        // come from its destructor and cannot depend on catching db::Error.
        throw std::runtime_error("weg");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(autocommit(), u"1"_s);
    try {
        db::AutocommitBracket bracket(conn());
        conn().exec(insert);
        // The insert before this one succeeds and the table named here does not exist, so the
        // server fails in the middle of the bracket with work already pending.
        conn().exec(u"INSERT INTO tabel_yang_tidak_ada VALUES (1)"_s);
        ADD_FAILURE() << "no error";
    } catch (const db::Error &) {
    }
    EXPECT_EQ(autocommit(), u"1"_s);
    // Switching autocommit back on commits an open transaction on the server. The rollback must
    // therefore come first, or the abandoned inserts would show up here.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"0"_s);
    EXPECT_FALSE(conn().inTransaction());

    // Not inside another transaction.
    {
        db::AutocommitBracket outer(conn());
        // The inner constructor throws, so no inner destructor runs. The outer bracket stays in
        // charge and still restores autocommit when it ends.
        EXPECT_THROW(db::AutocommitBracket inner(conn()), db::Error);
    }
    EXPECT_EQ(autocommit(), u"1"_s);
}

TEST_F(SaleStoreTest, TheInputChecksStopBeforeAnythingIsSent)
{
    struct Case {
        const char *name;
        bool edit;
        QDate date;
        QString number;
        std::vector<SaleLine> lines;
        QString message;
        SaveResult::Focus focus;
    };
    SaleLine noUnit = line(u"BRG0001"_s, 1, 1200, 0, 700);
    // A single space must count as no unit, just as an empty text would.
    noUnit.Satuan = u" "_s;
    SaleLine noKonv = line(u"BRG0001"_s, 1, 1200, 0, 700);
    noKonv.Konv = 0;
    const std::vector<SaleLine> one{line(u"BRG0001"_s, 1, 1200, 0, 700)};
    // Each case breaks one condition. Faults in a line return no focus target, while the others
    // name the control to go to: date, number or grid.
    const Case cases[] = {
        {"no date", false, QDate(), {}, one, u"Tanggal tidak boleh kosong!"_s, SaveResult::Focus::Date},
        {"no unit", false, QDate(2025, 3, 14), {}, {noUnit},
         u"Satuan untuk kode barang: BRG0001 belum diisi\rPenyimpanan dibatalkan"_s, SaveResult::Focus::None},
        {"no factor", false, QDate(2025, 3, 14), {}, {noKonv},
         u"Konversi satuan PCS kode barang BRG0001 di Master Barang belum diisi\rPenyimpanan dibatalkan"_s,
         SaveResult::Focus::None},
        {"edit without number", true, QDate(2025, 3, 14), {}, one, u"Pengisian Data Tidak Lengkap* ..!"_s,
         SaveResult::Focus::Number},
        {"no lines", false, QDate(2025, 3, 14), {}, {},
         u"Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!"_s, SaveResult::Focus::Grid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleHeader h = header(c.lines, c.date, 0, c.number);
        const SaveResult r = save(h, c.lines, settings(c.edit));
        // Invalid is the outcome for input that stops before the user is asked; Refused is used
        // for sales stopped later, by stock, journal or account checks.
        EXPECT_EQ(r.outcome, SaveResult::Invalid);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    // No question may appear for input that cannot be saved, and not even an audit row is written.
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(leftBehind(), u"0/0/0/0/0"_s);
}

TEST_F(SaleStoreTest, SaveDecisions)
{
    // A stored sale JR/25000077 of one line, adjusted by the batch columns.
    // Typed by hand: a save stores an entry time only under a drawn number, never under a chosen one.
    branch->exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglEntry, NamaCust, Nilai, BayarTunai, kasir,"
                 u" NilaiPeny) VALUES ('JR', '25000077', '2025-03-14', '2025-03-14 08:00:00', 'Lama', 1200, 2000,"
                 u" 'KASIR0', 999);"
                 u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Jml, Konv, Satuan, Harga,"
                 u" Total, HargaPeny, JmlPeny) VALUES ('JR', '25000077', 1, 'BRG0001', 'GD1', 1, 1, 'PCS', 1200, 1200,"
                 u" 1100, 1)"_s);
    struct Case {
        const char *name;
        bool edit;
        QString number;
        bool answer;
        QString question;
        SaveResult::Outcome outcome;
        // "number|entry time set|kasir|customer|lines|NilaiPeny|HargaPeny:JmlPeny"
        QString stored;
    };
    // The cases share one database and run in order. The edit flag alone does not make an update:
    // 25009999 is not stored, so it is saved as new, with KASIR1 as cashier. The 999 and 1100:1
    // must survive an edit, which deleting and inserting the rows again would lose.
    const Case cases[] = {
        {"new sale, No", false, {}, false, u"Simpan Data Baru ..?"_s, SaveResult::Declined, {}},
        {"edit of a stored sale, No", true, u"25000077"_s, false, u"Simpan Edit Data No : JR 25000077 ..?"_s,
         SaveResult::Declined, u"25000077|1|KASIR0|Lama|1|999|1100:1"_s},
        {"edit of a stored sale, Yes", true, u"25000077"_s, true, u"Simpan Edit Data No : JR 25000077 ..?"_s,
         SaveResult::Saved, u"25000077|1|KASIR0|Umum|2|999|1100:1"_s},
        {"edit under a number not stored", true, u"25009999"_s, true, u"Simpan Data Baru No : JR 25009999 ..?"_s,
         SaveResult::Saved, u"25009999|0|KASIR1|Umum|2|<null>|<null>:<null>"_s},
        {"new sale, Yes", false, {}, true, u"Simpan Data Baru ..?"_s, SaveResult::Saved, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_questions.clear();
        // The first line carries number 1 and so meets the stored line; the second has none and is
        // added. Hence the 2 lines after the edit.
        const std::vector<SaleLine> lines{line(u"BRG0001"_s, 1, 1200, 0, 700, 1), line(u"BRG0002"_s, 1, 5000, 0, 3000)};
        SaleHeader h = header(lines, QDate(2025, 3, 14), 0, c.number);
        h.Kasir = u"KASIR0"_s; // as loaded; a sale saved as new takes the user's
        // The automatic journal is switched off, so only the decisions on the sale itself are
        // tested.
        const SaveResult r = save(h, lines, settings(c.edit, false), c.answer);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(m_questions, QStringList{c.question});
        EXPECT_EQ(autocommit(), u"1"_s);
        if (c.outcome != SaveResult::Saved || c.stored.isEmpty()) {
            if (c.outcome == SaveResult::Declined) {
                // The declined cases come before the first one that stores another sale, so the
                // count is still the single row typed in above.
                EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"1"_s);
            }
            continue;
        }
        const QString number = c.number;
        // Each nullable column is wrapped in IFNULL because CONCAT returns NULL as soon as one
        // argument is NULL. The last case is not read here, since its number is known only after
        // the save.
        EXPECT_EQ(value(u"SELECT CONCAT(m.NoJualR, '|', m.TglEntry IS NOT NULL, '|', m.kasir, '|', m.NamaCust, '|',"
                        u" (SELECT COUNT(*) FROM tr_jualr_d d WHERE d.NoJualR=m.NoJualR), '|', IFNULL(ROUND(m.NilaiPeny), '<null>'),"
                        u" '|', IFNULL((SELECT CONCAT(IFNULL(ROUND(HargaPeny), '<null>'), ':', IFNULL(JmlPeny, '<null>'))"
                        u" FROM tr_jualr_d d WHERE d.NoJualR=m.NoJualR AND d.ItemJual=1), '<null>:<null>'))"
                        u" FROM tr_jualr_m m WHERE m.TransRetail='JR' AND m.NoJualR=:no"_s,
                        {{u"no"_s, number}})
                      .toStdString(),
                  c.stored.toStdString());
    }
    // The new sale took a number of its own, with its entry time and cashier.
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', MIN(TglEntry), '|', MIN(kasir)) FROM tr_jualr_m"
                    u" WHERE NoJualR NOT IN ('25000077', '25009999')"_s),
              u"1|2025-03-14 10:00:00|KASIR1"_s);
    // The 5 matches one entry per line stored as new: 1 added by the edit, 2 under 25009999 and 2
    // in the new sale. The line that was updated accounts for the single entry checked next.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log LIKE 'Transaksi Penjualan Retail Baru (NoJual=%'"_s), u"5"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog WHERE log = 'Transaksi Update Penjualan Retail (NoJual=25000077)'"_s),
              u"1"_s);
}

TEST_F(SaleStoreTest, NegativeStockRollsTheWholeSaleBackUnlessAllowed)
{
    // The order matters: 2 of 10 pieces of BRG0002 pass, then 31 of 30 of BRG0001 fail. The
    // refusal thus comes after a good line, which must be undone as well.
    const std::vector<SaleLine> lines{line(u"BRG0002"_s, 2, 5000, 0, 3000), line(u"BRG0001"_s, 31, 1200, 0, 700)};
    SaleHeader h = header(lines);
    SaveResult r = save(h, lines, settings());
    EXPECT_EQ(r.outcome, SaveResult::Refused);
    EXPECT_EQ(r.message,
              u"Stock Kode Barang : BRG0001, Di Gudang : GD1, Tidak mencukupi!, Masukkan Jumlah Yang Lebih Kecil"_s);
    EXPECT_EQ(leftBehind(), u"0/0/0/0/0"_s);
    EXPECT_EQ(stock(u"BRG0001"_s), u"30"_s);
    EXPECT_EQ(stock(u"BRG0002"_s), u"10"_s);
    EXPECT_EQ(autocommit(), u"1"_s);

    SaleSettings minus = settings();
    // With negative stock allowed the same lines go through: 30 - 31 = -1 and 10 - 2 = 8. The 8
    // also shows that the refused attempt took nothing.
    minus.stockMinus = true;
    h = header(lines);
    r = save(h, lines, minus);
    EXPECT_EQ(r.outcome, SaveResult::Saved);
    EXPECT_EQ(stock(u"BRG0001"_s), u"-1"_s);
    EXPECT_EQ(stock(u"BRG0002"_s), u"8"_s);
}

TEST_F(SaleStoreTest, TheMinimumWarningComesBackToBeShownAfterTheCommit)
{
    // BRG0001: 30 in stock, minimum 5.
    struct Case {
        double jml;
        bool peringatan;
        bool warned;
    };
    // Stock carries over between the cases: 30, then 5, 4 and 3. Arriving at the minimum of 5
    // gives no warning, the sale from 5 to 4 does, and the last one is silent because the setting
    // is off.
    for (const Case &c : {Case{25, true, false}, Case{1, true, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.jml);
        SaleSettings s = settings(false, false);
        s.peringatanStock = c.peringatan;
        const std::vector<SaleLine> lines{line(u"BRG0001"_s, c.jml, 1200, 0, 700)};
        SaleHeader h = header(lines);
        const SaveResult r = save(h, lines, s);
        // A warning does not stop the sale; it is returned in the result of a save that succeeded.
        EXPECT_EQ(r.outcome, SaveResult::Saved);
        EXPECT_EQ(r.warnings, c.warned ? QStringList{u"Stock Kode Barang : BRG0001, Di Gudang : GD1, sudah atau kurang dari minimal!"_s}
                                       : QStringList{});
    }
}

TEST_F(SaleStoreTest, TheJournalBalancesFollowsTheSaleAndGoesWithIt)
{
    // Two lines, one with a discount, a service line and a card payment.
    std::vector<SaleLine> lines{line(u"BRG0001"_s, 3, 1200, 100, 700), line(u"SRV0001"_s, 1, 50000, 0, 0),
                                line(u"BRG0002"_s, 1, 5000, 0, 3000)};
    SaleHeader h = header(lines, QDate(2025, 3, 14), 20000);
    SaveResult r = save(h, lines, settings());
    ASSERT_EQ(r.outcome, SaveResult::Saved) << r.message.toStdString();
    // The header was built without a number, so the one drawn by the save is taken from the result
    // and used for the edit and the deletes.
    const QString no = r.noJualR;
    // Nilai 3300 + 50000 + 5000 = 58300; cost 2100 + 3000; discount 300; card 20000.
    EXPECT_EQ(journal(no), u"2025-03-14|1:511:5100:0,2:111:38300:0,3:412:300:0,4:114:0:5100,5:411:0:8600,"
                           u"6:421:0:50000,7:112:20000:0|seimbang"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(Keterangan, '|', Tanggal, '|', Status_Val, '|', User) FROM tjurnal_m"_s),
              u"Penjualan Retail No: JR-"_s + no + u" a.n Umum|0000-00-00|0|Kasir Satu"_s);

    // Edited: a new date, no discount, no service, no card. The journal moves along; rows above the count go.
    lines = {line(u"BRG0001"_s, 3, 1200, 0, 700, 1), line(u"BRG0002"_s, 1, 5000, 0, 3000, 2),
             line(u"BRG0002"_s, 1, 5000, 0, 3000, 3)};
    h = header(lines, QDate(2025, 3, 20), 0, no);
    r = save(h, lines, settings(true));
    ASSERT_EQ(r.outcome, SaveResult::Saved) << r.message.toStdString();
    EXPECT_EQ(journal(no).toStdString(), "2025-03-20|1:511:8100:0,2:111:13600:0,3:114:0:8100,4:411:0:13600|seimbang");
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m"_s), u"1"_s);
    // The journal shrinks from seven rows to four. Rows 5 to 7 of the first version have to be
    // deleted, or old amounts would remain beside the new ones.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_d"_s), u"4"_s);
    EXPECT_EQ(stock(u"BRG0002"_s), u"8"_s);

    // Deleted line by line: the stored totals and the journal follow; the last delete takes the journal along.
    auto del = [&](int item) {
        // The line is picked by its number: the code X belongs to no line of the sale and the
        // delete still succeeds.
        return deleteStored(conn(), u"JR"_s, no, item, u"X"_s, settings(true), [](const QString &) { return true; });
    };
    EXPECT_EQ(del(2).outcome, DeleteResult::Deleted);
    // One BRG0002 of 5000 is gone: 13600 - 5000 = 8600, and the cost falls from 8100 to 5100 in
    // the journal below.
    EXPECT_EQ(value(u"SELECT ROUND(Nilai) FROM tr_jualr_m"_s), u"8600"_s);
    EXPECT_EQ(journal(no), u"2025-03-20|1:511:5100:0,2:111:8600:0,3:114:0:5100,4:411:0:8600|seimbang"_s);
    EXPECT_EQ(del(3).outcome, DeleteResult::Deleted);
    EXPECT_EQ(del(1).outcome, DeleteResult::Deleted);
    // No line is left at this point, so item 0 is passed to delete what remains of the sale.
    EXPECT_EQ(del(0).outcome, DeleteResult::Deleted);
    // Only the first four counts are compared, because userlog keeps its entries after the sale
    // has been deleted.
    EXPECT_EQ(leftBehind().section(u'/', 0, 3), u"0/0/0/0"_s);
    EXPECT_EQ(stock(u"BRG0001"_s), u"30"_s);
    EXPECT_EQ(stock(u"BRG0002"_s), u"10"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

TEST_F(SaleStoreTest, APostedJournalRefusesSaveAndDelete)
{
    const std::vector<SaleLine> lines{line(u"BRG0001"_s, 1, 1200, 0, 700, 1)};
    SaleHeader h = header(lines);
    SaveResult r = save(h, lines, settings());
    ASSERT_EQ(r.outcome, SaveResult::Saved);
    const QString no = r.noJualR;
    // The posted mark is set directly in the table. From here on the journal may not change, and
    // so neither may the sale it was made from.
    branch->exec(u"UPDATE tjurnal_m SET Pst=1"_s);
    const QString before = value(u"SELECT CONCAT(ROUND(Nilai), '|', NamaCust) FROM tr_jualr_m"_s);

    // The edit differs in quantity and customer, so a partly performed update would show either in
    // the stored header or in the stock.
    h = header({line(u"BRG0001"_s, 2, 1200, 0, 700, 1)}, QDate(2025, 3, 14), 0, no);
    h.NamaCust = u"Baru"_s;
    r = save(h, {line(u"BRG0001"_s, 2, 1200, 0, 700, 1)}, settings(true));
    EXPECT_EQ(r.outcome, SaveResult::Refused);
    EXPECT_EQ(r.message, u"No Penjualan Retail : JR-"_s + no
                             + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(ROUND(Nilai), '|', NamaCust) FROM tr_jualr_m"_s), before);
    // 30 - 1 = 29: only the first save has taken stock, the second piece of the refused edit has
    // not.
    EXPECT_EQ(stock(u"BRG0001"_s), u"29"_s);

    const DeleteResult d = deleteStored(conn(), u"JR"_s, no, 1, u"BRG0001"_s, settings(true),
                                        [](const QString &) { return true; });
    // Deleting has its own message, worded differently from the one for saving, so the two texts
    // are checked separately.
    EXPECT_EQ(d.outcome, DeleteResult::Refused);
    EXPECT_EQ(d.message, u"No Penjualan : JR-"_s + no + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_d"_s), u"1"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

TEST_F(SaleStoreTest, LinesGoneWhileTheQuestionWasOpenStopTheDelete)
{
    const std::vector<SaleLine> lines{line(u"BRG0001"_s, 1, 1200, 0, 700, 1)};
    SaleHeader h = header(lines);
    const SaveResult r = save(h, lines, settings());
    ASSERT_EQ(r.outcome, SaveResult::Saved);
    const QString no = r.noJualR;

    // Another PC takes the lines while the question is on the screen.
    const DeleteResult d = deleteStored(conn(), u"JR"_s, no, 1, u"BRG0001"_s, settings(true), [&](const QString &) {
        branch->exec(u"DELETE FROM tr_jualr_d"_s);
        return true;
    });
    EXPECT_EQ(d.outcome, DeleteResult::Refused);
    EXPECT_EQ(d.message,
              u"No Penjualan : JR-"_s + no + u" Telah Diubah Di PC Lain, Proses Hapus Tidak Dapat Dilanjutkan ..!"_s);
    // The header stays although its lines are gone, since a refused delete must not finish the job
    // halfway.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_jualr_m"_s), u"1"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

TEST_F(SaleStoreTest, AMissingOrUnknownJournalAccountStopsTheSaveNamingTheSetting)
{
    struct Case {
        const char *name;
        QString kas;
        QString message;
    };
    // An empty account and a code that is absent from the year's chart are treated alike. The
    // message names the setting, because an empty account could not identify itself.
    const Case cases[] = {
        {"empty", QString(), u"Akun AutoJurnal 'Kas' belum diisi / tidak ada di perkiraan tahun 2025 ..!"_s},
        {"not in the chart", u"999"_s, u"Akun AutoJurnal 'Kas' belum diisi / tidak ada di perkiraan tahun 2025 ..!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleSettings s = settings();
        // Only the cash account is broken, and a sale paid in cash needs a Kas row, so this
        // setting is the one to be reported.
        s.accounts.kas = c.kas;
        const std::vector<SaleLine> lines{line(u"BRG0001"_s, 1, 1200, 0, 700)};
        SaleHeader h = header(lines);
        const SaveResult r = save(h, lines, s);
        EXPECT_EQ(r.outcome, SaveResult::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(leftBehind(), u"0/0/0/0/0"_s);
        EXPECT_EQ(stock(u"BRG0001"_s), u"30"_s);
    }
}

TEST_F(SaleStoreTest, ADatabaseErrorRollsBackAndCarriesTheServersMessage)
{
    // Renaming the table makes the journal's statements fail on the server, while the tables of
    // the sale itself remain usable.
    branch->exec(u"RENAME TABLE tjurnal_m TO tjurnal_m_lain"_s);
    const std::vector<SaleLine> lines{line(u"BRG0001"_s, 1, 1200, 0, 700)};
    SaleHeader h = header(lines);
    QString message;
    try {
        save(h, lines, settings());
        // ADD_FAILURE lets the test continue, so the table gets its name back even if no error
        // came. A fatal failure would return here and leave it renamed.
        ADD_FAILURE() << "no error";
    } catch (const db::Error &e) {
        message = e.message();
    }
    // The name is restored before the checks, because leftBehind reads tjurnal_m too.
    branch->exec(u"RENAME TABLE tjurnal_m_lain TO tjurnal_m"_s);
    EXPECT_TRUE(message.contains(u"tjurnal_m"_s)) << message.toStdString();
    EXPECT_EQ(leftBehind(), u"0/0/0/0/0"_s);
    EXPECT_EQ(stock(u"BRG0001"_s), u"30"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(SaleStoreTest, AClosedPeriodRefusesSaveDateChangeAndDelete)
{
    const std::vector<SaleLine> lines{line(u"BRG0001"_s, 1, 1200, 0, 700, 1)};
    SaleHeader h = header(lines, QDate(2025, 3, 14));
    SaveResult r = save(h, lines, settings());
    ASSERT_EQ(r.outcome, SaveResult::Saved);
    const QString no = r.noJualR;
    // The period is closed after the first save, up to the end of February, so the stored sale of
    // 14 March is still in the open part.
    branch->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2025-02-28', 'Ya')"_s);

    struct Case {
        const char *name;
        QDate date;      // the sale's new date
        QString number;  // empty: a new sale
    };
    const Case cases[] = {
        {"a new sale in the closed period", QDate(2025, 2, 10), {}},
        {"a stored sale moved into it", QDate(2025, 2, 27), no},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleHeader e = header({line(u"BRG0001"_s, 2, 1200, 0, 700, 1)}, c.date, 0, c.number);
        // A closed period shows up as a thrown db::Error, unlike the posted journal, which returns
        // Refused. A caller has to handle both.
        EXPECT_THROW(save(e, {line(u"BRG0001"_s, 2, 1200, 0, 700, 1)}, settings(!c.number.isEmpty())), db::Error);
        EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', MIN(TglJual)) FROM tr_jualr_m"_s), u"1|2025-03-14"_s);
        // The journal text starts with its date, so the first ten characters show that the journal
        // did not move either.
        EXPECT_EQ(journal(no).left(10), u"2025-03-14"_s);
        EXPECT_EQ(autocommit(), u"1"_s);
    }

    // A sale dated in the closed period can be neither moved out of it nor deleted.
    branch->exec(u"UPDATE tm_posting SET TglPosting='2025-03-31'"_s);
    SaleHeader out = header(lines, QDate(2025, 4, 2), 0, no);
    EXPECT_THROW(save(out, lines, settings(true)), db::Error);
    EXPECT_THROW(deleteStored(conn(), u"JR"_s, no, 1, u"BRG0001"_s, settings(true), [](const QString &) { return true; }),
                 db::Error);
    // The join yields a row only if header and line both exist, so the count of 1 covers the two
    // tables at once.
    EXPECT_EQ(value(u"SELECT CONCAT(COUNT(*), '|', MIN(TglJual)) FROM tr_jualr_d JOIN tr_jualr_m USING (TransRetail, NoJualR)"_s),
              u"1|2025-03-14"_s);
    EXPECT_EQ(stock(u"BRG0001"_s), u"29"_s);
    EXPECT_EQ(autocommit(), u"1"_s);
}

} // namespace
