#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A customer's receivable as mtr_HitungPiutang counts it, on a small branch:
// invoices of both product parts and both divisions, one in a foreign
// currency, one with no rate, a return and a payment.
class PartnerBalanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        split = testsupport::createBranchDatabase(u"piutsplit"_s);
        plain = testsupport::createBranchDatabase(u"piutplain"_s);
        db::Connection admin(testsupport::paramsFor(split));
        admin.exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi, UrutDivisi) VALUES "
                   "('PIUT-GALV', '%2', 'Ya', 1), ('PIUT-ATAP', '%2', 'Ya', 2), "
                   // another database's division and an unsplit row of this one do not count
                   "('PIUT-LAIN', 'piut_lain', 'Ya', 1), ('PIUT-INDUK', '%2', 'Tidak', NULL)"_s
                       .arg(testsupport::sharedDatabase(), split));
        for (const QString &name : {split, plain}) {
            db::Connection c(testsupport::paramsFor(name));
            c.exec(fixture);
        }
    }

    struct Piutang {
        QString galvalum, non, total, divisi1, divisi2;
        bool operator==(const Piutang &) const = default;
    };

    static Piutang compute(const QString &database, const QString &call)
    {
        db::Connection c(testsupport::paramsFor(database));
        c.exec(u"CALL "_s + call);
        auto col = [&](const QString &column) {
            return testsupport::scalar(c, u"SELECT %1 FROM tmp_piutang WHERE KodeCust = 'C1'"_s.arg(column));
        };
        return {col(u"PiutangGalvalum"_s), col(u"PiutangNon"_s), col(u"Piutang"_s), col(u"PiutangDivisi1"_s),
                col(u"PiutangDivisi2"_s)};
    }

    // C1: J1 900 (1000 less 100 cash) in division GALV; J2 500 at rate 2 in
    // division ATAP; J3 300 "Non Galvalum" with rate 0 (counts 1); J4 200
    // with no part (counts "Galvalum"), no division, dated later; a return of
    // 50 on J1; a payment of 100 on J2 and 300 on J3. C2 owes nothing: its
    // invoice is paid in full, with a split that leaves division figures.
    static inline const QString fixture = uR"(
        INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, BayarTunai, BayarCard, BayarVoucher,
                               Divisi, DivisiJual, ExRate) VALUES
          ('JT', 'J1', '2024-01-01 10:00', 'C1', 1000, 100, NULL, 0, 'Galvalum', 'PIUT-GALV', 1),
          ('JT', 'J2', '2024-01-02 10:00', 'C1', 500, 0, 0, 0, 'Galvalum', 'PIUT-ATAP', 2),
          ('JT', 'J3', '2024-01-02 11:00', 'C1', 300, 0, 0, 0, 'Non Galvalum', 'PIUT-ATAP', 0),
          ('JT', 'J4', '2024-02-01 09:00', 'C1', 200, 0, 0, 0, NULL, NULL, NULL),
          ('JT', 'K1', '2024-01-01 10:00', 'C2', 700, 0, 0, 0, 'Galvalum', 'PIUT-GALV', 1),
          ('JT', 'K2', '2024-01-01 10:00', 'C2', 100, 0, 0, 0, 'Galvalum', 'PIUT-ATAP', 1);
        INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai, ExRate)
          VALUES ('R1', '2024-01-03 08:00', 'C1', 'JT', 'J1', 50, 1);
        INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES
          ('B1', '2024-01-05 08:00', 'C1'), ('B2', '2024-01-05 08:00', 'C2');
        INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, Valas, ExRate) VALUES
          ('B1', 1, 'JT', 'J2', 100, 'IDR', 1), ('B1', 2, 'JT', 'J3', 300, 'IDR', 1),
          ('B2', 1, 'JT', 'K1', 800, 'IDR', 1)
    )"_s;

    static inline QString split;
    static inline QString plain;
};

TEST_F(PartnerBalanceTest, CountsPartsDivisionsRatesAndDates)
{
    struct Case {
        const char *what;
        QString database;
        QString call;
        Piutang expected;
    };
    const QList<Case> cases{
        {"everything, split branch", split, u"mtr_HitungPiutang('C1', NULL, NULL, NULL)"_s,
         {u"1950"_s, u"0"_s, u"1950"_s, u"850"_s, u"900"_s}},
        {"up to a day: documents of that whole day, none after it", split,
         u"mtr_HitungPiutang('C1', '2024-01-02', NULL, NULL)"_s,
         {u"1900"_s, u"300"_s, u"2200"_s, u"900"_s, u"1000"_s}},
        {"without divisions every invoice counts for both", plain, u"mtr_HitungPiutang('C1', NULL, NULL, NULL)"_s,
         {u"1950"_s, u"0"_s, u"1950"_s, u"1950"_s, u"1950"_s}},
        {"without one invoice", split, u"mtr_HitungPiutang('C1', NULL, 'Penjualan', 'J2')"_s,
         {u"950"_s, u"0"_s, u"950"_s, u"850"_s, u"-100"_s}},
        {"without the return", split, u"mtr_HitungPiutang('C1', NULL, 'ReturJual', 'R1')"_s,
         {u"2000"_s, u"0"_s, u"2000"_s, u"900"_s, u"900"_s}},
        {"without the payment", split, u"mtr_HitungPiutang('C1', NULL, 'Pembayaran', 'B1')"_s,
         {u"2050"_s, u"300"_s, u"2350"_s, u"850"_s, u"1000"_s}},
        {"every customer at once gives the same row", split, u"mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s,
         {u"1950"_s, u"0"_s, u"1950"_s, u"850"_s, u"900"_s}},
        // What one document adds, as a new document's save adds it to the caches.
        {"one invoice alone", split, u"mtr_HitungPiutangDari('C1', NULL, NULL, NULL, 'Penjualan', 'J2')"_s,
         {u"1000"_s, u"0"_s, u"1000"_s, u"0"_s, u"1000"_s}},
        {"one payment alone, by the parts of the invoices it pays", split,
         u"mtr_HitungPiutangDari('C1', NULL, NULL, NULL, 'Pembayaran', 'B1')"_s,
         {u"-100"_s, u"-300"_s, u"-400"_s, u"0"_s, u"-100"_s}},
        {"one return alone", split, u"mtr_HitungPiutangDari('C1', NULL, NULL, NULL, 'ReturJual', 'R1')"_s,
         {u"-50"_s, u"0"_s, u"-50"_s, u"-50"_s, u"0"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Piutang got = compute(c.database, c.call);
        EXPECT_EQ(got.galvalum, c.expected.galvalum);
        EXPECT_EQ(got.non, c.expected.non);
        EXPECT_EQ(got.total, c.expected.total);
        EXPECT_EQ(got.divisi1, c.expected.divisi1);
        EXPECT_EQ(got.divisi2, c.expected.divisi2);
    }
}

TEST_F(PartnerBalanceTest, ACustomerWhoOwesNothingOwesNoDivisionEither)
{
    // C2's divisions alone would read 700 - 800 and 100; its whole receivable is 0.
    db::Connection c(testsupport::paramsFor(split));
    c.exec(u"CALL mtr_HitungPiutang('C2', NULL, NULL, NULL)"_s);
    EXPECT_EQ(testsupport::scalar(c, u"SELECT CONCAT_WS('/', Piutang, PiutangDivisi1, PiutangDivisi2) "
                                      "FROM tmp_piutang WHERE KodeCust = 'C2'"_s),
              u"0.0000/0.0000/0.0000"_s);
    // A customer without documents still gets its row, at 0.
    c.exec(u"CALL mtr_HitungPiutang('C9', NULL, NULL, NULL)"_s);
    EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tmp_piutang WHERE KodeCust = 'C9' AND Piutang = 0"_s),
              u"1"_s);
    // Every customer: the one that owes nothing is listed at 0.
    c.exec(u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s);
    EXPECT_EQ(testsupport::scalar(c, u"SELECT CONCAT_WS('/', Piutang, PiutangDivisi1) FROM tmp_piutang "
                                      "WHERE KodeCust = 'C2'"_s),
              u"0.0000/0.0000"_s);
}

TEST_F(PartnerBalanceTest, RunsInsideTheCallersTransactionAndRefusesAnUnknownKind)
{
    db::Connection c(testsupport::paramsFor(split));
    c.begin();
    c.exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Divisi) "
           "VALUES ('JT', 'J9', '2024-03-01', 'C3', 75, 'Galvalum')"_s);
    c.exec(u"CALL mtr_HitungPiutang('C3', NULL, NULL, NULL)"_s);
    EXPECT_TRUE(c.inTransaction()); // no implicit commit
    EXPECT_EQ(testsupport::scalar(c, u"SELECT Piutang FROM tmp_piutang WHERE KodeCust = 'C3'"_s), u"75"_s);
    c.rollback();
    EXPECT_EQ(testsupport::scalar(c, u"SELECT COUNT(*) FROM tr_jual_m WHERE NoJual = 'J9'"_s), u"0"_s);

    try {
        c.exec(u"CALL mtr_HitungPiutang('C1', NULL, 'Penjualan Grosir', 'J1')"_s);
        ADD_FAILURE() << "an unknown kind was accepted";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), u"Jenis dokumen piutang tidak dikenal ..!"_s);
    }
}

} // namespace
