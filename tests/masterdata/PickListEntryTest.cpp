// The item basket, the item search and the customer list with its
// new-customer entry, driven as a user drives them over a small branch.

#include "masterdata/CariBarang.h"
#include "masterdata/ListBarangAmbil.h"
#include "masterdata/ListCustomerEdit.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/TypingPause.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <functional>

using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// Items: code, name, division, default sales warehouse, retail price, cost.
// Stock rows: item, warehouse, closing stock, quantity on sales orders.
const char *const kFixture = R"SQL(
DELETE FROM tm_barang; DELETE FROM tm_stockbrg; DELETE FROM tm_customer; DELETE FROM tm_sales;
DELETE FROM tm_setupall WHERE Groups IN ('Default List Order', 'SuppType', 'Kota Customer');
INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, DivisiBrg, DefaultGdJual, Satuan, HargaRetail, HargaAvg,
                       PersenMinim, Berat) VALUES
  ('A001', 'BAUT BESI',   'Y', '',        'GD', 'PCS', 3000, 1136.36, 5, 0.25),
  ('A002', 'BAUT KUNING', 'Y', '',        'G2', 'BOX', 1000, 2500, 0, 1),
  ('A003', 'MUR BESI',    'Y', '',        'GD', 'PCS', 2000, 100, 0, 0),
  ('A004', 'PAKU BAUT',   'Y', 'KERAMIK', 'GD', 'KG',  500, 80, 0, 0),
  ('A005', 'SEKRUP',      'Y', '',        'GD', 'PCS', 150, 80, 0, 0);
INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir, StockPO) VALUES
  ('A001', 'GD', 10, 2), ('A001', 'G2', 3, 0),
  ('A002', 'GD', 0, 0),  ('A002', 'G2', 7, 1),
  ('A003', 'GD', -1, 0), ('A003', 'G2', 4, 0),
  ('A004', 'GD', 2, 0),
  ('A002', 'GD01', 5, 0);
INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) VALUES ('S1', 'BUDI', '', 'Y');
INSERT INTO tm_customer (KodeCust, NamaCust, Alamat, Kota, KodeSales, Aktif, CreditLimit, Piutang) VALUES
  ('TOK0001', 'TOKO MAJU', 'JL MERDEKA 1', 'MEDAN', 'S1', 'Y', 5000000, 1250000),
  ('TOK0002', 'TOKO JAYA', 'JL SUDIRMAN 2', 'BINJAI', NULL, 'Y', 0, 0),
  ('SIN0001', 'SINAR', 'JL MERDEKA 9', 'MEDAN', 'S1', 'N', 0, 0);
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, Visible) VALUES
  ('Default List Order', 'listBarang', 'NamaBrg', 'Y'),
  ('Default List Order', 'ListCustomer', 'NamaCust', 'Y'),
  ('SuppType', '02', 'GROSIR', 'Y'), ('SuppType', '01', 'RETAIL', 'Y'),
  ('Kota Customer', '02', 'MEDAN', 'Y'), ('Kota Customer', '01', 'BINJAI', 'Y'), ('Kota Customer', '03', 'TERSEMBUNYI', 'N')
)SQL";

// Each test here builds a list, lets run() open it, and drives it from a lambda while it is on
// screen. Grid contents are compared inside that lambda through shown() and rowsOf(). The fields a
// choice fills in are read from the list object after the dialog has closed, so the list must be
// declared outside the lambda.
class PickListEntryTest : public testsupport::MasterFormTest {
protected:
    PickListEntryTest() : MasterFormTest(u"picklistentry"_s) {}

    void prepareBranch() override
    {
        // AFailedSaveStoresNothingAndChoosesNothing puts a trigger on tm_customer that refuses
        // every insert. Had that test stopped before its own DROP, the customers in the fixture
        // could not be inserted, so the trigger has to go before the fixture runs.
        branch->exec(u"DROP TRIGGER IF EXISTS tm_customer_refuse"_s);
        // One call sends the whole script. Its DELETEs come first, so rows left by an earlier test
        // neither collide with the inserts nor change the counts expected below.
        branch->exec(QString::fromUtf8(kFixture));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // With GD here the basket takes each item's own default sales warehouse and shows the
        // warehouse box. The stock box test overrides this with GD01 for two of its cases, where
        // that warehouse counts for every item.
        fields().KodeGD = u"GD"_s;
        fields().HiddenHrgBeli = u"N"_s;
        dm().SuperUser = u"N"_s;
    }

    // Shows the list, lets `drive` act on it while it is open, and returns
    // the dialog's result.
    int run(ListTemplate &list, const std::function<void()> &drive)
    {
        // The handler is registered before the list is shown, because showModal() does not return
        // until the dialog has closed. Assertions placed after run() therefore see the final state
        // of the list. Rejected is the answer for a dialog that `drive` leaves open.
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return list.showModal();
    }

    // A field of every row the grid shows, in order (every page read).
    static QStringList shown(const ListTemplate &list, const QString &field)
    {
        // A paged query counts only the rows read so far, so it is first read to its end. The cast
        // lets the same helper serve a list whose rows are held in some other kind of dataset.
        db::Dataset &rows = list.shownRows();
        if (auto *paged = dynamic_cast<db::PagedQuery *>(&rows))
            while (paged->canFetchMore())
                paged->fetchMore();
        QStringList values;
        const int index = rows.fieldIndex(field);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }

    // Gives one "item/warehouse" text per grid row, such as "A001/GD". An item without a stock row
    // has no warehouse and comes out as "A005/". The first shown() call reads all the pages, so
    // the second one sees the same number of rows and the two lists match by index.
    static QStringList rowsOf(const ListTemplate &list)
    {
        const QStringList codes = shown(list, u"KodeBrg"_s);
        const QStringList warehouses = shown(list, u"kodegd"_s);
        QStringList out;
        for (qsizetype i = 0; i < codes.size(); ++i)
            out << codes[i] + u'/' + warehouses.value(i);
        return out;
    }

    void typeSearch(const QString &text)
    {
        // The new text replaces what the box held: after "BA", typing "BAU" searches for "BAU".
        // The search itself waits for a pause in typing, so flushAll() ends that pause at once and
        // settle() then lets the result reach the grid.
        type(u"dbcari"_s, text);
        ui::TypingPause::flushAll();
        settle();
    }

    void moveToCode(ListTemplate &list, const QString &code)
    {
        // Moves the dataset's cursor, and settle() lets the grid follow it, so that the next key
        // press acts on this row. The assertion leaves only this helper: the calling test carries
        // on after a failed locate.
        ASSERT_TRUE(list.shownRows().locate(u"KodeBrg"_s, code)) << code.toStdString();
        settle();
    }
};

// ---------------------------------------------------------------------------
// The basket

TEST(HargaMinimTest, IsTheCostPlusTenPercentInHundredsWithHalvesToTheEvenHundred)
{
    // The rule under test is cost times 1.1, divided by 100, rounded to a whole number with an
    // exact half going to the even neighbour, then times 100. The exact halves come in both
    // directions: 27.5 goes up to 28 while 16.5 goes down to 16. The values beside a half show
    // that only a true tie uses the even rule.
    const struct {
        const char *cost;
        const char *minimum;
    } cases[] = {
        {"1136.36", "1200"}, // 1,249.996: 12 hundreds
        {"2500", "2800"},    // 2,750: 27.5 hundreds, to the even 28
        {"1500", "1600"},    // 1,650: 16.5 hundreds, to the even 16 (a floating-point product gives 17)
        {"5500", "6000"},    // 6,050: 60.5 hundreds, to 60
        {"500", "600"},      // 550: 5.5 hundreds, to 6
        {"2318.18", "2500"}, // 2,549.998: just under the half
        {"3863.6364", "4300"}, // 4,250.00004: just over the half
        {"0", "0"},
    };
    for (const auto &c : cases) {
        // The cost is given as decimal text and parsed to Currency, never passing through a
        // double. That keeps 3863.6364 times 1.1 at 4,250.00004, just over the half, and 1500
        // times 1.1 at exactly 1,650.
        const db::Currency cost = *db::Currency::parse(QString::fromLatin1(c.cost));
        EXPECT_EQ(TFlistBarangAmbil::hargaMinim(cost).toSql(), QString::fromLatin1(c.minimum)) << c.cost;
    }
}

TEST_F(PickListEntryTest, BasketTicksAndUnticksWithSpaceAndKeepsTheCallersLines)
{
    TFlistBarangAmbil list;
    // The caller's own line comes in ticked.
    list.dmdAmbil.append();
    // The item code alone is enough for the list to recognise the caller's line: the A003 row is
    // expected to be bold as soon as the list is open.
    list.dmdAmbil.field(u"KodeBrg"_s).setValue(u"A003"_s);
    list.dmdAmbil.post();
    run(list, [&] {
        // Every item with its row in its own default sales warehouse.
        list.cbStock->click();
        // The stock box starts ticked, and A003 has -1 in its sales warehouse GD. Without the
        // click it would not be listed, and there would be no row to untick.
        settle();
        // Finds the item by comparing codes row by row and asks the grid model for that row's
        // style; bold stands for "in the basket". A missing item is recorded as a failure, and
        // false is returned only because the lambda must return something.
        const auto bold = [&](const QString &code) {
            db::Dataset &rows = list.shownRows();
            for (int r = 0; r < rows.recordCount(); ++r)
                if (db::values::toString(rows.cell(r, rows.fieldIndex(u"KodeBrg"_s))) == code)
                    return list.Gridlist->model()->rowStyleAt(r).bold;
            ADD_FAILURE() << "no row " << code.toStdString();
            return false;
        };
        EXPECT_TRUE(bold(u"A003"_s));
        EXPECT_FALSE(bold(u"A001"_s));

        // Space goes to the widget that has the focus, and the list opens with the focus
        // elsewhere, so the grid view must take it before the first key press.
        list.Gridlist->view()->setFocus();
        moveToCode(list, u"A001"_s);
        press(Qt::Key_Space);
        EXPECT_TRUE(bold(u"A001"_s));
        moveToCode(list, u"A003"_s);
        press(Qt::Key_Space);
        EXPECT_FALSE(bold(u"A003"_s));
    });

    // Two toggles lead to this one line: A001 was added and the caller's A003 was taken out again.
    // The checks below show that a line added with Space is filled from the item row, not just
    // given a code.
    ASSERT_EQ(list.dmdAmbil.recordCount(), 1);
    list.dmdAmbil.first();
    EXPECT_EQ(list.dmdAmbil.field(u"KodeBrg"_s).asString(), u"A001"_s);
    EXPECT_EQ(list.dmdAmbil.field(u"NamaBrg"_s).asString(), u"BAUT BESI"_s);
    EXPECT_EQ(list.dmdAmbil.field(u"Satuan"_s).asString(), u"PCS"_s);
    // No quantity or conversion is typed or present in the fixture for A001, so 1 and 1 are what a
    // freshly ticked line starts with.
    EXPECT_EQ(list.dmdAmbil.field(u"Jml"_s).asCurrency().toSql(), u"1"_s);
    EXPECT_EQ(list.dmdAmbil.field(u"Konv"_s).asCurrency().toSql(), u"1"_s);
    EXPECT_EQ(list.dmdAmbil.field(u"HargaAVG"_s).asCurrency().toSql(), u"1136.36"_s);
    // From the cost 1136.36: times 1.1 is 1249.996, which is 12.49996 hundreds, rounded to 12 and
    // so 1200.
    EXPECT_EQ(list.dmdAmbil.field(u"HargaMinim"_s).asCurrency().toSql(), u"1200"_s);
    EXPECT_EQ(list.dmdAmbil.field(u"PersenMinim"_s).asCurrency().toSql(), u"5"_s);
    EXPECT_EQ(list.dmdAmbil.field(u"Berat"_s).asCurrency().toSql(), u"0.25"_s);
}

TEST_F(PickListEntryTest, BasketListsOneRowPerItemAndStockRowByTheStockBoxes)
{
    // A005 appears in none of the cases because it has no stock row at all. Rows come by item
    // name, and rows of one item by warehouse code, so G2 stands before GD and GD before GD01.
    // A003 has -1 in GD and 4 in G2, which is why it drops out of the second case and returns with
    // G2 in the third.
    const struct {
        const char *kodeGd; // this PC's warehouse
        bool stock;         // "Stock Akhir > 0"
        bool gudang;        // "Stock Digudang Penjualan"
        QStringList rows;   // by name
    } cases[] = {
        // Each item in its own default sales warehouse, whatever its stock.
        {"GD", false, true, {u"A001/GD"_s, u"A002/G2"_s, u"A003/GD"_s, u"A004/GD"_s}},
        // ... above zero there.
        {"GD", true, true, {u"A001/GD"_s, u"A002/G2"_s, u"A004/GD"_s}},
        // Every stock row above zero, in any warehouse.
        {"GD", true, false, {u"A001/G2"_s, u"A001/GD"_s, u"A002/G2"_s, u"A002/GD01"_s, u"A003/G2"_s, u"A004/GD"_s}},
        // This PC's warehouse GD01 for every item.
        {"GD01", false, true, {u"A002/GD01"_s}},
        {"GD01", true, true, {u"A002/GD01"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kodeGd) + (c.stock ? " stock" : "") + (c.gudang ? " gudang" : ""));
        // The warehouse is set before the list is created, so that the list opens with it.
        fields().KodeGD = QString::fromLatin1(c.kodeGd);
        TFlistBarangAmbil list;
        run(list, [&] {
            // Both boxes start ticked, so a click is needed only for a case that wants one off.
            // The GD01 cases keep the warehouse box ticked, since it is hidden there and a user
            // could not reach it.
            if (!c.gudang)
                list.cbGudang->click();
            if (!c.stock)
                list.cbStock->click();
            settle();
            EXPECT_EQ(rowsOf(list), c.rows);
            EXPECT_EQ(list.cbGudang->isHidden(), fields().KodeGD == u"GD01");
        });
    }
}

TEST_F(PickListEntryTest, BasketPagesThroughItemsWithSeveralStockRowsWithoutLosingOrRepeatingOne)
{
    // 150 items with three stock rows each, some with stock in two of them
    // only: over two pages, so that page boundaries cut items.
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, DivisiBrg, DefaultGdJual, Satuan) "
                 "SELECT CONCAT('P', LPAD(seq, 4, '0')), CONCAT('PIPA ', seq % 7), 'Y', '', 'GD', 'BTG' "
                 "FROM seq_1_to_150;"
                 "INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) "
                 "SELECT CONCAT('P', LPAD(seq, 4, '0')), w.gd, IF(seq % 3 = 0 AND w.gd = 'G3', 0, 1) "
                 "FROM seq_1_to_150, (SELECT 'GD' AS gd UNION SELECT 'G2' UNION SELECT 'G3') w"_s);
    // The wanted rows are asked of the database in one unpaged query. Item code and warehouse
    // complete the order, which matters here: 150 items share seven names, so about 21 items tie
    // on each name.
    db::Query expected(*branch, u"SELECT CONCAT(b.KodeBrg, '/', b.KodeGd) FROM tm_barang a "
                                "JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg AND b.StockAkhir > 0 "
                                "WHERE a.Aktif = 'Y' ORDER BY a.NamaBrg, a.KodeBrg, b.KodeGd"_s);
    expected.open();
    QStringList want;
    for (expected.first(); !expected.eof(); expected.next())
        want << expected.field(0).asString();
    // Of the 450 new stock rows, 50 hold zero (every third item in G3), which leaves 400. The
    // fixture adds six rows above zero, 406 in all. The check makes sure the data still spans
    // several pages.
    ASSERT_GT(want.size(), 400);

    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        TFlistBarangAmbil list;
        run(list, [&] {
            list.cbGudang->click(); // "Stock Akhir > 0" alone: every warehouse
            settle();
            if (descending) {
                list.GridlistTitleButtonClick(u"NamaBrg"_s); // the order column: turns round
                settle();
            }
            QStringList got = rowsOf(list);
            QStringList wanted = want;
            // Descending is expected to turn the whole order round, the tie-breaking item code and
            // warehouse included. Reversing the ascending list therefore gives the exact rows, not
            // just the right names.
            if (descending)
                std::reverse(wanted.begin(), wanted.end());
            EXPECT_EQ(got, wanted);
        });
    }
}

// ---------------------------------------------------------------------------
// The item search

TEST_F(PickListEntryTest, ItemSearchPagesAndCountsAListLongerThanAPage)
{
    // 250 items, most with two stock rows, every fifth without any.
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg, Aktif, Satuan, HargaRetail) "
                 "SELECT CONCAT('P', LPAD(seq, 4, '0')), CONCAT('PIPA ', seq % 9), 'Y', 'BTG', seq % 4 "
                 "FROM seq_1_to_250;"
                 "INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockAkhir) "
                 "SELECT CONCAT('P', LPAD(seq, 4, '0')), w.gd, 1 "
                 "FROM seq_1_to_250, (SELECT 'GD' AS gd UNION SELECT 'G2') w WHERE seq % 5 <> 0"_s);
    // Rebuilds the list's rows with a plain query to compare with. The LEFT JOIN keeps an item
    // without stock rows as one row, and IFNULL gives it an empty warehouse, the same "code/" text
    // that rowsOf() produces.
    const auto wanted = [&](const QString &where, const QString &order) {
        db::Query q(*branch, u"SELECT CONCAT(a.KodeBrg, '/', IFNULL(b.KodeGd, '')) FROM tm_barang a "
                             "LEFT JOIN tm_stockbrg b ON b.KodeBrg = a.KodeBrg "_s
                                 + where + u" ORDER BY "_s + order);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(0).asString();
        return rows;
    };
    TFCariBarang cari;
    run(cari, [&] {
        const QStringList all = wanted({}, u"a.NamaBrg, a.KodeBrg, b.KodeGd"_s);
        // The count is waited for separately from the rows, so the label is read only after this
        // call. Expected are 459 records: 200 items with two stock rows, 50 items with none
        // counted once each, and the nine rows of the fixture.
        cari.waitForCount();
        EXPECT_EQ(cari.lblJumlah->text(), u"Jumlah Record : %1"_s.arg(all.size()));
        EXPECT_EQ(rowsOf(cari), all);

        typeSearch(u"PIPA"_s);
        // A search orders by price instead of name. The new items have just four prices, 0 to 3,
        // so more than a hundred rows share each price and the code and warehouse decide where a
        // page ends.
        const QStringList pipes = wanted(u"WHERE a.NamaBrg LIKE '%PIPA%'"_s, u"a.HargaRetail, a.KodeBrg, b.KodeGd"_s);
        ASSERT_GT(pipes.size(), 400);
        cari.waitForCount();
        EXPECT_EQ(cari.lblJumlah->text(), u"Jumlah Record : %1"_s.arg(pipes.size()));
        EXPECT_EQ(rowsOf(cari), pipes);
    });
}

TEST_F(PickListEntryTest, ItemSearchRunsFromTheThirdCharacterCheapestFirstAndCounts)
{
    TFCariBarang cari;
    run(cari, [&] {
        // Every item once per stock row, an item without one once; by name.
        EXPECT_EQ(rowsOf(cari), (QStringList{u"A001/G2"_s, u"A001/GD"_s, u"A002/G2"_s, u"A002/GD"_s, u"A002/GD01"_s,
                                             u"A003/G2"_s, u"A003/GD"_s, u"A004/GD"_s, u"A005/"_s}));
        EXPECT_EQ(cari.lblJumlah->text(), u"Jumlah Record : 9"_s);
        EXPECT_EQ(focusedName(), u"dbcari"_s);

        // Two characters are too few to start a search: the nine rows and their count stay as they
        // were.
        typeSearch(u"BA"_s);
        EXPECT_EQ(shown(cari, u"KodeBrg"_s).size(), 9);
        EXPECT_EQ(cari.lblJumlah->text(), u"Jumlah Record : 9"_s);

        // Three names contain BAU, and they come by retail price: A004 at 500, A002 at 1000, A001
        // at 3000. With one, three and two stock rows that makes six records.
        typeSearch(u"BAU"_s);
        EXPECT_EQ(rowsOf(cari), (QStringList{u"A004/GD"_s, u"A002/G2"_s, u"A002/GD"_s, u"A002/GD01"_s, u"A001/G2"_s,
                                             u"A001/GD"_s}));
        EXPECT_EQ(cari.lblJumlah->text(), u"Jumlah Record : 6"_s);

        // A title click turns the direction round.
        cari.GridlistTitleButtonClick(u"HargaRetail"_s);
        // A search starts with the cheapest first, so one click on the price title puts the
        // dearest item, A001 at 3000, on top.
        EXPECT_EQ(shown(cari, u"KodeBrg"_s).first(), u"A001"_s);

        // A search text that quotes itself stays a value.
        typeSearch(u"x' OR '1'='1"_s);
        EXPECT_EQ(cari.lblJumlah->text(), u"Jumlah Record : 0"_s);

        // SEKRUP is the only name with this text, so Return in the grid has just one row to
        // choose. A005 also has no stock row, which shows that such an item can be chosen too.
        typeSearch(u"SEK"_s);
        cari.Gridlist->view()->setFocus();
        press(Qt::Key_Return);
    });
    EXPECT_EQ(cari.KodeBrg, u"A005"_s);
}

TEST_F(PickListEntryTest, ItemSearchEscapeInTheBoxChoosesNothing)
{
    TFCariBarang cari;
    run(cari, [&] {
        cari.Gridlist->view()->setFocus();
        press(Qt::Key_Escape); // back to the box
        EXPECT_EQ(focusedName(), u"dbcari"_s);
        press(Qt::Key_Escape);
    });
    EXPECT_TRUE(cari.KodeBrg.isEmpty());
}

// ---------------------------------------------------------------------------
// The customer list with its entry

TEST_F(PickListEntryTest, CustomerListSearchesTheServerAndReturnsTheCreditData)
{
    TFlistCustomerEdit list;
    // Set before the list is opened. It leaves out SIN0001, the fixture's one inactive customer.
    list.AktifSaja = true;
    run(list, [&] {
        EXPECT_EQ(shown(list, u"KodeCust"_s), (QStringList{u"TOK0002"_s, u"TOK0001"_s}));
        // Only the visible cities, in their order.
        QStringList cities;
        for (int i = 0; i < list.cbKota->count(); ++i)
            cities << list.cbKota->itemText(i);
        EXPECT_EQ(cities, (QStringList{u"BINJAI"_s, u"MEDAN"_s}));

        // Typed in lower case on purpose: the search must find TOKO MAJU regardless of case.
        typeSearch(u"maju"_s);
        EXPECT_EQ(shown(list, u"KodeCust"_s), QStringList{u"TOK0001"_s});
        list.Gridlist->view()->setFocus();
        press(Qt::Key_Return);
    });
    EXPECT_EQ(list.KodeCust, u"TOK0001"_s);
    EXPECT_EQ(list.NamaSales, u"BUDI"_s);
    EXPECT_EQ(list.CreditLimit.toSql(), u"5000000"_s);
    EXPECT_EQ(list.Piutang.toSql(), u"1250000"_s);
    // Callers read further columns of the chosen row.
    db::Dataset &row = list.shownRows();
    // The row is read after the dialog has closed, so the list must keep its dataset and cursor.
    // The fixture gives this customer no such salesman, so an empty text is right; the column must
    // still exist.
    EXPECT_EQ(db::values::toString(row.currentValue(row.fieldIndex(u"NamaSalesDivisi1"_s))), QString());
}

TEST_F(PickListEntryTest, NewCustomerIsStoredUnderTheCodeOfItsFirstThreeCharacters)
{
    TFlistCustomerEdit list;
    run(list, [&] {
        press(Qt::Key_F5);
        EXPECT_EQ(focusedName(), u"dbNama"_s);
        type(u"dbNama"_s, u"Toko Baru"_s);
        type(u"dbAlamat"_s, u"JL BARU 5"_s);
        // Index 1 is MEDAN, because the hidden city is left out and the others stand by their
        // number, BINJAI first.
        list.cbKota->setCurrentIndex(1);
        // The answer is set up before F9, since the question opens while the key press is being
        // handled.
        answerYes(); // "Simpan Customer Baru ..?"
        press(Qt::Key_F9);
    });
    // The first three characters of the name in capitals give TOK. TOK0001 and TOK0002 are taken,
    // so the next number is 3.
    EXPECT_EQ(list.KodeCust, u"TOK0003"_s);
    EXPECT_EQ(list.NamaCust, u"Toko Baru"_s);
    EXPECT_EQ(list.Kota, u"MEDAN"_s);
    // No type was chosen, and RETAIL, number 01 in the fixture, is stored. CONCAT_WS leaves out
    // NULL values, so a column that was not filled would shorten the text and fail the comparison.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', NamaCust, Alamat, Kota, CustType, Aktif) FROM tm_customer "
                    "WHERE KodeCust = 'TOK0003'"_s),
              u"Toko Baru|JL BARU 5|MEDAN|RETAIL|Y"_s);
    EXPECT_TRUE(messageTexts().contains(u"Simpan Kode Customer TOK0003, Berhasil ..!"_s)) << messageTexts().join(u'\n').toStdString();
}

TEST_F(PickListEntryTest, NoToTheQuestionReturnsTheHighlightedCustomer)
{
    TFlistCustomerEdit list;
    run(list, [&] {
        type(u"dbNama"_s, u"Toko Lain"_s);
        // With No nothing is stored, and the dialog returns the grid's current row instead.
        // AktifSaja is not set here, so the inactive SINAR is listed and stands first by name.
        answerNo();
        press(Qt::Key_F9);
    });
    EXPECT_EQ(list.KodeCust, u"SIN0001"_s); // the first by name
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), u"3"_s);
}

TEST_F(PickListEntryTest, AFailedSaveStoresNothingAndChoosesNothing)
{
    // The trigger makes the database itself refuse the insert, with a text that the test can look
    // for in the message shown to the user.
    branch->exec(u"CREATE TRIGGER tm_customer_refuse BEFORE INSERT ON tm_customer FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'customer ditolak'"_s);
    TFlistCustomerEdit list;
    run(list, [&] {
        type(u"dbNama"_s, u"Gagal"_s);
        answerYes();
        press(Qt::Key_F9);
    });
    branch->exec(u"DROP TRIGGER tm_customer_refuse"_s);
    EXPECT_TRUE(list.KodeCust.isEmpty());
    EXPECT_TRUE(messageTexts().join(u'\n').contains(u"customer ditolak"_s)) << messageTexts().join(u'\n').toStdString();
    // The failed save must end its own transaction. One left open on this shared connection would
    // make the next new customer be refused.
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer"_s), u"3"_s);
}

TEST_F(PickListEntryTest, NewCustomerIsRefusedWhileTheCallerHasATransactionOpen)
{
    db::Connection &c = dm().dbMydac;
    {
        db::Transaction callers(c);
        // A change that is not committed yet. If the save committed on this connection, the change
        // would become permanent with it, and the address check at the end would show that.
        c.exec(u"UPDATE tm_customer SET Alamat = 'SETENGAH' WHERE KodeCust = 'TOK0002'"_s);

        // Directly: refused before anything is sent.
        EXPECT_THROW(storeNewCustomer(c, u"Toko Tolak"_s, {}, {}, {}), db::Error);
        // The refusal must leave the caller's transaction as it was, neither committed nor rolled
        // back.
        EXPECT_TRUE(c.inTransaction());

        // From the entry: a message, the entries kept, the dialog still open.
        TFlistCustomerEdit list;
        // The same refusal through the dialog, with the caller's transaction still open around it.
        // The first checks run inside the lambda because they concern a dialog that stays open
        // with the typed name in place.
        run(list, [&] {
            type(u"dbNama"_s, u"Toko Tolak"_s);
            answerYes();
            press(Qt::Key_F9);
            EXPECT_TRUE(list.isVisible());
            EXPECT_EQ(list.dbNama->text(), u"Toko Tolak"_s);
        });
        EXPECT_TRUE(list.KodeCust.isEmpty());
        EXPECT_TRUE(messageTexts().contains(
            u"Customer baru Toko Tolak tidak disimpan: masih ada transaksi lain yang belum selesai ..!"_s))
            << messageTexts().join(u'\n').toStdString();
        EXPECT_TRUE(c.inTransaction());
    } // the caller rolls back: neither its change nor a customer was committed
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_customer WHERE NamaCust = 'Toko Tolak'"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT Alamat FROM tm_customer WHERE KodeCust = 'TOK0002'"_s), u"JL SUDIRMAN 2"_s);
}

} // namespace
