// The pick lists driven as a user drives them, over a branch database with a
// few items, stock rows, warehouses, groups, salesmen, customers, suppliers
// and technicians.

#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSales.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/ListTeknisi.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/TypingPause.h"

#include "support/MasterFormTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// The name handed to MasterFormTest by the constructor; PickListEntryTest uses a different one.
const QString kPrefix = QStringLiteral("picklist");

// Items: code, name, active, division, default sales warehouse.
// Stock rows: item, warehouse, closing stock, quantity on open sales orders.
const char *const kFixture = R"SQL(
DELETE FROM tm_barang; DELETE FROM tm_stockbrg; DELETE FROM tm_gudang; DELETE FROM tm_golongan;
DELETE FROM tm_sales; DELETE FROM tm_customer; DELETE FROM tm_supplier;
DELETE FROM tm_setupall WHERE Groups IN ('Default List Order', 'Teknisi');
INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, DivisiBrg, DefaultGdJual, DefaultGdBeli, Satuan, KodeGol, JenisBrg,
                       HargaGrosir, HargaRetail, HargaAvg, HargaAVGProd, StockPOBeli) VALUES
  ('A001', 'BAUT A',   'Y', '',        'GD', 'G2', 'PCS', 'G1', 'Inventory', 1500, 2000, 1000, 900, 5),
  ('A002', 'MUR B',    'Y', '',        'G2', 'G2', 'BOX', 'G1', 'Inventory', 2500, 3000, 2000, 0, 0),
  ('A003', 'PAKU C',   'N', '',        'GD', 'GD', 'KG',  'G2', 'Inventory', 100, 150, 80, 0, 0),
  ('A004', 'SEKRUP D', 'Y', '',        'GD', 'GD', 'PCS', 'G2', 'Inventory', 100, 150, 80, 0, 0),
  ('A005', 'BAUT E',   'Y', 'KERAMIK', 'GD', 'GD', 'PCS', 'G1', 'Inventory', 100, 150, 80, 0, 0),
  ('A006', 'KAWAT F',  'Y', '',        'GD', 'GD', 'ROL', 'G2', 'Inventory', 100, 150, 80, 0, 0);
INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir, StockPO) VALUES
  ('A001', 'GD', 10, 2), ('A001', 'G2', 3, 0),
  ('A002', 'GD', 0, 0),  ('A002', 'G2', 7, 0),
  ('A003', 'GD', 4, 0),
  ('A005', 'GD', 2, 0),
  ('A006', 'GD', -3, 0), ('A006', 'G2', 6, 0);
INSERT INTO tm_gudang (KodeGd, NamaGd, Keterangan, Aktif) VALUES
  ('GD', 'UTAMA', '', 'Y'), ('G2', 'CABANG', '', 'Y'), ('G3', 'BEKAS', '', 'N');
INSERT INTO tm_golongan (KodeGol, NamaGol, Keterangan, Aktif) VALUES
  ('G1', 'LOGAM', '', 'Y'), ('G2', 'KAYU', '', 'Y'), ('G3', 'ANEKA', '', 'N');
INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) VALUES
  ('S1', 'BUDI', 'AREA1', 'Y'), ('S2', 'ANI', 'AREA2', 'Y'), ('S3', 'CITRA', 'AREA1', 'N'), ('S4', 'DEWI', NULL, 'Y');
INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, KodeSales, KodeSalesNon, Aktif) VALUES
  ('C001', 'TOKO MAJU', 'JL MERDEKA 1', 'MEDAN', 'S1', 'S2', 'Y'),
  ('C002', 'TOKO JAYA', 'JL SUDIRMAN 2', 'BINJAI', 'S2', NULL, 'Y'),
  ('C003', 'SINAR', 'JL MERDEKA 9', 'MEDAN', 'S1', NULL, 'N'),
  ('C004', 'ABADI', 'JL PEMUDA 3', 'MEDAN', NULL, NULL, 'Y');
INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota, Aktif) VALUES
  ('P01', 'SUMBER REJEKI', 'JL A', 'MEDAN', 'Y'),
  ('P02', 'ANEKA LOGAM', 'JL B', 'BINJAI', 'Y'),
  ('P03', 'BINTANG', 'JL C', 'MEDAN', 'N');
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES
  ('Teknisi', 'T1', 'JOKO'), ('Teknisi', 'T2', 'AGUS'), ('Teknisi', 'T3', 'BAMBANG'),
  ('Default List Order', 'ListBarang', 'NamaBrg'),
  ('Default List Order', 'ListSupplier', 'NamaSupp'),
  ('Default List Order', 'ListGudang', 'KodeGd'),
  ('Default List Order', 'ListGroupBarang', 'KodeGol'),
  ('Default List Order', 'ListCustomer', 'KodeCust')
)SQL";

// Tests that hold for all the lists loop over members() and use the common ListTemplate type,
// while the others create one concrete list. Both kinds pass a lambda to run(), which acts on the
// open dialog. The fixture rows are chosen so that each condition has an item that fails it: A003
// is inactive, A004 has no stock row, and A006 has -3 in its own sales warehouse but 6 in G2.
class PickListTest : public testsupport::MasterFormTest {
protected:
    PickListTest() : MasterFormTest(kPrefix) {}

    // The script empties its tables before filling them, so each test starts from the same rows
    // whatever an earlier one inserted or changed.
    void prepareBranch() override { branch->exec(QString::fromUtf8(kFixture)); }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // GD acts here like a PC without a warehouse of its own: in StockAndWarehouseConditions it
        // lists the same rows as an empty setting. A test that needs another value sets it before
        // creating its list.
        fields().KodeGD = QStringLiteral("GD");
        fields().HiddenHrgBeli = QStringLiteral("N");
        dm().SuperUser = QStringLiteral("N");
        dm().HakAkses = QStringLiteral("02");
    }

    // Changes the order setting of one list. It updates an existing row, so the list must be among
    // those the fixture gives a 'Default List Order' entry; for another name it would change
    // nothing.
    void setDefaultOrder(const QString &list, const QString &value)
    {
        db::Query q(*branch, QStringLiteral("UPDATE tm_setupall SET NilaiChar = :v "
                                            "WHERE Groups = 'Default List Order' AND SubGroups = :s"));
        // Bound as a value, so that a setting text with quotes, brackets or a semicolon is stored
        // exactly as written and reaches the list unchanged.
        q.bind(QStringLiteral("v"), value);
        q.bind(QStringLiteral("s"), list);
        q.exec();
    }

    // Shows the list, lets `drive` act on it while it is open, and returns
    // the dialog's result.
    int run(ListTemplate &list, const std::function<void()> &drive)
    {
        // The handler must be waiting before the dialog opens, because showModal() returns only
        // when it has closed. A choice made by `drive` still counts:
        // EnterInTheGridChoosesTheRowReached gets Accepted although Rejected is returned here.
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return list.showModal();
    }

    // The stock row the item list shows: each item's sales warehouse with
    // the "Gudang" box ticked, else the first warehouse with stock.
    struct StockRow {
        // Shown in the trace when a comparison fails; it has no effect on the list.
        const char *name;
        // The state the "Gudang" box must have for the list to show this stock row.
        bool gudang;
        const char *stockRow; // the row whose stock is listed, as the list defines it
    };
    // The SQL texts are join conditions for the expected queries, which must call the item table a
    // and the stock table b. In the second one MIN takes the first warehouse by code, so G2 wins
    // over GD when both hold stock. An item whose stock is zero or less everywhere matches no row
    // and is not expected.
    static constexpr StockRow kStockRows[] = {
        {"each item's sales warehouse", true, "b.KodeGd = a.DefaultGdJual AND b.StockAkhir > 0"},
        {"the first warehouse with stock", false,
         "b.KodeGd = (SELECT MIN(s.KodeGd) FROM tm_stockbrg s WHERE s.KodeBrg = a.KodeBrg AND s.StockAkhir > 0)"},
    };

    // How the items of a stock sort are told from the fixture's: by their
    // name typed in the search box, or by their code through "Filter"
    // (conditions the list answers from the item index by code alone).
    enum class Narrowing { SearchedName, FilteredCode };
    // The two ways are run one after the other over the same data, since the list may fetch its
    // pages differently for each and both must give the same rows.
    static constexpr struct {
        const char *name;
        Narrowing how;
    } kNarrowings[] = {{"name searched", Narrowing::SearchedName}, {"code filtered", Narrowing::FilteredCode}};

    // The item list of the items whose code starts with `letter` (named
    // "PIPA <code>"), narrowed `how`, with the stock row of `c`, sorted by
    // `column` ascending and then descending, each time scrolled to its
    // last page; `check` then sees every item once, in the column's order
    // (the pages neither overlap nor leave gaps).
    void sortThroughPages(const StockRow &c, Narrowing how, const QString &letter, const QString &column,
                          const std::function<void(TFlistBarang &, const char *)> &check)
    {
        // A new list for each call, so no sort direction or filter is carried over from the one
        // before.
        TFlistBarang list;
        run(list, [&] {
            // A click toggles the box, so it is sent only when the box differs from what the case
            // wants.
            if (list.cbGudang->isChecked() != c.gudang)
                list.cbGudang->click();
            if (how == Narrowing::SearchedName) {
                // For the letter Q this searches "PIPA Q", which fits names such as "PIPA Q0001"
                // and none of the fixture's items.
                type(QStringLiteral("dbcari"), QStringLiteral("PIPA ") + letter);
            } else {
                // The filter dialog opens inside the click on the button, so its answer has to be
                // set up first. The column is found by the field name stored with the entry, not
                // by the caption shown.
                answerDialog([&](QDialog &filter) {
                    auto *kolom = filter.findChild<QComboBox *>(QStringLiteral("cbKolom"));
                    kolom->setCurrentIndex(kolom->findData(QStringLiteral("KodeBrg")));
                    filter.findChild<QLineEdit *>(QStringLiteral("edNilai"))->setText(letter);
                    return int(QDialog::Accepted);
                });
                click(QStringLiteral("btnFilter"));
            }
            // The order of the directions matters. The list opens sorted by name, so the first
            // click on this other column gives ascending and the second turns it to descending.
            for (const char *direction : {"ASC", "DESC"}) {
                SCOPED_TRACE(direction);
                list.GridlistTitleButtonClick(column);
                // Reaching the bottom makes the grid read on, which moves the bottom further down,
                // so scrolling is repeated. Rounds left over after the last row has arrived change
                // nothing.
                for (int i = 0; i < 10; ++i) {
                    list.Gridlist->view()->scrollToBottom();
                    settle();
                }
                check(list, direction);
            }
        });
    }

    // A field of every row the grid shows, in order.
    static QStringList shown(const ListTemplate &list, const QString &field)
    {
        // Reads just the rows loaded so far and fetches nothing. The paging tests depend on this:
        // they compare the count before scrolling and the rows after it.
        QStringList values;
        db::Dataset &rows = list.shownRows();
        const int index = rows.fieldIndex(field);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }

    // For tests that care which rows are listed but not in what order. The list comes by value, so
    // the caller's own copy keeps its order.
    static QStringList sorted(QStringList values)
    {
        values.sort();
        return values;
    }

    // Clicks a column title with the mouse, as a user does, instead of calling the list's handler.
    // The title is the caption in the header, such as "NAMA", not the field name.
    void clickTitle(const QString &title)
    {
        auto *grid = widget<ui::DbGrid>(QStringLiteral("Gridlist"));
        ASSERT_TRUE(grid);
        QHeaderView *header = grid->view()->horizontalHeader();
        // Stays -1 when no caption matches, and the assertion below then ends this helper before a
        // click is sent to a wrong place.
        int column = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                column = c;
        ASSERT_GE(column, 0) << title.toStdString();
        // The middle of the title, away from the edges where a press would resize the column. A
        // title that starts at 100 and is 80 wide is clicked at 140.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    void doubleClickRow(int row)
    {
        auto *grid = widget<ui::DbGrid>(QStringLiteral("Gridlist"));
        ASSERT_TRUE(grid);
        QTableView *view = grid->view();
        // Any cell of the row would do; the click goes to the middle of its second column. The row
        // must be in view, because the position comes from what the view has laid out.
        const QModelIndex index = grid->model()->index(row, 1);
        const QPoint at = view->visualRect(index).center();
        // A double-click follows a press on the same cell.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    // Empties the box with the keyboard. Selecting everything first lets one Backspace remove the
    // whole text, and flushAll() then ends the typing pause, so a search that waits for it runs
    // before the test continues.
    void clearSearchBox()
    {
        focus(QStringLiteral("dbcari"));
        widget<QLineEdit>(QStringLiteral("dbcari"))->selectAll();
        press(Qt::Key_Backspace);
        ui::TypingPause::flushAll();
        settle();
    }

};

// ---------------------------------------------------------------------------
// What every member returns on a choice, on Esc in the search box and on
// "Keluar", driven the same way for all seven.

struct Member {
    // Used in traces, and by the filter test to find its member, so the two spellings must agree.
    const char *name;
    // Creates a new dialog for each test round, so nothing chosen in one round is left for the
    // next.
    std::function<std::unique_ptr<ListTemplate>()> make;
    QString search;       // typed before Enter: filters or positions on the wanted row
    // The one row that the search text leads to, given as its code here and its name below; both
    // come from the fixture.
    QString wantedCode;
    QString wantedName;
    // These small functions reach the fields of the concrete list through ListTemplate, since each
    // class names its code and name fields differently.
    std::function<QString(ListTemplate &)> code;
    std::function<QString(ListTemplate &)> nameOf;
    // Puts a code in before the list opens, as a caller would who already has one, so a test can
    // tell whether closing keeps or clears it.
    std::function<void(ListTemplate &, const QString &)> setCode;
    // Members with a result flag: its value, or -1 when the member has none.
    std::function<int(ListTemplate &)> dipilih;
    // Does nothing for a member without the flag, so the tests can call it for all of them.
    std::function<void(ListTemplate &, bool)> setDipilih;
};

// An unchecked cast: it is valid only if the list really is an L. In members() the accessors of an
// entry name the same class as its make function, and that must stay so when an entry is added or
// copied.
template <class L>
L &as(ListTemplate &l)
{
    return static_cast<L &>(l);
}

// Builds one entry per list class. The search texts suit what each list searches at first: the
// warehouse and group lists go by code ("G3", "G2"), the salesman and technician lists by the
// start of a name ("DE", "BAM"), and the others by a part of the name.
std::vector<Member> members()
{
    // The -1 makes the tests pass over the flag checks, which they do only for values of 0 and
    // above.
    const auto none = [](ListTemplate &) { return -1; };
    const auto noSet = [](ListTemplate &, bool) {};
    return {
        {"TFlistBarang", [] { return std::make_unique<TFlistBarang>(); }, QStringLiteral("MUR"), QStringLiteral("A002"),
         QStringLiteral("MUR B"), [](ListTemplate &l) { return as<TFlistBarang>(l).KodeBrg; },
         [](ListTemplate &l) { return as<TFlistBarang>(l).NamaBrg; },
         [](ListTemplate &l, const QString &c) { as<TFlistBarang>(l).KodeBrg = c; },
         [](ListTemplate &l) { return int(as<TFlistBarang>(l).Dipilih); },
         [](ListTemplate &l, bool b) { as<TFlistBarang>(l).Dipilih = b; }},
        {"TFlistCustomer", [] { return std::make_unique<TFlistCustomer>(); }, QStringLiteral("jaya"),
         QStringLiteral("C002"), QStringLiteral("TOKO JAYA"), [](ListTemplate &l) { return as<TFlistCustomer>(l).KodeCust; },
         [](ListTemplate &l) { return as<TFlistCustomer>(l).NamaCust; },
         [](ListTemplate &l, const QString &c) { as<TFlistCustomer>(l).KodeCust = c; }, none, noSet},
        {"TFlistSupplier", [] { return std::make_unique<TFlistSupplier>(); }, QStringLiteral("LOGAM"),
         QStringLiteral("P02"), QStringLiteral("ANEKA LOGAM"), [](ListTemplate &l) { return as<TFlistSupplier>(l).KodeSupp; },
         [](ListTemplate &l) { return as<TFlistSupplier>(l).NamaSupp; },
         [](ListTemplate &l, const QString &c) { as<TFlistSupplier>(l).KodeSupp = c; },
         [](ListTemplate &l) { return int(as<TFlistSupplier>(l).Dipilih); },
         [](ListTemplate &l, bool b) { as<TFlistSupplier>(l).Dipilih = b; }},
        {"TFlistGudang", [] { return std::make_unique<TFlistGudang>(); }, QStringLiteral("G3"), QStringLiteral("G3"),
         QStringLiteral("BEKAS"), [](ListTemplate &l) { return as<TFlistGudang>(l).KodeGd; },
         [](ListTemplate &l) { return as<TFlistGudang>(l).NamaGd; },
         [](ListTemplate &l, const QString &c) { as<TFlistGudang>(l).KodeGd = c; }, none, noSet},
        {"TFlistGolongan", [] { return std::make_unique<TFlistGolongan>(); }, QStringLiteral("G2"),
         QStringLiteral("G2"), QStringLiteral("KAYU"), [](ListTemplate &l) { return as<TFlistGolongan>(l).KodeGol; },
         [](ListTemplate &l) { return as<TFlistGolongan>(l).NamaGol; },
         [](ListTemplate &l, const QString &c) { as<TFlistGolongan>(l).KodeGol = c; }, none, noSet},
        {"TFlistSales", [] { return std::make_unique<TFlistSales>(); }, QStringLiteral("DE"), QStringLiteral("S4"),
         QStringLiteral("DEWI"), [](ListTemplate &l) { return as<TFlistSales>(l).KodeSales; },
         [](ListTemplate &l) { return as<TFlistSales>(l).NamaSales; },
         [](ListTemplate &l, const QString &c) { as<TFlistSales>(l).KodeSales = c; }, none, noSet},
        {"TFlistTeknisi", [] { return std::make_unique<TFlistTeknisi>(); }, QStringLiteral("BAM"),
         QStringLiteral("T3"), QStringLiteral("BAMBANG"), [](ListTemplate &l) { return as<TFlistTeknisi>(l).KodeTeknisi; },
         [](ListTemplate &l) { return as<TFlistTeknisi>(l).NamaTeknisi; },
         [](ListTemplate &l, const QString &c) { as<TFlistTeknisi>(l).KodeTeknisi = c; }, none, noSet},
    };
}

TEST_F(PickListTest, EnterInTheGridChoosesTheRowReached)
{
    // Enter has two meanings in turn. In the search box it moves the focus to the grid, and only
    // the second press, in the grid, chooses the row.
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        auto list = m.make();
        const int result = run(*list, [&] {
            type(QStringLiteral("dbcari"), m.search);
            press(Qt::Key_Return); // to the grid
            EXPECT_EQ(focusedName(), QStringLiteral("Gridlist"));
            press(Qt::Key_Return); // the choice
        });
        // Accepted can come only from the choice itself, because the handler in run() returns
        // Rejected.
        EXPECT_EQ(result, int(QDialog::Accepted));
        EXPECT_EQ(m.code(*list), m.wantedCode);
        EXPECT_EQ(m.nameOf(*list), m.wantedName);
        // Only the item and supplier lists have the flag. The others give -1 here and are passed
        // over.
        if (m.dipilih(*list) >= 0) {
            EXPECT_EQ(m.dipilih(*list), 1);
        }
    }
}

TEST_F(PickListTest, DoubleClickChoosesTheRow)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        auto list = m.make();
        run(*list, [&] {
            type(QStringLiteral("dbcari"), m.search);
            // The row to click is the cursor's row after the search. In a list that filters, the
            // wanted row is among the few left; in one that only positions, it can be anywhere in
            // the full list.
            doubleClickRow(list->shownRows().recNo());
        });
        EXPECT_EQ(m.code(*list), m.wantedCode);
    }
}

TEST_F(PickListTest, EscInTheSearchBoxClearsTheCodeAndCloses)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        auto list = m.make();
        // Stands for a code from an earlier choice. It must be gone afterwards, so a caller that
        // looks at the code sees that nothing was chosen.
        m.setCode(*list, QStringLiteral("LAMA"));
        m.setDipilih(*list, true);
        const int result = run(*list, [&] {
            type(QStringLiteral("dbcari"), m.search);
            press(Qt::Key_Escape);
        });
        // Esc here closes the dialog directly, although a search text has been typed.
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_EQ(m.code(*list), QString());
    }
}

TEST_F(PickListTest, KeluarLeavesTheCodeAndClearsDipilih)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        auto list = m.make();
        // The same starting state as in the Esc test, but with the opposite outcome: "Keluar"
        // leaves the old code in place. A caller must not take a filled code as a sign of a new
        // choice after this button.
        m.setCode(*list, QStringLiteral("LAMA"));
        m.setDipilih(*list, true);
        const int result = run(*list, [&] { click(QStringLiteral("btnKeluar")); });
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_EQ(m.code(*list), QStringLiteral("LAMA"));
        // Where the flag exists it tells the two situations apart: it was set before the list
        // opened, and must be cleared on leaving.
        if (m.dipilih(*list) >= 0) {
            EXPECT_EQ(m.dipilih(*list), 0);
        }
    }
}

// "Filter" asks for a column and a text and lists only the rows whose value
// contains it; the chosen row is then read through shownRows().
TEST_F(PickListTest, FilterListsOnlyTheMatchingRowsAndTheChoiceIsReadThroughShownRows)
{
    struct Case {
        const char *member;
        const char *codeField;
        const char *column;
        const char *text;
        QStringList codes;
    };
    // The texts also try the small filter language. "BINJAI or pemuda" gives C002 alone, since
    // "pemuda" stands in C004's address and not in the filtered city column. "null" finds S4,
    // whose area is NULL. "a and u" needs both letters in the name, which AGUS has and BAMBANG has
    // not.
    const Case cases[] = {
        {"TFlistBarang", "KodeBrg", "NamaBrg", "baut", {"A001", "A005"}},
        {"TFlistCustomer", "KodeCust", "Kota", "BINJAI or pemuda", {"C002"}},
        {"TFlistSupplier", "KodeSupp", "Kota", "MEDAN", {"P01", "P03"}},
        {"TFlistGudang", "KodeGd", "NamaGd", "ang", {"G2"}},
        {"TFlistGolongan", "KodeGol", "NamaGol", "LOGAM or KAYU", {"G1", "G2"}},
        {"TFlistSales", "KodeSales", "Area", "null", {"S4"}},
        {"TFlistTeknisi", "subgroups", "nilaichar", "a and u", {"T2"}},
    };
    const std::vector<Member> all = members();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        // The names are C strings, so their characters are compared; == would compare addresses.
        const auto m = std::find_if(all.begin(), all.end(), [&](const Member &x) { return qstrcmp(x.name, c.member) == 0; });
        ASSERT_NE(m, all.end());
        auto list = m->make();
        const QString codeField = QString::fromUtf8(c.codeField);
        // Declared outside the lambda, because it is compared with the chosen code after the
        // dialog has closed.
        QString first;
        const int result = run(*list, [&] {
            // This second handler answers the filter dialog, which opens on top of the list when
            // the button is clicked. It is set up within the list's own handler, just before that
            // click.
            answerDialog([&](QDialog &filter) {
                auto *kolom = filter.findChild<QComboBox *>(QStringLiteral("cbKolom"));
                EXPECT_TRUE(kolom);
                // Without the column box there is nothing to fill in, and the next line would use
                // a null pointer, so the filter dialog is cancelled instead.
                if (!kolom)
                    return int(QDialog::Rejected);
                kolom->setCurrentIndex(kolom->findData(QString::fromUtf8(c.column)));
                // A column that is not offered makes findData() return -1, which leaves nothing
                // selected; the check then names that as the cause.
                EXPECT_GE(kolom->currentIndex(), 0);
                filter.findChild<QLineEdit *>(QStringLiteral("edNilai"))->setText(QString::fromUtf8(c.text));
                return int(QDialog::Accepted);
            });
            click(QStringLiteral("btnFilter"));
            // The expected codes are written in code order, while each list has its own default
            // order, so the rows are sorted before comparing.
            EXPECT_EQ(sorted(shown(*list, codeField)), c.codes);
            first = shown(*list, codeField).value(0);
            focus(QStringLiteral("Gridlist"));
            // The cursor is put on the first row so that Enter chooses a known one, the same row
            // whose code was just kept in `first`.
            list->shownRows().first();
            press(Qt::Key_Return);
        });
        EXPECT_EQ(result, int(QDialog::Accepted));
        EXPECT_EQ(m->code(*list), first);
        // After the choice callers read further columns from this dataset, so its cursor must
        // still stand on the chosen row, and on a filtered list that must be a row of the filtered
        // set.
        db::Dataset &rows = list->shownRows();
        ASSERT_GE(rows.recNo(), 0);
        EXPECT_EQ(db::values::toString(rows.currentValue(rows.fieldIndex(codeField))), first);
    }
}

TEST_F(PickListTest, EscInTheGridGoesBackToTheSearchBox)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        auto list = m.make();
        m.setCode(*list, QStringLiteral("LAMA"));
        run(*list, [&] {
            // Tab leads from the search box, where the list opens, to the grid.
            press(Qt::Key_Tab);
            EXPECT_EQ(focusedName(), QStringLiteral("Gridlist"));
            press(Qt::Key_Escape);
            EXPECT_TRUE(list->isVisible());
            EXPECT_EQ(focusedName(), QStringLiteral("dbcari"));
            // Left through the button and not by a second Esc: Esc in the search box would clear
            // the code, and the check below expects "LAMA" to survive.
            click(QStringLiteral("btnKeluar"));
        });
        EXPECT_EQ(m.code(*list), QStringLiteral("LAMA"));
    }
}

// ---------------------------------------------------------------------------
// The item list.

TEST_F(PickListTest, ItemChoiceCopiesTheRowAndReadsTheCostAfresh)
{
    TFlistBarang list;
    run(list, [&] {
        type(QStringLiteral("dbcari"), QStringLiteral("BAUT A"));
        // The cost changes while the list is open: the choice reads the new one.
        branch->exec(QStringLiteral("UPDATE tm_barang SET HargaAvg = 1234.5 WHERE KodeBrg = 'A001'"));
        // The first Enter goes from the search box to the grid, the second chooses the item.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
    });
    EXPECT_EQ(list.KodeBrg, QStringLiteral("A001"));
    EXPECT_EQ(list.NamaBrg, QStringLiteral("BAUT A"));
    EXPECT_EQ(list.Satuan, QStringLiteral("PCS"));
    EXPECT_EQ(list.DefaultGdBeli, QStringLiteral("G2"));
    EXPECT_EQ(list.DefaultGdJual, QStringLiteral("GD"));
    EXPECT_EQ(list.KodeGol, QStringLiteral("G1"));
    EXPECT_EQ(list.JenisBrg, QStringLiteral("Inventory"));
    EXPECT_EQ(list.HargaGrosir, *db::Currency::parse(u"1500"));
    EXPECT_EQ(list.HargaRetail, *db::Currency::parse(u"2000"));
    EXPECT_EQ(list.HargaAVGProd, *db::Currency::parse(u"900"));
    // The stock of GD, the item's own sales warehouse, because the "Gudang" box is ticked from the
    // start. The 3 pieces in G2 are not added.
    EXPECT_EQ(list.StockAkhir, *db::Currency::parse(u"10"));
    // The grid was filled while the cost was still 1000. Getting 1234.5 shows that this one value
    // is read from the item again at the moment of choice.
    EXPECT_EQ(list.HargaAvg, *db::Currency::parse(u"1234.5"));
    EXPECT_TRUE(list.Dipilih);
}

TEST_F(PickListTest, ItemListRowCarriesTheStockColumns)
{
    TFlistBarang list;
    run(list, [&] {
        db::Dataset &row = list.shownRows();
        // All the checks below read the cursor's row, so there is no point in going on if the item
        // is not found.
        ASSERT_TRUE(row.locate(QStringLiteral("KodeBrg"), QStringLiteral("A001")));
        EXPECT_EQ(row.field(QStringLiteral("kodegd")).asString(), QStringLiteral("GD"));
        EXPECT_EQ(row.field(QStringLiteral("stockakhir")).asFloat(), 10.0);
        // Stock plus open purchase orders: 10 in GD and 5 from the item's StockPOBeli.
        EXPECT_EQ(row.field(QStringLiteral("StockPlusPO")).asFloat(), 15.0);
        EXPECT_EQ(row.field(QStringLiteral("StockPO")).asFloat(), 2.0);
        // Stock less what is on sales orders: 10 minus 2. Both figures belong to the GD stock row
        // alone.
        EXPECT_EQ(row.field(QStringLiteral("StockMinPO")).asFloat(), 8.0);
        // Callers read more of the item than the grid shows.
        EXPECT_TRUE(row.hasField(QStringLiteral("Konv1")));
        EXPECT_TRUE(row.hasField(QStringLiteral("PersenMinim5")));
        EXPECT_TRUE(row.hasField(QStringLiteral("AccSales")));
    });
}

// One combination of settings for the item list. The caller's warehouse may come with or without
// quotes, and both forms are expected to give the same rows.
struct StockCase {
    const char *name;
    QString kodeGD;       // this PC's warehouse in the settings file
    QString filterGudang; // from the caller
    // The states wanted for the boxes "Aktif", "Stock" and "Gudang", which all start ticked.
    bool aktif, stock, gudang;
    QStringList rows;     // "item@warehouse=stock", in code order
};

TEST_F(PickListTest, StockAndWarehouseConditions)
{
    // With all boxes ticked, A001 and A005 are listed with GD and A002 with G2, their sales
    // warehouses. A006 is missing, having -3 in GD. Without the warehouse box the first warehouse
    // above zero counts, so A001 changes to G2 with 3 and A006 appears with 6. A004 has no stock
    // row and is never listed. A caller's warehouse goes before that of the PC.
    const QList<StockCase> cases = {
        {"own sales warehouse of each item", "GD", "", true, true, true,
         {"A001@GD=10", "A002@G2=7", "A005@GD=2"}},
        {"stock above zero anywhere", "GD", "", true, true, false,
         {"A001@G2=3", "A002@G2=7", "A005@GD=2", "A006@G2=6"}},
        {"any stock row, warehouse box either way", "GD", "", true, false, true,
         {"A001@G2=3", "A002@G2=7", "A005@GD=2", "A006@G2=6"}},
        {"any stock row, inactive items too", "GD", "", false, false, false,
         {"A001@G2=3", "A002@G2=7", "A003@GD=4", "A005@GD=2", "A006@G2=6"}},
        {"warehouse of the caller", "GD", "'G2'", true, true, true, {"A001@G2=3", "A002@G2=7", "A006@G2=6"}},
        {"warehouse of the caller, unquoted", "GD", "G2", true, true, true, {"A001@G2=3", "A002@G2=7", "A006@G2=6"}},
        {"warehouse of this PC", "G2", "", true, true, true, {"A001@G2=3", "A002@G2=7", "A006@G2=6"}},
        {"the caller's warehouse, not this PC's", "G2", "'GD'", true, true, true, {"A001@GD=10", "A005@GD=2"}},
        {"a PC without a warehouse, the caller's", "", "'G2'", true, true, true,
         {"A001@G2=3", "A002@G2=7", "A006@G2=6"}},
        {"a PC without a warehouse, no caller's: each item's own", "", "", true, true, true,
         {"A001@GD=10", "A002@G2=7", "A005@GD=2"}},
        {"a quote in the caller's warehouse is only a value", "GD", "'G2'' OR ''1''=''1'", true, true, true, {}},
    };
    for (const StockCase &c : cases) {
        SCOPED_TRACE(c.name);
        fields().KodeGD = c.kodeGD;
        TFlistBarang list;
        list.FilterGudang = c.filterGudang;
        run(list, [&] {
            // Only the boxes that differ are clicked. Each click runs the list again, so the rows
            // are read after the last one.
            for (auto [box, on] : {std::pair{list.cbAktif, c.aktif}, {list.cbStock, c.stock}, {list.cbGudang, c.gudang}})
                if (box->isChecked() != on)
                    box->click();
            db::Dataset &shownRows = list.shownRows();
            QStringList rows;
            // Walks the rows with the cursor to the end, joining item, warehouse and amount into
            // one text, such as "A001@GD=10".
            for (shownRows.first(); !shownRows.eof(); shownRows.next())
                rows << shownRows.field(QStringLiteral("KodeBrg")).asString() + u'@'
                            + shownRows.field(QStringLiteral("kodegd")).asString() + u'='
                            + QString::number(shownRows.field(QStringLiteral("stockakhir")).asFloat());
            // The list comes in name order. Each text starts with the item code, so a plain sort
            // gives the code order used in the cases.
            rows.sort();
            EXPECT_EQ(rows, c.rows);
        });
    }
}

TEST_F(PickListTest, CheckBoxesStartCheckedAndThisPcsWarehouseHidesTheWarehouseBox)
{
    struct Case {
        const char *name;
        QString kodeGD;
        QString filterGudang;
        bool boxShown;
        QString caption;
    };
    // A fixed warehouse changes the caption in both ways it can arise, but the box disappears only
    // when the warehouse is that of the PC. The caption "Stock semua gudang " ends in a space,
    // which is part of the expected text.
    const QList<Case> cases = {
        {"no warehouse", "GD", "", true, "Stock Digudang Penjualan"},
        {"caller's warehouse", "GD", "'G2'", true, "Stock semua gudang "},
        {"this PC's warehouse", "G2", "", false, "Stock semua gudang "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fields().KodeGD = c.kodeGD;
        TFlistBarang list;
        list.FilterGudang = c.filterGudang;
        run(list, [&] {
            EXPECT_TRUE(list.cbAktif->isChecked());
            EXPECT_TRUE(list.cbStock->isChecked());
            EXPECT_TRUE(list.cbGudang->isChecked());
            // isVisible() is true only while the dialog itself is on screen, so this has to be
            // checked inside the lambda.
            EXPECT_EQ(list.cbGudang->isVisible(), c.boxShown);
            EXPECT_EQ(list.cbGudang->text(), c.caption);
            EXPECT_EQ(focusedName(), QStringLiteral("dbcari"));
        });
    }
}

TEST_F(PickListTest, DivisionFilter)
{
    // Without a division the items of all divisions are listed, A005 with KERAMIK among them. An
    // unknown division gives an empty list, not the full one.
    const QList<std::pair<QString, QStringList>> cases = {
        {QString(), {"A001", "A002", "A005"}},
        {QStringLiteral("KERAMIK"), {"A005"}},
        {QStringLiteral("LAIN"), {}},
    };
    for (const auto &[divisi, codes] : cases) {
        SCOPED_TRACE(divisi.toStdString());
        TFlistBarang list;
        // Set before the list is shown, as a caller does; the list takes it into account when it
        // opens.
        list.Divisi = divisi;
        run(list, [&] { EXPECT_EQ(sorted(shown(list, QStringLiteral("KodeBrg"))), codes); });
    }
}

TEST_F(PickListTest, ItemTitleClicksAndReRunsFollowTheDirectionRules)
{
    // Default order NamaBrg; the three listed items by name are BAUT A (A001),
    // BAUT E (A005), MUR B (A002).
    struct Step {
        // Goes into the trace. The steps share one list, so a failure in one usually makes the
        // following ones fail as well.
        const char *what;
        std::function<void()> act;
        QStringList codes;
    };
    TFlistBarang list;
    auto &self = *this;
    // Each step starts from the direction the one before it left behind, so the order cannot be
    // changed. From the fourth step on the list is sorted by code: ascending, descending, then
    // turned by the "U" search to ascending, by "BA" to descending and by the check box to
    // ascending again.
    const QList<Step> steps = {
        {"opened: default column ascending", [] {}, {"A001", "A005", "A002"}},
        {"click on the current column: descending", [&] { self.clickTitle(QStringLiteral("NAMA")); },
         {"A002", "A005", "A001"}},
        {"again: ascending", [&] { self.clickTitle(QStringLiteral("NAMA")); }, {"A001", "A005", "A002"}},
        {"another column: ascending", [&] { self.clickTitle(QStringLiteral("KODE")); }, {"A001", "A002", "A005"}},
        {"that column again: descending", [&] { self.clickTitle(QStringLiteral("KODE")); }, {"A005", "A002", "A001"}},
        {"typing re-runs and turns it round", [&] { self.type(QStringLiteral("dbcari"), QStringLiteral("U")); },
         {"A001", "A002", "A005"}},
        {"the search runs once per pause in typing: it turns once", [&] {
             // Two keys but one turn. If every key ran the search, the direction would turn twice
             // and the rows would come as A001, A005.
             self.type(QStringLiteral("dbcari"), QStringLiteral("BA"));
         }, {"A005", "A001"}},
        {"a check box re-runs too", [&] { list.cbGudang->click(); }, {"A001", "A005"}},
    };
    run(list, [&] {
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), s.codes);
        }
    });
}

TEST_F(PickListTest, ItemSearchRunsOncePerPauseInTypingOrAtOnceOnEnter)
{
    TFlistBarang list;
    run(list, [&] {
        // The rows before any typing, to compare with after the keys have been sent but before the
        // pause has ended.
        const QStringList all = shown(list, QStringLiteral("KodeBrg"));
        focus(QStringLiteral("dbcari"));
        // Keys alone go into the box; the list waits for the pause.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MU"));
        // Handles waiting events but does not wait for the pause, so the box already holds the
        // text while the grid still shows the old rows.
        settle();
        EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), all);
        // Here the real timer is tested: the condition is polled for up to five seconds until the
        // search has run by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(list, QStringLiteral("KodeBrg")) == QStringList{"A002"}; }, 5000));
        // Enter does not wait: the grid shows the typed text's rows before the choice.
        QTest::keyClicks(list.dbcari, QStringLiteral("X"));
        press(Qt::Key_Return);
        // The box now holds "MUX", which no item name contains. The grid is empty straight after
        // Enter, without a wait.
        EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), QStringList());
    });
}

TEST_F(PickListTest, EmptyingTheSearchBoxKeepsTheFilteredList)
{
    TFlistBarang list;
    run(list, [&] {
        type(QStringLiteral("dbcari"), QStringLiteral("MUR"));
        EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), QStringList{"A002"});
        clearSearchBox();
        // Emptying the box does not run the search, so the result for MUR stays. The item list
        // differs in this from the supplier list, where an empty box lists everything.
        EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), QStringList{"A002"});
        list.cbAktif->click(); // the next re-run lists without the name condition
        // A003 joins because inactive items are now included. A001 and A005 are back because the
        // box is empty when this run reads it.
        EXPECT_EQ(sorted(shown(list, QStringLiteral("KodeBrg"))), (QStringList{"A001", "A002", "A003", "A005"}));
    });
}

// The item and the customer list read a page at a time: the first page is
// not the whole table, and scrolling brings every row once, in order.
TEST_F(PickListTest, RowsArriveAPageAtATimeAsTheGridScrolls)
{
    // One paged list, with what is needed to fill its table and to read the chosen code.
    struct Case {
        const char *member;
        const char *prefix, *name, *codeField;
        // The row values are put in for %1. The percent sign in LIKE 'P%' is followed by no digit,
        // so arg() leaves it alone.
        QString insert;        // %1: the rows' values
        const char *rowValues; // %1 code, %2 name
        std::function<std::unique_ptr<ListTemplate>()> make;
        std::function<QString(ListTemplate &)> code;
    };
    const Case cases[] = {
        {"TFlistBarang", "P", "PIPA", "KodeBrg",
         QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, DefaultGdJual) VALUES %1;"
                        " INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir)"
                        " SELECT KodeBrg, 'GD', 1 FROM tm_barang WHERE KodeBrg LIKE 'P%'"),
         "('%1', '%2', 'Y', 'GD')", [] { return std::make_unique<TFlistBarang>(); },
         [](ListTemplate &l) { return as<TFlistBarang>(l).KodeBrg; }},
        {"TFlistCustomer", "K", "PELANGGAN", "KodeCust",
         QStringLiteral("INSERT INTO tm_customer (KodeCust, NamaCust, Aktif) VALUES %1"), "('%1', '%2', 'Y')",
         [] { return std::make_unique<TFlistCustomer>(); },
         [](ListTemplate &l) { return as<TFlistCustomer>(l).KodeCust; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        QStringList codes, values;
        // 450 rows, more than the list may load at first. The codes are padded with zeros to four
        // digits, as in P0007, so that their order as text is the order of their numbers.
        for (int i = 1; i <= 450; ++i) {
            const QString code = QString::fromLatin1(c.prefix) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            codes << code;
            // The name ends in the code, so sorting by name and sorting by code give the same
            // sequence, and `codes` serves as the expected result for both lists.
            values << QString::fromLatin1(c.rowValues).arg(code, QString::fromLatin1(c.name) + u' ' + code);
        }
        branch->exec(c.insert.arg(values.join(u',')));
        const std::unique_ptr<ListTemplate> list = c.make();
        run(*list, [&] {
            type(QStringLiteral("dbcari"), QString::fromLatin1(c.name));
            // Checked before any scrolling. If the whole table had been read at once, the count
            // would already be 450.
            EXPECT_LT(list->shownRows().recordCount(), 450);
            QTableView *view = list->Gridlist->view();
            for (int i = 0; i < 10; ++i) {
                view->scrollToBottom();
                settle();
            }
            // Every row once, in order: the pages neither overlap nor leave gaps.
            EXPECT_EQ(shown(*list, QString::fromLatin1(c.codeField)), codes);
            press(Qt::Key_Return);
            view->setFocus();
            // Ctrl+End moves to the last row, and Enter then chooses it. The expected code ending
            // in 0450 shows that a row from a later page can be chosen like one from the first.
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            press(Qt::Key_Return);
        });
        EXPECT_EQ(c.code(*list), QString::fromLatin1(c.prefix) + u"0450"_s);
    }
}

TEST_F(PickListTest, StockColumnSortsPageInTheirOwnOrder)
{
    // Two warehouses, each item's sales warehouse one of them; some stock
    // rows hold none. Open purchase orders in tenths, none on every seventh
    // item, a cancelled surplus (below 0) on every fiftieth: sums such as
    // 0.1 + 0.2 that are not the same number as 0.3 tie with it on screen
    // only, and pages may end between them.
    QString values;
    QString stock;
    // The factors 37 and 11 spread the amounts over the items, so neighbouring codes do not have
    // neighbouring amounts and a list left in code order would be noticed.
    for (int i = 1; i <= 450; ++i) {
        const QString code = QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0'));
        // The test for 50 comes first, so item 350, a multiple of both 50 and 7, gets the surplus
        // and not NULL. The products are left for the database to work out: item 3 is sent as "3 *
        // 0.1".
        const QString orders = i % 50 == 0 ? QStringLiteral("-3.3")
                               : i % 7     ? QString::number(i % 7) + QStringLiteral(" * 0.1")
                                           : QStringLiteral("NULL");
        // Every third item sells from G2, the others from GD. The first row gets no comma before
        // it, so the joined text can follow VALUES directly.
        values += QStringLiteral("%1('%2', 'PIPA %2', 'Y', '%3', %4)")
                      .arg(values.isEmpty() ? "" : ",", code, i % 3 ? QStringLiteral("GD") : QStringLiteral("G2"), orders);
        // GD holds from 0.1 to 5.0 and G2 from -0.3 to 2.6. For item 1 that is 38 / 10 in GD and 8
        // / 10 in G2; with its order of 0.1, the column is 3.9 for the sales warehouse GD and 0.9
        // for the first warehouse with stock, G2.
        stock += QStringLiteral("%1('%2', 'GD', %3 / 10), ('%2', 'G2', %4 / 10)")
                     .arg(stock.isEmpty() ? "" : ",", code)
                     .arg(1 + (i * 37) % 50)
                     .arg((i * 11) % 30 - 3);
    }
    branch->exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, DefaultGdJual, StockPOBeli) VALUES ")
                 + values + QStringLiteral("; INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ") + stock);
    for (const StockRow &c : kStockRows) {
        SCOPED_TRACE(c.name);
        // Asks the database for the full order in one query, without pages. A NULL purchase order
        // counts as 0, and the item code follows the same direction as the sum, so equal sums have
        // one fixed order in both directions.
        const auto expected = [&](const char *direction) {
            db::Query q(*branch, QStringLiteral("SELECT a.KodeBrg FROM tm_barang a JOIN tm_stockbrg b ON b.KodeBrg = "
                                                "a.KodeBrg AND %2 WHERE a.KodeBrg LIKE 'Q%' ORDER BY "
                                                "b.StockAkhir + IFNULL(a.StockPOBeli, 0) %1, a.KodeBrg %1")
                                     .arg(QString::fromLatin1(direction), QString::fromLatin1(c.stockRow)));
            q.open();
            QStringList codes;
            for (q.first(); !q.eof(); q.next())
                codes << q.field(0).asString();
            return codes;
        };
        // With the two stock rows, the two ways to narrow the list and the two directions, eight
        // full lists are compared.
        for (const auto &n : kNarrowings) {
            SCOPED_TRACE(n.name);
            sortThroughPages(c, n.how, QStringLiteral("Q"), QStringLiteral("StockPlusPO"),
                             [&](TFlistBarang &list, const char *direction) {
                                 // Codes are compared and not sums, because two sums that look the
                                 // same on screen may differ in their last binary digit and still
                                 // have a definite order.
                                 EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), expected(direction));
                             });
        }
    }
}

TEST_F(PickListTest, TheStockColumnPagesInTheStockRowsOrder)
{
    // Two warehouses, each item's sales warehouse one of them; stock values
    // repeat (ties go by code) and some rows hold none.
    QString values;
    QString stock;
    // Whole amounts this time: GD runs from -5 to 44 and G2 from -3 to 26. Item 1 has 32 in GD and
    // 8 in G2. The amounts repeat across 450 items, so pages end within groups of equal stock.
    for (int i = 1; i <= 450; ++i) {
        const QString code = QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
        // Odd items sell from G2 and even ones from GD. When that warehouse holds zero or less the
        // item is not listed with the box ticked, though it may still be listed from the other
        // warehouse with it unticked.
        values += QStringLiteral("%1('%2', 'PIPA %2', 'Y', '%3')")
                      .arg(values.isEmpty() ? "" : ",", code, i % 2 ? QStringLiteral("G2") : QStringLiteral("GD"));
        stock += QStringLiteral("%1('%2', 'GD', %3), ('%2', 'G2', %4)")
                     .arg(stock.isEmpty() ? "" : ",", code)
                     .arg((i * 37) % 50 - 5)
                     .arg((i * 11) % 30 - 3);
    }
    branch->exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, DefaultGdJual) VALUES ") + values
                 + QStringLiteral("; INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) VALUES ") + stock);
    for (const StockRow &c : kStockRows) {
        SCOPED_TRACE(c.name);
        // Gives texts such as "R0001=8", the amount beside the code. That way a row with the right
        // item but the stock of the wrong warehouse is found as well.
        const auto expected = [&](const char *direction) {
            db::Query q(*branch, QStringLiteral("SELECT CONCAT(a.KodeBrg, '=', ROUND(b.StockAkhir)) FROM tm_barang a"
                                                " JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg AND %2 WHERE a.KodeBrg LIKE"
                                                " 'R%' ORDER BY b.StockAkhir %1, a.KodeBrg %1")
                                     .arg(QString::fromLatin1(direction), QString::fromLatin1(c.stockRow)));
            q.open();
            QStringList rows;
            for (q.first(); !q.eof(); q.next())
                rows << q.field(0).asString();
            return rows;
        };
        for (const auto &n : kNarrowings) {
            SCOPED_TRACE(n.name);
            sortThroughPages(c, n.how, QStringLiteral("R"), QStringLiteral("stockakhir"),
                             [&](TFlistBarang &list, const char *direction) {
                                 // Built in the same form as the expected rows. The amount arrives
                                 // as text and may carry decimals, so it is rounded to a whole
                                 // number, which loses nothing because the test data has whole
                                 // amounts only.
                                 QStringList rows;
                                 const QStringList codes = shown(list, QStringLiteral("KodeBrg"));
                                 const QStringList amounts = shown(list, QStringLiteral("stockakhir"));
                                 for (qsizetype i = 0; i < codes.size(); ++i)
                                     rows << codes[i] + u'=' + QString::number(qRound(amounts[i].toDouble()));
                                 EXPECT_EQ(rows, expected(direction));
                             });
        }
    }
}

TEST_F(PickListTest, SearchTextIsABoundValue)
{
    TFlistBarang list;
    run(list, [&] {
        type(QStringLiteral("dbcari"), QStringLiteral("' OR '1'='1"));
        // Put into the SQL as text, this would either match every item or break the statement. An
        // empty list and no error message show that it was looked for as a name, quotes included.
        EXPECT_EQ(shown(list, QStringLiteral("KodeBrg")), QStringList());
        EXPECT_TRUE(messages().isEmpty());
    });
}

TEST_F(PickListTest, PurchaseCostColumnFollowsHiddenHrgBeli)
{
    struct Case {
        QString hidden, superUser, level;
        bool shown;
    };
    // The cost is hidden in one combination only: the setting is Y, the user is not the super user
    // and the level is 02. The super user or the level 22 is enough to see it again.
    const QList<Case> cases = {
        {"N", "N", "02", true},
        {"Y", "N", "02", false},
        {"Y", "Y", "02", true},
        {"Y", "N", "22", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.hidden + u'/' + c.superUser + u'/' + c.level).toStdString());
        fields().HiddenHrgBeli = c.hidden;
        dm().SuperUser = c.superUser;
        dm().HakAkses = c.level;
        TFlistBarang list;
        run(list, [&] {
            // columnOf() gives a negative number for a field that has no column, so the test is
            // that the column is absent altogether, not just narrow.
            EXPECT_EQ(list.Gridlist->model()->columnOf(QStringLiteral("HargaAvg")) >= 0, c.shown);
            // "HARGA" stands over the price columns shown, and over nothing else.
            const auto *model = list.Gridlist->model();
            // The caption reaches from the wholesale price to the production cost. Adding up the
            // widths between these two makes the check hold both with and without the purchase
            // cost column.
            const int first = model->columnOf(QStringLiteral("HargaGrosir"));
            const int last = model->columnOf(QStringLiteral("HargaAVGProd"));
            int width = 0;
            for (int col = first; col <= last; ++col)
                width += list.Gridlist->view()->columnWidth(col);
            const QRect harga = list.Gridlist->groupCaptionRect(first);
            // Asking for the last column gives the same rectangle as the first, so the columns
            // share one caption and do not have one each.
            EXPECT_EQ(list.Gridlist->groupCaptionRect(last), harga);
            EXPECT_EQ(harga.width(), width);
            EXPECT_TRUE(list.Gridlist->groupCaptionRect(first - 1).isEmpty());
            EXPECT_TRUE(list.Gridlist->groupCaptionRect(last + 1).isEmpty());
        });
    }
}

TEST_F(PickListTest, DefaultOrderMustNameAColumnOfTheList)
{
    const QList<std::pair<QString, QString>> cases = {
        // The item code always completes the order of the page lookup.
        {QStringLiteral("NamaBrg"), QStringLiteral("a.`NamaBrg`, a.KodeBrg")},
        {QStringLiteral("KODEGD"), QStringLiteral("a.DefaultGdJual, a.KodeBrg")},
        {QStringLiteral("a.hargagrosir"), QStringLiteral("a.`HargaGrosir`, a.KodeBrg")},
        {QStringLiteral("kodebrg"), QStringLiteral("a.KodeBrg\n")},
        {QStringLiteral("namabrg; DROP TABLE tm_gudang"), QStringLiteral("a.KodeBrg\n")},
        {QStringLiteral("(SELECT SLEEP(5))"), QStringLiteral("a.KodeBrg\n")},
        {QStringLiteral("namabrg desc, (select 1)"), QStringLiteral("a.KodeBrg\n")},
        {QStringLiteral("tidakada"), QStringLiteral("a.KodeBrg\n")},
        {QString(), QStringLiteral("a.KodeBrg\n")},
    };
    // The setting is matched without regard to case and with or without "a." in front, and KODEGD
    // is translated to the item's sales warehouse. Text that is not exactly one known column falls
    // back to the item code. The line break in those expected clauses shows that nothing else
    // follows in the ORDER BY.
    for (const auto &[setting, clause] : cases) {
        SCOPED_TRACE(setting.toStdString());
        setDefaultOrder(QStringLiteral("ListBarang"), setting);
        TFlistBarang list;
        run(list, [&] {
            EXPECT_TRUE(list.QList->sql().contains(QStringLiteral("ORDER BY ") + clause)) << list.QList->sql().toStdString();
            // The order must not change which items are listed, so the same three are expected for
            // every setting.
            EXPECT_EQ(sorted(shown(list, QStringLiteral("KodeBrg"))), (QStringList{"A001", "A002", "A005"}));
        });
        EXPECT_TRUE(messages().isEmpty()) << messageTexts().join(u'\n').toStdString();
    }
    // The table named in one of the settings must still be there; if it had been dropped, opening
    // this query would throw.
    db::Query q(*branch, QStringLiteral("SELECT COUNT(*) FROM tm_gudang"));
    EXPECT_NO_THROW(q.open());
}

TEST_F(PickListTest, InactiveRowsArePaleYellowWithRedHighlightedText)
{
    TFlistBarang list;
    run(list, [&] {
        // Inactive items are left out at first, so the box is unticked to bring A003 into the
        // list.
        list.cbAktif->click();
        db::Dataset &rows = list.shownRows();
        ASSERT_TRUE(rows.locate(QStringLiteral("KodeBrg"), QStringLiteral("A003")));
        const ui::RowStyle inactive = list.Gridlist->model()->rowStyleAt(rows.recNo());
        // The number has blue in its high byte: blue B3, green FF, red FF, which makes a pale
        // yellow. Read as red, green, blue it would be a light cyan.
        EXPECT_EQ(inactive.background, ui::colorFromBgr(0xB3FFFF));
        EXPECT_EQ(inactive.selectedForeground, QColor(Qt::red));
        ASSERT_TRUE(rows.locate(QStringLiteral("KodeBrg"), QStringLiteral("A001")));
        // An active row sets no background of its own, which shows as an invalid colour, so the
        // grid's normal one is used.
        EXPECT_FALSE(list.Gridlist->model()->rowStyleAt(rows.recNo()).background.isValid());
    });
}

// ---------------------------------------------------------------------------
// The customer list.

TEST_F(PickListTest, CustomerListShowsTheUsersAreaInNameOrder)
{
    struct Case {
        QString area;
        bool aktifSaja;
        QStringList codes;
    };
    // By name the customers are ABADI, SINAR, TOKO JAYA and TOKO MAJU. AREA1 is the area of
    // salesman S1, who has C003 and C001, and active-only then drops C003. C004 has no salesman
    // and so belongs to no area: it is seen only by a user without one.
    const QList<Case> cases = {
        {QString(), false, {"C004", "C003", "C002", "C001"}},
        {QStringLiteral("AREA1"), false, {"C003", "C001"}},
        {QStringLiteral("AREA1"), true, {"C001"}},
        {QStringLiteral("AREA9"), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area.toStdString());
        // Belongs to the user's settings and not to the list, so it is set before the list is
        // created.
        fields().Area = c.area;
        TFlistCustomer list;
        list.AktifSaja = c.aktifSaja;
        run(list, [&] { EXPECT_EQ(shown(list, QStringLiteral("KodeCust")), c.codes); });
    }
}

TEST_F(PickListTest, CustomerChoiceCarriesBothSalesmen)
{
    TFlistCustomer list;
    run(list, [&] {
        type(QStringLiteral("dbcari"), QStringLiteral("maju"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
    });
    EXPECT_EQ(list.KodeCust, QStringLiteral("C001"));
    EXPECT_EQ(list.Alamat, QStringLiteral("JL MERDEKA 1"));
    EXPECT_EQ(list.Kota, QStringLiteral("MEDAN"));
    EXPECT_EQ(list.KodeSales, QStringLiteral("S1"));
    EXPECT_EQ(list.NamaSales, QStringLiteral("BUDI"));
    // The second salesman is looked up separately from the first: S1 is BUDI and S2 is ANI, so one
    // name used for both fields would be noticed here.
    EXPECT_EQ(list.KodeSalesNon, QStringLiteral("S2"));
    EXPECT_EQ(list.NamaSalesNon, QStringLiteral("ANI"));
}

// The search asks the database (the list holds only the pages read), so a
// customer added meanwhile is found too.
TEST_F(PickListTest, CustomerSearchReadsTheDatabase)
{
    struct Step {
        const char *what;
        QString title; // clicked first when not empty
        QString text;
        QStringList codes;
    };
    // The first two steps search the name and the last one the address. Text of spaces only counts
    // as no search and lists all. The steps build on each other, since the clicked column stays
    // the one searched.
    const QList<Step> steps = {
        {"name contains, ignoring case", {}, "toko", {"C009", "C002", "C001"}},
        {"blank shows all", {}, "  ", {"C004", "C003", "C009", "C002", "C001"}},
        {"a title click chooses the column searched", "ALAMAT", "merdeka", {"C003", "C009", "C001"}},
    };
    TFlistCustomer list;
    run(list, [&] {
        // Added after the list has opened, so C009 can be found only if the search goes back to
        // the database.
        branch->exec(QStringLiteral("INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Aktif) "
                                    "VALUES ('C009', 'TOKO BARU', 'JL MERDEKA 5', 'Y')"));
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            // The title is clicked before typing, because the click decides which column the text
            // is looked for in.
            if (!s.title.isEmpty())
                clickTitle(s.title);
            type(QStringLiteral("dbcari"), s.text);
            EXPECT_EQ(shown(list, QStringLiteral("KodeCust")), s.codes);
        }
        EXPECT_EQ(list.Gridlist->sortField(), QStringLiteral("Alamat"));
    });
}

TEST_F(PickListTest, CustomerOrderPictureFollowsTheDefaultOrderSetting)
{
    TFlistCustomer list;
    run(list, [&] {
        // The mark in the grid names the column of the setting, while the rows themselves come by
        // name, with ABADI (C004) first. The two are checked side by side because they do not
        // depend on each other.
        EXPECT_EQ(list.Gridlist->sortField(), QStringLiteral("KodeCust"));
        EXPECT_EQ(shown(list, QStringLiteral("KodeCust")), (QStringList{"C004", "C003", "C002", "C001"}));
    });
}

TEST_F(PickListTest, ReusedCustomerListKeepsItsRowsAndLastChoice)
{
    // One list object is shown twice. What the second showing must renew and what it must keep are
    // checked separately.
    TFlistCustomer list;
    run(list, [&] {
        type(QStringLiteral("dbcari"), QStringLiteral("sinar"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
    });
    // The second half compares with this choice, so the test stops if the first showing did not
    // make it.
    ASSERT_EQ(list.KodeCust, QStringLiteral("C003"));
    // Inserted between the two showings, with a name that sorts before the others. Its place at
    // the top of the second showing proves that the rows were read again.
    branch->exec(QStringLiteral("INSERT INTO tm_customer (KodeCust, NamaCust, Aktif) VALUES ('C009', 'AAA BARU', 'Y')"));
    run(list, [&] {
        // Shown again, the search starts afresh on the rows as they stand.
        EXPECT_EQ(list.dbcari->text(), QString());
        EXPECT_EQ(shown(list, QStringLiteral("KodeCust")), (QStringList{"C009", "C004", "C003", "C002", "C001"}));
        EXPECT_EQ(focusedName(), QStringLiteral("dbcari"));
        click(QStringLiteral("btnKeluar"));
    });
    // "Keluar" on the second showing chooses nothing, so the customer from the first is still
    // there, name included.
    EXPECT_EQ(list.KodeCust, QStringLiteral("C003"));
    EXPECT_EQ(list.NamaCust, QStringLiteral("SINAR"));
}

// ---------------------------------------------------------------------------
// The supplier list.

TEST_F(PickListTest, SupplierSearchAndTitleClicks)
{
    struct Step {
        const char *what;
        QString title;
        QString text;
        QStringList codes;
    };
    // By name the suppliers are ANEKA LOGAM (P02), BINTANG (P03) and SUMBER REJEKI (P01). Each
    // title click turns the direction, even when it goes to another column: NAMA gives descending,
    // KODE ascending, KODE again descending. Searches keep the direction, so "P0" on the code
    // lists P03 first.
    const QList<Step> steps = {
        {"default order", {}, {}, {"P02", "P03", "P01"}},
        {"search on the name", {}, "AN", {"P02", "P03"}},
        {"empty text lists all", {}, "", {"P02", "P03", "P01"}},
        {"first click turns the direction", "NAMA", {}, {"P01", "P03", "P02"}},
        {"every click turns it, whatever the column", "KODE", {}, {"P01", "P02", "P03"}},
        {"and again", "KODE", {}, {"P03", "P02", "P01"}},
        {"the clicked column is searched", {}, "P0", {"P03", "P02", "P01"}},
        {"on the server", {}, "2", {"P02"}},
    };
    TFlistSupplier list;
    run(list, [&] {
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            if (!s.title.isEmpty())
                clickTitle(s.title);
            // A step without a text clears the box, so a search from an earlier step does not
            // narrow its rows. For the supplier list that brings all rows back.
            if (s.text.isEmpty())
                clearSearchBox();
            else
                type(QStringLiteral("dbcari"), s.text);
            EXPECT_EQ(shown(list, QStringLiteral("KodeSupp")), s.codes);
        }
    });
}

TEST_F(PickListTest, SupplierActiveOnly)
{
    TFlistSupplier list;
    list.AktifSaja = true;
    // P03 is inactive and drops out; the other two stay in name order, ANEKA LOGAM first.
    run(list, [&] { EXPECT_EQ(shown(list, QStringLiteral("KodeSupp")), (QStringList{"P02", "P01"})); });
}

// ---------------------------------------------------------------------------
// The incremental lists.

TEST_F(PickListTest, IncrementalSearchPositionsWithoutReadingAgain)
{
    TFlistGudang list;
    run(list, [&] {
        // Added when the rows have already been read. These lists search within those rows, unlike
        // the customer list, so the new warehouse must stay unknown.
        branch->exec(QStringLiteral("INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('H9', 'BARU', 'Y')"));
        type(QStringLiteral("dbcari"), QStringLiteral("G3"));
        EXPECT_EQ(list.QList->field(QStringLiteral("KodeGd")).asString(), QStringLiteral("G3"));
        // The new warehouse is not in the list: the cursor stays where it was.
        type(QStringLiteral("dbcari"), QStringLiteral("H9"));
        // A search without a match leaves the cursor on G3 and does not move it to the first or
        // the last row.
        EXPECT_EQ(list.QList->field(QStringLiteral("KodeGd")).asString(), QStringLiteral("G3"));
        EXPECT_EQ(sorted(shown(list, QStringLiteral("KodeGd"))), (QStringList{"G2", "G3", "GD"}));
    });
}

TEST_F(PickListTest, IncrementalTitleClicks)
{
    struct Step {
        const char *what;
        QString title;
        QString search; // typed afterwards; positions on that name or code
        QStringList codes;
        QString current;
    };
    // Names: UTAMA (GD), CABANG (G2), BEKAS (G3).
    const QList<Step> steps = {
        {"opened by the default order", {}, "G2", {"G2", "G3", "GD"}, "G2"},
        {"another column keeps the direction and is searched", "NAMA", "CA", {"G3", "G2", "GD"}, "G2"},
        {"the searched column turns round", "NAMA", "BE", {"GD", "G2", "G3"}, "G3"},
        {"another column keeps descending", "KODE", "GD", {"GD", "G3", "G2"}, "GD"},
        {"and turns back on a second click", "KODE", "G3", {"G2", "G3", "GD"}, "G3"},
    };
    TFlistGudang list;
    run(list, [&] {
        // The rows are compared before the search is typed, and the cursor after it, since the
        // search here only moves the cursor and hides nothing. The directions run ascending,
        // ascending, descending, descending, ascending: only a click on the column already in use
        // turns it. The item list, by contrast, starts each new column ascending.
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            if (!s.title.isEmpty())
                clickTitle(s.title);
            EXPECT_EQ(shown(list, QStringLiteral("KodeGd")), s.codes);
            type(QStringLiteral("dbcari"), s.search);
            EXPECT_EQ(list.QList->field(QStringLiteral("KodeGd")).asString(), s.current);
        }
    });
}

TEST_F(PickListTest, IncrementalListsActiveOnlyAndArea)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<ListTemplate>()> make;
        QString area;
        QString field;
        QStringList codes;
    };
    // S3 belongs to AREA1 but is inactive, so it shows in the second salesman case and not in the
    // third. S4 has no area and is listed only for a user without one. G3 is the inactive row
    // among both the warehouses and the groups.
    const QList<Case> cases = {
        {"warehouses", [] { return std::make_unique<TFlistGudang>(); }, {}, "KodeGd", {"G2", "G3", "GD"}},
        {"active warehouses",
         [] {
             // Set inside the factory, while the concrete class is still known; the caller gets
             // just a ListTemplate.
             auto l = std::make_unique<TFlistGudang>();
             l->AktifSaja = true;
             return l;
         },
         {}, "KodeGd", {"G2", "GD"}},
        {"active groups",
         [] {
             auto l = std::make_unique<TFlistGolongan>();
             l->AktifSaja = true;
             return l;
         },
         {}, "KodeGol", {"G1", "G2"}},
        {"salesmen of a user without area", [] { return std::make_unique<TFlistSales>(); }, {}, "KodeSales",
         {"S1", "S2", "S3", "S4"}},
        {"salesmen of the user's area", [] { return std::make_unique<TFlistSales>(); }, "AREA1", "KodeSales",
         {"S1", "S3"}},
        {"active salesmen of the user's area",
         [] {
             auto l = std::make_unique<TFlistSales>();
             l->AktifSaja = true;
             return l;
         },
         "AREA1", "KodeSales", {"S1"}},
        {"technicians", [] { return std::make_unique<TFlistTeknisi>(); }, {}, "subgroups", {"T1", "T2", "T3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, also to an empty text, so an area from the case before does not
        // carry over.
        fields().Area = c.area;
        auto list = c.make();
        run(*list, [&] { EXPECT_EQ(shown(*list, c.field), c.codes); });
    }
}

TEST_F(PickListTest, SalesAndTechnicianListsSearchTheNameFirst)
{
    TFlistSales sales;
    run(sales, [&] {
        // The mark stands on the code although the search goes to the name, so typing a name finds
        // its row without a title click first.
        EXPECT_EQ(sales.Gridlist->sortField(), QStringLiteral("KodeSales"));
        type(QStringLiteral("dbcari"), QStringLiteral("an"));
        // "an" leads to ANI. None of the salesman codes contains these letters, so the match can
        // come only from the name.
        EXPECT_EQ(sales.QList->field(QStringLiteral("KodeSales")).asString(), QStringLiteral("S2"));
    });
    TFlistTeknisi teknisi;
    run(teknisi, [&] {
        type(QStringLiteral("dbcari"), QStringLiteral("ag"));
        EXPECT_EQ(teknisi.QList->field(QStringLiteral("subgroups")).asString(), QStringLiteral("T2"));
    });
}

TEST_F(PickListTest, ADatabaseErrorIsShownAndTheListStaysOpen)
{
    // With its table renamed the list's query fails in the database, which stands in for any error
    // while the list opens.
    branch->exec(QStringLiteral("RENAME TABLE tm_golongan TO tm_golongan_x"));
    TFlistGolongan list;
    run(list, [&] {
        EXPECT_TRUE(list.isVisible());
        EXPECT_FALSE(messages().isEmpty());
    });
    // The table gets its name back before the next assertion, which would leave the test on
    // failure and keep the table missing for the tests that follow.
    branch->exec(QStringLiteral("RENAME TABLE tm_golongan_x TO tm_golongan"));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().front().kind, ui::MessageKind::Error);
}

// The order setting cannot be read: the error is shown and the rows are
// listed all the same, in no particular order.
TEST_F(PickListTest, AnUnreadableOrderSettingIsShownAndTheListStillShowsItsRows)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<ListTemplate>()> make;
        QString field;
        QStringList rows;
    };
    // The lists here keep their rows in tables of their own. The technician list is not among
    // them: its rows are in the setup table that this test renames, so it would have nothing left
    // to show.
    const QList<Case> cases = {
        {"gudang", [] { return std::make_unique<TFlistGudang>(); }, u"KodeGd"_s, {u"G2"_s, u"G3"_s, u"GD"_s}},
        {"golongan", [] { return std::make_unique<TFlistGolongan>(); }, u"KodeGol"_s, {u"G1"_s, u"G2"_s, u"G3"_s}},
        {"supplier", [] { return std::make_unique<TFlistSupplier>(); }, u"KodeSupp"_s, {u"P01"_s, u"P02"_s, u"P03"_s}},
        {"customer", [] { return std::make_unique<TFlistCustomer>(); }, u"KodeCust"_s,
         {u"C001"_s, u"C002"_s, u"C003"_s, u"C004"_s}},
        {"barang", [] { return std::make_unique<TFlistBarang>(); }, u"KodeBrg"_s, {u"A001"_s, u"A002"_s, u"A005"_s}},
    };
    branch->exec(u"RENAME TABLE tm_setupall TO tm_setupall_x"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each list must report the error for itself, so the messages of the one before are
        // removed before counting.
        clearMessages();
        std::unique_ptr<ListTemplate> list = c.make();
        run(*list, [&] {
            EXPECT_TRUE(list->isVisible());
            // Sorted, because without the setting no order is promised. The item list is still
            // limited to active items with stock, which is why three of the six appear.
            EXPECT_EQ(sorted(shown(*list, c.field)), c.rows);
        });
        // Exactly one message: the failed setting is reported once, and reading the rows
        // afterwards adds no further error.
        EXPECT_EQ(messages().size(), 1) << messageTexts().join(u'\n').toStdString();
        if (!messages().isEmpty()) {
            EXPECT_EQ(messages().front().kind, ui::MessageKind::Error);
        }
    }
    // The fixture script of the next test deletes from this table and fills it by its proper name,
    // so the name has to be restored.
    branch->exec(u"RENAME TABLE tm_setupall_x TO tm_setupall"_s);
}

} // namespace
