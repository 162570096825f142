#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

using db::Connection;
using db::Query;

namespace {

class NumberingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = testsupport::createBranchDatabase(QStringLiteral("numbering")); }

    static QString draw(Connection &c, const QString &call)
    {
        return testsupport::scalar(c, QStringLiteral("SELECT ") + call);
    }

    static inline QString database;
};

TEST_F(NumberingTest, DocumentNumbersFollowCodeAndYear)
{
    Connection c(testsupport::paramsFor(database));
    // The code is not repeated when it is the transaction code itself.
    const QString first = draw(c, QStringLiteral("BuatNo('Tr_JualR','JR','2024-03-01','JR','07000001')"));
    EXPECT_EQ(first, QStringLiteral("24000001"));
    EXPECT_EQ(draw(c, QStringLiteral("BuatNo('Tr_JualR','JR','2024-12-31','JR','07000001')")), QStringLiteral("24000002"));
    EXPECT_EQ(draw(c, QStringLiteral("BuatNo('Tr_JualR','JR','2025-01-01','JR','07000001')")), QStringLiteral("25000001"));
    // Another code has its own series, written into the number.
    EXPECT_EQ(draw(c, QStringLiteral("BuatNo('Tr_jual','MR','2024-03-01','JT','07000001')")), QStringLiteral("MR24000001"));
    EXPECT_EQ(draw(c, QStringLiteral("BuatNo('Tr_jual','HJ','2024-03-01','JT','07000001')")), QStringLiteral("HJ24000001"));
    EXPECT_LE(draw(c, QStringLiteral("BuatNo('Close','CL','2024-03-01','CL','07000001')")).size(), 11);
}

// Every numbering routine: two sessions with open transactions draw without
// waiting for each other and never get the same number; a number drawn in a
// rolled-back transaction is not handed out again; many sessions at once get
// unique numbers.
TEST_F(NumberingTest, ConcurrentDrawsNeitherWaitNorRepeatAndSurviveRollback)
{
    const QString shared = testsupport::sharedDatabase();
    struct Drawer {
        const char *what;
        std::function<QString(int)> call; // the n-th draw of a session
    };
    const std::vector<Drawer> drawers{
        {"BuatNo", [](int) { return QStringLiteral("BuatNo('Tr_RetJualR','RJ','2024-05-05','RJ','07000001')"); }},
        {"NoBaru", [](int) { return QStringLiteral("NoBaru('PB','2024-05-05','Transaksi Purchase Order Pembelian')"); }},
        {"gennobuktijurnal", [](int) { return QStringLiteral("gennobuktijurnal('BKK240505')"); }},
        {"gennobuktijurnaldivisi", [](int) { return QStringLiteral("gennobuktijurnaldivisi('JUA1240505')"); }},
        {"genkodecust", [](int) { return QStringLiteral("genkodecust('Kon')"); }},
        // one text per draw: the same text keeps its id
        {"GetTransUID", [](int n) { return QStringLiteral("GetTransUID('BM-%1')").arg(n); }},
        {"shared NoBaru", [shared](int) {
             return QStringLiteral("`%1`.NoBaru('JM','2024-05-05','No Jual Maklon dari cabang',UUID())").arg(shared);
         }},
        {"GenerateNo", [shared](int) { return QStringLiteral("`%1`.GenerateNo('2024-05-05 10:00:00')").arg(shared); }},
    };
    for (const Drawer &drawer : drawers) {
        SCOPED_TRACE(drawer.what);
        Connection a(testsupport::paramsFor(database));
        Connection b(testsupport::paramsFor(database));
        b.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1, SESSION lock_wait_timeout = 1"));

        a.begin();
        const QString na = draw(a, drawer.call(1000001));
        b.begin(); // a still holds its transaction open: b must not wait for it
        const QString nb = draw(b, drawer.call(1000002));
        EXPECT_NE(na, nb);
        a.rollback();
        b.commit();
        const QString next = draw(a, drawer.call(1000003));
        EXPECT_NE(next, na); // a number drawn in a rolled-back save is not handed out again
        EXPECT_NE(next, nb);

        // Many sessions at once: every number unique.
        constexpr int threads = 4;
        constexpr int perThread = 50;
        std::vector<QStringList> drawn(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t, &drawn, &drawer] {
                Connection c(testsupport::paramsFor(database));
                for (int i = 0; i < perThread; ++i)
                    drawn[size_t(t)] << draw(c, drawer.call(t * perThread + i));
            });
        }
        for (auto &w : workers)
            w.join();
        QSet<QString> unique;
        for (const QStringList &list : drawn)
            for (const QString &n : list)
                unique.insert(n);
        EXPECT_EQ(unique.size(), threads * perThread);
    }

    // The same text keeps its id, in another session too.
    Connection c(testsupport::paramsFor(database));
    EXPECT_EQ(draw(c, QStringLiteral("GetTransUID('BM-7')")), draw(c, QStringLiteral("GetTransUID('BM-7')")));
}

// The numbers drawn are recorded with the save that drew them, so that a
// replica or the other nodes of a cluster get them with it: a committed
// save's number, none of a rolled-back one. A server whose running count
// is gone (it restarted, or it takes over from another) continues each
// series after its last recorded number.
TEST_F(NumberingTest, DrawnNumbersAreRecordedWithTheirSave)
{
    Connection c(testsupport::paramsFor(database));
    const QString call = QStringLiteral("BuatNo('Tr_BayarJual','YJ','2023-07-01','YJ','07000001')");
    const QString recorded = QStringLiteral(
        "SELECT IFNULL(GROUP_CONCAT(NoTerakhir ORDER BY NoTerakhir), '-') FROM tb_nomor "
        "WHERE Seri = 'tr_bayarjual|YJ|' AND Periode = '23'");
    c.begin();
    EXPECT_EQ(draw(c, call), QStringLiteral("23000001"));
    c.commit();
    c.begin();
    EXPECT_EQ(draw(c, call), QStringLiteral("23000002"));
    c.rollback();
    EXPECT_EQ(testsupport::scalar(c, recorded), QStringLiteral("1"));
    EXPECT_EQ(draw(c, call), QStringLiteral("23000003"));

    c.exec(QStringLiteral("DELETE FROM tb_nomor_jalan")); // what a restart leaves
    EXPECT_EQ(draw(c, call), QStringLiteral("23000004"));
    EXPECT_EQ(testsupport::scalar(c, recorded), QStringLiteral("1,3,4"));
}

// A database whose counters were kept one row per series (its last number)
// keeps them when db/ is loaded into it again.
TEST_F(NumberingTest, AnOlderDatabaseKeepsItsCountersWhenLoadedAgain)
{
    const QString branch = testsupport::createScratchDatabase(QStringLiteral("nomorlama"));
    const QString shared = testsupport::createScratchDatabase(QStringLiteral("nomorlamapusat"));
    const QString consolidation = testsupport::createScratchDatabase(QStringLiteral("nomorlamakons"));
    Connection admin(testsupport::serverParams());
    for (const auto &[name, row] : {std::pair{branch, "('tr_jualr|JR|', '23', 41, NULL, NOW())"},
                                    std::pair{shared, "('nobaru|JM', '23', 7, 'No Jual Maklon', NOW())"}}) {
        admin.exec(QStringLiteral("CREATE TABLE `%1`.tb_nomor (Seri VARCHAR(80) NOT NULL, Periode VARCHAR(8) NOT NULL "
                                  "DEFAULT '', NoTerakhir BIGINT NOT NULL DEFAULT 0, Keterangan VARCHAR(100) NULL, "
                                  "TglUbah DATETIME NULL, PRIMARY KEY (Seri, Periode)) ENGINE=Aria;"
                                  "INSERT INTO `%1`.tb_nomor VALUES %2")
                       .arg(name, QLatin1String(row)));
    }
    const testsupport::ScriptRun load = testsupport::runScript(
        QStringLiteral("db-load"), {QStringLiteral("--branch"), branch, QStringLiteral("--shared"), shared,
                                    QStringLiteral("--consolidation"), consolidation, QStringLiteral("--quiet")});
    ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();

    Connection c(testsupport::paramsFor(branch));
    EXPECT_EQ(draw(c, QStringLiteral("BuatNo('Tr_JualR','JR','2023-03-01','JR','07000001')")), QStringLiteral("23000042"));
    EXPECT_EQ(draw(c, QStringLiteral("`%1`.NoBaru('JM','2023-03-01','No Jual Maklon',UUID())").arg(shared)),
              QStringLiteral("JM230000008"));
}

TEST_F(NumberingTest, NumbersByCodeFollowTheirFormatAndSkipStoredDocuments)
{
    Connection c(testsupport::paramsFor(database));
    const QString shared = testsupport::sharedDatabase();
    c.exec(QStringLiteral("INSERT IGNORE INTO `%1`.tr_jualmaklon_m (NoJualMaklon) VALUES ('JM220000001'), "
                          "('JM220000002')").arg(shared));
    c.exec(QStringLiteral("INSERT INTO tr_inventaris_m (NoTransaksi, Tipe) VALUES ('IK22000002', 'Keluar')"));
    struct Case {
        QString call;
        const char *expected;
    };
    const Case cases[] = {
        {QStringLiteral("NoBaru('IM','2022-02-01','Transaksi Inventaris Masuk')"), "IM22000001"},
        {QStringLiteral("NoBaru('IM','2022-12-31','Transaksi Inventaris Masuk')"), "IM22000002"},
        {QStringLiteral("NoBaru('IK','2022-02-01','Transaksi Inventaris Keluar')"), "IK22000001"},
        {QStringLiteral("NoBaru('IK','2022-02-01','Transaksi Inventaris Keluar')"), "IK22000003"},
        {QStringLiteral("`%1`.NoBaru('JM','2022-02-01','No Jual Maklon dari cabang','u')").arg(shared), "JM220000003"},
        {QStringLiteral("`%1`.NoBaru('BM','2022-02-01','No Beli Maklon','u')").arg(shared), "BM220000001"},
        {QStringLiteral("`%1`.GenerateNo('2022-02-01 23:59:00')").arg(shared), "PP20220201-0001"},
        {QStringLiteral("`%1`.GenerateNo('2022-02-01 08:00:00')").arg(shared), "PP20220201-0002"},
        {QStringLiteral("`%1`.GenerateNo('2022-02-02 08:00:00')").arg(shared), "PP20220202-0001"},
        {QStringLiteral("gennobuktijurnaldivisi('JUA1220201')"), "JUA1220201001"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(draw(c, k.call), QString::fromLatin1(k.expected)) << k.call.toStdString();
}

// Tax-invoice numbers come from the active, unexpired ranges in their order,
// keep the range's punctuation, pass over numbers stored on an invoice, are
// given back by a rollback, and run out as NULL.
TEST_F(NumberingTest, TaxInvoiceNumbersWalkTheRangesUntilSpent)
{
    const QString own = testsupport::createBranchDatabase(QStringLiteral("faktur"));
    Connection c(testsupport::paramsFor(own));
    c.exec(QStringLiteral(
        "INSERT INTO tm_faktur (NoUrut, TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) VALUES "
        "(1, '2020-01-01', '2020-12-31', '000-20.00000001', '000-20.00000099', NULL, 'Y'),"
        "(2, CURDATE(), CURDATE() + INTERVAL 1 YEAR, '000-21.00000001', '000-21.00000099', NULL, 'N'),"
        "(3, CURDATE(), CURDATE(), '000-24.00000008', '000-24.00000011', '000-24.00000008', 'Y'),"
        "(4, CURDATE(), CURDATE() + INTERVAL 1 YEAR, '000-24.00000100', '000-24.00000100', '', 'Y');"
        "INSERT INTO tr_jual_m (TransJual, NoJual, NoFPajak) VALUES ('JT', 'F1', '000-24.00000010')"));
    const QString call = QStringLiteral("GenNoFaktur()");
    c.begin();
    EXPECT_EQ(draw(c, call), QStringLiteral("000-24.00000009"));
    c.rollback();
    EXPECT_EQ(draw(c, call), QStringLiteral("000-24.00000009")); // given back by the rollback
    EXPECT_EQ(draw(c, call), QStringLiteral("000-24.00000011")); // 10 is on an invoice
    EXPECT_EQ(draw(c, call), QStringLiteral("000-24.00000100"));
    EXPECT_EQ(testsupport::scalar(c, QStringLiteral("SELECT IFNULL(GenNoFaktur(), 'habis')")), QStringLiteral("habis"));
    EXPECT_EQ(testsupport::scalar(c, QStringLiteral("SELECT IFNULL(GenNoFaktur(), 'habis')")), QStringLiteral("habis"));

    // Sessions drawing at once get different numbers.
    c.exec(QStringLiteral("INSERT INTO tm_faktur (NoUrut, TglMinta, TglExpire, NoStart, NoEnd, Aktif) VALUES "
                          "(5, CURDATE(), CURDATE(), '000-24.00001000', '000-24.00009999', 'Y')"));
    constexpr int threads = 4;
    constexpr int perThread = 25;
    std::vector<QStringList> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &drawn, own, call] {
            Connection s(testsupport::paramsFor(own));
            for (int i = 0; i < perThread; ++i)
                drawn[size_t(t)] << draw(s, call);
        });
    }
    for (auto &w : workers)
        w.join();
    QSet<QString> unique;
    for (const QStringList &list : drawn)
        for (const QString &n : list)
            unique.insert(n);
    EXPECT_EQ(unique.size(), threads * perThread);
}

// A run's numbers drawn at once (GenNoFakturBanyak) are those GenNoFaktur
// draws one invoice after another, stored on the same invoices, with the
// same last used numbers left on the ranges; a run the ranges cannot serve
// runs out in both.
TEST_F(NumberingTest, ARunsTaxInvoiceNumbersAreThoseDrawnOneByOne)
{
    const QString own = testsupport::createBranchDatabase(QStringLiteral("fakturbanyak"));
    Connection c(testsupport::paramsFor(own));
    struct Case {
        const char *name;
        const char *ranges; // NoUrut, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif
        int invoices;
    };
    const Case cases[] = {
        {"expired, inactive, used and stored numbers passed over",
         "(1, '2020-12-31', '000-20.00000001', '000-20.00000099', NULL, 'Y'),"
         "(2, NULL, '000-21.00000001', '000-21.00000099', NULL, 'N'),"
         "(3, CURDATE(), '000-24.00000003', '000-24.00000008', '000-24.00000003', 'Y'),"
         "(4, NULL, '000-24.00000100', '000-24.00000100', '', 'Y')",
         4},
        {"more than the ranges hold", "(3, CURDATE(), '000-24.00000003', '000-24.00000008', NULL, 'Y')", 7},
        {"overlapping ranges: the second passes over the first's numbers",
         "(1, NULL, '000-24.00000001', '000-24.00000003', NULL, 'Y'),"
         "(2, NULL, '000-24.00000002', '000-24.00000009', NULL, 'Y')",
         6},
        // A blank of the pattern is kept (nmr_IsiPola dropped it).
        {"no end: as many as the digits hold, punctuation at both ends",
         "(1, NULL, '/9.7-', NULL, NULL, 'Y'), (2, NULL, 'FP 9.98', '', NULL, 'Y'),"
         "(3, NULL, 'FP 3.00', '3.99', NULL, 'Y')",
         7},
        {"a range spent exactly by the run", "(1, NULL, '010.000-26.00000001', '010.000-26.00000003', NULL, 'Y')", 3},
    };
    const auto state = [&c] {
        return testsupport::scalar(
            c, QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(NoJual, '=', IFNULL(NoFPajak, '-'), '@',"
                              " IFNULL(DATE(TglFPajak), '-') ORDER BY NoJual) FROM tr_jual_m), ' | ',"
                              " (SELECT GROUP_CONCAT(NoUrut, '=', IFNULL(NoTerpakai, '-') ORDER BY NoUrut)"
                              " FROM tm_faktur))"));
    };
    for (const Case &k : cases) {
        c.exec(QStringLiteral("DELETE FROM tm_faktur; DELETE FROM tr_jual_m;"
                              "INSERT INTO tm_faktur (NoUrut, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) VALUES ")
               + QString::fromLatin1(k.ranges)
               + QStringLiteral(";INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, NoFPajak) VALUES"
                                " ('JT', 'K1', '2026-01-01', '000-24.00000005'), ('JT', 'K2', '2026-01-01', 'FP 3.01')"));
        for (int n = 1; n <= k.invoices; ++n)
            c.exec(QStringLiteral("INSERT INTO tr_jual_m (TransJual, NoJual, TglJual) VALUES ('JT', 'A%1', '2026-02-%2 10:00')")
                       .arg(n)
                       .arg(10 + n));

        c.begin();
        QString oneByOne;
        for (int n = 1; n <= k.invoices && oneByOne.isEmpty(); ++n) {
            const QString number = draw(c, QStringLiteral("IFNULL(GenNoFaktur(), 'habis')"));
            if (number == QStringLiteral("habis"))
                oneByOne = number;
            else
                c.exec(QStringLiteral("UPDATE tr_jual_m SET NoFPajak = '%1', TglFPajak = DATE(TglJual)"
                                      " WHERE NoJual = 'A%2'").arg(number).arg(n));
        }
        if (oneByOne.isEmpty())
            oneByOne = state();
        c.rollback();

        c.begin();
        c.exec(QStringLiteral(
            "CREATE OR REPLACE TEMPORARY TABLE tmp_efaktur (Giliran BIGINT NOT NULL PRIMARY KEY, TransJual VARCHAR(2),"
            " NoJual VARCHAR(11), TglJual DATETIME, NoFPajak VARCHAR(20)) ENGINE = MEMORY;"
            "INSERT INTO tmp_efaktur (Giliran, TransJual, NoJual, TglJual) SELECT ROW_NUMBER() OVER (ORDER BY TglJual),"
            " TransJual, NoJual, TglJual FROM tr_jual_m WHERE NoJual LIKE 'A%'"));
        const QString enough = testsupport::scalar(c, QStringLiteral("CALL GenNoFakturBanyak()"));
        const QString atOnce = enough == QStringLiteral("1") ? state() : QStringLiteral("habis");
        c.rollback();
        EXPECT_EQ(atOnce, oneByOne) << k.name;
    }
    EXPECT_EQ(draw(c, QStringLiteral("nmr_IsiPola('FP 9.98', '999')")), QStringLiteral("FP 9.99"));
}

TEST_F(NumberingTest, NumbersAlreadyStoredAreSkipped)
{
    Connection c(testsupport::paramsFor(database));
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tjurnal_m (No_bukti VARCHAR(14) NOT NULL DEFAULT '')"));
    c.exec(QStringLiteral("INSERT INTO tjurnal_m (No_bukti) VALUES ('BKM240115001'), ('BKM240115002')"));
    EXPECT_EQ(draw(c, QStringLiteral("gennobuktijurnal('BKM240115')")), QStringLiteral("BKM240115003"));
    EXPECT_EQ(draw(c, QStringLiteral("gennobuktijurnal('BKM240115')")), QStringLiteral("BKM240115004"));
    EXPECT_EQ(draw(c, QStringLiteral("gennobuktijurnal('JU240115')")), QStringLiteral("JU240115001"));

    // Customer codes continue after the highest stored code of the prefix.
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tm_customer (KodeCust VARCHAR(10) PRIMARY KEY)"));
    c.exec(QStringLiteral("INSERT INTO tm_customer (KodeCust) VALUES ('TOK0007'), ('TOKO12')"));
    EXPECT_EQ(draw(c, QStringLiteral("genkodecust('Toko Maju')")), QStringLiteral("TOK0008"));
    EXPECT_EQ(draw(c, QStringLiteral("genkodecust('al')")), QStringLiteral("ALX0001"));
    EXPECT_EQ(draw(c, QStringLiteral("genkodecust('a b')")), QStringLiteral("AXB0001"));
}

// Numbers stored beyond the counter (entered before it existed, or by another
// program): the draw continues after the highest of them instead of giving
// up after a thousand taken numbers.
TEST_F(NumberingTest, DrawsContinueAfterStoredNumbersBeyondTheCounter)
{
    Connection c(testsupport::paramsFor(database));
    c.exec(QStringLiteral("SET SESSION max_recursive_iterations = 2000"));
    // 1,200 numbers of 2023 stored in the table of each series.
    const QString stored = QStringLiteral(
        "INSERT INTO %1 WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "SELECT %2 FROM n");
    c.exec(stored.arg(QStringLiteral("tr_jualr_m (TransRetail, NoJualR)"),
                      QStringLiteral("'JR', CONCAT('23', LPAD(i, 6, '0'))")));
    c.exec(stored.arg(QStringLiteral("tr_jual_m (TransJual, NoJual)"),
                      QStringLiteral("'JT', CONCAT('MR23', LPAD(i, 6, '0'))")));
    c.exec(stored.arg(QStringLiteral("tjurnal_m (No_bukti, Jns_jurnal)"),
                      QStringLiteral("CONCAT('JU230601', IF(i < 1000, LPAD(i, 3, '0'), i)), 'JU'")));
    // Numbers of other heads do not count: another year, another prefix, a
    // number that only begins like one of this year's.
    c.exec(QStringLiteral("INSERT INTO tr_jual_m (TransJual, NoJual) VALUES ('JT', 'MR24999999'), "
                          "('JT', 'HJ23999999'), ('JT', 'MR2399999X')"));
    c.exec(QStringLiteral("INSERT INTO tjurnal_m (No_bukti, Jns_jurnal) VALUES ('JU2306029999', 'JU'), "
                          "('JU23060199X', 'JU')"));

    struct Case {
        const char *call;
        const char *first;
        const char *second;
    };
    for (const Case &k : {Case{"BuatNo('Tr_JualR','JR','2023-06-01','JR','07000001')", "23001201", "23001202"},
                          Case{"BuatNo('Tr_jual','MR','2023-06-01','JT','07000001')", "MR23001201", "MR23001202"},
                          Case{"gennobuktijurnal('JU230601')", "JU2306011201", "JU2306011202"}}) {
        const QString call = QString::fromLatin1(k.call);
        EXPECT_EQ(draw(c, call), QString::fromLatin1(k.first)) << k.call;
        EXPECT_EQ(draw(c, call), QString::fromLatin1(k.second)) << k.call;
    }
    // A series whose counter is already partway meets the stored numbers later.
    c.exec(QStringLiteral("INSERT INTO tr_jualr_m (TransRetail, NoJualR, NoClose) VALUES "
                          "('JR', 'X1', '23000005'), ('JR', 'X2', '23000006'), ('JR', 'X3', '23000900')"));
    const QString closing = QStringLiteral("BuatNo('Close','CL','2023-06-01','CL','07000001')");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(draw(c, closing), QStringLiteral("2300000%1").arg(i));
    EXPECT_EQ(draw(c, closing), QStringLiteral("23000901"));
}

// The order and payment tables: a number already stored is passed over.
TEST_F(NumberingTest, OrderAndPaymentNumbersSkipStoredDocuments)
{
    Connection c(testsupport::paramsFor(database));
    c.exec(QStringLiteral("INSERT INTO tr_pojual_m (NoPO) VALUES ('21000001');"
                          "INSERT INTO tr_pobeli_m (NoPO) VALUES ('PB21000001');"
                          "INSERT INTO tr_bayarbeli_m (NoBayarB) VALUES ('21000001');"
                          "INSERT INTO tr_bayarjualrakitan_m (NoBayarJ) VALUES ('21000001');"
                          "INSERT INTO tr_bayarbelimaklon_m (NoBayarB) VALUES ('21000001')"));
    struct Case {
        const char *call;
        const char *expected;
    };
    const Case cases[] = {
        {"BuatNo('Tr_PoJual','SO','2021-03-01','SO','07000001')", "21000002"},
        {"NoBaru('PB','2021-03-01','Transaksi Purchase Order Pembelian')", "PB21000002"},
        {"BuatNo('Tr_BayarBeli','YB','2021-03-01','YB','07000001')", "21000002"},
        {"BuatNo('Tr_BayarJualRakitan','YR','2021-03-01','YR','07000001')", "21000002"},
        {"BuatNo('Tr_BayarBeliMaklon','YM','2021-03-01','YM','07000001')", "21000002"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(draw(c, QString::fromLatin1(k.call)), QString::fromLatin1(k.expected)) << k.call;
}

TEST_F(NumberingTest, RandomAlphaIsCapitalLetters)
{
    Connection c(testsupport::paramsFor(database));
    const QString a = draw(c, QStringLiteral("GenerateRandomAlpha(6)"));
    const QString b = draw(c, QStringLiteral("GenerateRandomAlpha(6)"));
    EXPECT_EQ(a.size(), 6);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}$")).match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

} // namespace
