/*
 * Starts row counts through db::BackgroundCount on a scratch table of 40 rows and checks what
 * reaches the form. start() makes both callbacks append to answers, and deliver() waits for the
 * work to end and then hands over the events posted to form. A test therefore calls start(), then
 * deliver(), and looks at answers last.
 */
#include "platform/db/BackgroundCount.h"
#include "platform/db/Connection.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

namespace {

class BackgroundCountTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("bgcount"));
        db::Connection c(testsupport::paramsFor(database));
        // seq_1_to_40 is a MariaDB sequence table, so Kode runs from 1 to 40.
        c.exec(QStringLiteral("CREATE TABLE t (Kode INT PRIMARY KEY); INSERT INTO t SELECT seq FROM seq_1_to_40"));
    }

    // What reached the form: counts and messages, in order.
    QStringList answers;
    QObject form;

    void start(db::BackgroundCount &count, const QString &sql)
    {
        count.start(
            sql, &form, [this](qint64 rows) { answers << QString::number(rows); },
            [this](const QString &message) { answers << QStringLiteral("error: ") + message; });
    }
    void deliver(db::BackgroundCount &count)
    {
        count.wait();
        // No event loop runs in the test, so posted events have to be sent by hand.
        QCoreApplication::sendPostedEvents(&form);
    }

    static inline QString database;
};

TEST_F(BackgroundCountTest, OnlyTheLastCountStartedIsReported)
{
    db::BackgroundCount count(testsupport::paramsFor(database));
    start(count, QStringLiteral("SELECT COUNT(*) FROM t"));
    deliver(count);
    EXPECT_EQ(answers, QStringList{QStringLiteral("40")});

    answers.clear();
    start(count, QStringLiteral("SELECT COUNT(*) FROM t WHERE Kode > 10"));
    // Replaces the count before it: 10 is reported, and the 30 of the first must not appear.
    start(count, QStringLiteral("SELECT COUNT(*) FROM t WHERE Kode > 30"));
    deliver(count);
    EXPECT_EQ(answers, QStringList{QStringLiteral("10")});

    answers.clear();
    start(count, QStringLiteral("SELECT COUNT(*) FROM t"));
    // Cancelled before delivery, so even a finished count stays silent.
    count.cancel();
    deliver(count);
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(BackgroundCountTest, AFailingCountReportsTheServersMessage)
{
    db::BackgroundCount count(testsupport::paramsFor(database));
    start(count, QStringLiteral("SELECT COUNT(*) FROM tidak_ada"));
    deliver(count);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].startsWith(QStringLiteral("error: ")) && answers[0].contains(QStringLiteral("tidak_ada")))
        << answers[0].toStdString();
}

} // namespace
