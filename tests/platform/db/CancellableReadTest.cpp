#include "platform/db/CancellableRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class CancellableReadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("cread"));
        db::Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral("CREATE TABLE t (Kode INT PRIMARY KEY); INSERT INTO t SELECT seq FROM seq_1_to_40"));
    }
    static inline QString database;
};

TEST_F(CancellableReadTest, ARunReadsTheRowsAndAFaultIsThrownHere)
{
    int waits = 0;
    const auto rows = db::readCancellable(testsupport::paramsFor(database),
                                          QStringLiteral("SELECT Kode FROM t WHERE Kode > 30 ORDER BY Kode"),
                                          [&waits] { return ++waits > 0; });
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->recordCount(), 10);
    rows->first();
    EXPECT_EQ(rows->field(QStringLiteral("Kode")).asInteger(), 31);
    EXPECT_THROW(db::readCancellable(testsupport::paramsFor(database), QStringLiteral("SELECT Nope FROM t"),
                                     [] { return true; }),
                 db::Error);
}

// Kept as read: a query of the caller's takes the rows over, and keeps
// what it showed when the run is stopped.
TEST_F(CancellableReadTest, AQueryOfTheCallersTakesTheRowsAsRead)
{
    db::Connection own(testsupport::paramsFor(database));
    db::Query shown(own, QStringLiteral("SELECT Kode FROM t WHERE Kode = 1"));
    shown.open();
    ASSERT_TRUE(db::readCancellable(testsupport::paramsFor(database),
                                    QStringLiteral("SELECT Kode FROM t WHERE Kode > 30 ORDER BY Kode"),
                                    [] { return true; }, shown));
    ASSERT_EQ(shown.recordCount(), 10);
    shown.last();
    EXPECT_EQ(shown.field(QStringLiteral("Kode")).asInteger(), 40);
    EXPECT_FALSE(db::readCancellable(testsupport::paramsFor(database), QStringLiteral("SELECT SLEEP(30)"),
                                     [] { return false; }, shown));
    EXPECT_EQ(shown.recordCount(), 10);
}

// The wait has its turn however soon the worker ends, so a stop asked at
// once always wins and the caller keeps what it showed. A server that is
// not there ends the worker in no time; reads side by side make it end
// before its caller looks, now and then.
TEST_F(CancellableReadTest, AStopAskedAtOnceWinsHoweverSoonTheWorkerEnds)
{
    db::ConnectionParams nowhere = testsupport::paramsFor(database);
    nowhere.socket = QStringLiteral("/nonexistent/velmora.sock");
    std::atomic<int> missed{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 8; ++t) {
        callers.emplace_back([&nowhere, &missed] {
            for (int round = 0; round < 100; ++round) {
                int turns = 0;
                try {
                    if (db::readCancellable(nowhere, QStringLiteral("SELECT 2"), [&turns] {
                            ++turns;
                            return false;
                        }) || turns != 1)
                        ++missed;
                } catch (const db::Error &) {
                    ++missed;
                }
            }
        });
    }
    for (std::thread &caller : callers)
        caller.join();
    EXPECT_EQ(missed, 0);
}

// A stop ends the statement on the server at once, whatever it waits for:
// a long computation, or a table another session holds locked.
TEST_F(CancellableReadTest, AStoppedRunEndsItsStatementOnTheServer)
{
    db::Connection holder(testsupport::paramsFor(database));
    holder.connect();
    holder.exec(QStringLiteral("LOCK TABLES t WRITE"));
    for (const QString &sql : {QStringLiteral("SELECT SLEEP(30)"), QStringLiteral("SELECT COUNT(*) FROM t")}) {
        QElapsedTimer clock;
        clock.start();
        const auto rows = db::readCancellable(testsupport::paramsFor(database), sql,
                                              [&clock] { return clock.elapsed() < 300; });
        EXPECT_FALSE(rows) << sql.toStdString();
        EXPECT_LT(clock.elapsed(), 5000) << sql.toStdString();
        db::Query running(holder, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                                 " WHERE INFO = :Sql AND COMMAND = 'Query'"));
        running.bind(QStringLiteral("Sql"), sql);
        running.open();
        EXPECT_EQ(running.field(0).asInteger(), 0) << sql.toStdString();
    }
    holder.exec(QStringLiteral("UNLOCK TABLES"));
}

} // namespace
