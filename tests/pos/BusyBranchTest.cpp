// A busy branch on the demo branch (bench/BusyBranch.h): sessions, each this
// test program started again as a process of its own, save invoices,
// customer payments, purchases and cash-desk sales on the same items,
// customer and supplier at once, and none fails; the invariants hold
// afterwards. And each of those saves, its answer to COMMIT lost, says how
// it ended.

#include "BusyBranch.h"

#include "app/DocumentScript.h"
#include "db/StockChecks.h"
#include "inventory/PindahGudangStore.h"
#include "trade/ReturnScript.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "support/AppSession.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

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

// A new document of `kind` saved by desk `desk` (0 or 1) for the desk's own
// customer and items; `invoice` is the desk's invoice, which a payment pays
// and a return takes from.
QString saveNew(db::Connection &c, const QString &kind, int desk, const QString &invoice)
{
    bench::busy::Goods g;
    g.customer = desk == 0 ? u"BZC"_s : u"BZC2"_s;
    g.items = desk == 0 ? QStringList{u"BZ01"_s, u"BZ02"_s} : QStringList{u"BZ04"_s, u"BZ05"_s};
    const QDate today = QDate::currentDate();
    if (kind == u"invoice")
        return bench::busy::saveDocument(c, Kind::Invoice, u"GAP"_s, g);
    if (kind == u"payment")
        return bench::busy::saveDocument(c, Kind::Payment, u"GAP"_s, g, invoice);
    if (kind == u"return") {
        const trade::ReturnSide &side = trade::customerReturn();
        const trade::ReturnSource from = trade::loadReturnSource(c, side, invoice);
        trade::ReturnHeader h = from.header;
        h.TransRetJ = u"RJ"_s;
        h.NoRetJ = trade::drawReturnNumber(c, side, u"RJ"_s, today);
        h.TglRetJ = QDateTime(today, QTime(0, 0));
        std::vector<trade::ReturnLine> lines{from.lines.front()};
        lines.front().Jml = 1;
        trade::computeReturnTotals(side, h, lines, from);
        app::ScriptEnvironment env;
        env.UserId = u"GAP"_s;
        env.KodeGD = u"GD"_s;
        trade::writeReturn(c, env, side, h, lines, false);
        return h.NoRetJ;
    }
    inventory::PindahGudangHeader h;
    h.TglPindahGd = today;
    h.KodeGDAsal = u"GD"_s;
    h.KodeGDTujuan = u"GD2"_s;
    std::vector<inventory::PindahGudangLine> lines;
    for (const QString &code : g.items) {
        inventory::PindahGudangLine l;
        l.KodeBrg = code;
        l.KodeGdAsal = u"GD"_s;
        l.KodeGdTujuan = u"GD2"_s;
        l.Jumlah = 1;
        l.Satuan = u"PCS"_s;
        l.HargaAVG = db::Currency::fromInteger(1000);
        l.HargaJual = l.HargaAVG;
        lines.push_back(l);
    }
    inventory::PindahGudangSettings settings;
    settings.userId = u"GAP"_s;
    const app::DocumentSaveResult r =
        inventory::savePindahGudang(c, h, lines, settings, [](const QString &) { return true; });
    if (r.outcome != app::DocumentSaveResult::Saved)
        throw db::Error(0, r.message);
    return r.number;
}

// Two desks saving a new document of one kind at once, each for a customer
// and items of its own, so that only the numbers bring them together: a
// third session holds every gap a new number can go into, so that both
// saves write into it together; when it lets go, both store, and neither was
// ended as a deadlock's victim (the server retries such a save without a
// word, so the latest deadlock it reports is what tells).
TEST_F(BusyBranchTest, TwoNewDocumentsOfOneKindSavedAtOnceMeetInNoDeadlock)
{
    db::Connection setup(testsupport::paramsFor(branch));
    setup.exec(u"INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Alamat, Kota, CustType, CreditLimit,"
               " Aktif, KodeSales) SELECT 'BZC2', NamaCust, MJatuhTempo, Alamat, Kota, CustType, CreditLimit, Aktif,"
               " KodeSales FROM tm_customer WHERE KodeCust = 'BZC'"_s);
    const struct {
        const char *kind;
        const char *gap;    // a locking read of every gap a new number can go into
        const char *stored; // how many are stored under :no
    } cases[] = {
        {"payment", "SELECT 1 FROM tr_bayarjual_m WHERE NoBayarJ >= '' FOR UPDATE",
         "SELECT COUNT(*) FROM tr_bayarjual_m WHERE NoBayarJ = :no"},
        {"invoice", "SELECT 1 FROM tr_jual_m WHERE TransJual = 'JT' FOR UPDATE",
         "SELECT COUNT(*) FROM tr_jual_m WHERE NoJual = :no"},
        {"return", "SELECT 1 FROM tr_retjual_m WHERE NoRetJ >= '' FOR UPDATE",
         "SELECT COUNT(*) FROM tr_retjual_m WHERE NoRetJ = :no"},
        {"transfer",
         "SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_pindahgd_d' FOR UPDATE",
         "SELECT COUNT(*) FROM tr_pindahgd_m WHERE NoPindahGd = :no"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.kind);
        const QString kind = QString::fromLatin1(k.kind);
        db::Connection desks[2] = {db::Connection(testsupport::paramsFor(branch)),
                                   db::Connection(testsupport::paramsFor(branch))};
        QString invoices[2];
        for (int d = 0; d < 2; ++d)
            invoices[d] = bench::busy::saveDocument(desks[d], Kind::Invoice, u"GAP"_s, {d == 0 ? u"BZC"_s : u"BZC2"_s,
                                                    u"BZS"_s, {u"BZ0%1"_s.arg(3 * d + 1)}});
        db::Connection holder(testsupport::paramsFor(branch));
        holder.exec(u"START TRANSACTION; "_s + QString::fromLatin1(k.gap));
        QString numbers[2], errors[2];
        std::thread saves[2];
        for (int d = 0; d < 2; ++d)
            saves[d] = std::thread([&, d] {
                try {
                    numbers[d] = saveNew(desks[d], kind, d, invoices[d]);
                } catch (const db::Error &e) {
                    errors[d] = e.message();
                }
            });
        db::Connection watcher(testsupport::paramsFor(branch));
        for (const db::Connection &desk : desks)
            EXPECT_TRUE(stockchecks::waitForLock(watcher, desk.threadId()));
        holder.exec(u"ROLLBACK"_s);
        for (std::thread &t : saves)
            t.join();
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(errors[d], QString());
            db::Query q(setup, QString::fromLatin1(k.stored));
            q.bind(u"no"_s, numbers[d]);
            q.open();
            EXPECT_EQ(q.field(0).asString(), u"1"_s) << numbers[d].toStdString();
        }
        db::Query status(setup, u"SHOW ENGINE INNODB STATUS"_s);
        status.open();
        const QString latest = status.field(u"Status"_s)
                                   .asString()
                                   .section(u"LATEST DETECTED DEADLOCK"_s, 1)
                                   .section(u"\nTRANSACTIONS\n"_s, 0, 0);
        for (const db::Connection &desk : desks)
            EXPECT_FALSE(latest.contains(u"thread id %1,"_s.arg(desk.threadId()))) << latest.toStdString();
    }
    EXPECT_EQ(bench::busy::invariantFaults(setup).join(u"; "_s), QString());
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
