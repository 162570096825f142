/*
 * Exercises an in-memory table through its cursor: rows are appended, edited, posted, cancelled
 * and deleted, then sorted, filtered, handed to another table or watched by an observer. The
 * fixture defines the fields first, add() stores one posted row at a time, and codes() reads back
 * the rows shown in their current order. A new or changed row is pending until it is posted,
 * either by post() or by moving away, and the handlers set on the table run around those steps.
 */
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

using db::Currency;
using db::Error;
using db::FieldType;
using db::MemTable;

namespace {

class MemTableTest : public ::testing::Test {
protected:
    // The fields must come before the first row, as the table refuses new ones later. Their order
    // counts too: Harga is field 2 where a test asks by index.
    void SetUp() override
    {
        t.addField(QStringLiteral("KodeBrg"), FieldType::String);
        t.addField(QStringLiteral("Jml"), FieldType::Float);
        t.addField(QStringLiteral("Harga"), FieldType::Currency);
    }

    // Ends with a post, so the handlers of a test run for each row added, and a beforePost that
    // throws would stop it here. The price is text that the Currency field reads as an amount.
    void add(const QString &code, double qty, const char *price)
    {
        t.append();
        t.field(QStringLiteral("KodeBrg")).setValue(code);
        t.field(QStringLiteral("Jml")).setValue(qty);
        t.field(QStringLiteral("Harga")).setValue(QString::fromLatin1(price));
        t.post();
    }

    // Moves the cursor through the rows, so the caller's current row is lost. Rows hidden by a
    // filter are left out, and the lower-case name finds KodeBrg because names ignore case.
    QStringList codes()
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field(QStringLiteral("kodebrg")).asString();
        return out;
    }

    // GoogleTest builds a new fixture for each test, so rows, handlers, sorting and filters do not
    // carry over. The table outlives the locals of a test body.
    MemTable t;
};

TEST_F(MemTableTest, EventsFireInOrderAndKeepATotal)
{
    QStringList events;
    Currency total;
    // Sums all rows afresh after each change, so a deleted row needs no subtraction. It reads by
    // row number through cell(), which leaves the current row where it is while a post or delete
    // is under way.
    auto recompute = [&](MemTable &m) {
        total = Currency();
        for (int r = 0; r < m.recordCount(); ++r)
            total += db::values::toCurrency(m.cell(r, m.fieldIndex(QStringLiteral("Harga"))))
                     * db::values::toFloat(m.cell(r, m.fieldIndex(QStringLiteral("Jml"))));
    };
    t.beforeInsert = [&](MemTable &) { events << u"beforeInsert"_qs; };
    // Runs within append(), when the new row can already be written, so a default set here can
    // still be overwritten before the post.
    t.onNewRecord = [&](MemTable &m) {
        events << u"newRecord"_qs;
        m.field(QStringLiteral("Jml")).setValue(1);
    };
    t.beforePost = [&](MemTable &) { events << u"beforePost"_qs; };
    t.afterPost = [&](MemTable &m) { events << u"afterPost"_qs; recompute(m); };
    t.beforeDelete = [&](MemTable &) { events << u"beforeDelete"_qs; };
    t.afterDelete = [&](MemTable &m) { events << u"afterDelete"_qs; recompute(m); };

    t.append();
    EXPECT_DOUBLE_EQ(t.field(QStringLiteral("Jml")).asFloat(), 1.0); // default from onNewRecord
    t.field(QStringLiteral("Harga")).setValue(QStringLiteral("2500.25"));
    t.post();
    add(QStringLiteral("B"), 3, "100");
    // 1 x 2500.25 from the default quantity, plus 3 x 100 where add() replaced that default, makes
    // 2800.25. Deleting the first row leaves 300.
    EXPECT_EQ(total.toSql(), QStringLiteral("2800.25"));
    t.first();
    t.remove();
    EXPECT_EQ(total.toSql(), QStringLiteral("300"));
    // Two appended rows give four events each and the deletion two; first() adds none, as no row
    // is pending.
    EXPECT_EQ(events, (QStringList{u"beforeInsert"_qs, u"newRecord"_qs, u"beforePost"_qs, u"afterPost"_qs,
                                   u"beforeInsert"_qs, u"newRecord"_qs, u"beforePost"_qs, u"afterPost"_qs,
                                   u"beforeDelete"_qs, u"afterDelete"_qs}));
}

TEST_F(MemTableTest, RefusedPostKeepsTheRecordInEditing)
{
    // The first post is refused because Jml was not set and a null reads as 0.
    t.beforePost = [](MemTable &m) {
        if (m.field(QStringLiteral("Jml")).asFloat() <= 0)
            throw Error::usage(QStringLiteral("Jumlah harus lebih dari 0"));
    };
    t.append();
    t.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("A"));
    EXPECT_THROW(t.post(), Error);
    // The exception comes before the row is stored, so it is not counted, yet the code typed in is
    // kept and only the quantity is missing for the second try.
    EXPECT_EQ(t.state(), MemTable::State::Insert);
    EXPECT_EQ(t.recordCount(), 0);
    t.field(QStringLiteral("Jml")).setValue(2);
    t.post();
    EXPECT_EQ(t.recordCount(), 1);

    // Cancel drops the change; writing outside edit mode is refused.
    t.edit();
    t.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("Z"));
    t.cancel();
    EXPECT_EQ(t.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("A"));
    EXPECT_THROW(t.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("Y")), Error);
    EXPECT_THROW(t.addField(QStringLiteral("Late"), FieldType::String), Error);
}

TEST_F(MemTableTest, InsertEditAndDeleteMoveTheCursorSensibly)
{
    add(QStringLiteral("A"), 1, "1");
    add(QStringLiteral("C"), 1, "1");
    t.first();
    t.next(); // on C
    t.insert(); // before C
    t.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("B"));
    t.next(); // moving posts the pending row
    EXPECT_EQ(codes(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));

    // codes() has moved the cursor, so B is looked up again; the search ignores case.
    t.locate(QStringLiteral("KodeBrg"), QStringLiteral("b"));
    t.edit();
    t.field(QStringLiteral("Harga")).setValue(QStringLiteral("7,5")); // unreadable text: no amount
    // Unreadable text does not end the edit, so the value can be set again before the post.
    t.field(QStringLiteral("Harga")).setValue(QStringLiteral("7.5"));
    t.post();
    EXPECT_EQ(t.field(QStringLiteral("Harga")).asCurrency().toSql(), QStringLiteral("7.5"));

    t.last();
    t.remove(); // the last row goes; the new last row is current
    EXPECT_EQ(t.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B"));
    // After deleting A the row behind it becomes current. Once B goes too there is no row left,
    // and a further remove() throws.
    t.first();
    t.remove();
    EXPECT_EQ(t.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B"));
    t.remove();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.remove(), Error);
}

// By several fields, each its own way; rows equal in all keep their order.
TEST_F(MemTableTest, SortsByManyFields)
{
    add(QStringLiteral("b"), 2, "30");
    add(QStringLiteral("f"), 1, "5");
    add(QStringLiteral("C"), 1, "100");
    add(QStringLiteral("e"), 1, "5");
    add(QStringLiteral("a"), 3, "5");
    // The true turns only Harga round. Among the rows with Jml 1, C (100) comes before f and e
    // (both 5), which stay as added; b with 2 and a with 3 follow.
    t.sortBy({{QStringLiteral("Jml")}, {QStringLiteral("Harga"), true}});
    EXPECT_EQ(codes(), (QStringList{u"C"_qs, u"f"_qs, u"e"_qs, u"b"_qs, u"a"_qs}));
}

TEST_F(MemTableTest, SortsAndFilters)
{
    add(QStringLiteral("b"), 2, "30");
    add(QStringLiteral("C"), 1, "100");
    add(QStringLiteral("a"), 3, "5");
    t.append();
    t.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("D")); // Harga stays null
    t.post();

    t.sortBy(QStringLiteral("KodeBrg"));
    EXPECT_EQ(codes(), (QStringList{u"a"_qs, u"b"_qs, u"C"_qs, u"D"_qs}));
    // Compared as text, "5" would come before "30" and "100" here; by amount the order is 100, 30,
    // 5.
    t.sortBy(QStringLiteral("Harga"), true);
    EXPECT_EQ(codes(), (QStringList{u"C"_qs, u"b"_qs, u"a"_qs, u"D"_qs})); // by amount, not text; null last
    t.sortBy(QStringLiteral("Harga"));
    EXPECT_EQ(codes(), (QStringList{u"D"_qs, u"a"_qs, u"b"_qs, u"C"_qs}));

    // C has 1 and D, never given a quantity, reads as 0, so both drop out. The other two keep the
    // order by Harga, 5 before 30.
    t.setFilter([](const db::Record &r) { return r.asFloat(QStringLiteral("Jml")) >= 2; });
    EXPECT_EQ(codes(), (QStringList{u"a"_qs, u"b"_qs}));
    // A row added under a filter that rejects it is stored but not shown.
    add(QStringLiteral("E"), 1, "1");
    EXPECT_EQ(codes(), (QStringList{u"a"_qs, u"b"_qs}));
    // An empty function takes the filter off, and E, added while hidden, counts again.
    t.setFilter({});
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(MemTableTest, SortsMomentsAndDatesByTheirTimeWithNullsFirst)
{
    // Needs a table of its own, as the fixture's has no date field.
    MemTable m;
    m.addField(QStringLiteral("Kode"), FieldType::String);
    m.addField(QStringLiteral("Tgl"), FieldType::DateTime);
    const auto put = [&m](const QString &code, const QVariant &when) {
        m.append();
        m.field(QStringLiteral("Kode")).setValue(code);
        m.field(QStringLiteral("Tgl")).setValue(when);
        m.post();
    };
    put(u"late"_qs, QDateTime(QDate(2025, 3, 2), QTime(10, 0)));
    put(u"none"_qs, QVariant());
    put(u"early"_qs, QDateTime(QDate(2025, 3, 1), QTime(23, 59)));
    put(u"noon"_qs, QDateTime(QDate(2025, 3, 2), QTime(12, 0)));
    put(u"tie"_qs, QDateTime(QDate(2025, 3, 1), QTime(23, 59)));
    const auto order = [&m] {
        QStringList out;
        for (m.first(); !m.eof(); m.next())
            out << m.field(QStringLiteral("Kode")).asString();
        return out;
    };
    // The rows early and tie share the same moment, so the descending Kode decides and puts tie
    // first.
    m.sortBy({{QStringLiteral("Tgl")}, {QStringLiteral("Kode"), true}});
    EXPECT_EQ(order(), (QStringList{u"none"_qs, u"tie"_qs, u"early"_qs, u"late"_qs, u"noon"_qs}));
    // Sorting by time alone leaves the equal pair as the sort before left it, tie then early,
    // although early was added first.
    m.sortBy(QStringLiteral("Tgl"), true);
    EXPECT_EQ(order(), (QStringList{u"noon"_qs, u"late"_qs, u"tie"_qs, u"early"_qs, u"none"_qs}));
}

TEST_F(MemTableTest, TakesAnothersFieldsAndRowsLeavingItEmpty)
{
    add(QStringLiteral("b"), 2, "30");
    add(QStringLiteral("a"), 3, "5");
    MemTable other;
    other.addField(QStringLiteral("Lain"), FieldType::Integer);
    // Replaces what other had, its field Lain included, and leaves t closed and without fields.
    other.take(t);
    EXPECT_EQ(other.fieldNames(), (QStringList{u"KodeBrg"_qs, u"Jml"_qs, u"Harga"_qs}));
    EXPECT_EQ(other.fieldType(2), FieldType::Currency);
    ASSERT_EQ(other.recordCount(), 2);
    EXPECT_EQ(other.field(QStringLiteral("KodeBrg")).asString(), u"b"_qs); // on the first row
    other.last();
    EXPECT_EQ(other.field(QStringLiteral("Harga")).asCurrency(), Currency::fromDouble(5));
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(t.fieldCount(), 0);
}

// While quiet observers are held a fill tells a view nothing row by row;
// it hears once, when the outermost goes, that the table was reset.
TEST_F(MemTableTest, QuietObserversHearOneResetAfterAFill)
{
    struct Counting : db::DatasetObserver {
        int resets = 0, inserted = 0, moves = 0, fields = 0;
        void datasetReset() override { ++resets; }
        void rowInserted(int) override { ++inserted; }
        void currentRowChanged(int) override { ++moves; }
        void fieldChanged(int) override { ++fields; }
    } view;
    t.addObserver(&view);
    {
        // The guard needs a name: an unnamed one would be destroyed at the end of this statement,
        // and the fill would be heard row by row.
        const auto outer = t.quietObservers();
        {
            const auto inner = t.quietObservers();
            add(QStringLiteral("a"), 1, "10");
            add(QStringLiteral("b"), 2, "20");
        }
        // The inner guard is gone, but the outer one still holds the reset back.
        EXPECT_EQ(view.resets, 0);
        t.first();
    }
    EXPECT_EQ(view.resets, 1);
    // Has to be checked before codes(), which moves the cursor with no guard held.
    EXPECT_EQ(view.inserted + view.moves + view.fields, 0);
    EXPECT_EQ(codes(), (QStringList{u"a"_qs, u"b"_qs}));
    {
        const auto quiet = t.quietObservers(); // nothing changed: nothing heard
    }
    EXPECT_EQ(view.resets, 1);
    add(QStringLiteral("c"), 3, "30");
    EXPECT_EQ(view.inserted, 1);
    // The table outlives view, a local of this test, so the observer must be taken off before it
    // is destroyed.
    t.removeObserver(&view);
}

} // namespace
