/*
 * Opens the wholesale invoice list as a real modal dialog over a small branch database and checks
 * which invoices it shows and which choice it hands back. A test sets the list's public filters,
 * then run() registers a driver, shows the dialog and lets the driver work its buttons, search box
 * and grid while it is open. The rows have to be read inside the driver; the chosen number, type
 * and open amount stay in the list object and are read after it closes. The expected numbers
 * depend on the work date of 5 March 2024, which decides both the opening month and the opening
 * day.
 */
#include "wholesale/ListJualGrosir.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/MasterFormTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class ListJualGrosirTest : public testsupport::MasterFormTest {
protected:
    ListJualGrosirTest() : MasterFormTest(u"wslist"_s) {}

    // Full return means line by line: R1 takes back the 2 B1 and the 1 B2 of J0002, while R2 takes
    // 2 of the 4 B2 of J0003.
    void prepareBranch() override
    {
        // J0001..J0003 in March, J0004 in February; J0002 is returned in full,
        // J0003 half.
        branch->exec(u"DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
                     "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, NoJual) VALUES ('RJ', 'R1', '2024-03-25', 'J0002'),"
                     " ('RJ', 'R2', '2024-03-25', 'J0003');"
                     "INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, NoJual, ItemJual, KodeBrg, Jml) VALUES"
                     " ('RJ', 'R1', 1, 'J0002', 1, 'B1', 2), ('RJ', 'R1', 2, 'J0002', 2, 'B2', 1),"
                     " ('RJ', 'R2', 1, 'J0003', 1, 'B2', 2);"
                     "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai, Sisa) VALUES"
                     " ('JT', 'J0001', '2024-03-05', 'C1', 'Budi Jaya', 1000, 1000),"
                     " ('JT', 'J0002', '2024-03-05', 'C2', 'Citra Abadi', 2000, 0),"
                     " ('JT', 'J0003', '2024-03-20', 'C1', 'Budi Jaya', 3000, 500),"
                     " ('JT', 'J0004', '2024-02-10', 'C3', 'Agus Makmur', 4000, 4000);"
                     "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, Harga, Disc) VALUES"
                     " ('JT', 'J0001', 1, 'B1', 2, 500, 0),"
                     " ('JT', 'J0002', 1, 'B1', 2, 500, 0),"
                     " ('JT', 'J0002', 2, 'B2', 1, 1000, 0),"
                     " ('JT', 'J0003', 1, 'B2', 4, 750, 10)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // Gives "Bulan" the month of March and "Tanggal" the day on which J0001 and J0002 were
        // made.
        fields().TglKerja = QDate(2024, 3, 5);
    }

    static QStringList shown(wholesale::TFlistJualGrosir &list)
    {
        QStringList values;
        db::Dataset &rows = list.shownRows();
        const int index = rows.fieldIndex(u"NoJual"_s);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }

    // Shows the list and lets `drive` act on it while it is open. The handler has to be registered
    // first, since showModal() blocks until the dialog ends. It returns Rejected in each run, so
    // the tests judge a choice by the list's fields and not by the dialog's result.
    int run(wholesale::TFlistJualGrosir &list, const std::function<void()> &drive)
    {
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return list.showModal();
    }

    // Typed into the search box; Enter lists at once.
    static void type(wholesale::TFlistJualGrosir &list, const QString &text)
    {
        list.dbcari->setFocus();
        QTest::keyClicks(list.dbcari, text);
        QTest::keyClick(list.dbcari, Qt::Key_Return);
    }

    // Finds the column by the start of its caption, so text after the title does not matter, and
    // emits the header's signal, which works for a column scrolled out of view too. A missing
    // column fails the test but does not stop it.
    void clickTitle(wholesale::TFlistJualGrosir &list, const QString &title)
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

// The where clause is built from the period, HanyaSisa, KondisiTambahan and
// the typed text in any combination; "Bulan" is checked at opening.
TEST_F(ListJualGrosirTest, ConditionsCombine)
{
    struct Case {
        const char *name;
        bool semua;
        bool hanyaSisa;
        QString kondisi;
        QString typed;
        QStringList numbers;
    };
    // "All three" needs each part: the typed text is "J000", which fits all four invoices, the
    // month removes J0004, and sisa > 600 removes J0002 with 0 and J0003 with 500. The search for
    // "0004" has no period and no other condition before it, so it must open the where clause
    // itself, and it matches inside the number.
    const Case cases[] = {
        {"month", false, false, {}, {}, {u"J0001"_s, u"J0002"_s, u"J0003"_s}},
        {"returned in full left out", false, true, {}, {}, {u"J0001"_s, u"J0003"_s}},
        {"extra condition", false, false, u" KodeCust='C1' and sisa > 0.1"_s, {}, {u"J0001"_s, u"J0003"_s}},
        {"all three", false, true, u"sisa > 600"_s, u"J0001"_s.left(4), {u"J0001"_s}},
        {"search alone starts the where", true, false, {}, u"0004"_s, {u"J0004"_s}},
        {"every period", true, false, {}, {}, {u"J0001"_s, u"J0002"_s, u"J0003"_s, u"J0004"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, as the filters and the typed text live in the object.
        wholesale::TFlistJualGrosir list;
        list.HanyaSisa = c.hanyaSisa;
        list.KondisiTambahan = c.kondisi;
        QStringList numbers;
        run(list, [&] {
            EXPECT_TRUE(list.rbBulan->isChecked());
            if (c.semua)
                list.rbSemua->setChecked(true);
            if (!c.typed.isEmpty())
                type(list, c.typed);
            // Copied out while the dialog is open, then compared after it has closed.
            numbers = shown(list);
        });
        EXPECT_EQ(numbers, c.numbers);
    }
}

// Typed text while "Tanggal" is checked finds only that date's invoices, and
// it is matched anywhere in the sort column.
TEST_F(ListJualGrosirTest, SearchKeepsTheDate)
{
    wholesale::TFlistJualGrosir list;
    run(list, [&] {
        list.rbTanggal->setChecked(true);
        EXPECT_EQ(shown(list), (QStringList{u"J0001"_s, u"J0002"_s}));
        type(list, u"3"_s);
        // J0003 contains the 3 but is dated 20 March, not 5 March. Moving the date below finds it
        // with the text still in the box.
        EXPECT_TRUE(shown(list).isEmpty());
        list.dbTanggal->setValue(QDate(2024, 3, 20));
        EXPECT_EQ(shown(list), QStringList{u"J0003"_s});
    });
}

// Only the 200 lowest numbers; a title click lists them all in its order and
// turns the direction on a second click; the next reload limits again.
TEST_F(ListJualGrosirTest, TwoHundredUntilATitleClick)
{
    // Uses MariaDB's sequence table to add K0001 to K0250, all in March and with values of 1 to
    // 250. Together with J0001 to J0003 the month then has 253 invoices.
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, Nilai, Sisa)"
                 " SELECT 'JT', CONCAT('K', LPAD(seq, 4, '0')), '2024-03-10', seq, seq FROM seq_1_to_250"_s);
    wholesale::TFlistJualGrosir list;
    run(list, [&] {
        QStringList numbers = shown(list);
        // A failed ASSERT leaves only this lambda; the dialog still closes in the normal way.
        ASSERT_EQ(numbers.size(), 200);
        EXPECT_EQ(numbers.first(), u"J0001"_s);
        // The three J numbers sort first, so 197 places are left for the K numbers.
        EXPECT_EQ(numbers.last(), u"K0197"_s);
        clickTitle(list, u"Total Bayar"_s);
        numbers = shown(list);
        EXPECT_EQ(numbers.size(), 253);
        // The smallest value, 1, leads after the first click, and the largest, J0003 with 3000,
        // after the second.
        EXPECT_EQ(numbers.first(), u"K0001"_s);
        clickTitle(list, u"Total Bayar"_s);
        numbers = shown(list);
        EXPECT_EQ(numbers.size(), 253);
        EXPECT_EQ(numbers.first(), u"J0003"_s);
        list.rbSemua->setChecked(true);
        numbers = shown(list);
        // With all periods J0004 joins in, so 254 invoices match, yet 200 are listed, again from
        // the lowest number.
        EXPECT_EQ(numbers.size(), 200);
        EXPECT_EQ(numbers.first(), u"J0001"_s);
    });
}

// Choices: the results of the row or of a line's invoice; Esc in the search
// box empties the number even after an earlier choice; "Keluar" keeps it.
TEST_F(ListJualGrosirTest, ChoiceEscapeAndKeluar)
{
    wholesale::TFlistJualGrosir list;
    // A value left over from before, which the choice has to replace with the invoice's own type.
    list.TransJualTerpilih = u"XX"_s;
    run(list, [&] {
        // Rows count from 0, so this is the third invoice, J0003. The double click goes to the
        // line grid and must still give the invoice the line belongs to.
        list.shownRows().moveTo(2);
        list.GridDetilDblClick();
    });
    EXPECT_EQ(list.NoJualTerpilih, u"J0003"_s);
    EXPECT_EQ(list.TransJualTerpilih, u"JT"_s);
    EXPECT_EQ(list.SisaTerpilih, db::Currency::fromInteger(500));

    // The same list object is shown again on purpose, so the earlier choice is still in it and can
    // be seen to survive here and to be emptied by Esc below.
    run(list, [&] { list.btnKeluar->click(); });
    EXPECT_EQ(list.NoJualTerpilih, u"J0003"_s);

    run(list, [&] {
        list.dbcari->setFocus();
        QTest::keyClick(list.dbcari, Qt::Key_Escape);
    });
    EXPECT_TRUE(list.NoJualTerpilih.isEmpty());
}

} // namespace
