/*
 * Runs table descriptions against a real scratch database and checks both the SQL text they build
 * and what the server then holds. A plain description moves values between a record and a table,
 * while a typed one also copies them to and from a struct's members. The fixture creates the
 * database once for the suite and empties its two shared tables before each test, so tests don't
 * depend on each other's rows. Many tests write through a description and read back with a raw
 * query, so that a mistake made alike in writing and reading still shows.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <set>

using db::Column;
using db::Currency;
using db::FieldType;

namespace {

// Built once on first use and shared by the tests. Saldo is described as read-only: it is selected
// like the others, but its value comes from the table's default of 7.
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

// A document's line kept in a struct: one description gives the record's
// fields, the copies and the statements.
struct Line {
    QString No;
    int Item = 0;
    QString Kode, Nama, Rahasia, Dibuat;
    double Jml = 0;
    Currency Harga;
};

// Covers the kinds of column a struct can have: key, plain, transformed in SQL, written on insert
// only, described without a member (Catatan), and shown but not stored (Nama). The functions given
// to with() produce SQL text, the first around the literal being written and the second in place
// of the column being read.
const db::RecordTable<Line> &lines()
{
    // The literal arrives already quoted, so it goes in as it is. Passing both arguments to one
    // arg() call fills the places in a single pass, so a %2 inside the literal is not taken for a
    // place to fill.
    const auto encrypted = [](const db::Connection &c, const QString &literal) {
        return QStringLiteral("AES_ENCRYPT(%1, %2)").arg(literal, c.quote(QStringLiteral("kunci")));
    };
    // AES_DECRYPT gives a binary string; the cast makes it text again, so that it reads back as
    // the QString that was written.
    const auto decrypted = [](const db::Connection &c, const QString &column) {
        return QStringLiteral("CAST(AES_DECRYPT(%1, %2) AS CHAR)").arg(column, c.quote(QStringLiteral("kunci")));
    };
    // Takes neither the connection nor the column, since the name comes from another table. The
    // sub-select refers to the outer row as doc_lines, so the statement around it must use the
    // table under that name and not an alias. Without a matching item it yields NULL.
    const auto itemName = [](const db::Connection &, const QString &) {
        return QStringLiteral("(SELECT Nama FROM items WHERE items.Kode = doc_lines.Kode)");
    };
    static const db::RecordTable<Line> table(QStringLiteral("doc_lines"),
                                             {
                                                 {QStringLiteral("No"), &Line::No, 10, Column::Key},
                                                 {QStringLiteral("Item"), &Line::Item, 0, Column::Key},
                                                 {QStringLiteral("Kode"), &Line::Kode, 10},
                                                 {QStringLiteral("Jml"), &Line::Jml},
                                                 {QStringLiteral("Harga"), &Line::Harga},
                                                 db::MappedColumn<Line>(QStringLiteral("Rahasia"), FieldType::Blob,
                                                                        &Line::Rahasia)
                                                     .with(encrypted, decrypted),
                                                 {QStringLiteral("Dibuat"), &Line::Dibuat, 10, Column::InsertOnly},
                                                 {QStringLiteral("Catatan"), FieldType::String, 20},
                                                 db::MappedColumn<Line>(QStringLiteral("Nama"), &Line::Nama, 0,
                                                                        Column::Display)
                                                     .with({}, itemName),
                                             });
    return table;
}

// The database name is static because the suite creates it once, while the connection and the
// record are new for each test.
class TableTest : public ::testing::Test {
protected:
    // The tables are made through a connection of its own that closes at the end of this function;
    // the tests open theirs in SetUp.
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("table"));
        db::Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral("CREATE TABLE items (Kode VARCHAR(10) PRIMARY KEY, Nama VARCHAR(30), "
                              "Harga DECIMAL(19,4), Konv DOUBLE, Tgl DATE, Jumlah INT, Saldo DECIMAL(19,4) DEFAULT 7)"));
        c.exec(QStringLiteral("CREATE TABLE doc_lines (No VARCHAR(10), Item INT, Kode VARCHAR(10), Jml DOUBLE, "
                              "Harga DECIMAL(19,4), Rahasia VARBINARY(64), Dibuat VARCHAR(10), Catatan VARCHAR(20), "
                              "PRIMARY KEY (No, Item))"));
    }

    // The parameters must be set before connecting, and the fields defined before a row is
    // appended. After this, record stands on an empty row of items, ready for a test to fill.
    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        conn.connect();
        conn.exec(QStringLiteral("DELETE FROM items"));
        conn.exec(QStringLiteral("DELETE FROM doc_lines"));
        items().defineFields(record);
        record.append();
    }

    static inline QString database;
    db::Connection conn;
    db::MemTable record;
};

TEST_F(TableTest, InsertLoadUpdateRoundTrip)
{
    // The apostrophe in the key, and the quotes and backslash in the name below, come back
    // unchanged only if each literal is escaped on the way in.
    record.field(QStringLiteral("Kode")).setValue("A'1");
    record.field(QStringLiteral("Nama")).setValue(QStringLiteral("Kunci \"L\" \\ 10'"));
    record.field(QStringLiteral("Harga")).setValue(Currency::parse(QStringLiteral("1234567.8915")).value());
    record.field(QStringLiteral("Konv")).setValue(12.5);
    record.field(QStringLiteral("Tgl")).setValue(QDate(2026, 2, 28));
    // Jumlah stays NULL; Saldo is the server's.
    record.field(QStringLiteral("Saldo")).setValue(Currency::fromInteger(99));
    items().insert(conn, record);

    db::MemTable loaded;
    // Load fills the row the record stands on, so the fields and an appended row are prepared
    // first.
    items().defineFields(loaded);
    loaded.append();
    ASSERT_TRUE(items().load(conn, {QStringLiteral("A'1")}, loaded));
    EXPECT_EQ(loaded.field(QStringLiteral("Nama")).asString(), QStringLiteral("Kunci \"L\" \\ 10'"));
    // All four decimals of the DECIMAL(19,4) column survive; comparing the text shows that no
    // digit was lost through a float.
    EXPECT_EQ(loaded.field(QStringLiteral("Harga")).asCurrency().toSql(), QStringLiteral("1234567.8915"));
    EXPECT_DOUBLE_EQ(loaded.field(QStringLiteral("Konv")).asFloat(), 12.5);
    EXPECT_EQ(loaded.field(QStringLiteral("Tgl")).asDate(), QDate(2026, 2, 28));
    EXPECT_TRUE(loaded.field(QStringLiteral("Jumlah")).isNull());
    EXPECT_EQ(loaded.field(QStringLiteral("Saldo")).asCurrency(), Currency::fromInteger(7)); // never written

    // A renamed key: the row is found by its old key.
    loaded.field(QStringLiteral("Kode")).setValue("B2");
    loaded.field(QStringLiteral("Harga")).clear();
    loaded.field(QStringLiteral("Jumlah")).setValue(3);
    // The key passed here is the old one and picks the row, while the record supplies the new one:
    // A'1 is searched for and B2 is written. The result is the number of rows changed.
    EXPECT_EQ(items().update(conn, loaded, {QStringLiteral("A'1")}), 1);
    EXPECT_FALSE(items().exists(conn, {QStringLiteral("A'1")}));
    ASSERT_TRUE(items().exists(conn, {QStringLiteral("B2")}));
    // The table holds a single row, so no condition is needed, and the query can be read straight
    // after open() because it already stands on that row.
    db::Query q(conn, QStringLiteral("SELECT Harga, Jumlah, Nama FROM items"));
    q.open();
    // A cleared field is stored as NULL, not as zero.
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_EQ(q.field(1).asInteger(), 3);
    EXPECT_EQ(q.field(2).asString(), QStringLiteral("Kunci \"L\" \\ 10'"));

    EXPECT_EQ(items().remove(conn, {QStringLiteral("B2")}), 1);
    // A load that finds no row reports false instead of throwing.
    EXPECT_FALSE(items().load(conn, {QStringLiteral("B2")}, loaded));
}

TEST_F(TableTest, DescribesItsColumns)
{
    EXPECT_EQ(items().keyNames(), QStringList{QStringLiteral("Kode")});
    // The name is looked up without regard to case. A column described without a size, such as
    // Harga, answers 0.
    EXPECT_EQ(items().size(QStringLiteral("nama")), 30);
    EXPECT_EQ(items().size(QStringLiteral("Harga")), 0);
    // The read-only Saldo counts as a field too, which is why there are seven.
    EXPECT_EQ(record.fieldCount(), 7);
    EXPECT_EQ(record.fieldOrigin(1), QStringLiteral("items.Nama"));
    EXPECT_THROW(items().at(QStringLiteral("Nope")), db::Error);
    // A column is found by its name in any case, as a case-blind comparison
    // finds it, also where the name is not plain ASCII.
    static const db::Table named(QStringLiteral("named"), {{QStringLiteral("Straße"), FieldType::String},
                                                           {QStringLiteral("Kode"), FieldType::String}});
    // A null second member means that no column may be found. "kod" shows that a prefix is not
    // enough, "strasse" that ß is not expanded to ss, and "Kodé" that an accent makes a different
    // name.
    const std::pair<QString, const char *> cases[] = {
        {u"kode"_qs, "Kode"}, {u"KODE"_qs, "Kode"}, {u"kod"_qs, nullptr},   {u"STRAßE"_qs, "Straße"},
        {u"straße"_qs, "Straße"}, {u"strasse"_qs, nullptr}, {u"Kodé"_qs, nullptr},
    };
    for (const auto &[name, found] : cases) {
        // A name that isn't found gives a null pointer here, whereas at() above throws. Both sides
        // turn null into an empty string so that one comparison serves for every case.
        const db::Column *c = named.column(name);
        EXPECT_EQ(c ? c->name : QString(), found ? QString::fromUtf8(found) : QString()) << qPrintable(name);
    }
    // Saldo is selected although it is never written, and the key's placeholder carries the
    // column's name.
    EXPECT_EQ(items().selectSql(),
              QStringLiteral("SELECT Kode, Nama, Harga, Konv, Tgl, Jumlah, Saldo FROM items WHERE Kode = :Kode"));
    // The key of a delete must be given in full.
    EXPECT_THROW(items().deleteSql(conn, {}), db::Error);
}

// The statement texts of several rows, an update and a delete, as the server gets them.
TEST_F(TableTest, StatementTexts)
{
    // The values follow the order of the members, so the {} is Nama, then come Rahasia and Dibuat.
    // The apostrophe in the code is there to show up escaped in the text below.
    Line a{QStringLiteral("N1"), 1, QStringLiteral("K'1"), {}, QStringLiteral("s"), QStringLiteral("awal"), 1.5,
           Currency::fromInteger(10)};
    Line b = a;
    b.Item = 2;
    b.Kode = QStringLiteral("K2");
    const QString secret = QStringLiteral("AES_ENCRYPT('s', 'kunci')");
    // Both rows share one column list. Nama is missing from it because it is only displayed.
    // Catatan has no member, so it is NULL for the first row, and 'c' for the second, where the
    // value is given beside the struct under a name in another case.
    EXPECT_EQ(lines().insertSql(conn, {lines().valuesOf(a), lines().valuesOf(b, {{QStringLiteral("CATATAN"), u"c"_qs}})}),
              u"INSERT INTO doc_lines(No, Item, Kode, Jml, Harga, Rahasia, Dibuat, Catatan) VALUES "
              u"('N1', 1, 'K\\'1', 1.5, 10, "_qs + secret + u", 'awal', NULL), ('N1', 2, 'K2', 1.5, 10, "_qs + secret
                  + u", 'awal', 'c')"_qs);
    // Dibuat is left out, being written on insert only. With no old key passed, the N2 given
    // beside the struct goes into both SET and WHERE, though the struct says N1. Catatan is set to
    // NULL, so an update without a value for it wipes what was stored.
    EXPECT_EQ(lines().updateSql(conn, lines().valuesOf(b, {{QStringLiteral("no"), u"N2"_qs}})),
              u"UPDATE doc_lines SET No = 'N2', Item = 2, Kode = 'K2', Jml = 1.5, Harga = 10, Rahasia = "_qs + secret
                  + u", Catatan = NULL WHERE No = 'N2' AND Item = 2"_qs);
    // The key values are given in the order in which the key columns are described, No and then
    // Item.
    EXPECT_EQ(lines().deleteSql(conn, {QStringLiteral("N1"), 2}), u"DELETE FROM doc_lines WHERE No = 'N1' AND Item = 2"_qs);
    // A column of another description with a mapped column's name reads that member.
    const db::Column kode{QStringLiteral("KODE"), FieldType::String};
    // What valuesOf() returns is called with a column and goes by the column's name in any case,
    // not by which description the column came from.
    EXPECT_EQ(lines().valuesOf(a)(kode).toString(), QStringLiteral("K'1"));
}

TEST_F(TableTest, StructRowsThroughTheirDescription)
{
    conn.exec(QStringLiteral("INSERT INTO items (Kode, Nama) VALUES ('K1', 'Kunci')"));
    Line first{QStringLiteral("N1"), 2, QStringLiteral("K1"), QStringLiteral("ignored"), QStringLiteral("sandi"),
               QStringLiteral("awal"), 1.5, Currency::fromInteger(10)};
    // The document's key and the line's number given beside the struct.
    lines().insert(conn, lines().valuesOf(first, {{QStringLiteral("item"), 1}}));
    first.Item = 2;
    first.Kode = QStringLiteral("K2");
    lines().insert(conn, first);
    // A line of a second document, there to show that loading N1 leaves it out.
    Line other;
    other.No = QStringLiteral("N2");
    other.Item = 1;
    lines().insert(conn, other);

    // Loaded in key order, the encrypted value and the display field read as described.
    std::vector<Line> loaded = lines().loadAll(conn, {QStringLiteral("N1")});
    // Only the first part of the key was given, which selects all lines of the document, in this
    // case the two of N1.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].Item, 1);
    EXPECT_EQ(loaded[0].Nama, QStringLiteral("Kunci"));
    EXPECT_EQ(loaded[0].Rahasia, QStringLiteral("sandi"));
    EXPECT_EQ(loaded[0].Harga, Currency::fromInteger(10));
    // K2 has no row in items, so the sub-select gives NULL and the member reads as empty text.
    EXPECT_TRUE(loaded[1].Nama.isEmpty());
    // Read past the description, the column shows its stored bytes, which proves that the value
    // was encrypted on the server and not merely returned unchanged.
    db::Query raw(conn, QStringLiteral("SELECT Rahasia FROM doc_lines WHERE Item = 1 AND No = 'N1'"));
    raw.open();
    EXPECT_NE(raw.field(0).asString(), QStringLiteral("sandi"));

    // An update keeps what is written on insert only; an insert-ignore leaves the stored row.
    loaded[0].Dibuat = QStringLiteral("nanti");
    loaded[0].Jml = 4;
    EXPECT_EQ(lines().update(conn, loaded[0]), 1);
    loaded[0].Jml = 9;
    EXPECT_EQ(lines().insertIgnore(conn, lines().valuesOf(loaded[0])), 0);
    Line again;
    ASSERT_TRUE(lines().load(conn, {QStringLiteral("N1"), 1}, again));
    EXPECT_EQ(again.Dibuat, QStringLiteral("awal"));
    EXPECT_DOUBLE_EQ(again.Jml, 4);
    // A load that finds nothing leaves the struct as it was. The steps below rely on that, as they
    // go on using the values of N1's first line.
    EXPECT_FALSE(lines().load(conn, {QStringLiteral("N9"), 1}, again));

    // A working record from the description: its fields to and from the struct.
    db::MemTable grid;
    lines().defineFields(grid);
    // Nine fields are the eight columns an insert writes plus the displayed Nama, which a grid
    // needs but a statement must not list.
    EXPECT_EQ(grid.fieldCount(), 9);
    EXPECT_EQ(lines().columnNames().size(), 8);
    grid.append();
    lines().write(again, grid);
    EXPECT_EQ(grid.field(QStringLiteral("Nama")).asString(), QStringLiteral("Kunci"));
    grid.field(QStringLiteral("Jml")).setValue(7.0);
    grid.post();
    // read() takes the row the record stands on and returns a new struct, so the 7 typed into the
    // field replaces the 4 that was loaded.
    Line fromRecord = lines().read(grid);
    EXPECT_EQ(fromRecord.Kode, QStringLiteral("K1"));
    EXPECT_DOUBLE_EQ(fromRecord.Jml, 7);
    Line fromRow;
    // Reads by row index, counted from 0, into a struct the caller provides.
    lines().readRow(grid, 0, fromRow);
    EXPECT_EQ(fromRow.Rahasia, QStringLiteral("sandi"));
}

// A document saved again: each line written as an insert or as the update
// of the line stored under its number, and the lines beyond the new count
// removed, found by the description's key alone.
TEST_F(TableTest, ADocumentsLinesByTheirNumber)
{
    // The key of a document is the key of its lines without the last column, the number. The
    // apostrophe checks the escaping in each statement built from it.
    const QVariantList doc{QStringLiteral("N'1")};
    for (int item : {1, 2, 3})
        lines().insert(conn, Line{QStringLiteral("N'1"), item, QStringLiteral("K"), {}, {}, {}, 1, {}});
    // Number 5 belongs to another document and must not turn up among the numbers of the first.
    lines().insert(conn, Line{QStringLiteral("N2"), 5, QStringLiteral("K"), {}, {}, {}, 1, {}});
    EXPECT_EQ(lines().lineNumbers(conn, doc), (std::set<qint64>{1, 2, 3}));
    EXPECT_TRUE(lines().lineNumbers(conn, {QStringLiteral("N9")}).empty());

    // Saved again with two lines; a line the other document gains is new.
    const std::set<qint64> stored = lines().lineNumbers(conn, doc);
    for (const Line &l : {Line{QStringLiteral("N'1"), 1, QStringLiteral("A"), {}, {}, {}, 2, {}},
                          Line{QStringLiteral("N'1"), 2, QStringLiteral("B"), {}, {}, {}, 3, {}}})
        conn.exec(lines().writeSql(conn, lines().valuesOf(l), stored.count(l.Item) > 0));
    conn.exec(lines().writeSql(conn, lines().valuesOf(Line{QStringLiteral("N2"), 6, QStringLiteral("C"), {}, {}, {}, 1, {}}), false));
    EXPECT_EQ(lines().removeLinesAfter(conn, doc, 2), 1);
    db::Query q(conn, QStringLiteral("SELECT No, Item, Kode FROM doc_lines ORDER BY No, Item"));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.field(0).asString() + u'/' + q.field(1).asString() + u'/' + q.field(2).asString();
    EXPECT_EQ(rows, (QStringList{u"N'1/1/A"_qs, u"N'1/2/B"_qs, u"N2/5/K"_qs, u"N2/6/C"_qs}));

    // This only builds the text. The comparison is strict, so the line with the given number
    // itself is kept.
    EXPECT_EQ(lines().deleteLinesAfterSql(conn, doc, 7), u"DELETE FROM doc_lines WHERE No = 'N\\'1' AND Item > 7"_qs);
    // The document's key must be given in full, without the line's number.
    EXPECT_THROW(lines().lineNumbers(conn, {}), db::Error);
    // One value too many is refused like one too few: the key of a document is No alone, and the
    // line's number goes in as a separate argument.
    EXPECT_THROW(lines().deleteLinesAfterSql(conn, {QStringLiteral("N1"), 1}, 0), db::Error);
}

} // namespace

namespace {

// A line kept in a database beside the connection's own, read by a column
// outside its key; its empty date and text written as NULL.
struct Far {
    QString No;
    int Item = 0;
    QString Ref, Catatan;
    QDate Tgl;
};

} // namespace

// The connection stays in the suite's database throughout, so each statement below works only if
// it names the other database itself.
TEST_F(TableTest, ATableOfAnotherDatabaseIsNamedByItAndReadByAnyColumn)
{
    const QString other = testsupport::createScratchDatabase(QStringLiteral("tablefar"));
    conn.exec(QStringLiteral("CREATE TABLE `%1`.far_lines (No VARCHAR(10), Item INT, Ref VARCHAR(10),"
                             " Catatan VARCHAR(20), Tgl DATE, PRIMARY KEY (No, Item))")
                  .arg(other));
    // The description is static and asks for its database through a function. A static variable
    // can be read there without a capture and lives as long as the description does.
    static QString where;
    where = other;
    static const db::RecordTable<Far> far(
        QStringLiteral("far_lines"), [] { return where; },
        {
            {QStringLiteral("No"), &Far::No, 10, Column::Key},
            {QStringLiteral("Item"), &Far::Item, 0, Column::Key},
            {QStringLiteral("Ref"), &Far::Ref, 10},
            db::MappedColumn<Far>(QStringLiteral("Catatan"), &Far::Catatan, 20).nullWhenEmpty(),
            db::MappedColumn<Far>(QStringLiteral("Tgl"), &Far::Tgl).nullWhenEmpty(),
        });
    EXPECT_EQ(far.database(), other);
    // The database name is put in backticks, while the table's name is left plain.
    EXPECT_EQ(far.qualifiedName(), u'`' + other + QStringLiteral("`.far_lines"));
    far.insert(conn, Far{QStringLiteral("N1"), 2, QStringLiteral("R'1"), {}, {}});
    far.insert(conn, Far{QStringLiteral("N1"), 1, QStringLiteral("R'1"), QStringLiteral("isi"), QDate(2026, 1, 2)});
    far.insert(conn, Far{QStringLiteral("N2"), 1, QStringLiteral("R2"), {}, {}});

    const std::vector<Far> byRef = far.loadAllWhere(conn, QStringLiteral("ref"), QStringLiteral("R'1"));
    ASSERT_EQ(byRef.size(), 2u);
    EXPECT_EQ(byRef[0].Item, 1);
    EXPECT_EQ(byRef[0].Tgl, QDate(2026, 1, 2));
    // NULL reads back as empty text and as an invalid date, the same values that were written as
    // NULL, so the round trip loses nothing.
    EXPECT_TRUE(byRef[1].Catatan.isEmpty());
    EXPECT_FALSE(byRef[1].Tgl.isValid());
    db::Query nulls(conn, QStringLiteral("SELECT COUNT(*) FROM `%1`.far_lines WHERE Catatan IS NULL AND Tgl IS NULL")
                              .arg(other));
    nulls.open();
    EXPECT_EQ(nulls.field(0).asInteger(), 2); // not '' nor a zero date
    EXPECT_EQ(far.remove(conn, {QStringLiteral("N2"), 1}), 1);
    EXPECT_TRUE(far.loadAll(conn, {QStringLiteral("N2")}).empty());
    // A column the description lacks throws instead of giving an empty result, which could pass
    // for a value that has no rows.
    EXPECT_THROW(far.loadAllWhere(conn, QStringLiteral("Nope"), 1), db::Error);
}

// A joined SELECT's rows read into structs by name: each row keeps its own
// values, a column the result lacks leaves its member as it was.
TEST_F(TableTest, MappingReadsEveryRowOfAJoinedSelect)
{
    conn.exec(QStringLiteral("INSERT INTO items (Kode, Nama) VALUES ('A', 'Kunci'), ('B', 'Gembok')"));
    conn.exec(QStringLiteral("INSERT INTO doc_lines (No, Item, Kode, Jml, Harga) VALUES "
                             "('N1', 1, 'B', 2.5, 1000), ('N1', 2, 'A', 1, 250.5)"));
    struct Joined {
        int Item = 0;
        QString Nama;
        double Jml = 0;
        Currency Harga;
        QString Catatan = QStringLiteral("tetap");
    };
    // A mapping has no table and no key. It pairs column names with members, which is enough to
    // read the result of any select that uses those names.
    static const db::Mapping<Joined> joined({
        {QStringLiteral("Item"), &Joined::Item},
        {QStringLiteral("Nama"), &Joined::Nama},
        {QStringLiteral("Jml"), &Joined::Jml},
        {QStringLiteral("Harga"), &Joined::Harga},
        {QStringLiteral("Catatan"), &Joined::Catatan},
    });
    db::Query q(conn, QStringLiteral("SELECT d.Item, i.Nama, d.Jml, d.Harga FROM doc_lines d "
                                     "JOIN items i ON i.Kode = d.Kode ORDER BY d.Item"));
    q.open();
    // Takes a query that is already open and reads it to the end, one new struct for each row.
    const std::vector<Joined> rows = joined.readAll(q);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Item, 1);
    EXPECT_EQ(rows[0].Nama, QStringLiteral("Gembok"));
    EXPECT_DOUBLE_EQ(rows[0].Jml, 2.5);
    EXPECT_EQ(rows[1].Nama, QStringLiteral("Kunci"));
    EXPECT_EQ(rows[1].Harga, Currency::parse(QStringLiteral("250.5")).value());
    // The select has no Catatan, so the member keeps its initial value; checking the second row
    // shows that this holds beyond the first.
    EXPECT_EQ(rows[1].Catatan, QStringLiteral("tetap"));
}

namespace {

// A row of a table whose values are written as held: a float with all its
// digits, an empty date as NULL.
struct Held {
    QString Kode;
    double Konv = 0;
    QDate Tgl;
    int Jumlah = 0;
};

} // namespace

TEST_F(TableTest, AnExactColumnIsWrittenAsTheRowHoldsIt)
{
    // Two descriptions of the same table. This one passes all its columns through exactly(), while
    // the one below marks Tgl alone as exact and leaves Konv to the usual rounding.
    static const db::RecordTable<Held> held(QStringLiteral("items"),
                                            db::exactly<Held>({
                                                {QStringLiteral("Kode"), &Held::Kode, 10, Column::Key},
                                                {QStringLiteral("Konv"), &Held::Konv},
                                                {QStringLiteral("Tgl"), &Held::Tgl},
                                                {QStringLiteral("Jumlah"), &Held::Jumlah},
                                            }));
    static const db::RecordTable<Held> rounded(QStringLiteral("items"),
                                               {
                                                   {QStringLiteral("Kode"), &Held::Kode, 10, Column::Key},
                                                   {QStringLiteral("Konv"), &Held::Konv},
                                                   db::MappedColumn<Held>(QStringLiteral("Tgl"), &Held::Tgl).exact(),
                                               });
    // A third has no finite decimal form, so the digits that reach the server show which rule
    // wrote it.
    const double third = 1.0 / 3.0;
    held.insert(conn, Held{QStringLiteral("E"), third, {}, 1});
    rounded.insert(conn, Held{QStringLiteral("R"), third, {}, 0});
    // Returns the stored factor and whether the date is NULL. It reads the first row without a
    // check, so the code asked for must exist.
    const auto stored = [&](const QString &kode) {
        db::Query q(conn, QStringLiteral("SELECT Konv, Tgl IS NULL FROM items WHERE Kode = :k"));
        q.bind(QStringLiteral("k"), kode);
        q.open();
        return std::pair(q.field(0).asFloat(), q.field(1).asInteger() == 1);
    };
    // The floats are compared exactly, not nearly. That works because a literal of 15 digits gives
    // the same double on the server as in this source.
    EXPECT_EQ(stored(QStringLiteral("E")), std::pair(0.333333333333333, true)); // 15 digits, as a bound value
    EXPECT_EQ(stored(QStringLiteral("R")), std::pair(0.3333, true));           // four decimals; the exact date NULL

    // Many rows upserted, a statement ending past the limit given; a taken
    // key updates the columns named with what the insert carried.
    std::vector<Held> rows;
    // Each row differs in all its values: row 4 has the code K4, the factor 4.666..., the date
    // 2026-01-05 and the quantity 4, which the checks further down look for.
    for (int i = 0; i < 5; ++i)
        rows.push_back(Held{QStringLiteral("K%1").arg(i), 2.0 / 3.0 + i, QDate(2026, 1, 1 + i), i});
    // E is already stored, so this row takes the update path and the other four are inserted.
    rows[0].Kode = QStringLiteral("E");
    std::vector<db::Table::ValueOf> values;
    for (const Held &h : rows)
        values.push_back(held.valuesOf(h));
    // A limit of 0 leaves everything in one statement. The column names may be given in any case
    // and come out as described.
    const QStringList all = held.upsertSql(conn, values, {QStringLiteral("konv"), QStringLiteral("Jumlah")}, 0);
    ASSERT_EQ(all.size(), 1);
    // The 15 digits are significant digits, not decimals: 0.666... keeps 15 places after the
    // point, but 1.666... only 14.
    EXPECT_TRUE(all[0].startsWith(QStringLiteral("INSERT INTO items(Kode, Konv, Tgl, Jumlah) VALUES ('E', "
                                                 "0.666666666666667, '2026-01-01', 0), ('K1', 1.66666666666667")))
        << qPrintable(all[0]);
    EXPECT_TRUE(all[0].endsWith(QStringLiteral(" ON DUPLICATE KEY UPDATE Konv = VALUES(Konv), Jumlah = VALUES(Jumlah)")));
    // With half the full length as the limit, the five rows fall into two statements. Each is run
    // on its own below, so each has to be complete.
    const QStringList split = held.upsertSql(conn, values, {QStringLiteral("Konv"), QStringLiteral("Jumlah")},
                                             all[0].size() / 2);
    ASSERT_EQ(split.size(), 2);
    for (const QString &sql : split)
        conn.exec(sql);
    // The insert carried 2026-01-01 for E, but Tgl is not among the columns to update, so the NULL
    // from the first insert stays.
    EXPECT_EQ(stored(QStringLiteral("E")), std::pair(0.666666666666667, true)); // Tgl not updated
    Held back;
    ASSERT_TRUE(held.load(conn, {QStringLiteral("K4")}, back));
    EXPECT_EQ(back.Tgl, QDate(2026, 1, 5));
    EXPECT_EQ(back.Jumlah, 4);

    // Some columns updated, one through a rule of its own.
    rows[4].Konv = 0.1 + 0.2;
    rows[4].Jumlah = 40;
    // The %1 in a rule stands for the value's literal, here 40. The stored quantity is 4, not
    // above 100, so the rule takes the new value. As a double, 0.1 + 0.2 is slightly more than
    // 0.3, and writing 15 digits brings it back to 0.3.
    const QString update = held.updateColumnsSql(conn, held.valuesOf(rows[4]), {QStringLiteral("Konv"), QStringLiteral("jumlah")},
                                                 {{QStringLiteral("Jumlah"), QStringLiteral("IF(Jumlah > 100, Jumlah, %1)")}});
    EXPECT_EQ(update, QStringLiteral("UPDATE items SET Konv = 0.3, Jumlah = IF(Jumlah > 100, Jumlah, 40) WHERE Kode = 'K4'"));
    EXPECT_EQ(conn.exec(update), 1);
    ASSERT_TRUE(held.load(conn, {QStringLiteral("K4")}, back));
    EXPECT_EQ(back.Jumlah, 40);
    // The date was not named in the update and keeps its value.
    EXPECT_EQ(back.Tgl, QDate(2026, 1, 5));
}

TEST_F(TableTest, AnInsertOfTheGivenColumnsLeavesTheOthersToTheTablesDefaults)
{
    // SetUp does not empty this table, so the test clears it itself; that and IF NOT EXISTS let it
    // run again in the same database.
    conn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS requests (UID VARCHAR(36) PRIMARY KEY, "
                             "Status VARCHAR(9) DEFAULT 'Pending', Naik DATETIME DEFAULT CURRENT_TIMESTAMP, "
                             "Nilai DECIMAL(19,4) DEFAULT 0, Kasir VARCHAR(10))"));
    conn.exec(QStringLiteral("DELETE FROM requests"));
    static const db::Table requests(QStringLiteral("requests"), {
                                                                    {QStringLiteral("UID"), FieldType::String, 36, Column::Key},
                                                                    {QStringLiteral("Status"), FieldType::String, 9},
                                                                    {QStringLiteral("Naik"), FieldType::DateTime},
                                                                    {QStringLiteral("Nilai"), FieldType::Currency},
                                                                    {QStringLiteral("Kasir"), FieldType::String, 10},
                                                                });
    // Values can also come without a struct: the function answers for each column, here with no
    // value, and the names listed beside it take precedence.
    const auto value = db::Table::withValues([](const Column &) { return QVariant(); },
                                             {{QStringLiteral("UID"), QStringLiteral("A")},
                                              {QStringLiteral("Kasir"), QStringLiteral("kasir")}});
    // Status, Naik and Nilai are left out of the statement altogether. Writing them as NULL would
    // store NULL instead of the table's defaults.
    const QString sql = requests.insertColumnsSql(conn, value, {QStringLiteral("uid"), QStringLiteral("Kasir")},
                                                  db::Table::OnDuplicate::Ignore);
    EXPECT_EQ(sql, QStringLiteral("INSERT IGNORE INTO requests(UID, Kasir) VALUES ('A', 'kasir')"));
    EXPECT_EQ(conn.exec(sql), 1);
    EXPECT_EQ(conn.exec(sql), 0); // the taken key left as it is
    // Without the last argument a taken key is an error, and A is already stored.
    EXPECT_THROW(conn.exec(requests.insertColumnsSql(conn, value, {QStringLiteral("UID")})), db::Error);

    // A rule's expression, with or without the value's literal.
    EXPECT_EQ(conn.exec(requests.insertColumnsSql(conn, value, {QStringLiteral("UID"), QStringLiteral("Kasir")},
                                                  db::Table::OnDuplicate::Fail,
                                                  {{QStringLiteral("UID"), QStringLiteral("UUID()")},
                                                   {QStringLiteral("Kasir"), QStringLiteral("UPPER(%1)")}})),
              1);

    // The comparison gives 0 for the generated key and 1 for A, so the row made through the rules
    // comes first.
    db::Query q(conn, QStringLiteral("SELECT UID, Status, Naik IS NOT NULL, Nilai, Kasir FROM requests ORDER BY UID = 'A'"));
    q.open();
    // The rule for UID has no place for the literal, so the given A is dropped and the server's
    // UUID() supplies the 36 characters. That is also why this insert did not collide with the
    // stored row.
    EXPECT_EQ(q.field(0).asString().size(), 36);
    EXPECT_EQ(q.field(4).asString(), QStringLiteral("KASIR"));
    q.next();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("A"));
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("Pending"));
    EXPECT_EQ(q.field(2).asInteger(), 1);
    // A Currency made without a value is zero, which matches the column's default.
    EXPECT_EQ(q.field(3).asCurrency(), Currency());
    EXPECT_EQ(q.field(4).asString(), QStringLiteral("kasir"));

    // A name the description lacks is refused before anything is sent.
    EXPECT_THROW(requests.insertColumnsSql(conn, value, {QStringLiteral("UID"), QStringLiteral("Catatan")}), db::Error);
}
