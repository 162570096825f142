/*
 * Checks the production reports against one small set of results and transfers, first as
 * statements and then through their forms. The statement tests fill in a filter, let the
 * production functions build the SQL and its values, and compare one column at a time as text
 * joined by "|". The form tests press the keys a user would and look at the open datasets, the
 * recorded print jobs and the exported files. Both rest on the same seed, so changing one amount
 * there moves expected values in several tests.
 */
#include "production/AnalisaRugiLabaProduksi.h"
#include "production/BrowseProduksi.h"
#include "production/TotJumlah.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/MasterFormTest.h"
#include "support/PrintedText.h"
#include "support/Statements.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using testsupport::printedText;

// Results of March 2024 and one of April: R1 with a packaging line (group
// 009), R2 producing nothing, R3 without lines, R4 of a sales kind's
// material; X1 of another kind of document. Transfers: from production to
// sales (T1, T4, T5 in April) and two that are not (T2 to GD02, T3 from GD02).
class ProductionReportsTest : public testsupport::MasterFormTest {
protected:
    ProductionReportsTest() : MasterFormTest(u"prodrep"_s) {}

    void prepareBranch() override
    {
        // R1's value of 10,000 is the sum of its lines, 6,000 of flour and 4,000 of packaging; the
        // product's own line costs nothing. R2 names M1 "Tepung lama", to show that usage goes by
        // code and not by name. T4 lies at 17:00 on the last day of March, so a period that ended
        // at midnight of its second date would lose it.
        branch->exec(
            u"DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m;"
            "DELETE FROM tr_pindahgd_d; DELETE FROM tr_pindahgd_m;"
            "DELETE FROM tm_barang WHERE KodeBrg IN ('M1', 'M2', 'P1', 'P2', 'KA1');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('M1', 'Tepung', '001'),"
            " ('M2', 'Plastik', '009'), ('P1', 'Roti', '100'), ('P2', 'Kue', '100'), ('KA1', 'Ragi', '002');"
            "INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, NamaProduk, kodegol,"
            " Nilai, JmlProduksi) VALUES"
            " ('HP', 'R1', '2024-03-01', 'P1', 'Roti', 'G1', 10000, 4),"
            " ('HP', 'R2', '2024-03-02', 'P2', 'Kue', 'G2', 9000, 0),"
            " ('HP', 'R3', '2024-03-03', 'P1', 'Roti', 'G1', 500, 3),"
            " ('HP', 'R4', '2024-04-01', 'P2', 'Kue', 'G2', 2000, 2),"
            " ('XX', 'X1', '2024-03-01', 'P1', 'Roti', 'G1', 700, 1);"
            "INSERT INTO tr_hasilproduksi_d (TransProd, NoProduksi, ItemBrg, KodeBrg, NamaBrg, KodeGd, Jml, Harga,"
            " Total, Konv) VALUES"
            " ('HP', 'R1', 1, 'M1', 'Tepung', 'GP', 2, 3000, 6000, 1),"
            " ('HP', 'R1', 2, 'M2', 'Plastik', 'GP', 1, 4000, 4000, 1),"
            " ('HP', 'R1', 3, 'P1', 'Roti', 'GP', 1, 0, 0, 1),"
            " ('HP', 'R2', 1, 'M1', 'Tepung lama', 'GP', 3, 3000, 9000, 1),"
            " ('HP', 'R4', 1, 'KA1', 'Ragi', 'GP', 1, 2000, 2000, 1),"
            " ('XX', 'X1', 1, 'M1', 'Tepung', 'GP', 7, 100, 700, 1);"
            "INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan) VALUES"
            " ('T1', '2024-03-05 10:00:00', 'GD01', 'GD'), ('T2', '2024-03-05', 'GD01', 'GD02'),"
            " ('T3', '2024-03-05', 'GD02', 'GD'), ('T4', '2024-03-31 17:00:00', 'GD01', 'GD'),"
            " ('T5', '2024-04-02', 'GD01', 'GD');"
            "INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan, Konv,"
            " HargaAVG, HargaJual, TotalAVG, TotalJual) VALUES"
            " ('T1', 1, 'P1', 'GD01', 'GD', 2, 'PCS', 1, 3000, 5000, 6000, 10000),"
            " ('T1', 2, 'P2', 'GD01', 'GD', 1, 'PCS', 1, 4500, 4000, 4500, 4000),"
            " ('T2', 1, 'P1', 'GD01', 'GD02', 9, 'PCS', 1, 3000, 5000, 27000, 45000),"
            " ('T3', 1, 'P1', 'GD02', 'GD', 9, 'PCS', 1, 3000, 5000, 27000, 45000),"
            " ('T4', 1, 'P1', 'GD01', 'GD', 3, 'PCS', 1, 3200, 5000, 9600, 15000),"
            " ('T5', 1, 'P1', 'GD01', 'GD', 1, 'PCS', 1, 3000, 5000, 3000, 5000);"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // Set before a form is opened, since the forms take their first dates from it: the result
        // report starts on this day, the profit analysis on the first and last of its month.
        fields().TglKerja = QDate(2024, 3, 15);
    }

    // The values of `column` of the statement's rows, joined by "|".
    QString column(const output::ReportConditions &s, const QString &name)
    {
        // The values are bound and not written into the SQL, which is what the cases with quotes
        // rely on. Rows come in the statement's own order, so the order is checked along with the
        // values.
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.field(name).asString();
        // No rows give an empty text, the result expected where nothing matches. A null field
        // reads as an empty part, as in "Roti|Kue|".
        return values.join(u'|');
    }
};

TEST_F(ProductionReportsTest, ResultFiltersChooseTheResults)
{
    using F = production::ProductionReportFilter;
    struct Case {
        const char *what;
        // Changes a filter that already holds 1 March as its first date. Cases that want no period
        // therefore clear tgl1 themselves.
        std::function<void(F &)> set;
        const char *expected;
    };
    // The item filters look at a result's lines, so R3, which has none, can only be found by its
    // header, as by product. The kind prefix finds R4 because its item KA1 begins with KA. X1
    // appears in no case, as it is not an HP document.
    const Case cases[] = {
        {"the first date alone: that day, results of HP only", [](F &) {}, "R1"},
        {"both dates", [](F &f) { f.tgl2 = QDate(2024, 3, 31); }, "R1|R2|R3"},
        {"the second date alone: no period", [](F &f) { f.tgl1 = {}; f.tgl2 = QDate(2024, 3, 2); }, "R1|R2|R3|R4"},
        {"a reversed range: nothing", [](F &f) { f.tgl1 = QDate(2024, 3, 31); f.tgl2 = QDate(2024, 3, 1); }, ""},
        {"product, with a result without lines", [](F &f) { f.tgl1 = {}; f.produk = u"P1"_s; }, "R1|R3"},
        {"item pattern", [](F &f) { f.tgl1 = {}; f.kodeBarang1 = u"M%"_s; }, "R1|R2"},
        {"item range", [](F &f) { f.tgl1 = {}; f.kodeBarang1 = u"M2"_s; f.kodeBarang2 = u"M2"_s; }, "R1"},
        {"kind prefix", [](F &f) { f.tgl1 = {}; f.jenisKode = u"KA"_s; f.jenisLength = 2; }, "R4"},
        {"group", [](F &f) { f.tgl1 = {}; f.golongan1 = u"G2"_s; }, "R2|R4"},
        {"number range", [](F &f) { f.tgl1 = {}; f.nomor1 = u"R2"_s; f.nomor2 = u"R3"_s; }, "R2|R3"},
        {"a number with quotes", [](F &f) { f.tgl1 = {}; f.nomor1 = u"R1' OR '1'='1"_s; }, ""},
        {"a product with quotes and %", [](F &f) { f.tgl1 = {}; f.produk = u"P%' OR ''='"_s; }, ""},
        {"an item with quotes", [](F &f) { f.tgl1 = {}; f.kodeBarang1 = u"') OR ('1'='1"_s; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new filter for each case, so nothing set by one carries over into the next.
        F f;
        f.tgl1 = QDate(2024, 3, 1);
        c.set(f);
        EXPECT_EQ(column(production::resultStatement(f, u"NoProduksi"_s), u"NoProduksi"_s),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(ProductionReportsTest, ValueAndCostWithoutPackaging)
{
    production::ProductionReportFilter f;
    f.tgl1 = QDate(2024, 3, 1);
    f.tgl2 = QDate(2024, 3, 31);
    const auto s = production::resultStatement(f, u"NoProduksi"_s);
    // R1: 10,000 less its packaging line of 4,000, over 4 produced; R2:
    // nothing produced; R3: no lines, 500 over 3.
    EXPECT_EQ(column(s, u"NilaiTanpaBahan"_s), u"6000|9000|500"_s);
    // 6,000 over 4 is 1,500, and 500 over 3 is rounded to 166.67. R2 produced nothing and gives 0
    // instead of a division by zero.
    EXPECT_EQ(column(s, u"HppTanpaBahan"_s), u"1500|0|166.67"_s);
    // The plain value keeps the packaging: R1 still shows its full 10,000.
    EXPECT_EQ(column(s, u"NilaiProduksi"_s), u"10000|9000|500"_s);
}

TEST_F(ProductionReportsTest, LinesOfAResultAndFilterDetail)
{
    production::ProductionReportFilter f;
    f.produk = u"P1"_s;
    // Builds the statement anew on each call, because f changes between the checks. The two values
    // name the result whose lines are wanted; the filter itself does not carry them.
    auto lines = [&] {
        output::ReportConditions s = production::resultLinesStatement(f);
        s.values.insert(u"TransProd"_s, u"HP"_s);
        s.values.insert(u"NoProduksi"_s, u"R1"_s);
        return s;
    };
    // With filterDetail off, the product chooses results but does not thin out their lines.
    EXPECT_EQ(column(lines(), u"KodeBrg"_s), u"M1|M2|P1"_s);
    EXPECT_EQ(column(lines(), u"Total"_s), u"6000|4000|0"_s);
    f.filterDetail = true; // the product's own line only
    EXPECT_EQ(column(lines(), u"KodeBrg"_s), u"P1"_s);
    f.produk.clear();
    f.kodeBarang1 = u"M%"_s;
    // The detail filter is still on and now follows the item pattern, so P1, the product's own
    // line, drops out.
    EXPECT_EQ(column(lines(), u"KodeBrg"_s), u"M1|M2"_s);
    // The detail print: the lines of every listed result.
    f.tgl1 = QDate(2024, 3, 1);
    f.tgl2 = QDate(2024, 3, 31);
    // In March the pattern M% leaves two lines of R1 and one of R2. R3 has no lines and so does
    // not appear.
    EXPECT_EQ(column(production::resultAllLinesStatement(f), u"NoProduksi"_s), u"R1|R1|R2"_s);
}

TEST_F(ProductionReportsTest, MaterialUsagePerItem)
{
    struct Case {
        const char *what;
        QDate from, to;
        const char *items, *quantities, *values;
    };
    // Every kind of result counts (X1 of 1 March too).
    const Case cases[] = {
        {"the month", {2024, 3, 1}, {2024, 3, 31}, "M1|M2|P1", "12|1|1", "15700|4000|0"},
        {"the first alone: every date", {2024, 3, 2}, {}, "KA1|M1|M2|P1", "1|12|1|1", "2000|15700|4000|0"},
        {"the second alone: every date", {}, {2024, 3, 2}, "KA1|M1|M2|P1", "1|12|1|1", "2000|15700|4000|0"},
    };
    // For M1 the month adds 2 of R1, 3 of R2 and 7 of X1 to 12, worth 6,000 + 9,000 + 700 =
    // 15,700. KA1 was used in April only and comes in as soon as one of the dates is missing, as a
    // single date sets no limit here.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = production::materialUsageStatement(c.from, c.to, u"kodebrg"_s);
        EXPECT_EQ(column(s, u"kodebrg"_s), QString::fromLatin1(c.items));
        EXPECT_EQ(column(s, u"totaljml"_s), QString::fromLatin1(c.quantities));
        EXPECT_EQ(column(s, u"TotHarga"_s), QString::fromLatin1(c.values));
    }
    // An item whose lines carry other names is shown once.
    const auto month = production::materialUsageStatement({2024, 3, 1}, {2024, 3, 31}, u"kodebrg"_s);
    // M1 costs 3,000 in R1 and R2 but 100 in X1. The price shown is 3,000 and not the average of
    // 15,700 over 12.
    EXPECT_EQ(column(month, u"harga"_s), u"3000|4000|0"_s);
}

TEST_F(ProductionReportsTest, ProfitReadsProductionToSalesOnly)
{
    // The last member is the item code; left empty, it takes in each item transferred.
    production::ProductionProfitFilter f{{2024, 3, 1}, {2024, 3, 31}, {}};
    const auto lines = production::profitLinesStatement(f, u"KodeBrg, NoPindahGd"_s);
    EXPECT_EQ(column(lines, u"NoPindahGd"_s), u"T1|T4|T1"_s); // not T2 (to GD02), T3 (from GD02), T5 (April)
    // Profit per piece, the selling price less the average cost: 5,000 - 3,000, 5,000 - 3,200 and
    // 4,000 - 4,500. A loss stays negative and is not cut to 0.
    EXPECT_EQ(column(lines, u"Laba"_s), u"2000|1800|-500"_s);
    // The same by quantity: 2 x 2,000 and 3 x 1,800, and the loss on one piece of P2.
    EXPECT_EQ(column(lines, u"TotalLaba"_s), u"4000|5400|-500"_s);
    const auto summary = production::profitSummaryStatement(f);
    EXPECT_EQ(column(summary, u"KodeBrg"_s), u"P1|P2"_s);
    EXPECT_EQ(column(summary, u"Quantity"_s), u"5|1"_s);
    // P1 adds its two transfers, 4,000 + 5,400 = 9,400, over the 5 pieces above.
    EXPECT_EQ(column(summary, u"RugiLaba"_s), u"9400|-500"_s);

    f.kodeBrg = u"P2"_s;
    EXPECT_EQ(column(production::profitSummaryStatement(f), u"RugiLaba"_s), u"-500"_s);
    // The whole text is compared as one code, so it finds nothing instead of opening the filter to
    // other items.
    f.kodeBrg = u"P1' OR '1'='1"_s;
    EXPECT_EQ(column(production::profitSummaryStatement(f), u"KodeBrg"_s), QString());
}

// The summary per item against its lines: a second line of P2 at other
// prices, and an item the item master no longer knows (removed after its line
// was stored: still counted, without a name). The prices shown are both those
// of one of the item's lines.
TEST_F(ProductionReportsTest, ProfitSummarySumsEachItemsLinesWithOneLinesPrices)
{
    branch->exec(u"INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES ('PX', 'Hilang');"
                 "INSERT INTO tr_pindahgd_m (NoPindahGd, TglPindahGd, KodeGDAsal, KodeGDTujuan) VALUES"
                 " ('T6', '2024-03-20', 'GD01', 'GD');"
                 "INSERT INTO tr_pindahgd_d (NoPindahGd, ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Satuan,"
                 " Konv, HargaAVG, HargaJual, TotalAVG, TotalJual) VALUES"
                 " ('T6', 1, 'P2', 'GD01', 'GD', 1, 'PCS', 1, 2000, 6000, 2000, 6000),"
                 " ('T6', 2, 'PX', 'GD01', 'GD', 4, 'PCS', 1, 100, 150, 400, 600);"
                 "DELETE FROM tm_barang WHERE KodeBrg = 'PX'"_s);
    const production::ProductionProfitFilter f{{2024, 3, 1}, {2024, 3, 31}, {}};
    const auto summary = production::profitSummaryStatement(f);
    EXPECT_EQ(column(summary, u"KodeBrg"_s), u"P1|P2|PX"_s);
    EXPECT_EQ(column(summary, u"NamaBrg"_s), u"Roti|Kue|"_s);
    EXPECT_EQ(column(summary, u"Quantity"_s), u"5|2|4"_s);
    // P2 loses 500 on T1 and gains 4,000 on T6, together 3,500. PX brings 4 x (150 - 100) = 200
    // although its item is gone.
    EXPECT_EQ(column(summary, u"RugiLaba"_s), u"9400|3500|200"_s);
    // Split so the two prices can be paired by position: 1 is P2, 2 is PX. The sizes are asserted
    // before the parts are read, as an index past the end of a list is not allowed.
    const QStringList sold = column(summary, u"HargaJual"_s).split(u'|');
    const QStringList cost = column(summary, u"HargaAVG"_s).split(u'|');
    ASSERT_EQ(sold.size(), 3);
    ASSERT_EQ(cost.size(), 3);
    // Which line lends its prices is left open, but both must come from the same one. A selling
    // price of 6,000 beside a cost of 4,500 would mix two lines and fail.
    EXPECT_TRUE((sold[1] == u"4000" && cost[1] == u"4500") || (sold[1] == u"6000" && cost[1] == u"2000"))
        << sold[1].toStdString() << " / " << cost[1].toStdString();
    EXPECT_EQ(sold[2] + u'/' + cost[2], u"150/100"_s);

    // The same figures as the lines the detail lists.
    const auto lines = production::profitLinesStatement(f, u"KodeBrg, NoPindahGd"_s);
    // Each line is listed once, also the one whose item is no longer known: a join that needed the
    // item master would drop PX.
    EXPECT_EQ(column(lines, u"KodeBrg"_s), u"P1|P1|P2|P2|PX"_s);
    EXPECT_EQ(column(lines, u"TotalLaba"_s), u"4000|5400|-500|4000|200"_s);
    EXPECT_EQ(column(lines, u"NamaBrg"_s), u"Roti|Roti|Kue|Kue|"_s);
}

TEST_F(ProductionReportsTest, ResultReportDisplaysListsLinesAndPrints)
{
    auto &form = open<production::TFbrowseProduksi>();
    EXPECT_EQ(form.dtAwal->value(), QDate(2024, 3, 15));
    EXPECT_EQ(form.dbTrans->text(), u"HP"_s);
    EXPECT_FALSE(form.dbTrans->isEnabled());
    EXPECT_EQ(value(u"SELECT KetNilai FROM tm_setupall WHERE SetupAll_ID = 892"_s), u"LapHasilProduksiDetail.rtm"_s);
    form.dtAwal->setValue(QDate(2024, 3, 1));
    form.dtAkhir->setValue(QDate(2024, 3, 31));
    // The call tells whether the key was found. Without the assertion, a missing product would
    // leave the report unfiltered and the counts below would be hard to explain.
    ASSERT_TRUE(form.dbKodeProduk->setCurrentKey(u"P1"_s));
    form.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    ASSERT_EQ(form.QMaster.recordCount(), 2); // R1 and R3, which has no lines
    EXPECT_EQ(form.QMaster.field(u"NoProduksi"_s).asString(), u"R1"_s);
    // The detail holds the lines of the current result only, here R1, the first one listed.
    ASSERT_EQ(form.QDetail.recordCount(), 1); // "Filter (Detail)": the product's line
    EXPECT_EQ(form.QDetail.field(u"KodeBrg"_s).asString(), u"P1"_s);

    // An empty key takes the product choice back, so the March results are listed without regard
    // to product.
    form.dbKodeProduk->setCurrentKey(QVariant());
    form.dbFilter->setChecked(false);
    // Records what is sent while F3 is handled. Reading the lines once when the list opens and
    // again when it moves to its first row would show up as two statements.
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { press(Qt::Key_F3); });
    ASSERT_EQ(form.QMaster.recordCount(), 3);
    EXPECT_EQ(form.QDetail.recordCount(), 3);
    // The first result's lines are read once.
    EXPECT_EQ(sent.filter(u"WHERE d.TransProd = "_s).size(), 1) << sent.join(u'\n').toStdString();

    // The recorder has to exist before F8, so that it receives the print job.
    report::OutputRecorder recorder;
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const QString printed = printedText(recorder);
    EXPECT_TRUE(printed.contains(u"Periode    01-Mar-2024 S/D 31-Mar-2024"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"Tepung lama"_s)); // R2's line under R2
    EXPECT_TRUE(printed.contains(u"19.500,00"_s));   // the grand total of the values

    // The right click on the detail: the results, each followed by its lines.
    answerYes(); // "Apakah format tanggal excel menggunakan format Indonesia?"
    // The signal is emitted directly in place of a right click. Its question comes up during the
    // call, so the answer is set up first, and anew for each export below.
    emit form.btnDetail->customContextMenuRequested({});
    EXPECT_EQ(openedFiles().size(), 1);
    // The grid's pop-up items: the results, and the results with their lines.
    answerYes();
    form.dbgMaster->view()->findChild<QAction *>(u"actTransfer"_s)->trigger();
    answerYes();
    form.dbgMaster->view()->findChild<QAction *>(u"actTransferDetail"_s)->trigger();
    // The count runs on over the test: one file from the right click and one from each of the two
    // menu actions.
    EXPECT_EQ(openedFiles().size(), 3);
}

TEST_F(ProductionReportsTest, UsageReportOneDateSortsAndSearches)
{
    auto &form = open<production::TFTotJumlah>();
    form.dtAwal->setValue(QDate(2024, 3, 1));
    // Emptied explicitly, as the point here is a single date.
    form.dtAkhir->clear();
    press(Qt::Key_F3);
    ASSERT_EQ(form.QTotal.recordCount(), 4); // one date alone: every date's KA1, M1, M2 and P1
    QHeaderView *header = form.dbgTotal->view()->horizontalHeader();
    emit header->sectionClicked(3); // Total Nilai
    // The first click sorts upwards, the second turns the order round, and the current row is then
    // the top one: M1 with 15,700.
    emit header->sectionClicked(3); // again: the largest first
    EXPECT_EQ(form.QTotal.field(u"kodebrg"_s).asString(), u"M1"_s);
    // The search works on the column last sorted. "40" finds M2 by its total of 4,000; no item
    // code begins that way.
    type(u"edSearch"_s, u"40"_s);
    EXPECT_EQ(form.QTotal.field(u"kodebrg"_s).asString(), u"M2"_s);

    report::OutputRecorder recorder;
    press(Qt::Key_F7);
    ASSERT_EQ(recorder.jobs().size(), 1u);
}

TEST_F(ProductionReportsTest, ProfitAnalysisRefusesWithoutDatesAndPrintsOnlyRows)
{
    auto &form = open<production::TFAnalisaRugiLabaProduksi>();
    // The first and last day of the month of the working date, 15 March, and not that day itself.
    EXPECT_EQ(form.dtAwal->value(), QDate(2024, 3, 1));
    EXPECT_EQ(form.dtAkhir->value(), QDate(2024, 3, 31));
    press(Qt::Key_F3);
    // The two lines of T1 and the one of T4, which the summary brings down to P1 and P2.
    EXPECT_EQ(form.QDetail.recordCount(), 3);
    EXPECT_EQ(form.QSummary.recordCount(), 2);

    form.dtAkhir->clear();
    press(Qt::Key_F3);
    // value(0) gives an empty text if there was no message, so a missing refusal fails the
    // comparison rather than reading past the end of the list.
    EXPECT_EQ(messageTexts().value(0), u"Tgl Awal && Tgl Akhir harus diisi"_s);
    // The refusal also closes both datasets, so the figures of the former period do not stay
    // beside a missing date.
    EXPECT_FALSE(form.QDetail.isActive());
    EXPECT_FALSE(form.QSummary.isActive());

    // An unknown code empties the entry; nothing found prints nothing.
    clearMessages();
    form.dtAkhir->setValue(QDate(2024, 3, 31));
    type(u"dbKodeBrg"_s, u"ZZ'%"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(form.dbKodeBrg->text().isEmpty());
    type(u"dbKodeBrg"_s, u"P2"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(form.lblNamaBrg->text(), u"Kue"_s);
    // P2 was moved on 5 March only, so from the 6th on neither list has a row.
    form.dtAwal->setValue(QDate(2024, 3, 6));
    press(Qt::Key_F3);
    report::OutputRecorder recorder;
    press(Qt::Key_F7);
    press(Qt::Key_F8);
    // Neither key gives a job or a message when there is nothing to print. The same recorder stays
    // in use, so the single job counted at the end belongs to the last F7.
    EXPECT_TRUE(recorder.jobs().empty());
    EXPECT_TRUE(messageTexts().isEmpty());

    // Back to a period that takes in 5 March. P2 is still entered, so its line of T1 is found and
    // F7 has something to print.
    form.dtAwal->setValue(QDate(2024, 3, 1));
    press(Qt::Key_F3);
    press(Qt::Key_F7);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const QString printed = printedText(recorder);
    EXPECT_TRUE(printed.contains(u"Periode : 01 Maret 2024 s/d 31 Maret 2024"_s)) << printed.toStdString();
}

} // namespace
