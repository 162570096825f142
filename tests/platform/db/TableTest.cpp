#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Column;
using db::Currency;
using db::FieldType;

namespace {

const db::Table &items()
{
    static const db::Table table(QStringLiteral("items"),
                                 {
                                     {QStringLiteral("Kode"), FieldType::String, 10, Column::Key},
                                     {QStringLiteral("Nama"), FieldType::String, 30},
                                     {QStringLiteral("Harga"), FieldType::Currency},
                                     {QStringLiteral("Konv"), FieldType::Float},
                                     {QStringLiteral("Tgl"), FieldType::Date},
                                     {QStringLiteral("Jumlah"), FieldType::Integer},
                                     {QStringLiteral("Saldo"), FieldType::Currency, 0, Column::ReadOnly},
                                 });
    return table;
}

class TableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("table"));
        db::Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral("CREATE TABLE items (Kode VARCHAR(10) PRIMARY KEY, Nama VARCHAR(30), "
                              "Harga DECIMAL(19,4), Konv DOUBLE, Tgl DATE, Jumlah INT, Saldo DECIMAL(19,4) DEFAULT 7)"));
    }

    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        conn.exec(QStringLiteral("DELETE FROM items"));
        items().defineFields(record);
        record.append();
    }

    static inline QString database;
    db::Connection conn;
    db::MemTable record;
};

TEST_F(TableTest, InsertLoadUpdateRoundTrip)
{
    record.field(QStringLiteral("Kode")).setValue("A'1");
    record.field(QStringLiteral("Nama")).setValue(QStringLiteral("Kunci \"L\" \\ 10'"));
    record.field(QStringLiteral("Harga")).setValue(Currency::parse(QStringLiteral("1234567.8915")).value());
    record.field(QStringLiteral("Konv")).setValue(12.5);
    record.field(QStringLiteral("Tgl")).setValue(QDate(2026, 2, 28));
    // Jumlah stays NULL; Saldo is the server's.
    record.field(QStringLiteral("Saldo")).setValue(Currency::fromInteger(99));
    items().insert(conn, record);

    db::MemTable loaded;
    items().defineFields(loaded);
    loaded.append();
    ASSERT_TRUE(items().load(conn, {QStringLiteral("A'1")}, loaded));
    EXPECT_EQ(loaded.field(QStringLiteral("Nama")).asString(), QStringLiteral("Kunci \"L\" \\ 10'"));
    EXPECT_EQ(loaded.field(QStringLiteral("Harga")).asCurrency().toSql(), QStringLiteral("1234567.8915"));
    EXPECT_DOUBLE_EQ(loaded.field(QStringLiteral("Konv")).asFloat(), 12.5);
    EXPECT_EQ(loaded.field(QStringLiteral("Tgl")).asDate(), QDate(2026, 2, 28));
    EXPECT_TRUE(loaded.field(QStringLiteral("Jumlah")).isNull());
    EXPECT_EQ(loaded.field(QStringLiteral("Saldo")).asCurrency(), Currency::fromInteger(7)); // never written

    // A renamed key: the row is found by its old key.
    loaded.field(QStringLiteral("Kode")).setValue("B2");
    loaded.field(QStringLiteral("Harga")).clear();
    loaded.field(QStringLiteral("Jumlah")).setValue(3);
    EXPECT_EQ(items().update(conn, loaded, {QStringLiteral("A'1")}), 1);
    EXPECT_FALSE(items().exists(conn, {QStringLiteral("A'1")}));
    ASSERT_TRUE(items().exists(conn, {QStringLiteral("B2")}));
    db::Query q(conn, QStringLiteral("SELECT Harga, Jumlah, Nama FROM items"));
    q.open();
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_EQ(q.field(1).asInteger(), 3);
    EXPECT_EQ(q.field(2).asString(), QStringLiteral("Kunci \"L\" \\ 10'"));

    EXPECT_EQ(items().remove(conn, {QStringLiteral("B2")}), 1);
    EXPECT_FALSE(items().load(conn, {QStringLiteral("B2")}, loaded));
}

TEST_F(TableTest, DescribesItsColumns)
{
    EXPECT_EQ(items().keyNames(), QStringList{QStringLiteral("Kode")});
    EXPECT_EQ(items().size(QStringLiteral("nama")), 30);
    EXPECT_EQ(items().size(QStringLiteral("Harga")), 0);
    EXPECT_EQ(record.fieldCount(), 7);
    EXPECT_EQ(record.fieldOrigin(1), QStringLiteral("items.Nama"));
    EXPECT_THROW(items().at(QStringLiteral("Nope")), db::Error);
    EXPECT_EQ(items().selectSql(),
              QStringLiteral("SELECT Kode, Nama, Harga, Konv, Tgl, Jumlah, Saldo FROM items WHERE Kode = :Kode"));
    // The key of a delete must be given in full.
    EXPECT_THROW(items().deleteSql(conn, {}), db::Error);
}

} // namespace
