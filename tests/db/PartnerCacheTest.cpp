/*
 * Runs the SQL a document's save, change or delete would run, step by step, and checks the
 * balances stored on customers, suppliers and kit sales after each step. The suite creates one
 * branch database up front, and each test opens its own connection and walks a table of cases. In
 * the two partner tests a step's script runs in a transaction, the stored figures are read back as
 * one string and compared with a literal, and a full recount then has to agree with them. Rows
 * stay in place from step to step and from test to test, so the order of steps counts and a new
 * test needs document numbers of its own.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The partner caches (tm_customer.Piutang*, tm_supplier.Hutang) as the save
// and delete scripts of the documents leave them: after every step they equal
// the recount from the documents, whatever routine the script calls or skips.
class PartnerCacheTest : public ::testing::Test {
protected:
    // Runs once before the first test, so what one test writes is still there for the next. The
    // tests keep apart by their codes: C5 and C6 for receivables, S5 and S6 for payables, C7 and
    // S7 for the rest.
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(u"mitra"_s);
        db::Connection c(testsupport::paramsFor(database));
        // No balances are given here. The first customer step already expects C6 at 0.0000 without
        // a document of its own, so the cache columns have to start at 0.
        c.exec(u"INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C5', 'Lima'), ('C6', 'Enam');"
               "INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S5', 'Lima'), ('S6', 'Enam')"_s);
    }

    // One row of a step table. Steps are cumulative: each starts from the rows the previous one
    // left, so adding, moving or dropping one shifts the expected figures of those after it.
    struct Step {
        const char *what;
        // May hold several statements separated by semicolons; they go to the server in a single
        // exec.
        QString script;
        // The kit sale test reuses this field for the open amounts of K1 and K2.
        QString balance; // "C5/C6" or "S5/S6" after the step
    };

    // Folds both customers into one string, total:Galvalum:other for each, with C5 first because
    // of the ORDER BY. "800.0000:800.0000:0.0000/500.0000:0.0000:500.0000" reads as C5 owing 800,
    // all of it Galvalum, and C6 owing 500, none of it Galvalum. The division caches are left out
    // here; the recount query in the test compares those.
    static QString customers(db::Connection &c)
    {
        return testsupport::scalar(
            c, u"SELECT GROUP_CONCAT(CONCAT_WS(':', Piutang, PiutangGalvalum, PiutangNon) ORDER BY KodeCust "
                "SEPARATOR '/') FROM tm_customer WHERE KodeCust IN ('C5', 'C6')"_s);
    }
    // The same for the payable, which has a single figure per supplier: "300.0000/900.0000" is S5
    // at 300 and S6 at 900.
    static QString suppliers(db::Connection &c)
    {
        return testsupport::scalar(c, u"SELECT GROUP_CONCAT(Hutang ORDER BY KodeSupp SEPARATOR '/') FROM tm_supplier "
                                      "WHERE KodeSupp IN ('S5', 'S6')"_s);
    }

    // Static because SetUpTestSuite fills it without a fixture object, and GoogleTest builds a new
    // object for each test.
    static inline QString database;
};

// Before is called while the document still has its old state, After once it has the new one. That
// is how a moved invoice reaches both customers: Before still finds J2 at C5, After finds it at
// C6. It is also why a delete can do with Before alone, since the rows are still there to read at
// that point.
TEST_F(PartnerCacheTest, CustomerCachesFollowEverySaveChangeAndDelete)
{
    db::Connection c(testsupport::paramsFor(database));
    // The running sum for C5: J1 is 1000, less 200 cash and the return of 200 leaves 600. P1 takes
    // off 300 and its delete gives them back, P2 pays the 600 down to 0, then J3 and J4 make 100 +
    // 40 = 140. Deleting J2 twice must leave C6 at 0, not at -500.
    const QList<Step> steps{
        {"invoice saved",
         u"CALL PiutangBefore('Penjualan', 'J1');"
         "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, BayarTunai, Divisi) "
         "VALUES ('JT', 'J1', '2024-01-01', 'C5', 1000, 0, 'Galvalum');"
         "CALL PiutangAfter('Penjualan', 'J1')"_s,
         u"1000.0000:1000.0000:0.0000/0.0000:0.0000:0.0000"_s},
        {"invoice changed: part paid in cash at the sale",
         u"CALL PiutangBefore('Penjualan', 'J1');"
         "UPDATE tr_jual_m SET BayarTunai = 200 WHERE NoJual = 'J1';"
         "CALL PiutangAfter('Penjualan', 'J1')"_s,
         u"800.0000:800.0000:0.0000/0.0000:0.0000:0.0000"_s},
        {"second invoice, not Galvalum",
         u"CALL PiutangBefore('Penjualan', 'J2');"
         "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Divisi) "
         "VALUES ('JT', 'J2', '2024-01-02', 'C5', 500, 'Non Galvalum');"
         "CALL PiutangAfter('Penjualan', 'J2')"_s,
         u"1300.0000:800.0000:500.0000/0.0000:0.0000:0.0000"_s},
        {"invoice moved to another customer: both refreshed",
         u"CALL PiutangBefore('Penjualan', 'J2');"
         "UPDATE tr_jual_m SET KodeCust = 'C6' WHERE NoJual = 'J2';"
         "CALL PiutangAfter('Penjualan', 'J2')"_s,
         u"800.0000:800.0000:0.0000/500.0000:0.0000:500.0000"_s},
        {"return saved",
         u"CALL PiutangBefore('ReturJual', 'R1');"
         "INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai) "
         "VALUES ('R1', '2024-01-03', 'C5', 'JT', 'J1', 200);"
         "CALL PiutangAfter('ReturJual', 'R1')"_s,
         u"600.0000:600.0000:0.0000/500.0000:0.0000:500.0000"_s},
        {"payment saved",
         u"CALL PiutangBefore('Pembayaran', 'P1');"
         "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1', '2024-01-04', 'C5');"
         "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) "
         "VALUES ('P1', 1, 'JT', 'J1', 300);"
         "CALL PiutangAfter('Pembayaran', 'P1')"_s,
         u"300.0000:300.0000:0.0000/500.0000:0.0000:500.0000"_s},
        {"payment deleted, the delete script calls Before only",
         u"CALL PiutangBefore('Pembayaran', 'P1');"
         "DELETE FROM tr_scrbayarjual WHERE NoBayarJ = 'P1';"
         "DELETE FROM tr_bayarjual_m WHERE NoBayarJ = 'P1'"_s,
         u"600.0000:600.0000:0.0000/500.0000:0.0000:500.0000"_s},
        {"invoice deleted, the delete script calls Before only",
         u"CALL PiutangBefore('Penjualan', 'J2');"
         "DELETE FROM tr_jual_m WHERE NoJual = 'J2'"_s,
         u"600.0000:600.0000:0.0000/0.0000:0.0000:0.0000"_s},
        {"document deleted a second time: nothing left to take back",
         u"CALL PiutangBefore('Penjualan', 'J2');"
         "DELETE FROM tr_jual_m WHERE NoJual = 'J2';"
         "CALL PiutangAfter('Penjualan', 'J2')"_s,
         u"600.0000:600.0000:0.0000/0.0000:0.0000:0.0000"_s},
        // A new document of a customer who owes something is added to the
        // caches alone, the rest by a recount: the same figures either way.
        {"payment of all that is open: the division caches go to 0 with it",
         u"CALL PiutangBefore('Pembayaran', 'P2');"
         "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P2', '2024-01-05', 'C5');"
         "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) "
         "VALUES ('P2', 1, 'JT', 'J1', 600);"
         "CALL PiutangAfter('Pembayaran', 'P2')"_s,
         u"0.0000:0.0000:0.0000/0.0000:0.0000:0.0000"_s},
        {"invoice of a customer who owed nothing",
         u"CALL PiutangBefore('Penjualan', 'J3');"
         "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Divisi) "
         "VALUES ('JT', 'J3', '2024-01-06', 'C5', 100, 'Galvalum');"
         "CALL PiutangAfter('Penjualan', 'J3')"_s,
         u"100.0000:100.0000:0.0000/0.0000:0.0000:0.0000"_s},
        {"invoice saved by a script that calls After only",
         u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Divisi) "
         "VALUES ('JT', 'J4', '2024-01-07', 'C5', 40, 'Non Galvalum');"
         "CALL PiutangAfter('Penjualan', 'J4')"_s,
         u"140.0000:100.0000:40.0000/0.0000:0.0000:0.0000"_s},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // The calls and the document's own write are committed as one unit. An error from the
        // script is not caught here, so it ends the test before the commit.
        c.begin();
        c.exec(s.script);
        c.commit();
        EXPECT_EQ(customers(c), s.balance);
        // With NULL as the customer the recount covers them all and leaves its result in
        // tmp_piutang, which the next query reads on the same connection.
        c.exec(u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s);
        // Counts customers whose cache differs from the recount, so 0 means agreement. The left
        // join with IFNULL lets a customer missing from the recount stand for 0 instead of
        // dropping out of the comparison. This is where the two division caches are checked.
        EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tm_customer m LEFT JOIN tmp_piutang t "
                                          "ON t.KodeCust = m.KodeCust WHERE m.KodeCust IN ('C5', 'C6') "
                                          "AND (m.Piutang <> IFNULL(t.Piutang, 0) "
                                          "OR m.PiutangGalvalum <> IFNULL(t.PiutangGalvalum, 0) "
                                          "OR m.PiutangNon <> IFNULL(t.PiutangNon, 0) "
                                          "OR m.PiutangDivisi1 <> IFNULL(t.PiutangDivisi1, 0) "
                                          "OR m.PiutangDivisi2 <> IFNULL(t.PiutangDivisi2, 0))"_s),
                  u"0"_s);
    }

    // A return deleted by a script that calls neither routine leaves the cache
    // behind until the next call for that customer, which recounts it.
    c.exec(u"DELETE FROM tr_retjual_m WHERE NoRetJ = 'R1'"_s);
    // Without R1 the documents add up to 340, but nothing has told the cache yet.
    EXPECT_EQ(customers(c), u"140.0000:100.0000:40.0000/0.0000:0.0000:0.0000"_s);
    // J1 does not change between the two calls; it only leads to C5. Taking its amount off and
    // adding it back would leave 140, so the right figure needs a real recount.
    c.exec(u"CALL PiutangBefore('Penjualan', 'J1'); CALL PiutangAfter('Penjualan', 'J1')"_s);
    // J1 is open by 200 again without its return: the total goes from 140 to 340 and the Galvalum
    // part from 100 to 300, while the other part stays at 40.
    EXPECT_EQ(customers(c), u"340.0000:300.0000:40.0000/0.0000:0.0000:0.0000"_s);
}

// Covers what payables add to the pattern: credit notes, cancellation dates and toll payments.
// Before and After work around the write as they do for customers.
TEST_F(PartnerCacheTest, SupplierBalanceFollowsEverySaveChangeCancellationAndDelete)
{
    db::Connection c(testsupport::paramsFor(database));
    // Of Y1's 300 only 250 come off, 1200 to 950, because the credit note's 50 do not count. A
    // cancelled B2 drops its 500, and the date 1899-12-30 counts as not cancelled. When B1 moves,
    // its 900 go to S6 but the return of 200 names S5 and stays there, hence 500 - 200 = 300.
    // Deleting B1 leaves S6 at 800 - 900 = -100: a payable may go below zero.
    const QList<Step> steps{
        {"purchase saved, part paid in cash",
         u"CALL HutangBefore('Pembelian', 'B1');"
         "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai, BayarTunai) "
         "VALUES ('BT', 'B1', '2024-01-01', 'S5', 1000, 100);"
         "CALL HutangAfter('Pembelian', 'B1')"_s,
         u"900.0000/0.0000"_s},
        {"second purchase",
         u"CALL HutangBefore('Pembelian', 'B2');"
         "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai) "
         "VALUES ('BT', 'B2', '2024-01-02', 'S5', 500);"
         "CALL HutangAfter('Pembelian', 'B2')"_s,
         u"1400.0000/0.0000"_s},
        {"return saved",
         u"CALL HutangBefore('ReturBeli', 'RB1');"
         "INSERT INTO tr_retbeli_m (NoRetB, TglRetB, KodeSupp, TRansBeli, NoBeli, Nilai) "
         "VALUES ('RB1', '2024-01-03', 'S5', 'BT', 'B1', 200);"
         "CALL HutangAfter('ReturBeli', 'RB1')"_s,
         u"1200.0000/0.0000"_s},
        {"payment: 300 settled, 50 of it with a credit note",
         u"CALL HutangBefore('Pembayaran', 'Y1');"
         "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('Y1', '2024-01-04', 'S5');"
         "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai) "
         "VALUES ('Y1', 1, 'BT', 'B1', 300);"
         "INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Nilai) "
         "VALUES ('Y1', 1, 'Tunai', 250), ('Y1', 2, 'CRNota', 50);"
         "CALL HutangAfter('Pembayaran', 'Y1')"_s,
         u"950.0000/0.0000"_s},
        {"purchase cancelled",
         u"CALL HutangBefore('Pembelian', 'B2');"
         "UPDATE tr_beli_m SET TglBatal = '2024-01-05' WHERE NoBeli = 'B2';"
         "CALL HutangAfter('Pembelian', 'B2')"_s,
         u"450.0000/0.0000"_s},
        {"cancellation taken back (the empty date of the forms)",
         u"CALL HutangBefore('Pembelian', 'B2');"
         "UPDATE tr_beli_m SET TglBatal = '1899-12-30' WHERE NoBeli = 'B2';"
         "CALL HutangAfter('Pembelian', 'B2')"_s,
         u"950.0000/0.0000"_s},
        {"payment deleted, the delete script calls Before only",
         u"CALL HutangBefore('Pembayaran', 'Y1');"
         "DELETE FROM tr_scrbayarbeli WHERE NoBayarB = 'Y1';"
         "DELETE FROM tr_bayarbeli_d WHERE NoBayarB = 'Y1';"
         "DELETE FROM tr_bayarbeli_m WHERE NoBayarB = 'Y1'"_s,
         u"1200.0000/0.0000"_s},
        {"purchase moved to another supplier: both refreshed",
         u"CALL HutangBefore('Pembelian', 'B1');"
         "UPDATE tr_beli_m SET KodeSupp = 'S6' WHERE NoBeli = 'B1';"
         "CALL HutangAfter('Pembelian', 'B1')"_s,
         u"300.0000/900.0000"_s},
        {"deposit paid by a payment that is then cancelled",
         u"CALL HutangBefore('Pembayaran', 'Y2');"
         "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('Y2', '2024-01-06', 'S6');"
         "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai) "
         "VALUES ('Y2', 1, 'BT', 'B1', 100);"
         "INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, Nilai) VALUES ('Y2', 1, 'Titipan', 100);"
         "CALL HutangAfter('Pembayaran', 'Y2');"
         "CALL HutangBefore('Pembayaran', 'Y2');"
         "UPDATE tr_bayarbeli_m SET TglBatal = '2024-01-07' WHERE NoBayarB = 'Y2';"
         "CALL HutangAfter('Pembayaran', 'Y2')"_s,
         u"300.0000/800.0000"_s},
        {"toll payments are not part of the payable: the supplier is only refreshed",
         u"INSERT INTO tr_bayarbelimaklon_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('M1', '2024-01-08', 'S6'),"
         " ('M2', '2024-01-08', '');"
         "INSERT INTO tr_scrbayarbelimaklon (NoBayarB, ItemSBayarB, TransBeli, NoBeliMaklon, Nilai) "
         "VALUES ('M1', 1, 'BM', 'BM1', 400), ('M2', 1, 'BM', 'BM2', 70);"
         "CALL HutangBefore('PembayaranMaklon', 'M1'); CALL HutangAfter('PembayaranMaklon', 'M1');"
         "CALL HutangBefore('PembayaranMaklon', 'M2'); CALL HutangAfter('PembayaranMaklon', 'M2')"_s,
         u"300.0000/800.0000"_s},
        {"purchase deleted, Before only",
         u"CALL HutangBefore('Pembelian', 'B1');"
         "DELETE FROM tr_beli_m WHERE NoBeli = 'B1'"_s,
         u"300.0000/-100.0000"_s},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        c.begin();
        c.exec(s.script);
        c.commit();
        EXPECT_EQ(suppliers(c), s.balance);
        // The payables recount fills tmp_hutang; the join below works as for customers, with one
        // column to compare.
        c.exec(u"CALL mtr_HitungHutang(NULL, NULL, NULL, NULL)"_s);
        EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tm_supplier m LEFT JOIN tmp_hutang t "
                                          "ON t.KodeSupp = m.KodeSupp WHERE m.KodeSupp IN ('S5', 'S6') "
                                          "AND m.Hutang <> IFNULL(t.Hutang, 0)"_s),
                  u"0"_s);
    }

    // A return deleted by a script that calls no payables routine: healed by
    // the next call for the supplier.
    c.exec(u"DELETE FROM tr_retbeli_m WHERE NoRetB = 'RB1'"_s);
    // Still the old 300, although B2's 500 is now the only document left for S5.
    EXPECT_EQ(suppliers(c), u"300.0000/-100.0000"_s);
    // B2 is unchanged as well; any document of S5 would do to bring about the recount.
    c.exec(u"CALL HutangBefore('Pembelian', 'B2'); CALL HutangAfter('Pembelian', 'B2')"_s);
    EXPECT_EQ(suppliers(c), u"500.0000/-100.0000"_s);
}

// Unknown kinds must raise an error with an exact message, while a known kind with a missing or
// NULL number must pass quietly.
TEST_F(PartnerCacheTest, BadInputStopsWithAMessageOrChangesNothing)
{
    db::Connection c(testsupport::paramsFor(database));
    // Neither balance is backed by documents in this test. They are inserted before the first
    // begin, so the rollbacks in the loop leave them in place.
    c.exec(u"INSERT INTO tm_customer (KodeCust, Piutang) VALUES ('C7', 123);"
           "INSERT INTO tm_supplier (KodeSupp, Hutang) VALUES ('S7', 456)"_s);
    struct Case {
        const char *call;
        const char *message; // empty: no error
    };
    // The Before and After routines name the rejected kind in their message, and a NULL kind shows
    // as nothing between the two spaces. The recount's own message carries no kind. TIDAKADA is a
    // number that no test inserts.
    const QList<Case> cases{
        {"PiutangBefore('Penjualan Grosir', 'J1')", "Jenis dokumen piutang tidak dikenal : Penjualan Grosir ..!"},
        {"PiutangAfter('Pembelian', 'J1')", "Jenis dokumen piutang tidak dikenal : Pembelian ..!"},
        {"PiutangBefore(NULL, 'J1')", "Jenis dokumen piutang tidak dikenal :  ..!"},
        {"HutangBefore('ReturJual', 'B1')", "Jenis dokumen hutang tidak dikenal : ReturJual ..!"},
        {"HutangAfter('Maklon', 'B1')", "Jenis dokumen hutang tidak dikenal : Maklon ..!"},
        {"mtr_HitungHutang('S7', NULL, 'Penjualan', 'B1')", "Jenis dokumen hutang tidak dikenal ..!"},
        {"PiutangBefore('Penjualan', 'TIDAKADA')", ""},
        {"PiutangAfter('ReturJual', 'TIDAKADA')", ""},
        {"HutangBefore('Pembayaran', 'TIDAKADA')", ""},
        {"HutangAfter('PembayaranMaklon', NULL)", ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.call);
        c.begin();
        try {
            c.exec(u"CALL "_s + QString::fromLatin1(k.call));
            // Reached only when the call raised nothing, so a case that expects a message fails
            // here. The reverse, an error where none is expected, fails in the handler against the
            // empty message.
            EXPECT_STREQ(k.message, "") << "no error raised";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(k.message));
        }
        // Ends the transaction on both paths, after an error as well as after a quiet call, so the
        // next case can begin its own.
        c.rollback();
        // A missing document has no partner: no balance is touched.
        EXPECT_EQ(testsupport::scalar(c, u"SELECT CONCAT(c.Piutang, '/', s.Hutang) FROM tm_customer c, tm_supplier s "
                                          "WHERE c.KodeCust = 'C7' AND s.KodeSupp = 'S7'"_s),
                  u"123.0000/456.0000"_s);
    }
}

// Open amounts per document rather than per partner: GetSisaJual works one out for an invoice on
// request, while a kit sale stores its own in Sisa.
TEST_F(PartnerCacheTest, OpenAmountsOfInvoicesAndKitSales)
{
    db::Connection c(testsupport::paramsFor(database));
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai) VALUES ('JT', 'SJ1', '2024-02-01', 'C7', 1000);"
           "INSERT INTO tr_bayarjual_m (NoBayarJ, KodeCust) VALUES ('SP1', 'C7');"
           "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES ('SP1', 1, 'JT', 'SJ1', 300);"
           "INSERT INTO tr_retjual_m (NoRetJ, KodeCust, TRansJual, NoJual, Nilai) VALUES ('SR1', 'C7', 'JT', 'SJ1', 200)"_s);
    // 1000 less the payment of 300 and the return of 200.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT GetSisaJual('SJ1') AS Sisa"_s), u"500"_s);
    // An unknown invoice gives NULL, not 0, which would read as fully paid. IFNULL turns it into a
    // word the test can compare.
    EXPECT_EQ(testsupport::scalar(c, u"SELECT IFNULL(GetSisaJual('TIDAKADA'), 'none')"_s), u"none"_s);

    // The kit sale's open amount follows its settlements and returns, each
    // at its rate (0 counts 1), and never goes below zero.
    c.exec(u"INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa) "
           "VALUES ('JK', 'K1', '2024-02-01', 'C7', 500, 500), ('JK', 'K2', '2024-02-01', 'C7', 90, 90)"_s);
    // The scripts call no routine, so the writes themselves have to move Sisa. K1 goes 500 - 100 =
    // 400, then 400 - 25 * 2 = 350, and with the payment at 150 to 300. Moving the payment updates
    // both sales: K1 keeps only the return, 450, and K2's 90 are settled. The return of 600 stops
    // K2 at 0, and its delete brings back 90, not 600, so Sisa cannot be kept by simply adding
    // amounts back.
    const QList<Step> steps{
        {"payment of 100", u"INSERT INTO tr_scrbayarjualrakitan (NoBayarJ, ItemsBayarJ, TransJual, NoJual, Nilai, ExRate) "
                           "VALUES ('KP1', 1, 'JK', 'K1', 100, 0)"_s, u"400.0000/90.0000"_s},
        {"return of 25 at rate 2", u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, TransJual, NoJual, Nilai, ExRate) "
                                  "VALUES ('RK', 'KR1', 'JK', 'K1', 25, 2)"_s, u"350.0000/90.0000"_s},
        {"payment raised to 150", u"UPDATE tr_scrbayarjualrakitan SET Nilai = 150 WHERE NoBayarJ = 'KP1'"_s,
         u"300.0000/90.0000"_s},
        {"payment moved to the other kit sale", u"UPDATE tr_scrbayarjualrakitan SET NoJual = 'K2', Nilai = 90 "
                                                "WHERE NoBayarJ = 'KP1'"_s, u"450.0000/0.0000"_s},
        {"payment deleted", u"DELETE FROM tr_scrbayarjualrakitan WHERE NoBayarJ = 'KP1'"_s, u"450.0000/90.0000"_s},
        {"return deleted", u"DELETE FROM tr_retjualrakitan_m WHERE NoRetJ = 'KR1'"_s, u"500.0000/90.0000"_s},
        {"a return above what is open leaves nothing open", u"INSERT INTO tr_retjualrakitan_m (TransRetJ, NoRetJ, "
                                                              "TransJual, NoJual, Nilai, ExRate) VALUES ('RK', 'KR2', 'JK', 'K2', 600, 1)"_s,
         u"500.0000/0.0000"_s},
        {"and its delete opens the sale again", u"DELETE FROM tr_retjualrakitan_m WHERE NoRetJ = 'KR2'"_s,
         u"500.0000/90.0000"_s},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        c.exec(s.script);
        // Reads both sales at each step, so a change to one that wrongly touches the other shows
        // up too.
        EXPECT_EQ(testsupport::scalar(c, u"SELECT GROUP_CONCAT(Sisa ORDER BY NoJual SEPARATOR '/') "
                                          "FROM tr_jualrakitan_m WHERE NoJual IN ('K1', 'K2')"_s),
                  s.balance);
    }
}

} // namespace
