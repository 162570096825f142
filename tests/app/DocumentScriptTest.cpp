/*
 * Runs document scripts against a branch database and checks what is left in the tables, what the
 * connection reports and what was sent. A test opens the script with startTransaction, adds its
 * statements and an audit row, calls run, and reads the outcome back over the same connection. The
 * fixture clears the tables before each test, and the item groups written here have codes that
 * begin with ZS so that the clean-up finds them. Failures are provoked by a statement of the
 * batch, by a transaction left open beforehand, by a signalled deadlock and by dropping the
 * session at COMMIT.
 */
#include "app/DocumentScript.h"
#include "app/Dmodul.h"
#include "platform/db/AutocommitBracket.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/export/BatchImporter.h"

#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using app::DocumentScript;
using app::JournalChoice;
using app::ScriptEnvironment;
using namespace Qt::StringLiterals;

namespace {

// The connection and the script environment are shared by the helpers and the test bodies. A test
// that needs other settings changes env first and builds the script from it afterwards.
class DocumentScriptTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        // gtest calls only this override, so the base class set-up has to be called by hand, and
        // before the fixture asks for its database.
        FormTest::SetUp();
        conn = &branchDatabase(u"docscript"_s);
        // A transaction still open on this connection would take in the DELETEs below, and a later
        // ROLLBACK would bring the old rows back, so it is ended first.
        if (conn->inTransaction())
            conn->exec(u"ROLLBACK"_s);
        conn->exec(u"DELETE FROM userlog"_s);
        conn->exec(u"DELETE FROM tm_posting"_s);
        // Only codes with the ZS prefix are removed and other groups stay. A test that adds groups
        // has to keep to the prefix, or its rows are still there for the next test.
        conn->exec(u"DELETE FROM tm_golongan WHERE KodeGol LIKE 'ZS%'"_s);
        // These values come back in the audit row: the first test compares the caption, the user
        // and the address in userlog with what is set here.
        env.UserId = u"kasir"_s;
        env.IPAddress = u"10.0.0.7"_s;
        env.versionCaption = u"v 1.3.59"_s;
        // gtest makes a new fixture object for each test and QTemporaryDir deletes its folder with
        // it, so no test finds the debug copy of another one.
        env.debugFolder = folder.path();
    }
    // The number comes back as text, so the tests compare it with a string. The default condition
    // 1 is true for each row and counts the whole table.
    QString count(const QString &table, const QString &where = u"1"_s)
    {
        return testsupport::scalar(*conn, u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + where);
    }
    QString insertGroup(const QString &code) const
    {
        // quote supplies the quotation marks around the code, so the template has none at %1. The
        // text serves both as a line of a script and as a statement given to exec.
        return u"INSERT INTO tm_golongan (KodeGol, NamaGol, Aktif) VALUES (%1, 'Uji', 'Y');"_s.arg(conn->quote(code));
    }

    // Not owned: it points at the connection that branchDatabase returns by reference, and it is
    // null until SetUp has run.
    db::Connection *conn = nullptr;
    ScriptEnvironment env;
    QTemporaryDir folder;
};

// Whatever statement of the batch fails, nothing before it stays: not the
// document's rows, not the audit row.
TEST_F(DocumentScriptTest, AFailureAnywhereInTheBatchLeavesNothing)
{
    struct Case {
        const char *name;
        QString failing;
        // An empty message accepts the server's own wording, so that case only asks for a
        // db::Error.
        QString message;
    };
    // The two cases fail in different ways: one calls a routine that raises the given text, the
    // other offers NULL for the group code.
    const std::vector<Case> cases{
        {"a late CALL", u"CALL ShowError('Stok tidak cukup ..!', 1);"_s, u"Stok tidak cukup ..!"_s},
        {"a rejected statement", u"INSERT INTO tm_golongan (KodeGol) VALUES (NULL);"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
        script.startTransaction();
        script.add(insertGroup(u"ZS1"_s));
        script.audit(u": Simpan Uji"_s);
        // The failing statement comes last, so the group row and the audit row stand before it in
        // the script and both have to be undone.
        script.add(c.failing);
        try {
            script.run();
            // Reached only when run returned normally. The failure is recorded without leaving the
            // test, so the checks after the catch still run.
            ADD_FAILURE() << "the run did not fail";
        } catch (const db::Error &e) {
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        // Nothing in the test rolls back, so run itself must have ended the transaction before its
        // error got here.
        EXPECT_FALSE(conn->inTransaction());
        // The count uses the same session, which would see its own uncommitted rows. A zero
        // therefore means that the row was undone, not merely hidden.
        EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol = 'ZS1'"_s), u"0"_s);
        EXPECT_EQ(count(u"userlog"_s), u"0"_s);
    }
    // The same script without the failing statement is stored whole.
    DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
    script.startTransaction();
    script.add(insertGroup(u"ZS1"_s));
    script.audit(u": Simpan Uji"_s);
    script.run();
    EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol = 'ZS1'"_s), u"1"_s);
    // The caption is put directly before the audit text: "v 1.3.59" and ": Simpan Uji" become one
    // log entry. With false as second argument, as in later tests, the text is stored without the
    // caption.
    EXPECT_EQ(testsupport::scalar(*conn, u"SELECT CONCAT_WS('|', log, user, userip, userhost) FROM userlog"_s),
              u"v 1.3.59: Simpan Uji|kasir|10.0.0.7|localhost"_s);
}

// The posted date is the last day of the month and the document is dated in the middle of it, so
// the check has to refuse it. The check stands before the insert and the audit row, and neither
// may be stored.
TEST_F(DocumentScriptTest, AClosedPeriodRefusesTheDocumentWithTheDatabasesMessage)
{
    conn->exec(u"INSERT INTO tm_posting (TglPosting, Aktif) VALUES ('2024-03-31', 'Ya')"_s);
    DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
    script.startTransaction();
    script.cekTglPosting(QDate(2024, 3, 15));
    script.add(insertGroup(u"ZS2"_s));
    script.audit(u": Simpan Uji"_s, false);
    try {
        script.run();
        ADD_FAILURE() << "a closed period was let through";
    } catch (const db::Error &e) {
        // Only a part of the text is compared, so the rest of the database's wording can change
        // without breaking the test.
        EXPECT_TRUE(e.message().contains(u"sudah diposting"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol = 'ZS2'"_s), u"0"_s);
    EXPECT_EQ(count(u"userlog"_s), u"0"_s);
}

// Without divisions the plain routine is chosen whatever the warehouse. With divisions the
// warehouse code picks the name to pass, ignoring case: "gdb" finds "GdB" and gives 'Divisi
// Bawah'. A code that is not listed, or an empty one, gives JournalChoice::None and adds no line.
TEST_F(DocumentScriptTest, TheDivisionRuleChoosesTheJournalRoutine)
{
    const std::vector<ScriptEnvironment::Warehouse> split{{u"GDA"_s, u"Divisi Atas"_s}, {u"GdB"_s, u"Divisi Bawah"_s}};
    struct Case {
        std::vector<ScriptEnvironment::Warehouse> divisions;
        QString KodeGD;
        QString statement; // empty: no journal statement
    };
    const std::vector<Case> cases{
        {{}, u"GDA"_s, u"CALL SimpanJurnal_Pembelian('24000001');"_s},
        {{}, {}, u"CALL SimpanJurnal_Pembelian('24000001');"_s},
        {split, u"GDA"_s, u"CALL SimpanJurnal_Pembelian_Divisi('24000001', 'Divisi Atas');"_s},
        {split, u"gdb"_s, u"CALL SimpanJurnal_Pembelian_Divisi('24000001', 'Divisi Bawah');"_s},
        {split, u"GDC"_s, {}},
        {split, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.KodeGD.toStdString());
        env.divisions = c.divisions;
        env.KodeGD = c.KodeGD;
        // Each case gets a new script that is neither started nor run, so lines() holds nothing
        // but what journal added.
        DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
        const JournalChoice choice = script.journal(u"Pembelian"_s, u"24000001"_s);
        EXPECT_EQ(script.lines().join(u'\n'), c.statement);
        EXPECT_EQ(choice.kind == JournalChoice::None, c.statement.isEmpty());
    }
}

// Texts are stored as typed: quotes and backslashes never end a literal.
TEST_F(DocumentScriptTest, TextsWithQuotesAndBackslashesAreStoredAsTyped)
{
    // Both characters that are special inside an SQL literal occur here, also a backslash at the
    // very end, which would take the closing quote with it if it were not escaped.
    const QStringList texts{u"Toko Pak'Budi"_s, u"It''s"_s, u"C:\\nota\\"_s, u"\\'); DELETE FROM userlog; --"_s,
                            u"\"kutip\""_s, u"Nota\\"_s};
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        conn->exec(u"DELETE FROM userlog"_s);
        // The first ten characters also serve as the user, so a second text value of the audit row
        // goes through the same quoting.
        env.UserId = t.left(10);
        DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
        script.startTransaction();
        script.audit(t, false);
        script.run();
        EXPECT_EQ(count(u"userlog"_s), u"1"_s);
        EXPECT_EQ(testsupport::scalar(*conn, u"SELECT log FROM userlog"_s), t);
        EXPECT_EQ(testsupport::scalar(*conn, u"SELECT user FROM userlog"_s), t.left(10));
    }
    struct Literal {
        QString got;
        QString expected;
    };
    // Dates come with their quotes, amounts without. The raw currency value counts
    // ten-thousandths, so 12345000 / 10000 gives 1234.5. Trailing zeros are dropped, and a million
    // is written in digits, not with an exponent.
    const std::vector<Literal> literals{
        {DocumentScript::date(QDate(2024, 3, 5)), u"'2024-03-05'"_s},
        {DocumentScript::dateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), u"'2024-03-05 07:08:09'"_s},
        {DocumentScript::amount(db::Currency::fromRaw(12345000)), u"1234.5"_s},
        {DocumentScript::amount(1000000.0), u"1000000"_s},
        {DocumentScript::amount(-0.25), u"-0.25"_s},
    };
    for (const Literal &l : literals)
        EXPECT_EQ(l.got, l.expected);
}

TEST_F(DocumentScriptTest, TheDebugCopyIsWrittenBeforeTheRunAndReplacedByTheNext)
{
    env.debugCopy = true;
    DocumentScript failing(*conn, u"simpan_uji.sql"_s, env);
    failing.startTransaction();
    failing.add(insertGroup(u"ZS3"_s));
    failing.showError(u"Gagal ..!"_s, u"1"_s);
    QStringList seenOnDisk;
    failing.setSentHook([&](const QString &) {
        QFile f(failing.debugFilePath());
        seenOnDisk << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : u"<none>"_s);
    });
    EXPECT_THROW(failing.run(), db::Error);
    // first() below must not be called on an empty list, so the test stops here if the hook was
    // never called.
    ASSERT_FALSE(seenOnDisk.isEmpty());
    EXPECT_EQ(seenOnDisk.first(), failing.lines().join(u'\n') + u'\n');
    EXPECT_EQ(failing.debugFilePath(), QDir(folder.path()).filePath(u"simpan_uji.sql"_s));

    DocumentScript next(*conn, u"simpan_uji.sql"_s, env);
    next.startTransaction();
    next.audit(u"kedua"_s, false);
    next.run();
    QFile f(next.debugFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), next.lines().join(u'\n') + u'\n');

    env.debugCopy = false;
    // The previous run's copy has to go first, otherwise the file would exist whatever the quiet
    // run does.
    QFile::remove(next.debugFilePath());
    DocumentScript quiet(*conn, u"simpan_uji.sql"_s, env);
    quiet.startTransaction();
    quiet.run();
    EXPECT_FALSE(QFile::exists(quiet.debugFilePath()));

    struct Args {
        QStringList args;
        bool debug;
    };
    // The word counts only as the first argument, in lower case and without a dash; what follows
    // it does not matter.
    const std::vector<Args> args{{{u"debug"_s}, true},        {{u"Debug"_s}, false}, {{u"-debug"_s}, false},
                                 {{u"x"_s, u"debug"_s}, false}, {{}, false},           {{u"debug"_s, u"-log"_s}, true}};
    for (const Args &a : args)
        EXPECT_EQ(ScriptEnvironment::debugRequested(a.args), a.debug) << a.args.join(u' ').toStdString();
}

// One rule for a transaction that other work left open, whichever way a
// save begins: refused before anything is sent, with the statement that
// opened it known; the other work's rows stay uncommitted and its
// transaction open, for it to end.
TEST_F(DocumentScriptTest, ATransactionLeftOpenIsRefusedByEveryWayOfSaving)
{
    EXPECT_EQ(conn->transactionOpener(), QString());
    struct Case {
        const char *name;
        std::function<void()> save;
    };
    // db::Transaction and the bracket are expected to throw from their constructors, so their
    // cases need no further call.
    const std::vector<Case> cases{
        {"begin", [&] { conn->begin(); }},
        {"db::Transaction", [&] { db::Transaction t(*conn); }},
        {"the autocommit bracket", [&] { db::AutocommitBracket b(*conn); }},
        {"the script runner",
         [&] {
             DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
             script.startTransaction();
             script.add(insertGroup(u"ZS6"_s));
             script.run();
         }},
        {"the script runner, lone COMMIT first",
         [&] {
             DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
             script.startTransaction();
             script.run(DocumentScript::Opening::LoneCommit);
         }},
        {"the batch importer",
         [&] {
             dataexport::BatchImporter importer(*conn, u"tm_golongan"_s, {u"KodeGol"_s, u"NamaGol"_s});
             importer.run({{1, {u"ZS7"_s, u"Uji"_s}, {}}});
         }},
    };
    // With autocommit off there is no explicit start, and the insert below is what puts work into
    // the transaction. The opener reported is still the SET statement.
    for (const QString &opener : {u"START TRANSACTION"_s, u"SET autocommit=0"_s}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " after " + opener.toStdString());
            conn->exec(opener);
            conn->exec(insertGroup(u"ZS4"_s));
            ASSERT_TRUE(conn->inTransaction());
            EXPECT_EQ(conn->transactionOpener(), opener);
            try {
                c.save();
                ADD_FAILURE() << "not refused";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.code(), db::Error::Usage);
                EXPECT_EQ(e.message(), db::Connection::kOpenTransactionRefusal);
            }
            EXPECT_TRUE(conn->inTransaction());
            EXPECT_EQ(conn->transactionOpener(), opener);
            // The one row is ZS4 of the other work. A save that got through would add ZS6 or ZS7,
            // and a save that rolled back would leave none.
            EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol LIKE 'ZS%'"_s), u"1"_s);
            // The rollback has to come first: switching autocommit on inside an open transaction
            // commits it, and ZS4 would stay.
            conn->exec(u"ROLLBACK"_s);
            conn->exec(u"SET autocommit=1"_s);
            EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol LIKE 'ZS%'"_s), u"0"_s);
        }
    }

    // Nothing open: the run starts with its own batch, or with a lone COMMIT when asked.
    QStringList sent;
    DocumentScript plain(*conn, u"simpan_uji.sql"_s, env);
    plain.startTransaction();
    plain.setSentHook([&](const QString &s) { sent << s; });
    plain.run();
    // No line of this test adds the COMMIT, so run supplies it.
    EXPECT_EQ(sent, (QStringList{u"START TRANSACTION;"_s, u"COMMIT;"_s}));
    sent.clear();
    // The same script runs a second time. Only the COMMIT in front is new, so the first run has
    // left no additional lines in it.
    plain.run(DocumentScript::Opening::LoneCommit);
    EXPECT_EQ(sent, (QStringList{u"COMMIT;"_s, u"START TRANSACTION;"_s, u"COMMIT;"_s}));
}

// A deadlock runs the script again, up to db::kDeadlockRuns runs; the last
// one reaches the caller.
TEST_F(DocumentScriptTest, ADeadlockIsRetriedABoundedNumberOfTimes)
{
    // One deadlock fewer than the permitted runs lets the last run succeed; as many deadlocks as
    // runs makes the last one fail too.
    for (const int deadlocks : {db::kDeadlockRuns - 1, db::kDeadlockRuns}) {
        SCOPED_TRACE(deadlocks);
        conn->exec(u"DELETE FROM userlog"_s);
        // A user variable belongs to the session and is not undone by a rollback, so it counts the
        // runs although the rows of each failed run disappear.
        conn->exec(u"SET @uji_coba = 0"_s);
        DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
        script.startTransaction();
        script.audit(u"coba"_s, false);
        script.add(u"SET @uji_coba = @uji_coba + 1;"_s);
        // The SIGNAL carries the number and state of a real deadlock. If the limit were 3, the
        // first case would signal in runs 1 and 2 and pass in run 3.
        script.add(u"BEGIN NOT ATOMIC IF @uji_coba <= %1 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
                   "MESSAGE_TEXT = 'Deadlock found when trying to get lock'; END IF; END;"_s.arg(deadlocks));
        if (deadlocks < db::kDeadlockRuns) {
            script.run();
            EXPECT_EQ(count(u"userlog"_s), u"1"_s);
        } else {
            try {
                script.run();
                ADD_FAILURE() << "the last deadlock was not reported";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.code(), 1213);
            }
            EXPECT_EQ(count(u"userlog"_s), u"0"_s);
        }
        // Both cases use up the permitted runs and no more.
        EXPECT_EQ(testsupport::scalar(*conn, u"SELECT @uji_coba"_s), QString::number(db::kDeadlockRuns));
    }
}

// The session dropped at the script's COMMIT, after the server stored it
// (only the answer lost) or before: the first returns as saved, the second
// says it was not stored and to save again. The rows are there once or not
// at all, and the connection goes on.
TEST_F(DocumentScriptTest, ALostAnswerToCommitIsToldAsTheSaveEnded)
{
    conn->setCommitMark(app::TDmodul::commitMarkTable());
    // The drop needs a session of its own beside the one it ends. It is declared before drop,
    // which refers to it, and so is destroyed after it.
    db::Connection killer(conn->params());
    testsupport::CommitDrop drop(*conn, killer);
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        const QString code = stored ? u"ZS6"_s : u"ZS7"_s;
        DocumentScript script(*conn, u"simpan_uji.sql"_s, env);
        script.startTransaction();
        script.add(insertGroup(code));
        script.audit(u"coba"_s, false);
        drop.atNextCommit(stored);
        // Stays empty when run returns without an error, which is what a stored save has to do.
        QString message;
        try {
            script.run();
        } catch (const db::Error &e) {
            message = e.message();
        }
        if (stored)
            EXPECT_EQ(message, QString());
        else
            EXPECT_TRUE(message.contains(u"simpan ulang"_s)) << message.toStdString();
        // The count goes over the dropped connection itself, so it also shows that the connection
        // can be used again.
        EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol = '%1'"_s.arg(code)), stored ? u"1"_s : u"0"_s);
        EXPECT_FALSE(conn->inTransaction());
    }
    // Saved again after "simpan ulang": once.
    DocumentScript again(*conn, u"simpan_uji.sql"_s, env);
    again.startTransaction();
    again.add(insertGroup(u"ZS7"_s));
    again.run();
    EXPECT_EQ(count(u"tm_golongan"_s, u"KodeGol = 'ZS7'"_s), u"1"_s);
}

} // namespace
