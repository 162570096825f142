/*
 * Opens the purchase, order, return and payment lists as modal dialogs over a small seeded branch
 * database, and checks which rows they show and what a choice leaves in their public fields.
 * Filter fields and settings rows are set before run(), because the list is shown there; the
 * callback then clicks and types while the dialog is open, and the chosen values are read once it
 * has closed. Typed search text waits for a typing pause, so rows are read after flushAll() has
 * ended it. A small list derived from the shared base covers the row limit.
 */
#include "purchasing/ListBayarB.h"
#include "purchasing/ListPembelian.h"
#include "purchasing/ListPurchaseOrder.h"
#include "purchasing/ListReturBeli.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/TypingPause.h"
#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class PurchaseListsTest : public testsupport::MasterFormTest {
protected:
    PurchaseListsTest() : MasterFormTest(u"purlist"_s) {}

    // The rows are picked so that different conditions give different results. B0001 falls in the
    // previous year and has no lines, B0003 has 0.5 left to pay, and B0004 has no returns. Among
    // the orders, PB24000002 is the finished one, PB24000003 lies in January, and PB24000001 alone
    // has a line. Changing a value here shifts the expected lists of several tests.
    void prepareBranch() override
    {
        // Purchases are stamped with a time of day: a day's purchases are
        // the whole day's.
        branch->exec(u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m;"
                     "DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_pobeli_d; DELETE FROM tr_pobeli_m;"
                     "DELETE FROM tm_supplier WHERE KodeSupp IN ('S1','S2');"
                     "DELETE FROM tm_setupall WHERE Groups = 'Default List Filter';"
                     "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat, Kota) VALUES"
                     " ('S1', 'Sumber Makmur', 'Jl. Satu', 'Solo'), ('S2', 'Dua Saudara', 'Jl. Dua', 'Kudus');"
                     "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, NoSJ, Nilai, Sisa, PPN, DiscRp,"
                     " Tambahan, Valas, ExRate, Keterangan) VALUES"
                     " ('BE', 'B0001', '2023-12-30 00:00:00', 'S1', 'SJ1', 10000, 0, 0, 0, 0, 'IDR', 1, 'satu'),"
                     " ('BE', 'B0002', '2024-03-04 17:30:00', 'S2', 'SJ2', 20000, 20000, 11, 500, 100, 'IDR', 1, 'dua'),"
                     " ('BE', 'B0003', '2024-03-05 09:15:00', 'S1', 'SJ3', 30000, 0.5, 0, 0, 0, 'IDR', 1, 'tiga'),"
                     " ('BE', 'B0004', '2024-03-05 00:00:00', 'S1', 'SJ4', 40000, 40000, 0, 0, 0, 'USD', 15000, 'empat');"
                     // B0002 went back whole, B0003 in part.
                     "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp) VALUES ('RB', 'RB001', '2024-03-05', 'S2');"
                     "INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, TransBeli, NoBeli, ItemBeli, KodeBrg, Jml) VALUES"
                     " ('RB', 'RB001', 1, 'BE', 'B0002', 1, 'X1', 2), ('RB', 'RB001', 2, 'BE', 'B0003', 1, 'X1', 1);"
                     "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd, NamaBrg, Jml, Diretur, Satuan,"
                     " Konv, Harga, total) VALUES"
                     " ('BE', 'B0002', 1, 'X1', 'G1', 'Satu', 2, 0, 'Pcs', 1, 10000, 20000),"
                     " ('BE', 'B0003', 1, 'X1', 'G1', 'Satu', 3, 0, 'Pcs', 1, 10000, 30000),"
                     " ('BE', 'B0004', 1, 'X1', 'G1', 'Satu', 1, 0, 'Pcs', 1, 20000, 20000),"
                     " ('BE', 'B0004', 2, 'X2', 'G1', 'Dua', 1, 0, 'Pcs', 1, 20000, 20000);"
                     "INSERT INTO tr_pobeli_m (NoPO, TglPO, KodeSupp, Nilai, Keterangan, PPN, POSelesai) VALUES"
                     " ('PB24000001', '2024-03-05', 'S1', 1000, 'buka', 11, 'Tidak'),"
                     " ('PB24000002', '2024-03-05', 'S2', 2000, 'selesai', 0, 'Ya'),"
                     " ('PB24000003', '2024-01-10', 'S2', 3000, 'lama', 0, 'Tidak'),"
                     " ('PB24000010', '2024-03-06', 'S1', 4000, 'baru', 0, 'Tidak');"
                     "INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Total) VALUES"
                     " ('PB24000001', 1, 'X1', 'Satu', 1, 'Pcs', 1, 1000, 1000)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // With 5 March 2024 as the work date, the day takes in B0003 and B0004, the month adds
        // B0002 of 4 March, and the year still leaves out B0001 of 30 December 2023.
        fields().TglKerja = QDate(2024, 3, 5);
    }

    // Stores the period a list opens with, under the subgroup name that list reads. It inserts
    // without replacing, so a caller that sets another value must delete the earlier row first.
    void setDefaultFilter(const QString &subgroup, const QString &value)
    {
        db::Query q(*branch, u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                             " ('Default List Filter', :s, :v)"_s);
        q.bind(u"s"_s, subgroup);
        q.bind(u"v"_s, value);
        q.exec();
    }

    // Collects one column as text from top to bottom, so a comparison covers the rows and their
    // order alike. Cells are addressed by row index instead of stepping the current record, since
    // a later Return key chooses the record the list stands on.
    static QStringList shown(masterdata::DocumentList &list, const QString &field)
    {
        QStringList values;
        db::Dataset &rows = list.shownRows();
        const int index = rows.fieldIndex(field);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }

    // The handler has to be registered before showModal(), which does not return until the dialog
    // closes; drive() runs in between. The handler ends with Rejected even if drive() has already
    // chosen a row, so a test judges a choice by the list's fields and not by the returned code.
    int run(masterdata::DocumentList &list, const std::function<void()> &drive)
    {
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return list.showModal();
    }

    // Finds the column by its exact title, so the tests do not depend on column positions, and
    // raises the header's own click signal. A title that is not there is a non-fatal failure: the
    // test goes on with the order unchanged.
    void clickTitle(masterdata::DocumentList &list, const QString &title)
    {
        QTableView *view = list.Gridlist->view();
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == title) {
                emit view->horizontalHeader()->sectionClicked(c);
                return;
            }
        ADD_FAILURE() << "no column " << title.toStdString();
    }
};

// The conditions of the purchase list: the period preset from its settings
// row (a purchase stamped with a time belongs to its day), the returned-in-
// full purchases hidden by HanyaSisa, the caller's condition.
TEST_F(PurchaseListsTest, PurchaseListConditions)
{
    // A null setting means no settings row at all, which must give the same rows as "Semua".
    // kondisi is an SQL condition handed to the list as it stands, empty for none.
    struct Case {
        const char *name;
        const char *setting;
        bool hanyaSisa;
        const char *kondisi;
        QStringList numbers;
    };
    // With HanyaSisa, B0002 goes because 2 were bought and 2 returned, while B0003 stays with 3 -
    // 1 = 2; Diretur is 0 in the seeded lines, so the returns are those in tr_retbeli_d. B0001 has
    // no lines and goes too. In the supplier case B0003's 0.5 is not above 1, which leaves B0004.
    // The period words differ in case and must work all the same.
    const Case cases[] = {
        {"all", "Semua", false, "", {u"B0001"_s, u"B0002"_s, u"B0003"_s, u"B0004"_s}},
        {"no row", nullptr, false, "", {u"B0001"_s, u"B0002"_s, u"B0003"_s, u"B0004"_s}},
        {"the work date's day", "TANGGAL", false, "", {u"B0003"_s, u"B0004"_s}},
        {"the work date's month", "bulan", false, "", {u"B0002"_s, u"B0003"_s, u"B0004"_s}},
        {"the work date's year", "Tahun", false, "", {u"B0002"_s, u"B0003"_s, u"B0004"_s}},
        {"something left after returns", "Semua", true, "", {u"B0003"_s, u"B0004"_s}},
        {"open purchases of one supplier", "Semua", false, "kodesupp='S1' and IFNULL(sisa,0) > 1", {u"B0004"_s}},
        {"both, within the day", "tanggal", true, "kodesupp='S1'", {u"B0003"_s, u"B0004"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the row of the case before would otherwise still be
        // there beside the new one, or in place of none.
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Default List Filter'"_s);
        if (c.setting)
            setDefaultFilter(u"ListBeli"_s, QString::fromLatin1(c.setting));
        purchasing::TFlistPembelian list;
        list.HanyaSisa = c.hanyaSisa;
        list.KondisiTambahan = QString::fromLatin1(c.kondisi);
        QStringList numbers;
        run(list, [&] { numbers = shown(list, u"NoBeli"_s); });
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(PurchaseListsTest, PurchaseListChoosesAPurchaseOrALine)
{
    {
        purchasing::TFlistPembelian list;
        run(list, [&] {
            EXPECT_FALSE(list.btnFilter->isVisible());
            // There is no flushAll() here: the first Return has to run the waiting search itself,
            // or the second one could choose a purchase other than B0002.
            type(u"dbcari"_s, u"B0002"_s);
            press(Qt::Key_Return); // to the grid
            press(Qt::Key_Return); // chooses
        });
        EXPECT_EQ(list.NoBeliTerpilih, u"B0002"_s);
        EXPECT_FALSE(list.DipilihDariDetil);
        const purchasing::PurchaseChoice &p = list.PembelianTerpilih;
        EXPECT_EQ(p.TransBeli, u"BE"_s);
        EXPECT_EQ(p.Nilai, db::Currency::fromInteger(20000));
        EXPECT_EQ(p.Sisa, db::Currency::fromInteger(20000));
        EXPECT_EQ(p.PPN, 11.0);
        EXPECT_EQ(p.DiscRp, db::Currency::fromInteger(500));
        EXPECT_EQ(p.Tambahan, db::Currency::fromInteger(100));
        EXPECT_EQ(p.KodeSupp, u"S2"_s);
        EXPECT_EQ(p.namasuppm, u"Dua Saudara"_s);
        EXPECT_EQ(p.kota, u"Kudus"_s);
        EXPECT_EQ(p.NoSJ, u"SJ2"_s);
        // An item number of 0 tells the caller that the purchase itself was chosen and not one of
        // its lines.
        EXPECT_EQ(p.ItemBeli, 0);
    }
    {
        purchasing::TFlistPembelian list;
        run(list, [&] {
            type(u"dbcari"_s, u"B0004"_s);
            ui::TypingPause::flushAll();
            // A failing ASSERT leaves just this lambda; the handler still ends the dialog, and the
            // checks after run() are carried out as well.
            ASSERT_EQ(list.QDetil.recordCount(), 2);
            // Row index 1 is the second line, whose ItemBeli is 2: rows count from 0, item numbers
            // from 1.
            list.QDetil.moveTo(1);
            emit list.GridDetil->chosen(1);
        });
        EXPECT_EQ(list.NoBeliTerpilih, u"B0004"_s);
        EXPECT_TRUE(list.DipilihDariDetil);
        EXPECT_EQ(list.PembelianTerpilih.ItemBeli, 2);
        EXPECT_EQ(list.PembelianTerpilih.Valas, u"USD"_s);
        // A choice from the line grid leaves NoSJ empty, although B0004 is stored with SJ4.
        EXPECT_EQ(list.PembelianTerpilih.NoSJ, QString());
    }
    {
        purchasing::TFlistPembelian list;
        run(list, [&] {
            type(u"dbcari"_s, u"B0003"_s);
            press(Qt::Key_Escape); // in the search box: nothing chosen
        });
        EXPECT_EQ(list.NoBeliTerpilih, QString());
    }
}

// A title click orders and searches by that column until the period changes.
TEST_F(PurchaseListsTest, PurchaseListSortsAndSearchesTheClickedColumn)
{
    purchasing::TFlistPembelian list;
    run(list, [&] {
        // The first click sorts upwards and a second one on the same title turns the order round.
        clickTitle(list, u"NO. NOTA"_s);
        clickTitle(list, u"NO. NOTA"_s); // descending
        EXPECT_EQ(shown(list, u"NoSJ"_s), (QStringList{u"SJ4"_s, u"SJ3"_s, u"SJ2"_s, u"SJ1"_s}));
        // The list goes on from the first purchase whose number begins with the text.
        type(u"dbcari"_s, u"SJ2"_s);
        ui::TypingPause::flushAll();
        EXPECT_EQ(list.shownRows().field(u"NoBeli"_s).asString(), u"B0002"_s);
        // The order is descending, so going on from SJ2 keeps SJ1 below it and drops SJ4 and SJ3
        // above it.
        EXPECT_EQ(shown(list, u"NoSJ"_s), (QStringList{u"SJ2"_s, u"SJ1"_s}));
        // The new period brings back the ascending NoBeli order and drops the SJ2 search: B0003
        // and B0004 are listed again, while B0001 falls outside 2024.
        list.rbTahun->setChecked(true);
        EXPECT_EQ(shown(list, u"NoBeli"_s), (QStringList{u"B0002"_s, u"B0003"_s, u"B0004"_s}));
    });
}

// The order list: open orders only while "Sisa PO > 0" is checked, the
// supplier filter (blanks: all), the search that keeps the rows whose sort
// column contains the text, the count label.
TEST_F(PurchaseListsTest, PurchaseOrderListConditions)
{
    struct Case {
        const char *name;
        const char *supplier;
        bool sisaPO;
        const char *period;
        const char *search;
        QStringList numbers;
    };
    // The text may stand anywhere in the number: "0001" is in PB24000001 and also in PB24000010.
    // The search for 0'1 has to come back empty instead of ending in an SQL error. In the month
    // case the box stays checked, so the finished PB24000002 is missing although it is of March.
    const Case cases[] = {
        {"open orders", "", true, "Semua", "", {u"PB24000001"_s, u"PB24000003"_s, u"PB24000010"_s}},
        {"every order", "", false, "Semua", "", {u"PB24000001"_s, u"PB24000002"_s, u"PB24000003"_s, u"PB24000010"_s}},
        {"a supplier of blanks", "   ", false, "Semua", "",
         {u"PB24000001"_s, u"PB24000002"_s, u"PB24000003"_s, u"PB24000010"_s}},
        {"one supplier", "S2", false, "Semua", "", {u"PB24000002"_s, u"PB24000003"_s}},
        {"the day", "", false, "Tanggal", "", {u"PB24000001"_s, u"PB24000002"_s}},
        {"the month", "", true, "Bulan", "", {u"PB24000001"_s, u"PB24000010"_s}},
        {"inside the number", "", false, "Semua", "0001", {u"PB24000001"_s, u"PB24000010"_s}},
        {"a quote searched as text", "", false, "Semua", "0'1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        purchasing::TFlistPurchaseOrder list;
        list.FilterSupplier = QString::fromLatin1(c.supplier);
        QStringList numbers;
        QString count;
        run(list, [&] {
            // There is no settings row for this list, so it opens on all periods and the "Semua"
            // cases need no click.
            EXPECT_TRUE(list.rbSemua->isChecked());
            // The box starts out checked, so the cases for open orders leave it alone.
            if (!c.sisaPO)
                list.cbSisaPO->setChecked(false);
            const QString period = QString::fromLatin1(c.period);
            if (period == u"Tanggal")
                list.rbTanggal->setChecked(true);
            else if (period == u"Bulan")
                list.rbBulan->setChecked(true);
            if (*c.search) {
                type(u"dbcari"_s, QString::fromLatin1(c.search));
                ui::TypingPause::flushAll();
            }
            numbers = shown(list, u"NoPO"_s);
            count = list.lblJumlah->text();
        });
        EXPECT_EQ(numbers, c.numbers);
        // The label counts the rows left after all filters and the search, down to "Jumlah SO = 0"
        // for the quote.
        EXPECT_EQ(count, u"Jumlah SO = "_s + QString::number(c.numbers.size()));
    }
}

// The search keeps to the clicked column; a choice sets Dipilih, "&Keluar"
// clears it; a double click on a line chooses nothing.
TEST_F(PurchaseListsTest, PurchaseOrderListSearchesTheSortColumnAndChooses)
{
    {
        purchasing::TFlistPurchaseOrder list;
        run(list, [&] {
            clickTitle(list, u"Keterangan"_s);
            // "selesai" is missing because its order is finished and the box is still checked.
            EXPECT_EQ(shown(list, u"Keterangan"_s), (QStringList{u"baru"_s, u"buka"_s, u"lama"_s}));
            type(u"dbcari"_s, u"ba"_s);
            ui::TypingPause::flushAll();
            // "ba" is in "baru" but not in "buka" or "lama". No order number contains it, so a
            // search that had stayed on NoPO would find nothing.
            EXPECT_EQ(shown(list, u"NoPO"_s), (QStringList{u"PB24000010"_s}));
            list.rbTahun->setChecked(true); // the order and the search stay
            EXPECT_EQ(shown(list, u"NoPO"_s), (QStringList{u"PB24000010"_s}));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        EXPECT_TRUE(list.Dipilih);
        EXPECT_EQ(list.NoPOTerpilih, u"PB24000010"_s);
        // The shown rows and the current one outlive the dialog, so further fields of the chosen
        // order can be read after it has closed.
        EXPECT_EQ(list.shownRows().field(u"Keterangan"_s).asString(), u"baru"_s);
    }
    {
        purchasing::TFlistPurchaseOrder list;
        // Set beforehand, so that false afterwards proves that leaving by the button clears it and
        // not merely that nothing set it.
        list.Dipilih = true;
        run(list, [&] {
            // PB24000001 comes first and is the one order with a line, so a count of 1 also shows
            // that its lines were read on opening.
            ASSERT_EQ(list.QDetil.recordCount(), 1);
            emit list.GridDetil->chosen(0); // lines are shown only
            EXPECT_TRUE(list.isVisible());
            click(u"btnKeluar"_s);
        });
        EXPECT_FALSE(list.Dipilih);
        EXPECT_EQ(list.NoPOTerpilih, QString());
    }
}

// A list of the base with a row limit: the limit holds on every refresh and
// search, and a title click drops it where the list says so.
class LimitedOrderList : public masterdata::DocumentList {
public:
    // dateColumn uses the alias a given in the statement, so the two have to be changed together.
    explicit LimitedOrderList(bool titleClickDropsLimit)
        : DocumentList(nullptr, {.objectName = u"FLimitedOrderList"_s,
                                 .caption = u"List"_s,
                                 .statement = u"select a.* from tr_pobeli_m a"_s,
                                 .dateColumn = u"a.TglPO"_s,
                                 .keyField = u"NoPO"_s,
                                 .columns = {{u"NoPO"_s, u"No PO"_s, 12}, {u"Keterangan"_s, u"Keterangan"_s, 20}},
                                 .results = {u"NoPO"_s},
                                 .rowLimit = 2,
                                 .titleClickDropsLimit = titleClickDropsLimit})
    {
        // Ties the member to the one name in .results. It stands in the body because the base is
        // constructed before NoPO is.
        bindResults({&NoPO});
    }
    QString NoPO;
};

TEST_F(PurchaseListsTest, RowLimitAndTitleClicks)
{
    struct Case {
        const char *name;
        bool drops;
        QStringList afterClick;
    };
    // The sort covers the whole table before the limit cuts it: "baru" belongs to PB24000010,
    // which is not among the first two rows by number. Without the limit all four remarks appear,
    // the finished order's included, as this list has no such filter.
    const Case cases[] = {
        {"the limit stays", false, {u"baru"_s, u"buka"_s}},
        {"a title click drops it", true, {u"baru"_s, u"buka"_s, u"lama"_s, u"selesai"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LimitedOrderList list(c.drops);
        QStringList first, afterClick, afterPeriod;
        run(list, [&] {
            first = shown(list, u"NoPO"_s);
            clickTitle(list, u"Keterangan"_s);
            afterClick = shown(list, u"Keterangan"_s);
            // All four orders are of 2024, so the year removes none. Two rows afterwards therefore
            // mean that the limit holds again, even where the click had dropped it, and that the
            // order is back to NoPO.
            list.rbTahun->setChecked(true);
            afterPeriod = shown(list, u"NoPO"_s);
        });
        EXPECT_EQ(first, (QStringList{u"PB24000001"_s, u"PB24000002"_s}));
        EXPECT_EQ(afterClick, c.afterClick);
        EXPECT_EQ(afterPeriod, (QStringList{u"PB24000001"_s, u"PB24000002"_s}));
    }
}

// The return list: the returned purchase's delivery note (none without a
// matching purchase code), the line value with the percent discount, a line's
// double click choosing its return. The payment list: its settings row in any
// case, every payment of a known supplier, a search that moves without
// reducing the list.
TEST_F(PurchaseListsTest, ReturnAndPaymentListsChoose)
{
    // RB001 now refers to B0003, while RB002 has the same number under the code XX, which no
    // purchase carries. P0003 names supplier S9, which the setup does not insert, and P0004 is of
    // 2023, so the two must fall out of the payment list for different reasons.
    branch->exec(u"UPDATE tr_retbeli_m SET TRansBeli='BE', NoBeli='B0003' WHERE NoRetB='RB001';"
                 "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, TRansBeli, NoBeli) VALUES"
                 " ('RB', 'RB002', '2024-03-05', 'S1', 'XX', 'B0003');"
                 "UPDATE tr_retbeli_d SET Harga=100, Konv=12, Disc=10 WHERE NoRetB='RB001';"
                 "DELETE FROM tr_bayarbeli_m;"
                 "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('P0001', '2024-03-01', 'S1'),"
                 " ('P0002', '2024-02-01', 'S2'), ('P0003', '2024-03-02', 'S9'), ('P0004', '2023-03-02', 'S1');"
                 "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Default List Filter', 'ListBayarBeli', 'TAHUN')"_s);
    {
        purchasing::TFListReturBeli list;
        run(list, [&] {
            // The purchase is matched by code and number together. RB002 stays in the list and
            // just shows no delivery note.
            EXPECT_EQ(shown(list, u"NoSj"_s), (QStringList{u"SJ3"_s, QString()}));
            ASSERT_EQ(list.QDetil.recordCount(), 2);
            EXPECT_EQ(list.QDetil.field(u"total"_s).asFloat(), 2160.0); // 2 x 12 x 100 less 10 %
            emit list.GridDetil->chosen(0);
        });
        EXPECT_EQ(list.NoRetBTerpilih, u"RB001"_s);
    }
    {
        purchasing::TFlistBayarB list;
        run(list, [&] {
            EXPECT_TRUE(list.rbTahun->isChecked());
            EXPECT_EQ(shown(list, u"NoBayarB"_s), (QStringList{u"P0001"_s, u"P0002"_s}));
            type(u"dbcari"_s, u"P0002"_s);
            ui::TypingPause::flushAll();
            // Unlike in the order list, both rows stay; the search only moves the current row to
            // P0002, which the two Return keys then choose.
            EXPECT_EQ(shown(list, u"NoBayarB"_s), (QStringList{u"P0001"_s, u"P0002"_s}));
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        EXPECT_EQ(list.NoBayarBTerpilih, u"P0002"_s);
    }
}

} // namespace
