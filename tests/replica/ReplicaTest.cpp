// A branch on a primary server with a read-only replica (scripts/replica, on
// servers of this test's own): a PC pointed at the replica logs in without
// an audit row and says so, opens the stock reports without storing their
// cache, and a save there is refused naming the read-only server; what is
// saved on the primary reaches the replica equal by checksum; a promoted
// replica takes saves and runs the branch's events.

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Menu.h"
#include "inventory/PrintKartuStock.h"
#include "inventory/PrintKartuStockHargaAVG.h"
#include "inventory/PrintPosisiStock.h"
#include "masterdata/MasterGolongan.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"
#include "statements/ConsolidationForms.h"
#include "statements/LapKomparatif.h"
#include "statements/Statements.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::scalar;

namespace {

// The pair of servers, started once for the program.
struct Servers {
    // QTemporaryDir puts a unique suffix in place of the XXXXXX and removes the folder with its
    // contents when this object is destroyed, so the servers have to be stopped before Servers
    // goes.
    QTemporaryDir base{QDir::tempPath() + u"/velmora-replica-XXXXXX"_s};
    // The primary listens here and the replica on port + 1; 0 until SetUpTestSuite has chosen a
    // free pair.
    int port = 0;
    QString password;

    // scripts/replica `command`; its output on failure.
    QString run(const QString &command, int seconds = 300)
    {
        // Error output is merged into standard output, so a failed command returns both in the
        // order the script wrote them.
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"bash"_s, {testsupport::sourcePath(u"scripts/replica"_s), command, u"--base"_s, base.path(),
                            u"--port"_s, QString::number(port)});
        // waitForFinished is also false when bash could not be started, so that case ends in the
        // same message as a timeout. After kill() the second wait reaps the process before
        // QProcess is destroyed.
        if (!p.waitForFinished(seconds * 1000)) {
            p.kill();
            p.waitForFinished();
            return u"scripts/replica %1 did not finish"_s.arg(command);
        }
        const QString output = QString::fromUtf8(p.readAll());
        // An empty string is the success result the callers test for; a crash or a non-zero exit
        // code hands back the script's output instead.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : output;
    }

    // Connection settings of the ordinary program user, over TCP. With port 25000, params(false)
    // gives 25000 and params(true) 25001. The password is read in SetUpTestSuite, so settings
    // taken before that carry an empty one.
    db::ConnectionParams params(bool replica, const QString &database = u"retail"_s) const
    {
        db::ConnectionParams p;
        p.host = u"127.0.0.1"_s;
        p.port = replica ? port + 1 : port;
        p.user = u"velmora_baca"_s;
        p.password = password;
        p.database = database;
        return p;
    }

    // The administrator, through the server's socket.
    db::ConnectionParams admin(bool replica) const
    {
        // Starts from the ordinary settings and swaps user, password and socket; the socket file
        // lies in the folder of the server asked for.
        db::ConnectionParams p = params(replica);
        p.user = u"root"_s;
        p.password.clear();
        p.socket = base.filePath(replica ? u"replica/mysql.sock"_s : u"primary/mysql.sock"_s);
        return p;
    }
};

// True when both ports of a pair can be listened on at the local address. Each probe is destroyed
// at the end of its round, which releases the port again for the server that is to use it.
bool portsFree(int port)
{
    for (int p : {port, port + 1}) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, quint16(p)))
            return false;
    }
    return true;
}

// The two servers and their data live for the whole suite, while the session is made anew per
// test. Rows saved by one test therefore stay for the next, which is why the tests use different
// group codes (RPL, PRM, PRO).
class ReplicaTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite()
    {
        servers = std::make_unique<Servers>();
        // bounded(20000) yields 0 to 19999, so the primary gets a port from 20000 to 39999 and the
        // replica at most 40000. The draw is repeated until both are free.
        do
            servers->port = 20000 + int(QRandomGenerator::global()->bounded(20000));
        while (!portsFree(servers->port));
        // The failure is kept, not asserted here, so that SetUp can report it in every test.
        startFailure = servers->run(u"start"_s);
        // The password comes from the secrets file in the servers' folder. "Password=" is 9
        // characters long, hence mid(9); if several lines begin with it, the last one counts.
        QFile secrets(servers->base.filePath(u"secrets.ini"_s));
        if (secrets.open(QIODevice::ReadOnly))
            for (const QByteArray &line : secrets.readAll().split('\n'))
                if (line.startsWith("Password="))
                    servers->password = QString::fromUtf8(line.mid(9));
    }

    static void TearDownTestSuite()
    {
        // Stop comes first: reset() deletes the temporary folder the servers run from.
        servers->run(u"stop"_s);
        servers.reset();
    }

    void SetUp() override
    {
        FormTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // where resetting the empty session does nothing.
        ASSERT_TRUE(startFailure.isEmpty()) << startFailure.toStdString();
    }

    void TearDown() override
    {
        // Forms are closed and the event loop settled while the session still exists; the session
        // goes next and the base fixture last.
        for (ui::MdiForm *form : host().forms())
            form->closeForm();
        settle();
        session.reset();
        FormTest::TearDown();
    }

    // The program's session on one of the two, as a PC configured for it.
    void openSession(bool replica)
    {
        session = std::make_unique<testsupport::AppSession>(servers->params(replica));
        // The shared database's name is set both as the class default and on the module already
        // created.
        app::TDmodul::setDefaultSharedDatabase(u"dbmutasicabang"_s);
        dm().sharedDatabase = u"dbmutasicabang"_s;
        // The shared connection goes to the same server as the branch connection, so a replica
        // session does not reach the primary through it.
        dm().dbServer.setParams(servers->params(replica, u"dbmutasicabang"_s));
        // The login's results are filled in directly, without the login dialog.
        dm().UserId = u"admin"_s;
        dm().UserName = u"Administrator"_s;
        dm().HakAkses = u"01"_s;
        dm().SudahLogin = true;
        app::FUtama->KodeGD = u"GD"_s;
    }

    // Valid only after openSession; before that there is no session to dereference.
    app::TDmodul &dm() { return session->dm(); }

    // A new item group typed into its master form and saved with F9, "Yes"
    // to the question.
    masterdata::TFMasterGolongan &saveGroup(const QString &code, const QString &name)
    {
        auto &form = *host().open<masterdata::TFMasterGolongan>();
        settle();
        type(u"dbKode"_s, code);
        press(Qt::Key_Return);
        type(u"dbNama"_s, name);
        // The answer is queued before F9, because the question appears while the key press is
        // still being handled.
        answerYes();
        press(Qt::Key_F9);
        return form;
    }

    static inline std::unique_ptr<Servers> servers;
    static inline QString startFailure;
    std::unique_ptr<testsupport::AppSession> session;
};

TEST_F(ReplicaTest, ALoginOnTheReplicaWritesNoAuditRowAndTheStatusBarSaysSo)
{
    openSession(true);
    db::Connection admin(servers->admin(true));
    const QString before = scalar(admin, u"SELECT COUNT(*) FROM userlog"_s);

    QMenuBar bar;
    QWidget launcherParent;
    QWidget owner;
    app::MainMenu menu;
    QMap<int, QString> panels;
    // The hooks are set before build(), and the status bar is replaced by a map from panel number
    // to its latest text.
    menu.setStatusText = [&panels](int panel, const QString &text) { panels[panel] = text; };
    menu.brandChildForm = [](const QString &, const QString &) {};
    menu.brandReportForm = [](QWidget *, const QString &) {};
    menu.modalOwner = &owner;
    menu.build(&bar, &launcherParent, &host());
    menu.LockMenu();
    menu.ApplyUserRights();

    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(panels.value(1), u" :: Administrator :: server hanya-baca, login tidak dicatat"_s);
    EXPECT_EQ(panels.value(3), u"Gudang Utama"_s);
    // Counted on the replica itself before and after, so a row written there by the login would
    // show.
    EXPECT_EQ(scalar(admin, u"SELECT COUNT(*) FROM userlog"_s), before);
    menu.LockMenu();
}

TEST_F(ReplicaTest, ASaveOnTheReplicaIsRefusedNamingTheReadOnlyServer)
{
    openSession(true);
    auto &f = saveGroup(u"RPL"_s, u"Dari Replika"_s);

    const QString where = u"127.0.0.1:%1"_s.arg(servers->port + 1);
    // Fatal, since the checks below index both messages: the save question, then the refusal.
    ASSERT_EQ(messageTexts().size(), 2) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(messageTexts().at(0), u"Simpan Data Baru..?"_s);
    EXPECT_TRUE(messageTexts().at(1).startsWith(u"Server database "_s + where + u" hanya bisa dibaca (read-only"_s))
        << messageTexts().at(1).toStdString();
    db::Connection admin(servers->admin(true));
    EXPECT_EQ(scalar(admin, u"SELECT COUNT(*) FROM tm_golongan WHERE KodeGol = 'RPL'"_s), u"0"_s);
    EXPECT_EQ(f.dbNama->text(), u"Dari Replika"_s) << "the entries stay for a save elsewhere";
}

TEST_F(ReplicaTest, TheStockReportsOpenOnTheReplicaAndStoreNothing)
{
    openSession(true);
    db::Connection admin(servers->admin(true));
    // One ordered string of item=stock pairs for the warehouse GD, so a single comparison covers
    // all its rows.
    const auto stock = [&admin] {
        return scalar(admin, u"SELECT GROUP_CONCAT(KodeBrg, '=', StockAkhir + 0 ORDER BY KodeBrg) FROM tm_stockbrg WHERE KodeGd = 'GD'"_s);
    };
    const QString before = stock();

    auto &position = *host().open<inventory::TFPrintPosisiStock>();
    settle();
    position.dbKodeGd->setText(u"GD"_s);
    position.cbStock->setCurrentText(u"Semua"_s);
    position.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_GE(position.QLap.recordCount(), 3);

    auto &card = *host().open<inventory::TFPrintKartuStock>();
    settle();
    // The test types no warehouse here; the form must already offer the GD that openSession set.
    ASSERT_EQ(card.dbKodeGd->currentText(), u"GD"_s);
    card.dbKodeBrg->setText(u"ATK-001"_s);
    card.btnDisplayClick();
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_GE(card.dmdData.recordCount(), 1);
    EXPECT_EQ(stock(), before);
}

// The statement builds in the session's own work table, which a read-only
// server allows, and prints.
TEST_F(ReplicaTest, TheComparativeBalanceSheetBuildsAndPrintsOnTheReplica)
{
    openSession(true);
    db::Connection admin(servers->admin(true));
    // The date is the database server's, not the PC's.
    const QDate today = QDate::fromString(scalar(admin, u"SELECT CURDATE()"_s), u"yyyy-MM-dd"_s);
    report::OutputRecorder recorder;
    auto &form = *host().open<statements::TFLapNeracaKomp>();
    settle();
    // The last day of the current month: any day in April 2026 gives 2026-04-30.
    form.dtAwal->setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    press(Qt::Key_F8);
    EXPECT_EQ(messageTexts(), QStringList{});
    ASSERT_EQ(recorder.jobs().size(), 1u);
    EXPECT_GT(form.print.recordCount(), 3);
}

// The statements build in the session's own work tables, the consolidation
// included, and the average-cost card replays into the session's own card:
// each prints on the replica without a word.
TEST_F(ReplicaTest, TheStatementsAndTheAverageCostCardPrintOnTheReplica)
{
    openSession(true);
    db::Connection admin(servers->admin(true));
    const QDate today = QDate::fromString(scalar(admin, u"SELECT CURDATE()"_s), u"yyyy-MM-dd"_s);
    // Sets the period from the first of the month to today on any form with these two date boxes,
    // and returns the form so that calls can be chained.
    const auto statement = [&](auto *form) {
        form->dtAwal->setValue(QDate(today.year(), today.month(), 1));
        form->dtAkhir->setValue(today);
        return form;
    };
    const auto group = [&](auto *form) {
        statement(form)->dbLevel->setCurrentText(u"Semua"_s);
        return form;
    };
    struct Case {
        const char *report;
        // Deferred as a function, so that each form opens inside its own round of the loop, after
        // the recorder is in place and the messages are cleared.
        std::function<ui::MdiForm *()> open;
    };
    const Case cases[] = {
        {"Neraca", [&] { return statement(host().open<statements::TFPrintNeraca>()); }},
        {"Rugi Laba",
         [&] {
             auto *form = statement(host().open<statements::TFPrintRugiLaba>());
             form->layoutFile = testsupport::sourcePath(u"src/statements/LapRugiLaba.txt"_s);
             return form;
         }},
        {"Rincian Neraca", [&] { return statement(host().open<statements::TFPrintRincianNeraca>()); }},
        {"Rincian Rugi Laba", [&] { return statement(host().open<statements::TFPrintRinRugiLaba>()); }},
        {"Rugi Laba Periode", [&] { return statement(host().open<statements::TFPrintRinRugiLabaBulanan>()); }},
        {"Neraca Konsolidasi", [&] { return group(host().open<statements::TFPrintNeracaKonsolidasi>()); }},
        {"Rugi Laba Konsolidasi", [&] { return group(host().open<statements::TFPrintRinRugiLabaKonsolidasi>()); }},
        {"Rugi Laba Periode Konsolidasi",
         [&] { return group(host().open<statements::TFPrintRinRugiLabaBulananKonsolidasi>()); }},
        {"Kartu Stock HargaAVG",
         [&] {
             auto *form = host().open<inventory::TFPrintKartuStockHargaAVG>();
             form->dbKodeBrg->setText(u"ATK-001"_s);
             // The card is displayed while being opened, so a message from the display fails the
             // check after F8 as well.
             form->btnDisplayClick();
             return form;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        // A fresh recorder per report keeps the count of one job from including earlier prints.
        report::OutputRecorder recorder;
        clearMessages();
        ui::MdiForm *form = c.open();
        settle();
        press(Qt::Key_F8);
        EXPECT_EQ(messageTexts(), QStringList{});
        EXPECT_EQ(recorder.jobs().size(), 1u);
        form->closeForm();
        settle();
    }
}

TEST_F(ReplicaTest, WhatThePrimarySavesReachesTheReplicaEqualByChecksum)
{
    openSession(false);
    saveGroup(u"PRM"_s, u"Dari Primer"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Simpan Data Baru..?"_s});

    const QString check = servers->run(u"check"_s);
    EXPECT_TRUE(check.isEmpty()) << check.toStdString();
    // Read with the ordinary user's settings straight from the replica, after the script's check
    // has passed; the session itself is on the primary.
    db::Connection replica(servers->params(true));
    EXPECT_EQ(scalar(replica, u"SELECT NamaGol FROM tm_golongan WHERE KodeGol = 'PRM'"_s), u"Dari Primer"_s);
}

// Last: the replica becomes the primary.
TEST_F(ReplicaTest, APromotedReplicaTakesSavesAndRunsTheBranchsEvents)
{
    db::Connection admin(servers->admin(true));
    // DISTINCT folds equal statuses into one, so the result is this single word only if every
    // event of the branch has it. It is the status the server gives to events that arrived by
    // replication.
    EXPECT_EQ(scalar(admin, u"SELECT GROUP_CONCAT(DISTINCT STATUS) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = 'retail'"_s),
              u"SLAVESIDE_DISABLED"_s);
    const QString promoted = servers->run(u"promote"_s);
    // Fatal, because the saves below need a promoted server. Nothing in the fixture turns the
    // promotion back, so a test placed after this one would find a replica that accepts writes.
    ASSERT_TRUE(promoted.isEmpty()) << promoted.toStdString();
    EXPECT_EQ(scalar(admin, u"SELECT GROUP_CONCAT(DISTINCT CONCAT(STATUS, ' ', DEFINER)) FROM information_schema.EVENTS "
                            u"WHERE EVENT_SCHEMA = 'retail'"_s),
              u"ENABLED velmora_definer@%"_s);

    // Still the replica's port: the same steps that were refused before now show the save question
    // alone, and the row is stored.
    openSession(true);
    saveGroup(u"PRO"_s, u"Setelah Promosi"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Simpan Data Baru..?"_s});
    EXPECT_EQ(scalar(admin, u"SELECT NamaGol FROM tm_golongan WHERE KodeGol = 'PRO'"_s), u"Setelah Promosi"_s);
}

} // namespace
