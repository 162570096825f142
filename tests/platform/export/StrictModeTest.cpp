// Imports run their statements in the server's strict mode: a value that its
// column cannot hold is refused and reported with its row, also on a session
// whose own mode is not strict.

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/export/BatchImporter.h"
#include "platform/export/StrictMode.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using dataexport::BatchImporter;
using dataexport::ImportResult;
using dataexport::ImportRow;

namespace {

// Gives the tests one scratch database, made once for the suite, and gives each test a new
// connection and an empty table. The importer, the StrictMode bracket and sessionMode() all work
// on conn, the session under test, while stored() looks from a second one.
class StrictModeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("strictimport"));
        db::Connection c(testsupport::paramsFor(database));
        // The tests run into these widths: 20 characters, one character and INT. Aktif and Qty
        // allow NULL because later statements leave one of them out.
        c.exec(QStringLiteral("CREATE TABLE t_item (Kode VARCHAR(20) NOT NULL PRIMARY KEY, Aktif VARCHAR(1) NULL, "
                              "Qty INT NULL) ENGINE=InnoDB"));
    }

    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        // The table outlives each test, and a B001 left behind would break the primary key in the
        // next one.
        conn.exec(QStringLiteral("DELETE FROM t_item"));
    }

    QString sessionMode()
    {
        // sql_mode belongs to a session, so it must be asked through conn; another connection
        // would answer with its own mode.
        return testsupport::scalar(conn, QStringLiteral("SELECT @@SESSION.sql_mode"));
    }

    QStringList stored()
    {
        db::Connection other(testsupport::paramsFor(database));
        // The second session does not see rows that conn still holds in an open transaction.
        // CONCAT_WS leaves out a NULL together with its separator, so B001 with Aktif NULL and Qty
        // 2147483647 reads as B001/2147483647.
        db::Query q(other, QStringLiteral("SELECT CONCAT_WS('/', Kode, Aktif, Qty) FROM t_item ORDER BY Kode"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    static inline QString database;
    db::Connection conn;
};

TEST_F(StrictModeTest, AValueItsColumnCannotHoldIsRefusedWithItsRow)
{
    struct Case {
        const char *what;
        QVariantList second;   // Kode, Aktif, Qty of the second row
        const char *message;   // how the server's refusal starts
    };
    const Case cases[] = {
        {"a word for a flag", {QStringLiteral("B002"), QStringLiteral("Tidak"), 1},
         "Data too long for column 'Aktif'"},
        {"a code of 25 characters", {QStringLiteral("B0020000000000000000000002"), QStringLiteral("Y"), 1},
         "Data too long for column 'Kode'"},
        {"a quantity beyond INT", {QStringLiteral("B002"), QStringLiteral("Y"), qlonglong(3000000000)},
         "Out of range value for column 'Qty'"},
    };
    // The checks for a restored mode further down mean something only if the session starts in
    // that mode.
    ASSERT_EQ(sessionMode(), QString::fromLatin1(db::kSessionSqlMode));
    for (const Case &c : cases) {
        conn.exec(QStringLiteral("DELETE FROM t_item"));
        BatchImporter importer(conn, QStringLiteral("t_item"),
                               {QStringLiteral("Kode"), QStringLiteral("Aktif"), QStringLiteral("Qty")});
        // With one row to a batch, row 1 is stored before row 2 is refused. The table must then
        // hold B001 alone: row 1 stays, and the valid row 3 is not imported after the failure.
        importer.batchSize = 1;
        const std::vector<ImportRow> rows{{1, {QStringLiteral("B001"), QStringLiteral("Y"), 5}, {}},
                                          {2, c.second, {}},
                                          {3, {QStringLiteral("B003"), QStringLiteral("N"), 7}, {}}};
        const ImportResult r = importer.run(rows);
        EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed) << c.what;
        EXPECT_EQ(r.failedRow, 2) << c.what;
        EXPECT_TRUE(r.describe().startsWith(QStringLiteral("Row 2: ") + QString::fromLatin1(c.message)))
            << c.what << ": " << r.describe().toStdString();
        EXPECT_EQ(stored(), QStringList{QStringLiteral("B001/Y/5")}) << c.what;
        // The program's own mode is back for the statements that follow.
        EXPECT_EQ(sessionMode(), QString::fromLatin1(db::kSessionSqlMode)) << c.what;
    }

    conn.exec(QStringLiteral("DELETE FROM t_item"));
    BatchImporter importer(conn, QStringLiteral("t_item"), {QStringLiteral("Kode"), QStringLiteral("Qty")});
    // 2147483647 is the largest value an INT holds, so strict mode must still let it pass.
    EXPECT_TRUE(importer.run({{1, {QStringLiteral("B001"), 2147483647}, {}}}).succeeded());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("B001/2147483647")});
    EXPECT_EQ(sessionMode(), QString::fromLatin1(db::kSessionSqlMode));
}

TEST_F(StrictModeTest, TheSessionModeIsRestoredWhenTheWorkEndsInAnError)
{
    try {
        // The bracket is local to the try block, so it is destroyed during unwinding, before the
        // handler runs. The mode read after the handler is therefore the one its destructor left.
        const dataexport::StrictMode strict(conn);
        EXPECT_TRUE(sessionMode().contains(QStringLiteral("STRICT_ALL_TABLES")));
        conn.exec(QStringLiteral("INSERT INTO t_item (Kode, Aktif) VALUES ('B001', 'Tidak')"));
        ADD_FAILURE() << "the over-long value was stored";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Data too long"))) << e.what();
    }
    EXPECT_EQ(sessionMode(), QString::fromLatin1(db::kSessionSqlMode));
    // Outside the bracket the program's own mode refuses it too: nothing is
    // cut without a word.
    EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO t_item (Kode, Aktif) VALUES ('B001', 'Tidak')")), db::Error);
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
