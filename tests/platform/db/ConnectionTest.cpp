#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/FaultProxy.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

using db::Connection;
using db::Error;
using db::Query;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("conn"));
        Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, note VARCHAR(200), d DATE, ts DATETIME) "
                              "ENGINE=InnoDB"));
    }

    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        conn.exec(QStringLiteral("DELETE FROM t"));
    }

    qint64 count(const QString &where = QStringLiteral("1"))
    {
        Query q(conn, QStringLiteral("SELECT COUNT(*) AS n FROM t WHERE ") + where);
        q.open();
        return q.field(QStringLiteral("n")).asInteger();
    }

    void kill(std::uint64_t threadId)
    {
        Connection admin(testsupport::paramsFor(database));
        admin.exec(QStringLiteral("KILL %1").arg(threadId));
    }

    static inline QString database;
    Connection conn;
};

TEST_F(ConnectionTest, FailingStatementInBatchStopsItAndRollbackLeavesNothing)
{
    try {
        conn.exec(QStringLiteral("START TRANSACTION;"
                                 "INSERT INTO t (id, note) VALUES (1, 'a');"
                                 "INSERT INTO t (id, note) VALUES (1, 'duplicate');"
                                 "INSERT INTO t (id, note) VALUES (3, 'never');"
                                 "COMMIT;"));
        FAIL() << "the duplicate key must raise";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1062);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Duplicate entry"))) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
    }
    EXPECT_TRUE(conn.inTransaction());
    EXPECT_EQ(count(QStringLiteral("id = 3")), 0); // the batch stopped at the failure
    conn.rollback();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_F(ConnectionTest, TransactionFlagFollowsStatementsSentAsText)
{
    EXPECT_FALSE(conn.inTransaction());
    conn.exec(QStringLiteral("Set autocommit=0"));
    EXPECT_TRUE(conn.inTransaction());
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
    conn.exec(QStringLiteral("Rollback"));
    conn.exec(QStringLiteral("Set autocommit=1"));
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);

    conn.exec(QStringLiteral("START TRANSACTION;"));
    EXPECT_TRUE(conn.inTransaction());
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (2)"));
    conn.exec(QStringLiteral("COMMIT;"));
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 1);

    conn.begin();
    EXPECT_THROW(conn.begin(), Error); // a second START TRANSACTION would commit the first silently
    conn.exec(QStringLiteral("DELETE FROM t"));
    conn.rollback();
    EXPECT_EQ(count(), 1);

    // A posted text that opens a transaction counts before it is sent; one
    // that commits it as well, or only looks alike, does not.
    const struct {
        const char *posted;
        bool opens;
    } posted[] = {
        {"Set autocommit=0", true},
        {"  SET SESSION autocommit = 0;", true},
        {"start\n transaction", true},
        {"BEGIN", true},
        {"begin work;", true},
        {"Set autocommit=0; SELECT 1; Commit; Set autocommit=1", false},
        {"Set autocommit=1", false},
        {"SET @autocommit=0", false},
        {"SELECT 'begin'", false},
        {"Set @begin = 0", false},
    };
    for (const auto &p : posted) {
        SCOPED_TRACE(p.posted);
        conn.post(QString::fromUtf8(p.posted));
        EXPECT_EQ(conn.inTransaction(), p.opens);
        conn.exec(QStringLiteral("Rollback"));
        conn.exec(QStringLiteral("Set autocommit=1"));
        ASSERT_FALSE(conn.inTransaction());
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(ConnectionTest, QuotedTextRoundTripsAndCannotChangeTheStatement)
{
    const QString texts[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("back\\slash \\' and \"double\""),
        QStringLiteral("x'); DROP TABLE t; --"),
        QStringLiteral("line\nbreak\r\ttab \x1a end"),
        QStringLiteral("Sepatu anak-anak ukuran 30–35, harga ±Rp 150.000 • ¥ € ü ß 漢字 😀"),
        QStringLiteral("Toko Serba Ada \"Maju\" Jl. Merdeka No. 5"),
    };
    int id = 0;
    for (const QString &text : texts) {
        ++id;
        conn.exec(QStringLiteral("INSERT INTO t (id, note) VALUES (%1, %2)").arg(id).arg(conn.quote(text)));
        Query q(conn);
        q.setSql(QStringLiteral("SELECT note FROM t WHERE note = :note"));
        q.bind(QStringLiteral("note"), text);
        q.open();
        ASSERT_EQ(q.recordCount(), 1) << text.toStdString();
        EXPECT_EQ(q.field(QStringLiteral("NOTE")).asString(), text);
    }
    EXPECT_EQ(count(), id); // the table is still there, with every row
}

// The program's user name reaches the server's routines as @UserName: set
// on the session at once, and again on each new session after a lost one.
TEST_F(ConnectionTest, SessionVariablesAreSetAgainOnEveryNewSession)
{
    const QString name = QStringLiteral("O'Brien \\' 漢字");
    conn.setSessionVariable(QStringLiteral("UserName"), name);
    EXPECT_EQ(testsupport::scalar(conn, QStringLiteral("SELECT @UserName")), name);

    const std::uint64_t before = conn.threadId();
    kill(before);
    conn.ping();
    ASSERT_NE(conn.threadId(), before);
    EXPECT_EQ(testsupport::scalar(conn, QStringLiteral("SELECT @UserName")), name);

    // set before the session exists
    Connection later(testsupport::paramsFor(database));
    later.setSessionVariable(QStringLiteral("UserName"), QStringLiteral("budi"));
    later.connect();
    EXPECT_EQ(testsupport::scalar(later, QStringLiteral("SELECT @UserName")), QStringLiteral("budi"));

    conn.setSessionVariable(QStringLiteral("UserName"), QString());
    EXPECT_EQ(testsupport::scalar(conn, QStringLiteral("SELECT @UserName")), QStringLiteral("<null>"));
    EXPECT_THROW(conn.setSessionVariable(QStringLiteral("a=1; DROP TABLE t; SET @b"), QStringLiteral("x")), Error);
    EXPECT_EQ(count(), 0);
}

TEST_F(ConnectionTest, ZeroDatesReadAsNoDate)
{
    conn.exec(QStringLiteral("INSERT INTO t (id, d, ts) VALUES (1, '0000-00-00', '0000-00-00 00:00:00'),"
                             " (2, '2024-01-31', '2024-01-31 08:15:30'), (3, NULL, NULL)"));
    Query q(conn, QStringLiteral("SELECT id, d, ts FROM t ORDER BY id"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("d")).isNull());
    EXPECT_FALSE(q.field(QStringLiteral("d")).asDate().isValid());
    EXPECT_FALSE(q.field(QStringLiteral("ts")).asDateTime().isValid());
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("d")).asDate(), QDate(2024, 1, 31));
    EXPECT_EQ(q.field(QStringLiteral("ts")).asDateTime(), QDateTime(QDate(2024, 1, 31), QTime(8, 15, 30)));
    q.next();
    EXPECT_TRUE(q.field(QStringLiteral("d")).isNull());
}

TEST_F(ConnectionTest, KilledConnectionIsDetectedAndReopened)
{
    const auto before = conn.threadId();
    kill(before);
    conn.ping();
    EXPECT_NE(conn.threadId(), before);
    EXPECT_EQ(count(), 0);

    // A read on a dead session outside a transaction is sent again on a new one.
    const auto second = conn.threadId();
    kill(second);
    Query q(conn, QStringLiteral("SELECT 41 + 1 AS answer"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("answer")).asInteger(), 42);
    EXPECT_NE(conn.threadId(), second);
}

TEST_F(ConnectionTest, LosingTheSessionInsideATransactionRaisesUntilRolledBack)
{
    conn.begin();
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
    kill(conn.threadId());

    try {
        conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (2)"));
        FAIL() << "the statement must not run on a new session";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), Error::TransactionLost);
        EXPECT_TRUE(e.isConnectionLost());
    }
    EXPECT_TRUE(conn.inTransaction());
    // The rest of the transaction is refused, including ping and commit.
    EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (3)")), Error);
    EXPECT_THROW(conn.ping(), Error);
    EXPECT_THROW(conn.commit(), Error);

    conn.exec(QStringLiteral("ROLLBACK;")); // the statement form recovers as rollback() does
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);

    // The same through ping() while a transaction is open.
    conn.exec(QStringLiteral("Set autocommit=0"));
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (4)"));
    kill(conn.threadId());
    EXPECT_THROW(conn.ping(), Error);
    conn.rollback();
    conn.ping();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);
}

// The session drops at COMMIT: after the server stored the transaction (its
// answer lost on the way) or before. commit() cannot know which and says so;
// commit(isStored) looks it up and says what happened.
TEST_F(ConnectionTest, ASessionLostAtCommitIsLookedUp)
{
    struct Case {
        bool storedBeforeTheDrop;
        bool lookupFails;
        int expectedCode; // 0: commit(isStored) returns
    };
    for (const Case &c : {Case{true, false, 0}, Case{false, false, Error::TransactionLost},
                          Case{true, true, Error::CommitUnknown}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedBeforeTheDrop << ", lookup fails " << c.lookupFails);
        conn.exec(QStringLiteral("DELETE FROM t"));
        conn.setBeforeCommitHook([&] {
            if (c.storedBeforeTheDrop)
                conn.exec(QStringLiteral("COMMIT"));
            kill(conn.threadId());
        });
        conn.begin();
        conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
        const auto lost = conn.threadId();
        int code = 0;
        try {
            conn.commit([&] {
                if (c.lookupFails)
                    throw Error(2003, QStringLiteral("Can't connect"));
                EXPECT_NE(conn.threadId(), lost); // asked on a new session
                return count(QStringLiteral("id = 1")) == 1;
            });
        } catch (const Error &e) {
            code = e.code();
            EXPECT_TRUE(e.isConnectionLost());
        }
        conn.setBeforeCommitHook({});
        EXPECT_EQ(code, c.expectedCode);
        // No transaction is left to roll back: the next statement just runs.
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_EQ(count(), c.storedBeforeTheDrop ? 1 : 0);
    }

    // Without a lookup the outcome is unknown, not "cancelled".
    conn.exec(QStringLiteral("DELETE FROM t"));
    conn.setBeforeCommitHook([&] { kill(conn.threadId()); });
    conn.begin();
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (2)"));
    try {
        conn.commit();
        FAIL() << "a lost answer to COMMIT must raise";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), Error::CommitUnknown);
        EXPECT_FALSE(e.message().contains(QStringLiteral("dibatalkan"))) << e.message().toStdString();
    }
    conn.setBeforeCommitHook({});
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);
}

// A posted statement runs while the client goes on; its answer comes with
// whatever the connection does next.
TEST_F(ConnectionTest, APostedStatementsErrorComesWithTheNextStepAndNothingOfItIsStored)
{
    conn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS marks (Tanda CHAR(32) PRIMARY KEY, Waktu DATETIME)"));
    conn.setCommitMark(QStringLiteral("marks"));
    struct Case {
        const char *next;
        QString posted;
        int code;
        std::function<void()> step;
    };
    const QString duplicate = QStringLiteral("INSERT INTO t (id, note) VALUES (1, 'again')");
    const QString missingTable = QStringLiteral("INSERT INTO no_such_table VALUES (1)");
    const Case cases[] = {
        {"a statement", duplicate, 1062, [&] { conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (3)")); }},
        {"a read", duplicate, 1062, [&] { count(); }},
        {"another post and what follows", duplicate, 1062,
         [&] {
             conn.post(QStringLiteral("INSERT INTO t (id) VALUES (3)"));
             conn.finishPosted();
         }},
        {"finishPosted", duplicate, 1062, [&] { conn.finishPosted(); }},
        // Not the missing table of commit marks: the transaction is not committed without them.
        {"commit", missingTable, 1146, [&] { conn.commit(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.next);
        conn.begin();
        conn.exec(QStringLiteral("INSERT INTO t (id, note) VALUES (1, 'first')"));
        conn.post(c.posted);
        EXPECT_TRUE(conn.hasPosted());
        try {
            c.step();
            FAIL() << "the posted statement's error must come with the next step";
        } catch (const Error &e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.statement(), c.posted);
        }
        EXPECT_FALSE(conn.hasPosted());
        EXPECT_TRUE(conn.inTransaction());
        EXPECT_EQ(count(QStringLiteral("id = 3")), 0); // the next statement was never sent
        conn.rollback();
        EXPECT_EQ(count(), 0);
    }

    // A rollback undoes a posted statement and drops its error.
    conn.begin();
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
    conn.post(duplicate);
    conn.rollback();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);

    // Posted statements run in order and are stored by the commit.
    conn.begin();
    conn.post(QStringLiteral("INSERT INTO t (id, note) VALUES (1, 'first')"));
    conn.post(QStringLiteral("UPDATE t SET note = CONCAT(note, ', then') WHERE id = 1"));
    conn.commit();
    conn.setCommitMark({});
    Query q(conn, QStringLiteral("SELECT note FROM t WHERE id = 1"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("note")).asString(), QStringLiteral("first, then"));
}

// Posted statements and reads cost no round trip of their own: they go to
// the server in one batch with the next statement, run in order before it,
// and each posted read is open once that statement's answer came, whatever
// answers the statements before it gave (a routine's rows included).
TEST_F(ConnectionTest, PostedStatementsAndReadsGoWithTheNextStatementInOneRoundTrip)
{
    conn.exec(QStringLiteral("CREATE PROCEDURE IF NOT EXISTS two_answers() BEGIN SELECT 1; SELECT 2; END"));
    conn.begin();
    const auto before = conn.roundTrips();
    const auto processBefore = Connection::processRoundTrips();
    for (int id = 1; id <= 3; ++id)
        conn.post(QStringLiteral("INSERT INTO t (id, note) VALUES (%1, 'x; y')").arg(id));
    Query three(conn, QStringLiteral("SELECT COUNT(*) FROM t"));
    three.postOpen();
    conn.post(QStringLiteral("CALL two_answers(); UPDATE t SET note = 'z' WHERE id = 1"));
    Query notes(conn, QStringLiteral("SELECT GROUP_CONCAT(note ORDER BY id SEPARATOR '|') FROM t"));
    notes.postOpen();
    EXPECT_FALSE(three.isActive());
    EXPECT_EQ(conn.roundTrips(), before);
    conn.exec(QStringLiteral("INSERT INTO t (id) VALUES (4)"));
    EXPECT_EQ(conn.roundTrips() - before, 1u);
    EXPECT_EQ(Connection::processRoundTrips() - processBefore, 1u);
    ASSERT_TRUE(three.isActive());
    EXPECT_EQ(three.field(0).asInteger(), 3);
    ASSERT_TRUE(notes.isActive());
    EXPECT_EQ(notes.field(0).asString(), QStringLiteral("z|x; y|x; y"));
    // A read is one round trip however many were posted before it.
    conn.post(QStringLiteral("DELETE FROM t WHERE id = 4"));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(conn.roundTrips() - before, 2u);
    // The commit carries what was posted.
    conn.post(QStringLiteral("DELETE FROM t WHERE id = 3"));
    conn.commitThen(QStringLiteral("SET @after_commit = 1"));
    EXPECT_EQ(conn.roundTrips() - before, 3u);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 2);

    // A rollback drops what it would undo unsent.
    conn.begin();
    const auto beforeRollback = conn.roundTrips();
    conn.post(QStringLiteral("INSERT INTO t (id) VALUES (7)"));
    conn.rollback();
    EXPECT_EQ(conn.roundTrips() - beforeRollback, 1u);
    EXPECT_EQ(count(), 2);
}

TEST_F(ConnectionTest, LiteralsAndSessionMode)
{
    EXPECT_EQ(conn.literal(QVariant()), QStringLiteral("NULL"));
    EXPECT_EQ(conn.literal(QVariant::fromValue(db::Currency::fromRaw(-12345))), QStringLiteral("-1.2345"));
    EXPECT_EQ(conn.literal(QDate(2024, 2, 29)), QStringLiteral("'2024-02-29'"));
    EXPECT_EQ(conn.literal(QStringLiteral("a'b")), QStringLiteral("'a\\'b'"));
    // Numbers keep the one form statements have always carried (15
    // significant digits, an exponent outside -4 to 14).
    const std::pair<double, const char *> numbers[] = {
        {1.5, "1.5"},
        {1001, "1001"},
        {-2.5, "-2.5"},
        {100000, "100000"},
        {12345.6789, "12345.6789"},
        {123456789012345, "123456789012345"},
        {1e15, "1e+15"},
        {6252124370080000, "6.25212437008e+15"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3 * 1000, "666.666666666667"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "NULL"},
        {std::numeric_limits<double>::quiet_NaN(), "NULL"},
    };
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(conn.literal(value), QString::fromLatin1(text)) << text;

    Query q(conn, QStringLiteral("SELECT @@SESSION.sql_mode AS m, @@character_set_client AS cs"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("m")).asString(), QString::fromLatin1(db::kSessionSqlMode));
    EXPECT_EQ(q.field(QStringLiteral("cs")).asString(), QStringLiteral("utf8mb4"));
}

TEST_F(ConnectionTest, ServerErrorsCarryNumberAndText)
{
    try {
        conn.exec(QStringLiteral("SELECT * FROM no_such_table"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 1146);
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_table")));
        EXPECT_FALSE(e.isConnectionLost());
    }
    // A server that cannot be reached says so.
    db::ConnectionParams p = testsupport::paramsFor(database);
    p.port = 1;
    Connection unreachable(p);
    try {
        unreachable.connect();
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 2002);
    }
}

// Links that misbehave, through a proxy between the connection and the
// server.
class ConnectionLinkTest : public ConnectionTest {
protected:
    // What the user was asked while a statement waited (seconds waited at
    // each question), and how long until the first question.
    struct Asked {
        std::vector<int> seconds;
        double firstAfter = -1;
    };

    // Answers every question with `goOn(question number)` and records it.
    class Answering {
    public:
        Answering(Asked &asked, std::function<bool(int)> goOn)
            : m_previous(Connection::setAnswerWait(
                  [&asked, goOn = std::move(goOn), start = std::chrono::steady_clock::now()](
                      int seconds, const std::function<bool()> &) {
                      if (asked.seconds.empty())
                          asked.firstAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                      asked.seconds.push_back(seconds);
                      return goOn(int(asked.seconds.size()));
                  }))
        {
        }
        ~Answering() { Connection::setAnswerWait(std::move(m_previous)); }

    private:
        db::AnswerWait m_previous;
    };

    static db::ConnectionParams quick(db::ConnectionParams p)
    {
        p.answerPatienceSeconds = 1;
        return p;
    }

    static bool inEnglish(const QString &message)
    {
        static const QRegularExpression client(QStringLiteral("connect to|Lost connection|gone away|server during"),
                                               QRegularExpression::CaseInsensitiveOption);
        return message.contains(client);
    }

    testsupport::FaultProxy proxy{testsupport::paramsFor(database)};
};

// A firewall drops the link without a word: the statement's wait is told to
// the user within 15 seconds (the program's own patience), the user may go
// on waiting, and once the user stops, the statement fails in the program's
// words. Nothing of an open transaction is stored.
TEST_F(ConnectionLinkTest, ASilentlyDroppedLinkIsToldAndTheUserMayStopWaiting)
{
    Connection c(proxy.params());
    c.connect();
    {
        Asked asked;
        const Answering answering(asked, [](int) { return false; });
        proxy.drop();
        try {
            c.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
            FAIL() << "the statement cannot have its answer";
        } catch (const Error &e) {
            EXPECT_EQ(e.code(), Error::NoAnswer);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Server database tidak menjawab dan program berhenti "
                                                              "menunggu. Belum dapat dipastikan")))
                << e.message().toStdString();
        }
        ASSERT_EQ(asked.seconds.size(), 1u);
        EXPECT_GE(asked.firstAfter, 9.0);
        EXPECT_LE(asked.firstAfter, 15.0);
    }
    // What the dropped link held never reaches the server.
    proxy.cut();

    Connection q(quick(proxy.params()));
    q.begin();
    q.exec(QStringLiteral("INSERT INTO t (id) VALUES (2)"));
    {
        Asked asked;
        const Answering answering(asked, [](int question) { return question < 3; });
        proxy.drop();
        try {
            q.exec(QStringLiteral("INSERT INTO t (id) VALUES (3)"));
            FAIL() << "the statement cannot have its answer";
        } catch (const Error &e) {
            EXPECT_EQ(e.code(), Error::TransactionLost);
            EXPECT_EQ(e.message(), QStringLiteral("Server database tidak menjawab dan program berhenti menunggu. "
                                                  "Transaksi dibatalkan, data belum tersimpan; simpan ulang data Anda."));
        }
        // Asked again each time the wait grew by as long once more.
        EXPECT_EQ(asked.seconds, (std::vector<int>{1, 2, 3}));
        // Given up, the commit is refused too: nothing was stored.
        EXPECT_THROW(q.commit(), Error);
    }
    proxy.cut();
    q.rollback();
    q.ping();
    EXPECT_EQ(count(), 0);
}

// A long statement is no dropped link: the user who goes on waiting gets
// its answer.
TEST_F(ConnectionLinkTest, AUserWhoGoesOnWaitingGetsTheAnswer)
{
    Connection c(quick(proxy.params()));
    Asked asked;
    const Answering answering(asked, [](int) { return true; });
    Query q(c, QStringLiteral("SELECT SLEEP(2.5) + 7 AS n"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 7);
    EXPECT_EQ(asked.seconds.size(), 2u);
}

// A wait of the screen's thread longer than half a second is shown while it
// lasts, whether one slow statement or round trips one after another on a
// slow link; a quick answer shows nothing.
TEST_F(ConnectionLinkTest, AWaitLongerThanHalfASecondIsShownWhileItLasts)
{
    std::vector<int> told;
    const db::WaitProgress previous = Connection::setWaitProgress([&](int waitedMs) { told.push_back(waitedMs); });
    Connection c(proxy.params());
    c.connect();
    // A pause ends the waits before (the thread was free meanwhile).
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    c.exec(QStringLiteral("DO 1"));
    EXPECT_TRUE(told.empty());
    c.exec(QStringLiteral("DO SLEEP(1)"));
    ASSERT_FALSE(told.empty());
    EXPECT_GE(told.front(), 500);
    EXPECT_LE(told.front(), 800);
    told.clear();
    proxy.delay(100); // 200 ms a round trip
    for (int i = 0; i < 4; ++i)
        c.exec(QStringLiteral("DO 1"));
    ASSERT_FALSE(told.empty());
    EXPECT_GE(told.front(), 500);
    Connection::setWaitProgress(previous);
}

// The keep-alive of the main window runs on the screen's thread every 10
// seconds: on a dropped link it never waits, and sends nothing more until
// the link answers again.
TEST_F(ConnectionLinkTest, TheKeepAliveNeverWaitsOnADroppedLink)
{
    Connection c(proxy.params());
    c.connect();
    c.keepAlive();
    EXPECT_FALSE(c.linkInDoubt());

    proxy.drop();
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        c.keepAlive();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
        EXPECT_TRUE(c.linkInDoubt());
    }
    proxy.pass();
    for (int i = 0; i < 50 && c.linkInDoubt(); ++i)
        c.keepAlive();
    EXPECT_FALSE(c.linkInDoubt());
    EXPECT_TRUE(c.isConnected());
    c.exec(QStringLiteral("INSERT INTO t (id) VALUES (1)"));
    EXPECT_EQ(count(), 1);
}

// No orphan (a till whose link dropped inside a save) holds its rows for
// long: the server ends a session idle inside a transaction within a minute.
TEST_F(ConnectionLinkTest, TheServerEndsASessionIdleInsideATransactionWithinAMinute)
{
    Query q(conn, QStringLiteral("SELECT @@GLOBAL.idle_transaction_timeout AS s"));
    q.open();
    EXPECT_GT(q.field(QStringLiteral("s")).asInteger(), 0);
    EXPECT_LE(q.field(QStringLiteral("s")).asInteger(), 60);
}

// Every failure of the link is told in the program's words, saying whether
// anything was stored.
TEST_F(ConnectionLinkTest, LinkFailuresAreToldInTheProgramsWords)
{
    const QString where = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
    // Refused.
    proxy.refuse();
    try {
        Connection c(proxy.params());
        c.connect();
        FAIL() << "the proxy refuses";
    } catch (const Error &e) {
        EXPECT_EQ(e.code(), 2002);
        EXPECT_EQ(e.message(), QStringLiteral("Server database di %1 tidak dapat dihubungi (kode 2002). Tidak ada data "
                                              "yang disimpan; periksa jaringan dan server database, lalu coba lagi.")
                                   .arg(where));
    }
    proxy.pass();

    // Cut while a statement runs: outside a transaction it may have run.
    struct Case {
        const char *what;
        bool beforeAnswer; // the link drops first, then is cut
        const char *sql;
        const char *message;
    };
    const Case cases[] = {
        {"one statement", false, "INSERT INTO t (id) SELECT 1 + SLEEP(1)",
         "Koneksi ke server database terputus (kode 2013). Belum dapat dipastikan apakah perintah terakhir sudah "
         "dijalankan server; periksa datanya sebelum mengulang."},
        // A save's script: its transaction was never committed.
        {"a script before its first answer", true, "START TRANSACTION; INSERT INTO t (id) VALUES (2)",
         "Koneksi ke server database terputus di tengah transaksi (kode 2013). Transaksi dibatalkan, data belum "
         "tersimpan; simpan ulang data Anda."},
        {"a script halfway", false, "SET autocommit=0; INSERT INTO t (id) VALUES (3); INSERT INTO t (id) SELECT 4 + SLEEP(1)",
         "Koneksi ke server database terputus di tengah transaksi (kode 2013). Transaksi dibatalkan, data belum "
         "tersimpan; simpan ulang data Anda."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Connection c(proxy.params());
        c.connect();
        if (k.beforeAnswer)
            proxy.drop();
        std::thread cutter([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            proxy.cut();
        });
        try {
            c.exec(QString::fromLatin1(k.sql));
            ADD_FAILURE() << "the link was cut";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.message));
            EXPECT_FALSE(inEnglish(e.message()));
        }
        cutter.join();
        c.rollback();
    }
    // The scripts stored nothing; the lone statement ran to its end.
    for (int i = 0; i < 30 && count(QStringLiteral("id = 1")) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(count(QStringLiteral("id > 1")), 0);

    // A session the server closed while idle (a restart): the next statement
    // goes on a new one without a word.
    Connection c(proxy.params());
    c.connect();
    const auto before = c.threadId();
    proxy.cut();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    c.exec(QStringLiteral("INSERT INTO t (id) VALUES (9)"));
    EXPECT_NE(c.threadId(), before);
    EXPECT_EQ(count(QStringLiteral("id = 9")), 1);
}

} // namespace
