// The visit plan: the question asked before a customer is moved, the save's
// upsert on the one row per customer, and the collection summary per
// salesman (each invoice counted once, the days left in the month).

#include "wholesale/LapTagihanSales.h"
#include "wholesale/RencanaKunjungan.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Checks the visit plan from its question up to its stored rows, and the collection summary that
// reads the same salesmen and customers. The question is tested as a plain function without a
// database; the fixture then seeds two customers of S1, one of them already planned for S2, and
// the form tests tick, sort, search and save against those rows. A tick changes the list in
// memory, and the table follows only with the save. The summary tests add their own invoices and
// payments and fix the clock, because ages and remaining days are counted from it.
TEST(VisitPlanQuestionTest, AskedOnlyWhenTheRowHoldsAnotherDayOrSalesman)
{
    struct Case {
        QString oldSales, oldHari, question;
    };
    // The new plan is S1 on SENIN in every case, and an empty question means nothing is asked. An
    // old value that is empty never counts as a difference: S2 without a day asks about the
    // salesman alone, RABU without a salesman about the day alone. When both differ, one question
    // names the day first and then the salesman.
    const Case cases[] = {
        {{}, {}, {}},
        {u"S1"_s, u"SENIN"_s, {}},
        {u"S1"_s, {}, {}},
        {u"S2"_s, u"RABU"_s, u"Ganti hari RABU dengan hari SENIN serta sales S2 dengan S1 untuk customer Toko?"_s},
        {u"S2"_s, u"SENIN"_s, u"Ganti sales S2 untuk customer Toko dengan S1?"_s},
        {u"S2"_s, {}, u"Ganti sales S2 untuk customer Toko dengan S1?"_s},
        {{}, u"RABU"_s, u"Ganti hari RABU dengan hari SENIN untuk customer Toko?"_s},
        {u"S1"_s, u"RABU"_s, u"Ganti hari RABU dengan hari SENIN untuk customer Toko?"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(visitPlanQuestion(c.oldSales, c.oldHari, u"S1"_s, u"SENIN"_s, u"Toko"_s), c.question)
            << c.oldSales.toStdString() << "/" << c.oldHari.toStdString();
}

class RencanaKunjunganTest : public testsupport::MasterFormTest {
protected:
    RencanaKunjunganTest() : MasterFormTest(u"wrks"_s) {}

    void prepareBranch() override
    {
        // C1 has no plan row, and C2 has one for S2 on RABU although S1 is its own salesman;
        // ticking therefore meets both the silent and the asking case. The invoices and payments
        // are emptied because the summary tests count on their own rows alone.
        branch->exec(
            u"DELETE FROM tr_rks_sales; DELETE FROM tm_customer; DELETE FROM tm_sales;"
            "DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_jual_m;"
            "INSERT INTO tm_sales (KodeSales, NamaSales, Area, aktif) VALUES ('S1', 'Slamet', 'UTARA', 'Y'),"
            " ('S2', 'Dodi', 'SELATAN', 'Y');"
            "INSERT INTO tm_customer (KodeCust, NamaCust, KodeSales) VALUES ('C1', 'Toko Satu', 'S1'),"
            " ('C2', 'Toko Dua', 'S1');"
            "INSERT INTO tr_rks_sales (KodeSales, NamaSales, Hari, KodeCust, Aktif, KodeSalesCust) VALUES"
            " ('S2', 'Dodi', 'RABU', 'C2', 'Ya', 'S2-C2')"_s);
    }
};

TEST_F(RencanaKunjunganTest, TickingMovesTheCustomersOneRow)
{
    auto &form = open<TfRKS>();
    form.dbKodeSales->setCurrentIndex(form.dbKodeSales->findData(u"S1"_s));
    // No day: nothing can be ticked.
    form.toggle(0);
    // A salesman alone is not enough; the list accepts ticks once the day is chosen as well.
    EXPECT_FALSE(form.canTick());
    form.dbHari->setCurrentText(u"SENIN"_s);
    ASSERT_EQ(form.QRKS.recordCount(), 2);
    QStringList customers;
    for (int r = 0; r < 2; ++r)
        customers << form.QRKS.cell(r, form.QRKS.fieldIndex(u"KodeCust"_s)).toString();
    // The rows are looked up by code, so the test does not depend on the order of the list.
    const int c1 = int(customers.indexOf(u"C1"_s));
    const int c2 = int(customers.indexOf(u"C2"_s));
    form.toggle(c1); // no plan row: no question
    answerNo();      // C2 is planned for S2 on Wednesday: "No" keeps it
    form.toggle(c2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_rks_sales"_s), u"1"_s); // nothing before the save
    // The refusal left C2 as it was, so the same toggle asks again, and this time the answer lets
    // it through.
    answerYes();
    form.toggle(c2);
    EXPECT_EQ(messageTexts().first(),
              u"Ganti hari RABU dengan hari SENIN serta sales S2 dengan S1 untuk customer Toko Dua?"_s);
    clearMessages();
    click(u"btnSimpan"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Proses simpan berhasil"_s});
    // C1 is inserted with all its columns filled from S1. C2 already had a row, and the save
    // changes its salesman and day but leaves NamaSales and KodeSalesCust as first written, hence
    // Dodi and S2-C2 beside S1.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', KodeCust, KodeSales, Hari, NamaSales, Aktif, KodeSalesCust)"
                    " ORDER BY KodeCust) FROM tr_rks_sales"_s),
              u"C1|S1|SENIN|Slamet|Ya|S1-C1,C2|S1|SENIN|Dodi|Ya|S2-C2"_s);

    // Unticked and saved: the row stays, without day and salesman; ticked again, the same row.
    const QString uid = value(u"SELECT UID FROM tr_rks_sales WHERE KodeCust = 'C1'"_s);
    // The reload may order the rows differently, so C1's row is searched again instead of reusing
    // c1.
    form.loadList();
    int again = -1;
    for (int r = 0; r < form.QRKS.recordCount(); ++r)
        if (form.QRKS.cell(r, form.QRKS.fieldIndex(u"KodeCust"_s)).toString() == u"C1")
            again = r;
    form.toggle(again);
    click(u"btnSimpan"_s);
    // IFNULL is needed here because CONCAT gives NULL as soon as one part is NULL, and the cleared
    // day and salesman would wipe out the whole text.
    EXPECT_EQ(value(u"SELECT CONCAT(UID, '|', IFNULL(Hari, '-'), '|', IFNULL(KodeSales, '-')) FROM tr_rks_sales"
                    " WHERE KodeCust = 'C1'"_s),
              uid + u"|-|-"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_rks_sales"_s), u"2"_s);
}

TEST_F(RencanaKunjunganTest, TheListIsFoundSortedSearchedAndTickedByMouse)
{
    auto &form = open<TfRKS>();
    // The salesman typed by name; an unknown one is refused and the choice stays.
    type(u"dbKodeSales"_s, u"slamet"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(form.dbKodeSales->currentData().toString(), u"S1"_s);
    EXPECT_EQ(focusedName(), u"Grid"_s);
    // Called directly with a name no salesman has; the message appears and the combo box keeps S1.
    form.lookUpSales(u"XYZ"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Sales XYZ tidak ditemukan ..!"_s});
    EXPECT_EQ(form.dbKodeSales->currentData().toString(), u"S1"_s);
    form.dbHari->setCurrentText(u"SENIN"_s);
    ASSERT_EQ(form.QRKS.recordCount(), 2);
    const auto customerAt = [&form](int row) {
        return form.QRKS.cell(row, form.QRKS.fieldIndex(u"KodeCust"_s)).toString();
    };
    // Holds for a list of exactly two rows: a code that is not in row 0 is taken to be in row 1.
    const auto rowOf = [&](const QString &code) { return customerAt(0) == code ? 0 : 1; };

    // A click on the tick box of C1's row ticks it.
    QTableView *view = form.Grid->view();
    const QModelIndex tick = form.Grid->model()->index(rowOf(u"C1"_s), form.Grid->model()->columnOf(u"CheckTgl"_s));
    // The cell's rectangle is given in the coordinates of the viewport, so the click has to go
    // there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(tick).center());
    EXPECT_EQ(form.QRKS.cell(rowOf(u"C1"_s), form.QRKS.fieldIndex(u"CheckTgl"_s)).toInt(), 1);

    // Sorted by name the rows swap; the save still writes C1, not the row now in its place.
    const QString first = customerAt(0);
    // The tick is not saved yet and has to travel with its record. If it stayed with the row
    // number, the save below would plan C2 instead of C1.
    form.sortByTitle(u"NamaCust"_s);
    EXPECT_NE(customerAt(0), first);
    click(u"btnSimpan"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('|', KodeCust, KodeSales, Hari) ORDER BY KodeCust)"
                    " FROM tr_rks_sales"_s),
              u"C1|S1|SENIN,C2|S2|RABU"_s);

    // The search column is now the name; a part of it finds, F3 goes on.
    type(u"edCari"_s, u"toko"_s);
    // Both names contain "toko" in another letter case. Typing stops at the first match, row 0,
    // and F3 continues from the current row to row 1.
    EXPECT_EQ(form.QRKS.recNo(), 0);
    press(Qt::Key_F3);
    EXPECT_EQ(form.QRKS.recNo(), 1);
    press(Qt::Key_F3); // nothing further: the row stays
    EXPECT_EQ(form.QRKS.recNo(), 1);
}

TEST_F(RencanaKunjunganTest, TheCollectionSummaryCountsEachInvoiceOnce)
{
    // J1 has three payments, so joining them straight to the invoices would count its 1000 three
    // times and give S1 3500 instead of 1500. J4 has no salesman and must not appear in any row.
    // P3 is dated January and stays out of this month's payments.
    branch->exec(
        u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Nilai) VALUES"
        " ('JT', 'J1', '2026-01-10', 'C1', 'S1', 1000), ('JT', 'J2', '2026-03-25', 'C1', 'S1', 500),"
        " ('JT', 'J3', '2026-03-01', 'C2', 'S2', 300), ('JT', 'J4', '2026-03-01', 'C2', '', 999);"
        "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust) VALUES ('P1', '2026-03-20', 'C1'),"
        " ('P2', '2026-03-21', 'C1'), ('P3', '2026-01-20', 'C1');"
        "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
        " ('P1', 1, 'JT', 'J1', 200), ('P2', 1, 'JT', 'J1', 100), ('P3', 1, 'JT', 'J1', 50)"_s);
    const auto summary = [this](const CollectionSummaryFilter &f) {
        const output::ReportConditions s = collectionSummaryStatement(f);
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row{q.field(u"KodeSales"_s).asString()};
            // A null is written as "-" to keep it apart from a real 0, as both occur in the
            // expected rows.
            for (const QString &c : {u"Total"_s, u"Target"_s, u"PembayaranBlnIni"_s, u"SisaHari"_s,
                                     u"Persentase"_s, u"SisaTarget"_s, u"TargetHarian"_s})
                row << (q.field(c).isNull() ? u"-"_s : QString::number(q.field(c).asFloat()));
            out << row.join(u'|');
        }
        return out;
    };
    CollectionSummaryFilter f;
    f.now = QDateTime(QDate(2026, 3, 26), QTime(10, 0));
    f.umur = 45;
    // On 26 March J1 is 75 days old and passes the age of 45, J2 and J3 do not, so S1's target is
    // 1000. This month's payments are 200 + 100 = 300, that is 30 percent, which leaves 700 over 5
    // days, or 140 a day. S2 has a target of 0, so its percentage is null and its daily target 0.
    EXPECT_EQ(summary(f), (QStringList{u"S1|1500|1000|300|5|30|700|140"_s, u"S2|300|0|0|5|-|0|0"_s}));
    // The last day of the month: no days left, no daily target.
    f.now = QDateTime(QDate(2026, 3, 31), QTime(10, 0));
    f.sales = u"S1"_s;
    // With 0 days left the daily target is null, not 0 and not the whole 700.
    EXPECT_EQ(summary(f), QStringList{u"S1|1500|1000|300|0|30|700|-"_s});
    // S1 works in UTARA, so the two filters together match nothing.
    f.area = u"SELATAN"_s;
    EXPECT_TRUE(summary(f).isEmpty());
    f.sales = u"S1' OR '1'='1"_s;
    // The area is emptied so that the missing rows can be put down to the salesman's code alone.
    f.area.clear();
    EXPECT_TRUE(summary(f).isEmpty());
}

TEST_F(RencanaKunjunganTest, TheSummaryFormListsAndRefusesAnAgeThatIsNoNumber)
{
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Nilai) VALUES"
                 " ('JT', 'J1', '2026-01-10', 'C1', 'S1', 1000)"_s);
    // The clock is fixed before the form opens; J1 is then 75 days old and belongs to the target
    // for the age of 45 typed below.
    setNow(QDateTime(QDate(2026, 3, 26), QTime(10, 0)));
    fields().Area.clear();
    auto &form = open<TfLapRangkumanEvaluasiPiutang>();
    form.dbUmur->clear();
    click(u"btnDisplay"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Umur Piutang harus diisi angka ..!"_s});
    // The refusal comes before the query is opened, so an empty age leaves no half-filled list
    // behind.
    EXPECT_FALSE(form.QDisplay.isActive());
    form.dbUmur->setText(u"45"_s);
    click(u"btnDisplay"_s);
    ASSERT_EQ(form.QDisplay.recordCount(), 1);
    EXPECT_EQ(form.QDisplay.field(u"Target"_s).asFloat(), 1000);
}

// F3 displays the first time, right after the form opens (its period, the
// first field of a report form, is hidden here).
TEST_F(RencanaKunjunganTest, TheSummaryDisplaysWithF3RightAfterOpening)
{
    branch->exec(u"INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, KodeSales, Nilai) VALUES"
                 " ('JT', 'J1', '2026-01-10', 'C1', 'S1', 1000)"_s);
    setNow(QDateTime(QDate(2026, 3, 26), QTime(10, 0)));
    fields().Area.clear();
    // Nothing may set the focus or click between opening and F3, because the key has to work with
    // the focus the form takes by itself.
    auto &form = open<TfLapRangkumanEvaluasiPiutang>();
    press(Qt::Key_F3);
    ASSERT_TRUE(form.QDisplay.isActive());
    EXPECT_EQ(form.QDisplay.recordCount(), 1);
}

} // namespace
