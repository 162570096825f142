// Backup and restore through the server's client programs: a branch written
// by the maintenance account and restored into another branch holds the
// same rows, routines, triggers and events, owned by the definer, and the
// program's account works with them as before; a compressed backup restores
// alike; a file that is not a whole dump is refused and a restore that fails
// or is cancelled leaves the branch as it was; the password never stands on
// a command line; an unreachable server or a refused login is reported with
// the client's own message.

#include "admin/BackupRestore.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads Mt'9\z"q once the C++ escapes are resolved. It holds both kinds of quote and a backslash,
// so a password written to an option file without escaping would come out changed.
const QString kPassword = u"Mt'9\\z\"q"_s;

// What a restore must bring back, as one text per kind.
struct Contents {
    QString rows, routines, triggers, events, definers;
};

// Compares the definers too, which expectSameAsSource() leaves out. It suits a branch compared
// with its own earlier state, where nothing at all may differ.
void expectSame(const Contents &got, const Contents &want)
{
    EXPECT_EQ(got.rows, want.rows);
    EXPECT_EQ(got.routines, want.routines);
    EXPECT_EQ(got.triggers, want.triggers);
    EXPECT_EQ(got.events, want.events);
    EXPECT_EQ(got.definers, want.definers);
}

// Reads a database into comparable texts: each base table as "name=count ", and each routine,
// trigger and event as its name with an MD5 of its body. Rows are therefore compared by number and
// not by value, while a changed body shows in its hash.
Contents contentsOf(const QString &database)
{
    db::Connection c(testsupport::paramsFor(database));
    // GROUP_CONCAT cuts its result at this length, so the limit is raised to 16 MB; otherwise two
    // long lists could look equal because their differing ends were cut off.
    c.exec(u"SET SESSION group_concat_max_len = 16777216"_s);
    Contents out;
    db::Query tables(c, u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :d "
                        "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"_s);
    tables.bind(u"d"_s, database);
    tables.open();
    for (int r = 0; r < tables.recordCount(); ++r) {
        const QString t = tables.cell(r, 0).toString();
        // A table name cannot be bound as a parameter, so it is put into the text between
        // backquotes.
        out.rows += t + u'=' + testsupport::scalar(c, u"SELECT COUNT(*) FROM `%1`"_s.arg(t)) + u' ';
    }
    const QVariantMap d{{u"d"_s, database}};
    // A schema without routines gives NULL here and not an empty list; expectSameAsSource() checks
    // for that.
    out.routines = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME, ' ', MD5(ROUTINE_DEFINITION) ORDER BY ROUTINE_NAME) "
           "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d"_s,
        d);
    out.triggers = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(TRIGGER_NAME, ' ', EVENT_OBJECT_TABLE, ' ', MD5(ACTION_STATEMENT) ORDER BY "
           "TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = :d"_s,
        d);
    out.events = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(EVENT_NAME, ' ', MD5(EVENT_DEFINITION) ORDER BY EVENT_NAME) "
           "FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d"_s,
        d);
    // DISTINCT folds the owners of routines, triggers, events and views into one sorted list, so a
    // single name in the result means that all of them belong to that account. Views are covered
    // here though the other texts leave them out.
    out.definers = testsupport::scalar(
        c, u"SELECT GROUP_CONCAT(DISTINCT x ORDER BY x) FROM ("
           "SELECT DEFINER x FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = :d UNION ALL "
           "SELECT DEFINER FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = :d UNION ALL "
           "SELECT DEFINER FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d UNION ALL "
           "SELECT DEFINER FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :d) o"_s,
        d);
    return out;
}

// Backs up one branch, `source`, and restores into another, `target`; both are made once for the
// suite and shared by its tests. Since tests empty tables in `target`, each one that compares it
// takes its own snapshot first and relies on no state left by another. The helpers supply the
// accounts, the cached backup file and the check for leftover databases.
class BackupRestoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        source = testsupport::createBranchDatabase(u"bkpsrc"_s);
        db::Connection admin(testsupport::paramsFor(source));
        // Gives tm_faktur rows of its own, so that deleting them in the target makes it differ
        // from the source.
        admin.exec(u"INSERT INTO tm_faktur (TglMinta, TglExpire, NoStart, NoEnd, NoTerpakai, Aktif) VALUES "
                   "('2025-01-02', '2025-12-31', '0002500000001', '0002500000200', '0002500000007', 'Y'), "
                   "('2026-01-02', '2026-12-31', '0002600000001', '0002600000090', '0002600000001', 'N')"_s);
        // Fills NoTerpakai from NoStart when an insert leaves it out. The restore test uses this
        // to see that the trigger works in the target and is not merely listed there.
        admin.exec(u"CREATE TRIGGER tr_faktur_bkp BEFORE INSERT ON tm_faktur FOR EACH ROW "
                   "SET NEW.NoTerpakai = IFNULL(NEW.NoTerpakai, NEW.NoStart)"_s);
        // Created disabled, so it cannot fire while the tests run; its condition also matches
        // neither of the rows above, whose Aktif is 'Y' and 'N'.
        admin.exec(u"CREATE EVENT ev_bkp ON SCHEDULE EVERY 1 DAY DISABLE DO DELETE FROM tm_faktur WHERE Aktif = 'X'"_s);
        folder = std::make_unique<QTemporaryDir>();
        // The branch the tests restore into, one for all (a load takes long).
        target = testsupport::createBranchDatabase(u"bkpdst"_s);
    }

    // Removes the folder with its files once the last test is done, instead of leaving that to the
    // destruction of statics at program exit.
    static void TearDownTestSuite() { folder.reset(); }

    static db::ConnectionParams maintenanceFor(const QString &database)
    {
        return testsupport::accountFor(database, u"maintenance"_s);
    }
    static db::ConnectionParams programFor(const QString &database)
    {
        return testsupport::accountFor(database, u"program"_s);
    }

    // The account the backup dumps with.
    static db::ConnectionParams objectsFor(const QString &database)
    {
        return testsupport::accountFor(database, u"objects"_s);
    }

    static admin::RestoreAccounts accountsFor(const QString &database)
    {
        // The order matters: the maintenance account, the load account, then the objects account.
        return {maintenanceFor(database), testsupport::accountFor(database, u"load"_s), objectsFor(database)};
    }

    // The source's backup restored into another branch: the question that
    // names both is answered yes unless `ask` says otherwise.
    static void restoreInto(const QString &database, const QString &file,
                            const std::function<bool(int)> &progress = {},
                            const std::function<bool(const QString &)> &ask = [](const QString &) { return true; })
    {
        // A false from `progress` or from `ask` ends the restore with the outcome Cancelled. By
        // default `ask` agrees, because the source's backup restored into another branch raises
        // the question about the two names.
        admin::restoreDatabase(accountsFor(database), file, QString(), progress, ask);
    }

    // ASSERT returns from this helper alone: if the file cannot be opened the failure is recorded,
    // but the calling test goes on.
    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The databases a restore works in beside the branch, when left behind.
    static QString besides(const QString &database)
    {
        // Connects to the server and not to a branch, as it looks for whole schemas. The result
        // "0" means that neither the scratch database nor the set-aside old one remains.
        db::Connection c(testsupport::serverParams());
        return testsupport::scalar(c, u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN (:a, :b)"_s,
                                   {{u"a"_s, admin::restoreScratchDatabase(database)},
                                    {u"b"_s, admin::restoreOldDatabase(database)}});
    }

    // The first call makes the backup and later ones reuse the file, so whichever test runs first
    // pays for it. The file shows the source as it was then, so tests must not change the source's
    // contents.
    static QString backupOfSource()
    {
        const QString file = folder->filePath(u"source.sql"_s);
        if (!QFile::exists(file))
            admin::backupDatabase(objectsFor(source), file, QString());
        return file;
    }

    static void expectSameAsSource(const QString &database)
    {
        const Contents want = contentsOf(source), got = contentsOf(database);
        EXPECT_EQ(got.rows, want.rows);
        EXPECT_EQ(got.routines, want.routines);
        EXPECT_EQ(got.triggers, want.triggers);
        EXPECT_EQ(got.events, want.events);
        // Without routines in the source both sides would read "<null>" and agree, and the
        // comparison above would prove nothing.
        EXPECT_NE(want.routines, u"<null>"_s);
    }

    static inline QString source, target;
    static inline std::unique_ptr<QTemporaryDir> folder;
};

TEST_F(BackupRestoreTest, AWholeBackupRestoresIntoABranchAndRunsAsTheDefiner)
{
    const QString plain = backupOfSource();
    const QString compressed = folder->filePath(u"source.sql.z"_s);
    {
        QFile in(plain), out(compressed);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(qCompress(in.readAll(), 9).mid(4)); // the zlib stream without Qt's length prefix
    }
    for (const QString &file : {plain, compressed}) {
        SCOPED_TRACE(file.toStdString());
        db::Connection t(testsupport::paramsFor(target));
        // Emptied before each of the two files, so the second pass cannot succeed on rows the
        // first one restored.
        t.exec(u"DELETE FROM tm_faktur"_s);
        QList<int> seen;
        // Keeps each percentage reported and returns true to let the restore go on. The last one
        // must be 100, even for the compressed file.
        restoreInto(target, file, [&seen](int percent) {
            seen << percent;
            return true;
        });
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last(), 100);
        expectSameAsSource(target);
        EXPECT_EQ(contentsOf(target).definers, u"velmora_definer@%"_s);
        EXPECT_EQ(besides(target), u"0"_s);
    }
    // The program's account works with them: a routine that reads the
    // shared database, and a queued stock effect applied by the event's
    // procedure.
    db::Connection program(programFor(target));
    program.exec(u"CALL mtr_Divisi(@ada, @d1, @d2)"_s);
    program.exec(u"CALL TerapkanAntrianStock()"_s);
    // NoTerpakai is left out on purpose: the restored trigger has to set it to NoStart,
    // "0002700000001", under the program's own account.
    program.exec(u"INSERT INTO tm_faktur (TglMinta, TglExpire, NoStart, NoEnd, Aktif) "
                 "VALUES ('2027-01-02', '2027-12-31', '0002700000001', '0002700000050', 'Y')"_s);
    EXPECT_EQ(testsupport::scalar(program, u"SELECT NoTerpakai FROM tm_faktur WHERE NoStart = '0002700000001'"_s),
              u"0002700000001"_s);
}

// Files that are not a whole dump of a branch, made from a good one.
struct Damaged {
    const char *what;
    std::function<QByteArray(const QByteArray &)> make;
};

// Finds `anchor`, then the first `then` from there on, and keeps the dump up to the end of `then`
// plus `extra` bytes. With "VALUES\n" and 60, the file stops 60 bytes into the rows. A `then` that
// is not found gives -1 and fails the EXPECT.
QByteArray cutAfter(const QByteArray &dump, const QByteArray &anchor, const QByteArray &then, qsizetype extra = 0)
{
    const qsizetype at = dump.indexOf(then, dump.indexOf(anchor));
    EXPECT_GT(at, 0) << anchor.toStdString();
    return dump.left(at + then.size() + extra);
}

TEST_F(BackupRestoreTest, AFileThatIsNotAWholeDumpIsRefusedBeforeAnythingIsTouched)
{
    const Damaged cases[] = {
        {"empty", [](const QByteArray &) { return QByteArray(); }},
        {"cut at a statement end",
         [](const QByteArray &d) { return cutAfter(d, "Dumping data for table `tm_faktur`", "UNLOCK TABLES;\n"); }},
        {"cut inside the routines",
         [](const QByteArray &d) { return cutAfter(d, "Dumping routines for database", "DELIMITER ;;\n", 200); }},
        {"cut inside a table's rows",
         [](const QByteArray &d) { return cutAfter(d, "Dumping data for table `tm_setupall`", "VALUES\n", 60); }},
        {"a whole dump of another database",
         [](const QByteArray &d) {
             // Keeps the header and the closing line of the real dump and puts one foreign table
             // between them, so both ends look whole and the content has to give the file away.
             return d.left(d.indexOf("\n--\n")) + "\nCREATE TABLE `lain` (a INT);\n" + d.mid(d.lastIndexOf("-- Dump completed"));
         }},
        {"a statement for another database",
         [](const QByteArray &d) {
             // The rest of the dump stays byte for byte as it was; the one added USE before the
             // first table must be enough for a refusal.
             const qsizetype at = d.indexOf("\n--\n-- Table structure");
             return d.left(at) + "\nUSE `mysql`;\n" + d.mid(at);
         }},
    };
    QFile in(backupOfSource());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray dump = in.readAll();
    // Taken once and compared after each case, so a change shows under the case that caused it.
    const Contents before = contentsOf(target);
    for (const Damaged &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = folder->filePath(u"rusak.sql"_s);
        writeFile(file, c.make(dump));
        try {
            // Has to throw: reaching the next line means that the damaged file was accepted.
            restoreInto(target, file);
            ADD_FAILURE() << "restored";
        } catch (const admin::RestoreError &e) {
            EXPECT_EQ(e.outcome(), admin::RestoreError::Outcome::Refused) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"bukan backup lengkap"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(u"Database %1 tidak diubah ..!"_s.arg(target))) << e.message().toStdString();
        }
        expectSame(contentsOf(target), before);
        EXPECT_EQ(besides(target), u"0"_s);
    }
}

// Who may rewrite the engine of a live branch: neither the program's
// account nor the maintenance account (nor the restore's load account, on
// the branch itself).
TEST_F(BackupRestoreTest, NeitherTheProgramNorTheMaintenanceAccountRewritesTheEngine)
{
    db::Connection admin(testsupport::paramsFor(source));
    // Hashes the body of BuatNo in the current database, to be read before and after the attempts.
    const QString engine = u"SELECT MD5(ROUTINE_DEFINITION) FROM information_schema.ROUTINES "
                           "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'BuatNo'"_s;
    const QString before = testsupport::scalar(admin, engine);
    for (const char *role : {"program", "maintenance", "load"}) {
        SCOPED_TRACE(role);
        db::ConnectionParams account = testsupport::accountFor(source, QLatin1String(role));
        // Points the login at the source, since the statement below names BuatNo without a
        // database.
        account.database = source;
        try {
            // Connecting is inside the try as well, so an account refused at the database itself
            // passes just like one refused at the statement.
            db::Connection c(account);
            c.exec(u"CREATE OR REPLACE FUNCTION BuatNo(a VARCHAR(50), b VARCHAR(10), c DATE, d VARCHAR(10), "
                   "e VARCHAR(20)) RETURNS VARCHAR(20) RETURN 'X'"_s);
            ADD_FAILURE() << "replaced";
        } catch (const db::Error &e) {
            // Accepts just these refusals; an error of another kind, such as bad syntax in the
            // statement, would say nothing about the account's rights and fails the test.
            EXPECT_TRUE(e.code() == 1044 || e.code() == 1142 || e.code() == 1370 || e.code() == 1227)
                << e.code() << " " << e.message().toStdString();
        }
    }
    // The error alone is not enough: the stored function must still have the body it had before.
    EXPECT_EQ(testsupport::scalar(admin, engine), before);
}

// Files doctored from a whole backup, each refused with the branch and the
// shared database left as they were.
struct Doctored {
    const char *what;
    // the doctored text from the whole one; %1 the branch restored into, %2
    // the shared database
    std::function<QByteArray(const QByteArray &)> make;
    admin::RestoreError::Outcome outcome;
};

// Puts `text` in front of the first `anchor` and leaves the rest of the dump untouched, its
// closing line included. An anchor that is not found fails the EXPECT.
QByteArray insertedBefore(const QByteArray &dump, const QByteArray &anchor, const QByteArray &text)
{
    const qsizetype at = dump.indexOf(anchor);
    EXPECT_GT(at, 0) << anchor.toStdString();
    return dump.left(at) + text + dump.mid(at);
}

TEST_F(BackupRestoreTest, ADoctoredBackupIsRefusedAndTouchesNeitherTheBranchNorTheSharedDatabase)
{
    // The lambdas below capture these by reference, so they have to stay alive as long as `cases`
    // is used.
    const QByteArray live = target.toUtf8(), shared = testsupport::sharedDatabase().toUtf8();
    using Outcome = admin::RestoreError::Outcome;
    const Doctored cases[] = {
        {"a statement naming the live branch",
         [&](const QByteArray &d) {
             // A complete statement between two tables, qualified with the live branch's name, so
             // it would act there whichever database the file is loaded into.
             return insertedBefore(d, "--\n-- Table structure for table `tm_setupall`",
                                   "DELETE FROM `" + live + "`.`tuserlevel`;\n");
         },
         Outcome::Refused},
        {"a statement naming the shared database, among the routines",
         [&](const QByteArray &d) {
             return insertedBefore(d, "-- Dumping routines for database",
                                   "INSERT INTO `" + shared
                                       + "`.`tb_nomor` (Seri, Periode, NoTerakhir) VALUES ('t_pulih', '', 1);\n");
         },
         Outcome::Refused},
        {"a DELETE before the closing line",
         [](const QByteArray &d) { return insertedBefore(d, "-- Dump completed", "DELETE FROM tuserlevel;\n"); },
         Outcome::Refused},
        {"a block of rows missing in the middle",
         [](const QByteArray &d) {
             const qsizetype from = d.indexOf("INSERT INTO `tm_setupall` VALUES");
             const qsizetype to = d.indexOf(");\n", from);
             EXPECT_GT(from, 0);
             // Drops everything from the INSERT through its ");\n", whose three bytes are the + 3.
             // The statements around the block stay, so the file still has its beginning and its
             // end.
             return d.left(from) + d.mid(to + 3);
         },
         Outcome::Refused},
    };
    QFile in(backupOfSource());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray dump = in.readAll();
    db::Connection t(testsupport::paramsFor(target));
    t.exec(u"DELETE FROM tm_faktur"_s);
    const Contents before = contentsOf(target), sharedBefore = contentsOf(testsupport::sharedDatabase());
    // The target must differ from the source, or a restore that wrongly went through would leave
    // it looking unchanged.
    ASSERT_NE(before.rows, contentsOf(source).rows);
    for (const Doctored &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = folder->filePath(u"diubah.sql"_s);
        writeFile(file, c.make(dump));
        try {
            restoreInto(target, file);
            ADD_FAILURE() << "restored";
        } catch (const admin::RestoreError &e) {
            EXPECT_EQ(e.outcome(), c.outcome) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(u"Database %1 tidak diubah ..!"_s.arg(target))) << e.message().toStdString();
        }
        expectSame(contentsOf(target), before);
        // The case that inserts into tb_nomor would raise that table's count by one here.
        expectSame(contentsOf(testsupport::sharedDatabase()), sharedBefore);
        EXPECT_EQ(besides(target), u"0"_s);
    }

    // Another branch's whole backup: only after a question that names both.
    QStringList asked;
    try {
        // The backup is unaltered this time, so only the "no" to the question stops it; the
        // outcome is therefore Cancelled and not Refused.
        restoreInto(target, backupOfSource(), {}, [&asked](const QString &question) {
            asked << question;
            return false;
        });
        ADD_FAILURE() << "restored";
    } catch (const admin::RestoreError &e) {
        EXPECT_EQ(e.outcome(), Outcome::Cancelled) << e.message().toStdString();
        EXPECT_EQ(e.message(), u"Restore dibatalkan. Database %1 tidak diubah ..!"_s.arg(target));
    }
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(source) && asked[0].contains(target) && asked[0].endsWith(u"..?"_s))
        << asked[0].toStdString();
    expectSame(contentsOf(target), before);
    expectSame(contentsOf(testsupport::sharedDatabase()), sharedBefore);
}

TEST_F(BackupRestoreTest, ARestoreThatFailsOrIsCancelledLeavesTheBranchAsItWas)
{
    struct Case {
        const char *what;
        // Both are empty in the case that cancels, which loads the dump as it is.
        QByteArray insertAfter, text; // added to the whole dump
        bool cancel;
        admin::RestoreError::Outcome outcome;
        const char *says;
    };
    // The first text has one value for a table of several columns. The second stands after "--
    // Dumping routines for database" and ends in "--", so the rest of that heading, now behind it,
    // is still a comment; its misspelt SELECT is what the server rejects.
    const Case cases[] = {
        {"a row the table refuses, while loading", "LOCK TABLES `tm_faktur` WRITE;\n", "INSERT INTO `tm_faktur` VALUES ('x');\n",
         false, admin::RestoreError::Outcome::RolledBack, "Column count"},
        {"a routine the server refuses, after the swap", "-- Dumping routines for database",
         "\n--\nDELIMITER ;;\nCREATE PROCEDURE p_rusak() BEGIN SELEC 1; END ;;\nDELIMITER ;\n--", false,
         admin::RestoreError::Outcome::RolledBack, "p_rusak"},
        {"cancelled", "", "", true, admin::RestoreError::Outcome::Cancelled, "Restore dibatalkan"},
    };
    QFile in(backupOfSource());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray dump = in.readAll();
    db::Connection t(testsupport::paramsFor(target));
    t.exec(u"DELETE FROM tm_faktur"_s);
    const Contents before = contentsOf(target);
    ASSERT_NE(before.rows, contentsOf(source).rows);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text = dump;
        if (!c.insertAfter.isEmpty()) {
            const qsizetype at = text.indexOf(c.insertAfter);
            ASSERT_GT(at, 0);
            // Inserted right behind the anchor: the bad row thus comes after the table is locked
            // for loading, and the bad procedure after the tables are in.
            text.insert(at + c.insertAfter.size(), c.text);
        }
        const QString file = folder->filePath(u"gagal.sql"_s);
        writeFile(file, text);
        try {
            // For the cancelled case the first progress report already returns false; the other
            // cases go on until the server rejects their added statement.
            restoreInto(target, file, [&c](int) { return !c.cancel; });
            ADD_FAILURE() << "restored";
        } catch (const admin::RestoreError &e) {
            EXPECT_EQ(e.outcome(), c.outcome) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.message().toStdString();
        }
        expectSame(contentsOf(target), before);
        EXPECT_EQ(besides(target), u"0"_s);
    }
    db::Connection program(programFor(target));
    // After the failures the program's account must still be able to call a routine, so its rights
    // have to survive along with the contents.
    program.exec(u"CALL mtr_Divisi(@ada, @d1, @d2)"_s);
}

TEST_F(BackupRestoreTest, DefinersAreDroppedAndLinesStayWhereTheyWere)
{
    // Covers a DEFINER in backquotes, with a doubled backquote inside, in single quotes and
    // without quotes. The last two lines hold the same word inside row data, which must not be
    // touched.
    const QByteArray script =
        "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER t BEFORE INSERT ON a */;;\n"
        "CREATE DEFINER=`ad``m`@`%` PROCEDURE p() BEGIN END ;;\n"
        "/*!50106 CREATE*/ /*!50117 DEFINER='x'@'10.0.0.1'*/ /*!50106 EVENT e */;;\n"
        "/*!50013 DEFINER=root@localhost SQL SECURITY DEFINER */\n"
        "INSERT INTO notes VALUES ('DEFINER=`kept`@`here`');\n"
        "('DEFINER=`kept`@`here`'),";
    // Just the clause goes and the blanks on both sides stay, hence the two blanks in "CREATE
    // PROCEDURE"; the number of lines is unchanged.
    const QByteArray want = "/*!50003 CREATE*/ /*!50017 */ /*!50003 TRIGGER t BEFORE INSERT ON a */;;\n"
                            "CREATE  PROCEDURE p() BEGIN END ;;\n"
                            "/*!50106 CREATE*/ /*!50117 */ /*!50106 EVENT e */;;\n"
                            "/*!50013  SQL SECURITY DEFINER */\n"
                            "INSERT INTO notes VALUES ('DEFINER=`kept`@`here`');\n"
                            "('DEFINER=`kept`@`here`'),";
    // withoutDefiners() gets one line at a time, so it has to recognise the last one, a row
    // continuing an INSERT, as data from that line alone.
    QList<QByteArray> lines;
    for (const QByteArray &line : script.split('\n'))
        lines << admin::withoutDefiners(line);
    EXPECT_EQ(lines.join('\n').toStdString(), want.toStdString());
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
        // Takes the option file from its first argument by stripping the prefix, then writes the
        // file's mode, its text, a "---" line and each argument on its own line into seen.txt
        // beside the tool. The copy is made while the tool runs, when the option file has to
        // exist.
        f.write("#!/bin/sh\n"
                "seen=\"$(dirname \"$0\")/seen.txt\"\n"
                "f=${1#--defaults-extra-file=}\n"
                "{ stat -c %a \"$f\"; cat \"$f\"; echo ---; printf '%s\\n' \"$@\"; } > \"$seen\"\n");
        // Needs the owner's execute right, or the tool could not be started.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The backup logs in itself first, to hold the tables while they are read.
    const db::ConnectionParams account = objectsFor(source);
    // The escaping checked below depends on this password's quotes and backslash.
    ASSERT_EQ(account.password, kPassword);
    const admin::ToolRun run = admin::backupDatabase(account, repair.filePath(u"out.sql"_s), repair.path());
    // Shows that the tool from the given folder was run and not one found elsewhere.
    EXPECT_EQ(run.program, tool);
    // Checks the arguments as the backup reports them; the check on parts[1] below covers those
    // the tool really received.
    for (const QString &argument : run.arguments)
        EXPECT_FALSE(argument.contains(u"Mt'9"_s)) << argument.toStdString();

    QFile seen(repair.filePath(u"seen.txt"_s));
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    // The part before the "---" line is the option file with its mode, the part after it the
    // arguments.
    const QStringList parts = QString::fromUtf8(seen.readAll()).split(u"---\n"_s);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].startsWith(u"600\n"_s)) << parts[0].toStdString();
    // In the file the backslash and the double quote each get a backslash in front, while the
    // single quote stands as it is: password="Mt'9\\z\"q".
    EXPECT_TRUE(parts[0].contains(u"password=\"Mt'9\\\\z\\\"q\""_s)) << parts[0].toStdString();
    EXPECT_TRUE(parts[0].contains(u"user=\"%1\""_s.arg(account.user))) << parts[0].toStdString();
    EXPECT_FALSE(parts[1].contains(u"Mt'9"_s));
    for (const char *option : {"--routines", "--events", "--triggers"})
        EXPECT_TRUE(parts[1].contains(QLatin1String(option))) << option;
    EXPECT_TRUE(parts[1].endsWith(source + u'\n'));
}

TEST_F(BackupRestoreTest, SettingUpASecondBranchKeepsTheFirstBranchsBackup)
{
    // Taken before the second branch's accounts are set up, so if that setup changed the first
    // branch's login, the backup below would be refused.
    const db::ConnectionParams first = objectsFor(source);
    accountsFor(target); // the second branch's setup, with the same accounts
    const QString file = folder->filePath(u"pertama.sql"_s);
    try {
        // Called directly and under a new name, because backupOfSource() might return a file made
        // earlier without logging in.
        admin::backupDatabase(first, file, QString());
    } catch (const admin::BackupError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("CREATE TABLE `tm_faktur`"));
}

struct Unreachable {
    const char *what;
    bool wrongPort;
    const char *clientSays;
};

TEST_F(BackupRestoreTest, AnUnreachableServerOrARefusedLoginIsReportedInTheProgramsWords)
{
    const Unreachable cases[] = {
        {"no server on that port", true, "tidak dapat dihubungi (kode 2002)"},
        {"wrong password", false, "menolak login akun"},
    };
    for (const Unreachable &c : cases) {
        SCOPED_TRACE(c.what);
        db::ConnectionParams account = objectsFor(source);
        // Just one thing is wrong in each case: the port, with the password right, or the
        // password, with the port right.
        if (c.wrongPort)
            account.port = 1;
        else
            account.password = u"salah"_s;
        const QString never = folder->filePath(u"never.sql"_s);
        try {
            admin::backupDatabase(account, never, QString());
            ADD_FAILURE() << "the backup went through";
        } catch (const admin::BackupError &e) {
            EXPECT_TRUE(e.message().startsWith(u"Error! Backup Gagal"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.clientSays))) << e.message().toStdString();
        }
        // Nothing under the chosen name, nor beside it.
        EXPECT_FALSE(QFile::exists(never));
        // Hidden files are listed too, so a partly written backup under a temporary name with
        // "backup" in it would be found.
        EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).filter(u"backup"_s), QStringList());
        try {
            admin::RestoreAccounts accounts = accountsFor(source);
            // Takes over the wrong port or password and then puts the maintenance user's name
            // back, so the restore meets the same fault under its own login while the other two
            // accounts stay valid.
            accounts.maintenance = account;
            accounts.maintenance.user = maintenanceFor(source).user;
            admin::restoreDatabase(accounts, backupOfSource(), QString());
            ADD_FAILURE() << "the restore went through";
        } catch (const admin::RestoreError &e) {
            // A login that fails counts as RolledBack, not Refused: the file itself is a whole
            // backup, and the restore failed at the server.
            EXPECT_EQ(e.outcome(), admin::RestoreError::Outcome::RolledBack);
            EXPECT_TRUE(e.message().contains(QLatin1String(c.clientSays))) << e.message().toStdString();
        }
    }
}

} // namespace
