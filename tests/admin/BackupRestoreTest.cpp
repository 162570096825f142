// Backup and restore through the server's client programs: a branch database
// written by the maintenance account and run back into an empty database
// holds the same rows, routines, triggers and events; a compressed backup
// restores alike; a failing script says at which line; the password never
// stands on a command line; an unreachable server or a refused login is
// reported with the client's own message.

#include "admin/BackupRestore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"Mt'9\\z\"q"_s;

QString maintenanceName()
{
    return u"t_maint_"_s + QString::number(QCoreApplication::applicationPid());
}

// What a restore must bring back, as one text per kind.
struct Contents {
    QString rows, routines, triggers, events;
};

Contents contentsOf(const QString &database)
{
    db::Connection c(testsupport::paramsFor(database));
    c.exec(u"SET SESSION group_concat_max_len = 16777216"_s);
    Contents out;
    db::Query tables(c, u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :d "
                        "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"_s);
    tables.bind(u"d"_s, database);
    tables.open();
    for (int r = 0; r < tables.recordCount(); ++r) {
        const QString t = tables.cell(r, 0).toString();
        out.rows += t + u'=' + testsupport::scalar(c, u"SELECT COUNT(*) FROM `%1`"_s.arg(t)) + u' ';
    }
    const QVariantMap d{{u"d"_s, database}};
    out.routines = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME, ' ', MD5(ROUTINE_DEFINITION) ORDER BY ROUTINE_NAME) "
           "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d"_s,
        d);
    out.triggers = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(TRIGGER_NAME, ' ', EVENT_OBJECT_TABLE, ' ', MD5(ACTION_STATEMENT) ORDER BY "
           "TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = :d"_s,
        d);
    out.events = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(EVENT_NAME, ' ', MD5(EVENT_DEFINITION) ORDER BY EVENT_NAME) "
           "FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d"_s,
        d);
    return out;
}

class BackupRestoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        source = testsupport::createBranchDatabase(u"bkpsrc"_s);
        db::Connection admin(testsupport::paramsFor(source));
        admin.exec(u"INSERT INTO tm_faktur (TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) VALUES "
                   "('2025-01-02', '2025-12-31', '0002500000001', '0002500000200', '0002500000007', 'Y'), "
                   "('2026-01-02', '2026-12-31', '0002600000001', '0002600000090', '0002600000001', 'N')"_s);
        admin.exec(u"CREATE TRIGGER tr_faktur_bkp BEFORE INSERT ON tm_faktur FOR EACH ROW "
                   "SET NEW.NoTerpakai = IFNULL(NEW.NoTerpakai, NEW.NoStart)"_s);
        admin.exec(u"CREATE EVENT ev_bkp ON SCHEDULE EVERY 1 DAY DISABLE DO DELETE FROM tm_faktur WHERE Aktif = 'X'"_s);
        folder = std::make_unique<QTemporaryDir>();
    }

    static void TearDownTestSuite()
    {
        db::Connection admin(testsupport::serverParams());
        for (const char *host : {"127.0.0.1", "localhost"})
            admin.exec(u"DROP USER IF EXISTS '%1'@'%2'"_s.arg(maintenanceName(), QLatin1String(host)));
        folder.reset();
    }

    // The maintenance account as scripts/db setup makes it, for `database`.
    static db::ConnectionParams maintenanceFor(const QString &database)
    {
        const testsupport::ScriptRun run = testsupport::runScript(
            u"db-account"_s,
            {u"--account"_s, maintenanceName(), u"--branch"_s, database, u"--shared"_s,
             testsupport::sharedDatabase(), u"--role"_s, u"maintenance"_s},
            {{u"VELMORA_ACCOUNT_PASSWORD"_s, kPassword}});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        db::ConnectionParams p = testsupport::paramsFor(database);
        p.host = u"127.0.0.1"_s;
        p.socket.clear();
        p.user = maintenanceName();
        p.password = kPassword;
        return p;
    }

    static QString backupOfSource()
    {
        const QString file = folder->filePath(u"source.sql"_s);
        if (!QFile::exists(file))
            admin::backupDatabase(maintenanceFor(source), file, QString());
        return file;
    }

    static void expectSameAsSource(const QString &target)
    {
        const Contents want = contentsOf(source), got = contentsOf(target);
        EXPECT_EQ(got.rows, want.rows);
        EXPECT_EQ(got.routines, want.routines);
        EXPECT_EQ(got.triggers, want.triggers);
        EXPECT_EQ(got.events, want.events);
        EXPECT_NE(want.routines, u"<null>"_s);
    }

    static inline QString source;
    static inline std::unique_ptr<QTemporaryDir> folder;
};

TEST_F(BackupRestoreTest, APlainAndACompressedBackupRestoreIntoAnEmptyDatabase)
{
    const QByteArray plain = admin::readBackupFile(backupOfSource());
    ASSERT_TRUE(plain.contains("DEFINER=")) << "the dump keeps the loader's definers; the restore must drop them";
    const QString compressed = folder->filePath(u"source.sql.z"_s);
    {
        QFile out(compressed);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(qCompress(plain, 9).mid(4)); // the zlib stream without Qt's length prefix
    }
    for (const QString &file : {backupOfSource(), compressed}) {
        SCOPED_TRACE(file.toStdString());
        const QString target = testsupport::createScratchDatabase(u"bkpdst"_s);
        QList<int> seen;
        admin::restoreDatabase(maintenanceFor(target), admin::readBackupFile(file), QString(),
                               [&seen](int percent) { seen << percent; });
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last(), 100);
        expectSameAsSource(target);
    }
}

TEST_F(BackupRestoreTest, AFailingScriptSaysAtWhichLineAndKeepsWhatRanBefore)
{
    const QString target = testsupport::createScratchDatabase(u"bkpbad"_s);
    const QByteArray script = "CREATE TABLE t_ok (a INT);\n"
                              "INSERT INTO t_ok VALUES (1);\n"
                              "\n"
                              "INSERT INTO t_missing VALUES (2);\n"
                              "INSERT INTO t_ok VALUES (3);\n";
    try {
        admin::restoreDatabase(maintenanceFor(target), script, QString());
        FAIL() << "the restore went through";
    } catch (const admin::BackupError &e) {
        EXPECT_TRUE(e.message().contains(u"at line 4"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"t_missing"_s)) << e.message().toStdString();
    }
    db::Connection c(testsupport::paramsFor(target));
    EXPECT_EQ(testsupport::scalar(c, u"SELECT GROUP_CONCAT(a) FROM t_ok"_s), u"1"_s);
}

TEST_F(BackupRestoreTest, DefinersAreDroppedAndLinesStayWhereTheyWere)
{
    const QByteArray script =
        "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER t BEFORE INSERT ON a */;;\n"
        "CREATE DEFINER=`ad``m`@`%` PROCEDURE p() BEGIN END ;;\n"
        "/*!50106 CREATE*/ /*!50117 DEFINER='x'@'10.0.0.1'*/ /*!50106 EVENT e */;;\n"
        "/*!50013 DEFINER=root@localhost SQL SECURITY DEFINER */\n"
        "INSERT INTO notes VALUES ('DEFINER=`kept`@`here`');\n";
    const QByteArray want = "/*!50003 CREATE*/ /*!50017 */ /*!50003 TRIGGER t BEFORE INSERT ON a */;;\n"
                            "CREATE  PROCEDURE p() BEGIN END ;;\n"
                            "/*!50106 CREATE*/ /*!50117 */ /*!50106 EVENT e */;;\n"
                            "/*!50013  SQL SECURITY DEFINER */\n"
                            "INSERT INTO notes VALUES ('DEFINER=`kept`@`here`');\n";
    EXPECT_EQ(admin::withoutDefiners(script).toStdString(), want.toStdString());
}

// A stand-in for the dump program in the Repair folder: it records the mode
// of the option file it was handed and its arguments.
TEST_F(BackupRestoreTest, TheRepairFolderToolGetsThePasswordInAPrivateOptionFileOnly)
{
    QTemporaryDir repair;
    const QString tool = repair.filePath(u"mariadb-dump"_s);
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "seen=\"$(dirname \"$0\")/seen.txt\"\n"
                "f=${1#--defaults-extra-file=}\n"
                "{ stat -c %a \"$f\"; cat \"$f\"; echo ---; printf '%s\\n' \"$@\"; } > \"$seen\"\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    db::ConnectionParams account = testsupport::paramsFor(source);
    account.user = u"pemeliharaan"_s;
    account.password = kPassword;
    const admin::ToolRun run = admin::backupDatabase(account, repair.filePath(u"out.sql"_s), repair.path());
    EXPECT_EQ(run.program, tool);
    for (const QString &argument : run.arguments)
        EXPECT_FALSE(argument.contains(u"Mt'9"_s)) << argument.toStdString();

    QFile seen(repair.filePath(u"seen.txt"_s));
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    const QStringList parts = QString::fromUtf8(seen.readAll()).split(u"---\n"_s);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].startsWith(u"600\n"_s)) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].contains(u"password=\"Mt'9\\\\z\\\"q\""_s)) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].contains(u"user=\"pemeliharaan\""_s)) << parts[0].toStdString();
    EXPECT_FALSE(parts[1].contains(u"Mt'9"_s));
    for (const char *option : {"--routines", "--events", "--triggers"})
        EXPECT_TRUE(parts[1].contains(QLatin1String(option))) << option;
    EXPECT_TRUE(parts[1].endsWith(source + u'\n'));
}

struct Unreachable {
    const char *what;
    bool wrongPort;
    const char *clientSays;
};

TEST_F(BackupRestoreTest, AnUnreachableServerOrARefusedLoginIsReportedWithTheClientsMessage)
{
    const Unreachable cases[] = {
        {"no server on that port", true, "Can't connect"},
        {"wrong password", false, "Access denied"},
    };
    for (const Unreachable &c : cases) {
        SCOPED_TRACE(c.what);
        db::ConnectionParams account = maintenanceFor(source);
        if (c.wrongPort)
            account.port = 1;
        else
            account.password = u"salah"_s;
        try {
            admin::backupDatabase(account, folder->filePath(u"never.sql"_s), QString());
            ADD_FAILURE() << "the backup went through";
        } catch (const admin::BackupError &e) {
            EXPECT_TRUE(e.message().startsWith(u"Error! Backup Gagal"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.clientSays))) << e.message().toStdString();
        }
        try {
            admin::restoreDatabase(account, "SELECT 1;\n", QString());
            ADD_FAILURE() << "the restore went through";
        } catch (const admin::BackupError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.clientSays))) << e.message().toStdString();
        }
    }
}

} // namespace
