/*
 * Drives the retail sale picker as a user would, against a branch database seeded with five sales,
 * and checks what it lists, finds and hands back. Each test builds a list and gives run() a
 * closure that acts on it while the dialog is shown; the choice is read from the Pilih fields once
 * the dialog has closed. The seeded dates and the fixed work date belong together, because the
 * expected sale numbers follow from both. The hook that opens a chosen sale is static and so
 * shared by all lists, which is why the tests that set it also clear it.
 */
#include "pos/ListJualRetail.h"
#include "pos/Register.h"
#include "pos/TransJualRetail.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ListJualRetailTest : public testsupport::MasterFormTest {
protected:
    ListJualRetailTest() : MasterFormTest(u"poslist"_s) {}

    void prepareBranch() override
    {
        // The five sales are dated so that day, month, year and all give different sets from the
        // work date: one in 2023, one in February 2024, two on 5 March and one later that month.
        // The customer names run in another order than the numbers, so sorting by name visibly
        // changes the list. The stored default filter is deleted, so a list opens on all sales
        // unless a test stores a preset.
        branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
                     "DELETE FROM tm_setupall WHERE Groups = 'Default List Filter' AND SubGroups = 'ListJualRetail';"
                     "INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg) VALUES ('X1', 'Satu'), ('X2', 'Dua'), ('Y1', 'Lain');"
                     "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Alamat, Kota, Nilai, PPN,"
                     " DiscRp, Tambahan, kasir) VALUES"
                     " ('JR', 'R0001', '2023-12-30', 'Dewi', 'Jl. A', 'Solo', 10000, 0, 0, 0, 'kasir1'),"
                     " ('JR', 'R0002', '2024-02-10', 'Budi', 'Jl. B', 'Kudus', 20000, 11, 500, 100, 'kasir2'),"
                     " ('JR', 'R0003', '2024-03-05', 'Citra', 'Jl. C', 'Demak', 30000, 0, 0, 0, 'kasir1'),"
                     " ('JR', 'R0004', '2024-03-05', 'Agus', 'Jl. D', 'Pati', 40000, 0, 0, 0, 'kasir1'),"
                     " ('JR', 'R0005', '2024-03-20', 'Eko', 'Jl. E', 'Blora', 50000, 0, 0, 0, 'kasir2')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // Counted from 5 March 2024 the day holds two sales, the month three, the year four and
        // the whole table five. It is set after the base set-up, so nothing done there can replace
        // it.
        fields().TglKerja = QDate(2024, 3, 5);
    }

    void setDefaultFilter(const QString &value)
    {
        // The old row goes first, so there is one preset at a time even when a test stores several
        // in a loop.
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Default List Filter' AND SubGroups = 'ListJualRetail'"_s);
        db::Query q(*branch, u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                             " ('Default List Filter', 'ListJualRetail', :v)"_s);
        q.bind(u"v"_s, value);
        q.exec();
    }

    // Reads the cells by row and column number instead of moving the dataset, so the current sale,
    // which other checks depend on, is left as it was.
    static QStringList shown(pos::TFlistJualRetail &list, const QString &field = u"NoJualR"_s)
    {
        QStringList values;
        db::Dataset &rows = list.shownRows();
        const int index = rows.fieldIndex(field);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }

    // Gives an empty string when there is no current row, so a search that finds nothing fails the
    // comparison instead of reading a field without a record.
    static QString current(pos::TFlistJualRetail &list)
    {
        db::Dataset &rows = list.shownRows();
        return rows.recNo() < 0 ? QString() : rows.field(u"NoJualR"_s).asString();
    }

    // The closure has to be handed over before showModal(), which returns only after the dialog
    // has closed. The handler answers Rejected whatever was done, so the tests judge a choice by
    // the Pilih fields and not by this result.
    int run(pos::TFlistJualRetail &list, const std::function<void()> &drive)
    {
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return list.showModal();
    }

    // Takes the first column whose title starts with the text and emits the header's own signal
    // with its index, so no mouse position or column width matters. An unknown title records a
    // failure and lets the test go on.
    void clickTitle(pos::TFlistJualRetail &list, const QString &title)
    {
        QTableView *view = list.Gridlist->view();
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString().startsWith(title)) {
                emit view->horizontalHeader()->sectionClicked(c);
                return;
            }
        ADD_FAILURE() << "no column " << title.toStdString();
    }
};

// The period preset from "Default List Filter" (any case; anything else is
// "Semua"), on the work date.
TEST_F(ListJualRetailTest, DefaultFilterPresetsThePeriod)
{
    struct Case {
        const char *setting;
        const char *radio;
        QStringList numbers;
    };
    // From 5 March 2024, "Bulan" takes the three March sales, "TAHUN" adds R0002 of February but
    // not R0001 of December 2023, and "tanggal" keeps the two of the day. "minggu" is not a known
    // period and must behave exactly like "semua".
    const Case cases[] = {
        {"Bulan", "rbBulan", {u"R0003"_s, u"R0004"_s, u"R0005"_s}},
        {"TAHUN", "rbTahun", {u"R0002"_s, u"R0003"_s, u"R0004"_s, u"R0005"_s}},
        {"tanggal", "rbTanggal", {u"R0003"_s, u"R0004"_s}},
        {"semua", "rbSemua", {u"R0001"_s, u"R0002"_s, u"R0003"_s, u"R0004"_s, u"R0005"_s}},
        {"minggu", "rbSemua", {u"R0001"_s, u"R0002"_s, u"R0003"_s, u"R0004"_s, u"R0005"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        setDefaultFilter(QString::fromLatin1(c.setting));
        // The list is made after the setting is stored, and anew for each case, so no period of an
        // earlier case carries over.
        pos::TFlistJualRetail list;
        QStringList numbers;
        bool checked = false;
        run(list, [&] {
            numbers = shown(list);
            checked = widget<QRadioButton>(QString::fromLatin1(c.radio))->isChecked();
            // The focus can only be checked while the dialog is shown, unlike the numbers, which
            // are copied out and compared later.
            EXPECT_EQ(focusedName(), u"dbcari"_s);
        });
        EXPECT_TRUE(checked);
        EXPECT_EQ(numbers, c.numbers);
    }
}

// No button is pressed here: choosing a period and changing its value must each reload the list on
// their own, so every expectation directly follows a change.
TEST_F(ListJualRetailTest, ChangingThePeriodReloadsAtOnce)
{
    pos::TFlistJualRetail list;
    run(list, [&] {
        EXPECT_EQ(shown(list).size(), 5);
        list.rbTanggal->setChecked(true);
        // The day has not been entered yet, so these two sales show that the day box starts on the
        // work date.
        EXPECT_EQ(shown(list), (QStringList{u"R0003"_s, u"R0004"_s}));
        list.dbTanggal->setValue(QDate(2024, 3, 20));
        EXPECT_EQ(shown(list), QStringList{u"R0005"_s});
        list.rbTahun->setChecked(true);
        list.dbTahun->setValue(2023);
        EXPECT_EQ(shown(list), QStringList{u"R0001"_s});
        list.rbBulan->setChecked(true);
        // The box holds a full date but only its month and year count: 1 February finds R0002 of
        // 10 February.
        list.dbBulan->setDate(QDate(2024, 2, 1));
        EXPECT_EQ(shown(list), QStringList{u"R0002"_s});
    });
}

// The search follows the sort column: at first the number, after a title
// click the clicked column; a second click turns the direction.
TEST_F(ListJualRetailTest, SearchFollowsTheSortColumn)
{
    pos::TFlistJualRetail list;
    run(list, [&] {
        type(u"dbcari"_s, u"R0004"_s);
        EXPECT_EQ(current(list), u"R0004"_s);
        clickTitle(list, u"Nama"_s);
        EXPECT_EQ(shown(list, u"NamaCust"_s),
                  (QStringList{u"Agus"_s, u"Budi"_s, u"Citra"_s, u"Dewi"_s, u"Eko"_s}));
        // Two small letters find "Citra", so the search takes the beginning of a name and ignores
        // case.
        type(u"dbcari"_s, u"ci"_s);
        EXPECT_EQ(current(list), u"R0003"_s);
        clickTitle(list, u"Tanggal"_s);
        // The first click sorts upwards, with the sale of December 2023 on top; the second turns
        // it round and brings up R0005 of 20 March.
        EXPECT_EQ(shown(list).first(), u"R0001"_s);
        clickTitle(list, u"Tanggal"_s);
        EXPECT_EQ(shown(list).first(), u"R0005"_s);
        list.rbSemua->setChecked(false);
        list.rbTahun->setChecked(true); // a reload goes back to the number
        EXPECT_EQ(shown(list), (QStringList{u"R0002"_s, u"R0003"_s, u"R0004"_s, u"R0005"_s}));
        // The old search text belonged to another column, so the reload has to empty the box as
        // well as restore the order by number.
        EXPECT_EQ(list.dbcari->text(), QString());
        type(u"dbcari"_s, u"R0005"_s);
        EXPECT_EQ(current(list), u"R0005"_s);
    });
}

// Three ways to leave the list, each with a list of its own: the Pilih fields live in the list
// object, so a choice made in one block would otherwise still be there in the next.
TEST_F(ListJualRetailTest, ChoosingASaleOrALine)
{
    // Only R0002 gets lines, and two of them, so that choosing the second line can be told from
    // choosing the first or the sale itself.
    branch->exec(u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml,"
                 " Diretur, Satuan, Konv) VALUES"
                 " ('JR', 'R0002', 1, 'X1', 'GD', 'Satu', 10000, 0, 1, 0, 'Pcs', 1),"
                 " ('JR', 'R0002', 2, 'X2', 'GD', 'Dua', 5000, 0, 2, 0, 'Pcs', 1)"_s);
    {
        pos::TFlistJualRetail list;
        run(list, [&] {
            type(u"dbcari"_s, u"R0002"_s);
            // The first Return only moves the focus from the search box to the grid, which keeps
            // the row found by the search; only the second one chooses it.
            press(Qt::Key_Return); // to the grid
            EXPECT_EQ(focusedName(), u"Gridlist"_s);
            press(Qt::Key_Return); // chooses
        });
        EXPECT_EQ(list.PilihNoJualR, u"R0002"_s);
        EXPECT_EQ(list.PilihTransRetail, u"JR"_s);
        EXPECT_EQ(list.PilihNamaCust, u"Budi"_s);
        EXPECT_EQ(list.PilihKota, u"Kudus"_s);
        EXPECT_EQ(list.PilihKasir, u"kasir2"_s);
        // The four amounts all differ (20000, 11, 500 and 100), so two fields filled the wrong way
        // round would show up.
        EXPECT_EQ(list.PilihNilai, db::Currency::fromInteger(20000));
        EXPECT_EQ(list.PilihPpn, db::Currency::fromInteger(11));
        EXPECT_EQ(list.PilihDiscRp, db::Currency::fromInteger(500));
        EXPECT_EQ(list.PilihTambahan, db::Currency::fromInteger(100));
        EXPECT_FALSE(list.PilihDetil);
    }
    {
        pos::TFlistJualRetail list;
        run(list, [&] {
            type(u"dbcari"_s, u"R0002"_s);
            EXPECT_EQ(list.QDetil.recordCount(), 2);
            // Rows count from zero, so row 1 is the line with ItemJual 2. The dataset is moved
            // before the signal is sent, so the current line and the row in the signal agree.
            list.QDetil.moveTo(1);
            emit list.GridDetil->chosen(1);
        });
        EXPECT_EQ(list.PilihNoJualR, u"R0002"_s);
        EXPECT_EQ(list.PilihItemJual, 2);
        EXPECT_TRUE(list.PilihDetil);
        // A line brings its sale's amounts as the sale itself does.
        EXPECT_EQ(list.PilihNilai, db::Currency::fromInteger(20000));
        EXPECT_EQ(list.PilihDiscRp, db::Currency::fromInteger(500));
    }
    {
        pos::TFlistJualRetail list;
        run(list, [&] {
            type(u"dbcari"_s, u"R0003"_s);
            press(Qt::Key_Escape); // in the search box: nothing chosen
        });
        // An empty number is how a caller learns that nothing was chosen, although R0003 was the
        // current row when the dialog was left.
        EXPECT_EQ(list.PilihNoJualR, QString());
    }
}

// The cash desk's list and the checkout's are one list: both show the
// cashier, both show the lines of the current sale by its code and number
// (a number used under two codes does not mix the two sales), and they
// differ in the columns of the line grid.
TEST_F(ListJualRetailTest, TheCheckoutListIsTheSameListWithItsOwnLineColumns)
{
    // The number R0002 now exists under JR and under JS with different items. Lines looked up by
    // number alone would show X1, X2 and Y1 for both sales.
    branch->exec(u"INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, NamaCust, Nilai, kasir) VALUES"
                 " ('JS', 'R0002', '2024-02-10', 'Lain', 7000, 'kasir3');"
                 "INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml,"
                 " Diretur, Satuan, Konv) VALUES"
                 " ('JR', 'R0002', 1, 'X1', 'GD', 'Satu', 10000, 0, 1, 0, 'Pcs', 1),"
                 " ('JR', 'R0002', 2, 'X2', 'GD', 'Dua', 5000, 0, 2, 0, 'Pcs', 1),"
                 " ('JS', 'R0002', 1, 'Y1', 'GD', 'Lain', 7000, 0, 1, 0, 'Pcs', 1)"_s);
    const auto titles = [](QTableView *view) {
        QStringList out;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out << view->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    struct Case {
        const char *name;
        // The cases hold factories instead of lists, so each list is built inside the loop; both
        // kinds are then driven through the base type by the same code.
        std::function<std::unique_ptr<pos::TFlistJualRetail>()> make;
        QStringList lineTitles;
    };
    const Case cases[] = {
        {"cash desk", [] { return std::make_unique<pos::TFlistJualRetail>(); },
         {u"No"_s, u"Kode Brg"_s, u"Nama Brg"_s, u"Jumlah"_s, u"Satuan"_s, u"Harga"_s, u"Diskon"_s, u"Total"_s,
          u"Diretur"_s}},
        {"checkout", [] { return std::make_unique<pos::TFlistJualRtlSwalayan>(); },
         {u"No"_s, u"Kode Brg"_s, u"Nama Brg"_s, u"Jml"_s, u"Satuan"_s, u"Diretur"_s, u"Harga"_s, u"Disc"_s,
          u"Total"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<pos::TFlistJualRetail> list = c.make();
        QStringList lines, gridTitles, lineGridTitles;
        run(*list, [&] {
            gridTitles = titles(list->Gridlist->view());
            lineGridTitles = titles(list->GridDetil->view());
            db::Dataset &rows = list->shownRows();
            for (int r = 0; r < rows.recordCount(); ++r) {
                rows.moveTo(r);
                // The lines follow the current sale, so settle() has to stand between the move and
                // the reading; without it QDetil could still hold the lines of the row before.
                settle();
                if (rows.field(u"NoJualR"_s).asString() != u"R0002"_s)
                    continue;
                QStringList codes;
                for (int d = 0; d < list->QDetil.recordCount(); ++d)
                    codes << db::values::toString(list->QDetil.cell(d, list->QDetil.fieldIndex(u"KodeBrg"_s)));
                lines << rows.field(u"TransRetail"_s).asString() + u":"_s + codes.join(u',');
            }
        });
        EXPECT_EQ(gridTitles.last(), u"Kasir"_s);
        EXPECT_EQ(lineGridTitles, c.lineTitles);
        // Two sales share one number, so their order in the list is not fixed; sorting makes the
        // comparison independent of it.
        lines.sort();
        EXPECT_EQ(lines, (QStringList{u"JR:X1,X2"_s, u"JS:Y1"_s}));
    }
    // Leaving by the button chooses nothing.
    pos::TFlistJualRtlSwalayan list;
    run(list, [&] {
        type(u"dbcari"_s, u"R0003"_s);
        click(u"btnKeluar"_s);
    });
    EXPECT_EQ(list.PilihNoJualR, QString());
}

// The list opens the chosen sale through the program's hook; nothing is
// opened when nothing was chosen.
TEST_F(ListJualRetailTest, AChosenSaleIsOpenedThroughTheHook)
{
    // The hook writes into this local list by reference, so it must be cleared before the test
    // ends; a later call would otherwise write to a list that no longer exists.
    QStringList opened;
    pos::TFlistJualRetail::setOpenSale(
        [&](ui::MdiHost &, const QString &trans, const QString &no) { opened << trans + u"/"_s + no; });
    // run() cannot be used here, since pickAndOpen() makes its own list and the test has no object
    // to show.
    answerDialog([&](QDialog &) {
        type(u"dbcari"_s, u"R0003"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(pos::TFlistJualRetail::pickAndOpen(host()));
    answerDialog([&](QDialog &) {
        press(Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    // The hook is still set for this second call, so the single entry expected in "opened" also
    // shows that Escape did not reach it.
    EXPECT_FALSE(pos::TFlistJualRetail::pickAndOpen(host()));
    pos::TFlistJualRetail::setOpenSale({});
    EXPECT_EQ(opened, QStringList{u"JR/R0003"_s});
}

// Registered, the list opens the chosen sale in the cash desk for editing.
TEST_F(ListJualRetailTest, TheProgramOpensTheChosenSaleInTheCashDesk)
{
    // The cash desk has to work with the code JR, because the seeded sales are stored under it.
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Trans Jual Retail';"
                 "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR')"_s);
    // Starts from another status, so that "Edit" at the end can only come from opening the sale.
    fields().StatusForm = u"Buat"_s;
    pos::registerForms();
    answerDialog([&](QDialog &) {
        type(u"dbcari"_s, u"R0003"_s);
        press(Qt::Key_Return);
        // The answer has to be ready before the Return that leads to the question, because control
        // does not come back to the test in between.
        answerYes(); // open the stored sale
        press(Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(pos::TFlistJualRetail::pickAndOpen(host()));
    // registerForms() has set the static hook; it is removed so that lists in later tests do not
    // open a real cash desk.
    pos::TFlistJualRetail::setOpenSale({});
    settle();
    auto *sale = host().find<pos::TFTransJualRetail>();
    // Stops the test here when no cash desk was opened, since the lines below use the pointer.
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(fields().StatusForm, u"Edit"_s);
    EXPECT_EQ(sale->dbNoJualR->text(), u"R0003"_s);
    EXPECT_EQ(sale->dmdMaster.field(u"NamaCust"_s).asString(), u"Citra"_s);
}

// In return mode a sale whose lines are all returned is not listed.
TEST_F(ListJualRetailTest, ReturnModeListsSalesWithSomethingLeft)
{
    // R0002 has 2 sold and 2 returned, so nothing is left; R0003 has 2 sold and 1 returned, so one
    // is. R0004 and R0005 have no lines at all and are not expected either, although they fall in
    // the same year.
    branch->exec(u"INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml,"
                 " Diretur, Satuan, Konv) VALUES"
                 " ('JR', 'R0002', 1, 'X1', 'GD', 'Satu', 10000, 0, 2, 2, 'Pcs', 1),"
                 " ('JR', 'R0003', 1, 'X1', 'GD', 'Satu', 10000, 0, 2, 1, 'Pcs', 1)"_s);
    setDefaultFilter(u"Tahun"_s);
    pos::TFlistJualRetail list;
    // Set before the list is shown, so that already the first load leaves out the returned sales.
    list.ModeRetur = true;
    QStringList numbers;
    run(list, [&] { numbers = shown(list); });
    EXPECT_EQ(numbers, QStringList{u"R0003"_s});
}

} // namespace
