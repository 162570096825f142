// The branches the tests work in are copies of one branch the loader loaded
// per program (tests/support/TestDatabase.h): a copy must be what the loader
// makes of db/, down to each object's definer, sql_mode and character set,
// its rows and the grants on it, also after the shared database changed.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What a branch holds, one line per table, row checksum, routine,
// parameter, trigger, event, view and grant, with its own name written as
// <branch>.
QStringList contentsOf(const QString &database)
{
    db::Connection c(testsupport::paramsFor(database));
    c.connect();
    QStringList lines;
    const QString quoted = u'`' + database + u'`';
    // Runs one catalogue query with the database bound as :d and appends one line per row: the
    // kind, a space, then the cells joined by bars. A NULL is written as <null> so that it can't
    // be taken for an empty string.
    auto add = [&](const QString &kind, const QString &sql) {
        db::Query q(c, sql);
        q.bind(u"d"_s, database);
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.cell(r, i).isNull() ? u"<null>"_s : q.cell(r, i).toString());
            // The backticked name is replaced before the bare one; the other way round, the
            // backticks would stay behind around <branch>. Only text that reaches the client is
            // rewritten, so a body hashed by the server that spelled out its own database would
            // still differ between two branches.
            QString line = kind + u' ' + cells.join(u'|');
            lines << line.replace(quoted, u"<branch>"_s).replace(database, u"<branch>"_s);
        }
    };
    add(u"schema"_s, u"SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA "
                     "WHERE SCHEMA_NAME = :d"_s);
    // Sorted by name because the two lists are compared position by position. Views are kept out
    // here and get their own query below.
    db::Query tables(c, u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :d "
                        "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"_s);
    tables.bind(u"d"_s, database);
    tables.open();
    for (int r = 0; r < tables.recordCount(); ++r) {
        const QString table = tables.cell(r, 0).toString();
        lines << u"table "_s + testsupport::tableDefinition(c, u'`' + table + u'`');
        db::Query sum(c, u"CHECKSUM TABLE `"_s + table + u'`');
        sum.open();
        // CHECKSUM TABLE answers with the qualified table name in column 0 and the checksum in
        // column 1; only the second can be equal across two databases.
        lines << u"rows "_s + table + u' ' + sum.cell(0, 1).toString();
    }
    add(u"routine"_s, u"SELECT ROUTINE_TYPE, ROUTINE_NAME, DEFINER, SQL_MODE, SECURITY_TYPE, IS_DETERMINISTIC, "
                      "SQL_DATA_ACCESS, CHARACTER_SET_CLIENT, COLLATION_CONNECTION, DATABASE_COLLATION, "
                      "ROUTINE_COMMENT, DTD_IDENTIFIER, MD5(ROUTINE_DEFINITION) FROM information_schema.ROUTINES "
                      "WHERE ROUTINE_SCHEMA = :d ORDER BY ROUTINE_TYPE, ROUTINE_NAME"_s);
    // A function's return value is listed here too, at position 0 with neither mode nor name, so
    // those cells read <null>.
    add(u"parameter"_s, u"SELECT SPECIFIC_NAME, ROUTINE_TYPE, ORDINAL_POSITION, PARAMETER_MODE, PARAMETER_NAME, "
                        "DTD_IDENTIFIER FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = :d "
                        "ORDER BY SPECIFIC_NAME, ROUTINE_TYPE, ORDINAL_POSITION"_s);
    // ACTION_ORDER is compared because triggers with the same table, timing and event run in that
    // order.
    add(u"trigger"_s, u"SELECT EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER, TRIGGER_NAME, "
                      "DEFINER, SQL_MODE, CHARACTER_SET_CLIENT, COLLATION_CONNECTION, DATABASE_COLLATION, "
                      "MD5(ACTION_STATEMENT) FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = :d "
                      "ORDER BY EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"_s);
    add(u"event"_s, u"SELECT EVENT_NAME, DEFINER, TIME_ZONE, INTERVAL_VALUE, INTERVAL_FIELD, SQL_MODE, STATUS, "
                    "ON_COMPLETION, CHARACTER_SET_CLIENT, COLLATION_CONNECTION, DATABASE_COLLATION, EVENT_COMMENT, "
                    "MD5(EVENT_DEFINITION) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = :d "
                    "ORDER BY EVENT_NAME"_s);
    // The definition is kept as text, not hashed, because the server qualifies the names in it
    // with the database, which add must be able to replace.
    add(u"view"_s, u"SELECT TABLE_NAME, VIEW_DEFINITION, CHECK_OPTION, IS_UPDATABLE, DEFINER, SECURITY_TYPE, "
                   "CHARACTER_SET_CLIENT, COLLATION_CONNECTION, ALGORITHM FROM information_schema.VIEWS "
                   "WHERE TABLE_SCHEMA = :d ORDER BY TABLE_NAME"_s);
    // The '*' stands in the table column of a database-wide grant, so that both halves have the
    // same columns and sort together.
    add(u"grant"_s, u"SELECT GRANTEE, '*', PRIVILEGE_TYPE, IS_GRANTABLE FROM information_schema.SCHEMA_PRIVILEGES "
                    "WHERE TABLE_SCHEMA = :d UNION ALL SELECT GRANTEE, TABLE_NAME, PRIVILEGE_TYPE, IS_GRANTABLE "
                    "FROM information_schema.TABLE_PRIVILEGES WHERE TABLE_SCHEMA = :d ORDER BY 1, 2, 3"_s);
    return lines;
}

TEST(BranchCopyTest, ACopyIsWhatTheLoaderMakesAsTheSharedDatabaseStandsNow)
{
    // A toll receipt the shared database gained after the pattern was
    // loaded: a branch loaded now holds a copy of its value.
    db::Connection shared(testsupport::paramsFor(testsupport::sharedDatabase()));
    // Must come before both databases are made, so that the copy and the fresh load see the same
    // shared rows.
    shared.exec(u"INSERT INTO tr_belimaklon_m (NoBeliMaklon, Nilai) VALUES ('BMSALIN01', 1234.5)"_s);

    const QString copied = testsupport::createBranchDatabase(u"copied"_s);
    const QString loaded = testsupport::createScratchDatabase(u"loaded"_s);
    const testsupport::ScriptRun load = testsupport::loadBranch(loaded);
    // Removed before the assertion on the load, which leaves the test when it fails and would
    // otherwise leave the row in the shared database.
    shared.exec(u"DELETE FROM tr_belimaklon_m WHERE NoBeliMaklon = 'BMSALIN01'"_s);
    ASSERT_EQ(load.exitCode, 0) << load.output.toStdString();

    const QStringList want = contentsOf(loaded);
    EXPECT_EQ(contentsOf(copied), want);
    // Two empty lists would also be equal, so each of these kinds must occur at least once in the
    // loaded branch.
    for (const QString &kind : {u"table "_s, u"routine "_s, u"parameter "_s, u"trigger "_s, u"event "_s, u"view "_s,
                               u"grant "_s})
        EXPECT_TRUE(std::any_of(want.cbegin(), want.cend(), [&](const QString &line) { return line.startsWith(kind); }))
            << "no " << kind.toStdString() << "in a loaded branch";
    // The shared row is already deleted here, so 1234.5 can only come from what the copied branch
    // stored itself.
    db::Connection branch(testsupport::paramsFor(copied));
    EXPECT_EQ(testsupport::scalar(branch, u"SELECT Nilai FROM tb_nilai_belimaklon WHERE NoBeliMaklon = 'BMSALIN01'"_s),
              u"1234.5"_s);
}

} // namespace
