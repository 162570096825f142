/*
 * Runs db::Transaction against a scratch InnoDB database and checks when work becomes visible,
 * when it is undone and which error reaches the caller. One database with the single-column table
 * t serves the whole suite, and the fixture connects conn and empties t before each test, so tests
 * can reuse the same ids. Work goes through conn, while rows() counts from a second connection and
 * so sees only what was committed.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class TransactionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("tx"));
        db::Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB"));
    }

    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        conn.exec(QStringLiteral("DELETE FROM t"));
    }

    qint64 rows()
    {
        db::Connection other(testsupport::paramsFor(database));
        db::Query q(other, QStringLiteral("SELECT COUNT(*) FROM t"));
        q.open();
        return q.field(0).asInteger();
    }

    static inline QString database;
    db::Connection conn;
};

TEST_F(TransactionTest, CommitStoresAndEndsTheTransaction)
{
    db::Transaction tx(conn);
    EXPECT_TRUE(conn.inTransaction());
    conn.exec(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
    tx.commit();
    EXPECT_FALSE(tx.isOpen());
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(rows(), 2);
}

TEST_F(TransactionTest, LeavingWithoutCommitRollsBack)
{
    // The duplicate undoes only its own statement in InnoDB, so the first insert is still pending
    // when the exception leaves the block. The count of 0 below therefore depends on the
    // destructor of tx rolling back.
    EXPECT_THROW(
        {
            db::Transaction tx(conn);
            conn.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
            conn.exec(QStringLiteral("INSERT INTO t VALUES (1)")); // duplicate key
            tx.commit();
        },
        db::Error);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(rows(), 0);

    {
        db::Transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO t VALUES (5)"));
    } // an early return
    EXPECT_EQ(rows(), 0);
    conn.exec(QStringLiteral("INSERT INTO t VALUES (6)")); // the connection is usable again
    EXPECT_EQ(rows(), 1);
}

TEST_F(TransactionTest, NoSecondTransactionInsideTheFirst)
{
    db::Transaction tx(conn);
    // The inner constructor throws, so no inner destructor runs that could end the outer
    // transaction.
    EXPECT_THROW(db::Transaction inner(conn), db::Error);
    EXPECT_TRUE(tx.isOpen());
}

TEST_F(TransactionTest, AReadCommittedGatheringLocksNoRowItReads)
{
    conn.exec(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
    conn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS gathered (id INT) ENGINE=InnoDB"));
    db::Connection writer(testsupport::paramsFor(database));
    writer.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    // Probes whether row 2 is locked. The first update moves id 2 to 12 and the second moves it
    // back, so a probe that gets through leaves t unchanged; a lock timeout surfaces as db::Error.
    const auto writerWaits = [&] {
        try {
            writer.exec(QStringLiteral("UPDATE t SET id = id + 10 WHERE id = 2"));
            writer.exec(QStringLiteral("UPDATE t SET id = id - 10 WHERE id = 12"));
            return false;
        } catch (const db::Error &) {
            return true;
        }
    };
    {
        // The default keeps shared locks on what INSERT ... SELECT read.
        db::Transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO gathered SELECT id FROM t"));
        // tx is not committed, so the end of this block rolls it back and frees its locks before
        // the next probe.
        EXPECT_TRUE(writerWaits());
    }
    {
        db::Transaction tx(conn, db::Transaction::Isolation::ReadCommitted);
        conn.exec(QStringLiteral("INSERT INTO gathered SELECT id FROM t"));
        EXPECT_FALSE(writerWaits());
        tx.commit();
    }
    // The level held for that transaction alone.
    db::Query level(conn, QStringLiteral("SELECT @@SESSION.tx_isolation"));
    level.open();
    EXPECT_EQ(level.field(0).asString(), QStringLiteral("REPEATABLE-READ"));
    db::Transaction outer(conn);
    EXPECT_THROW(db::Transaction inner(conn, db::Transaction::Isolation::ReadCommitted), db::Error);
}

TEST_F(TransactionTest, AFailingRollbackDoesNotHideTheFirstError)
{
    try {
        db::Transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        // The session dies and the server cannot be reached again, so the
        // destructor's rollback fails as well.
        db::ConnectionParams unreachable = conn.params();
        unreachable.host = QStringLiteral("127.0.0.1");
        unreachable.socket.clear();
        unreachable.port = 1;
        unreachable.connectTimeoutSeconds = 1;
        {
            db::Connection admin(testsupport::paramsFor(database));
            // Killing the session makes the server roll back the pending insert of 1, hence the
            // count of 0 further down.
            admin.exec(QStringLiteral("KILL %1").arg(conn.threadId()));
        }
        conn.setParams(unreachable);
        conn.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        FAIL() << "the lost session must raise";
    } catch (const db::Error &e) {
        // tx is already destroyed when this handler runs, so the code checked is that of the
        // failed insert and not of the rollback after it.
        EXPECT_EQ(e.code(), db::Error::TransactionLost) << e.message().toStdString();
    }
    EXPECT_EQ(rows(), 0);
    // No explicit connect() follows: the next exec has to work on a new session with the restored
    // parameters.
    conn.setParams(testsupport::paramsFor(database));
    conn.exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    EXPECT_EQ(rows(), 1);
}

} // namespace
