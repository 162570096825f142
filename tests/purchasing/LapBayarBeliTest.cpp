// The supplier payment report, the supplier side of the payment report: the
// payment statement under a table of filters (proof number, giro number of
// the kind "BG", branch-transfer suppliers, hostile text), a rate of 0
// counting as 1, settled purchases shown only beside a means row, the blue
// rows, and the form's display, print, export and year lock.

#include "purchasing/LapBayarBeli.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasing;
using trade::PaymentReportFilter;

namespace {

// Seeds three payments and checks the report at two levels: the statements run directly through
// rows(), and the opened form driven by keys. Y1 settles P1 and P2 with a transfer of 600 and a
// giro of 200, Y2 settles P3 without any means row, and Y3 settles P2 with a return of 100. The
// expected lists of the tests are derived from these rows.
class LapBayarBeliTest : public testsupport::MasterFormTest {
protected:
    LapBayarBeliTest() : MasterFormTest(u"plapbayar"_s) {}

    void prepareBranch() override
    {
        // P1 has its line in GD, P2 and P3 in GDT, which tells the warehouses apart. The rate 0
        // stands once on a settled line (Y1 with P2) and once on a means row (the giro G77). The
        // setup rows 826 and 827 are removed so that the form has to store them itself when it
        // opens.
        branch->exec(
            u"DELETE FROM tr_bayarbeli_d; DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_m;"
            "DELETE FROM tr_beli_d; DELETE FROM tr_beli_m; DELETE FROM tm_supplier;"
            "DELETE FROM tm_setupall WHERE setupall_id IN (826, 827);"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp, SupplierMutasi) VALUES ('S1', 'Pabrik Satu', 'Tidak'),"
            " ('S2', 'Pabrik Dua', 'Ya');"
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai) VALUES"
            " ('BT', 'P1', '2026-03-01', 'S1', 500), ('BT', 'P2', '2026-03-05', 'S1', 400),"
            " ('BT', 'P3', '2026-03-02', 'S2', 200);"
            "INSERT INTO tr_beli_d (TransBeli, NoBeli, ItemBeli, KodeBrg, KodeGd) VALUES ('BT', 'P1', 1, 'A', 'GD'),"
            " ('BT', 'P2', 1, 'A', 'GDT'), ('BT', 'P3', 1, 'A', 'GDT');"
            "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp, Keterangan) VALUES"
            " ('Y1', '2026-03-10 09:00:00', 'S1', 'dua nota'), ('Y2', '2026-03-11', 'S2', 'tanpa sarana'),"
            " ('Y3', '2026-03-12', 'S1', 'retur');"
            "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai, ExRate) VALUES"
            " ('Y1', 1, 'BT', 'P1', 500, 1), ('Y1', 2, 'BT', 'P2', 300, 0), ('Y2', 1, 'BT', 'P3', 200, 1),"
            " ('Y3', 1, 'BT', 'P2', 100, 1);"
            "INSERT INTO tr_bayarbeli_d (NoBayarB, ItemDBayarB, KodeByr, NoBG, Bank, NoBukti, Nilai, ExRate) VALUES"
            " ('Y1', 1, 'Transfer', NULL, 'BCA', 'TRF-9', 600, 1), ('Y1', 2, 'BG', 'G77', 'BNI', NULL, 200, 0),"
            " ('Y3', 1, 'Retur', NULL, NULL, 'RB-1', 100, 1)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // With Pajak at "Y" the form refuses an empty period, so the form test has to fill the
        // dates before it displays anything.
        fields().TglKerja = QDate(2026, 3, 15);
        fields().Pajak = u"Y"_s;
        fields().NamaCabangPendek.clear();
    }

    // The least filter the cases begin with: the transaction code that the seeded purchases carry,
    // the rest at its defaults.
    static PaymentReportFilter start()
    {
        PaymentReportFilter f;
        f.trans = u"BT"_s;
        return f;
    }

    // Runs a statement and joins the chosen columns of each row with "/", as in "Y1/GD". The rows
    // stay in the statement's order, so a comparison checks the order too.
    QStringList rows(const output::ReportConditions &s, const QStringList &columns, const QString &number = {})
    {
        db::Query q(*branch, s.sql);
        s.bindTo(q);
        // The list of payments is run without a number. The means and the settled purchases are
        // read for one payment, whose number is bound here before the query opens.
        if (!number.isEmpty())
            q.bind(u"NoBayarB"_s, number);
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

TEST_F(LapBayarBeliTest, TheFiltersComposeThePaymentStatement)
{
    struct Case {
        const char *name;
        std::function<void(PaymentReportFilter &)> set;
        QStringList payments;
    };
    // The filter on a purchase also moves the warehouse: Y1 shows GD from P1, its first settled
    // purchase, but GDT once only P2 matches. The texts with quotes must stay plain values that
    // match no row; read as SQL, their OR would list payments.
    const Case cases[] = {
        // A payment without means is listed; the warehouse is that of the first settled purchase.
        {"start", [](PaymentReportFilter &) {}, {u"Y1/GD"_s, u"Y2/GDT"_s, u"Y3/GDT"_s}},
        {"suppliers not by transfer", [](PaymentReportFilter &f) { f.mutasi = u"Tidak"_s; },
         {u"Y1/GD"_s, u"Y3/GDT"_s}},
        {"Semua", [](PaymentReportFilter &f) { f.mutasi = u"Semua"_s; }, {u"Y1/GD"_s, u"Y2/GDT"_s, u"Y3/GDT"_s}},
        {"giro by its number", [](PaymentReportFilter &f) { f.jenis = u"BG"_s; f.noBukti = u"G77"_s; }, {u"Y1/GD"_s}},
        {"a giro has no proof number", [](PaymentReportFilter &f) { f.jenis = u"BG"_s; f.noBukti = u"TRF-9"_s; }, {}},
        {"return by proof number", [](PaymentReportFilter &f) { f.jenis = u"Retur"_s; f.noBukti = u"RB-1"_s; },
         {u"Y3/GDT"_s}},
        // Kind and proof number on the same means row.
        {"kind and proof of two rows", [](PaymentReportFilter &f) { f.jenis = u"Transfer"_s; f.noBukti = u"RB-1"_s; },
         {}},
        {"proof number alone, a pattern", [](PaymentReportFilter &f) { f.noBukti = u"TRF%"_s; }, {u"Y1/GD"_s}},
        {"purchase number", [](PaymentReportFilter &f) { f.document = u"P2"_s; }, {u"Y1/GDT"_s, u"Y3/GDT"_s}},
        {"supplier", [](PaymentReportFilter &f) { f.partner1 = u"S2"_s; }, {u"Y2/GDT"_s}},
        {"hostile proof number", [](PaymentReportFilter &f) { f.noBukti = u"x' OR '1'='1"_s; }, {}},
        {"hostile kind", [](PaymentReportFilter &f) { f.jenis = u"%') OR ('1'='1"_s; }, {}},
        {"hostile supplier", [](PaymentReportFilter &f) { f.partner1 = u"S1\\' OR 1=1 -- "_s; }, {}},
    };
    for (const Case &c : cases) {
        // A fresh filter for each case, so that no field set by one case reaches the next.
        PaymentReportFilter f = start();
        c.set(f);
        EXPECT_EQ(rows(trade::paymentStatement(supplierPaymentReport(), f, u"NoBayarB"_s),
                       {u"NoBayarB"_s, u"KodeGD"_s}),
                  c.payments)
            << c.name;
    }
}

TEST_F(LapBayarBeliTest, ARateOfZeroCountsAsOneAndPurchasesShowBesideAMeansRow)
{
    const auto &side = supplierPaymentReport();
    PaymentReportFilter f = start();
    // The giro of 200 has the rate 0. Multiplied as stored it would come out as 0; counted at the
    // rate 1 it stays 200. The same holds below for the 300 settled on P2.
    EXPECT_EQ(rows(trade::meansStatement(side, f), {u"KodeByr"_s, u"NilaiRp"_s}, u"Y1"_s),
              (QStringList{u"Transfer/600"_s, u"BG/200"_s}));
    EXPECT_EQ(rows(trade::settledStatement(side, f), {u"NoBeli"_s, u"NilaiRp"_s}, u"Y1"_s),
              (QStringList{u"P1/500"_s, u"P2/300"_s}));
    // No means row: no settled purchases.
    EXPECT_EQ(rows(trade::settledStatement(side, f), {u"NoBeli"_s}, u"Y2"_s), QStringList{});
    // The detail filter on a kind the payment lacks empties both lists.
    f.filterDetail = true;
    // Y1 was paid by transfer and giro only. Its settled purchases go as well, because they are
    // listed only beside a means row that passes the filter.
    f.jenis = u"Retur"_s;
    EXPECT_EQ(rows(trade::meansStatement(side, f), {u"KodeByr"_s}, u"Y1"_s), QStringList{});
    EXPECT_EQ(rows(trade::settledStatement(side, f), {u"NoBeli"_s}, u"Y1"_s), QStringList{});
    // The detail filter on the purchase number keeps that purchase's line.
    f.jenis.clear();
    // The kind has to be empty by now: with "Retur" still set, Y1 would have no means row left and
    // P2 would not be listed either.
    f.document = u"P2"_s;
    EXPECT_EQ(rows(trade::settledStatement(side, f), {u"NoBeli"_s}, u"Y1"_s), QStringList{u"P2"_s});
}

TEST_F(LapBayarBeliTest, BlueRowsFollowTheFilledFields)
{
    struct Case {
        const char *name;
        QString kind, proof, rowKind, rowNoBukti, rowNoBG;
        bool marked;
    };
    // A row is marked only when both a kind and a proof are typed. An empty proof does not match a
    // row whose own proof is empty. The giro row is marked by its NoBG although the kind typed is
    // "Transfer", whereas a "Retur" row with the right proof stays unmarked under that kind.
    const Case cases[] = {
        {"kind and proof", u"Retur"_s, u"RB-1"_s, u"Retur"_s, u"RB-1"_s, {}, true},
        {"giro by its number", u"Transfer"_s, u"G77"_s, u"BG"_s, {}, u"G77"_s, true},
        {"another kind", u"Transfer"_s, u"RB-1"_s, u"Retur"_s, u"RB-1"_s, {}, false},
        {"no proof typed", u"Retur"_s, {}, u"Retur"_s, {}, {}, false},
        {"no kind typed", {}, u"RB-1"_s, u"Retur"_s, u"RB-1"_s, {}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(meansRowMarked(c.kind, c.proof, c.rowKind, c.rowNoBukti, c.rowNoBG), c.marked) << c.name;
    // The number is compared without regard to case, and an empty one marks nothing.
    EXPECT_TRUE(settledLineMarked(u"BT"_s, u"p2"_s, u"BT"_s, u"P2"_s));
    EXPECT_FALSE(settledLineMarked(u"BT"_s, QString(), u"BT"_s, u"P2"_s));
    EXPECT_FALSE(settledLineMarked(u"BT"_s, u"P2"_s, u"BT"_s, u"P1"_s));
}

TEST_F(LapBayarBeliTest, TheFormListsMarksPrintsExportsAndRefusesAnEmptyPeriodUnderTheLock)
{
    auto &f = open<TFBrowsePembayaranPembelian>();
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(KetNilai ORDER BY setupall_id) FROM tm_setupall"
                    " WHERE setupall_id IN (826, 827)"_s),
              u"LapPembayaranPembelianNota.rtm,LapPembayaranPembelianBayar.rtm"_s);
    // This default hides Y2 in the lists below, since its supplier S2 is a branch-transfer one.
    EXPECT_EQ(f.dbMutasi->currentText(), u"Tidak"_s);
    EXPECT_EQ(f.dbTrans2->text(), u"BT"_s);
    EXPECT_FALSE(f.dbTrans2->isEnabled());
    // isVisibleTo asks whether the box would show if the form did, so the answer does not depend
    // on the form being on screen.
    EXPECT_FALSE(f.dbKodeGD->isVisibleTo(&f));

    // The kind "Cash" empties the proof number.
    f.dbNoBukti->setText(u"TRF-9"_s);
    f.dbJenis->setEditText(u"Cash"_s);
    EXPECT_TRUE(f.dbNoBukti->text().isEmpty());

    // The period holds the three payments and satisfies the lock. The kind is emptied again as
    // well, because no seeded means row is "Cash".
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    f.dbJenis->setEditText(QString());
    press(Qt::Key_F3);
    ASSERT_EQ(f.QMaster.recordCount(), 2); // the suppliers not by transfer
    // Both counts belong to Y1, the first payment: purchases P1 and P2, means transfer and giro.
    // Y3 would give one of each.
    EXPECT_EQ(f.QScrBayar.recordCount(), 2);
    EXPECT_EQ(f.QDetail.recordCount(), 2);

    // "Filter (Detail)" with a purchase number: that purchase's line, in blue.
    f.dbDocument->setText(u"P2"_s);
    f.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    ASSERT_EQ(f.QScrBayar.recordCount(), 1);
    ui::DatasetModel *settled = f.dbgScrBayar->model();
    // The colour is read from the grid's model, the same value the grid paints with, at the only
    // line left, P2 of Y1.
    EXPECT_EQ(settled->data(settled->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // The detail filter is taken off and the list displayed again, so that the print below covers
    // the complete payments.
    f.dbDocument->clear();
    f.dbFilter->setChecked(false);
    press(Qt::Key_F3);

    {
        // The recorder lives only in this block and collects the print jobs started inside it.
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList payments;
        QString total;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                payments << band->text(u"NoBayarB"_s);
            // The total is 600 + 200 for Y1 and 100 for Y3, which makes 900,00. Without the rate
            // rule it would be 700,00.
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
                total = band->text(u"GrandTotal"_s);
        }
        EXPECT_EQ(payments, (QStringList{u"Y1"_s, u"Y3"_s}));
        // The giro at rate 0 counts its 200.
        EXPECT_EQ(total, u"900,00"_s);
    }

    // A right click: "Cetak Rincian Nota?" Yes gives the payments with their purchases.
    answerYes();
    // Both answers are given before the signal because the questions come up while it is being
    // handled. They are used in order: the first for the purchases, the second for the dates.
    answerYes(); // the date order of the workbook
    emit f.btnBayar->customContextMenuRequested({});
    ASSERT_EQ(openedFiles().size(), 1);
    EXPECT_TRUE(messageTexts().contains(u"Cetak Rincian Nota?"_s)) << messageTexts().join(u'|').toStdString();
    {
        // The cells are gathered into one flat list, so the check does not depend on where the
        // layout puts a value.
        const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
        QStringList cells;
        for (int r = sheet.firstRow; r <= sheet.lastRow(); ++r)
            for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
                cells << sheet.cell(r, c).value.toString();
        for (const QString &expected : {u"Y1"_s, u"P1"_s, u"P2"_s, u"Y3"_s})
            EXPECT_TRUE(cells.contains(expected)) << expected.toStdString();
        // The proof number belongs to a means row. Its absence shows that the variant with the
        // purchases was written, not the one with the means.
        EXPECT_FALSE(cells.contains(u"TRF-9"_s));
    }

    // Under the lock an empty date is a year before the lock.
    clearMessages();
    // Only the first date is emptied; the second stays at 31 March, and that is enough for the
    // refusal.
    f.dtAwal->clear();
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts(),
              QStringList{u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s});
}

} // namespace
