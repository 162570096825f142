// The focus-product evaluation: its two grouped statements on a small
// fixture (clusters, returns, salesmen without area, a one-day period) and
// the dialog's export.

#include "wholesale/LapProdukFokus.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Checks the focus-product evaluation by running its statement for both groupings and by exporting
// one of them from the dialog. Every seeded invoice after the first two adds one reason to be
// counted apart or left out, so the expected totals show which rule failed. rows() binds the
// period itself, while the dialog derives it from its two date fields. The export is read back
// from the workbook and searched for names.
class LapProdukFokusTest : public testsupport::MasterFormTest {
protected:
    LapProdukFokusTest() : MasterFormTest(u"wfokus"_s) {}

    void prepareBranch() override
    {
        // Line by line: J1's A1 counts 10 - 2 = 8 pieces, and its ZZ belongs to no cluster. J2
        // adds one piece for a second customer, with a NULL Diretur that must count as zero. J3 is
        // the other cluster and area, J4 has a salesman without area, and J5 falls on the day
        // after the period.
        branch->exec(
            u"DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tm_customer; DELETE FROM tm_sales;"
            "DELETE FROM tm_kelompok_d; DELETE FROM tm_kelompok_m;"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area) VALUES ('S1', 'Slamet', 'A'), ('S2', 'Dodi', 'B'),"
            " ('S3', 'Tanpa', NULL);"
            "INSERT INTO tm_customer (KodeCust, NamaCust, LevelToko) VALUES ('C1', 'Satu', 'Gold'), ('C2', 'Dua', 'Gold');"
            "INSERT INTO tm_kelompok_m (ID_KELOMPOK, NAMA_KELOMPOK) VALUES (1, 'Atap'), (2, 'Baja');"
            "INSERT INTO tm_kelompok_d (KodeBrg, ID_Kelompok) VALUES ('A1', 1), ('B1', 2);"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Sales) VALUES"
            " ('JT', 'J1', '2026-03-01 17:45:00', 'C1', 'S1', 'Slamet'), ('JT', 'J2', '2026-03-01', 'C2', 'S1', 'Slamet'),"
            " ('JT', 'J3', '2026-03-01', 'C1', 'S2', 'Dodi'), ('JT', 'J4', '2026-03-01', 'C1', 'S3', 'Tanpa'),"
            " ('JT', 'J5', '2026-03-02', 'C1', 'S1', 'Slamet');"
            "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, Diretur, Harga, HargaAvg) VALUES"
            " ('JT', 'J1', 1, 'A1', 10, 2, 100, 60), ('JT', 'J1', 2, 'ZZ', 5, NULL, 100, 60),"
            " ('JT', 'J2', 1, 'A1', 1, NULL, 100, 60), ('JT', 'J3', 1, 'B1', 3, 0, 50, 40),"
            " ('JT', 'J4', 1, 'A1', 7, 0, 100, 60), ('JT', 'J5', 1, 'A1', 9, 0, 100, 60);"
            // Two of J1's first line came back: the database keeps the line's Diretur.
            "INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual) VALUES ('R1', '2026-03-05', 'C1', 'JT', 'J1');"
            "INSERT INTO tr_retjual_d (NoRetJ, ItemRetJ, TransJual, NoJual, ItemJual, KodeBrg, Jml) VALUES"
            " ('R1', 1, 'JT', 'J1', 1, 'A1', 2)"_s);
    }

    // The caller names the columns because the two groupings are compared on different ones. Rows
    // stay in the order the statement gives, so the expected lists check that order too.
    QStringList rows(FocusGrouping grouping, const QStringList &columns)
    {
        db::Query q(*branch, focusProductStatement(grouping));
        q.bind(u"TglStart"_s, QDate(2026, 3, 1));
        // The upper bound is the day after the last one and is itself excluded: with 2 March bound
        // here, J1 at 17:45 on 1 March counts and J5 on 2 March does not.
        q.bind(u"TglEndNext"_s, QDate(2026, 3, 2));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (const QString &c : columns)
                cells << q.field(c).asString();
            out << cells.join(u'/');
        }
        return out;
    }
};

TEST_F(LapProdukFokusTest, SalesOfTheClustersNetOfReturnsPerAreaAndPerSalesman)
{
    // One day: the 17:45 invoice counts; no cluster or no area: left out.
    EXPECT_EQ(rows(FocusGrouping::PerArea, {u"ID_KELOMPOK"_s, u"LevelToko"_s, u"AREA"_s, u"JumlahToko"_s,
                                             u"TotalHarga"_s, u"TotalAvg"_s}),
              (QStringList{u"1/Gold/A/2/900/540"_s, u"2/Gold/B/1/150/120"_s}));
    EXPECT_EQ(rows(FocusGrouping::PerSales, {u"ID_KELOMPOK"_s, u"KodeSales"_s, u"Sales"_s, u"TotalHarga"_s}),
              (QStringList{u"1/S1/Slamet/900"_s, u"2/S2/Dodi/150"_s}));
}

TEST_F(LapProdukFokusTest, TheDialogExportsTheChosenGrouping)
{
    TfLapProdukFokus dialog;
    dialog.dtStart->setValue(QDate(2026, 3, 1));
    // The dialog takes the last day itself, not the day after as in rows(). Equal dates must
    // therefore still cover the whole of 1 March.
    dialog.dtEnd->setValue(QDate(2026, 3, 1));
    dialog.exportEvaluation(FocusGrouping::PerSales);
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    QStringList cells;
    for (int r = sheet.firstRow; r <= sheet.lastRow(); ++r)
        for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
            cells << sheet.cell(r, c).value.toString();
    for (const QString &expected : {u"Atap"_s, u"Baja"_s, u"Slamet"_s, u"Dodi"_s})
        EXPECT_TRUE(cells.contains(expected)) << expected.toStdString();
    // Tanpa sold a cluster product within the period, so only the missing area keeps this salesman
    // out of the export.
    EXPECT_FALSE(cells.contains(u"Tanpa"_s));
}

} // namespace
