// The purchase return report: the filter record's NULL-or-equal conditions
// under a table of filters (hostile text included), every line of the
// returned purchase with its value less the percent discount, the title
// sort, the prints (a layout file beside the program replaces the built-in
// one) and an emptied date.

#include "purchasing/LapReturBeli.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

// Checks the purchase return report from its statements up to its form, prints and workbook, using
// three returns made against two purchases. One test runs the return statement under a table of
// filters, one loads a purchase's lines and works out their totals, and the last drives the form
// through display, sorting, printing and an emptied date. The expected totals come from the
// purchase lines, not from the returned quantities, so the seeded quantity, Konv, price and
// discount must be changed together with them.
class LapReturBeliTest : public testsupport::MasterFormTest {
protected:
    LapReturBeliTest() : MasterFormTest(u"plapretur"_s) {}

    // R1 and R2 fall in March and R3 on 1 April, just past the period the tests ask for. P1 has
    // five lines of which R1 returns only A, which separates what was returned from what was
    // bought. P1's stored Nilai of 50000 differs from the sum of its lines, so a total taken from
    // the header would show.
    void prepareBranch() override
    {
        branch->exec(
            u"DELETE FROM tr_retbeli_d; DELETE FROM tr_retbeli_m; DELETE FROM tr_beli_d; DELETE FROM tr_beli_m;"
            "DELETE FROM tm_supplier; DELETE FROM tm_barang;"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1', 'Pabrik Satu'), ('S2', 'Pabrik Dua');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('A', 'Atap', 'G1'), ('B', 'Baut', 'G2'),"
            " ('C', 'Cat', 'G1'), ('D', 'Dop', 'G1'), ('E', 'Engsel', 'G1');"
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai) VALUES"
            " ('BT', 'P1', '2026-02-20', 'S1', 50000), ('BT', 'P2', '2026-02-21', 'S2', 900);"
            "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, NamaBrg, Jml, Satuan, Konv, Harga, Disc,"
            " Diretur) VALUES"
            " ('BT', 'P1', 1, 'A', 'Atap', 2, 'DUS', 12, 1000, 10, 1), ('BT', 'P1', 2, 'B', 'Baut', 3, 'PCS', 1, 500, 0, 0),"
            " ('BT', 'P1', 3, 'C', 'Cat', 1, 'PCS', 1, 100, 0, 0), ('BT', 'P1', 4, 'D', 'Dop', 1, 'PCS', 1, 100, 0, 0),"
            " ('BT', 'P1', 5, 'E', 'Engsel', 1, 'PCS', NULL, 100, 50, 0),"
            " ('BT', 'P2', 1, 'B', 'Baut', 9, 'PCS', 1, 100, 0, 2);"
            "INSERT INTO tr_retbeli_m (TransRetB, NoRetB, TglRetB, KodeSupp, TRansBeli, NoBeli, Nilai, Keterangan) VALUES"
            " ('RB', 'R1', '2026-03-05', 'S1', 'BT', 'P1', 10800, 'pecah'), ('RB', 'R2', '2026-03-06', 'S2', 'BT', 'P2', 200, NULL),"
            " ('RB', 'R3', '2026-04-01', 'S1', 'BT', 'P1', 100, NULL);"
            "INSERT INTO tr_retbeli_d (TransRetB, NoRetB, ItemRetB, NoBeli, ItemBeli, KodeBrg, Jml, Harga, Konv) VALUES"
            " ('RB', 'R1', 1, 'P1', 1, 'A', 1, 1000, 12), ('RB', 'R2', 1, 'P2', 1, 'B', 2, 100, 1),"
            " ('RB', 'R3', 1, 'P1', 3, 'C', 1, 100, 1)"_s);
    }

    // The fixed day makes the form open on 1 to 31 March whenever the test is run. With SuperUser
    // at "T" the form test expects gbDesign to be hidden.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        setToday(QDate(2026, 3, 15));
        dm().SuperUser = u"T"_s;
    }

    // Runs the return statement with its values bound and gives the return numbers, sorted by
    // NoRetB.
    QStringList returns(const PurchaseReturnFilter &f)
    {
        const output::ReportConditions s = purchaseReturnStatement(f, u"NoRetB"_s);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(u"NoRetB"_s).asString();
        return rows;
    }
};

// Each case fills or empties one field of a March filter; the other empty fields must not narrow
// the result.
TEST_F(LapReturBeliTest, AnEmptyFilterFieldAddsNothingAndAFilledOneAsksForEquality)
{
    struct Case {
        const char *name;
        std::function<void(PurchaseReturnFilter &)> set;
        QStringList numbers;
    };
    // The item conditions look at the returned lines, not at the purchase. Group G2 finds R2
    // alone, although P1, the purchase behind R1, also has a G2 item (B), and item D, bought but
    // not returned, finds nothing. An emptied start date is the exception among empty fields: it
    // gives no rows instead of an open beginning.
    const Case cases[] = {
        {"month", [](PurchaseReturnFilter &) {}, {u"R1"_s, u"R2"_s}},
        {"return number", [](PurchaseReturnFilter &f) { f.noRetur = u"R2"_s; }, {u"R2"_s}},
        {"a number is no pattern", [](PurchaseReturnFilter &f) { f.noRetur = u"R%"_s; }, {}},
        {"supplier", [](PurchaseReturnFilter &f) { f.kodeSupp = u"S1"_s; }, {u"R1"_s}},
        {"item group of a returned line", [](PurchaseReturnFilter &f) { f.kodeGol = u"G2"_s; }, {u"R2"_s}},
        {"item code", [](PurchaseReturnFilter &f) { f.kodeBrg = u"A"_s; }, {u"R1"_s}},
        {"an item only the purchase has", [](PurchaseReturnFilter &f) { f.kodeBrg = u"D"_s; }, {}},
        {"emptied start date", [](PurchaseReturnFilter &f) { f.tglStart = {}; }, {}},
        {"hostile number", [](PurchaseReturnFilter &f) { f.noRetur = u"R1' OR '1'='1"_s; }, {}},
        {"hostile supplier", [](PurchaseReturnFilter &f) { f.kodeSupp = u"x') OR ('' = '"_s; }, {}},
        {"hostile item", [](PurchaseReturnFilter &f) { f.kodeBrg = u"A\\' OR 1=1 -- "_s; }, {}},
    };
    for (const Case &c : cases) {
        PurchaseReturnFilter f;
        f.tglStart = QDate(2026, 3, 1);
        f.tglEnd = QDate(2026, 3, 31);
        // Applied after the March dates, so that a case can also override these.
        c.set(f);
        EXPECT_EQ(returns(f), c.numbers) << c.name;
    }
}

// Loads a purchase's lines into a memory table and checks the Total that is worked out on the way,
// without opening the form.
TEST_F(LapReturBeliTest, EveryLineOfThePurchaseWithItsValueLessThePercentDiscount)
{
    db::Query q(*branch, purchaseLinesStatement());
    // The statement takes one purchase number, so P2's line must not appear among the results.
    q.bind(u"NoBeli"_s, u"P1"_s);
    q.open();
    db::MemTable lines;
    loadPurchaseLines(q, lines);
    // One Total: the one worked out here, not the stored column of that name.
    EXPECT_EQ(lines.fieldNames().filter(u"total"_s, Qt::CaseInsensitive), QStringList{u"Total"_s});
    // Amounts are compared as displayed, with a point for thousands and a comma for decimals. A is
    // 2 x 12 x 1000 = 24000, less 10 % = 21600; E has no Konv, so it is 1 x 1 x 100, less 50 % =
    // 50.
    QStringList totals;
    for (lines.first(); !lines.eof(); lines.next())
        totals << lines.field(u"KodeBrg"_s).asString() + u'=' + lines.field(u"Total"_s).asCurrency().toDisplay(2);
    // 2 DUS of 12 at 1,000 less 10 %; a line without Konv counts one base unit.
    EXPECT_EQ(totals, (QStringList{u"A=21.600,00"_s, u"B=1.500,00"_s, u"C=100,00"_s, u"D=100,00"_s,
                                   u"E=50,00"_s}));
}

// Walks one open form through its whole use. The steps build on each other: the sort set by the
// title clicks and the program folder stay in force for the later displays and prints.
TEST_F(LapReturBeliTest, TheFormListsSortsPrintsAndListsNothingWithoutADate)
{
    // A temporary program folder keeps the test away from real layout files. Its Report folder is
    // empty at first, so the earlier prints use the built-in layouts.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(u"Report"_s);
    fields().programFolder = folder.path();
    auto &f = open<TFLapReturBeli>();
    EXPECT_EQ(f.dtAwal->value(), QDate(2026, 3, 1));
    EXPECT_EQ(f.dtAkhir->value(), QDate(2026, 3, 31));
    EXPECT_FALSE(f.gbDesign->isVisibleTo(&f));
    press(Qt::Key_F3);
    // R3 of 1 April is outside the period, which leaves two returns.
    ASSERT_EQ(f.QMaster.recordCount(), 2);
    EXPECT_EQ(f.QMaster.field(u"NoRetB"_s).asString(), u"R1"_s);
    EXPECT_EQ(f.QMaster.field(u"Namasupp"_s).asString(), u"Pabrik Satu"_s);
    EXPECT_EQ(f.QMaster.field(u"TglBeli"_s).asDate(), QDate(2026, 2, 20));
    // One line was returned; all five show.
    EXPECT_EQ(f.QDetail.recordCount(), 5);

    // A title click orders the returns by that column, a second one turns it.
    ASSERT_TRUE(f.dbgMaster->sortBy(u"Nilai"_s));
    // Ascending by Nilai puts R2 (200) before R1 (10800); field() reads the current record, which
    // is the first one after the sort.
    EXPECT_EQ(f.QMaster.field(u"NoRetB"_s).asString(), u"R2"_s);
    // The second argument asks for descending order, which brings R1 back to the top.
    ASSERT_TRUE(f.dbgMaster->sortBy(u"Nilai"_s, true));
    EXPECT_EQ(f.QMaster.field(u"NoRetB"_s).asString(), u"R1"_s);
    // The order holds on the next display.
    type(u"dbKodeSupp"_s, QString());
    press(Qt::Key_F3);
    EXPECT_EQ(f.QMaster.field(u"NoRetB"_s).asString(), u"R1"_s);

    {
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        // Bands are gathered over all pages, so a page break does not affect the result.
        QStringList numbers, totals;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                numbers << band->text(u"NoRetB"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::SubFooter))
                totals << band->text(u"TotalNota"_s);
        }
        EXPECT_EQ(numbers, (QStringList{u"R1"_s, u"R2"_s}));
        // Each total sums all lines of the purchase: 21600 + 1500 + 100 + 100 + 50 = 23350 for P1
        // and 9 x 100 = 900 for P2.
        EXPECT_EQ(totals, (QStringList{u"23.350,00"_s, u"900,00"_s}));
    }

    // A right click on the detail print: the returns with their purchases' lines, one Total each.
    answerYes(); // the date order of the workbook
    // The signal is emitted directly in place of a real right click; the workbook is then found
    // among the opened files.
    emit f.btnDetail->customContextMenuRequested({});
    ASSERT_EQ(openedFiles().size(), 1);
    {
        const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
        QStringList titles, cells;
        // Rows and columns are counted from the sheet's first used ones, so the check does not
        // depend on where the table begins.
        for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
            titles << sheet.cell(sheet.firstRow, c).value.toString();
        for (int r = sheet.firstRow + 1; r <= sheet.lastRow(); ++r)
            for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
                cells << sheet.cell(r, c).value.toString();
        EXPECT_EQ(titles.filter(u"total"_s, Qt::CaseInsensitive), QStringList{u"Total"_s});
        // The cells hold plain numbers, 21600 and not 21.600,00. Engsel was bought but not
        // returned, so finding it shows that the purchase's lines are exported.
        for (const QString &expected : {u"R1"_s, u"R2"_s, u"Engsel"_s, u"21600"_s, u"900"_s})
            EXPECT_TRUE(cells.contains(expected)) << expected.toStdString();
        EXPECT_EQ(sheet.lastRow() - sheet.firstRow, 6); // five lines of P1, one of P2
    }

    // A summary layout in the Report folder beside the program replaces the built-in one.
    {
        QString text;
        QFile builtIn(u":/layouts/LapReturPembelianSummary.rtm"_s);
        ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
        // Only the heading is changed, so the copy prints like the built-in layout and the new
        // heading alone tells which of the two was used.
        text = QString::fromUtf8(builtIn.readAll()).replace(u"LAPORAN RETUR BELI (Summary)"_s, u"RETUR CABANG"_s);
        QFile own(folder.path() + u"/Report/LapReturPembelianSummary.rtm"_s);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write(text.toUtf8());
        // Closing writes out what is still buffered; the print below has to find the complete
        // file.
        own.close();
        report::OutputRecorder recorder;
        press(Qt::Key_F7);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        const report::Page &page = recorder.jobs().back().document.pages.front();
        // Checked first because front() on an empty list is undefined.
        ASSERT_FALSE(page.bandsOf(report::BandKind::Title).empty());
        EXPECT_EQ(page.bandsOf(report::BandKind::Title).front()->text(u"Judul"_s), u"RETUR CABANG"_s);
        EXPECT_EQ(page.bandsOf(report::BandKind::Title).front()->text(u"lblperiodesum"_s),
                  u"Periode    01-Mar-2026 S/D 31-Mar-2026"_s);
    }

    // An emptied start date lists nothing, and says nothing.
    clearMessages();
    // Both lists held rows until now, so the zero counts show that the display really emptied
    // them.
    f.dtAwal->clear();
    press(Qt::Key_F3);
    EXPECT_EQ(f.QMaster.recordCount(), 0);
    EXPECT_EQ(f.QDetail.recordCount(), 0);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

} // namespace
