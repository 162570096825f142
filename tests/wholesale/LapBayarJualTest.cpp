// The customer payment report: the payment statement under a table of
// filters (first settled invoice, payment kind, cancellation), the export
// pairing invoice lines with means rows by line number, and the form's
// display, print and year lock.

#include "wholesale/LapBayarJual.h"
#include "wholesale/ListBayarJ.h"
#include "wholesale/ListJualGrosir.h"
#include "masterdata/ListCustomer.h"

#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;
using namespace trade;

namespace {

// Runs the payment report against a small set of rows in the branch database, then compares what
// comes back with figures that can be worked out by hand. The statement and export tests skip the
// form: they build a filter, let rows() execute the composed SQL and compare joined cells. The
// other two tests open the form and drive it through buttons, keys and dialogs. They all rest on
// the rows of prepareBranch() and the fields set in SetUp(), so a changed date, amount or division
// there shifts expectations in several tests.
class LapBayarJualTest : public testsupport::MasterFormTest {
protected:
    LapBayarJualTest() : MasterFormTest(u"wlapbayar"_s) {}

    void prepareBranch() override
    {
        // The rows are chosen to tell rules apart. B1 settles two invoices of different division
        // and warehouse (500 + 300) with two means (600 + 200), B2 has an ExRate of 0, and B3 is
        // cancelled. J3 is settled by both B2 and B3, so only the cancellation separates those two
        // in many cases.
        branch->exec(
            u"DELETE FROM tr_bayarjual_d; DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m;"
            "DELETE FROM tr_jual_d; DELETE FROM tr_jual_m; DELETE FROM tm_customer;"
            "INSERT INTO tm_customer (KodeCust, NamaCust, CustomerMutasi) VALUES ('C1', 'Toko Satu', 'Tidak'),"
            " ('C2', 'Toko Dua', 'Ya');"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, Nilai, DivisiJual) VALUES"
            " ('JT', 'J1', '2026-03-01', 'C1', 500, 'D1'), ('JT', 'J2', '2026-03-05', 'C1', 300, 'D2'),"
            " ('JT', 'J3', '2026-03-02', 'C2', 200, 'D2');"
            "INSERT INTO tr_jual_d (TransJual, NoJual, ItemJual, KodeBrg, KodeGd) VALUES ('JT', 'J1', 1, 'A', 'GD'),"
            " ('JT', 'J2', 1, 'A', 'GDT'), ('JT', 'J3', 1, 'A', 'GDT');"
            "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan, TglBatal) VALUES"
            " ('B1', '2026-03-10 09:00:00', 'C1', 'dua nota', NULL), ('B2', '2026-03-11', 'C2', NULL, NULL),"
            " ('B3', '2026-03-12', 'C2', 'batal', '2026-03-13');"
            "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai, ExRate) VALUES"
            " ('B1', 1, 'JT', 'J1', 500, 1), ('B1', 2, 'JT', 'J2', 300, 1), ('B2', 1, 'JT', 'J3', 200, 0),"
            " ('B3', 1, 'JT', 'J3', 100, 1);"
            "INSERT INTO tr_bayarjual_d (NoBayarJ, ItemDBayarJ, KodeByr, Bank, Nilai) VALUES"
            " ('B1', 1, 'TN', NULL, 600), ('B1', 2, 'BG', 'BCA', 200), ('B2', 1, 'TN', NULL, 200),"
            " ('B3', 1, 'BG', 'BNI', 100)"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        fields().TglKerja = QDate(2026, 3, 15);
        // With "Y" the year lock is on for the whole fixture; the March 2026 periods pass it and
        // the empty date at the end of the form test does not.
        fields().Pajak = u"Y"_s;
        fields().NamaCabangPendek = u"QDZ"_s;
    }

    QStringList rows(const output::ReportConditions &s, const QStringList &columns)
    {
        // Runs the statement the way a caller has to: the SQL holds placeholders, so the
        // conditions bind their values before the query opens. A NULL cell comes out as an empty
        // string, which is why an expected row can end in a bare slash.
        db::Query q(*branch, s.sql);
        s.bindTo(q);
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

TEST_F(LapBayarJualTest, TheFiltersComposeThePaymentStatement)
{
    // Each case names only what it changes in a default filter. The expected cells are payment,
    // first settled invoice, its division and the age in days, so B1/J1/D1/9 is a payment of 10
    // March for an invoice of 1 March.
    struct Case {
        const char *name;
        std::function<void(CustomerPaymentFilter &)> set;
        QStringList payments;
    };
    // Some results hang on one detail. A document filter changes which invoice stands for the
    // payment: with J2, B1 shows D2 and 5 days (5 to 10 March). A first date alone means that day,
    // B1's 09:00 included, while a second date or number alone sets no condition. Fostra leaves B1
    // out although its second invoice lies in GDT. The values with quotes must be compared as
    // plain text and so match no payment.
    const Case cases[] = {
        // The first settled invoice gives date, division and age; active payments only at start.
        {"start", [](CustomerPaymentFilter &) {}, {u"B1/J1/D1/9"_s, u"B2/J3/D2/9"_s}},
        {"cancelled", [](CustomerPaymentFilter &f) { f.batal = Qt::Checked; }, {u"B3/J3/D2/10"_s}},
        {"both", [](CustomerPaymentFilter &f) { f.batal = Qt::PartiallyChecked; },
         {u"B1/J1/D1/9"_s, u"B2/J3/D2/9"_s, u"B3/J3/D2/10"_s}},
        // The second invoice's division does not list the payment.
        {"division of the second invoice", [](CustomerPaymentFilter &f) { f.divisi = u"D2"_s; }, {u"B2/J3/D2/9"_s}},
        {"invoice number", [](CustomerPaymentFilter &f) { f.document = u"J2"_s; }, {u"B1/J2/D2/5"_s}},
        {"payment kind", [](CustomerPaymentFilter &f) { f.jenis = u"BG"_s; }, {u"B1/J1/D1/9"_s}},
        {"first date alone", [](CustomerPaymentFilter &f) { f.tgl1 = QDate(2026, 3, 10); }, {u"B1/J1/D1/9"_s}},
        {"second date alone",
         [](CustomerPaymentFilter &f) { f.tgl2 = QDate(2026, 3, 10); }, {u"B1/J1/D1/9"_s, u"B2/J3/D2/9"_s}},
        {"numbers", [](CustomerPaymentFilter &f) { f.nomer1 = u"B2"_s; f.nomer2 = u"B3"_s; }, {u"B2/J3/D2/9"_s}},
        {"second number alone", [](CustomerPaymentFilter &f) { f.nomer2 = u"B1"_s; },
         {u"B1/J1/D1/9"_s, u"B2/J3/D2/9"_s}},
        {"customer", [](CustomerPaymentFilter &f) { f.partner1 = u"C2"_s; }, {u"B2/J3/D2/9"_s}},
        {"transfer customers", [](CustomerPaymentFilter &f) { f.mutasi = u"Ya"_s; }, {u"B2/J3/D2/9"_s}},
        {"Semua", [](CustomerPaymentFilter &f) { f.mutasi = u"Semua"_s; }, {u"B1/J1/D1/9"_s, u"B2/J3/D2/9"_s}},
        {"warehouse Fostra", [](CustomerPaymentFilter &f) { f.gudang = u"Fostra"_s; }, {u"B2/J3/D2/9"_s}},
        {"hostile invoice number", [](CustomerPaymentFilter &f) { f.document = u"J1' OR '1'='1"_s; }, {}},
        {"hostile kind", [](CustomerPaymentFilter &f) { f.jenis = u"%') OR ('1'='1"_s; }, {}},
    };
    for (const Case &c : cases) {
        // A fresh filter for each case keeps one case's conditions out of the next.
        CustomerPaymentFilter f;
        c.set(f);
        EXPECT_EQ(rows(customerPaymentStatement(f, u"NoBayarJ"_s), {u"NoBayarJ"_s, u"NoJual"_s, u"DivisiJual"_s,
                                                                      u"UmurBayar"_s}),
                  c.payments)
            << c.name;
    }
}

TEST_F(LapBayarJualTest, TheExportPairsInvoiceLinesWithMeansByLineNumber)
{
    CustomerPaymentFilter f;
    const QStringList columns{u"NoBayarJ"_s, u"NoUrut"_s, u"NoJual"_s, u"KodeByr"_s, u"Bank"_s};
    // Cancelled payments are exported too.
    EXPECT_EQ(rows(paymentExportStatement(f), columns),
              (QStringList{u"B1/1/J1/TN/"_s, u"B1/2/J2/BG/BCA"_s, u"B2/1/J3/TN/"_s, u"B3/1/J3/BG/BNI"_s}));
    f.partner1 = u"C1"_s;
    // Here the kind picks single lines, not whole payments: B1's first line was paid with TN and
    // drops out, though the payment statement would list B1 for the same kind.
    f.jenis = u"BG"_s;
    EXPECT_EQ(rows(paymentExportStatement(f), columns), QStringList{u"B1/2/J2/BG/BCA"_s});
    // With one means row, the second invoice line has no kind and no bank.
    branch->exec(u"DELETE FROM tr_bayarjual_d WHERE NoBayarJ = 'B1' AND ItemDBayarJ = 2"_s);
    // The customer and kind have to be reset first, because the kind BG would hide the very line
    // that has lost its means row.
    f = {};
    f.nomer1 = u"B1"_s;
    EXPECT_EQ(rows(paymentExportStatement(f), columns), (QStringList{u"B1/1/J1/TN/"_s, u"B1/2/J2//"_s}));
}

// "..." beside the number, the customer and the invoice opens the side's
// list of payments, customers and invoices; the row chosen fills the box.
TEST_F(LapBayarJualTest, ThePickButtonsFillTheBoxesFromTheSidesLists)
{
    auto &f = open<TFBrowseBayarJual>();
    // Builds the answer to a list dialog: find the row, then choose it by the list's own
    // double-click handler. Field and value are captured by copy, since the returned function runs
    // after this call has ended.
    const auto chooseRow = [](const QString &field, const QString &value) {
        return [field, value](QDialog &d) {
            auto &list = dynamic_cast<masterdata::ListTemplate &>(d);
            EXPECT_TRUE(list.shownRows().locate(field, value)) << field.toStdString();
            list.GridlistDblClick();
            return int(QDialog::Accepted);
        };
    };
    // The answer is registered before the click that opens the dialog. The cast checks that the
    // button opened the list of payments and not another list built on the same template.
    answerDialog([&](QDialog &d) {
        EXPECT_NE(dynamic_cast<TFlistBayarJ *>(&d), nullptr);
        return chooseRow(u"NoBayarJ"_s, u"B2"_s)(d);
    });
    click(u"dbNomer1Btn"_s);
    EXPECT_EQ(f.dbNomer1->text(), u"B2"_s);

    answerDialog([&](QDialog &d) {
        EXPECT_NE(dynamic_cast<masterdata::TFlistCustomer *>(&d), nullptr);
        return chooseRow(u"KodeCust"_s, u"C2"_s)(d);
    });
    click(u"dbCustomer2Btn"_s);
    EXPECT_EQ(f.dbPartner2->text(), u"C2"_s);

    answerDialog([&](QDialog &d) {
        auto &list = dynamic_cast<TFlistJualGrosir &>(d);
        // Set before the row is looked up, because locate() searches only the rows the list shows
        // at that moment.
        list.rbSemua->setChecked(true);
        return chooseRow(u"NoJual"_s, u"J3"_s)(d);
    });
    click(u"dbNojualBtn"_s);
    EXPECT_EQ(f.dbDocument->text(), u"J3"_s);
}

TEST_F(LapBayarJualTest, TheFormListsPrintsAndRefusesAnEmptyPeriodUnderTheLock)
{
    auto &f = open<TFBrowseBayarJual>();
    EXPECT_TRUE(f.dbKodeGD->isVisibleTo(&f));
    EXPECT_FALSE(f.dbTrans2->isEnabled());
    f.dtAwal->setValue(QDate(2026, 3, 1));
    f.dtAkhir->setValue(QDate(2026, 3, 31));
    f.dbJenis->addItem(u"TN"_s, u"TN"_s);
    f.dbJenis->setCurrentIndex(f.dbJenis->count() - 1);
    press(Qt::Key_F3);
    // Both B1 and B2 hold a TN row, so the kind keeps both payments. The counts below belong to
    // B1, the current record: two invoices, and two means of which only one is TN.
    ASSERT_EQ(f.QMaster.recordCount(), 2);
    // Without "Filter (Detail)" the means grid shows every row of the payment.
    EXPECT_EQ(f.QScrBayar.recordCount(), 2);
    EXPECT_EQ(f.QDetail.recordCount(), 2);
    f.dbFilter->setChecked(true);
    press(Qt::Key_F3);
    EXPECT_EQ(f.QDetail.recordCount(), 1);
    f.dbFilter->setChecked(false);
    // Without this reset and the new listing, the kind would still be in force when the report
    // prints.
    f.dbJenis->setCurrentIndex(0);
    press(Qt::Key_F3);

    {
        report::OutputRecorder recorder;
        press(Qt::Key_F8);
        // Stops the test when nothing was printed, as back() on an empty list is undefined; the
        // form's messages are added to explain why.
        ASSERT_EQ(recorder.jobs().size(), size_t(1)) << messageTexts().join(u'|').toStdString();
        QStringList payments, invoices;
        QString total;
        for (const report::Page &page : recorder.jobs().back().document.pages) {
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Detail))
                payments << band->text(u"NoBayarJ"_s);
            // Sub-detail bands without an invoice number are skipped, so they add no blank entries
            // to the list.
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::SubDetail))
                if (!band->text(u"NoJual"_s).isEmpty())
                    invoices << band->text(u"NoJual"_s);
            for (const report::PlacedBand *band : page.bandsOf(report::BandKind::Summary))
                total = band->text(u"GrandTotal"_s);
        }
        EXPECT_EQ(payments, (QStringList{u"B1"_s, u"B2"_s}));
        EXPECT_EQ(invoices, (QStringList{u"J1"_s, u"J2"_s, u"J3"_s}));
        // B1's 800 and B2's 200. The ExRate of 0 does not take B2 out of the total, and the
        // cancelled B3 adds nothing.
        EXPECT_EQ(total, u"1.000,00"_s);
    }

    // Two title clicks on a column: descending; another column keeps descending.
    f.titleClicked(u"NoBayarJ"_s);
    EXPECT_EQ(f.QMaster.field(u"NoBayarJ"_s).asString(), u"B2"_s);
    // B2 was paid a day after B1, so B2 on top means the new column also sorts descending;
    // ascending would bring B1 up.
    f.titleClicked(u"TglBayarJ"_s);
    EXPECT_EQ(f.QMaster.field(u"NoBayarJ"_s).asString(), u"B2"_s);

    // Under the lock an empty date is a year before the lock.
    f.dtAwal->clear();
    press(Qt::Key_F3);
    // Comparing the whole list also shows that no step before this one raised a message.
    EXPECT_EQ(messageTexts(),
              QStringList{u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s});
}

} // namespace
