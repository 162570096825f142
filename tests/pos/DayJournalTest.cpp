// The checkout's day journal against the server: one journal per sale date
// and cashier, recomputed from the cashier's sales of the date, balanced,
// the cash row the cash received, cancelled sales and sales with a journal of
// their own left out, and no journal left for a day whose sums drop to 0.

#include "pos/DayJournal.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"

#include "support/Journal.h"
#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

// Fixture for tests that run from sales to journal: sale() puts rows in the branch database,
// DayJournal::write() books them, and stored() turns the booked journal back into one string to
// compare.
class DayJournalTest : public testsupport::MasterFormTest {
protected:
    DayJournalTest() : MasterFormTest(u"posday"_s) {}

    void prepareBranch() override
    {
        // The journal and sales tables start empty because several tests read or count tjurnal_m
        // without narrowing to one journal. Accounts are seeded for 2025 only, the year of every
        // sale here. Code 421, which journal() also passes, gets no account row, and no expected
        // journal uses it.
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
            u"DELETE FROM mperkiraan WHERE Tahun=2025;"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaRetail, HargaAvg, JenisBrg) VALUES"
            u" ('BRG0001', 'Sabun', 'PCS', 'GD1', 1000, 600, 'Barang');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('BRG0001', 'Sabun', 'GD1', 'PCS', 1, 10000, 600);"
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '111', 'Kas'), (2025, '114', 'Persediaan'),"
            u" (2025, '411', 'Penjualan'), (2025, '412', 'Diskon'), (2025, '511', 'Hpp')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The clock stands on the same date as the member day, so results do not depend on the
        // date of the test run.
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // The account codes are given as cost, cash, discount, stock and revenue, which is also the
    // order of the rows in the expected journals. "Kasir Satu" is the user name that ends up in
    // the User column of the header; it is not the cashier code, such as KASIR1, that write()
    // takes.
    DayJournal journal()
    {
        return DayJournal(dm().dbMydac, u"JR"_s, {u"511"_s, u"111"_s, u"412"_s, u"114"_s, u"411"_s, u"421"_s},
                          u"Kasir Satu"_s);
    }

    // A sale of one line: quantity, gross price, discount per unit, cost per unit.
    void sale(const QString &number, const QString &cashier, const QDate &date, double jml, double harga, double disc,
              double avg)
    {
        // The three-argument arg() fills %1 to %3, and each later arg() fills the lowest marker
        // left, so the calls must keep the order %4 to %8. %4 is the net amount and serves both as
        // Nilai of the header and as total of the line: 100 units at 1000 less 50 give 95000.
        branch->exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir, Nilai) VALUES ('JR', '%1', '%2', '%3', %4);"
                     u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml,"
                     u" Satuan, Konv, HargaAvg, total) VALUES ('JR', '%1', 1, 'BRG0001', 'GD1', 'Sabun', %5, %6, %7, 'PCS', 1, %8, %4)"_s
                         .arg(number, date.toString(Qt::ISODate), cashier)
                         .arg((harga - disc) * jml)
                         .arg(harga)
                         .arg(disc)
                         .arg(jml)
                         .arg(avg));
    }

    // The day journal of a date and cashier: "row:account:debit:credit,...|balanced", empty when there is none.
    QString stored(const QDate &date, const QString &cashier)
    {
        // A day journal keeps the cashier code in Nobukti_Rtl and its date in Tgl_validasi. The
        // journal of a single sale has the sale number in Nobukti_Rtl instead, so this condition
        // does not pick it up.
        const auto found = testsupport::journals(
            *branch, u"m.Jns_jurnal='JK' AND m.Sandi_Trans_Id='JR' AND m.Nobukti_Rtl=:kasir AND m.Tgl_validasi=:tgl"_s,
            {{u"kasir"_s, cashier}, {u"tgl"_s, date}});
        if (found.empty())
            return QString();
        // Only the first match is read; that there is no second one is checked apart, by counting
        // the headers.
        const testsupport::Journal &j = found.front();
        return j.rows(u"{row}:{account}:{debit}:{credit}"_s) + u'|' + j.balance();
    }

    // Changing this date means changing the seeded account year, the clock in SetUp(), and the
    // dates written out in the SQL steps and the expected header texts.
    const QDate day{2025, 3, 14};
};

// Checks the computation alone, without sales or a stored journal: dayJournalLines() turns the
// three sums of a day into debit and credit lines.
TEST_F(DayJournalTest, TheRowsFollowTheSumsOfTheDay)
{
    struct Case {
        const char *name;
        DayJournalSums sums;
        QString rows;  // account:debit:credit in row order
    };
    auto rp = [](double v) { return db::Currency::fromDouble(v); };
    // The sums are cost, gross revenue and discounts. In the first case cash is 100000 - 5000 =
    // 95000, and the debits 60000 + 95000 + 5000 equal the credits 60000 + 100000. A sum of 0
    // gives no row, and a negative sum moves to the opposite side as a positive amount: cost -600
    // becomes a credit of 600 on 511 and a debit of 600 on 114.
    const Case cases[] = {
        {"cash is the gross less the discounts, revenue gross", {rp(60000), rp(100000), rp(5000)},
         u"511:60000:0,111:95000:0,412:5000:0,114:0:60000,411:0:100000"_s},
        {"no discounts: four rows", {rp(60000), rp(100000), rp(0)}, u"511:60000:0,111:100000:0,114:0:60000,411:0:100000"_s},
        {"returns beyond the sales go to the other side", {rp(-600), rp(-1000), rp(0)},
         u"511:0:600,111:0:1000,114:600:0,411:1000:0"_s},
        {"nothing", {}, QString()},
    };
    for (const Case &c : cases) {
        QStringList rows;
        db::Currency debit, credit;
        for (const ledger::JournalWriter::Line &l : dayJournalLines(c.sums, {u"511"_s, u"111"_s, u"412"_s, u"114"_s, u"411"_s, {}})) {
            // arg() prints a double with six significant digits by default, enough for the largest
            // amount here, 100000. An amount of a million would come out in exponent form and no
            // longer match a plain number.
            rows << u"%1:%2:%3"_s.arg(l.account).arg(l.debit.toDouble()).arg(l.credit.toDouble());
            debit += l.debit;
            credit += l.credit;
        }
        EXPECT_EQ(rows.join(u','), c.rows) << c.name;
        // The totals are compared as Currency, not as double, so the balance has to be exact. With
        // no rows at all both stay 0.
        EXPECT_EQ(debit, credit) << c.name;
    }
}

TEST_F(DayJournalTest, TheJournalOfADayAndCashierFollowsItsSales)
{
    // Each step changes the sales, writes the journal of 14 March for KASIR1
    // and shows what it holds.
    struct Step {
        // A sql of "-" means that the sales stay as they are; it serves the first step, whose sale
        // is entered before the loop.
        const char *name;
        QString sql;    // the change of the sales before the write
        QString rows;   // KASIR1's journal of the day, "" = none
    };
    // The steps build on each other and cannot be reordered. S2 adds 10 x 600 = 6000 to cost and
    // 10 x 1000 to cash and revenue, so 60000 becomes 66000 and 95000 becomes 105000. K1 counts
    // only once its own header JRK1 is gone, and then adds 7 x 600 = 4200 and 7 x 1000 = 7000.
    // When S1 goes, the only discount goes with it, and the rows after it move up by one number.
    const Step steps[] = {
        {"first sale: 100 x 1000 less 50 each, cost 600",
         u"-"_s, u"1:511:60000:0,2:111:95000:0,3:412:5000:0,4:114:0:60000,5:411:0:100000|seimbang"_s},
        {"a second sale without discount is added",
         u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir) VALUES ('JR', 'S2', '2025-03-14', 'KASIR1');"
         u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Harga, Disc, Jml, Konv, HargaAvg)"
         u" VALUES ('JR', 'S2', 1, 'BRG0001', 'GD1', 1000, 0, 10, 1, 600)"_s,
         u"1:511:66000:0,2:111:105000:0,3:412:5000:0,4:114:0:66000,5:411:0:110000|seimbang"_s},
        {"a cancelled sale is not counted",
         u"UPDATE tr_jualr_m SET TglBatal='2025-03-14 11:00:00' WHERE NoJualR='S2'"_s,
         u"1:511:60000:0,2:111:95000:0,3:412:5000:0,4:114:0:60000,5:411:0:100000|seimbang"_s},
        {"a cash-desk sale with its own journal is not booked twice",
         u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, kasir) VALUES ('JR', 'K1', '2025-03-14', 'KASIR1');"
         u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, Harga, Disc, Jml, Konv, HargaAvg)"
         u" VALUES ('JR', 'K1', 1, 'BRG0001', 'GD1', 1000, 0, 7, 1, 600);"
         u"INSERT INTO tjurnal_m (tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, pst, jns_jurnal,"
         u" tgl_validasi) VALUES ('0000-00-00', 'JRK1', 'Penjualan Retail No: JR-K1', 'JR', '0', 'K1', 0, 'JK', '2025-03-14')"_s,
         u"1:511:60000:0,2:111:95000:0,3:412:5000:0,4:114:0:60000,5:411:0:100000|seimbang"_s},
        {"a cash-desk sale without a journal is counted",
         u"DELETE FROM tjurnal_m WHERE No_bukti='JRK1'"_s,
         u"1:511:64200:0,2:111:102000:0,3:412:5000:0,4:114:0:64200,5:411:0:107000|seimbang"_s},
        {"the discounted sale goes: four rows, the fifth row of before deleted",
         u"DELETE FROM tr_jualr_d WHERE NoJualR='S1'; DELETE FROM tr_jualr_m WHERE NoJualR='S1'"_s,
         u"1:511:4200:0,2:111:7000:0,3:114:0:4200,4:411:0:7000|seimbang"_s},
        {"the last sale of the day goes: no journal is left",
         u"DELETE FROM tr_jualr_d WHERE NoJualR='K1'; DELETE FROM tr_jualr_m WHERE NoJualR='K1'"_s, QString()},
    };
    sale(u"S1"_s, u"KASIR1"_s, day, 100, 1000, 50, 600);
    // Other cashiers and other days are apart.
    sale(u"S9"_s, u"KASIR2"_s, day, 3, 1000, 0, 600);
    sale(u"S8"_s, u"KASIR1"_s, day.addDays(1), 4, 1000, 0, 600);
    DayJournal dj = journal();
    // KASIR2's journal is written before the loop so that every later write for KASIR1 has a
    // neighbour of the same date it could damage. Three units give 3 x 600 = 1800 cost and 3000
    // cash, without a discount row.
    ASSERT_EQ(dj.write(day, u"KASIR2"_s), ledger::JournalWriter::Written);
    const QString second = stored(day, u"KASIR2"_s);
    EXPECT_EQ(second, u"1:511:1800:0,2:111:3000:0,3:114:0:1800,4:411:0:3000|seimbang"_s);

    for (const Step &s : steps) {
        if (s.sql != u"-"_s)
            branch->exec(s.sql);
        // Written is also the result of the last step, where no sale is left and the journal is
        // removed, so this result does not tell that a journal exists.
        ASSERT_EQ(dj.write(day, u"KASIR1"_s), ledger::JournalWriter::Written) << s.name;
        EXPECT_EQ(stored(day, u"KASIR1"_s), s.rows) << s.name;
        // Counts the headers of KASIR1 over all dates: a rewrite has to replace the journal, not
        // add a second one.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_m WHERE Nobukti_Rtl='KASIR1'"_s), s.rows.isEmpty() ? u"0"_s : u"1"_s)
            << s.name;
        EXPECT_EQ(stored(day, u"KASIR2"_s), second) << s.name;
        // Sale S8 lies on the next day, and since write() is only called for day, no journal may
        // turn up there.
        EXPECT_EQ(stored(day.addDays(1), u"KASIR1"_s), QString()) << s.name;
    }
    // Looks for journal lines without a header, such as the removal in the last step could leave
    // behind. Lines match their header by number and by Tgl_validasi, because the header's own
    // Tanggal holds the zero date.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_d d WHERE NOT EXISTS (SELECT 1 FROM tjurnal_m m"
                    u" WHERE m.No_bukti=d.No_bukti AND m.Tgl_validasi=d.Tanggal)"_s),
              u"0"_s);
}

TEST_F(DayJournalTest, TheHeaderNamesTheDayAndCashier)
{
    sale(u"S1"_s, u"KASIR1"_s, day, 2, 1000, 0, 600);
    ASSERT_EQ(journal().write(day, u"KASIR1"_s), ledger::JournalWriter::Written);
    // CONCAT gives NULL as soon as one part is NULL, so the comparison also proves that every
    // column is filled. The query has no condition and relies on this test writing a single
    // journal.
    EXPECT_EQ(value(u"SELECT CONCAT(Keterangan, '|', Tanggal, '|', Status_Val, '|', Pst, '|', User, '|', Tgl_validasi)"
                    u" FROM tjurnal_m"_s),
              u"Penjualan Retail Tanggal: 14 Mar 2025, Kasir: KASIR1|0000-00-00|0|0|Kasir Satu|2025-03-14"_s);
    // The message is built from date and cashier alone, without a journal object, and opens with
    // the same words as the header's Keterangan.
    EXPECT_EQ(DayJournal::postedMessage(day, u"KASIR1"_s),
              u"Penjualan Retail Tanggal: 14 Mar 2025, Kasir: KASIR1, di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s);
}

TEST_F(DayJournalTest, APostedJournalIsNeverTouched)
{
    sale(u"S1"_s, u"KASIR1"_s, day, 2, 1000, 0, 600);
    DayJournal dj = journal();
    ASSERT_EQ(dj.write(day, u"KASIR1"_s), ledger::JournalWriter::Written);
    EXPECT_FALSE(dj.isPosted(day, u"KASIR1"_s));
    // Pst=1 marks the journal as posted. The update needs no condition, as there is just one
    // header.
    branch->exec(u"UPDATE tjurnal_m SET Pst=1"_s);
    // Taken after the posting, this is the state that both refused writes below have to leave as
    // it is.
    const QString before = stored(day, u"KASIR1"_s);
    EXPECT_TRUE(dj.isPosted(day, u"KASIR1"_s));
    // Posting holds for one date and one cashier: the next day and an empty cashier code have no
    // posted journal and give false.
    EXPECT_FALSE(dj.isPosted(day.addDays(1), u"KASIR1"_s));
    EXPECT_FALSE(dj.isPosted(day, QString()));

    sale(u"S2"_s, u"KASIR1"_s, day, 5, 1000, 0, 600);
    // Two ways of changing the sales are tried. S2 would raise the cash from 2000 to 7000, and
    // deleting all sales would normally remove the journal; in both cases write() returns Posted
    // and changes nothing.
    EXPECT_EQ(dj.write(day, u"KASIR1"_s), ledger::JournalWriter::Posted);
    branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m"_s);
    EXPECT_EQ(dj.write(day, u"KASIR1"_s), ledger::JournalWriter::Posted);
    EXPECT_EQ(stored(day, u"KASIR1"_s), before);
}

} // namespace
