#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "support/Printers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace testsupport {

// The test server that scripts/test started, from its environment variables.
// Fails the calling test when they are missing.
db::ConnectionParams serverParams();

// Creates an empty database for this test program and returns its name; it
// is dropped when the program ends.
QString createScratchDatabase(const QString &prefix);

// Creates a branch database as the project's loader leaves it and returns
// its name; it is dropped when the program ends. Its statements that reach
// the shared database by name reach sharedDatabase(). The loader loads db/
// once per program into a branch that serves as the pattern: each branch
// created here is a copy of it (tables and their rows, views, routines,
// triggers, events with their definer, sql_mode and character set, the
// grants on it), with the rows the loader copies from the shared database
// taken as the shared database holds them now.
QString createBranchDatabase(const QString &prefix);

// This program's own shared database (what the program knows as
// "dbmutasicabang"), loaded from db/ with the program's pattern branch on
// first use and dropped when the program ends. Test programs running side by
// side thus never write the same rows.
QString sharedDatabase();
// Its name, without loading it.
QString sharedDatabaseName();

// A file or folder of the source tree, found at run time: VELMORA_SOURCE_DIR
// when scripts/test set it, else the first folder above the test program that
// holds scripts/db-load. No path is compiled in, so the objects of a clone in
// another folder are the same and its compiler cache hits.
QString sourcePath(const QString &relative);

// Drops the session of `connection` at its next COMMIT, as a network failure
// at that moment would: after the server stored the transaction, or before.
// `killer` is another session on the same server. The hook goes with it.
class CommitDrop {
public:
    CommitDrop(db::Connection &connection, db::Connection &killer);
    ~CommitDrop();
    CommitDrop(const CommitDrop &) = delete;
    CommitDrop &operator=(const CommitDrop &) = delete;

    void atNextCommit(bool storedFirst);

private:
    db::Connection &m_connection;
    bool m_armed = false;
    bool m_storedFirst = false;
};

// Runs one of the scripts/ programs (db-load, db-account) against the test
// server as its administrator: the server's --host, --port and --user come
// first, its password in VELMORA_DB_PASSWORD, then `arguments`.
struct ScriptRun {
    int exitCode = -1; // -1 when it did not finish or crashed
    QString output;    // standard output and error together
};
ScriptRun runScript(const QString &script, const QStringList &arguments,
                    const QList<QPair<QString, QString>> &environment = {});

// Loads db/ with the demo rows into `database`, as `scripts/db setup` loads
// the demo branch. Without `shared` the branch joins the tests' shared and
// consolidation databases (its folders only, theirs being loaded); with it,
// into shared and consolidation databases of the test's own.
ScriptRun loadDemo(const QString &database, const QString &shared = {}, const QString &consolidation = {});

// Loads db/ into `database` by the project's loader, as a branch of this
// program's shared and consolidation databases (without them): what
// createBranchDatabase copies.
ScriptRun loadBranch(const QString &database);

// The program's account, the maintenance account or the restore's load or
// objects account (`role` "program", "maintenance", "load" or "objects") of
// `database` as scripts/db setup makes them, through scripts/db-account:
// named t_<role>_<pid> (the load and objects accounts
// t_maintenance_<pid>_pulih and _objek, after the maintenance account, as
// the restore names them), with a password of the
// tests' (quotes and a backslash in it), dropped when the program ends. The
// program's account keeps its earlier branches as setup gives them; the
// others keep every branch they were set up for, and log in over TCP, as the
// client tools do.
db::ConnectionParams accountFor(const QString &database, const QString &role);

// Connection parameters for a database on the test server.
db::ConnectionParams paramsFor(const QString &database);

// The first column of the first row of a query, as text, for checking what
// a test stored: "<none>" when there is no row, "<null>" for NULL. `bound`
// gives the values of the statement's :Name parameters.
//   EXPECT_EQ(scalar(c, u"SELECT NamaBrg FROM tm_barang WHERE KodeBrg = :k"_s, {{u"k"_s, kode}}), u"Semen"_s);
QString scalar(db::Connection &connection, const QString &sql, const QVariantMap &bound = {});

// Keeps the stock queue's runs of `database` (its event, every 5 s) off for
// its lifetime: holds the branch's queue lock in a transaction of a session
// of its own, as whoever lays out a branch's rows wholesale does. A run under
// way is waited for.
class QueueRunsHeld {
public:
    explicit QueueRunsHeld(const db::ConnectionParams &params);
    ~QueueRunsHeld();
    QueueRunsHeld(const QueueRunsHeld &) = delete;
    QueueRunsHeld &operator=(const QueueRunsHeld &) = delete;

private:
    std::unique_ptr<db::Connection> m_connection;
};

// How the server would create `table` (SHOW CREATE TABLE), also a temporary
// table of the connection's session: its columns, keys and engine.
QString tableDefinition(db::Connection &connection, const QString &table);

// The rows of the branch's consistency check (CALL CekKonsistensi()), one
// "Aturan|Kunci|Kolom|Tercatat|Hitungan" each, NULL as "<null>": empty when
// the books hold.
QStringList consistencyBreaks(db::Connection &connection);

// The message of the database error that `attempt` ends with, empty when it
// runs through: what a save or delete was refused with.
//   EXPECT_EQ(refusal([&] { script.run(); }), u"Tanggal ... ..!"_s);
QString refusal(const std::function<void()> &attempt);

// Checks (with gtest expectations) that a form's table description holds
// what the table holds: every column in its order and spelling, the sizes of
// text columns, the key and the server's numbering.
void expectDescriptionMatchesSchema(db::Connection &connection, const db::Table &table);

} // namespace testsupport
