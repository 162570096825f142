/*
 * Checks that a result read page by page equals the same result read in one go. The suite fills
 * one table of 23 rows once, and the tests only read it, each over its own connection. expected()
 * gives the order from a plain query, while allCodes() fetches page after page and then reads each
 * row by number, which may bring dropped pages back. The tests cover pages cut by key and by
 * offset, a limit on the pages kept in memory, a statement run ahead of each page, and a failed
 * open.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Connection;
using db::PagedQuery;
using db::Query;

namespace {

// Sort values with runs of equal values, NULLs and empty texts, and
// fractions that a decimal literal would round.
class PagedQueryTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so a test that changed the table would change the rows the
    // others expect.
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("paged"));
        Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral("CREATE TABLE t (Kode VARCHAR(10) PRIMARY KEY, Nama VARCHAR(20), Nilai DOUBLE, "
                              "Harga DECIMAL(19,4), Tgl DATE, KEY (Nama), KEY (Nilai))"));
        QString values;
        for (int i = 1; i <= 23; ++i) {
            // The remainders spread the special values: Nama is NULL for 5, 10, 15 and 20, empty
            // for 7, 14 and 21, and otherwise one of N0 to N3. Row 7 becomes K07 with an empty
            // Nama, 2 / 3, 0.5 and 2026-01-02.
            const QString nama = i % 5 == 0 ? QStringLiteral("NULL")
                : i % 7 == 0               ? QStringLiteral("''")
                                           : QStringLiteral("'N%1'").arg(i % 4);
            const QString nilai = i % 6 == 0 ? QStringLiteral("NULL") : QStringLiteral("%1 / 3").arg(i % 5);
            values += QStringLiteral("%1('K%2', %3, %4, %5, %6)")
                          .arg(values.isEmpty() ? "" : ",")
                          .arg(i, 2, 10, QLatin1Char('0'))
                          .arg(nama, nilai)
                          .arg(i % 3 * 0.5)
                          .arg(i % 4 == 0 ? QStringLiteral("NULL") : QStringLiteral("'2026-01-0%1'").arg(i % 3 + 1));
        }
        c.exec(QStringLiteral("INSERT INTO t VALUES ") + values);
    }

    void SetUp() override { conn.setParams(testsupport::paramsFor(database)); }

    // The reference order, read without pages. Kode is unique and runs in the same direction as
    // the column, so rows with equal or NULL values still have exactly one order.
    QStringList expected(const QString &column, const QString &dir)
    {
        Query q(conn, QStringLiteral("SELECT Kode FROM t ORDER BY %1 %2, Kode %2").arg(column, dir));
        q.open();
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.field(0).asString();
        return codes;
    }

    // Needs Kode as the first column of the statement. recordCount() takes in fetched rows whose
    // pages have left memory, and cell() reads those again.
    static QStringList allCodes(PagedQuery &rows)
    {
        while (rows.canFetchMore())
            rows.fetchMore();
        QStringList codes;
        for (int r = 0; r < rows.recordCount(); ++r)
            codes << rows.cell(r, 0).toString();
        return codes;
    }

    static inline QString database;
    Connection conn;
};

TEST_F(PagedQueryTest, KeysetPagesNeitherOverlapNorLeaveGapsInEitherDirection)
{
    for (const QString &column : {QStringLiteral("Nama"), QStringLiteral("Nilai"), QStringLiteral("Harga"),
                                 QStringLiteral("Tgl")}) {
        for (const bool descending : {false, true}) {
            const QString dir = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
            SCOPED_TRACE((column + u' ' + dir).toStdString());
            // Pages of 4 cut the 23 rows into six, the last with 3, so page ends fall inside runs
            // of equal values.
            PagedQuery rows(conn, 4);
            // The keys must match the ORDER BY in columns and direction. With the column alone,
            // rows sharing a value across a page end could not be told apart; Kode settles their
            // place.
            rows.setPageKeys({{column, column}, {QStringLiteral("Kode"), QStringLiteral("Kode")}}, descending);
            Query q(conn, QStringLiteral("SELECT Kode, %1 FROM t WHERE 1=1 %2 ORDER BY %1 %3, Kode %3")
                              .arg(column, QString::fromLatin1(PagedQuery::kPageAfter), dir));
            rows.open(q);
            EXPECT_EQ(allCodes(rows), expected(column, dir));
        }
    }
}

TEST_F(PagedQueryTest, MemoryHoldsOnlyTheLastPagesAndComesBackToTheOthers)
{
    PagedQuery rows(conn, 3);
    rows.setResidentPages(2);
    rows.setPageKeys({{QStringLiteral("Nama"), QStringLiteral("Nama")}, {QStringLiteral("Kode"), QStringLiteral("Kode")}});
    Query q(conn, QStringLiteral("SELECT Kode, Nama FROM t WHERE 1=1 %1 ORDER BY Nama, Kode")
                      .arg(QString::fromLatin1(PagedQuery::kPageAfter)));
    rows.open(q);
    const QStringList codes = allCodes(rows);
    EXPECT_EQ(codes, expected(QStringLiteral("Nama"), QStringLiteral("ASC")));
    // Pages of 3 make eight for the 23 rows, so at least six of them are out of memory here.
    EXPECT_LE(rows.residentPages(), 2);
    // Back at the top, and down again: the pages read again hold the same rows.
    for (int r : {0, 1, 4, 22, 3})
        EXPECT_EQ(rows.cell(r, 0).toString(), codes[r]) << r;
    // The rows just read lie on the first, second and last page, more than the two that may stay.
    EXPECT_LE(rows.residentPages(), 2);
}

TEST_F(PagedQueryTest, APreludeRunsBeforeEveryPageAlsoOneReadAgain)
{
    // Each page reads only what its prelude put into a temporary table: a
    // page read without it would show the rows of the page read before.
    PagedQuery rows(conn, 4);
    rows.setResidentPages(2);
    rows.setPageKeys({{QStringLiteral("Nama"), QStringLiteral("Nama")}, {QStringLiteral("Kode"), QStringLiteral("Kode")}});
    const QString after = QString::fromLatin1(PagedQuery::kPageAfter);
    const QString window = QString::fromLatin1(PagedQuery::kPageWindow);
    // The table is created anew for each page, with the same markers as the statement that reads
    // it. Both must run on one connection, since a temporary table is visible only to its own
    // session.
    rows.setPagePrelude(QStringLiteral("CREATE OR REPLACE TEMPORARY TABLE tmp_halaman AS SELECT Kode, Nama FROM t "
                                       "WHERE 1=1 %1 ORDER BY Nama, Kode %2")
                            .arg(after, window));
    rows.open(Query(conn, QStringLiteral("SELECT Kode, Nama FROM tmp_halaman WHERE 1=1 %1 ORDER BY Nama, Kode %2")
                              .arg(after, window)));
    const QStringList codes = allCodes(rows);
    EXPECT_EQ(codes, expected(QStringLiteral("Nama"), QStringLiteral("ASC")));
    for (int r : {0, 5, 22, 9})
        EXPECT_EQ(rows.cell(r, 0).toString(), codes[r]) << r;
}

TEST_F(PagedQueryTest, WithoutThePageMarkerPagesAreCutByOffset)
{
    PagedQuery rows(conn, 5);
    rows.setResidentPages(2);
    // The keys are given ascending while the statement sorts descending: without the marker the
    // statement's own order decides.
    rows.setPageKeys({{QStringLiteral("Kode"), QStringLiteral("Kode")}});
    rows.open(Query(conn, QStringLiteral("SELECT Kode FROM t ORDER BY Kode DESC")));
    const QStringList codes = allCodes(rows);
    EXPECT_EQ(codes, expected(QStringLiteral("Kode"), QStringLiteral("DESC")));
    // Row 7 lies on the second page of five; counting down from K23 it is K16.
    EXPECT_EQ(rows.cell(7, 0).toString(), codes[7]);
}

TEST_F(PagedQueryTest, AKeyTheStatementDoesNotReturnIsAnErrorAndTheRowsStay)
{
    PagedQuery rows(conn, 5);
    const QString after = QString::fromLatin1(PagedQuery::kPageAfter);
    rows.setPageKeys({{QStringLiteral("Kode"), QStringLiteral("Kode")}});
    // Opens two rows, K01 and K02, which must survive the failed open below.
    rows.open(Query(conn, QStringLiteral("SELECT Kode FROM t WHERE Kode < 'K03' %1 ORDER BY Kode").arg(after)));
    rows.setPageKeys({{QStringLiteral("Nama"), QStringLiteral("Nama")}});
    // Nama exists in the table, but the statement returns only Kode, so the key has no value to
    // read from a row.
    EXPECT_THROW(rows.open(Query(conn, QStringLiteral("SELECT Kode FROM t WHERE 1=1 %1 ORDER BY Nama").arg(after))),
                 db::Error);
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.cell(1, 0).toString(), QStringLiteral("K02"));
}

} // namespace
