// The sales order list: only open orders on request (fully delivered ones
// and orders without lines left out), one selling division, the choice of
// an order or of one of its lines, Esc choosing nothing, the title sort.

#include "wholesale/ListSalesOrder.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using wholesale::TFlistSalesOrder;

namespace {

// Drives the sales order list as a modal dialog over four orders, one for each state that matters:
// SO001 partly delivered, SO002 fully delivered, SO003 without lines and SO004 open in another
// division.
class ListSalesOrderTest : public testsupport::MasterFormTest {
protected:
    ListSalesOrderTest() : MasterFormTest(u"wsolist"_s) {}

    void prepareBranch() override
    {
        // Invoice J1 delivers 2 of 2 pieces of SO002 but only 1 of 3 on the first line of SO001,
        // and its 1899-12-30 means it is not cancelled. SO001 is also the one order from 2025,
        // which the year filter needs. The stored ListSO default is removed so the cases start
        // without it.
        branch->exec(u"DELETE FROM tr_pojual_d; DELETE FROM tr_pojual_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
                     "DELETE FROM tm_setupall WHERE Groups = 'Default List Filter' AND SubGroups = 'ListSO';"
                     "INSERT INTO tr_pojual_m (NoPO, TglPO, KodeCust, DivisiJual, Nilai) VALUES"
                     " ('SO001', '2025-12-30', 'C1', '', 300),"   // open
                     " ('SO002', '2026-03-05', 'C1', '', 100),"   // fully delivered
                     " ('SO003', '2026-03-05', 'C2', '', 200),"   // no lines
                     " ('SO004', '2026-03-06', 'C2', 'Div \"2\"', 50);" // open, another division
                     "INSERT INTO tr_pojual_d (NoPO, ItemPO, KodeBrg, Jml, Harga) VALUES"
                     " ('SO001', 1, 'B1', 3, 100), ('SO001', 2, 'B2', 1, 10),"
                     " ('SO002', 1, 'B1', 2, 50), ('SO004', 1, 'B1', 1, 50);"
                     "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, TglBatal) VALUES ('JT', 'J1', '2026-03-05', '1899-12-30');"
                     "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, NOPO, ItemPO) VALUES"
                     " ('JT', 'J1', 1, 'B1', 2, 'SO002', 1), ('JT', 'J1', 2, 'B1', 1, 'SO001', 1)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 3, 5);
    }

    // Reads a column of the listed rows from top to bottom; a test of the sort can ask for another
    // field than the number.
    static QStringList shown(TFlistSalesOrder &list, const QString &field = u"NoPO"_s)
    {
        QStringList values;
        db::Dataset &rows = list.shownRows();
        for (int r = 0; r < rows.recordCount(); ++r)
            values << db::values::toString(rows.cell(r, rows.fieldIndex(field)));
        return values;
    }

    // The driver is registered before showModal(), which blocks until the driver has returned.
    // Rejected only closes the dialog; the tests read the choice from the list's fields.
    int run(TFlistSalesOrder &list, const std::function<void()> &drive)
    {
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return list.showModal();
    }

    // Needs the exact caption. An unknown title is reported as a failure, and the test carries on.
    void clickTitle(TFlistSalesOrder &list, const QString &title)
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

TEST_F(ListSalesOrderTest, OpenOrdersAndOneDivisionOnRequest)
{
    // The first case lists SO001 from December 2025, so the list opens without a limit to the work
    // year; "Tahun" then removes it. Asking for open orders drops SO002 and SO003. The division
    // name holds double quotes and must still match as written, and a division of blanks counts as
    // none.
    const struct {
        bool hanyaSisa;
        const char16_t *divisi;
        bool year;
        QStringList numbers;
    } cases[] = {
        {false, u"", false, {u"SO001"_s, u"SO002"_s, u"SO003"_s, u"SO004"_s}},
        {true, u"", false, {u"SO001"_s, u"SO004"_s}},
        {true, u"", true, {u"SO004"_s}},
        {false, u"Div \"2\"", false, {u"SO004"_s}},
        {true, u"  ", false, {u"SO001"_s, u"SO004"_s}},
    };
    for (const auto &c : cases) {
        TFlistSalesOrder list;
        list.HanyaSisa = c.hanyaSisa;
        list.FilterDivisiJual = QString::fromUtf16(c.divisi);
        QStringList numbers;
        run(list, [&] {
            if (c.year)
                list.rbTahun->setChecked(true);
            numbers = shown(list);
            // The label has to follow the filters, so it is compared with the rows listed and not
            // with a fixed number.
            EXPECT_EQ(list.lblJmlSO->text(), u"Jumlah SO = "_s + QString::number(numbers.size()));
        });
        EXPECT_EQ(numbers, c.numbers) << c.hanyaSisa << QString::fromUtf16(c.divisi).toStdString() << c.year;
    }
}

TEST_F(ListSalesOrderTest, ChoosingAnOrderOrALineAndEscChoosingNothing)
{
    {
        TFlistSalesOrder list;
        run(list, [&] {
            // Chosen by keyboard alone, from the search box with two Enters. No line was picked,
            // so DipilihDariDetil stays false.
            type(u"dbcari"_s, u"SO002"_s);
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        EXPECT_EQ(list.NoSOTerpilih, u"SO002"_s);
        EXPECT_FALSE(list.DipilihDariDetil);
    }
    {
        TFlistSalesOrder list;
        run(list, [&] {
            type(u"dbcari"_s, u"SO001"_s);
            // The lines must belong to the order just searched for. If the count is wrong, ASSERT
            // leaves the lambda before the lines are used.
            ASSERT_EQ(list.QDetil.recordCount(), 2);
            EXPECT_EQ(list.QDetil.field(u"total"_s).asFloat(), 300);
            EXPECT_EQ(list.QDetil.field(u"SdhTerima"_s).asFloat(), 1);
            // The emitted signal does not move the record, so the dataset is placed on the second
            // line first. That line is item 2, the number expected below.
            list.QDetil.moveTo(1);
            emit list.GridDetil->chosen(1);
        });
        EXPECT_EQ(list.NoSOTerpilih, u"SO001"_s);
        EXPECT_EQ(list.ItemSOTerpilih, 2);
        EXPECT_TRUE(list.DipilihDariDetil);
    }
    {
        TFlistSalesOrder list;
        run(list, [&] {
            type(u"dbcari"_s, u"SO003"_s);
            // The search has already found SO003, so an empty result shows that Esc does not take
            // over the order found.
            press(Qt::Key_Escape);
        });
        EXPECT_EQ(list.NoSOTerpilih, QString());
    }
}

TEST_F(ListSalesOrderTest, TitleClicksSortAndTurnTheDirection)
{
    TFlistSalesOrder list;
    run(list, [&] {
        clickTitle(list, u"Nilai"_s);
        // By value: 50, 100, 200, 300. Number order would start with SO001, so the click must
        // really have sorted.
        EXPECT_EQ(shown(list), (QStringList{u"SO004"_s, u"SO002"_s, u"SO003"_s, u"SO001"_s}));
        clickTitle(list, u"Nilai"_s);
        EXPECT_EQ(shown(list), (QStringList{u"SO001"_s, u"SO003"_s, u"SO002"_s, u"SO004"_s}));
        // Another column keeps the direction.
        clickTitle(list, u"Tgl SO"_s);
        // Still descending, so the latest date leads. Ascending would put SO001 with 2025-12-30
        // first.
        EXPECT_EQ(shown(list, u"TglPO"_s).first(), u"2026-03-06"_s);
    });
}

} // namespace
