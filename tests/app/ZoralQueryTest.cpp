/*
 * Tests the SQL text that the upsert and insert builders produce from a dataset, and in two of the
 * tests runs the upsert text against a real scratch database. The tables are created once for the
 * suite, then emptied and reseeded before each test, so tests share a schema but no rows. A test
 * fills a dataset from a joined query, passes it to a builder with the table name, the alias and
 * the connection, and checks the returned string. Where that string is executed, a fresh query
 * reads the row back to prove that the values survived.
 */
#include "app/ZoralQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Connection;
using db::Query;

namespace {

class ZoralQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("builders"));
        Connection c(testsupport::paramsFor(database));
        // The two-column primary key is what a repeated upsert collides with, turning its insert
        // into an update.
        c.exec(QStringLiteral(
            "CREATE TABLE tr_beli_m (TransBeli CHAR(2), NoBeli VARCHAR(11), TglBeli DATE, Nilai DECIMAL(19,4), "
            "PPN DOUBLE, Catatan VARCHAR(100), Jam DATETIME, PRIMARY KEY (TransBeli, NoBeli));"
            "CREATE TABLE tm_supplier (KodeSupp VARCHAR(10) PRIMARY KEY, NamaSupp VARCHAR(50))"));
    }

    // Deleting before inserting matters: supplier S1 left by the previous test would violate the
    // primary key.
    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        conn.exec(QStringLiteral("DELETE FROM tr_beli_m; DELETE FROM tm_supplier;"
                                 "INSERT INTO tm_supplier VALUES ('S1', 'Pemasok Satu')"));
    }

    // The header of a purchase as the form reads it: its own columns and a
    // joined name that must never be written.
    void openHeader(Query &q)
    {
        // The join condition is a constant on the supplier's primary key, so each purchase row
        // appears once and carries the same supplier name.
        q.open(QStringLiteral("SELECT a.*, b.NamaSupp FROM tr_beli_m a LEFT JOIN tm_supplier b ON b.KodeSupp = 'S1'"));
    }

    // Static because the suite-wide setup assigns it before any fixture object exists; each test's
    // own connection then reads it.
    static inline QString database;
    Connection conn;
};

TEST_F(ZoralQueryTest, UpsertWritesOwnColumnsAndRoundTripsValues)
{
    // The purchase table is empty here, so loading supplies the column layout but no records; the
    // test appends its own.
    db::MemTable header;
    {
        Query q(conn);
        openHeader(q);
        header.loadFrom(q);
    }
    // Both quote styles and a backslash are included so that faulty escaping would break the
    // statement or change the text read back.
    const QString note = QStringLiteral("Nota \"asli\" O'Brien \\ cabang");
    header.append();
    header.field(QStringLiteral("TransBeli")).setValue(QStringLiteral("BT"));
    header.field(QStringLiteral("NoBeli")).setValue(QStringLiteral("24000001"));
    header.field(QStringLiteral("TglBeli")).setValue(QDate(2024, 1, 31));
    header.field(QStringLiteral("Nilai")).setValue(QStringLiteral("1234.5"));
    header.field(QStringLiteral("PPN")).setValue(0.333333);
    header.field(QStringLiteral("Catatan")).setValue(note);
    header.field(QStringLiteral("NamaSupp")).setValue(QStringLiteral("never written"));
    header.post();

    QString sql;
    app::BuildUpsertSQL(QStringLiteral("tr_beli_m"), QStringLiteral("a"), header,
                        QStringLiteral("TglBeli,Nilai,PPN,Catatan"), QStringLiteral("TransBeli,NoBeli"), sql, conn);
    EXPECT_TRUE(sql.startsWith(u'\r'));
    EXPECT_TRUE(sql.contains(QStringLiteral("1234.5,")));
    EXPECT_TRUE(sql.contains(QStringLiteral("'2024-01-31'")));
    // A floating-point value is written with four decimals: 0.333333 becomes 0.3333, which is also
    // what is read back below.
    EXPECT_TRUE(sql.contains(QStringLiteral(" 0.3333,")));
    // Jam is the one table column left unset, so it supplies the NULL.
    EXPECT_TRUE(sql.contains(QStringLiteral("NULL")));
    EXPECT_FALSE(sql.contains(QStringLiteral("NamaSupp")));
    // Building runs the dataset to its end, so a caller must reposition it before editing a record
    // again.
    EXPECT_TRUE(header.eof());
    conn.exec(sql);
    conn.exec(sql); // a second run updates the same row

    Query back(conn, QStringLiteral("SELECT * FROM tr_beli_m"));
    back.open();
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_EQ(back.field(QStringLiteral("Catatan")).asString(), note);
    EXPECT_EQ(back.field(QStringLiteral("Nilai")).asCurrency().toSql(), QStringLiteral("1234.5"));
    EXPECT_DOUBLE_EQ(back.field(QStringLiteral("PPN")).asFloat(), 0.3333);
    EXPECT_TRUE(back.field(QStringLiteral("Jam")).isNull());
}

TEST_F(ZoralQueryTest, ChangedKeyIsRenamedInPlaceUnlessTheStoredKeyIsNull)
{
    conn.exec(QStringLiteral("INSERT INTO tr_beli_m (TransBeli, NoBeli, Nilai) VALUES ('BT', 'OLD', 5)"));
    db::MemTable header;
    {
        // The alias keeps a second copy of the key as stored, which still holds OLD after NoBeli
        // is edited to NEW.
        Query q(conn, QStringLiteral("SELECT a.TransBeli, a.NoBeli, a.Nilai, a.NoBeli AS NoBeliLama FROM tr_beli_m a"));
        q.open();
        header.loadFrom(q);
    }
    header.setFieldFlags(QStringLiteral("NoBeli"), db::Dataset::KeyField);
    header.setFieldFlags(QStringLiteral("NoBeliLama"), db::Dataset::KeyField | db::Dataset::HiddenField);
    header.first();
    header.edit();
    header.field(QStringLiteral("NoBeli")).setValue(QStringLiteral("NEW"));
    header.field(QStringLiteral("Nilai")).setValue(7);
    header.post();

    QString sql;
    app::BuildUpsertSQL(QStringLiteral("tr_beli_m"), QStringLiteral("a"), header, QStringLiteral("NoBeli,Nilai"),
                        QStringLiteral("TransBeli,NoBeli"), sql, conn);
    // SET takes the edited key, while WHERE finds the row by the stored copy; searching for NEW
    // would match nothing. TransBeli has no such copy, so its current value is used.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("\rUPDATE tr_beli_m SET NoBeli='NEW', Nilai=7 WHERE TRUE AND "
                                              "TransBeli='BT' AND NoBeli='OLD';")))
        << sql.toStdString();
    conn.exec(sql);
    Query back(conn, QStringLiteral("SELECT NoBeli, Nilai FROM tr_beli_m"));
    back.open();
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_EQ(back.field(QStringLiteral("NoBeli")).asString(), QStringLiteral("NEW"));

    // A record whose stored key is null is a new record: insert-or-update.
    header.first();
    header.edit();
    header.field(QStringLiteral("NoBeliLama")).clear();
    header.post();
    app::BuildUpsertSQL(QStringLiteral("tr_beli_m"), QStringLiteral("a"), header, QStringLiteral("Nilai"),
                        QStringLiteral("TransBeli,NoBeli"), sql, conn);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("\rINSERT INTO tr_beli_m(TransBeli,NoBeli,Nilai)\rVALUES(")))
        << sql.toStdString();

    // A column name in the update list that the dataset lacks raises an error.
    EXPECT_THROW(app::BuildUpsertSQL(QStringLiteral("tr_beli_m"), QStringLiteral("a"), header,
                                     QStringLiteral("NoSuchColumn"), QStringLiteral("NoBeli"), sql, conn),
                 db::Error);
}

TEST_F(ZoralQueryTest, InsertWritesOneStatementPerRecordAndNothingForNone)
{
    Query q(conn);
    openHeader(q);
    // Starting with text in the output string proves that the builder clears it even when there
    // are no records.
    QString sql = QStringLiteral("left over");
    app::BuildInsertSQL(QStringLiteral("tr_beli_m"), QStringLiteral("a"), q, sql, conn);
    EXPECT_TRUE(sql.isEmpty());

    conn.exec(QStringLiteral("INSERT INTO tr_beli_m (TransBeli, NoBeli, Nilai) VALUES ('BT','1',1), ('BT','2',2)"));
    openHeader(q);
    // The target may carry a database prefix; this statement is only inspected, not executed. The
    // expected column list ends at Jam, leaving out the joined NamaSupp.
    app::BuildInsertSQL(QStringLiteral("dbcopy.tr_beli_m"), QStringLiteral("a"), q, sql, conn);
    EXPECT_EQ(sql.count(QStringLiteral("INSERT INTO dbcopy.tr_beli_m(TransBeli,NoBeli,TglBeli,Nilai,PPN,Catatan,Jam)")), 2);
    EXPECT_TRUE(sql.contains(QStringLiteral("\rVALUES ('BT','1',NULL,1,NULL,NULL,NULL);")));
}

} // namespace
