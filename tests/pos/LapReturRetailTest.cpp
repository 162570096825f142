// The retail return report: its statements keep every value bound and
// filter by the configured return codes; displayed, it lists the returns of
// the filters with the lines of the current one; F7 and F8 preview the
// summary and the detail.

#include "pos/LapReturRetail.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos;

namespace {

// Works on the statement text and its bound values only; no database is involved.
TEST(ReturnReportStatement, EveryConditionIsABoundValueAndTheCodesAreTheConfiguredOnes)
{
    // notInSql carries the raw input as well, such as 'RR' or 25'0001: finding it in the text
    // would mean that a value was written into the SQL instead of being bound.
    struct Case {
        const char *name;
        ReturnReportFilter filter;
        QStringList inSql;      // parts the statement holds
        QStringList notInSql;   // parts it must not hold
        QVariantMap values;     // values it binds (those named)
    };
    // Every case starts from a default filter with the one code RR, and set changes only what the
    // case is about.
    const auto f = [](auto set) {
        ReturnReportFilter r;
        r.transCodes = {u"RR"_s};
        set(r);
        return r;
    };
    // The box has three states: unchecked hides cancelled returns, grey drops the condition on
    // TglBatal altogether, and checked, tried on the form below, keeps only the cancelled ones. An
    // empty list of codes must select nothing, hence FALSE rather than no condition.
    const Case cases[] = {
        {"nothing given: the unchecked box hides cancelled returns",
         f([](ReturnReportFilter &) {}),
         {u"IFNULL(Mst.TglBatal, '') = ''"_s, u"Mst.TransRetJ IN (:Trans0)"_s},
         {u"EXISTS"_s, u"'RR'"_s, u"NoRetJ LIKE"_s},
         {{u"Trans0"_s, u"RR"_s}}},
        {"two configured codes",
         f([](ReturnReportFilter &r) { r.transCodes = {u"RR"_s, u"R2"_s}; }),
         {u"Mst.TransRetJ IN (:Trans0, :Trans1)"_s},
         {},
         {{u"Trans0"_s, u"RR"_s}, {u"Trans1"_s, u"R2"_s}}},
        {"no configured code: nothing is one of ours",
         f([](ReturnReportFilter &r) { r.transCodes.clear(); }),
         {u"FALSE"_s},
         {u"TransRetJ IN"_s},
         {}},
        {"grey box: cancelled and valid",
         f([](ReturnReportFilter &r) { r.batal = Qt::PartiallyChecked; }),
         {},
         {u"TglBatal"_s},
         {}},
        {"number and item ranges, quotes stay values",
         f([](ReturnReportFilter &r) {
             // The apostrophe would end a string literal if it were pasted into the SQL. Both
             // number boxes are filled, which gives a between; the item has only its first box
             // filled, which gives a like, and there the % works as a wildcard.
             r.nomor1 = u"25'0001"_s;
             r.nomor2 = u"25000009"_s;
             r.kodeBarang1 = u"A%"_s;
         }),
         {u"Mst.NoRetJ between :Nomor1 and :Nomor2"_s, u"EXISTS (SELECT 1 FROM tr_retjualr_d d"_s,
          u"d.KodeBrg like :Brg1"_s},
         {u"25'0001"_s},
         {{u"Nomor1"_s, u"25'0001"_s}, {u"Nomor2"_s, u"25000009"_s}, {u"Brg1"_s, u"A%"_s}}},
        {"only the second item box: through the lines, no item condition",
         f([](ReturnReportFilter &r) { r.kodeBarang2 = u"B"_s; }),
         {u"EXISTS (SELECT 1 FROM tr_retjualr_d d"_s},
         {u":Brg"_s},
         {}},
        {"a period",
         f([](ReturnReportFilter &r) {
             // Only the parameter names may show up in the text; the dates themselves have to
             // travel as values.
             r.tgl1 = QDate(2025, 3, 1);
             r.tgl2 = QDate(2025, 3, 31);
         }),
         {u"Mst.TglRetJ"_s, u":TglAwal"_s, u":TglAkhir"_s},
         {u"2025-03"_s},
         {}},
    };
    for (const Case &c : cases) {
        const output::ReportConditions s = returnReportStatement(c.filter, u"`NoJual`"_s);
        // Upper and lower case are ignored, so the case of the SQL keywords may change without
        // breaking the test.
        for (const QString &part : c.inSql)
            EXPECT_TRUE(s.sql.contains(part, Qt::CaseInsensitive)) << c.name << ": " << part.toStdString() << "\n"
                                                                   << s.sql.toStdString();
        for (const QString &part : c.notInSql)
            EXPECT_FALSE(s.sql.contains(part, Qt::CaseInsensitive)) << c.name << ": " << part.toStdString() << "\n"
                                                                    << s.sql.toStdString();
        // Only the listed values are compared, others may be bound as well. A listed name that was
        // not bound gives an invalid QVariant and fails the check.
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            EXPECT_EQ(s.values.value(it.key()), it.value()) << c.name << ": " << it.key().toStdString();
    }
}

class LapReturRetailTest : public testsupport::MasterFormTest {
protected:
    LapReturRetailTest() : MasterFormTest(u"posreturlap"_s) {}

    void prepareBranch() override
    {
        // Each return is there for one filter: R3 is cancelled, R4 has the code XX that is not
        // configured, R5 has no lines, and R2 has items of both groups. The amounts double from
        // 1000 to 16000, so every selection has a total of its own. R1 to R4 agree with their
        // lines, as in R1: (600 - 100) x 2 = 1000.
        branch->exec(
            u"DELETE FROM tr_retjualr_m; DELETE FROM tr_retjualr_d; DELETE FROM tm_barang; DELETE FROM tm_stockbrg;"
            u"DELETE FROM tm_setupall WHERE Groups = 'Trans Retur Jual R';"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Trans Retur Jual R', '01', 'RR');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('A1', 'Apel', 'G1'), ('B1', 'Buku', 'G2');"
            u"INSERT INTO tr_retjualr_m (TransRetJ, NoRetJ, TglRetJ, TglBatal, NamaCust, TransJual, NoJual, Nilai) VALUES"
            u" ('RR', 'R1', '2025-03-10', NULL, 'Ani', 'JR', 'J1', 1000),"
            u" ('RR', 'R2', '2025-03-11', NULL, 'Budi', 'JR', 'J2', 2000),"
            u" ('RR', 'R3', '2025-03-11', '2025-03-12', 'Cici', 'JR', 'J3', 4000),"
            u" ('XX', 'R4', '2025-03-11', NULL, 'Dodi', 'JR', 'J4', 8000),"
            u" ('RR', 'R5', '2025-03-12', NULL, 'Eka', 'JR', 'J5', 16000);"
            u"INSERT INTO tr_retjualr_d (TransRetJ, NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, KodeGd,"
            u" Harga, Disc, Jml, Satuan, Konv) VALUES"
            u" ('RR', 'R1', 1, 'JR', 'J1', 1, 'A1', 'GD', 600, 100, 2, 'PCS', 1),"
            u" ('RR', 'R2', 1, 'JR', 'J2', 1, 'A1', 'GD', 500, 0, 2, 'PCS', 1),"
            u" ('RR', 'R2', 2, 'JR', 'J2', 2, 'B1', 'GD', 1000, 0, 1, 'PCS', 1),"
            u" ('RR', 'R3', 1, 'JR', 'J3', 1, 'B1', 'GD', 4000, 0, 1, 'PCS', 1),"
            u" ('XX', 'R4', 1, 'JR', 'J4', 1, 'A1', 'GD', 8000, 0, 1, 'PCS', 1)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The work date must be set before a test opens the form, which takes its starting period
        // from it. On 11 March lie R2, R3 and R4, of which only R2 is neither cancelled nor of
        // another code.
        fields().TglKerja = QDate(2025, 3, 11);
    }

    // Walks the report's own master dataset and leaves it at the end, so a test that needs a
    // current return afterwards has to display again.
    QStringList shown(TFLapReturRetail &f)
    {
        QStringList out;
        for (f.QMaster.first(); !f.QMaster.eof(); f.QMaster.next())
            out << f.QMaster.field(u"NoRetJ"_s).asString();
        return out;
    }
};

TEST_F(LapReturRetailTest, TheFiltersSelectTheReturnsOfTheConfiguredCodes)
{
    auto &f = open<TFLapReturRetail>();
    // The code comes from the tm_setupall row seeded in prepareBranch(), and the user cannot
    // change it.
    EXPECT_EQ(f.dbTrans->text(), u"RR"_s);
    EXPECT_FALSE(f.dbTrans->isEnabled());
    struct Case {
        const char *name;
        std::function<void()> set;
        QStringList returns;
    };
    // All cases work on the same open form, and a setting stays until a later case changes it. The
    // March period of the second case therefore holds to the end, and each case clears the boxes
    // it no longer wants. G9 matches no item, yet R1 and R2 appear: the second box alone sets no
    // range and only asks for lines, which leaves out R5.
    const Case cases[] = {
        {"the work date", [] {}, {u"R2"_s}},
        {"a period; cancelled and other codes left out",
         [&] { f.dtAwal->setValue(QDate(2025, 3, 1)); f.dtAkhir->setValue(QDate(2025, 3, 31)); },
         {u"R1"_s, u"R2"_s, u"R5"_s}},
        {"grey box: the cancelled one too", [&] { f.DBBatal->setCheckState(Qt::PartiallyChecked); },
         {u"R1"_s, u"R2"_s, u"R3"_s, u"R5"_s}},
        {"checked: only the cancelled one", [&] { f.DBBatal->setCheckState(Qt::Checked); }, {u"R3"_s}},
        {"an item: returns with such a line", [&] { f.DBBatal->setCheckState(Qt::Unchecked); f.dbKodeBarang1->setText(u"A1"_s); },
         {u"R1"_s, u"R2"_s}},
        {"only the second group box: the returns with lines", [&] { f.dbKodeBarang1->clear(); f.dbGolongan2->setText(u"G9"_s); },
         {u"R1"_s, u"R2"_s}},
        {"a group range", [&] { f.dbGolongan1->setText(u"G2"_s); f.dbGolongan2->setText(u"G2"_s); }, {u"R2"_s}},
        {"a number", [&] { f.dbGolongan1->clear(); f.dbGolongan2->clear(); f.dbNomor1->setText(u"R5"_s); }, {u"R5"_s}},
    };
    for (const Case &c : cases) {
        c.set();
        f.btnDisplayClick();
        EXPECT_EQ(shown(f), c.returns) << c.name;
    }

    // The lines of the current return; with "Filter (Detail)" only those of the range.
    f.dbNomor1->setText(u"R2"_s);
    // The return R2 has one line of group G1 and one of G2. The group range picks the return but
    // leaves both of its lines visible until the detail filter is checked; then only B1 remains.
    f.dbGolongan1->setText(u"G2"_s);
    f.btnDisplayClick();
    EXPECT_EQ(f.QDetail.recordCount(), 2);
    f.dbFilter->setChecked(true);
    f.btnDisplayClick();
    ASSERT_EQ(f.QDetail.recordCount(), 1);
    EXPECT_EQ(f.QDetail.field(u"KodeBrg"_s).asString(), u"B1"_s);
    EXPECT_EQ(f.QDetail.field(u"NamaBrg"_s).asString(), u"Buku"_s);
}

TEST_F(LapReturRetailTest, TheSummaryAndDetailPreviewTheReturnsShown)
{
    // The recorder is created before anything is printed and keeps each preview as a job whose
    // document the test can read.
    report::OutputRecorder recorder;
    auto &f = open<TFLapReturRetail>();
    f.dtAwal->setValue(QDate(2025, 3, 1));
    f.dtAkhir->setValue(QDate(2025, 3, 31));
    f.btnDisplayClick();
    ASSERT_EQ(shown(f), (QStringList{u"R1"_s, u"R2"_s, u"R5"_s}));

    // Collects the text of one element from all bands of a kind, page by page, so the checks do
    // not depend on where a page breaks.
    auto texts = [](const report::Document &doc, report::BandKind kind, const QString &element) {
        QStringList out;
        for (const report::Page &page : doc.pages)
            for (const report::PlacedBand *band : page.bandsOf(kind))
                out << band->text(element);
        return out;
    };
    f.printReport(f.reportSummary);
    ASSERT_EQ(recorder.jobs().size(), 1u);
    const report::Document &summary = recorder.jobs().back().document;
    EXPECT_EQ(texts(summary, report::BandKind::Title, u"Judul"_s), QStringList{u"LAPORAN RETUR JUAL RETAIL (Summary)"_s});
    EXPECT_EQ(texts(summary, report::BandKind::Title, u"Periode"_s),
              QStringList{u"Periode    01-Mar-2025 S/D 31-Mar-2025"_s});
    EXPECT_EQ(texts(summary, report::BandKind::Detail, u"NoRetJ"_s), (QStringList{u"R1"_s, u"R2"_s, u"R5"_s}));
    // The total of the returns shown is 1000 + 2000 + 16000 = 19000, printed with a dot for the
    // thousands.
    EXPECT_EQ(texts(summary, report::BandKind::Summary, u"GrandTotal"_s), QStringList{u"19.000"_s});

    f.printReport(f.reportDetail);
    // Jobs add up in the recorder, so after the second print back() is the detail report.
    ASSERT_EQ(recorder.jobs().size(), 2u);
    const report::Document &detail = recorder.jobs().back().document;
    EXPECT_EQ(texts(detail, report::BandKind::Title, u"Judul"_s), QStringList{u"LAPORAN RETUR JUAL RETAIL"_s});
    EXPECT_EQ(texts(detail, report::BandKind::Detail, u"NoRetJ"_s), (QStringList{u"R1"_s, u"R2"_s, u"R5"_s}));
    // R1 brings one line and R2 two. R5 has none and adds nothing here, though the check before
    // shows that it still gets its own band.
    EXPECT_EQ(texts(detail, report::BandKind::SubDetail, u"KodeBrg"_s).size(), 3);
}

} // namespace
