// A busy branch on the demo branch (bench/BusyBranch.h): sessions, each this
// test program started again as a process of its own, save invoices,
// customer payments, purchases and cash-desk sales on the same items,
// customer and supplier at once, and none fails; the invariants hold
// afterwards. And each of those saves, its answer to COMMIT lost, says how
// it ended.

#include "BusyBranch.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/AppSession.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bench::busy::Kind;

namespace {

// The value after `key` on this program's command line; empty without one.
QString argumentAfter(const QString &key)
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(key);
    return at >= 0 ? args.value(at + 1) : QString();
}

class BusyBranchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!argumentAfter(u"--busy-session"_s).isEmpty())
            return;
        branch = testsupport::createScratchDatabase(u"busy"_s);
        const testsupport::ScriptRun run = testsupport::loadDemo(branch);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        db::Connection c(testsupport::paramsFor(branch));
        bench::busy::prepare(c);
    }

    static inline QString branch;
};

// One session, when this program was started as one; skipped otherwise.
TEST(BusyBranchSession, Run)
{
    const QString session = argumentAfter(u"--busy-session"_s);
    if (session.isEmpty())
        GTEST_SKIP() << "a session of the busy-branch test";
    bench::busy::printTally(bench::busy::runSession(testsupport::paramsFor(argumentAfter(u"--busy-branch"_s)),
                                                    session.toInt(), argumentAfter(u"--busy-saves"_s).toInt()));
}

TEST_F(BusyBranchTest, SessionsSavingOnTheSameItemsAndCustomerAllSaveAndKeepTheInvariants)
{
    const int sessions = 8;
    const int saves = 12;
    const bench::busy::Tally t = bench::busy::runSessions(
        QCoreApplication::applicationFilePath(),
        {u"--gtest_filter=BusyBranchSession.Run"_s, u"--busy-branch"_s, branch, u"--busy-saves"_s,
         QString::number(saves)},
        u"--busy-session"_s, sessions, saves, 300);
    EXPECT_EQ(t.failed, 0) << t.errors.join(u"\n"_s).toStdString();
    EXPECT_EQ(t.saves, sessions * saves);
    db::Connection c(testsupport::paramsFor(branch));
    EXPECT_EQ(bench::busy::invariantFaults(c).join(u"; "_s), QString());
}

// The session dropped at COMMIT after the server stored the document (only
// the answer lost) or before: the save returns as saved, or says it was not
// stored and to save again, and the document is there once or not at all.
// Saved again, it is there once.
TEST_F(BusyBranchTest, ALostAnswerToCommitIsToldAsTheSaveEnded)
{
    testsupport::AppSession session(testsupport::paramsFor(branch));
    db::Connection &c = session.dm().dbMydac;
    db::Connection killer(testsupport::paramsFor(branch));
    testsupport::CommitDrop drop(c, killer);
    const QString invoice = bench::busy::saveDocument(c, Kind::Invoice, u"LOST"_s, 90, 0);
    int n = 1;
    for (const Kind kind : {Kind::Invoice, Kind::Payment, Kind::Purchase, Kind::Sale}) {
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", stored " << stored);
            const QString before = bench::busy::storedCount(c, kind, {});
            drop.atNextCommit(stored);
            QString number, message;
            try {
                number = bench::busy::saveDocument(c, kind, u"LOST"_s, 90, ++n, invoice);
            } catch (const db::Error &e) {
                message = e.message();
            }
            const int added = bench::busy::storedCount(c, kind, {}).toInt() - before.toInt();
            if (stored) {
                EXPECT_EQ(message, QString());
                EXPECT_EQ(bench::busy::storedCount(c, kind, number), u"1"_s);
                EXPECT_EQ(added, 1);
            } else {
                EXPECT_TRUE(message.contains(u"simpan ulang"_s)) << message.toStdString();
                EXPECT_EQ(added, 0);
                bench::busy::saveDocument(c, kind, u"LOST"_s, 90, ++n, invoice);
                EXPECT_EQ(bench::busy::storedCount(c, kind, {}).toInt() - before.toInt(), 1);
            }
            EXPECT_FALSE(c.inTransaction());
        }
    }
    EXPECT_EQ(bench::busy::invariantFaults(c).join(u"; "_s), QString());
}

} // namespace
