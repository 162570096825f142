// The sales return report: the return statement under a table of filters,
// the cost of a return from its own lines (an item sold on two invoice
// lines counts once), and the form's display, lines and summary print.

#include "wholesale/LapReturJual.h"
#include "wholesale/ListReturJual.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/Statements.h"

#include <QPushButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Three returns stand on three invoices, R1 on J1, R2 on J2 and R3 on J3. R1 and R3 share customer
// and division, while R2 stands apart in both, in warehouse, in PPN and in its invoice's open
// amount, so a filter on one of these splits them two against one. The first test reads the
// statement straight from the branch database; the others drive the form by its keys and look at
// what it lists and prints.
class LapReturJualTest : public testsupport::MasterFormTest {
protected:
    LapReturJualTest() : MasterFormTest(u"wlapretur"_s) {}

    void prepareBranch() override
    {
        // The cases lean on details of these rows. J1 carries B1 on two lines, which would double
        // a cost joined by item code. J3 has a NULL open amount beside J1's 0, so both forms of
        // "paid" occur. R1 is dated with a time of day. The return lines are stored without a
        // warehouse, so that filter has to look at the invoice lines. Keep these when adding rows,
        // or the expected lists below change.
        branch->exec(
            u"DELETE FROM tr_retjual_d; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_d; DELETE FROM tr_jual_m;"
            "DELETE FROM tm_customer; DELETE FROM tm_barang;"
            "INSERT INTO tm_customer (KodeCust, NamaCust, CustomerMutasi) VALUES ('C1', 'Toko Satu', 'Tidak'),"
            " ('C2', 'Toko Dua', 'Ya');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('A1', 'Atap', 'G1'), ('B1', 'Besi', 'G2'),"
            " ('B2', 'Baut', 'G2');"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, Sisa, DivisiJual, Sales) VALUES"
            " ('JT', 'J1', '2026-03-01', 'C1', 1000, 0, 'D1', 'Slamet'),"
            " ('JT', 'J2', '2026-03-01', 'C2', 1000, 400, 'D2', 'Dodi'),"
            " ('JT', 'J3', '2026-03-01', 'C1', 1000, NULL, 'D1', 'Slamet');"
            "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, Jml, Harga, HargaAvg, KodeGd) VALUES"
            " ('JT', 'J1', 1, 'B1', 5, 100, 60, 'GD'), ('JT', 'J1', 2, 'B1', 5, 100, 60, 'GD'),"
            " ('JT', 'J2', 1, 'A1', 5, 100, 50, 'GDT'), ('JT', 'J3', 1, 'B2', 5, 10, 5, 'GD');"
            "INSERT INTO tr_retjual_m (TransRetJ, NoRetJ, TglRetJ, KodeCust, TRansJual, NoJual, Nilai, PPNRps,"
            " Keterangan) VALUES"
            " ('RJ', 'R1', '2026-03-02 08:00:00', 'C1', 'JT', 'J1', 300, 0, 'rusak'),"
            " ('RJ', 'R2', '2026-03-03', 'C2', 'JT', 'J2', 200, 20, NULL),"
            " ('RJ', 'R3', '2026-03-04', 'C1', 'JT', 'J3', 20, 0, NULL);"
            "INSERT INTO tr_retjual_d (NoRetJ, ItemRetJ, NoJual, ItemJual, KodeBrg, Jml, Harga, Disc, HargaAVG) VALUES"
            " ('R1', 1, 'J1', 1, 'B1', 2, 100, 0, 60), ('R1', 2, 'J1', 2, 'B1', 1, 100, 0, 60),"
            " ('R2', 1, 'J2', 1, 'A1', 2, 100, 0, 50), ('R3', 1, 'J3', 1, 'B2', 2, 10, 0, 5);"
            // The documents store "not cancelled" as 1899-12-30 or NULL.
            "UPDATE tr_retjual_m SET TglBatal = '1899-12-30' WHERE NoRetJ = 'R1';"
            "UPDATE tr_retjual_m SET TglBatal = '2026-03-05 10:00:00' WHERE NoRetJ = 'R2'"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The form takes its opening period from the work date: 15 March gives 1 to 31 March, the
        // month all three returns fall in.
        fields().TglKerja = QDate(2026, 3, 15);
        fields().Pajak = u"Y"_s;
        fields().NamaCabangPendek.clear();
    }

    // Runs the report's statement for a filter and gives the return numbers in the order the rows
    // arrive, so an extra or doubled row shows up as a difference. With another column named, each
    // entry becomes number=value, for example R1=180.
    QStringList returns(const SalesReturnFilter &f, const QString &column = u"NoRetJ"_s)
    {
        const output::ReportConditions s = salesReturnStatement(f, u"NoRetJ"_s);
        db::Query q(*branch, s.sql);
        // The filter values travel apart from the SQL text, so they have to be bound after the
        // query has its statement and before it opens.
        s.bindTo(q);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(u"NoRetJ"_s).asString() + (column == u"NoRetJ" ? QString() : u'=' + q.field(column).asString());
        return rows;
    }
};

TEST_F(LapReturJualTest, TheFiltersComposeTheReturnStatement)
{
    struct Case {
        const char *name;
        std::function<void(SalesReturnFilter &)> set;
        QStringList numbers;
    };
    // R1 is stored at 08:00 on 2 March, so a first date alone finds it only when the whole day
    // counts, not midnight. The "month" case leaves lunas untouched and still gets paid and unpaid
    // invoices, so the two lunas cases set the state themselves. Division and warehouse are those
    // of the invoice: D1 belongs to J1 and J3, GDT to J2. The two cases with quotes in the value
    // expect an empty list, since the text is compared as a whole and equals no stored value.
    const Case cases[] = {
        {"month", [](SalesReturnFilter &) {}, {u"R1"_s, u"R2"_s, u"R3"_s}},
        {"first date alone, whole day", [](SalesReturnFilter &f) { f.tgl1 = QDate(2026, 3, 2); f.tgl2 = {}; },
         {u"R1"_s}},
        {"end date alone: none", [](SalesReturnFilter &f) { f.tgl1 = {}; }, {u"R1"_s, u"R2"_s, u"R3"_s}},
        {"numbers", [](SalesReturnFilter &f) { f.nomer1 = u"R2"_s; f.nomer2 = u"R3"_s; }, {u"R2"_s, u"R3"_s}},
        {"customer", [](SalesReturnFilter &f) { f.customer1 = u"C2"_s; }, {u"R2"_s}},
        // Two lines of the group: listed once.
        {"item group", [](SalesReturnFilter &f) { f.golongan1 = u"G2"_s; }, {u"R1"_s, u"R3"_s}},
        {"item code", [](SalesReturnFilter &f) { f.barang1 = u"A1"_s; }, {u"R2"_s}},
        {"PPN", [](SalesReturnFilter &f) { f.ppn = u"PPN"_s; }, {u"R2"_s}},
        {"Non PPN", [](SalesReturnFilter &f) { f.ppn = u"Non PPN"_s; }, {u"R1"_s, u"R3"_s}},
        // Paid: the invoice's open amount NULL or 0.
        {"paid invoice", [](SalesReturnFilter &f) { f.lunas = Qt::Checked; }, {u"R1"_s, u"R3"_s}},
        {"unpaid invoice", [](SalesReturnFilter &f) { f.lunas = Qt::Unchecked; }, {u"R2"_s}},
        {"transfer customers", [](SalesReturnFilter &f) { f.mutasi = u"Ya"_s; }, {u"R2"_s}},
        {"Semua", [](SalesReturnFilter &f) { f.mutasi = u"Semua"_s; }, {u"R1"_s, u"R2"_s, u"R3"_s}},
        {"division", [](SalesReturnFilter &f) { f.divisi = u"D1"_s; }, {u"R1"_s, u"R3"_s}},
        {"warehouse of the invoice", [](SalesReturnFilter &f) { f.gudang = u"GDT"_s; }, {u"R2"_s}},
        {"hostile number", [](SalesReturnFilter &f) { f.nomer1 = u"R1' OR ''='"_s; }, {}},
        {"hostile warehouse", [](SalesReturnFilter &f) { f.gudang = u"GD\" OR \"\"=\""_s; }, {}},
    };
    for (const Case &c : cases) {
        // A fresh filter for each case keeps one condition from reaching the next. The March dates
        // go in first because a case may clear or narrow them.
        SalesReturnFilter f;
        f.tgl1 = QDate(2026, 3, 1);
        f.tgl2 = QDate(2026, 3, 31);
        c.set(f);
        EXPECT_EQ(returns(f), c.numbers) << c.name;
    }
    // The cost of R1: 3 x 60, although its item sits on two invoice lines.
    SalesReturnFilter f;
    // R1's own lines hold 2 and 1 pieces at 60. Joined to J1 by item code, each would meet both B1
    // lines and the sum would be 360. R2 gives 2 x 50 and R3 2 x 5. This filter has no dates, and
    // all three returns still come.
    EXPECT_EQ(returns(f, u"TotalHPP"_s), (QStringList{u"R1=180"_s, u"R2=100"_s, u"R3=10"_s}));
}

// The detail button is captioned "F7 - &Detail" and prints with F8; F7
// prints the summary.
TEST_F(LapReturJualTest, TheDetailButtonSaysF7AndAnswersF8)
{
    auto &f = open<TFLapReturJual>();
    EXPECT_EQ(f.btnSummary->text(), u"F7 - &Summary"_s);
    EXPECT_EQ(f.btnDetail->text(), u"F7 - &Detail"_s);
    press(Qt::Key_F3);
    report::OutputRecorder recorder;
    fields().programFolder = u"/nonexistent-velmora"_s;
    QStringList printed;
    // The two prints are told apart by their bands: a return's lines are placed as SubDetail, so
    // one such band on some page marks the detail print.
    for (Qt::Key key : {Qt::Key_F7, Qt::Key_F8}) {
        press(key);
        // Must stop the test here, because back() below is undefined on an empty job list.
        ASSERT_FALSE(recorder.jobs().empty()) << messageTexts().join(u'|').toStdString();
        bool lines = false;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            lines = lines || !page.bandsOf(report::BandKind::SubDetail).empty();
        printed << (lines ? u"detail"_s : u"summary"_s);
    }
    EXPECT_EQ(printed, (QStringList{u"summary"_s, u"detail"_s}));
    // One job for each key, so neither of them printed twice.
    EXPECT_EQ(recorder.jobs().size(), size_t(2));
}

TEST_F(LapReturJualTest, TheFormListsPrintsAndRefusesALockedYear)
{
    auto &f = open<TFLapReturJual>();
    EXPECT_EQ(f.dtAwal->value(), QDate(2026, 3, 1));
    EXPECT_EQ(f.dtAkhir->value(), QDate(2026, 3, 31));
    EXPECT_EQ(f.dbTrans->text(), u"RJ"_s);
    // Records what the connection sends while F3 runs and no longer, so the count below covers
    // this one listing.
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { press(Qt::Key_F3); });
    ASSERT_EQ(f.QMaster.recordCount(), 3);
    // The current record is the first, R1, whose invoice J1 has nothing open.
    EXPECT_EQ(f.QMaster.field(u"SisaPiutang"_s).asFloat(), 0);
    EXPECT_EQ(f.QDetail.recordCount(), 2);
    // The first return's lines are read once.
    EXPECT_EQ(sent.filter(u"WHERE d.NoRetJ = "_s).size(), 1) << sent.join(u'\n').toStdString();
    // First line of R1: 2 pieces at a cost of 60.
    EXPECT_EQ(f.QDetail.field(u"NilaiHPP"_s).asFloat(), 120);

    // The detail print: an empty cancel date prints empty.
    {
        report::OutputRecorder recorder;
        fields().programFolder = u"/nonexistent-velmora"_s;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList cancelled;
        for (const report::Page &page : recorder.jobs().back().document.pages)
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                cancelled << band->text(u"NoRetJ"_s) + u'=' + band->text(u"TglBatal"_s);
        // R1 holds 1899-12-30 and R3 NULL, and both print as nothing. R2's cancel date loses its
        // time of 10:00.
        EXPECT_EQ(cancelled, (QStringList{u"R1="_s, u"R2=05 Mar 2026"_s, u"R3="_s}));
    }

    // The number fields pick from the return list.
    answerDialog([&](QDialog &dialog) {
        // The cast to a reference throws if some other dialog opens, so a wrong button cannot pass
        // unnoticed.
        auto &list = dynamic_cast<TFListReturJual &>(dialog);
        list.rbSemua->setChecked(true);
        EXPECT_TRUE(list.shownRows().locate(u"NoRetJ"_s, u"R2"_s));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    // The answer is registered before the click, because the click does not return until the modal
    // dialog has closed.
    click(u"dbNomer2Btn"_s);
    EXPECT_EQ(f.dbNomer2->text(), u"R2"_s);
    // Emptied so that the picked number does not narrow the listings below.
    f.dbNomer2->clear();

    // B1 occurs on the lines of R1 alone, and both of its lines carry it, so the print below has
    // one return with two lines.
    f.dbKodeBarang1->setText(u"B1"_s);
    f.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    EXPECT_EQ(f.QMaster.recordCount(), 1);

    {
        report::OutputRecorder recorder;
        fields().programFolder = u"/nonexistent-velmora"_s;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList numbers, lines;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                numbers << band->text(u"NoRetJ"_s);
            lines << QString::number(page.bandsOf(report::BandKind::SubDetail).size());
        }
        EXPECT_EQ(numbers, QStringList{u"R1"_s});
        // The list has one entry for each page, so a single "2" also says that the print fits on
        // one page.
        EXPECT_EQ(lines, QStringList{u"2"_s});
    }

    // Only the start moves back to 2022; the end stays in March 2026. That is enough for F3 to
    // answer with the message, and the comparison allows no other message beside it.
    f.dtAwal->setValue(QDate(2022, 12, 1));
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(),
              QStringList{u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s});
}

} // namespace
