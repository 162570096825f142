/*
 * Runs the loader script on scratch databases and judges each run by its exit code and by what it
 * leaves behind. load() points the script at a tree below tests/platform/db/loader and hands back
 * exit code and output. The tests then connect to the same database and read its tables and
 * functions as text, so they see the effect of a run and not just its report.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

// The loader of db/ that scripts/db setup, scripts/test and the test fixtures share.
namespace {

struct LoadResult {
    int exitCode;
    QString output;
};

// The tree name is appended to a fixed path, so "good" becomes tests/platform/db/loader/good;
// extra goes after the fixed switches.
LoadResult load(const QString &tree, const QString &database, const QStringList &extra = {})
{
    const testsupport::ScriptRun run = testsupport::runScript(
        QStringLiteral("db-load"),
        QStringList{QStringLiteral("--branch"), database, QStringLiteral("--branch-only"), QStringLiteral("--drop"),
                    QStringLiteral("--root"), testsupport::sourcePath(QStringLiteral("tests/platform/db/loader/")) + tree}
            + extra);
    return {run.exitCode, run.output};
}

using testsupport::scalar;

TEST(Loader, LoadsFoldersInOrderWithDelimitersAndDemoOnRequest)
{
    const QString name = testsupport::createScratchDatabase(QStringLiteral("loader"));
    LoadResult r = load(QStringLiteral("good"), name);
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

    db::Connection c(testsupport::paramsFor(name));
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM tm_item")), QStringLiteral("0")); // no demo rows
    // With no item rows the label falls back to a question mark, and the function itself must
    // exist to say so.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT ItemLabel('X')")), QStringLiteral("X - ?"));

    // Loads into the same database a second time, over what the first run left.
    r = load(QStringLiteral("good"), name, {QStringLiteral("--demo")});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT ItemLabel('A1')")), QStringLiteral("A1 - Semen 50 kg"));
    // Zero dates load: the server and the loader run without strict modes.
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT CAST(TglUbah AS CHAR) FROM tm_item")), QStringLiteral("0000-00-00"));
}

TEST(Loader, StopsAtTheFirstBrokenFileAndNamesIt)
{
    const QString name = testsupport::createScratchDatabase(QStringLiteral("loaderbad"));
    const LoadResult r = load(QStringLiteral("bad"), name);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.output.contains(QStringLiteral("schema/branch/02_broken.sql"))) << r.output.toStdString();

    db::Connection c(testsupport::paramsFor(name));
    const QString tables = QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                          "AND TABLE_NAME = '%2'");
    // What ran before the broken file stays in the database, and nothing after it is run.
    EXPECT_EQ(scalar(c, tables.arg(name, QStringLiteral("ok_table"))), QStringLiteral("1"));
    EXPECT_EQ(scalar(c, tables.arg(name, QStringLiteral("never_loaded"))), QStringLiteral("0"));
}

} // namespace
