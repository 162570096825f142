/*
 * Gives the tests their databases, accounts and script runs on the server named by environment
 * variables. The first request for a branch loads a pattern branch through the db-load script and
 * reads its definitions into memory; each branch made by createBranchDatabase is then rebuilt from
 * that pattern over one connection. Names carry the process id, so programs running at the same
 * time stay apart. Names are noted with a gtest environment that drops the databases and accounts
 * after the tests. Small helpers read values, cut a connection at commit, hold a lock and compare
 * table descriptions with the schema.
 */
#include "support/TestDatabase.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Drops the databases this program created when the tests end.
class DatabaseJanitor : public ::testing::Environment {
public:
    // Registration with gtest happens on the first call, so a program that creates nothing has no
    // janitor. The object is made with new because gtest deletes the environments it is given.
    static DatabaseJanitor &instance()
    {
        static DatabaseJanitor *janitor = [] {
            auto *j = new DatabaseJanitor;
            ::testing::AddGlobalTestEnvironment(j); // gtest owns it
            return j;
        }();
        return *janitor;
    }

    void add(const QString &name) { m_names << name; }
    void addAccount(const QString &name)
    {
        // Asking twice for the same role in one program gives the same account name, which needs
        // dropping once.
        if (!m_accounts.contains(name))
            m_accounts << name;
    }

    void TearDown() override
    {
        // Returning before serverParams() matters: it throws when the server variables are not
        // set.
        if (m_names.isEmpty() && m_accounts.isEmpty())
            return;
        db::Connection c(serverParams());
        // An account is a name together with a host, so each of the two hosts needs its own DROP
        // USER.
        for (const QString &name : std::as_const(m_accounts))
            for (const char *host : {"127.0.0.1", "localhost"})
                c.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(name, QLatin1String(host)));
        for (const QString &name : m_names) {
            // A session of a concurrency test may still be closing and keep a
            // file in the folder for a moment; the test server is thrown away
            // after the run, so a database that will not go is only reported.
            for (int attempt = 1;; ++attempt) {
                try {
                    c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
                    break;
                } catch (const db::Error &e) {
                    // Five attempts with 200 ms between them make at most 0.8 s of pauses for one
                    // database. After the fifth the loop goes on to the next name.
                    if (attempt == 5) {
                        qWarning("scratch database %s left behind: %s", qPrintable(name), qPrintable(e.message()));
                        break;
                    }
                    QThread::msleep(200);
                }
            }
        }
    }

private:
    QStringList m_names, m_accounts;
};

// With process id 4711, the prefix "Shared" gives t_shared_4711. The same prefix gives the same
// name throughout one program, so two databases that must exist side by side need different
// prefixes.
QString uniqueName(const QString &prefix)
{
    return QStringLiteral("t_%1_%2").arg(prefix.toLower()).arg(QCoreApplication::applicationPid());
}

} // namespace

// No database is named here, so the parameters also serve to create and drop databases. A port
// that is missing or not a number reads as 0 and is refused like an empty host or user; an empty
// password is accepted.
db::ConnectionParams serverParams()
{
    db::ConnectionParams p;
    p.host = env("VELMORA_TEST_DB_HOST");
    p.port = env("VELMORA_TEST_DB_PORT").toInt();
    p.user = env("VELMORA_TEST_DB_USER");
    p.password = env("VELMORA_TEST_DB_PASSWORD");
    if (p.host.isEmpty() || p.port == 0 || p.user.isEmpty())
        throw std::runtime_error("The test server is not set: run the tests through scripts/test "
                                 "(VELMORA_TEST_DB_HOST, VELMORA_TEST_DB_PORT, VELMORA_TEST_DB_USER)");
    return p;
}

QString scalar(db::Connection &connection, const QString &sql, const QVariantMap &bound)
{
    db::Query q(connection, sql);
    for (auto it = bound.begin(); it != bound.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (q.isEmpty())
        return u"<none>"_s;
    return q.field(0).isNull() ? u"<null>"_s : q.field(0).asString();
}

// The lock is taken inside a transaction on a connection of its own, which stays open as long as
// this object lives. Other sessions therefore meet the lock until the destructor rolls back.
QueueRunsHeld::QueueRunsHeld(const db::ConnectionParams &params)
    : m_connection(std::make_unique<db::Connection>(params))
{
    m_connection->exec(u"START TRANSACTION; CALL stk_KunciDokumen('antrian', NULL, 1)"_s);
}

QueueRunsHeld::~QueueRunsHeld()
{
    // A destructor that lets an exception out ends the program, so a failed rollback is swallowed.
    try {
        m_connection->exec(u"ROLLBACK"_s);
    } catch (...) {
        // The session's end gives the lock back as well.
    }
}

// SHOW CREATE TABLE returns the name in column 0 and the definition in column 1. The table name
// goes into the statement as given, so a name that needs backquotes must come with them.
QString tableDefinition(db::Connection &connection, const QString &table)
{
    db::Query q(connection, u"SHOW CREATE TABLE "_s + table);
    q.open();
    return q.field(1).asString();
}

// Each row of the procedure becomes one line of its first five columns, joined by "|", with NULL
// written as "<null>". An empty list means that the procedure returned no rows.
QStringList consistencyBreaks(db::Connection &connection)
{
    db::Query q(connection, u"CALL CekKonsistensi()"_s);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < 5; ++i)
            cells << (q.field(i).isNull() ? u"<null>"_s : q.field(i).asString());
        rows << cells.join(u'|');
    }
    return rows;
}

// Gives the message of the database error that the attempt raised, or an empty string when it went
// through. Exceptions of other types pass on to the test.
QString refusal(const std::function<void()> &attempt)
{
    try {
        attempt();
    } catch (const db::Error &e) {
        return e.message();
    }
    return {};
}

db::ConnectionParams paramsFor(const QString &database)
{
    db::ConnectionParams p = serverParams();
    p.database = database;
    return p;
}

// Makes an empty database, without tables. The drop first clears one left under the same name, by
// an earlier call with this prefix or by an earlier process that had the same id.
QString createScratchDatabase(const QString &prefix)
{
    const QString name = uniqueName(prefix);
    db::Connection c(serverParams());
    c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    c.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name));
    DatabaseJanitor::instance().add(name);
    return name;
}

// Only works out the name. Callers that need the database to exist use sharedDatabase(), which
// loads it.
QString sharedDatabaseName()
{
    return uniqueName(u"shared"_s);
}

CommitDrop::CommitDrop(db::Connection &connection, db::Connection &killer) : m_connection(connection)
{
    // The hook keeps references to this object and to the killer, so the killer must live at least
    // as long as the CommitDrop. The kill comes from a second connection, as another PC or an
    // administrator would cut the session.
    connection.setBeforeCommitHook([this, &killer] {
        // Disarmed before anything else, so one call of atNextCommit() cuts one commit and later
        // ones pass.
        if (!std::exchange(m_armed, false))
            return;
        // With storedFirst the commit is sent here, so the work is already stored when the
        // connection goes and the caller sees only an error. Without it the server rolls the open
        // transaction back.
        if (m_storedFirst)
            m_connection.exec(m_connection.commitText());
        killer.exec(u"KILL %1"_s.arg(m_connection.threadId()));
    });
}

CommitDrop::~CommitDrop()
{
    m_connection.setBeforeCommitHook({});
}

void CommitDrop::atNextCommit(bool storedFirst)
{
    m_armed = true;
    m_storedFirst = storedFirst;
}

// Runs a script of the source tree against the test server and collects its output and error text
// together. The exit code is set only when the script ended by itself within 300000 ms, five
// minutes; after a timeout, a crash or a failed start it keeps its initial value.
ScriptRun runScript(const QString &script, const QStringList &arguments,
                    const QList<QPair<QString, QString>> &environment)
{
    const db::ConnectionParams p = serverParams();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment, not among the arguments. The caller's variables are
    // inserted after it and replace any of the same name.
    variables.insert(u"VELMORA_DB_PASSWORD"_s, p.password);
    for (const auto &[name, value] : environment)
        variables.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(variables);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(sourcePath(u"scripts/"_s + script),
                  QStringList{u"--host"_s, p.host, u"--port"_s, QString::number(p.port), u"--user"_s, p.user} + arguments);
    const bool finished = process.waitForFinished(300000);
    ScriptRun run;
    run.output = QString::fromUtf8(process.readAll());
    if (finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

db::ConnectionParams accountFor(const QString &database, const QString &role)
{
    // Holds a single quote, a backslash and a double quote, so the account works only if each step
    // that handles the password quotes it properly.
    static const QString password = u"Mt'9\\z\"q"_s;
    // The load account is named after the maintenance account, as the
    // restore finds it.
    const QString suffix = role == u"load"_s ? u"_pulih"_s : role == u"objects"_s ? u"_objek"_s : QString();
    // With process id 4711, role "program" gives t_program_4711, "load" gives
    // t_maintenance_4711_pulih and "objects" gives t_maintenance_4711_objek.
    const QString name = suffix.isEmpty()
                             ? QStringLiteral("t_%1_%2").arg(role).arg(QCoreApplication::applicationPid())
                             : QStringLiteral("t_maintenance_%1%2").arg(QCoreApplication::applicationPid()).arg(suffix);
    // Noted before the script runs, so that an account is dropped even if the script fails after
    // creating it.
    DatabaseJanitor::instance().addAccount(name);
    const ScriptRun run = runScript(u"db-account"_s,
                                    {u"--account"_s, name, u"--branch"_s, database, u"--shared"_s, sharedDatabase(),
                                     u"--role"_s, role},
                                    {{u"VELMORA_ACCOUNT_PASSWORD"_s, password}});
    if (run.exitCode != 0)
        throw std::runtime_error("db-account --role " + role.toStdString() + " failed:\n" + run.output.toStdString());
    db::ConnectionParams p = paramsFor(database);
    if (role != u"program"_s) {
        p.host = u"127.0.0.1"_s;
        p.socket.clear();
    }
    p.user = name;
    p.password = password;
    return p;
}

// With an empty shared name the branch is loaded alone beside this program's own shared database,
// and the consolidation argument is not used. The result comes back unchecked, so the caller looks
// at the exit code. The database is not noted with the janitor here.
ScriptRun loadDemo(const QString &database, const QString &shared, const QString &consolidation)
{
    QStringList arguments{u"--branch"_s, database};
    if (shared.isEmpty())
        arguments << u"--shared"_s << sharedDatabase() << u"--consolidation"_s << uniqueName(u"consolidation"_s)
                  << u"--branch-only"_s;
    else
        arguments << u"--shared"_s << shared << u"--consolidation"_s << consolidation;
    return runScript(u"db-load"_s, arguments << u"--demo"_s << u"--quiet"_s);
}

// Loads through the script itself instead of copying the pattern, replacing a database of that
// name. As with loadDemo(), the caller checks the exit code and the name is not noted for
// dropping.
ScriptRun loadBranch(const QString &database)
{
    return runScript(u"db-load"_s, {u"--branch"_s, database, u"--shared"_s, sharedDatabase(), u"--consolidation"_s,
                                    uniqueName(u"consolidation"_s), u"--branch-only"_s, u"--drop"_s, u"--quiet"_s});
}

QString sourcePath(const QString &relative)
{
    // Worked out once per program. VELMORA_SOURCE_DIR wins when set; otherwise the search climbs
    // from the program's folder until it finds scripts/db-load, and cdUp() ends it at the root. An
    // exception leaves the static unset, so the next call searches again.
    static const QString root = [] {
        const QString set = env("VELMORA_SOURCE_DIR");
        if (!set.isEmpty())
            return set;
        QDir dir(QCoreApplication::applicationDirPath());
        do {
            if (QFileInfo::exists(dir.filePath(u"scripts/db-load"_s)))
                return dir.absolutePath();
        } while (dir.cdUp());
        throw std::runtime_error("the source tree is not above the test program; set VELMORA_SOURCE_DIR");
    }();
    return root + u'/' + relative;
}

namespace {

// A branch as the loader leaves it, read once per program from a branch
// loaded for that purpose and never used otherwise: every further branch of
// the program is made from it over one connection (a load starts the loader
// and the client, and costs several times as much). Every object keeps its
// definer, sql_mode and client character set; the grants on the branch are
// those the loader gave the pattern.
struct BranchPattern {
    struct Object {
        bool hasMode; // a view has none
        QString sqlMode, charset, collation, timeZone, text;
    };
    QString name;
    QStringList tables;       // CREATE TABLE texts
    QStringList filled;       // the tables holding rows
    QStringList grants;       // GRANT texts, %1 for the branch's name
    QList<Object> objects;    // views, routines, triggers and events, in the order to create them
};

// Doubles backquotes inside the name, so a`b becomes `a``b`.
QString quotedName(const QString &name)
{
    return u'`' + QString(name).replace(u'`', u"``"_s) + u'`';
}

QString text(db::Query &q, int row, int column)
{
    return q.cell(row, column).toString();
}

// Collects what createBranchDatabase() replays: table definitions, names of filled tables, grants,
// and then the objects in creation order. It reads the server's catalogue, so the load must have
// finished.
BranchPattern readPattern(const QString &name)
{
    BranchPattern pattern;
    pattern.name = name;
    db::Connection c(paramsFor(name));
    c.connect();
    const QVariantMap d{{u"d"_s, name}};
    auto rows = [&](const QString &sql) {
        auto q = std::make_unique<db::Query>(c, sql);
        for (auto it = d.begin(); it != d.end(); ++it)
            q->bind(it.key(), it.value());
        q->open();
        return q;
    };

    auto tables = rows(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :d "
                       "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"_s);
    QStringList exists;
    for (int r = 0; r < tables->recordCount(); ++r) {
        const QString table = quotedName(text(*tables, r, 0));
        db::Query create(c, u"SHOW CREATE TABLE "_s + table);
        create.open();
        pattern.tables << text(create, 0, 1);
        // One small SELECT per table, joined by UNION ALL, finds the filled tables in a single
        // round trip. Each returns its table's name only if a row exists, so empty tables drop
        // out.
        exists << u"SELECT %1 FROM DUAL WHERE EXISTS (SELECT 1 FROM %2)"_s.arg(c.quote(text(*tables, r, 0)), table);
    }
    // A branch without tables would otherwise send an empty statement.
    if (!exists.isEmpty()) {
        db::Query filled(c, exists.join(u" UNION ALL "_s));
        filled.open();
        for (int r = 0; r < filled.recordCount(); ++r)
            pattern.filled << text(filled, r, 0);
    }

    const QString quotedPattern = quotedName(name);
    // The first half reads grants on the whole database, marked by an empty table name; the second
    // reads grants on single tables.
    auto grants = rows(u"SELECT GRANTEE, GROUP_CONCAT(PRIVILEGE_TYPE ORDER BY PRIVILEGE_TYPE SEPARATOR ', '), '' "
                       "FROM information_schema.SCHEMA_PRIVILEGES WHERE TABLE_SCHEMA = :d GROUP BY GRANTEE "
                       "UNION ALL SELECT GRANTEE, GROUP_CONCAT(PRIVILEGE_TYPE ORDER BY PRIVILEGE_TYPE SEPARATOR ', '), "
                       "TABLE_NAME FROM information_schema.TABLE_PRIVILEGES WHERE TABLE_SCHEMA = :d "
                       "GROUP BY GRANTEE, TABLE_NAME"_s);
    for (int r = 0; r < grants->recordCount(); ++r) {
        const QString table = text(*grants, r, 2);
        // The arguments are put in together, so the inserted "%1" stays as a placeholder for the
        // new branch's name. A database grant becomes, for instance, GRANT INSERT, SELECT ON
        // `%1`.* followed by the account.
        pattern.grants << u"GRANT %1 ON `%2`.%3 TO %4"_s.arg(text(*grants, r, 1), u"%1"_s,
                                                              table.isEmpty() ? u"*"_s : quotedName(table),
                                                              text(*grants, r, 0));
    }

    // SHOW CREATE gives each object as it was written, with the sql_mode and
    // character set it was created under (a view's text names the pattern).
    auto add = [&](const QString &show, int modeColumn, int textColumn, int charsetColumn, int zoneColumn = -1) {
        db::Query q(c, show);
        q.open();
        // The collation stands in the column right after the character set, so one index serves
        // both. Only events pass a time zone column.
        BranchPattern::Object o{true, text(q, 0, modeColumn), text(q, 0, charsetColumn), text(q, 0, charsetColumn + 1),
                                zoneColumn < 0 ? QString() : text(q, 0, zoneColumn), text(q, 0, textColumn)};
        pattern.objects << o;
    };
    auto views = rows(u"SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = :d ORDER BY TABLE_NAME"_s);
    for (int r = 0; r < views->recordCount(); ++r) {
        db::Query q(c, u"SHOW CREATE VIEW "_s + quotedName(text(*views, r, 0)));
        q.open();
        // Taking the pattern's name out of the text lets the view's tables resolve to the database
        // it is created in. Left in, every copied view would go on reading the pattern.
        pattern.objects << BranchPattern::Object{false, QString(), text(q, 0, 2), text(q, 0, 3), QString(),
                                                 text(q, 0, 1).replace(quotedPattern + u'.', QString())};
    }
    auto routines = rows(u"SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                         "WHERE ROUTINE_SCHEMA = :d ORDER BY ROUTINE_TYPE, ROUTINE_NAME"_s);
    for (int r = 0; r < routines->recordCount(); ++r)
        add(u"SHOW CREATE %1 %2"_s.arg(text(*routines, r, 0), quotedName(text(*routines, r, 1))), 1, 2, 3);
    // In the order they fire, so that each comes after the ones it followed.
    auto triggers = rows(u"SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = :d "
                         "ORDER BY EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"_s);
    for (int r = 0; r < triggers->recordCount(); ++r)
        add(u"SHOW CREATE TRIGGER "_s + quotedName(text(*triggers, r, 0)), 1, 2, 3);
    auto events = rows(u"SELECT EVENT_NAME FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d ORDER BY EVENT_NAME"_s);
    for (int r = 0; r < events->recordCount(); ++r)
        add(u"SHOW CREATE EVENT "_s + quotedName(text(*events, r, 0)), 1, 3, 4, 2);
    return pattern;
}

// The program's pattern branch, loaded (with the program's shared and
// consolidation databases) on first use.
const BranchPattern &branchPattern()
{
    // The load runs on the first call only. If it throws, the static stays unset and the next call
    // loads again, with --drop clearing what the failed one left.
    static const BranchPattern pattern = [] {
        const QString name = uniqueName(u"pattern"_s);
        // Dropped at the end even when the load stops half way.
        DatabaseJanitor::instance().add(sharedDatabaseName());
        DatabaseJanitor::instance().add(uniqueName(u"consolidation"_s));
        DatabaseJanitor::instance().add(name);
        const ScriptRun run = runScript(u"db-load"_s, {u"--branch"_s, name, u"--shared"_s, sharedDatabaseName(),
                                                       u"--consolidation"_s, uniqueName(u"consolidation"_s),
                                                       u"--drop"_s, u"--quiet"_s});
        if (run.exitCode != 0)
            throw std::runtime_error("Loading db/ into " + name.toStdString() + " failed:\n" + run.output.toStdString());
        return readPattern(name);
    }();
    return pattern;
}

} // namespace

QString sharedDatabase()
{
    // Called for its effect: loading the pattern is what creates the shared database.
    branchPattern();
    return sharedDatabaseName();
}

QString createBranchDatabase(const QString &prefix)
{
    const BranchPattern &pattern = branchPattern();
    const QString name = uniqueName(prefix);
    DatabaseJanitor::instance().add(name);
    {
        db::Connection admin(serverParams());
        admin.exec(u"DROP DATABASE IF EXISTS %1"_s.arg(quotedName(name)));
        admin.exec(u"CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s.arg(quotedName(name)));
    }
    // The new branch is this connection's current database, so the definitions, which name no
    // database, land in it.
    db::Connection c(paramsFor(name));
    c.connect();
    // The tables are created and filled in name order, so a foreign key may point to a table or
    // row that comes later.
    c.exec(u"SET SESSION foreign_key_checks = 0"_s);
    for (const QString &table : pattern.tables)
        c.exec(table);
    // The copy runs before the triggers exist, so they do not fire on rows that already hold their
    // effects. SELECT * fits because both tables come from the same definition.
    for (const QString &table : pattern.filled)
        c.exec(u"INSERT INTO %1 SELECT * FROM %2.%1"_s.arg(quotedName(table), quotedName(pattern.name)));
    c.exec(u"SET SESSION foreign_key_checks = 1"_s);
    for (const QString &grant : pattern.grants)
        c.exec(grant.arg(name));
    for (const BranchPattern::Object &o : pattern.objects) {
        // The server stores these session settings with the object when it is created, so they are
        // set anew before each one. Views come first and carry no sql_mode; events come last and
        // are the ones that set the time zone.
        QString setup = u"SET SESSION character_set_client = %1, SESSION collation_connection = %2"_s.arg(
            c.quote(o.charset), c.quote(o.collation));
        if (o.hasMode)
            setup += u", SESSION sql_mode = "_s + c.quote(o.sqlMode);
        if (!o.timeZone.isEmpty())
            setup += u", SESSION time_zone = "_s + c.quote(o.timeZone);
        c.exec(setup);
        c.exec(o.text);
    }
    // What the loader copies from the shared database into a new branch, as
    // the shared database holds it now.
    c.exec(u"CALL mtr_SalinBeliMaklon(NULL)"_s);
    return name;
}

// Checks a table's description in code against the connected database. Each stored column is
// looked up by name and compared in size, key and auto-increment; the final comparison covers the
// order and any described column that the database lacks.
void expectDescriptionMatchesSchema(db::Connection &connection, const db::Table &table)
{
    SCOPED_TRACE(table.name().toStdString());
    db::Query q(connection, u"SELECT COLUMN_NAME, IFNULL(CHARACTER_MAXIMUM_LENGTH, 0), COLUMN_KEY, EXTRA "
                            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                            "AND TABLE_NAME = :t ORDER BY ORDINAL_POSITION"_s);
    q.bind(u"t"_s, table.name());
    q.open();
    QStringList stored;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString name = q.cell(r, 0).toString();
        stored << name;
        const db::Column *c = table.column(name);
        if (!c) {
            ADD_FAILURE() << name.toStdString() << " is not described";
            // Goes on to the next column, since there is no description to compare and c is null.
            continue;
        }
        const int size = int(db::values::toInteger(q.cell(r, 1)));
        // Only string columns carry a length: a VARCHAR(20) described as a string must say 20,
        // while an integer column must say 0.
        EXPECT_EQ(c->size, c->type == db::FieldType::String ? size : 0) << name.toStdString();
        // Each column of a composite primary key is marked PRI, so each must be described as a
        // key.
        EXPECT_EQ(c->is(db::Column::Key), q.cell(r, 2).toString() == u"PRI") << name.toStdString();
        EXPECT_EQ(c->is(db::Column::AutoIncrement), q.cell(r, 3).toString().contains(u"auto_increment"))
            << name.toStdString();
    }
    EXPECT_EQ(table.columnNames(), stored);
}

} // namespace testsupport
