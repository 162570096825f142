/*
 * Drives the data grid through its real widgets and checks both the screen and the dataset behind
 * it. One fixture opens a query on a scratch database, where title clicks rewrite the statement;
 * the other fills a table in memory, where cells are edited, rows inserted, totals kept and
 * captions drawn. Keys and clicks go in at the view, pass through the grid's model into the
 * dataset, and come back as cell texts, cursor position and footers. Editors open, commit and
 * close through the event loop, so many tests process events before they check. Formatting, first
 * typing, destruction order and the filter dialog have tests of their own at the end.
 */
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/TitleSort.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RowLeave.h"

#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using db::Currency;
using db::FieldType;
using namespace Qt::StringLiterals;

namespace {

// Keys as the user types them: each goes to the widget that has the focus then.
void typeKeys(const QString &text)
{
    // The focus is looked up anew for each character: the first key may open an editor, and the
    // rest must then go to that editor. Characters are limited to Latin-1 by the conversion.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}


// Collects the display texts of every model row from top to bottom, whether or not the view hides
// the row. It therefore shows the order of the dataset.
QStringList columnTexts(const ui::DbGrid &grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        out << grid.model()->index(r, column).data().toString();
    return out;
}

void clickTitle(ui::DbGrid &grid, int column)
{
    QHeaderView *header = grid.view()->horizontalHeader();
    // The middle of the section, away from the borders that start a resize. The position is
    // relative to the viewport and includes scrolling, so the column has to be in view for the
    // click to land.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// ---------------------------------------------------------------- over a query

class DbGridQueryTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The tests share these rows and must only read them. The data
    // is chosen to tell orderings apart: names in mixed case, and prices such as 999.5, 1500 and
    // 125000 that sort differently as text and as amounts.
    static void SetUpTestSuite()
    {
        database = testsupport::createScratchDatabase(QStringLiteral("dbgrid"));
        db::Connection c(testsupport::paramsFor(database));
        c.exec(QStringLiteral(
            "CREATE TABLE tm_barang (KodeBrg VARCHAR(20) PRIMARY KEY, NamaBrg VARCHAR(100), "
            "HargaRetail DECIMAL(19,4), Aktif CHAR(1), TglRelease DATE);"
            "INSERT INTO tm_barang VALUES "
            "('B001', 'Baut 10mm', 1500, 'Y', '2024-01-31'),"
            "('A001', 'Amplas', 999.5, 'N', NULL),"
            "('C001', 'cat tembok', 125000, 'Y', '2023-12-01'),"
            "('B002', 'baut 12mm', 2000, 'Y', '2024-02-29'),"
            "('Z001', 'Zeng', 50, 'Z', NULL)"));
    }

    // The parameters come before the statement is opened, and the query is open before the grid
    // takes it. The window must be exposed before a test clicks, because clicks are aimed by the
    // geometry of the shown columns.
    void SetUp() override
    {
        conn.setParams(testsupport::paramsFor(database));
        // The bound value must survive every re-sort: Z001 never shows.
        list.setSql(QStringLiteral("SELECT KodeBrg, NamaBrg, HargaRetail, Aktif FROM tm_barang "
                                   "WHERE Aktif <> :Kecuali ORDER BY KodeBrg"));
        list.bind(QStringLiteral("Kecuali"), QStringLiteral("Z"));
        list.open();
        grid.setDataset(&list);
        // Aktif is selected by the statement but is no column of the grid. One test relies on this
        // to show that such a field cannot be sorted by.
        grid.setColumns({{"KodeBrg", "KODE", 8}, {"NamaBrg", "NAMA", 20}, {"HargaRetail", "RETAIL", 12, "#,##0"}});
        grid.setTitleSorting(true);
        // Tells the grid which order the statement already has, KodeBrg ascending, without reading
        // the list again.
        grid.setSortState(QStringLiteral("KodeBrg"), false);
        grid.resize(700, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    static inline QString database;
    // Declared in order of dependence: the query uses the connection and the grid uses the query.
    // Destruction runs the other way, so the grid goes first.
    db::Connection conn;
    db::Query list{conn};
    ui::DbGrid grid;
};

TEST_F(DbGridQueryTest, TitleClicksReopenTheQueryInTheClickedOrder)
{
    // One click and what must follow it. The steps build on each other: a second click on the same
    // column turns the order round, and a click on another column begins ascending again.
    struct Step {
        int column;
        Qt::SortOrder order;
        QStringList codes;
    };
    const Step steps[] = {
        // Names compare ignoring case on the server, as the list shows them.
        {1, Qt::AscendingOrder, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
        {1, Qt::DescendingOrder, {u"C001"_qs, u"B002"_qs, u"B001"_qs, u"A001"_qs}},
        {1, Qt::AscendingOrder, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
        // Another column starts ascending; amounts by value, not as text.
        {2, Qt::AscendingOrder, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
        {2, Qt::DescendingOrder, {u"C001"_qs, u"B002"_qs, u"B001"_qs, u"A001"_qs}},
        {0, Qt::AscendingOrder, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
    };
    int n = 0;
    for (const Step &step : steps) {
        // Names the failing step by its position, counted from 0.
        SCOPED_TRACE(n++);
        clickTitle(grid, step.column);
        EXPECT_EQ(columnTexts(grid, 0), step.codes);
        const QHeaderView *header = grid.view()->horizontalHeader();
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), step.column);
        EXPECT_EQ(header->sortIndicatorOrder(), step.order);
        // The header works with column numbers and the grid with field names; both must point at
        // the same column.
        EXPECT_EQ(grid.sortField(), grid.columns()[size_t(step.column)].field);
        EXPECT_EQ(grid.isSortDescending(), step.order == Qt::DescendingOrder);
        // The list is read again and starts at its first row.
        EXPECT_EQ(list.recNo(), 0);
    }
    EXPECT_TRUE(list.sql().contains(u"ORDER BY `KodeBrg`"_qs)) << list.sql().toStdString();
    // The last click sorted by code, so the prices stand in the order A001, B001, B002, C001.
    // 999.5 is shown without decimals and rounds to 1.000.
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{u"1.000"_qs, u"1.500"_qs, u"2.000"_qs, u"125.000"_qs}));
}

TEST_F(DbGridQueryTest, OnlyTheGridsOwnColumnsReachTheStatement)
{
    const QString before = list.sql();
    // A field outside the grid's columns, a name with a second statement in it, an empty name, and
    // "1", which SQL would accept as a column position. Each is refused, and the statement stays
    // as it was, letter for letter.
    for (const char *field : {"Aktif", "NamaBrg; DROP TABLE tm_barang", "", "1"}) {
        EXPECT_FALSE(grid.sortBy(QString::fromUtf8(field))) << field;
        EXPECT_EQ(list.sql(), before) << field;
    }
    // Field names match ignoring case; the statement gets the result's own spelling.
    EXPECT_TRUE(grid.sortBy(QStringLiteral("namabrg"), true));
    EXPECT_TRUE(list.sql().contains(u"ORDER BY `NamaBrg` DESC"_qs)) << list.sql().toStdString();
    // Descending by name without regard to case, "cat tembok" comes before the two names that
    // begin with "baut" and before "Amplas".
    EXPECT_EQ(columnTexts(grid, 1).first(), QStringLiteral("cat tembok"));
}

TEST_F(DbGridQueryTest, OrderByNamesTheSortColumnQuoted)
{
    // An empty field name means that no sort is recorded, so orderBy() has to use the fallback it
    // is given.
    grid.setSortState(QString(), false);
    EXPECT_EQ(grid.orderBy(u"KodeBrg"_qs), u"`KodeBrg`"_qs); // none yet: the fallback
    ASSERT_TRUE(grid.sortBy(u"NamaBrg"_qs, true));
    // A recorded sort replaces the fallback. Descending adds DESC, while ascending, as in the last
    // check, adds no word.
    EXPECT_EQ(grid.orderBy(u"KodeBrg"_qs), u"`NamaBrg` DESC"_qs);
    ASSERT_TRUE(grid.sortBy(u"HargaRetail"_qs));
    EXPECT_EQ(grid.orderBy(u"KodeBrg"_qs), u"`HargaRetail`"_qs);
}

// Here the form owns the statement and TitleSort keeps the order. The direction carries over to
// the next column, unlike in the grid's own sorting: after NamaBrg DESC, a click on HargaRetail
// gives DESC, and a second click on it gives ASC.
TEST_F(DbGridQueryTest, ATitleSortReopensTheFormsStatementKeepingTheDirectionForAnotherColumn)
{
    ui::TitleSort sort{u"KodeBrg"_qs};
    // The order of the calls matters. The click first updates the sort, then the query is closed,
    // given the statement built from that sort, and opened again. Last, show() brings the grid's
    // arrow in line with the order.
    grid.setSortHandler([&](const QString &field) {
        sort.click(field);
        list.close();
        // The value is written into the statement here, so this form of it has no parameter to
        // bind.
        list.setSql(u"SELECT KodeBrg, NamaBrg, HargaRetail FROM tm_barang WHERE Aktif <> 'Z' ORDER BY "_qs
                    + sort.orderBy());
        list.open();
        sort.show(grid);
    });
    struct Step {
        int column;
        QString orderBy;
        QStringList codes;
    };
    const Step steps[] = {
        {1, u"`NamaBrg` ASC"_qs, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
        {1, u"`NamaBrg` DESC"_qs, {u"C001"_qs, u"B002"_qs, u"B001"_qs, u"A001"_qs}},
        // Another column is sorted in the direction last chosen.
        {2, u"`HargaRetail` DESC"_qs, {u"C001"_qs, u"B002"_qs, u"B001"_qs, u"A001"_qs}},
        {2, u"`HargaRetail` ASC"_qs, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
        {0, u"`KodeBrg` ASC"_qs, {u"A001"_qs, u"B001"_qs, u"B002"_qs, u"C001"_qs}},
    };
    int n = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(n++);
        clickTitle(grid, step.column);
        // The ORDER BY clause closes the statement, so comparing its end checks the column and the
        // direction together.
        EXPECT_TRUE(list.sql().endsWith(step.orderBy)) << list.sql().toStdString();
        EXPECT_EQ(columnTexts(grid, 0), step.codes);
        const QHeaderView *header = grid.view()->horizontalHeader();
        EXPECT_EQ(header->sortIndicatorSection(), step.column);
        EXPECT_EQ(header->sortIndicatorOrder(), sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        // The search column follows the title even though the form, not the grid, did the sorting.
        EXPECT_EQ(grid.searchField(), grid.columns()[size_t(step.column)].field);
    }
    // The statements that write no " ASC" ask for nothing instead.
    EXPECT_EQ(sort.orderBy({}), u"`KodeBrg`"_qs);
}

TEST_F(DbGridQueryTest, AFormsSortHandlerDecidesInsteadOfTheGrid)
{
    QStringList clicked;
    // The handler takes the place of the grid's own reaction to a click. Its call to sortBy() does
    // not come back to the handler: two clicks leave exactly two names in the list.
    grid.setSortHandler([&](const QString &field) {
        clicked << field;
        // A pick list's own rule: always descending.
        grid.sortBy(field, true);
    });
    clickTitle(grid, 1);
    clickTitle(grid, 1);
    EXPECT_EQ(clicked, (QStringList{u"NamaBrg"_qs, u"NamaBrg"_qs}));
    // By name, descending, C001 with "cat tembok" is first. The second click on the same title
    // would have turned the order round under the grid's own rule.
    EXPECT_EQ(columnTexts(grid, 0).first(), QStringLiteral("C001"));
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // A handler that only records the order moves the arrow without re-reading.
    grid.setSortHandler([&](const QString &field) { grid.setSortState(field, false); });
    clickTitle(grid, 2);
    // Still the row from the descending name order. By price ascending A001 would be first, so the
    // list was not read again although the arrow moved to column 2.
    EXPECT_EQ(columnTexts(grid, 0).first(), QStringLiteral("C001"));
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(grid.searchField(), QStringLiteral("HargaRetail"));
}

TEST_F(DbGridQueryTest, SearchBoxPositionsOnTheSortedColumn)
{
    QLineEdit box;
    grid.setSearchBox(&box);
    // Sorting by name also makes the name the column that the box searches.
    clickTitle(grid, 1); // by name: Amplas, Baut 10mm, baut 12mm, cat tembok
    struct Case {
        const char *typed; // appended to what the box holds
        const char *code;  // the current row afterwards
    };
    // The texts add up in the box: "b", then "bAUT 12", then "bAUT 12x". The first two find B001
    // and B002, and the third finds nothing, so B002 stays current.
    const Case cases[] = {
        {"b", "B001"},     // first of the two that begin with "b", ignoring case
        {"AUT 12", "B002"},
        {"x", "B002"},     // nothing begins with it: the cursor stays
    };
    for (const Case &c : cases) {
        QTest::keyClicks(&box, QString::fromUtf8(c.typed));
        EXPECT_EQ(list.field(QStringLiteral("KodeBrg")).asString(), QString::fromUtf8(c.code)) << c.typed;
        // The view's current row has to follow the dataset's cursor, or the user would not see
        // what was found.
        EXPECT_EQ(grid.view()->currentIndex().row(), list.recNo()) << c.typed;
    }

    // The search follows the sort column; amounts are searched as shown.
    box.clear();
    clickTitle(grid, 2);
    // B002 costs 2000 and is shown as 2.000, so "2.0" matches the start of the shown text, dot
    // included.
    QTest::keyClicks(&box, QStringLiteral("2.0"));
    EXPECT_EQ(list.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("B002"));

    // Lists that filter instead get the text and nothing moves.
    QStringList asked;
    grid.setSearchHandler([&](const QString &text) { asked << text; });
    // Puts the cursor on row 0, so that a move caused by the next key would show in the last
    // check.
    list.first();
    QTest::keyClicks(&box, QStringLiteral("c"));
    // The box still held "2.0", and the handler receives the whole text rather than the key just
    // typed.
    EXPECT_EQ(asked, QStringList{u"2.0c"_qs});
    EXPECT_EQ(list.recNo(), 0);
}

TEST_F(DbGridQueryTest, EnterAndDoubleClickChooseTheCurrentRow)
{
    std::vector<int> chosen;
    // Records the row number sent with each choice, so the list shows how often a row was chosen
    // as well as which one.
    QObject::connect(&grid, &ui::DbGrid::chosen, [&](int row) { chosen.push_back(row); });
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    // Two steps down from row 0. The keys go to the view, and the query's cursor has to follow.
    EXPECT_EQ(list.recNo(), 2);
    QTest::keyClick(grid.view(), Qt::Key_Return);
    const QRect cell = grid.view()->visualRect(grid.model()->index(3, 1));
    // The single click comes first, as it does with a real double-click. It moves the cursor but
    // must not choose: the list ends with one entry for row 3, not two.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(chosen, (std::vector<int>{2, 3}));
    EXPECT_EQ(list.field(QStringLiteral("KodeBrg")).asString(), QStringLiteral("C001"));
    // A query grid is read-only.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("x")));
}

TEST_F(DbGridQueryTest, FrozenColumnsStayInAnOverlay)
{
    // Freezes the first column by laying a second table view over the main one. The overlay is
    // found below as a child of that view.
    grid.setFrozenColumns(1);
    QTableView *overlay = nullptr;
    for (QTableView *v : grid.view()->findChildren<QTableView *>())
        overlay = v;
    ASSERT_NE(overlay, nullptr);
    // The overlay shows the frozen column alone, and its width is that of the same column in the
    // main view, so the two line up.
    EXPECT_FALSE(overlay->isColumnHidden(0));
    EXPECT_TRUE(overlay->isColumnHidden(1));
    EXPECT_EQ(overlay->width(), grid.view()->columnWidth(0));
    // The overlay shares the cursor.
    list.moveTo(3);
    EXPECT_EQ(overlay->currentIndex().row(), 3);
}

// ------------------------------------------------------- over a memory table

class DbGridTableTest : public ::testing::Test {
protected:
    // Four small rows with values picked for the later sums and rules. B is the one row with Aktif
    // "N", D has a price of zero, and the number types cover float, currency and integer.
    void SetUp() override
    {
        lines.addField(QStringLiteral("KodeBrg"), FieldType::String);
        lines.addField(QStringLiteral("Jml"), FieldType::Float);
        lines.addField(QStringLiteral("Harga"), FieldType::Currency);
        lines.addField(QStringLiteral("Aktif"), FieldType::String);
        lines.addField(QStringLiteral("Lunas"), FieldType::Integer);
        const struct {
            const char *code;
            double qty;
            qint64 price; // ten-thousandths
            const char *active;
            int paid;
        } rows[] = {{"A", 2, 15000000, "Y", 1}, {"B", 1, 25005000, "N", 0}, {"C", 3, 1000000, "Y", 0}, {"D", 0.5, 0, "Y", 1}};
        for (const auto &r : rows) {
            lines.append();
            lines.field(QStringLiteral("KodeBrg")).setValue(r.code);
            lines.field(QStringLiteral("Jml")).setValue(r.qty);
            lines.field(QStringLiteral("Harga")).setValue(Currency::fromRaw(r.price));
            lines.field(QStringLiteral("Aktif")).setValue(r.active);
            lines.field(QStringLiteral("Lunas")).setValue(r.paid);
            lines.post();
        }
        // Filling leaves the cursor on the last row; the tests start from the first.
        lines.first();
        grid.setDataset(&lines);
        // The columns stand in the same order as the table's fields, so column 2 is also field 2.
        // Tests that set other columns lose this match and have to look the field up by name.
        grid.setColumns({{"KodeBrg", "KODE", 8},
                         ui::Column("Jml", "JUMLAH", 8, "#,##0.00").editable(),
                         ui::Column("Harga", "HARGA / SATUAN", 12, "#,##0").editable(),
                         ui::Column("Aktif", "AKTIF", 5).checkBox().editable(),
                         ui::Column("Lunas", "LUNAS", 5).checkBox().editable()});
        grid.setFooterText(QStringLiteral("KodeBrg"), QStringLiteral("TOTAL"));
        grid.setFooterSum(QStringLiteral("Jml"));
        grid.setFooterSum(QStringLiteral("Harga"));
        grid.resize(700, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Opens the cell's editor and returns its line edit, or null when none was opened. A cell with
    // a drop-down needs its own lookup, so callers there ignore the result.
    QLineEdit *startEditing(int row, int column)
    {
        const QModelIndex index = grid.model()->index(row, column);
        // The editor of the previous cell goes at the next event loop turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid.view()->setFocus();
        // The cell is made current before it is edited, as it would be for a user.
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        // The search takes the first line edit under the viewport. An editor left over from an
        // earlier cell could be found instead, which is why pending deletions were carried out
        // above.
        return grid.view()->viewport()->findChild<QLineEdit *>();
    }

    db::MemTable lines;
    ui::DbGrid grid;
};

TEST_F(DbGridTableTest, FooterTotalsFollowTheTable)
{
    // 1500 + 2500.5 + 100 + 0: the display rounds the half away from zero.
    EXPECT_EQ(grid.footerText(QStringLiteral("Harga")), QStringLiteral("4.101"));
    // 2 + 1 + 3 + 0.5 = 6.5, shown in the column's format with a decimal comma.
    EXPECT_EQ(grid.footerText(QStringLiteral("Jml")), QStringLiteral("6,50"));
    EXPECT_EQ(grid.footerText(QStringLiteral("KodeBrg")), QStringLiteral("TOTAL"));
    // A column given neither a text nor a sum has an empty footer.
    EXPECT_EQ(grid.footerText(QStringLiteral("Aktif")), QString());

    lines.moveTo(2);
    lines.edit();
    lines.field(QStringLiteral("Harga")).setValue(Currency::fromInteger(1000000));
    lines.post();
    // Row C went from 100 to 1000000: 1500 + 2500.5 + 1000000 = 1004000.5, rounded up in the
    // display.
    EXPECT_EQ(grid.footerText(QStringLiteral("Harga")), QStringLiteral("1.004.001"));

    lines.append();
    lines.field(QStringLiteral("Jml")).setValue(10.0);
    lines.field(QStringLiteral("Harga")).setValue(Currency::fromInteger(-4001));
    lines.post();
    EXPECT_EQ(grid.model()->rowCount(), lines.recordCount());
    // The exact sum is 1004000.5 - 4001 = 999999.5, shown as 1.000.000. Adding up the shown values
    // would drift; the footer rounds once, at the end.
    EXPECT_EQ(grid.footerText(QStringLiteral("Harga")), QStringLiteral("1.000.000"));
    EXPECT_EQ(grid.footerText(QStringLiteral("Jml")), QStringLiteral("16,50"));

    lines.moveTo(0);
    lines.remove();
    // Row A with its 1500 is gone: 999999.5 - 1500 = 998499.5.
    EXPECT_EQ(grid.footerText(QStringLiteral("Harga")), QStringLiteral("998.500"));
    lines.clear();
    // A sum over no rows shows 0 and not an empty text.
    EXPECT_EQ(grid.footerText(QStringLiteral("Harga")), QStringLiteral("0"));
}

TEST_F(DbGridTableTest, EditedCellsWriteTheTable)
{
    struct Case {
        int row;
        int column;
        const char *typed;
        const char *field;
        QVariant stored;
        const char *shown;
    };
    // Typed text follows the Indonesian style: in "1.234,5" the dot groups thousands and the comma
    // starts the decimals, so the raw value is 12345000. The table keeps 1234.5 while the cell
    // shows 1.235. Emptied text stores null.
    const Case cases[] = {
        {1, 2, "3000", "Harga", QVariant::fromValue(Currency::fromInteger(3000)), "3.000"},
        {0, 2, "1.234,5", "Harga", QVariant::fromValue(Currency::fromRaw(12345000)), "1.235"},
        {2, 1, "2,25", "Jml", QVariant(2.25), "2,25"},
        {3, 1, "", "Jml", QVariant(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit *editor = startEditing(c.row, c.column);
        ASSERT_NE(editor, nullptr);
        // The old text is removed first, so that the cell receives exactly what is typed.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits an editor's value at the next turn of the event loop.
        QCoreApplication::processEvents();
        const int field = lines.fieldIndex(QString::fromUtf8(c.field));
        EXPECT_EQ(db::values::compare(lines.cell(c.row, field), c.stored), 0)
            << lines.cell(c.row, field).toString().toStdString();
        // Null is checked on its own: a cleared quantity has to be null, not zero.
        EXPECT_EQ(lines.cell(c.row, field).isNull(), c.stored.isNull());
        EXPECT_EQ(grid.model()->index(c.row, c.column).data().toString(), QString::fromUtf8(c.shown));
        // Each edited cell is posted at once, so the table is not left in its editing state.
        EXPECT_EQ(lines.state(), db::Dataset::State::Browse);
    }
    // 1234.5 + 3000 + 100 + 0 = 4334.5, which shows that the sum uses the stored 1234.5.
    EXPECT_EQ(grid.footerText(QStringLiteral("Harga")), QStringLiteral("4.335"));

    // A value that is no number is refused and reported; the table keeps its value.
    QStringList failures;
    QObject::connect(&grid, &ui::DbGrid::failed, [&](const QString &m) { failures << m; });
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(1, 2), QStringLiteral("tiga")));
    EXPECT_EQ(lines.cell(1, 2).value<Currency>(), Currency::fromInteger(3000));
    // One refusal gives one message; a second report of the same fault would fail here.
    EXPECT_EQ(failures.size(), 1);
    // An amount keeps four decimals: a fifth is refused, not rounded away.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(1, 2), QStringLiteral("1,00005")));
    EXPECT_EQ(lines.cell(1, 2).value<Currency>(), Currency::fromInteger(3000));
    // The message names the column by its title in one line, though the header breaks that title
    // at the slash.
    EXPECT_EQ(failures.last(), QStringLiteral("HARGA / SATUAN 1,00005 Lebih Dari 4 Desimal ..!"));
    // Four decimals still fit: 1.0001 is 10001 ten-thousandths.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(1, 2), QStringLiteral("1,0001")));
    EXPECT_EQ(lines.cell(1, 2).value<Currency>(), Currency::fromRaw(10001));
    // The key column was not declared editable.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
}

// A drop-down of rows shows captions and writes values; a narrowing one
// takes typed text, offers the captions containing it and writes the row
// whose caption or value the text is.
// Every key typed reaches the cell, however the cell was reached: a click on
// the current cell (which opens it only after a double-click's time), a click
// on another cell, the arrow keys.
TEST_F(DbGridTableTest, EveryKeyTypedReachesTheCellHoweverItWasReached)
{
    enum class Reach { ClickTheCurrentCell, ClickAnotherCell, ArrowKey };
    struct Case {
        Reach reach;
        int row;
        const char *typed;
        qint64 stored;
    };
    // Repeated digits make a lost or doubled key visible in the stored number. Row 1 is used
    // twice: 75 must replace the 250 typed before it, not be added to its end.
    const Case cases[] = {
        {Reach::ClickTheCurrentCell, 0, "1000000", 1000000},
        {Reach::ClickAnotherCell, 2, "111001", 111001},
        {Reach::ArrowKey, 1, "250", 250},
        {Reach::ClickTheCurrentCell, 1, "75", 75},
    };
    QTableView *view = grid.view();
    const auto at = [&](int row, int column) { return grid.model()->index(row, column); };
    // The keys go to the application's focus widget, and there is none unless a window of the
    // application is active.
    grid.activateWindow();
    view->setFocus();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        switch (c.reach) {
        // The cell is already current when it is clicked, the case in which a click may also start
        // editing after a delay.
        case Reach::ClickTheCurrentCell:
            view->setCurrentIndex(at(c.row, 2));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at(c.row, 2)).center());
            break;
        // The cursor is first parked on another cell, so that this click has to move it.
        case Reach::ClickAnotherCell:
            view->setCurrentIndex(at(0, 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at(c.row, 2)).center());
            break;
        // Starts one column to the left, so that a single Right arrives at the price.
        case Reach::ArrowKey:
            view->setCurrentIndex(at(c.row, 1));
            QTest::keyClick(view, Qt::Key_Right);
            break;
        }
        // Without this check keys could go into a wrong cell and the fault would look like a
        // typing error.
        ASSERT_EQ(view->currentIndex(), at(c.row, 2));
        // No edit() call comes before this. The first key has to open the editor and also be kept
        // as its first character.
        typeKeys(QString::fromLatin1(c.typed));
        // By now the focus is in the editor, so Return goes there and commits the value.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(lines.cell(c.row, 2).value<Currency>(), Currency::fromInteger(c.stored));
    }
}

TEST_F(DbGridTableTest, AColumnEditableWhenItsRuleAllowsTheRow)
{
    // The price is typed on item C's line only.
    grid.setColumns({{"KodeBrg", "KODE", 8},
                     ui::Column("Harga", "HARGA", 12, "#,##0").editableWhen([&](int row) {
                         return lines.cell(row, lines.fieldIndex(QStringLiteral("KodeBrg"))).toString() == u"C"_qs;
                     })});
    // The rule is asked per row and governs two things: the flag that lets an editor open and the
    // write through setData(). Row 2 holds item C and is the one that accepts 777.
    for (int row = 0; row < 4; ++row) {
        const QModelIndex price = grid.model()->index(row, 1);
        EXPECT_EQ(bool(price.flags() & Qt::ItemIsEditable), row == 2) << row;
        EXPECT_EQ(grid.model()->setData(price, u"777"_qs, Qt::EditRole), row == 2) << row;
    }
    EXPECT_EQ(grid.model()->index(2, 1).data().toString(), u"777"_qs);
    // The refused write left the 1500 of row 0 as it was.
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), u"1.500"_qs);
}

TEST_F(DbGridTableTest, ChoiceRowsWriteTheChosenRowsValue)
{
    // Each choice pairs the value to store with the caption to show. Two captions contain "Andi",
    // so that text alone cannot single out a row.
    const std::vector<ui::Column::Choice> rows{{u"A"_s, u"A | Filter Oli | Andi"_s},
                                               {u"B"_s, u"B | Kampas Rem | Budi"_s},
                                               {u"C"_s, u"C | Lampu | Andi"_s}};
    // The last argument makes the first drop-down a narrowing one with an editable text. The
    // second column leaves it out and gets a plain list.
    grid.setColumns({ui::Column("KodeBrg", "KODE", 8).editable().choiceRows([&] { return rows; }, true),
                     ui::Column("Aktif", "AKTIF", 5).editable().choiceRows([] {
                         return std::vector<ui::Column::Choice>{{u"Y"_s, u"Ya, aktif"_s}, {u"N"_s, u"Tidak"_s}};
                     })});
    // All cases edit the same cell one after the other, so each begins with what the one before
    // stored: A stays A, then C, then B, B again, and at last empty. Text that is no row's value
    // or caption leaves the cell alone; empty text clears it.
    const struct {
        const char *typed;
        int offered;
        const char *stored;
    } cases[] = {
        {"andi", 2, "A"},            // two captions hold it; no row is it: unchanged
        {"c | lampu | andi", 1, "C"}, // a caption, in any case
        {"b", 1, "B"},               // a value (offered: the caption holding "b")
        {"x'%", 0, "B"},             // nothing
        {"", 3, ""},                 // empties the cell
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        startEditing(0, 0);
        // The drop-down is found by its object name, as the viewport may hold other widgets.
        auto *box = grid.view()->viewport()->findChild<QComboBox *>(u"choiceRows"_s);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEditable());
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), QString::fromUtf8(c.typed));
        // The completer is given the text directly, so the count below is for the whole text
        // typed.
        box->completer()->setCompletionPrefix(box->lineEdit()->text());
        // The number of rows offered is not checked for the empty text.
        if (*c.typed) {
            EXPECT_EQ(box->completer()->completionCount(), c.offered);
        }
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(lines.cell(0, 0).toString(), QString::fromUtf8(c.stored));
    }

    // a plain one: the caption shown, the value written
    startEditing(1, 1);
    auto *box = grid.view()->viewport()->findChild<QComboBox *>(u"choiceRows"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    // Row 1 stores "N", and the box shows the caption that goes with it.
    EXPECT_EQ(box->currentText(), u"Tidak"_s);
    box->setCurrentIndex(0);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    // What is written is the value "Y", not the caption. Aktif is the second column of this grid
    // but not the table's second field, hence the lookup by name.
    EXPECT_EQ(lines.cell(1, lines.fieldIndex(u"Aktif"_s)).toString(), u"Y"_s);
}

// A column taken when its text is long enough: typing reaches the rule and
// the cell is written without Enter, the grid on the next column; a text the
// table refuses stays in the cell, the grid where it was, until the user
// changes it.
TEST_F(DbGridTableTest, ATakenWhenColumnWritesWithoutEnterAndMovesOn)
{
    // Plays the part of a form's rule: it throws for one code, and the throw makes the table
    // refuse the post.
    lines.beforePost = [](db::MemTable &t) {
        if (t.field(QStringLiteral("KodeBrg")).asString() == QStringLiteral("XXXX"))
            throw std::runtime_error("Kode tidak ada");
    };
    // Text is taken from the fourth character on. "ABC" therefore stays in the editor, "ABCD" is
    // written and the cursor moves on, and "XXXX" is long enough to be tried but is refused by the
    // table.
    grid.setColumns({ui::Column("KodeBrg", "KODE", 8).editable().takenWhen([](const QString &text) {
                         return text.size() > 3;
                     }),
                     ui::Column("Jml", "JUMLAH", 8, "#,##0.00").editable()});
    QStringList failures;
    QObject::connect(&grid, &ui::DbGrid::failed, [&](const QString &m) { failures << m; });
    const struct {
        const char *typed;
        const char *stored;
        int column; // of the current cell afterwards
        bool refused;
    } cases[] = {{"ABC", "A", 0, false}, {"ABCD", "ABCD", 1, false}, {"XXXX", "A", 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from code A again. This post is accepted, and the messages are cleared
        // after it so that the count belongs to the typing alone.
        lines.moveTo(0);
        lines.edit();
        lines.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("A"));
        lines.post();
        failures.clear();
        grid.view()->setCurrentIndex(grid.model()->index(1, 0)); // the editor left open goes
        QLineEdit *editor = startEditing(0, 0);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        // No Return is sent here; whatever has been written was written because the rule took the
        // text.
        QCoreApplication::processEvents();
        EXPECT_EQ(lines.cell(0, 0).toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(grid.view()->currentIndex().column(), c.column);
        EXPECT_EQ(failures.size(), c.refused ? 1 : 0);
        if (c.column == 0) {
            // Still editing the code: the text typed is kept for correction.
            QCoreApplication::processEvents();
            // The editor has to be open still, with the typed text in it.
            auto *open = grid.view()->viewport()->findChild<QLineEdit *>();
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->text(), QString::fromUtf8(c.typed));
            // A key that types nothing leaves a refused text waiting for the user.
            QTest::keyClick(open, Qt::Key_End);
            QCoreApplication::processEvents();
            EXPECT_EQ(failures.size(), c.refused ? 1 : 0);
            // Leaves the editor without writing, so that the next case finds the table unchanged.
            QTest::keyClick(open, Qt::Key_Escape);
        }
    }
}

TEST_F(DbGridTableTest, RefusedPostIsReportedAndTheRowKept)
{
    // Any negative quantity makes the post fail with this text.
    lines.beforePost = [](db::MemTable &t) {
        if (t.field(QStringLiteral("Jml")).asFloat() < 0)
            throw std::runtime_error("Jumlah tidak boleh minus");
    };
    QStringList failures;
    QObject::connect(&grid, &ui::DbGrid::failed, [&](const QString &m) { failures << m; });
    // The write is tried through the model, as an editor would do it. The exception does not get
    // out: the call returns false, the exception's text comes as one message, the old quantity of
    // 2 remains and the table is no longer editing.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("-1")));
    EXPECT_EQ(failures, QStringList{u"Jumlah tidak boleh minus"_qs});
    EXPECT_EQ(lines.cell(0, 1).toDouble(), 2.0);
    EXPECT_EQ(lines.state(), db::Dataset::State::Browse);
}

// A row being inserted shows where it will stand before it is posted, and
// takes what is typed into it; leaving it posts it, or drops it when nothing
// was typed; a refused post keeps the grid on it.
TEST_F(DbGridTableTest, ARowBeingInsertedShowsUntilItIsLeft)
{
    // Reads the codes again at every call, so later checks see the rows of that moment.
    const auto codes = [this] { return columnTexts(grid, 0); };
    QTableView *view = grid.view();
    lines.moveTo(1);
    // Inserting at row 1 opens a place between A and B. The grid shows it at once as an empty row
    // and puts its cursor there.
    lines.insert();
    EXPECT_EQ(codes(), (QStringList{u"A"_s, u""_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(view->currentIndex().row(), 1);
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 1), u"5"_s));
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), u"5,00"_s);
    // Writing into a row that is being inserted does not post it. The table still counts four
    // records while the grid shows five rows.
    EXPECT_EQ(lines.state(), db::Dataset::State::Insert);
    EXPECT_EQ(lines.recordCount(), 4);

    // With the new row in place, row 3 is item C. Leaving the new row posts it, and the cursor
    // still has to arrive on C.
    view->setCurrentIndex(grid.model()->index(3, 1));
    EXPECT_EQ(lines.state(), db::Dataset::State::Browse);
    EXPECT_EQ(lines.cell(1, 1).toDouble(), 5.0);
    EXPECT_EQ(lines.field(u"KodeBrg"_s).asString(), u"C"_s);
    // 6.5 + 5 = 11.5: the row counts in the sum once it is posted.
    EXPECT_EQ(grid.footerText(u"Jml"_s), u"11,50"_s);

    lines.append();
    // Five posted rows and the empty one being added.
    EXPECT_EQ(grid.model()->rowCount(), 6);
    EXPECT_EQ(view->currentIndex().row(), 5);
    // Nothing was typed into the appended row, so leaving it drops it and the codes are the five
    // from before.
    view->setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(codes(), (QStringList{u"A"_s, u""_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(lines.recNo(), 0);

    lines.beforePost = [](db::MemTable &t) {
        if (t.field(u"Jml"_s).asFloat() < 0)
            throw std::runtime_error("Jumlah tidak boleh minus");
    };
    QStringList failures;
    QObject::connect(&grid, &ui::DbGrid::failed, [&](const QString &m) { failures << m; });
    lines.append();
    // The write itself succeeds, because the rule runs when the row is posted and not when a cell
    // is filled.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(5, 1), u"-1"_s));
    view->setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(failures, QStringList{u"Jumlah tidak boleh minus"_s});
    EXPECT_EQ(lines.state(), db::Dataset::State::Insert);
    // The move to row 0 was undone: the post failed, so the cursor is back on the new row, which
    // is still being inserted and can be corrected.
    EXPECT_EQ(view->currentIndex().row(), 5);
    // Cancelling is the way out of a refused row; the grid is back to its five posted ones.
    lines.cancel();
    EXPECT_EQ(grid.model()->rowCount(), 5);
}

TEST_F(DbGridTableTest, AChangedRowIsHandedOverWhenLeftAndARefusalGoesBackToIt)
{
    std::vector<int> handed;
    bool accept = false;
    // The callback records the row handed to it and answers with the flag above, so that the test
    // can switch from refusing to accepting while it runs.
    auto *rows = new ui::RowLeave(&grid, [&](int row) {
        handed.push_back(row);
        return accept;
    });
    // Moving over unchanged rows hands nothing over, nor does a row the
    // form adds and posts at once.
    lines.moveTo(1);
    lines.moveTo(0);
    lines.append();
    lines.post();
    // -1 means that no changed row is waiting.
    EXPECT_EQ(rows->changedRow(), -1);
    // Takes the added row away again, so the steps below work on the original four.
    lines.remove();
    lines.moveTo(0);
    EXPECT_TRUE(handed.empty());

    // A typed cell changes row 0; moving off it hands it over, and the refusal
    // brings the grid back to it.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 1), u"7"_s));
    EXPECT_EQ(rows->changedRow(), 0);
    grid.view()->setCurrentIndex(grid.model()->index(2, 1));
    // The row handed over is the one left, not the one moved to.
    EXPECT_EQ(handed, std::vector<int>{0});
    QCoreApplication::processEvents();
    EXPECT_EQ(lines.recNo(), 0);
    // A refused row stays marked as changed, so the next attempt to leave it hands it over again.
    EXPECT_EQ(rows->changedRow(), 0);

    // Taken: the row is no longer changed, and a further move hands nothing.
    accept = true;
    lines.moveTo(3);
    // The second entry is the same row 0, this time accepted.
    EXPECT_EQ(handed, (std::vector<int>{0, 0}));
    EXPECT_EQ(rows->changedRow(), -1);
    lines.moveTo(1);
    EXPECT_EQ(handed.size(), 2u);

    // A value the form sets counts as a change; leaveChangedRow hands it at once.
    lines.edit();
    lines.field(u"Jml"_s).setValue(9.0);
    lines.post();
    EXPECT_EQ(rows->changedRow(), 1);
    // Hands the row over while the cursor stays on it, and reports that it was accepted.
    EXPECT_TRUE(rows->leaveChangedRow());
    EXPECT_EQ(handed, (std::vector<int>{0, 0, 1}));
    // With nothing changed the answer is also true, and the callback is not called: the count
    // stays at three.
    EXPECT_TRUE(rows->leaveChangedRow());
    EXPECT_EQ(handed.size(), 3u);

    // What a reload sets, and the moves it makes, are no change: nothing is
    // handed over, then or after.
    lines.moveTo(2);
    rows->reload([&] {
        lines.edit();
        lines.field(u"Jml"_s).setValue(11.0);
        lines.post();
        lines.moveTo(0);
    });
    // The reload changed row 2 and moved off it. Either would count outside the reload, but
    // neither leaves a mark.
    EXPECT_EQ(rows->changedRow(), -1);
    lines.moveTo(3);
    EXPECT_EQ(handed.size(), 3u);
}

TEST_F(DbGridTableTest, TickColumnsShowAndWriteTheirFlags)
{
    // The box is read through the check state role. Column 3 rests on a text flag and column 4 on
    // an integer, and both must give the same two states.
    const auto state = [&](int row, int column) { return grid.model()->index(row, column).data(Qt::CheckStateRole); };
    EXPECT_EQ(state(0, 3), Qt::Checked);
    EXPECT_EQ(state(1, 3), Qt::Unchecked);
    EXPECT_EQ(state(0, 4), Qt::Checked);
    EXPECT_EQ(state(1, 4), Qt::Unchecked);
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), QString()); // no "Y" beside the box

    // Space toggles the box of the current cell: a text flag gets "Y"/"N", a number 1/0.
    grid.view()->setFocus();
    grid.view()->setCurrentIndex(grid.model()->index(1, 3));
    // Row 1 starts at "N", so the first Space writes "Y" and the second brings "N" back.
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_EQ(lines.cell(1, 3).toString(), QStringLiteral("Y"));
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_EQ(lines.cell(1, 3).toString(), QStringLiteral("N"));
    grid.view()->setCurrentIndex(grid.model()->index(0, 4));
    QTest::keyClick(grid.view(), Qt::Key_Space);
    // Unticking a number writes a real 0; the next check makes sure that it is not null.
    EXPECT_EQ(lines.cell(0, 4).toLongLong(), 0);
    EXPECT_FALSE(lines.cell(0, 4).isNull());
}

TEST_F(DbGridTableTest, RowRuleAndAlternateColourArePainted)
{
    // The number holds blue in its high byte and red in its low byte. 0xB3FFFF therefore has red
    // FF, green FF and blue B3, a light yellow.
    const QColor inactive = ui::colorFromBgr(0xB3FFFF);
    const QColor alternate = ui::colorFromBgr(0xDDFFDD);
    EXPECT_EQ(inactive, QColor(0xFF, 0xFF, 0xB3));
    EXPECT_EQ(ui::colorFromBgr(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(ui::colorFromBgr(0xFF0000), QColor(Qt::blue));

    grid.setAlternateRowColor(alternate);
    // The rule is asked with the dataset and a row number and looks at that row's data, not at the
    // cursor. Of the four rows only B, in row 1, has the flag "N".
    grid.setRowStyle([](const db::Dataset &ds, int row) {
        ui::RowStyle style;
        if (ds.cell(row, ds.fieldIndex(QStringLiteral("Aktif"))).toString() == u"N") {
            style.background = ui::colorFromBgr(0xB3FFFF);
            style.selectedForeground = Qt::red;
        }
        return style;
    });
    EXPECT_EQ(grid.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), inactive);
    // A row the rule leaves alone has no background of its own in the model.
    EXPECT_FALSE(grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());

    // The cursor goes to row 0, since the selection's colour would cover the row colours. The
    // pixels below are taken from rows 1 to 3.
    lines.moveTo(0);
    QApplication::processEvents();
    const QImage shot = grid.view()->viewport()->grab().toImage();
    // The amount column is right-aligned: its left edge is background only.
    const auto pixel = [&](int row) {
        // The sample lies three pixels inside the cell at half its height, clear of the grid line
        // and of the number at the right.
        const QRect cell = grid.view()->visualRect(grid.model()->index(row, 2));
        return QColor(shot.pixel(cell.left() + 3, cell.center().y()));
    };
    EXPECT_EQ(pixel(1), inactive);  // the rule wins over the alternate colour
    EXPECT_EQ(pixel(3), alternate); // every other row
    // Rows 1 and 3 are the alternate ones, so row 2 keeps the normal background.
    EXPECT_NE(pixel(2), alternate);
}

TEST_F(DbGridTableTest, CursorOfTableAndViewMoveTogether)
{
    lines.moveTo(2);
    // From the table to the view; the next steps go from the view to the table, by key and by a
    // set index.
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Up);
    EXPECT_EQ(lines.recNo(), 1);
    grid.view()->setCurrentIndex(grid.model()->index(3, 1));
    EXPECT_EQ(lines.recNo(), 3);
    // Sorting a memory table by a title reorders it in memory.
    grid.setTitleSorting(true);
    clickTitle(grid, 2);
    // Ascending by amount: D 0, C 100, A 1500, B 2500.5. The second click gives the exact reverse.
    EXPECT_EQ(columnTexts(grid, 0), (QStringList{u"D"_qs, u"C"_qs, u"A"_qs, u"B"_qs}));
    clickTitle(grid, 2);
    EXPECT_EQ(columnTexts(grid, 0), (QStringList{u"B"_qs, u"A"_qs, u"C"_qs, u"D"_qs}));
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(DbGridTableTest, TitlesAndColumnsFromTheDeclaration)
{
    // A slash in a declared title breaks it into two lines, and the spaces around it go.
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("HARGA\nSATUAN"));
    const int charWidth = grid.view()->fontMetrics().averageCharWidth();
    // The declared width counts average characters of the view's font.
    EXPECT_GE(grid.view()->columnWidth(2), 12 * charWidth);
    EXPECT_LT(grid.view()->columnWidth(0), 12 * charWidth);
    const auto align = [&](int column) {
        // The mask drops the vertical part of the alignment, which is not at issue here.
        return grid.model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignLeft);
    EXPECT_EQ(align(2), Qt::AlignRight);
    // The three ways a title breaks its line.
    for (const auto &[title, titleParts] : std::vector<std::pair<QString, QStringList>>{
             {u"Saldo~Awal"_s, {u"Saldo"_s, u"Awal"_s}},
             {u"Kode|Customer"_s, {u"Kode"_s, u"Customer"_s}},
             {u"Stock+ / Jml PO"_s, {u"Stock+"_s, u"Jml PO"_s}},
             {u"KODE"_s, {u"KODE"_s}}})
        EXPECT_EQ(ui::titleLines(title), titleParts) << title.toStdString();
    // A value or title wider than the declared width widens its column; a
    // narrower one leaves the declared width.
    const int declared = grid.view()->columnWidth(1);
    lines.moveTo(1);
    lines.edit();
    // Row 1 gets a quantity of twelve digits, far wider than the eight characters declared.
    lines.field(QStringLiteral("Jml")).setValue(123456789012.0);
    lines.post();
    const QFontMetrics metrics(grid.view()->font());
    // Strictly greater, as the cell needs some space around its text.
    EXPECT_GT(grid.view()->columnWidth(1), metrics.horizontalAdvance(u"123.456.789.012,00"_s));
    EXPECT_GT(grid.view()->columnWidth(1), declared);
    // The title is much longer than the two characters declared, and the header's own font decides
    // how much room it needs.
    grid.setColumns({{"KodeBrg", "KODE BARANG PANJANG", 2}});
    EXPECT_GT(grid.view()->columnWidth(0), QFontMetrics(grid.view()->horizontalHeader()->font())
                                               .horizontalAdvance(u"KODE BARANG PANJANG"_s));
    grid.setColumns({{"KodeBrg", "KODE", 8}});
    // With the short codes back, the column has its declared width again: eight average characters
    // plus 10 pixels.
    EXPECT_EQ(grid.view()->columnWidth(0), 8 * charWidth + 10);
    // A bold row is measured in bold.
    lines.edit();
    lines.field(QStringLiteral("KodeBrg")).setValue(u"WWWWWWWWWWWWWWWW"_s);
    lines.post();
    // The style makes row 1 bold after its long code was stored, so the column has to be measured
    // anew when the row style changes.
    grid.setRowStyle([](const db::Dataset &, int row) {
        ui::RowStyle style;
        style.bold = row == 1;
        return style;
    });
    QFont bold = grid.view()->font();
    bold.setBold(true);
    EXPECT_GE(grid.view()->columnWidth(0), QFontMetrics(bold).horizontalAdvance(u"WWWWWWWWWWWWWWWW"_s) + 12);

    // Without a declaration every field shows under its own name.
    ui::DbGrid plain;
    // A second grid on the same table. It is local to the test and so gone before the table is.
    plain.setDataset(&lines);
    ASSERT_EQ(plain.model()->columnCount(), lines.fieldCount());
    EXPECT_EQ(plain.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Aktif"));
    // Without a format the amount has a decimal comma, but no grouping and no fixed number of
    // decimals.
    EXPECT_EQ(plain.model()->index(1, 2).data().toString(), QStringLiteral("2500,5"));
}

// A form refills its lines grid after every save; the widths the user gave
// the columns stay through it, empty or not, and a wider value still widens
// its column.
TEST_F(DbGridTableTest, ARefilledGridKeepsTheUsersColumnWidthsAndWidensForWiderValues)
{
    QHeaderView *titles = grid.view()->horizontalHeader();
    // The last pixel of the first title, where the header takes a press as the start of a resize.
    // The drag then makes column 0 wider by 40 pixels.
    const QPoint border(titles->sectionViewportPosition(1) - 1, titles->height() / 2);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(titles->viewport(), border + QPoint(40, 0));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, border + QPoint(40, 0));
    const int kode = grid.view()->columnWidth(0);
    const int jml = grid.view()->columnWidth(1);
    // The declared width is 8 characters plus 10 pixels. A drag that missed the border would leave
    // it so, and the checks below would then say nothing about a user's width.
    ASSERT_GT(kode, 8 * grid.view()->fontMetrics().averageCharWidth() + 30);
    const auto refill = [this](std::initializer_list<double> quantities) {
        // Kept to the end of the function, so that the grid does not follow every single row while
        // the table is cleared and filled.
        const auto quiet = lines.quietObservers();
        lines.clear();
        for (const double q : quantities) {
            lines.append();
            lines.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("A"));
            lines.field(QStringLiteral("Jml")).setValue(q);
            lines.post();
        }
        lines.first();
    };
    // An empty refill must not take the widths back to the declared ones, although there is no
    // value left to measure.
    refill({});
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.view()->columnWidth(0), kode);
    EXPECT_EQ(grid.view()->columnWidth(1), jml);
    refill({1, 2});
    EXPECT_EQ(grid.view()->columnWidth(0), kode);
    EXPECT_EQ(grid.view()->columnWidth(1), jml);
    // The wide number widens its own column, while the width the user gave column 0 stays.
    refill({123456789012.0});
    EXPECT_EQ(grid.view()->columnWidth(0), kode);
    EXPECT_GT(grid.view()->columnWidth(1),
              QFontMetrics(grid.view()->font()).horizontalAdvance(u"123.456.789.012,00"_s));
}

// The title row is as tall as its tallest title, in the titles' font, after
// every change of titles or font.
TEST_F(DbGridTableTest, TheTitleRowFollowsItsTitlesAndFont)
{
    QHeaderView *titles = grid.view()->horizontalHeader();
    grid.setColumns({{"KodeBrg", "KODE", 8}, {"Jml", "JUMLAH", 8}});
    // The size hint is compared rather than a fixed number, since the height depends on the font
    // in use.
    const int oneLine = titles->sizeHint().height();
    grid.setColumns({{"KodeBrg", "KODE", 8}, {"Jml", "JUMLAH~BARANG", 8}});
    const int twoLines = titles->sizeHint().height();
    EXPECT_GT(twoLines, oneLine);
    grid.setColumns({{"KodeBrg", "KODE", 8}, {"Jml", "JUMLAH", 8}});
    // The height has to shrink again when the two-line title goes, not only grow.
    EXPECT_EQ(titles->sizeHint().height(), oneLine);
    QFont large = titles->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    // The font changes on the header alone, with the titles as they are; the height has to follow
    // without new columns.
    titles->setFont(large);
    EXPECT_GT(titles->sizeHint().height(), oneLine);
}

// ------------------------------------------------------------ group captions

// The span of title sections first..last of `header`, in the grid's coordinates.
std::pair<int, int> sectionSpan(const ui::DbGrid &grid, const QHeaderView *header, int first, int last)
{
    // The overlay and the main view have headers of their own, so positions are mapped to the grid
    // before they can be compared with a caption.
    const auto at = [&](int c) {
        return header->viewport()->mapTo(&grid, QPoint(header->sectionViewportPosition(c), 0)).x();
    };
    // The second number lies just past the last pixel of the span.
    return {at(first), at(last) + header->sectionSize(last)};
}

std::pair<int, int> captionSpan(const ui::DbGrid &grid, int column)
{
    const QRect r = grid.groupCaptionRect(column);
    // Left plus width, because QRect::right() is one pixel less and would not match sectionSpan().
    return {r.left(), r.left() + r.width()};
}

TEST_F(DbGridTableTest, GroupCaptionsSpanTheirColumnsAsTheyMove)
{
    // Without groups there is no caption row: the titles start at the top.
    EXPECT_EQ(grid.view()->y(), 0);
    EXPECT_TRUE(grid.groupCaptionRect(1).isEmpty());

    // NILAI covers columns 1 and 2, STATUS covers column 3, and the first and last columns have no
    // group.
    grid.setColumns({{"KodeBrg", "KODE", 8},
                     ui::Column("Jml", "JUMLAH", 8, "#,##0.00").grouped(u"NILAI"_s),
                     ui::Column("Harga", "HARGA / SATUAN", 12, "#,##0").grouped(u"NILAI"_s),
                     ui::Column("Aktif", "AKTIF", 5).grouped(u"STATUS"_s),
                     ui::Column("Lunas", "LUNAS", 5)});
    // Narrower than the columns together, so that there is something to scroll later.
    grid.resize(220, 300);
    QCoreApplication::processEvents();
    QHeaderView *header = grid.view()->horizontalHeader();
    const QRect nilai = grid.groupCaptionRect(1);
    ASSERT_FALSE(nilai.isEmpty());
    EXPECT_GT(grid.view()->y(), 0);
    // The captions lie above the view, which has moved down to make room for them.
    EXPECT_LE(nilai.bottom(), grid.view()->y());
    // Each column of a group reports the same cell, the one that spans the whole group.
    EXPECT_EQ(grid.groupCaptionRect(2), nilai);
    EXPECT_EQ(captionSpan(grid, 1), sectionSpan(grid, header, 1, 2));
    // A neighbouring group is a cell of its own; ungrouped columns have none.
    EXPECT_EQ(captionSpan(grid, 3), sectionSpan(grid, header, 3, 3));
    EXPECT_TRUE(grid.groupCaptionRect(0).isEmpty());
    EXPECT_TRUE(grid.groupCaptionRect(4).isEmpty());

    // Widening the second column of NILAI stretches that caption and pushes STATUS to the right,
    // without any call to the grid itself.
    grid.view()->setColumnWidth(2, 150);
    EXPECT_EQ(captionSpan(grid, 1), sectionSpan(grid, header, 1, 2));
    EXPECT_EQ(captionSpan(grid, 3), sectionSpan(grid, header, 3, 3));

    const int before = grid.groupCaptionRect(3).left();
    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Makes sure the view did scroll, as the two comparisons after it would pass without any
    // movement.
    ASSERT_LT(grid.groupCaptionRect(3).left(), before);
    EXPECT_EQ(captionSpan(grid, 1), sectionSpan(grid, header, 1, 2));
    EXPECT_EQ(captionSpan(grid, 3), sectionSpan(grid, header, 3, 3));
}

TEST_F(DbGridTableTest, FrozenColumnsKeepTheirGroupCaptionWhileTheRestScrolls)
{
    grid.setColumns({ui::Column("KodeBrg", "KODE", 8).grouped(u"BARANG"_s),
                     ui::Column("Jml", "JUMLAH", 8, "#,##0.00").grouped(u"NILAI"_s),
                     ui::Column("Harga", "HARGA / SATUAN", 12, "#,##0").grouped(u"NILAI"_s),
                     ui::Column("Aktif", "AKTIF", 5),
                     ui::Column("Lunas", "LUNAS", 5)});
    // The border falls inside NILAI: Jml is frozen and Harga scrolls.
    grid.setFrozenColumns(2);
    grid.resize(220, 300);
    QCoreApplication::processEvents();
    QTableView *overlay = nullptr;
    for (QTableView *v : grid.view()->findChildren<QTableView *>())
        overlay = v;
    ASSERT_NE(overlay, nullptr);
    const QRect barang = grid.groupCaptionRect(0);
    const QRect frozenNilai = grid.groupCaptionRect(1);
    // The group is cut at the frozen edge: one cell over the frozen part.
    EXPECT_EQ(captionSpan(grid, 1), sectionSpan(grid, overlay->horizontalHeader(), 1, 1));
    // The other part of the group is a cell of its own over the scrolling view, measured by the
    // main header.
    EXPECT_EQ(captionSpan(grid, 2), sectionSpan(grid, grid.view()->horizontalHeader(), 2, 2));

    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // A view that cannot scroll would leave the frozen captions in place for the wrong reason.
    ASSERT_GT(grid.view()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.groupCaptionRect(0), barang);
    EXPECT_EQ(grid.groupCaptionRect(1), frozenNilai);
    // The scrolling half of NILAI moves with its column while the frozen half stays.
    EXPECT_EQ(captionSpan(grid, 2), sectionSpan(grid, grid.view()->horizontalHeader(), 2, 2));
}

// ------------------------------------------------------------- display formats

struct FormatCase {
    QVariant value;
    // Given apart from the value, since the two may differ: the text "1500" is formatted as a
    // number in a String field, and a plain date in a DateTime field gets the time 00:00.
    FieldType type;
    const char *format;
    const char *expected;
};

class FormatValue : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValue, ShowsValuesTheIndonesianWay)
{
    // Each case is a test of its own, so one wrong format does not hide the others.
    const FormatCase &c = GetParam();
    EXPECT_EQ(ui::formatValue(c.value, c.type, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
}

// Amounts are raw ten-thousandths: 15005000 is 1500.5 and rounds to 1.501, and -40 is -0.004,
// which rounds to "0,00" without a minus sign. Five zeros in a format still show no more than the
// four decimals an amount has. In date formats "mm" is the month, but minutes after "hh:", the
// same as "nn". Null, "0000-00-00" and 30 December 1899 all show as empty text.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatValue,
    ::testing::Values(
        FormatCase{QVariant::fromValue(Currency::fromRaw(12345678912)), FieldType::Currency, "#,##0.00", "1.234.567,89"},
        FormatCase{QVariant::fromValue(Currency::fromRaw(15005000)), FieldType::Currency, "#,##0", "1.501"},
        FormatCase{QVariant::fromValue(Currency::fromInteger(-2500)), FieldType::Currency, "#,##0", "-2.500"},
        FormatCase{QVariant::fromValue(Currency::fromRaw(12345000)), FieldType::Currency, "0.00", "1234,50"},
        FormatCase{QVariant::fromValue(Currency::fromInteger(7)), FieldType::Currency, "Rp #,##0", "Rp 7"},
        FormatCase{QVariant(QStringLiteral("1500")), FieldType::String, "#,##0", "1.500"},
        FormatCase{QVariant(0.25), FieldType::Float, "", "0,25"},
        FormatCase{QVariant(1234567.5), FieldType::Float, "#,##0.00", "1.234.567,50"},
        FormatCase{QVariant(qint64(10)), FieldType::Integer, "", "10"},
        FormatCase{QVariant::fromValue(Currency::fromRaw(15005000)), FieldType::Currency, "", "1500,5"},
        FormatCase{QVariant(QDate(2024, 1, 31)), FieldType::Date, "dd/mm/yyyy", "31/01/2024"},
        FormatCase{QVariant(QDate(2024, 1, 31)), FieldType::Date, "", "31/01/2024"},
        FormatCase{QVariant(QDateTime(QDate(2024, 1, 31), QTime(8, 5))), FieldType::DateTime, "dd/mm/yyyy hh:nn", "31/01/2024 08:05"},
        FormatCase{QVariant(QDateTime(QDate(2024, 1, 31), QTime(8, 5))), FieldType::DateTime, "dd/mm/yyyy hh:mm", "31/01/2024 08:05"},
        FormatCase{QVariant(QDateTime(QDate(2024, 1, 31), QTime(8, 5, 9))), FieldType::DateTime, "", "31/01/2024 08:05:09"},
        FormatCase{QVariant(QStringLiteral("0000-00-00")), FieldType::Date, "dd/mm/yyyy", ""},
        FormatCase{QVariant(QDate(1899, 12, 30)), FieldType::Date, "dd/mm/yyyy", ""},
        FormatCase{QVariant(QDate(2024, 3, 5)), FieldType::Date, "d/m/yy", "5/3/24"},
        FormatCase{QVariant(QDate(2024, 12, 25)), FieldType::Date, "dd-mm-yyyy", "25-12-2024"},
        FormatCase{QVariant(QDate(2024, 3, 5)), FieldType::Date, "dd mmm yyyy", "05 Mar 2024"},
        FormatCase{QVariant(QDate(2024, 1, 31)), FieldType::DateTime, "dd/mm/yyyy hh:nn", "31/01/2024 00:00"},
        FormatCase{QVariant::fromValue(Currency::fromRaw(-40)), FieldType::Currency, "#,##0.00", "0,00"},
        FormatCase{QVariant::fromValue(Currency::fromRaw(-12345678)), FieldType::Currency, "Rp #,##0.0;(#)", "Rp -1.234,6"},
        FormatCase{QVariant::fromValue(Currency::fromInteger(1000000)), FieldType::Currency, "0", "1000000"},
        FormatCase{QVariant::fromValue(Currency::fromRaw(12345)), FieldType::Currency, "#,##0.00000", "1,2345"},
        FormatCase{QVariant(), FieldType::Currency, "#,##0", ""}));

} // namespace

namespace {

// Typing into an empty editable grid starts its first row, as the form's own
// key for a new row does, and the typed key is the cell's first character.
TEST(DbGridTyping, TypingIntoAnEmptyEditableGridStartsItsFirstRow)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    // The layout makes the grid a child of the form, which then deletes it.
    auto *grid = new ui::DbGrid;
    layout->addWidget(grid);
    db::MemTable lines;
    lines.addField(QStringLiteral("KodeBrg"), FieldType::String);
    lines.addField(QStringLiteral("Jml"), FieldType::Float);
    grid->setDataset(&lines);
    grid->setColumns({ui::Column("KodeBrg", "KODE", 10).editable(), ui::Column("Jml", "JUMLAH", 8, "#,##0.00").editable()});
    auto *keys = new ui::KeyBindings(&form);
    // The binding is limited to the grid's view. The row is posted at once, and its first cell
    // becomes current, ready to take the key that was typed.
    keys->bind(
        Qt::Key_Insert,
        [&] {
            lines.append();
            lines.post();
            grid->view()->setCurrentIndex(grid->model()->index(lines.recNo(), 0));
        },
        grid->view());
    form.resize(500, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    grid->view()->setFocus();
    // The point of the test is that there is no cell yet that could receive a key.
    ASSERT_EQ(grid->model()->rowCount(), 0);

    // The "S" has to start the row and also be the first character of its code. The following keys
    // go to the editor that has opened.
    typeKeys(QStringLiteral("SP-FLT01"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // One row for the whole word; a further row for a later key would fail here.
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.cell(0, 0).toString(), QStringLiteral("SP-FLT01"));
    // Carries out the pending deletion of the closed editor while the table and the form still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A form's queries are destroyed before Qt deletes its child widgets.
TEST(DbGridLifetime, ADatasetDestroyedBeforeItsGridLeavesTheGridEmpty)
{
    // Held by pointer and created outside the block, so that it outlives the table on purpose.
    auto grid = std::make_unique<ui::DbGrid>();
    {
        db::MemTable lines;
        lines.addField(QStringLiteral("KodeBrg"), FieldType::String);
        lines.addField(QStringLiteral("Jml"), FieldType::Float);
        lines.append();
        lines.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("A"));
        lines.field(QStringLiteral("Jml")).setValue(2);
        lines.post();
        grid->setDataset(&lines);
        // A footer sum gives the grid one more reason to read the table, and it must let go of
        // that too.
        grid->setFooterSum(QStringLiteral("Jml"));
        grid->show();
        EXPECT_EQ(grid->model()->rowCount(), 1);
    }
    // The grid has to notice the table's end by itself; nobody takes the dataset away from it.
    EXPECT_EQ(grid->dataset(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // Lets events that were queued for the shown grid run without a table, before the grid itself
    // is destroyed.
    QCoreApplication::processEvents();
    grid.reset();
}

} // namespace

namespace {

// Unlike columnTexts(), this leaves out the rows the view hides. The filter hides rows in the view
// and does not take them out of the model.
QStringList shownCodes(const ui::DbGrid &grid)
{
    QStringList codes;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (!grid.view()->isRowHidden(r))
            codes << grid.model()->index(r, 0).data().toString();
    return codes;
}

} // namespace

TEST_F(DbGridTableTest, TheFilterDialogShowsOnlyTheRowsMeetingItsConditions)
{
    struct Condition {
        const char *column; // as titled
        const char *op;
        const char *value;
    };
    // Worked on the fixture's rows: prices above 1.000, read as one thousand, are A with 1500 and
    // B with 2500.5. With two conditions, a quantity above 1 leaves A and C, and both cost less
    // than 2000. The last case matches no row and must give an empty grid.
    const struct {
        std::vector<Condition> conditions;
        QStringList shown;
    } cases[] = {
        {{{"KODE", "berisi", "b"}}, {"B"}},
        {{{"HARGA / SATUAN", ">", "1.000"}}, {"A", "B"}},            // thousands with a dot
        {{{"HARGA / SATUAN", "<", "1.000,00"}}, {"C", "D"}},         // and a decimal comma
        {{{"JUMLAH", ">=", "2"}}, {"A", "C"}},
        {{{"JUMLAH", "=", "0.5"}}, {"D"}},                            // a decimal point
        {{{"KODE", "<>", "a"}}, {"B", "C", "D"}},                     // text ignores case
        {{{"JUMLAH", ">", "1"}, {"HARGA / SATUAN", "<", "2000"}}, {"A", "C"}}, // both must hold
        {{{"KODE", "=", "Z"}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.join(u',').toStdString());
        ui::GridFilterDialog dialog(&grid); // opens with the filter in force
        // Goes through all the dialog's condition lines, not just those of the case. The dialog
        // opens with the previous case's filter, so unused lines have to be emptied.
        for (size_t i = 0; i < size_t(ui::GridFilterDialog::kConditions); ++i) {
            if (i >= c.conditions.size()) {
                dialog.fieldBox(int(i))->setCurrentIndex(0); // no column: no condition
                continue;
            }
            dialog.fieldBox(int(i))->setCurrentText(QString::fromLatin1(c.conditions[i].column));
            dialog.opBox(int(i))->setCurrentText(QString::fromLatin1(c.conditions[i].op));
            // Typing adds to what the box holds, and it may hold the previous value.
            dialog.valueBox(int(i))->clear();
            QTest::keyClicks(dialog.valueBox(int(i)), QString::fromLatin1(c.conditions[i].value));
        }
        // The button is found by its caption, and the filter is applied by the click.
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == u"OK")
                QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(shownCodes(grid), c.shown);
        // The grid's own count has to agree with the rows that are visible.
        EXPECT_EQ(grid.shownRowCount(), c.shown.size());
    }

    // The filter stays over the dataset's changes; footers still total every row.
    ui::GridFilterDialog again(&grid);
    EXPECT_EQ(again.fieldBox(0)->currentText(), QStringLiteral("KODE")); // shows the filter in force
    again.fieldBox(0)->setCurrentText(QStringLiteral("JUMLAH"));
    again.opBox(0)->setCurrentText(QStringLiteral(">"));
    again.valueBox(0)->setText(QStringLiteral("1"));
    for (QPushButton *b : again.findChildren<QPushButton *>())
        if (b->text() == u"OK")
            QTest::mouseClick(b, Qt::LeftButton);
    // E with a quantity of 5 meets the condition and appears; F with 0 is added but stays hidden.
    lines.append();
    lines.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("E"));
    lines.field(QStringLiteral("Jml")).setValue(5.0);
    lines.post();
    lines.append();
    lines.field(QStringLiteral("KodeBrg")).setValue(QStringLiteral("F"));
    lines.field(QStringLiteral("Jml")).setValue(0.0);
    lines.post();
    EXPECT_EQ(shownCodes(grid), (QStringList{"A", "C", "E"}));
    // 6.5 + 5 + 0 = 11.5, with the hidden rows B and D counted in.
    EXPECT_EQ(grid.footerText(QStringLiteral("Jml")), QStringLiteral("11,50"));

    // "Hapus Filter" shows every row; "Batal" changes nothing.
    ui::GridFilterDialog cancelled(&grid);
    // Takes the condition away in the dialog only. After "Batal" the grid must still be filtered.
    cancelled.fieldBox(0)->setCurrentIndex(0);
    for (QPushButton *b : cancelled.findChildren<QPushButton *>())
        if (b->text() == u"Batal")
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(shownCodes(grid), (QStringList{"A", "C", "E"}));
    ui::GridFilterDialog cleared(&grid);
    for (QPushButton *b : cleared.findChildren<QPushButton *>())
        if (b->text() == u"Hapus Filter")
            QTest::mouseClick(b, Qt::LeftButton);
    // The four rows of the fixture with E and F.
    EXPECT_EQ(shownCodes(grid).size(), 6);
    EXPECT_TRUE(grid.rowFilter().empty());
}
