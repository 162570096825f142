#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <thread>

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

TEST_F(NumberingTest, ConcurrentDrawsNeitherWaitNorRepeatAndSurviveRollback)
{
    Connection a(testsupport::paramsFor(database));
    Connection b(testsupport::paramsFor(database));
    b.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1, SESSION lock_wait_timeout = 1"));
    const QString call = QStringLiteral("BuatNo('Tr_RetJualR','RJ','2024-05-05','RJ','07000001')");

    a.begin();
    const QString na = draw(a, call);
    b.begin(); // a still holds its transaction open: b must not wait for it
    const QString nb = draw(b, call);
    EXPECT_NE(na, nb);
    a.rollback();
    b.commit();
    const QString next = draw(a, call);
    EXPECT_NE(next, na); // a number drawn in a rolled-back save is not handed out again
    EXPECT_NE(next, nb);

    // Many sessions at once: every number unique.
    constexpr int threads = 4;
    constexpr int perThread = 50;
    std::vector<QStringList> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &drawn, call] {
            Connection c(testsupport::paramsFor(database));
            for (int i = 0; i < perThread; ++i)
                drawn[size_t(t)] << draw(c, call);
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
