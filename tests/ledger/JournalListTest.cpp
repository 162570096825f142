// The journal list: the month, the voucher kind (none: plain journals)
// and the division prefix filter it; it starts ordered by the column of
// its "Default List Order" row when that names one of its columns, else by
// date and number; a title click sorts and a second one turns the order.

#include "ledger/ListJurnal.h"

#include "JournalFixture.h"

#include "app/SetupTable.h"
#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"

#include <QDialog>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;

namespace {

// Seeds a branch with seven journal headers and checks which of them the list shows, in what
// order, and which row it hands back. Each test sets its filters on a form, then opens it through
// `run`, which lets a callback read rows, click titles or press keys while the dialog is up.
// Expected numbers are written out in display order, so a comparison checks both filter and
// sorting. The seed rows and the expected lists depend on each other and must change together.
class JournalListTest : public ledgertest::JournalTest {
protected:
    JournalListTest() : JournalTest(u"llist"_s) {}

    // The base step goes first because it deletes every 'JU' header, which would include the rows
    // inserted here. It leaves other kinds alone, so the 'JK' row JT150124 is deleted by number
    // before being inserted again. That row has a zero date and appears in no expected list.
    void prepareBranch() override
    {
        JournalTest::prepareBranch();
        // Headers are enough for the list: number, date, kind, posted.
        branch->exec(
            u"DELETE FROM tjurnal_m WHERE No_bukti = 'JT150124';"
            u"INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Status_Val, Pst, Jns_jurnal, Tgl_validasi, JenisBukti)"
            u" VALUES ('2024-01-20', 'JU240120001', 'b', '1', 0, 'JU', '2024-01-20', NULL),"
            u" ('2024-01-15', 'JU240115002', 'a', '1', 1, 'JU', '2024-01-15', NULL),"
            u" ('2024-01-15', 'JUAB240115001', 'c', '1', 0, 'JU', '2024-01-15', NULL),"
            u" ('2024-01-10', 'JUCD240110001', 'd', '1', 0, 'JU', '2024-01-10', NULL),"
            u" ('2024-01-15', 'BKK240115001', 'e', '1', 0, 'JU', '2024-01-15', 'BKK'),"
            u" ('2024-02-01', 'BKK240201001', 'f', '1', 0, 'JU', '2024-02-01', 'BKK'),"
            u" ('0000-00-00', 'JT150124', 'g', '0', 0, 'JK', '2024-01-15', NULL)"_s);
    }

    // Collects one column from top to bottom in the current display order. Two calls without a
    // sort between them give lists whose indexes match row for row.
    static QStringList shown(TFlistJurnal &list, const QString &field = u"No_bukti"_s)
    {
        QStringList values;
        db::Dataset &rows = list.shownRows();
        const int index = rows.fieldIndex(field);
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, index));
        return values;
    }
    // The answer is registered before `showModal`, since `drive` has to work while the dialog is
    // open. `drive` may capture the caller's locals by reference, and whatever it collects is
    // compared after the run.
    void run(TFlistJurnal &list, const std::function<void()> &drive)
    {
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        list.showModal();
    }
    // Emits the header's signal directly, so no mouse position is needed. The title must match the
    // header text exactly; a miss records a failure but lets the test go on.
    static void clickTitle(TFlistJurnal &list, const QString &title)
    {
        QTableView *view = list.Gridlist->view();
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == title) {
                emit view->horizontalHeader()->sectionClicked(c);
                return;
            }
        ADD_FAILURE() << "no column " << title.toStdString();
    }
    // Has to run before the list is opened, and after older rows of the group are removed.
    void setOrder(const QString &column)
    {
        app::SetupTable::Row row;
        row.group = u"Default List Order"_s;
        row.subgroup = u"ListJurnal"_s;
        row.text = column;
        app::SetupTable(conn()).add(row);
    }
};

TEST_F(JournalListTest, ListsTheMonthTheKindAndTheDivision)
{
    // The day within `month` does not matter: the 3rd, 15th and 31st all select January. Plain
    // journals are those with a NULL JenisBukti, and division "AB" matches the letters after "JU"
    // in JUAB240115001.
    const struct {
        const char *name;
        QDate month;
        QString kind, division;
        QStringList numbers;
    } cases[] = {
        {"plain journals of January, by date and number", {2024, 1, 15}, {}, {},
         {u"JUCD240110001"_s, u"JU240115002"_s, u"JUAB240115001"_s, u"JU240120001"_s}},
        {"division AB", {2024, 1, 3}, {}, u"AB"_s, {u"JUAB240115001"_s}},
        {"cash payments of January", {2024, 1, 31}, u"BKK"_s, {}, {u"BKK240115001"_s}},
        {"cash payments of February", {2024, 2, 1}, u"BKK"_s, {}, {u"BKK240201001"_s}},
        {"cash receipts: none", {2024, 1, 15}, u"BKM"_s, {}, {}},
    };
    for (const auto &c : cases) {
        TFlistJurnal list;
        list.periodDate = c.month;
        list.JenisBukti = c.kind;
        list.KodeDivisi = c.division;
        QStringList numbers, posted;
        run(list, [&] {
            numbers = shown(list);
            posted = shown(list, u"Pst"_s);
        });
        EXPECT_EQ(numbers, c.numbers) << c.name;
        // Only this seed row has Pst = 1, and the list shows it as the text "Post". Cases that
        // filter the row out skip the check.
        if (numbers.contains(u"JU240115002"_s)) {
            EXPECT_EQ(posted.at(numbers.indexOf(u"JU240115002"_s)), u"Post"_s);
        }
    }
}

TEST_F(JournalListTest, TheSettingsOrderIsOneOfItsColumnsAndTitlesSortBothWays)
{
    // Digits sort before letters, so by number JU24... precedes JUAB... and JUCD.... By date
    // JUCD240110001 leads, being of 10 January. "KETERANGAN" shows that the column name is matched
    // without regard to case.
    const struct {
        const char *name;
        QString setting;   // empty: no row
        QStringList numbers;
    } cases[] = {
        {"no row: date, then number", {}, {u"JUCD240110001"_s, u"JU240115002"_s, u"JUAB240115001"_s, u"JU240120001"_s}},
        {"by number", u"No_bukti"_s, {u"JU240115002"_s, u"JU240120001"_s, u"JUAB240115001"_s, u"JUCD240110001"_s}},
        {"by description", u"KETERANGAN"_s, {u"JU240115002"_s, u"JU240120001"_s, u"JUAB240115001"_s, u"JUCD240110001"_s}},
        {"not a column: date, then number", u"tanggal; DROP TABLE x"_s,
         {u"JUCD240110001"_s, u"JU240115002"_s, u"JUAB240115001"_s, u"JU240120001"_s}},
    };
    for (const auto &c : cases) {
        // Clears the row of the previous case, so that an empty setting really means no row.
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'Default List Order'"_s);
        if (!c.setting.isEmpty())
            setOrder(c.setting);
        TFlistJurnal list;
        list.periodDate = workDay();
        QStringList numbers;
        run(list, [&] { numbers = shown(list); });
        EXPECT_EQ(numbers, c.numbers) << c.name;
    }

    // The last case's setting is still stored, but it names no column, so this list opens by date
    // and number.
    TFlistJurnal list;
    list.periodDate = workDay();
    QString chosen;
    run(list, [&] {
        clickTitle(list, u"No Bukti"_s);
        EXPECT_EQ(shown(list).first(), u"JU240115002"_s);
        clickTitle(list, u"No Bukti"_s);
        EXPECT_EQ(shown(list).first(), u"JUCD240110001"_s);
        // Another column keeps the direction: the latest date first.
        clickTitle(list, u"Tanggal"_s);
        EXPECT_EQ(shown(list).first(), u"JU240120001"_s);
        // Enter in the grid chooses the row.
        list.Gridlist->setFocus();
        press(Qt::Key_Return);
    });
    EXPECT_EQ(list.NoBukti, u"JU240120001"_s);
    EXPECT_EQ(list.TglBukti, QDate(2024, 1, 20));
}

} // namespace
