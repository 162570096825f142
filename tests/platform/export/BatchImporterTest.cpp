/*
 * Runs BatchImporter on a small item table and checks which rows end up stored, which row is
 * blamed and how the result is worded. items() builds the input, importer() sets up a three-column
 * import on conn, and storedCodes() reads the outcome back on a separate connection. The expected
 * numbers for partial imports follow from one rule: a batch is committed as a unit, so a failure
 * keeps the earlier batches and drops the one in progress. Callbacks for progress, cancelling and
 * the moment before a commit let tests step in during a run.
 */
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/export/BatchImporter.h"
#include "platform/ui/Clock.h"

#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using dataexport::BatchImporter;
using dataexport::ImportResult;
using dataexport::ImportRow;

namespace {

class BatchImporterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("batchimport"));
        db::Connection c(testsupport::paramsFor(database));
        // The primary key and the 20-character limit on KodeBrg are what provoke refusals. The
        // other columns are nullable so that a test can insert a bare code, and the default of 0
        // on HargaRetail tells a column left out from one written as NULL.
        c.exec(QStringLiteral("CREATE TABLE t_barang (KodeBrg VARCHAR(20) NOT NULL PRIMARY KEY, "
                              "NamaBrg VARCHAR(100) NULL, HargaRetail DECIMAL(19,4) NULL DEFAULT 0, "
                              "TglMasuk DATE NULL) ENGINE=InnoDB"));
    }

    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        conn.exec(QStringLiteral("DELETE FROM t_barang"));
    }

    // Undoes a clock set by a test, also when a failed assertion ended that test early.
    void TearDown() override { ui::Clock::reset(); }

    // Pads to three digits, so 7 gives B007. Text order then matches number order up to 999, which
    // the comparisons with the sorted storedCodes() rely on.
    static QString code(int n) { return QStringLiteral("B%1").arg(n, 3, 10, QChar(u'0')); }

    // Rows B001, B002, ... numbered as data rows of a file.
    static std::vector<ImportRow> items(int count)
    {
        std::vector<ImportRow> rows;
        // The values follow the column order in importer(): row 2 becomes B002, Barang 2, 1002.
        // The empty last member means that the row has no reading problem.
        for (int n = 1; n <= count; ++n)
            rows.push_back({n, {code(n), QStringLiteral("Barang %1").arg(n),
                                QVariant::fromValue(db::Currency::fromInteger(1000 + n))}, {}});
        return rows;
    }

    static QStringList codes(int first, int last)
    {
        // Both ends are included, and codes(1, 0) gives an empty list, which fits a run that
        // stored nothing.
        QStringList out;
        for (int n = first; n <= last; ++n)
            out << code(n);
        return out;
    }

    BatchImporter importer(int batchSize)
    {
        BatchImporter b(conn, QStringLiteral("t_barang"),
                        {QStringLiteral("KodeBrg"), QStringLiteral("NamaBrg"), QStringLiteral("HargaRetail")});
        b.batchSize = batchSize;
        return b;
    }

    // Read on a connection of its own, so that only committed rows count.
    QStringList storedCodes()
    {
        db::Connection other(testsupport::paramsFor(database));
        db::Query q(other, QStringLiteral("SELECT KodeBrg FROM t_barang ORDER BY KodeBrg"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    QString nameOf(const QString &kode)
    {
        // Reads on conn itself, so unlike storedCodes() it would also see rows not yet committed.
        return testsupport::scalar(conn, QStringLiteral("SELECT NamaBrg FROM t_barang WHERE KodeBrg = :k"),
                                   {{QStringLiteral("k"), kode}});
    }

    static inline QString database;
    db::Connection conn;
};

TEST_F(BatchImporterTest, StoresEveryRowWhateverTheBatchSize)
{
    struct Case {
        int rows;
        int batch;
    };
    // Two full batches and a last one of 5; a last batch that never fills.
    for (const Case c : {Case{25, 10}, Case{150, 200}, Case{20, 10}}) {
        // Each case starts again at B001, so rows left by the case before would be refused as
        // duplicates.
        conn.exec(QStringLiteral("DELETE FROM t_barang"));
        BatchImporter b = importer(c.batch);
        std::pair<int, int> lastProgress;
        // Keeps only the latest call. For 25 rows in batches of 10 the last one has to be (25,
        // 25), although the final batch is not full.
        b.progress = [&](int done, int total) { lastProgress = {done, total}; };
        const ImportResult r = b.run(items(c.rows));
        EXPECT_TRUE(r.succeeded()) << r.describe().toStdString();
        EXPECT_EQ(r.rowsStored, c.rows);
        EXPECT_EQ(lastProgress, std::make_pair(c.rows, c.rows));
        EXPECT_EQ(storedCodes(), codes(1, c.rows)) << c.rows << " rows in batches of " << c.batch;
        EXPECT_FALSE(conn.inTransaction());
    }
    EXPECT_EQ(nameOf(QStringLiteral("B007")), QStringLiteral("Barang 7"));
}

TEST_F(BatchImporterTest, ARefusedRowDropsItsBatchAndKeepsTheEarlierOnes)
{
    std::vector<ImportRow> rows = items(25);
    // Row 14 lies in the second batch, rows 11 to 20, while B003 was committed with the first.
    // Rows 11 to 13 are therefore dropped along with it and 10 remain.
    rows[13].values[0] = code(3); // the 14th row repeats the code of the 3rd
    const ImportResult r = importer(10).run(rows);
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed);
    EXPECT_EQ(r.failedRow, 14);
    EXPECT_EQ(r.rowsStored, 10);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Duplicate entry 'B003'"))) << r.message.toStdString();
    EXPECT_EQ(r.describe(), QStringLiteral("Row 14: ") + r.message);
    EXPECT_EQ(storedCodes(), codes(1, 10));
    EXPECT_FALSE(conn.inTransaction());
}

// The session drops at a batch's COMMIT, after the server stored the batch or
// before: the import counts the rows that are really stored.
TEST_F(BatchImporterTest, ABatchWhoseCommitAnswerIsLostIsCountedAsItIsStored)
{
    struct Case {
        int dropAtCommit; // 1: the first batch, 2: the last
        bool storedBeforeTheDrop;
        ImportResult::Outcome outcome;
        int rowsStored;
        int failedRow;
    };
    // Twenty rows in batches of 10 make two commits. A batch that was not stored is reported by
    // its last row: losing the second gives row 20 with 10 rows kept, losing the first gives row
    // 10 with none.
    const Case cases[] = {
        {2, true, ImportResult::Outcome::Done, 20, 0},
        {1, true, ImportResult::Outcome::Done, 20, 0}, // the import goes on on a new session
        {2, false, ImportResult::Outcome::Failed, 10, 20},
        {1, false, ImportResult::Outcome::Failed, 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "commit " << c.dropAtCommit << ", stored " << c.storedBeforeTheDrop);
        conn.exec(QStringLiteral("DELETE FROM t_barang"));
        int commits = 0;
        conn.setBeforeCommitHook([&] {
            if (++commits != c.dropAtCommit)
                return;
            // Committing by hand first puts the batch on the server, so the KILL below costs only
            // the answer. Without it the KILL makes the server roll the batch back.
            if (c.storedBeforeTheDrop)
                conn.exec(QStringLiteral("COMMIT"));
            db::Connection admin(testsupport::paramsFor(database));
            admin.exec(QStringLiteral("KILL %1").arg(conn.threadId()));
        });
        const ImportResult r = importer(10).run(items(20));
        // The hook holds references to commits and c, which end with this pass of the loop, while
        // conn lives on.
        conn.setBeforeCommitHook({});
        EXPECT_EQ(r.outcome, c.outcome) << r.describe().toStdString();
        EXPECT_EQ(r.rowsStored, c.rowsStored);
        EXPECT_EQ(r.failedRow, c.failedRow);
        EXPECT_EQ(storedCodes(), codes(1, c.rowsStored));
        EXPECT_FALSE(conn.inTransaction());
    }
}

TEST_F(BatchImporterTest, BatchesAfterALostCommitAnswerStayStrict)
{
    bool dropped = false;
    conn.setBeforeCommitHook([&] {
        // exchange() returns the old value, so only the first commit loses its session and later
        // ones pass undisturbed.
        if (std::exchange(dropped, true))
            return;
        conn.exec(QStringLiteral("COMMIT"));
        db::Connection admin(testsupport::paramsFor(database));
        admin.exec(QStringLiteral("KILL %1").arg(conn.threadId()));
    });
    std::vector<ImportRow> rows = items(20);
    // Row 15 falls in the second batch, which runs on the session opened after the drop. Strict
    // mode belongs to a session: if the new one lacked it, MySQL would cut the code to 20
    // characters with a mere warning and the row would be stored.
    rows[14].values[0] = QStringLiteral("B015-KODE-TERLALU-PANJANG"); // 25 characters into 20
    const ImportResult r = importer(10).run(rows);
    conn.setBeforeCommitHook({});
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed) << r.describe().toStdString();
    EXPECT_EQ(r.failedRow, 15);
    EXPECT_EQ(storedCodes(), codes(1, 10));
}

TEST_F(BatchImporterTest, AnExistingKeyIsRefusedNotUpdated)
{
    conn.exec(QStringLiteral("INSERT INTO t_barang (KodeBrg, NamaBrg) VALUES ('B002', 'Lama')"));
    // B001 shares the batch with the refused row and is dropped too, so only the old row remains.
    // An update in place of a refusal would have changed its name from Lama to Barang 2.
    const ImportResult r = importer(10).run(items(3));
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed);
    EXPECT_EQ(r.failedRow, 2);
    EXPECT_EQ(storedCodes(), QStringList{QStringLiteral("B002")});
    EXPECT_EQ(nameOf(QStringLiteral("B002")), QStringLiteral("Lama"));
}

TEST_F(BatchImporterTest, ARowThatCouldNotBeReadStopsLikeARefusal)
{
    std::vector<ImportRow> rows = items(12);
    // The values of row 12 stay valid, so the problem text alone has to stop the import. With
    // batches of 5 the row belongs to the third batch, and rows 1 to 10 are kept.
    rows[11].problem = QStringLiteral("Column HargaRetail, cell C13: \"abc\" is not a number");
    const ImportResult r = importer(5).run(rows);
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed);
    EXPECT_EQ(r.failedRow, 12);
    EXPECT_EQ(r.message, rows[11].problem);
    EXPECT_EQ(storedCodes(), codes(1, 10));
}

TEST_F(BatchImporterTest, CancellingBehavesLikeAnError)
{
    BatchImporter b = importer(10);
    int done = 0;
    b.progress = [&](int d, int) { done = d; };
    // Turns true once progress has reported 12 rows, in the middle of the second batch. Row 13 is
    // then the first one not handled, and rows 11 and 12 are rolled back.
    b.cancelRequested = [&] { return done == 12; };
    const ImportResult r = b.run(items(25));
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Cancelled);
    EXPECT_EQ(r.failedRow, 13);
    EXPECT_EQ(r.describe(), QStringLiteral("Import cancelled before row 13."));
    EXPECT_EQ(storedCodes(), codes(1, 10));
    EXPECT_FALSE(conn.inTransaction());
}

// Another's open transaction is neither committed with the first batch nor
// rolled back: the import is refused and that work ends it.
TEST_F(BatchImporterTest, AnOpenTransactionIsRefusedAndLeftToItsOpener)
{
    conn.begin();
    conn.exec(QStringLiteral("INSERT INTO t_barang (KodeBrg) VALUES ('X999')"));
    ASSERT_TRUE(conn.inTransaction());
    // The importer has to throw before it starts a transaction of its own, because a BEGIN inside
    // an open one makes MySQL commit the earlier work implicitly.
    EXPECT_THROW(importer(10).run(items(3)), db::Error);
    EXPECT_TRUE(conn.inTransaction());
    EXPECT_EQ(storedCodes(), QStringList()); // nothing committed
    // The opener's row is still there, in its transaction.
    EXPECT_EQ(testsupport::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM t_barang WHERE KodeBrg = 'X999'")),
              QStringLiteral("1"));
    conn.rollback();
}

TEST_F(BatchImporterTest, NullsAndUnmappedColumns)
{
    BatchImporter b(conn, QStringLiteral("t_barang"), {QStringLiteral("KodeBrg"), QStringLiteral("TglMasuk")});
    // An empty QVariant must arrive as SQL NULL, which the second row checks on a date column.
    const ImportResult r = b.run({{1, {QStringLiteral("N001"), QVariant(QDate(2024, 1, 31))}, {}},
                                  {2, {QStringLiteral("N002"), QVariant()}, {}}});
    ASSERT_TRUE(r.succeeded()) << r.describe().toStdString();
    db::Query q(conn, QStringLiteral("SELECT KodeBrg, HargaRetail, TglMasuk FROM t_barang ORDER BY KodeBrg"));
    q.open();
    // HargaRetail was not imported and keeps the table's default.
    EXPECT_EQ(q.field(QStringLiteral("HargaRetail")).asCurrency(), db::Currency());
    // Tells the default of 0 from a NULL, which the comparison of amounts alone need not do.
    EXPECT_FALSE(q.field(QStringLiteral("HargaRetail")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("TglMasuk")).asDate(), QDate(2024, 1, 31));
    q.next();
    EXPECT_TRUE(q.field(QStringLiteral("TglMasuk")).isNull());
}

TEST_F(BatchImporterTest, FailuresAreAppendedToTheErrorLog)
{
    QTemporaryDir folder;
    ui::Clock::set(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    conn.exec(QStringLiteral("INSERT INTO t_barang (KodeBrg, NamaBrg) VALUES ('B002', 'Lama')"));
    // The first run rolls back, so the second fails in the same way. The log must then hold the
    // same line twice, which shows that it is appended to and not replaced.
    for (int run = 0; run < 2; ++run) {
        BatchImporter b = importer(10);
        b.errorLogFolder = folder.path();
        b.run(items(3));
    }
    QFile log(folder.filePath(QStringLiteral("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Tabs separate the time, the table, the described failure and the values of the row by
    // column. The fixed clock makes the time exact, and the price 1002 is 1000 plus the row
    // number.
    const QString line = QStringLiteral("2024-03-01 09:30:00\tt_barang\tRow 2: Duplicate entry 'B002' for key "
                                        "'PRIMARY'\tKodeBrg=B002; NamaBrg=Barang 2; HargaRetail=1002\n");
    EXPECT_EQ(QString::fromUtf8(log.readAll()), line + line);
}

TEST_F(BatchImporterTest, ColumnNamesMustBeIdentifiers)
{
    // The constructor takes the name as it is and the refusal comes from run(). The backtick would
    // close a quoted identifier and turn the rest of the name into SQL.
    BatchImporter b(conn, QStringLiteral("t_barang"), {QStringLiteral("KodeBrg`) VALUES (1); DROP TABLE x; --")});
    EXPECT_THROW(b.run(items(1)), db::Error);
    EXPECT_EQ(storedCodes(), QStringList());
}

} // namespace
