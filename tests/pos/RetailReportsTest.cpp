/*
 * Runs the retail reports against one fixed set of sales and compares their rows with figures
 * worked out by hand. The first tests take a filter, let the report code build a statement with
 * its bound values, and read the rows directly; the later ones open the forms, press their keys
 * and look at the grids, messages and recorded print jobs. All of them share the data stored by
 * prepareBranch(), so a changed amount, date or item there changes expectations in many tests.
 */
#include "pos/AnalisaRLSummary.h"
#include "pos/AnalisaRugiLabaRetail.h"
#include "pos/BrowseRetail.h"
#include "pos/ProfitAnalysis.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/MasterFormTest.h"
#include "support/PrintedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using testsupport::printedText;

// Sales of March 2024 over the three kinds. Items P1..P7 tell the cases of
// the profit formula apart.
class RetailReportsTest : public testsupport::MasterFormTest {
protected:
    RetailReportsTest() : MasterFormTest(u"posrep"_s) {}

    void prepareBranch() override
    {
        // Retail sales are R1 to R6, wholesale invoices G1 and G2, and the kit sale K1. Item P1 is
        // sold in all three kinds, 2 + 1 + 1 + 1 = 5 pieces in March, and so shows whether the
        // kinds are added up. P5 occurs only in the cancelled R4 and the April sale R6, and Q1
        // only in R5 under the code XX. Header rows are inserted before their lines.
        branch->exec(
            u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
            "DELETE FROM tr_jualrakitan_d; DELETE FROM tr_jualrakitan_m; DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m;"
            "DELETE FROM tm_barang WHERE KodeBrg LIKE 'P%' OR KodeBrg LIKE 'Q%';"
            "DELETE FROM tm_setupall WHERE Groups = 'Trans Jual Retail';"
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Jual Retail', '01', 'JR');"
            "DELETE FROM tm_customer WHERE KodeCust IN ('C1', 'C2');"
            "DELETE FROM tm_sales WHERE KodeSales IN ('S1', 'S2');"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area) VALUES ('S1', 'Sari', 'UTARA'), ('S2', 'Tono', 'SELATAN');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales, CustomerMutasi) VALUES"
            " ('C1', 'Toko Satu', 'S1', 'Tidak'), ('C2', 'Cabang Dua', 'S2', 'Ya');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES"
            " ('P1', 'Paku', '001'), ('P2', 'Pipa', '002'), ('P3', 'Papan', '002'), ('P4', 'Pasir', '003'),"
            " ('P5', 'Pintu', '003'), ('P6', 'Pelat', '006'), ('P7', 'Pompa', '004'), ('Q1', 'Quartz', '005');"
            // retail: B = 0 (no header figures); B from VAT, discount and surcharge; B = 0 with
            // discount and surcharge cancelling out; a cancelled sale; a sale of another code
            "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, Nilai, PPN, DiscRp, Tambahan, kasir, NoClose,"
            " TglBatal, KodeSales) VALUES"
            " ('JR', 'R1', '2024-03-01', 0, 0, 0, 0, 'ani', NULL, NULL, 'S1'),"
            " ('JR', 'R2', '2024-03-02', 11100, 11, 500, 100, 'budi', 'C01', NULL, 'S1'),"
            " ('JR', 'R3', '2024-03-03', 0, 0, 100, 100, 'ani', 'C01', NULL, 'S2'),"
            " ('JR', 'R4', '2024-03-04', 5000, 0, 0, 0, 'ani', NULL, '2024-03-05', 'S1'),"
            " ('XX', 'R5', '2024-03-05', 5000, 0, 0, 0, 'ani', NULL, NULL, 'S1'),"
            " ('JR', 'R6', '2024-04-01', 5000, 0, 0, 0, 'ani', NULL, NULL, 'S1');"
            "INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, KodeGd, NamaBrg, Harga, Disc, Jml,"
            " Diretur, HargaAvg, Satuan, Konv) VALUES"
            " ('JR', 'R1', 1, 'P1', 'GD', 'Paku', 1000, 100, 2, 0, 600, 'Pcs', 1),"
            " ('JR', 'R2', 1, 'P2', 'GD', 'Pipa', 5000, 0, 3, 1, 3000, 'Pcs', 1),"
            " ('JR', 'R3', 1, 'P3', 'GD', 'Papan', 2000, 0, 1, 0, 1500, 'Pcs', 1),"
            " ('JR', 'R3', 2, 'P4', 'GD', 'Pasir', 700, 0, 2, 2, 500, 'Pcs', 1),"
            " ('JR', 'R4', 1, 'P5', 'GD', 'Pintu', 5000, 0, 1, 0, 4000, 'Pcs', 1),"
            " ('XX', 'R5', 1, 'Q1', 'GD', 'Quartz', 5000, 0, 1, 0, 4000, 'Pcs', 1),"
            " ('JR', 'R6', 1, 'P5', 'GD', 'Pintu', 5000, 0, 1, 0, 4000, 'Pcs', 1);"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai, PPN, DiscRp, Tambahan,"
            " KodeSales, DivisiJual, Divisi, TglLunas, Keterangan) VALUES"
            " ('JG', 'G1', '2024-03-10 14:30:00', 'C1', 'Toko Satu', 4000, 0, 0, 0, 'S1', '', 'Galvalum',"
            " '2024-03-20', 'nota g1'),"
            " ('JG', 'G2', '2024-03-31 16:00:00', 'C2', 'Cabang Dua', 1000, 0, 0, 0, 'S2', 'DIV2', '', NULL, '');"
            "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Harga, Disc, Jml, Diretur,"
            " HargaAvg, KodeGd, PromoJual) VALUES"
            " ('JG', 'G1', 1, 'P6', 'Pelat', 1000, 0, 4, 1, 500, 'GD', 'Ya'),"
            " ('JG', 'G1', 2, 'P1', 'Paku', 1000, 0, 1, 0, 600, 'GDT', NULL),"
            " ('JG', 'G2', 1, 'P1', 'Paku', 1000, 0, 1, 0, 600, 'GD', NULL);"
            // The database keeps an invoice line's returned quantity from its returns.
            "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai) VALUES"
            " ('RG', 'RG1', '2024-03-12', 'C1', 'JG', 'G1', 1000);"
            "INSERT INTO tr_retjual_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd, Jml,"
            " Satuan, Harga, Konv, HargaAVG) VALUES ('RG', 'RG1', 1, 'JG', 'G1', 1, 'P6', 'GD', 1, 'Pcs', 1000, 1, 500);"
            "INSERT INTO tr_jualrakitan_m (TransJual, NoJual, TglJual, Nilai, PPN, DiscRp, Tambahan, KodeSales)"
            " VALUES ('JK', 'K1', '2024-03-15', 3000, 0, 0, 0, 'S2');"
            "INSERT INTO tr_jualrakitan_d (TransJual, NoJual, ItemJual, KodeBrg, NamaBrg, Harga, Disc, Jml,"
            " Diretur, HargaAvg, Teknisi) VALUES ('JK', 'K1', 1, 'P7', 'Pompa', 1500, 0, 2, 0, 1000, 'Joko'),"
            " ('JK', 'K1', 2, 'P1', 'Paku', 1000, 0, 1, 0, 600, 'Udin');"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // Forms that take their period from the work date start in March 2024, the month of nearly
        // all the test data.
        fields().TglKerja = QDate(2024, 3, 1);
    }

    // The rows of a statement: the values of `key` -> the values of `column`.
    std::map<QString, QString> rows(const output::ReportConditions &s, const QString &key, const QString &column)
    {
        db::Query q(*branch, s.sql);
        // The statement text holds only places for the filter values, so they must be bound before
        // the query is opened.
        s.bindTo(q);
        q.open();
        std::map<QString, QString> out;
        for (q.first(); !q.eof(); q.next()) {
            const QVariant v = q.field(column).value();
            QString text = v.toString();
            bool number = false;
            // Rounds to two decimals, so that a spread amount such as 9615.3846 can be compared as
            // the text "9615.38".
            const double d = std::round(v.toString().toDouble(&number) * 100) / 100;
            // A column that is its own key stays as it is, since codes made of digits would
            // otherwise be turned into amounts.
            if (number && column != key) {
                text = QString::number(d, 'f', 2);
            }
            // The right side of += is evaluated before out[...] creates the entry, so the first
            // value of a key finds a count of zero and gets no bar in front.
            out[q.field(key).asString()] += (out.count(q.field(key).asString()) ? u"|"_s : QString()) + text;
        }
        return out;
    }

    // The whole of March with all other conditions left empty; a test then sets only the one it is
    // about.
    static pos::ProfitFilter march(pos::ProfitKinds kinds = pos::ProfitKinds::Semua)
    {
        pos::ProfitFilter f;
        f.from = QDate(2024, 3, 1);
        f.to = QDate(2024, 3, 31);
        f.kinds = kinds;
        return f;
    }
};

TEST_F(RetailReportsTest, ProfitFormulaSpreadsTheHeaderOverTheLinesAfterReturns)
{
    const auto statement = pos::profitDetailStatement(march(pos::ProfitKinds::Retail));
    const auto nilai = rows(statement, u"kodebrg"_s, u"Nilai"_s);
    const auto hpp = rows(statement, u"kodebrg"_s, u"NilaiHpp"_s);
    struct Case {
        const char *item;
        const char *nilai;
        const char *hpp;
        const char *what;
    };
    // A line is worth (price - discount) * (sold - returned) * factor. P1: (1000 - 100) * 2 =
    // 1800. P2: 5000 * (3 - 1) = 10000, times 1 - 400/10400, gives 9615.38. The cost leaves the
    // factor out: for P2 it is 3000 * 2 = 6000. P4 has 2 sold and 2 returned and still appears,
    // with zeros.
    const Case cases[] = {
        {"P1", "1800.00", "1200.00", "B = 0: no share, no division by zero"},
        // B = 11100 / 1.11 + 500 - 100 = 10400; factor 1 - 500/10400 + 100/10400
        {"P2", "9615.38", "6000.00", "VAT left out, discount and surcharge spread, one of three returned"},
        {"P3", "2000.00", "1500.00", "B = 0 with discount and surcharge: factor 1"},
        {"P4", "0.00", "0.00", "returned in full"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nilai.count(QString::fromLatin1(c.item)) ? nilai.at(QString::fromLatin1(c.item)) : u"<none>"_s,
                  QString::fromLatin1(c.nilai));
        EXPECT_EQ(hpp.count(QString::fromLatin1(c.item)) ? hpp.at(QString::fromLatin1(c.item)) : u"<none>"_s,
                  QString::fromLatin1(c.hpp));
    }
    // A cancelled sale counts nowhere; a sale outside the period neither.
    EXPECT_EQ(nilai.count(u"P5"_s), 0u);
}

TEST_F(RetailReportsTest, WholesaleRowsCarryValuesBeforeReturnsAndTheirOwnFilters)
{
    pos::ProfitFilter f = march(pos::ProfitKinds::Grosir);
    const auto before = rows(pos::profitDetailStatement(f), u"kodebrg"_s, u"NilaiSblmRetur"_s);
    const auto after = rows(pos::profitDetailStatement(f), u"kodebrg"_s, u"Nilai"_s);
    // P6 on G1 has 4 sold and 1 returned at 1000 each: 4000 before the return and 3000 after it.
    EXPECT_EQ(before.at(u"P6"_s), u"4000.00"_s);
    EXPECT_EQ(after.at(u"P6"_s), u"3000.00"_s);
    // An invoice of the last day's afternoon is inside the period.
    EXPECT_EQ(after.at(u"P1"_s), u"1000.00|1000.00"_s);

    struct Case {
        const char *what;
        std::function<void(pos::ProfitFilter &)> set;
        const char *expected; // the invoices listed
    };
    // The expected text has one entry for each line and not for each invoice, so G1 with its two
    // lines can appear twice. "Besi" finds the P1 lines and "Non Besi" the P6 line. The two
    // warehouses split G1 by the line's KodeGd, GD or GDT. "Non Promo" must also take lines whose
    // PromoJual is NULL. The last text contains quotes and has to be compared as a plain customer
    // code, which matches nothing.
    const Case cases[] = {
        {"customer", [](pos::ProfitFilter &x) { x.kodeCust = u"C2"_s; }, "G2"},
        {"transfer customers", [](pos::ProfitFilter &x) { x.mutasi = u"Ya"_s; }, "G2"},
        {"item kind Besi", [](pos::ProfitFilter &x) { x.jenisBarang = u"Besi"_s; }, "G1|G2"},
        {"item kind Non Besi", [](pos::ProfitFilter &x) { x.jenisBarang = u"Non Besi"_s; }, "G1"},
        {"promotion", [](pos::ProfitFilter &x) { x.promo = u"Promo"_s; }, "G1"},
        {"no promotion", [](pos::ProfitFilter &x) { x.promo = u"Non Promo"_s; }, "G1|G2"},
        {"warehouse Dawelu", [](pos::ProfitFilter &x) { x.gudang = u"Dawelu"_s; }, "G1|G2"},
        {"warehouse Fostra", [](pos::ProfitFilter &x) { x.gudang = u"Fostra"_s; }, "G1"},
        {"area", [](pos::ProfitFilter &x) { x.area = u"UTARA"_s; }, "G1|G1"},
        {"division", [](pos::ProfitFilter &x) { x.divisi = u"DIV2"_s; }, "G2"},
        {"Galvalum", [](pos::ProfitFilter &x) { x.galvalum = u"Galvalum"_s; }, "G1|G1"},
        {"name contains", [](pos::ProfitFilter &x) { x.namaBrg = u"ela"_s; }, "G1"},
        {"hostile customer", [](pos::ProfitFilter &x) { x.kodeCust = u"x' OR '1'='1"_s; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a new filter, so that the condition of one case does not stay on in the
        // next.
        pos::ProfitFilter g = march(pos::ProfitKinds::Grosir);
        c.set(g);
        const auto s = pos::profitDetailStatement(g);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList invoices;
        for (q.first(); !q.eof(); q.next())
            invoices << q.field(u"nobukti"_s).asString().section(u'-', 1);
        invoices.sort();
        EXPECT_EQ(invoices.join(u'|'), QString::fromLatin1(c.expected));
    }
}

TEST_F(RetailReportsTest, WholesaleFiltersLeaveRetailAndKitRowsWithAllKinds)
{
    // No invoice meets both conditions: G2 belongs to C2 but has no promotion, and G1 has one but
    // belongs to C1. Retail and kit rows carry neither field and must stay.
    pos::ProfitFilter f = march();
    f.kodeCust = u"C2"_s;
    f.promo = u"Promo"_s;
    // Key and column are the same here, so each kind is one entry however many rows it has, and a
    // count of 1 only means that the kind is present.
    const auto kinds = rows(pos::profitDetailStatement(f), u"Keterangan"_s, u"Keterangan"_s);
    EXPECT_EQ(kinds.count(u"RETAIL"_s), 1u);
    EXPECT_EQ(kinds.count(u"RAKITAN"_s), 1u);
    EXPECT_EQ(kinds.count(u"GROSIR"_s), 0u);

    // Hostile item texts are values: nothing matches and nothing breaks.
    f = march();
    f.kodeBrg = u"P1' OR '1'='1"_s;
    f.namaBrg = u"'; DROP TABLE tm_barang; --"_s;
    EXPECT_TRUE(rows(pos::profitDetailStatement(f), u"kodebrg"_s, u"Nilai"_s).empty());
    // The item table must still be there and still hold P1 after a filter text that contains a
    // whole SQL statement.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_barang WHERE KodeBrg = 'P1'"_s), u"1"_s);
}

TEST_F(RetailReportsTest, SummaryGroupsByItemAndCountsReturnsAsCost)
{
    const auto s = pos::profitDetailStatement(march());
    db::Query detail(*branch, s.sql);
    s.bindTo(detail);
    detail.open();
    db::MemTable summary;
    // Reads the open detail query and builds one row per item in memory, so the summary rests on
    // the same rows as the detail report.
    pos::summarizeProfit(detail, summary);
    std::map<QString, std::pair<double, double>> items; // TotQty, NilaiRetur
    QStringList order;
    for (int r = 0; r < summary.recordCount(); ++r) {
        summary.moveTo(r);
        order << summary.field(u"KodeBrg"_s).asString();
        items[order.last()] = {summary.field(u"TotQty"_s).asFloat(), summary.field(u"NilaiRetur"_s).asFloat()};
    }
    // The summary comes in order of item code. Q1 is in it although its sale has the code XX, so
    // the profit rows are not limited to JR; P5 is missing, being only in the cancelled and the
    // April sale.
    EXPECT_EQ(order.join(u','), u"P1,P2,P3,P4,P6,P7,Q1"_s);
    EXPECT_DOUBLE_EQ(items[u"P1"_s].first, 5); // retail 2 + wholesale 1 + 1 + kit 1
    // Sold only at retail: nothing before returns, so minus its cost after them.
    EXPECT_DOUBLE_EQ(items[u"P2"_s].second, -6000);
    // The value of the return is the cost before returns less the cost after them: 500 * 4 - 500 *
    // 3 = 500.
    EXPECT_DOUBLE_EQ(items[u"P6"_s].second, 500);
}

TEST_F(RetailReportsTest, ItemSummaryAddsTheThreeKindsAndFiltersBySalesmanOrTechnician)
{
    pos::ProfitSummaryFilter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 31);
    // Retail 1800, two wholesale lines of 1000 each and the kit line of 1000 make 4800.
    EXPECT_EQ(rows(pos::profitItemSummaryStatement(f), u"KodeBrg"_s, u"TotNilai"_s).at(u"P1"_s), u"4800.00"_s);
    // P2 is sold only in R2, by S1, so the name can only be Sari.
    EXPECT_EQ(rows(pos::profitItemSummaryStatement(f), u"KodeBrg"_s, u"NamaSales"_s).at(u"P2"_s), u"Sari"_s);

    struct Case {
        const char *what;
        std::function<void(pos::ProfitSummaryFilter &)> set;
        const char *qtyP1;
    };
    // Every case looks at the quantity of P1 alone, 5 pieces without a filter. S2 leaves G2 and
    // K1, which is 2; Udin worked on one kit line, which is 1; group 001 is P1 itself and keeps
    // all 5. The prefix "Q" leaves P1 out, and the salesman text with a quote matches nobody.
    const Case cases[] = {
        {"salesman S2: retail R3 has no P1, wholesale G2 and the kit", [](auto &x) { x.kodeSales = u"S2"_s; }, "2.00"},
        {"technician of the kit line", [](auto &x) { x.teknisi = u"Udin"_s; }, "1.00"},
        {"item group", [](auto &x) { x.kodeGol = u"001"_s; }, "5.00"},
        {"sales kind prefix", [](auto &x) { x.jenisKode = u"Q"_s; x.jenisLength = 1; }, "<none>"},
        {"hostile salesman", [](auto &x) { x.kodeSales = u"' OR 1=1 -- "_s; }, "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pos::ProfitSummaryFilter g = f;
        c.set(g);
        const auto qty = rows(pos::profitItemSummaryStatement(g), u"KodeBrg"_s, u"TotQty"_s);
        EXPECT_EQ(qty.count(u"P1"_s) ? qty.at(u"P1"_s) : u"<none>"_s, QString::fromLatin1(c.qtyP1));
    }
}

TEST_F(RetailReportsTest, RetailSaleConditions)
{
    struct Case {
        const char *what;
        std::function<void(pos::RetailReportFilter &)> set;
        const char *expected;
    };
    // Each case changes a start of 1 March and the code JR. A first date alone means that one day,
    // so most cases clear it to test a single condition, and R6 of April then comes into view. R4
    // stays hidden unless the cancelled sales are asked for, which is why "not closed" gives only
    // R1 and R6. A sale with several matching lines is listed once: "P%" fits both lines of R3. R5
    // never appears, because its code is XX.
    const Case cases[] = {
        {"the start: the day, not cancelled", [](auto &) {}, "R1"},
        {"a range, both ends in; cancelled hidden; other code left out",
         [](auto &x) { x.tgl2 = QDate(2024, 3, 31); }, "R1|R2|R3"},
        {"only the second date: no date condition", [](auto &x) { x.tgl1 = {}; x.tgl2 = QDate(2024, 3, 2); }, "R1|R2|R3|R6"},
        {"cancelled only", [](auto &x) { x.tgl1 = {}; x.tgl2 = {}; x.batal = Qt::Checked; }, "R4"},
        {"grey: all", [](auto &x) { x.tgl1 = {}; x.tgl2 = {}; x.batal = Qt::PartiallyChecked; }, "R1|R2|R3|R4|R6"},
        {"item pattern in the first box", [](auto &x) { x.tgl1 = {}; x.kodeBarang1 = u"P%"_s; }, "R1|R2|R3|R6"},
        {"item range", [](auto &x) { x.tgl1 = {}; x.kodeBarang1 = u"P2"_s; x.kodeBarang2 = u"P3"_s; }, "R2|R3"},
        {"second item alone: none", [](auto &x) { x.tgl1 = {}; x.kodeBarang2 = u"P2"_s; }, "R1|R2|R3|R6"},
        {"group", [](auto &x) { x.tgl1 = {}; x.golongan1 = u"003"_s; }, "R3|R6"},
        {"kind prefix", [](auto &x) { x.tgl1 = {}; x.jenisKode = u"P4"_s; x.jenisLength = 2; }, "R3"},
        {"cashier", [](auto &x) { x.tgl1 = {}; x.kasir = u"budi"_s; }, "R2"},
        {"not closed", [](auto &x) { x.tgl1 = {}; x.noClose = pos::kNotClosed; }, "R1|R6"},
        {"closing", [](auto &x) { x.tgl1 = {}; x.noClose = u"C01"_s; }, "R2|R3"},
        {"number range", [](auto &x) { x.tgl1 = {}; x.nomer1 = u"R2"_s; x.nomer2 = u"R3"_s; }, "R2|R3"},
        {"hostile number", [](auto &x) { x.tgl1 = {}; x.nomer1 = u"R1' OR '1'='1"_s; }, ""},
        {"hostile item range", [](auto &x) { x.tgl1 = {}; x.kodeBarang1 = u"') OR ('1'='1"_s; x.kodeBarang2 = u"'--"_s; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pos::RetailReportFilter f;
        f.tgl1 = QDate(2024, 3, 1);
        f.transCodes = {u"JR"_s};
        c.set(f);
        // The second argument is the sort order. The numbers are compared as they come, without
        // sorting in the test, so it matters here.
        const auto s = pos::retailSaleStatement(f, u"NoJualR"_s);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.field(u"NoJualR"_s).asString();
        EXPECT_EQ(numbers.join(u'|'), QString::fromLatin1(c.expected));
    }
}

TEST_F(RetailReportsTest, BrowseRetailListsSortsAndPrintsByClosingWithoutPeriod)
{
    auto &form = open<pos::TFBrowseRetail>();
    // The code comes from the 'Trans Jual Retail' setting stored with the test data, and it keeps
    // R5 out of the lists below.
    EXPECT_EQ(form.dbTrans1->text(), u"JR"_s);
    EXPECT_EQ(form.DBBatal->checkState(), Qt::Unchecked);
    EXPECT_FALSE(form.QMaster.isActive()); // nothing is read before a display
    form.dtAkhir->setValue(QDate(2024, 3, 31));
    type(u"dbKodeBarang1"_s, u"P3"_s);
    form.dbFilter->setChecked(true);
    // Entries only count with F3, so every change of a filter is followed by it before the rows
    // are looked at.
    press(Qt::Key_F3);
    ASSERT_TRUE(form.QMaster.isActive());
    ASSERT_EQ(form.QMaster.recordCount(), 1);
    EXPECT_EQ(form.QMaster.field(u"NoJualR"_s).asString(), u"R3"_s);
    // "Filter (Detail)": only the lines of the item.
    EXPECT_EQ(form.QDetail.recordCount(), 1);

    form.dbKodeBarang1->clear();
    form.dbFilter->setChecked(false);
    press(Qt::Key_F3);
    // Without the item the period gives R1, R2 and R3; the cancelled R4 and the R5 of another code
    // stay out.
    EXPECT_EQ(form.QMaster.recordCount(), 3);
    ASSERT_TRUE(form.dbgMaster->sortBy(u"NoClose"_s, true));
    // In this direction the closed sales come first; R1 has no closing number and must not be on
    // top.
    EXPECT_EQ(form.QMaster.field(u"NoClose"_s).asString(), u"C01"_s);

    // The recorder has to exist before the key is pressed, so that the print job is caught by it.
    report::OutputRecorder recorder;
    press(Qt::Key_F7);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    // The list is sorted by closing here, and the print then leaves out the period line; sorted by
    // number, as below, it has one.
    EXPECT_FALSE(printedText(recorder).contains(u"Periode"_s));

    // Empties the recorder, so that the next job can again be counted as one.
    recorder.clear();
    ASSERT_TRUE(form.dbgMaster->sortBy(u"NoJualR"_s));
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const QString printed = printedText(recorder);
    EXPECT_TRUE(printed.contains(u"Periode    01-Mar-2024 S/D 31-Mar-2024"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"Papan"_s)); // the lines under their sale
}

// The sales kind is a condition of the lines: it lists the sales with a
// line of the kind and, with "Filter (Detail)", shows and prints only those
// lines.
TEST_F(RetailReportsTest, BrowseRetailSalesKindFiltersTheLinesShownAndPrinted)
{
    // Both kinds match a line of R3, P4 for 'Pasir' and P3 for 'Papan'. Choosing one therefore
    // shows whether the other line of the same sale is kept or dropped.
    branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'JnsPenjualan';"
                 "INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar) VALUES"
                 " ('JnsPenjualan', 'Pasir', 2, 'P4'), ('JnsPenjualan', 'Papan', 2, 'P3')"_s);
    // Set before the form is opened, so that the form already finds it when it is built.
    fields().ShowJenisPenjualan = u"Y"_s;
    auto &form = open<pos::TFBrowseRetail>();
    form.dtAkhir->setValue(QDate(2024, 3, 31));
    ASSERT_TRUE(form.dbJnsPenjualan->setCurrentKey(u"P4"_s));
    press(Qt::Key_F3);
    ASSERT_EQ(form.QMaster.recordCount(), 1);
    EXPECT_EQ(form.QMaster.field(u"NoJualR"_s).asString(), u"R3"_s);
    EXPECT_EQ(form.QDetail.recordCount(), 2); // without "Filter (Detail)": every line of R3

    form.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    // The same sale now shows one line instead of two; the box has changed the lines and not the
    // choice of sales.
    ASSERT_EQ(form.QDetail.recordCount(), 1);
    EXPECT_EQ(form.QDetail.field(u"KodeBrg"_s).asString(), u"P4"_s);

    report::OutputRecorder recorder;
    press(Qt::Key_F8);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const QString printed = printedText(recorder);
    // The print must follow the same line filter as the grid, so the other item of R3 may not
    // appear on paper.
    EXPECT_TRUE(printed.contains(u"Pasir"_s)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"Papan"_s)) << printed.toStdString();
}

TEST_F(RetailReportsTest, ProfitAnalysisPajakLockAndPeriodRule)
{
    // With this flag the form refuses a period that reaches back too far; the last part of the
    // test turns it off and expects the same start date to pass.
    fields().Pajak = u"Y"_s;
    auto &form = open<pos::TFAnalisaRugiLabaRetail>();
    // The period starts as the whole month of the work date, from its first to its last day.
    EXPECT_EQ(form.dtAwal->value(), QDate(2024, 3, 1));
    EXPECT_EQ(form.dtAkhir->value(), QDate(2024, 3, 31));
    EXPECT_EQ(value(u"SELECT KetNilai FROM tm_setupall WHERE Groups = 'Template' AND SubGroups = 'LapAnalisaJualDtl'"_s),
              u"LapAnalisaPenjualanDetail.rtm"_s);

    // Only the start is moved, while the end stays in March 2024, so an early start alone is
    // enough for a refusal.
    form.dtAwal->setValue(QDate(2022, 12, 1));
    click(u"btnDisplay"_s);
    // value(0) gives an empty text when there is no message, so the check fails cleanly where an
    // index would run past the end.
    EXPECT_EQ(messageTexts().value(0),
              u"ERROR data tahun ini belum diposting dan belum mendapat approval dari manajemen."_s);
    EXPECT_FALSE(form.QDetail.isActive());

    clearMessages();
    form.dtAwal->setValue(QDate(2024, 3, 1));
    click(u"btnDisplay"_s);
    EXPECT_TRUE(messageTexts().isEmpty());
    // Detail and summary are opened by the same display, so both must be active after it.
    EXPECT_TRUE(form.QDetail.isActive());
    EXPECT_TRUE(form.QSummary.isActive());
    // The summary grid shows one row per item with its figures.
    ui::DatasetModel *summary = form.dbgSummary->model();
    // Makes sure that the first row exists before its cell is read below.
    ASSERT_GT(summary->rowCount(), 1);
    EXPECT_EQ(summary->data(summary->index(0, 0)).toString(), u"P1"_s);

    // A missing date closes the results and refuses.
    form.dtAkhir->clear();
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts().value(0), u"Tgl Awal && Tgl Akhir harus diisi"_s);
    EXPECT_FALSE(form.QDetail.isActive());

    // Changed while the form is open, so the flag must be read at each display and not only when
    // the form is built. The end date was cleared above and has to be entered again.
    fields().Pajak = u"N"_s;
    clearMessages();
    form.dtAwal->setValue(QDate(2022, 12, 1));
    form.dtAkhir->setValue(QDate(2022, 12, 31));
    press(Qt::Key_F3);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(RetailReportsTest, ProfitSummaryFormLocksWithItsOwnMessage)
{
    // The same flag locks this form too, but its message speaks of the year before ("tahun
    // kemarin") and not of this year, so the two texts must not be merged.
    fields().Pajak = u"Y"_s;
    auto &form = open<pos::TFAnalisaRLSummary>();
    form.dtAkhir->setValue(QDate(2022, 1, 31));
    form.dtAwal->setValue(QDate(2022, 1, 1));
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts().value(0),
              u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s);
    clearMessages();
    form.dtAwal->setValue(QDate(2024, 3, 1));
    form.dtAkhir->setValue(QDate(2024, 3, 31));
    press(Qt::Key_F3);
    ASSERT_TRUE(form.QSummary.isActive());
    // Compared in small letters, since the spelling of the field name does not matter here.
    EXPECT_EQ(form.dbgSummary->sortField().toLower(), u"totqty"_s);
    // P1 leads with its 5 pieces; P6 was sold 4 times and comes after it even before its return is
    // taken off.
    EXPECT_EQ(form.QSummary.field(u"KodeBrg"_s).asString(), u"P1"_s); // the most sold first
}

} // namespace
