#include "platform/db/CellText.h"
#include "platform/db/CodeKey.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Connection;
using db::Currency;
using db::Error;
using db::FieldType;
using db::Query;

namespace {

class QueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("query"));
        Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral(
            "CREATE TABLE tm_barang (KodeBrg VARCHAR(20) PRIMARY KEY, NamaBrg VARCHAR(100), "
            "HargaRetail DECIMAL(19,4), Berat DOUBLE, Stock INT, Aktif TINYINT(1), TglRelease DATE, "
            "TglUbah DATETIME, Foto BLOB, Kode BIGINT UNSIGNED);"
            "INSERT INTO tm_barang VALUES "
            "('B001', 'Baut 10mm', 1500.5, 0.25, 10, 1, '2024-01-31', '2024-01-31 10:00:00', X'00FF', 1),"
            "('B002', 'baut 12mm', 2000, 0.5, -3, 0, NULL, NULL, NULL, 18446744073709551615),"
            "('A001', 'Amplas', 999.9999, NULL, 0, 1, '0000-00-00', NULL, NULL, 3)"));
    }

    void SetUp() override { conn.setParams(testsupport::paramsFor(database)); }

    static inline QString database;
    Connection conn;
};

TEST_F(QueryTest, TypedReadsByNameIgnoringCase)
{
    Query q(conn, QStringLiteral("SELECT * FROM tm_barang WHERE KodeBrg = 'B001'"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("kodebrg")).asString(), QStringLiteral("B001"));
    EXPECT_EQ(q.field(QStringLiteral("HARGARETAIL")).type(), FieldType::Currency);
    EXPECT_EQ(q.field(QStringLiteral("HargaRetail")).asCurrency(), Currency::fromRaw(15005000));
    EXPECT_EQ(q.field(QStringLiteral("HargaRetail")).asString(), QStringLiteral("1500.5"));
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("Berat")).asFloat(), 0.25);
    EXPECT_EQ(q.field(QStringLiteral("Stock")).asInteger(), 10);
    EXPECT_TRUE(q.field(QStringLiteral("Aktif")).asBoolean());
    EXPECT_EQ(q.field(QStringLiteral("TglRelease")).asDate(), QDate(2024, 1, 31));
    EXPECT_EQ(q.field(QStringLiteral("TglUbah")).asDateTime().time(), QTime(10, 0));
    EXPECT_EQ(q.field(QStringLiteral("Foto")).value().toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_THROW(q.field(QStringLiteral("NoSuchField")), Error);
    EXPECT_EQ(q.fieldIndex(QStringLiteral("NoSuchField")), -1);
}

// Dates and times as the server writes them, and texts that are none.
TEST_F(QueryTest, DatesAndTimesReadAsTheServerWritesThem)
{
    Query q(conn, QStringLiteral("SELECT CAST('2025-02-28 23:59:58' AS DATETIME) AS a, DATE '2024-02-29' AS b,"
                                 " CAST('0000-00-00 00:00:00' AS DATETIME) AS c, CAST('2025-01-01 10:00:00.250' AS"
                                 " DATETIME(3)) AS d"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("a")).asDateTime(), QDateTime(QDate(2025, 2, 28), QTime(23, 59, 58)));
    EXPECT_EQ(q.field(QStringLiteral("b")).asDate(), QDate(2024, 2, 29));
    EXPECT_FALSE(q.field(QStringLiteral("c")).asDateTime().isValid());
    EXPECT_EQ(q.field(QStringLiteral("d")).asDateTime(), QDateTime(QDate(2025, 1, 1), QTime(10, 0)));
    const struct {
        const char *text;
        QDateTime read;
    } texts[] = {{"2025-02-30", {}}, {"2025-1-31", {}}, {"2025-01-31 25:00:00", QDateTime(QDate(2025, 1, 31), QTime(0, 0))},
                 {"2025-01-31T08:30:00", QDateTime(QDate(2025, 1, 31), QTime(8, 30))}, {"abcd-01-31", {}}};
    for (const auto &t : texts)
        EXPECT_EQ(db::values::toDateTime(QString::fromLatin1(t.text)), t.read) << t.text;
}

// Amounts of every shape the server sends read exactly, and a text read
// again row after row reads the same.
TEST_F(QueryTest, AmountsReadExactlyAndRepeatedTextsAlike)
{
    const struct {
        const char *sql;
        std::int64_t raw;
    } amounts[] = {
        {"CAST('-1234.5' AS DECIMAL(19,4))", -12345000},
        {"CAST('-0.0001' AS DECIMAL(19,4))", -1},
        {"CAST(0 AS DECIMAL(19,4))", 0},
        {"CAST('12.34' AS DECIMAL(10,2))", 123400},
        {"CAST(42 AS DECIMAL(20,0))", 420000},
        {"CAST('99999999999999.9999' AS DECIMAL(19,4))", 999999999999999999},
        {"CAST('-123456789012345.5' AS DECIMAL(19,4))", -1234567890123455000},
        {"(SELECT SUM(x) FROM (SELECT CAST('1.5' AS DECIMAL(19,4)) AS x UNION ALL SELECT 2.25) s)", 37500},
    };
    for (const auto &a : amounts) {
        Query q(conn, QStringLiteral("SELECT %1 AS v").arg(QString::fromLatin1(a.sql)));
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("v")).asCurrency(), Currency::fromRaw(a.raw)) << a.sql;
        EXPECT_EQ(db::amountCell(q.raw(0, 0)), Currency::fromRaw(a.raw)) << a.sql;
    }
    const struct {
        const char *sql;
        std::optional<qint64> value;
    } integers[] = {
        {"-42", -42}, {"0", 0}, {"123456789012345678", 123456789012345678}, {"NULL", std::nullopt},
        {"1.5", std::nullopt}, {"'12a'", std::nullopt}, {"''", std::nullopt},
    };
    for (const auto &i : integers) {
        Query q(conn, QStringLiteral("SELECT %1 AS v").arg(QString::fromLatin1(i.sql)));
        q.open();
        EXPECT_EQ(db::integerCell(q.raw(0, 0)), i.value) << i.sql;
    }
    EXPECT_EQ(db::amountCell({}), std::nullopt);

    Query q(conn, QStringLiteral("SELECT 'Kas' AS t UNION ALL SELECT 'Kas' UNION ALL SELECT 'kas' UNION ALL SELECT ''"
                                 " UNION ALL SELECT NULL UNION ALL SELECT 'Kas'"));
    q.open();
    QStringList read;
    for (q.first(); !q.eof(); q.next())
        read << (q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString());
    EXPECT_EQ(read, (QStringList{QStringLiteral("Kas"), QStringLiteral("Kas"), QStringLiteral("kas"), QString(),
                                 QStringLiteral("<null>"), QStringLiteral("Kas")}));
}

// Each cell reads its own bytes, whatever NULL cells stand after it up to
// the row's end: empty texts, bytes holding NUL, the last cell of a row.
TEST_F(QueryTest, CellsReadTheirOwnBytesBesideNulls)
{
    Query q(conn, QStringLiteral("SELECT 'ab' AS a, NULL AS b, '' AS c, NULL AS d, X'00FF00' AS e, NULL AS f,"
                                 " CAST('-12.5' AS DECIMAL(19,4)) AS g, NULL AS h"
                                 " UNION ALL SELECT NULL, 'x', NULL, 'yz', '', NULL, NULL, CAST('2025-01-31' AS DATE)"));
    q.open();
    const QByteArray null;
    const QByteArray cells[2][8] = {
        {"ab", null, "", null, QByteArray("\x00\xff\x00", 3), null, "-12.5000", null},
        {null, "x", null, "yz", "", null, null, "2025-01-31"},
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 8; ++c) {
            const QByteArrayView read = q.raw(r, c);
            EXPECT_EQ(read.isNull(), cells[r][c].isNull()) << r << ' ' << c;
            EXPECT_EQ(read.toByteArray(), cells[r][c]) << r << ' ' << c;
        }
    }
    EXPECT_EQ(q.cell(1, 7).toDate(), QDate(2025, 1, 31));
}

TEST_F(QueryTest, NullsReadAsEmptyValues)
{
    Query q(conn, QStringLiteral("SELECT NULL AS n, CAST(NULL AS DECIMAL(19,4)) AS c, CAST(NULL AS DATE) AS d"));
    q.open();
    for (const char *name : {"n", "c", "d"}) {
        db::Field f = q.field(QString::fromLatin1(name));
        EXPECT_TRUE(f.isNull()) << name;
        EXPECT_EQ(f.asString(), QString()) << name;
        EXPECT_EQ(f.asInteger(), 0) << name;
        EXPECT_EQ(f.asCurrency(), Currency()) << name;
        EXPECT_FALSE(f.asDate().isValid()) << name;
        EXPECT_FALSE(f.asBoolean()) << name;
    }
}

TEST_F(QueryTest, NavigatesLikeACursor)
{
    Query q(conn, QStringLiteral("SELECT KodeBrg FROM tm_barang ORDER BY KodeBrg"));
    q.open();
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.field(QStringLiteral("KodeBrg")).asString();
    EXPECT_EQ(seen, (QStringList{u"A001"_qs, u"B001"_qs, u"B002"_qs}));
    EXPECT_EQ(q.recNo(), 2); // stays on the last row at eof
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B001"));

    Query empty(conn, QStringLiteral("SELECT KodeBrg FROM tm_barang WHERE 1 = 0"));
    empty.open();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.recNo(), -1);
    EXPECT_TRUE(empty.field(QStringLiteral("KodeBrg")).isNull());
}

TEST_F(QueryTest, LocatesByOneOrSeveralFields)
{
    Query q(conn, QStringLiteral("SELECT * FROM tm_barang ORDER BY KodeBrg"));
    q.open();
    EXPECT_TRUE(q.locate(QStringLiteral("NamaBrg"), QStringLiteral("BAUT 12MM")));
    EXPECT_EQ(q.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B002"));
    EXPECT_FALSE(q.locate(QStringLiteral("NamaBrg"), QStringLiteral("BAUT 12MM"), {.caseSensitive = true}));
    EXPECT_EQ(q.recNo(), 2); // a failed locate does not move
    EXPECT_TRUE(q.locate(QStringLiteral("NamaBrg"), QStringLiteral("amp"), {.partialKey = true}));
    EXPECT_EQ(q.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("A001"));
    EXPECT_TRUE(q.locate(QStringLiteral("Aktif;HargaRetail"), {1, QStringLiteral("1500.5")}));
    EXPECT_EQ(q.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B001"));
    EXPECT_TRUE(q.locate(QStringLiteral("Stock"), QStringLiteral("-3")));
    EXPECT_EQ(q.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B002"));
}

TEST_F(QueryTest, ParametersBecomeLiteralsOutsideQuotesAndComments)
{
    Query q(conn);
    q.setSql(QStringLiteral("SELECT ':kode' AS quoted, @x := 1 AS assigned, KodeBrg /* :kode */ "
                            "FROM tm_barang WHERE KodeBrg = :Kode AND HargaRetail > :harga -- :nothing\n"
                            "AND TIME('10:30:00') IS NOT NULL"));
    q.bind(QStringLiteral("kode"), QStringLiteral("B001"));
    q.bind(QStringLiteral("harga"), Currency::fromInteger(1000));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("quoted")).asString(), QStringLiteral(":kode"));

    Query missing(conn, QStringLiteral("SELECT :unbound"));
    EXPECT_THROW(missing.open(), Error);
}

// A statement sent again with new values carries them; a name is one
// parameter however it is spelled; a changed text is read afresh.
TEST_F(QueryTest, AStatementSentAgainCarriesTheValuesBoundLast)
{
    Query q(conn, QStringLiteral("SELECT :kode AS k, :Harga AS h, ':kode' AS quoted"));
    q.bind(QStringLiteral("Kode"), QStringLiteral("B001"));
    q.bind(QStringLiteral("harga"), 1.5);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("k")).asString(), QStringLiteral("B001"));
    EXPECT_EQ(q.field(QStringLiteral("h")).asFloat(), 1.5);

    q.bind(QStringLiteral("HARGA"), 2.25);
    q.bind(QStringLiteral("KODE"), QStringLiteral("B'002"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("k")).asString(), QStringLiteral("B'002"));
    EXPECT_EQ(q.field(QStringLiteral("h")).asFloat(), 2.25);
    EXPECT_EQ(q.field(QStringLiteral("quoted")).asString(), QStringLiteral(":kode"));

    q.replaceSql(QStringLiteral("SELECT :harga AS h, :kode AS k"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("k")).asString(), QStringLiteral("B'002"));
    EXPECT_EQ(q.field(QStringLiteral("h")).asFloat(), 2.25);

    q.addSql(QStringLiteral(", :baru AS b"));
    EXPECT_THROW(q.open(), Error);
    q.bind(QStringLiteral("baru"), 7);
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("b")).asInteger(), 7);

    q.setSql(QStringLiteral("SELECT :kode AS k"));
    EXPECT_THROW(q.open(), Error);
}

TEST_F(QueryTest, ExecReportsRowsAndIdsAndRepeatedColumnsStayReachable)
{
    conn.exec(QStringLiteral("CREATE TEMPORARY TABLE log (id INT AUTO_INCREMENT PRIMARY KEY, msg TEXT)"));
    Query q(conn);
    EXPECT_EQ(q.exec(QStringLiteral("INSERT INTO log (msg) VALUES ('a'), ('b')")), 2);
    EXPECT_EQ(q.lastInsertId(), 1);
    EXPECT_EQ(q.exec(QStringLiteral("UPDATE log SET msg = 'c'")), 2);

    Query j(conn, QStringLiteral("SELECT a.id, b.id FROM log a JOIN log b ON b.id = a.id + 1"));
    j.open();
    EXPECT_EQ(j.field(QStringLiteral("id")).asInteger(), 1);
    EXPECT_EQ(j.field(QStringLiteral("id_1")).asInteger(), 2);

    Query notRows(conn, QStringLiteral("UPDATE log SET msg = 'd'"));
    EXPECT_THROW(notRows.open(), Error);
}

// However a name is spelled, it finds the field its lower case names, also
// when a repeated name is spelled as another column is written.
TEST_F(QueryTest, NamesInAnyCaseFindTheFieldTheirLowerCaseNames)
{
    Query q(conn, QStringLiteral("SELECT 1 AS kode_1, 2 AS Kode, 3 AS KODE, 4 AS Nama"));
    q.open();
    const std::pair<const char *, int> cases[] = {
        {"kode_1", 0}, {"KODE_1", 0}, {"Kode", 1}, {"kode", 1}, {"KODE", 1},
        {"kode_2", 2}, {"Kode_2", 2}, {"Nama", 3}, {"nama", 3}, {"NAMA", 3}, {"Namaa", -1},
    };
    for (const auto &[name, index] : cases)
        EXPECT_EQ(q.fieldIndex(QString::fromLatin1(name)), index) << name;
}

// A statement opened aside replaces the rows shown only once it succeeded:
// the taker gets its text, fields and rows; the other is left closed.
TEST_F(QueryTest, TakesTheRowsOfAnotherQuery)
{
    Query shown(conn, QStringLiteral("SELECT KodeBrg FROM tm_barang WHERE KodeBrg = 'A001'"));
    shown.open();
    Query aside(conn, QStringLiteral("SELECT KodeBrg, HargaRetail FROM tm_barang WHERE KodeBrg LIKE :k ORDER BY KodeBrg"));
    aside.bind(QStringLiteral("k"), QStringLiteral("B%"));
    aside.open();
    shown.take(aside);
    EXPECT_FALSE(aside.isActive());
    EXPECT_EQ(aside.recordCount(), 0);
    ASSERT_EQ(shown.recordCount(), 2);
    EXPECT_EQ(shown.fieldType(shown.fieldIndex(QStringLiteral("HargaRetail"))), FieldType::Currency);
    EXPECT_EQ(shown.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B001"));
    shown.last();
    EXPECT_EQ(shown.field(QStringLiteral("HargaRetail")).asCurrency().toSql(), QStringLiteral("2000"));
    // its text and values came along
    shown.refresh();
    EXPECT_EQ(shown.recordCount(), 2);
}

// A column the client computes over the rows read: it reads the values
// given, row by row, goes along with the rows taken over, and is the
// server's again once the query is opened anew.
TEST_F(QueryTest, AColumnReadsTheValuesTheClientGaveIt)
{
    Query rows(conn, QStringLiteral("SELECT KodeBrg, 0 AS Urutan FROM tm_barang ORDER BY KodeBrg"));
    rows.open();
    const int urutan = rows.fieldIndex(QStringLiteral("Urutan"));
    rows.setColumnValues(urutan, {QVariant(10), QVariant(20), QVariant(30)});
    rows.last();
    EXPECT_EQ(rows.field(QStringLiteral("Urutan")).asInteger(), 30);
    EXPECT_EQ(rows.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B002"));
    Query shown(conn);
    shown.take(rows);
    EXPECT_EQ(shown.cell(1, urutan).toInt(), 20);
    shown.refresh();
    EXPECT_EQ(shown.cell(1, urutan).toInt(), 0);
}

// A column the client works out from the other cells of its row: it reads
// as the type given, stays with its row when the rows are sorted and when
// another query takes them over, orders no rows itself, and is the
// server's (empty) column again once the query is opened anew.
TEST_F(QueryTest, AComputedColumnIsWorkedOutFromItsOwnRow)
{
    Query rows(conn, QStringLiteral("SELECT KodeBrg, Stock, NULL AS Dobel FROM tm_barang ORDER BY KodeBrg"));
    rows.open();
    const int stock = rows.fieldIndex(QStringLiteral("Stock")), dobel = rows.fieldIndex(QStringLiteral("Dobel"));
    rows.computeColumn(dobel, FieldType::Float, [stock](const Query &q, int row) {
        return QVariant(q.cell(row, stock).toDouble() * 2);
    });
    EXPECT_EQ(rows.fieldType(dobel), FieldType::Float);
    rows.sortRows({QStringLiteral("Stock")});
    Query shown(conn);
    shown.take(rows);
    QStringList seen;
    for (shown.first(); !shown.eof(); shown.next())
        seen << shown.field(QStringLiteral("KodeBrg")).asString() + u':' + shown.field(QStringLiteral("Dobel")).asString();
    EXPECT_EQ(seen, (QStringList{u"B002:-6"_qs, u"A001:0"_qs, u"B001:20"_qs}));
    EXPECT_THROW(shown.sortRows({QStringLiteral("Dobel")}), Error);
    shown.refresh();
    EXPECT_TRUE(shown.cell(0, dobel).isNull());
}

// The rows read unsorted and sorted by the client come in the order the
// server's ORDER BY gives, column by column: text as the case-insensitive
// collation weighs it (capitals, accents, trailing spaces, a tab before the
// padding, the same text on several rows), numbers by value, dates as
// written, NULL first; rows alike keep the order they came in, and the
// client's column values move with them.
TEST_F(QueryTest, RowsSortedOnTheClientComeInTheServersOrder)
{
    conn.exec(QStringLiteral(
        "CREATE TEMPORARY TABLE urut (Id INT, Teks VARCHAR(20), Jml INT, Nilai DECIMAL(19,4), Berat DOUBLE,"
        " Tgl DATE);"
        "INSERT INTO urut VALUES (1, 'b', 10, 9.5, 2, '2025-03-10'), (2, 'B  ', 2, -1, 0.00001, '2025-03-09'),"
        " (3, 'a', NULL, 10, 1e5, NULL), (4, CONVERT(X'C384' USING utf8mb4), 2, 10.0001, -3, '2025-12-31'), (5, 'ab', -7, NULL, 99999.5,"
        " '2024-01-01'), (6, CONCAT('a', CHAR(9)), 3, 0, NULL, '2025-03-10'), (7, NULL, 10, 9.5, 2, '2025-03-10'),"
        " (8, 'e', 1, 2, 3, '2025-01-01'), (9, CONVERT(X'C3A9' USING utf8mb4), 1, 2, 3, '2025-01-01'), (10, 'Z', 0, 0, 0, '2025-01-01'),"
        " (11, 'B  ', 3, 9.5, 2, '2025-03-10'), (12, 'b', 2, 1, 1, '2024-01-01')"));
    const QString unsorted = QStringLiteral("SELECT * FROM urut");
    const auto ids = [](Query &q) {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("Id")).asString();
        return out.join(u' ');
    };
    // Descending turns every column round, NULL last.
    const std::pair<QString, bool> orders[] = {
        {QStringLiteral("Teks, Id"), false},  {QStringLiteral("Jml, Id"), false},
        {QStringLiteral("Nilai, Id"), false}, {QStringLiteral("Berat, Id"), false},
        {QStringLiteral("Tgl, Id"), false},   {QStringLiteral("Jml, Teks, Nilai, Id"), false},
        {QStringLiteral("Teks, Tgl, Id"), true}, {QStringLiteral("Tgl, Jml, Berat, Id"), true},
    };
    for (const auto &[columns, descending] : orders) {
        const QStringList names = columns.split(QStringLiteral(", "));
        Query server(conn, unsorted + QStringLiteral(" ORDER BY ")
                               + (descending ? names.join(QStringLiteral(" DESC, ")) + QStringLiteral(" DESC") : columns));
        server.open();
        Query client(conn, unsorted);
        client.open();
        client.sortRows(names, descending);
        EXPECT_EQ(ids(client), ids(server)) << qPrintable(columns) << descending;
    }
    // 'B  ' equals 'b', 'é' equals 'e': their rows keep the order read, with the values given.
    Query q(conn, QStringLiteral("SELECT Id, Teks, 0 AS Diberi FROM urut WHERE Id IN (9, 2, 8, 1) ORDER BY Id DESC"));
    q.open();
    q.setColumnValues(2, {QVariant(90), QVariant(80), QVariant(20), QVariant(10)});
    q.sortRows({QStringLiteral("Teks")});
    EXPECT_EQ(ids(q), QStringLiteral("2 1 9 8"));
    EXPECT_EQ(q.cell(0, 2).toInt(), 20);
    EXPECT_EQ(q.cell(3, 2).toInt(), 80);
    EXPECT_THROW(q.sortRows({QStringLiteral("NoSuchField")}), Error);
}

// The rows read are sorted on the client: texts ignoring case, nulls first
// (last the other way), equal values in the order read, either way; every column of a row and the
// client's own column stay with it.
TEST_F(QueryTest, RowsSortOnTheClientByAFieldEitherWay)
{
    Query rows(conn, QStringLiteral("SELECT KodeBrg, NamaBrg, TglRelease, Stock, Aktif, 0 AS Urutan FROM tm_barang"
                                    " ORDER BY KodeBrg"));
    rows.open();
    const int urutan = rows.fieldIndex(QStringLiteral("Urutan"));
    rows.setColumnValues(urutan, {QVariant(1), QVariant(2), QVariant(3)}); // A001, B001, B002
    const auto order = [&rows, urutan] {
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r)
            out << rows.cell(r, 0).toString() + u':' + rows.cell(r, rows.fieldIndex(QStringLiteral("Stock"))).toString()
                       + u':' + rows.cell(r, urutan).toString();
        return out;
    };
    struct Case {
        const char *field;
        bool descending;
        QStringList want;
    };
    const Case cases[] = {
        {"NamaBrg", false, {u"A001:0:1"_qs, u"B001:10:2"_qs, u"B002:-3:3"_qs}},  // "baut 12mm" after "Baut 10mm"
        {"NamaBrg", true, {u"B002:-3:3"_qs, u"B001:10:2"_qs, u"A001:0:1"_qs}},
        {"Stock", false, {u"B002:-3:3"_qs, u"A001:0:1"_qs, u"B001:10:2"_qs}},
        {"TglRelease", false, {u"B002:-3:3"_qs, u"A001:0:1"_qs, u"B001:10:2"_qs}}, // NULL, the zero date, a date
        {"Aktif", true, {u"A001:0:1"_qs, u"B001:10:2"_qs, u"B002:-3:3"_qs}},       // equal ones as read
    };
    for (const Case &c : cases) {
        rows.sortRows({QString::fromLatin1(c.field)}, c.descending);
        EXPECT_EQ(order(), c.want) << c.field << c.descending;
        EXPECT_EQ(rows.recNo(), 0);
        rows.sortRows({QStringLiteral("KodeBrg")});
    }
}

// A few distinct names are found by a walk over them: any spelling whose
// lower case is the field's, and no other, finds it.
TEST_F(QueryTest, AFewDistinctNamesAreFoundByTheirLowerCase)
{
    Query q(conn, QStringLiteral("SELECT 1 AS Kode, 2 AS `Straße`, 3 AS `Ära`"));
    q.open();
    const std::pair<QString, int> cases[] = {
        {u"kode"_qs, 0},    {u"KODE"_qs, 0},  {u"Kode"_qs, 0},   {u"Kod"_qs, -1},    {u"Kodee"_qs, -1},
        {u"STRAßE"_qs, 1},  {u"straße"_qs, 1}, {u"strasse"_qs, -1}, {u"STRASSE"_qs, -1},
        {u"ÄRA"_qs, 2},     {u"ära"_qs, 2},    {u"ara"_qs, -1},
    };
    for (const auto &[name, index] : cases)
        EXPECT_EQ(q.fieldIndex(name), index) << qPrintable(name);
}

TEST_F(QueryTest, OpenTakesTheFirstResultAndRaisesLaterErrors)
{
    Query q(conn, QStringLiteral("SET @a = 5; SELECT @a * 2 AS v; SELECT 1"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("v")).asInteger(), 10);

    Query bad(conn, QStringLiteral("SELECT 1 AS v; SELECT * FROM missing_table"));
    EXPECT_THROW(bad.open(), Error);
    EXPECT_FALSE(bad.isActive());
}

// A code's key is the key of a stored code exactly when the server's key
// column finds the stored row by the code (it ignores case and trailing
// spaces).
TEST_F(QueryTest, CodeKeysMatchWhereTheServerKeyFindsTheCode)
{
    for (const QString &typed : {QStringLiteral("b001"), QStringLiteral("B001  "), QStringLiteral(" B001"),
                                 QStringLiteral("B0 01"), QStringLiteral("B002"), QStringLiteral("B001")}) {
        SCOPED_TRACE(typed.toStdString());
        Query q(conn, QStringLiteral("SELECT KodeBrg FROM tm_barang WHERE KodeBrg = :code"));
        q.bind(QStringLiteral("code"), typed);
        q.open();
        const bool found = !q.isEmpty() && q.field(QStringLiteral("KodeBrg")).asString() == QStringLiteral("B001");
        EXPECT_EQ(db::codeKey(typed) == db::codeKey(QStringLiteral("B001")), found);
        EXPECT_EQ(db::compareCodeKeys(typed, QStringLiteral("B001")) == 0, found);
    }
}

// Codes compared without their keys built order as their keys do, plain
// codes or not, a code the beginning of another or not.
TEST(CodeKeyOrder, ComparesAsTheKeysCompare)
{
    const QStringList codes{QStringLiteral("B001"), QStringLiteral("b001  "), QStringLiteral("B0011"),
                            QStringLiteral("B00"),  QStringLiteral("B0 01"),  QStringLiteral("\u00C9A"),
                            QStringLiteral("\u00E9a "), QStringLiteral("ea"), QStringLiteral("B001\u0130"),
                            QStringLiteral("\u0130X"), QStringLiteral("ix"), QStringLiteral(""), QStringLiteral("  ")};
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString &a : codes)
        for (const QString &b : codes) {
            SCOPED_TRACE((a + u'|' + b).toStdString());
            EXPECT_EQ(sign(db::compareCodeKeys(a, b)), sign(db::codeKey(a).compare(db::codeKey(b))));
        }
}

} // namespace
