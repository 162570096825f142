// The purchase order reports: the range rule (the first box alone equal, the
// second alone "at most"), the period always applied, "Sisa PO > 0", the
// company filters as tables for both statements; the item report's lines of
// every period; the deletion of an order by user level, its audit row in the
// same transaction and the database's refusal shown; and both forms driven
// through display, prints and a bad period.

#include "purchasing/LapPO.h"

#include "app/Dmodul.h"
#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace purchasing;

namespace {

// Checks the purchase order reports against four small orders that prepareBranch() writes into the
// branch database. The first two tests fill a filter, turn it into a statement and compare the
// rows it returns; the others open a form, press its keys and read its datasets, recorded print
// jobs and messages. The expected values all rest on the same seeded rows, so a changed quantity,
// date or supplier there has to be followed through the tests. Deleting changes those rows, which
// is why the test that loops over user levels seeds them again on every turn.
class LapPOTest : public testsupport::MasterFormTest {
protected:
    LapPOTest() : MasterFormTest(u"plappo"_s) {}

    // P1 and P2 are open March orders, P3 is a March order with nothing left to receive, and P4 is
    // an open order from February. A statement that gets the period wrong lets P4 in, and one that
    // gets the remainder wrong lets P3 in.
    void prepareBranch() override
    {
        // The trigger is dropped first: left behind by a test that stopped early, it would refuse
        // the DELETE on tr_pobeli_m that follows.
        branch->exec(
            u"DROP TRIGGER IF EXISTS test_po_locked;"
            "DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tr_pobeli_d; DELETE FROM tr_pobeli_m;"
            "DELETE FROM tm_supplier; DELETE FROM userlog;"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp) VALUES ('S1', 'Sumber'), ('S2', 'Mitra');"
            "INSERT INTO tr_pobeli_m (NoPO, TglPO, KodeSupp, Nilai, Keterangan, CabangPO, NomorPO) VALUES"
            " ('P1', '2026-03-01', 'S1', 2000, 'b', 'WUJ', 'WUJ/PO/1'),"
            " ('P2', '2026-03-02', 'S2', 400, 'a', 'JQT Ventok', 'JQTV-9'),"
            " ('P3', '2026-03-03', 'S1', 400, 'c', NULL, NULL),"
            " ('P4', '2026-02-01', 'S2', 100, 'd', 'WUJ', 'WUJ/PO/0');"
            "INSERT INTO tr_pobeli_d (NoPO, ItemPO, KodeBrg, NamaBrg, Jml, Konv, Harga, Total) VALUES"
            " ('P1', 1, 'A1', 'Atap', 10, 1, 100, 1000), ('P1', 2, 'B1', 'Baut', 5, 1, 200, 1000),"
            " ('P2', 1, 'A1', 'Atap', 4, 1, 100, 400), ('P3', 1, 'B1', 'Baut', 2, 1, 200, 400),"
            " ('P4', 1, 'A1', 'Atap', 1, 1, 100, 100);"
            // P3 is received in full.
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp) VALUES ('BT', 'B1', '2026-03-04', 'S1');"
            "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, NoPO, ItemPO, KodeBrg, Jml, Konv) VALUES"
            " ('BT', 'B1', 1, 'P3', 1, 'B1', 2, 1)"_s);
    }

    // The working date is what the item report shows as its start date when opened. Level 01 may
    // delete, so in the refused delete only the trigger stands in the way.
    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 3, 2);
        dm().UserId = u"ADMIN"_s;
        dm().HakAkses = u"01"_s;
    }

    // Binds the statement's values before opening it and turns each record into one text through
    // the given function. Rows stay in the order the database returns them, so the comparisons
    // check the sorting as well.
    QStringList rows(const output::ReportConditions &s, const std::function<QString(db::Query &)> &row)
    {
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << row(q);
        return out;
    }

    // The filter the statement tests start from: March 2026 with everything else left at its
    // default. The default keeps "Sisa PO > 0" on, as the cases that want P3 have to switch sisa
    // off.
    static PurchaseOrderReportFilter march()
    {
        PurchaseOrderReportFilter f;
        f.tgl1 = QDate(2026, 3, 1);
        f.tgl2 = QDate(2026, 3, 31);
        return f;
    }

    // Reads one column by row number, without first() or next(), and returns the texts in the
    // dataset's present order.
    static QStringList shown(db::Dataset &d, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.cell(r, d.fieldIndex(field)).toString();
        return out;
    }
};

// Each case changes the March filter in one respect and names the orders that must remain, sorted
// by NoPO. P3 can appear only in the cases that switch sisa off.
TEST_F(LapPOTest, TheOrderFiltersAndTheRangeRule)
{
    struct Case {
        const char *name;
        std::function<void(PurchaseOrderReportFilter &)> set;
        QStringList orders;
    };
    // Several cases tell two rules apart. "P%" would find P1 and P2 if the first number were
    // matched as a pattern, and "JQT" would find P2 if Cabang were matched by its beginning. "PO/"
    // does match inside the number, yet P4 (WUJ/PO/0) stays out because it is dated February.
    const Case cases[] = {
        {"the period, open orders", [](PurchaseOrderReportFilter &) {}, {u"P1"_s, u"P2"_s}},
        {"Sisa PO > 0 unchecked: received ones too", [](PurchaseOrderReportFilter &f) { f.sisa = false; },
         {u"P1"_s, u"P2"_s, u"P3"_s}},
        {"one day", [](PurchaseOrderReportFilter &f) { f.tgl1 = f.tgl2 = QDate(2026, 3, 2); }, {u"P2"_s}},
        {"first number alone: exactly that", [](PurchaseOrderReportFilter &f) { f.nomor1 = u"P2"_s; }, {u"P2"_s}},
        {"first number alone is no pattern", [](PurchaseOrderReportFilter &f) { f.nomor1 = u"P%"_s; }, {}},
        {"second number alone: at most", [](PurchaseOrderReportFilter &f) { f.sisa = false; f.nomor2 = u"P2"_s; },
         {u"P1"_s, u"P2"_s}},
        {"number range", [](PurchaseOrderReportFilter &f) { f.sisa = false; f.nomor1 = u"P2"_s; f.nomor2 = u"P3"_s; },
         {u"P2"_s, u"P3"_s}},
        {"second supplier alone: at most", [](PurchaseOrderReportFilter &f) { f.supplier2 = u"S1"_s; }, {u"P1"_s}},
        {"first supplier alone", [](PurchaseOrderReportFilter &f) { f.supplier1 = u"S2"_s; }, {u"P2"_s}},
        {"an item: the orders with a line of it", [](PurchaseOrderReportFilter &f) { f.sisa = false; f.barang1 = u"B1"_s; },
         {u"P1"_s, u"P3"_s}},
        {"Cabang compared exactly", [](PurchaseOrderReportFilter &f) { f.cabang = u"JQT"_s; }, {}},
        {"Cabang", [](PurchaseOrderReportFilter &f) { f.cabang = u"JQT Ventok"_s; }, {u"P2"_s}},
        {"No PO Cab. contains", [](PurchaseOrderReportFilter &f) { f.nomorPO = u"PO/"_s; }, {u"P1"_s}},
        {"typed quote", [](PurchaseOrderReportFilter &f) { f.nomor1 = u"P1' OR '1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        PurchaseOrderReportFilter f = march();
        c.set(f);
        // The case name is added to the failure text, since a loop would otherwise not tell which
        // filter went wrong.
        EXPECT_EQ(rows(purchaseOrderStatement(f, u"NoPO"_s), [](db::Query &q) { return q.field(u"NoPO"_s).asString(); }),
                  c.orders)
            << c.name;
    }
}

// Totals per item follow the filter, while the list of one item's order lines ignores the period,
// the remainder and the supplier.
TEST_F(LapPOTest, TheItemTotalsAndTheLinesOfEveryPeriod)
{
    // One item as code:ordered:received:remaining:value. With every March line counted, B1 is 5
    // from P1 plus 2 from P3, of which P3's 2 are received: 7:2:5, with the value 1000 + 400 =
    // 1400.
    const auto item = [](db::Query &q) {
        return q.field(u"KodeBrg"_s).asString() + u':' + QString::number(q.field(u"TotalJumlahPO"_s).asFloat()) + u':'
            + QString::number(q.field(u"TotalDiterima"_s).asFloat()) + u':'
            + QString::number(q.field(u"SisaTotalPO"_s).asFloat()) + u':'
            + QString::number(q.field(u"TotalNilaiPO"_s).asFloat());
    };
    struct Case {
        const char *name;
        std::function<void(PurchaseOrderReportFilter &)> set;
        QStringList items;
    };
    // The value covers the full quantity of the lines counted, not just their remainder, so P3's
    // 400 is in B1's total once sisa is off. Open lines alone leave B1 at 5 pieces and 1000.
    const Case cases[] = {
        {"open lines", [](PurchaseOrderReportFilter &) {}, {u"A1:14:0:14:1400"_s, u"B1:5:0:5:1000"_s}},
        {"every line", [](PurchaseOrderReportFilter &f) { f.sisa = false; },
         {u"A1:14:0:14:1400"_s, u"B1:7:2:5:1400"_s}},
        {"second item alone: at most", [](PurchaseOrderReportFilter &f) { f.barang2 = u"A1"_s; },
         {u"A1:14:0:14:1400"_s}},
        {"first item alone", [](PurchaseOrderReportFilter &f) { f.barang1 = u"B1"_s; }, {u"B1:5:0:5:1000"_s}},
        {"second number alone: at most, on the line", [](PurchaseOrderReportFilter &f) { f.nomor2 = u"P1"_s; },
         {u"A1:10:0:10:1000"_s, u"B1:5:0:5:1000"_s}},
    };
    for (const Case &c : cases) {
        PurchaseOrderReportFilter f = march();
        c.set(f);
        EXPECT_EQ(rows(purchaseOrderItemStatement(f, u"KodeBrg"_s), item), c.items) << c.name;
    }
    // The lines of an item: every period; only the company filters apply.
    const auto line = [](db::Query &q) {
        return q.field(u"NoPO"_s).asString() + u':' + q.field(u"NamaSupp"_s).asString() + u':'
            + QString::number(q.field(u"JmlPO"_s).asFloat()) + u':' + QString::number(q.field(u"NilaiSisaPO"_s).asFloat());
    };
    const auto linesOf = [&](const PurchaseOrderReportFilter &f) {
        output::ReportConditions s = purchaseOrderItemLineStatement(f, u"NoPO"_s);
        // The item code is not part of the filter; it has to be put among the values before rows()
        // binds them.
        s.values.insert(u"KodeBrg"_s, u"A1"_s);
        return rows(s, line);
    };
    PurchaseOrderReportFilter f = march();
    // No supplier S9 exists, so a supplier condition here would empty the list. All three A1 lines
    // still come back, February's P4 included.
    f.supplier1 = u"S9"_s;
    EXPECT_EQ(linesOf(f), (QStringList{u"P1:Sumber:10:1000"_s, u"P2:Mitra:4:400"_s, u"P4:Mitra:1:100"_s}));
    // S9 is still set; only the added company filter narrows the list, dropping P2 of JQT Ventok.
    f.cabang = u"WUJ"_s;
    EXPECT_EQ(linesOf(f), (QStringList{u"P1:Sumber:10:1000"_s, u"P4:Mitra:1:100"_s}));
}

TEST_F(LapPOTest, TheItemReportDisplaysPrintsAndRefusesAnEmptyDate)
{
    auto &f = open<TfLapPO>();
    EXPECT_EQ(f.windowTitle(), u"Laporan Purchase Order"_s);
    EXPECT_EQ(f.dtAwal->value(), QDate(2026, 3, 2));
    EXPECT_TRUE(f.cbSisa->isChecked());
    EXPECT_EQ(f.dbCabang->count(), 7);
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    press(Qt::Key_F3);
    EXPECT_EQ(shown(f.QMaster, u"KodeBrg"_s), (QStringList{u"A1"_s, u"B1"_s}));
    // The detail follows the current item, A1, and shows P4 although the form is set to March.
    EXPECT_EQ(shown(f.QDetail, u"NoPO"_s), (QStringList{u"P1"_s, u"P2"_s, u"P4"_s}));
    // Every title click turns the direction.
    f.titleClicked(false, u"NoPO"_s);
    EXPECT_EQ(shown(f.QDetail, u"NoPO"_s), (QStringList{u"P4"_s, u"P2"_s, u"P1"_s}));
    // The master's first click sorts descending, 14 before 5, although the detail grid has already
    // been turned: each grid keeps its own direction.
    f.titleClicked(true, u"TotalJumlahPO"_s);
    EXPECT_EQ(shown(f.QMaster, u"KodeBrg"_s), (QStringList{u"A1"_s, u"B1"_s}));
    f.titleClicked(true, u"TotalJumlahPO"_s);
    EXPECT_EQ(shown(f.QMaster, u"KodeBrg"_s), (QStringList{u"B1"_s, u"A1"_s}));
    // The item report has no delete button; the report per order does.
    EXPECT_EQ(f.btnHapus, nullptr);

    // The summary lists the current item's order lines with their orders' value.
    {
        // The recorder is set up before the key press so that it catches the job, and its own
        // scope keeps the next print from being counted with this one.
        report::OutputRecorder recorder;
        press(Qt::Key_F7);
        ASSERT_EQ(recorder.jobs().size(), size_t(1));
        // After the last sort B1 is the current item. Its lines are P3 and P1, with P3 listed even
        // though it is received in full.
        QStringList orders;
        QString periode;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                orders << band->text(u"NoPO"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Title))
                periode = band->text(u"Periode"_s);
        }
        EXPECT_EQ(orders, (QStringList{u"P3"_s, u"P1"_s})); // the lines in their grid's order
        EXPECT_EQ(periode, u"Periode    01-Mar-2026 S/D 31-Mar-2026"_s);
    }
    // The detail: each item with its lines.
    {
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1));
        int items = 0, lines = 0;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            items += int(page.bandsOf(report::BandKind::Detail).size());
            lines += int(page.bandsOf(report::BandKind::SubDetail).size());
        }
        EXPECT_EQ(items, 2);
        EXPECT_EQ(lines, 5); // A1: P1, P2, P4; B1: P1, P3
    }

    // An empty end date must stop the display with a message. The dataset filled by the earlier
    // display has to end up closed, not keep its old rows.
    f.dtAkhir->setValue(QDate());
    press(Qt::Key_F3);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last().text, u"Tgl Awal && Tgl Akhir harus diisi"_s);
    EXPECT_FALSE(f.QMaster.isActive());
}

// Levels 01 and 16 may delete an order, 03 may not. For 03 the lines, the header and the empty log
// must all stay as seeded.
TEST_F(LapPOTest, TheOrderIsDeletedByLevelWithItsAuditRow)
{
    const struct {
        const char *level;
        bool deletes;
    } cases[] = {{"01", true}, {"16", true}, {"03", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        // The previous turn may have deleted P1 and written to userlog, so the rows are restored
        // before each level.
        prepareBranch();
        dm().HakAkses = QString::fromLatin1(c.level);
        auto &f = open<TfLapPONota>();
        EXPECT_EQ(f.windowTitle(), u"Laporan Purchase Order Per Nota"_s);
        f.dtAwal->setValue(QDate(2026, 3, 1));
        f.dtAkhir->setValue(QDate(2026, 3, 31));
        press(Qt::Key_F3);
        ASSERT_EQ(shown(f.QMaster, u"NoPO"_s), (QStringList{u"P1"_s, u"P2"_s}));
        // Two detail lines show that P1 is the current order, the one the button will act on.
        ASSERT_EQ(f.QDetail.recordCount(), 2);
        // The answer is lined up before the click that raises the question, and only for the
        // levels that get that far.
        if (c.deletes)
            answerYes(); // "Yakin Hapus Transaksi Purchase Order, No PO : P1..?"
        click(u"btnHapus"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_d WHERE NoPO = 'P1'"_s), c.deletes ? u"0"_s : u"2"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_m WHERE NoPO = 'P1'"_s), c.deletes ? u"0"_s : u"1"_s);
        // GROUP_CONCAT over no rows gives NULL, which value() returns as "<null>". With one row it
        // gives exactly that row's text, so a second audit row would fail the comparison too.
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(log) FROM userlog"_s),
                  c.deletes ? u"Transaksi Hapus Purchase Order (NoPO=P1)"_s : u"<null>"_s);
        if (c.deletes) {
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_EQ(messages().last().text, u"Proses hapus berhasil!"_s);
            // The list is read again after the delete, without another F3.
            EXPECT_EQ(shown(f.QMaster, u"NoPO"_s), QStringList{u"P2"_s});
        }
        f.close();
        settle();
    }
}

// A delete the database refuses must leave lines, header and log untouched and pass the database's
// own text on to the user.
TEST_F(LapPOTest, ARefusedDeleteKeepsTheOrderWritesNoAuditRowAndSaysWhy)
{
    // The trigger guards only the header table. The lines have no such guard, so finding both of
    // them afterwards shows that the delete is undone as a whole.
    branch->exec(u"CREATE TRIGGER test_po_locked BEFORE DELETE ON tr_pobeli_m FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PO terkunci'"_s);
    auto &f = open<TfLapPONota>();
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    // With sisa off and B1 alone in the first item box, the list holds P1 and P3, the March orders
    // with a B1 line.
    f.cbSisa->setChecked(false);
    f.dbKodeBarang1->setText(u"B1"_s);
    press(Qt::Key_F3);
    ASSERT_EQ(shown(f.QMaster, u"NoPO"_s), (QStringList{u"P1"_s, u"P3"_s}));
    answerYes();
    click(u"btnHapus"_s);
    // Dropped before the checks, so that a failing ASSERT below cannot leave it in the database.
    branch->exec(u"DROP TRIGGER test_po_locked"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_pobeli_d WHERE NoPO = 'P1'"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().text.contains(u"PO terkunci"_s)) << messages().last().text.toStdString();
    EXPECT_EQ(shown(f.QMaster, u"NoPO"_s), (QStringList{u"P1"_s, u"P3"_s}));
}

} // namespace
