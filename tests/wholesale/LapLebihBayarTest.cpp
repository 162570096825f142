// The over-payment reports: which invoices and purchases are listed (a
// difference of more than 1, returns not counted), the title-click order
// (S, R, D), and the sales screen's export.

#include "wholesale/LapLebihBayar.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/Statements.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wholesale;

namespace {

// Checks the over-payment reports at three levels: the sales and purchase statements, the ORDER BY
// text that title clicks produce, and the sales screen with its detail rows and export. The seeded
// payments lie on both sides of the limit, so a wrong comparison changes the list. listed() joins
// a side's master statement with an order clause, the same two pieces that the first two tests
// examine from either end. The screen test then sorts by title click and reads the exported
// workbook back.
class LapLebihBayarTest : public testsupport::MasterFormTest {
protected:
    LapLebihBayarTest() : MasterFormTest(u"wlebihbayar"_s) {}

    void prepareBranch() override
    {
        // Allocations against invoice values: J1 gets 600 + 402 = 1002 for 1000, a difference of
        // 2; J2 gets 600 + 401 = 1001, a difference of exactly 1, which is not enough; J3 gets 510
        // for 500. On the purchase side P1 gets 150 for 100 and P2 is paid exactly. J2 has the
        // earliest date, so sorting by date and by number would differ if it were listed.
        branch->exec(
            u"DELETE FROM tr_scrbayarjual; DELETE FROM tr_bayarjual_m; DELETE FROM tr_retjual_m; DELETE FROM tr_jual_m;"
            "DELETE FROM tr_scrbayarbeli; DELETE FROM tr_bayarbeli_m; DELETE FROM tr_beli_m; DELETE FROM tm_customer;"
            "DELETE FROM tm_supplier;"
            "INSERT INTO tm_customer (KodeCust, NamaCust) VALUES ('C1', 'Toko Satu');"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Alamat) VALUES ('S1', 'Pabrik', 'Jl. Pabrik');"
            "INSERT INTO tr_jual_m (TransJual, NoJual, TglJual, KodeCust, NamaCust, Nilai) VALUES"
            " ('JT', 'J1', '2026-03-02', 'C1', 'Toko Satu', 1000), ('JT', 'J2', '2026-03-01', 'C1', 'Toko Satu', 1000),"
            " ('JT', 'J3', '2026-03-03', 'C1', 'Toko Satu', 500);"
            // J3 partly returned: still listed by its allocations alone.
            "INSERT INTO tr_retjual_m (NoRetJ, TglRetJ, KodeCust, NoJual, Nilai) VALUES ('R1', '2026-03-04', 'C1', 'J3', 400);"
            "INSERT INTO tr_bayarjual_m (NoBayarJ, TglBayarJ, KodeCust, Keterangan) VALUES"
            " ('B1', '2026-03-05', 'C1', 'satu'), ('B2', '2026-03-06', 'C1', 'dua');"
            "INSERT INTO tr_scrbayarjual (NoBayarJ, ItemSBayarJ, TransJual, NoJual, Nilai) VALUES"
            " ('B1', 1, 'JT', 'J1', 600), ('B2', 1, 'JT', 'J1', 402), ('B1', 2, 'JT', 'J2', 600),"
            " ('B2', 2, 'JT', 'J2', 401), ('B1', 3, 'JT', 'J3', 510);"
            "INSERT INTO tr_beli_m (TransBeli, NoBeli, TglBeli, KodeSupp, Nilai) VALUES"
            " ('BL', 'P1', '2026-03-01', 'S1', 100), ('BL', 'P2', '2026-03-01', 'S1', 100);"
            "INSERT INTO tr_bayarbeli_m (NoBayarB, TglBayarB, KodeSupp) VALUES ('Y1', '2026-03-02', 'S1');"
            "INSERT INTO tr_scrbayarbeli (NoBayarB, ItemSBayarB, TransBeli, NoBeli, Nilai) VALUES"
            " ('Y1', 1, 'BL', 'P1', 150), ('Y1', 2, 'BL', 'P2', 100)"_s);
    }

    // The master statement carries no order of its own here; the text from next() is appended to
    // it. The order object is taken by value, so calling next() leaves the caller's object as it
    // was. Each row reads number=paid/difference, for example "J1=1002/2".
    QStringList listed(const OverpaymentSide &side, const QString &number, OverpaymentOrder order)
    {
        db::Query q(*branch, side.master + order.next());
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(number).asString() + u'=' + q.field(u"NilaiBayar"_s).asString() + u'/'
                    + q.field(u"SelisihBayar"_s).asString();
        return rows;
    }
};

TEST_F(LapLebihBayarTest, OverPaidByMoreThanOneIsListed)
{
    // J3's difference stays 10: the 400 returned on it is not added to the over-payment.
    EXPECT_EQ(listed(salesOverpayment(), u"NoJual"_s, OverpaymentOrder(u"NoJual"_s)),
              (QStringList{u"J1=1002/2"_s, u"J3=510/10"_s}));
    EXPECT_EQ(listed(purchaseOverpayment(), u"NoBeli"_s, OverpaymentOrder(u"TglBeli"_s)), QStringList{u"P1=150/50"_s});
}

TEST_F(LapLebihBayarTest, TitleClicksTurnTheOrderOfTheRepeatedColumn)
{
    // One object goes through all the steps and remembers earlier clicks, so the steps cannot be
    // reordered or run alone. The same click on NoJual gives ASC in the second step and DESC in
    // the last.
    OverpaymentOrder order(u"TglJual"_s);
    const struct {
        const char *click; // empty: reopen without a click
        const char *order;
    } steps[] = {
        {"", " ORDER BY `TglJual` ASC"},     {"NoJual", " ORDER BY `NoJual` ASC"},
        {"NoJual", " ORDER BY `NoJual` DESC"}, {"NoJual", " ORDER BY `NoJual` ASC"},
        {"TglJual", " ORDER BY `TglJual` ASC"},
        // Back on the repeated column: its alternation goes on from the current direction.
        {"NoJual", " ORDER BY `NoJual` DESC"},
    };
    for (const auto &s : steps) {
        // The click comes before next(), which is called once per step and supplies the clause for
        // that reopening.
        if (*s.click)
            order.click(QString::fromLatin1(s.click));
        EXPECT_EQ(order.next(), QString::fromLatin1(s.order)) << s.click;
    }
}

TEST_F(LapLebihBayarTest, TheScreenListsSortsAndExportsWithThePayments)
{
    auto &f = open<TFLapLebihBayarJual>();
    EXPECT_EQ(f.windowTitle(), u"Laporan Lebih Bayar Penjualan Grosir"_s);
    // J1 and J3 are listed, and J1 comes first with the earlier date. The two detail rows are its
    // payments from B1 and B2.
    ASSERT_EQ(f.QMaster.recordCount(), 2);
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J1"_s);
    EXPECT_EQ(f.QDetail.recordCount(), 2);
    // The first click sorts ascending and leaves J1 on top. Only the second, descending click is
    // recorded, and it brings J3 to the top.
    f.titleClicked(u"NoJual"_s);
    const QStringList sent = testsupport::statementsSent(dm().dbMydac, [&] { f.titleClicked(u"NoJual"_s); });
    // The first filter keeps the payment queries and the second those for J3. More than one would
    // mean that reopening the master reads the same details again.
    EXPECT_EQ(f.QMaster.field(u"NoJual"_s).asString(), u"J3"_s);
    // The first invoice's payments are read once.
    EXPECT_EQ(sent.filter(u"WHERE scr.NoJual = "_s).filter(u"J3"_s).size(), 1) << sent.join(u'\n').toStdString();

    // The answer has to be set before the click, because the question comes up while the export
    // runs.
    answerYes(); // "Apakah format tanggal excel menggunakan format Indonesia?"
    click(u"btnSummary"_s);
    ASSERT_EQ(openedFiles().size(), 1) << messageTexts().join(u'|').toStdString();
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().last()).sheet(0);
    // The cells are collected into one flat list, so the checks do not depend on the sheet's
    // layout. "dua" is the remark of payment B2, which shows that payment details are exported
    // along with the invoices.
    QStringList cells;
    for (int r = sheet.firstRow; r <= sheet.lastRow(); ++r)
        for (int c = sheet.firstColumn; c <= sheet.lastColumn(); ++c)
            cells << sheet.cell(r, c).value.toString();
    for (const QString &expected : {u"J1"_s, u"J3"_s, u"B1"_s, u"B2"_s, u"dua"_s})
        EXPECT_TRUE(cells.contains(expected)) << expected.toStdString();
}

} // namespace
