/*
 * Drives the general ledger form through its F8 key and checks the figures that come out. Each
 * test fills in period, account range and user through openLedger, presses the key, and then reads
 * the recorded print, the form's data set or its messages. The expected amounts rest on the
 * fixture's chart of 2026 and the journals saved in SetUp, so a change to either shifts the
 * figures in several tests.
 */
#include "LedgerFixture.h"

#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"
#include "statements/RekapBukuBesar.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ledgertest::bandTexts;
using ledgertest::LedgerTest;
using ledgertest::printed;
using statements::TFPrintRekapBukuBesar;

class GeneralLedgerTest : public LedgerTest {
protected:
    // Takes 111001 from its opening 1.000 through 100 in January and 300 - 50 + 20 in February to
    // 1.370. J02 and J03 share 10 February, which gives that account two journals to sum on one
    // day, and 610001 gets no line at all.
    void SetUp() override
    {
        // The base comes first because journal() saves into the inherited branch. A failed save is
        // a fatal failure, and googletest then skips the test body.
        LedgerTest::SetUp();
        journal(QDate(2026, 1, 5), u"J01"_s, u"budi"_s, {{"111001", 100, 0}, {"410001", 0, 100}});
        journal(QDate(2026, 2, 10), u"J02"_s, u"budi"_s, {{"111001", 300, 0}, {"410001", 0, 300}});
        journal(QDate(2026, 2, 10), u"J03"_s, u"sari"_s, {{"111002", 50, 0}, {"111001", 0, 50}});
        journal(QDate(2026, 2, 11), u"J04"_s, u"sari"_s, {{"111001", 20, 0}, {"210001", 0, 20}});
    }

    // Selects by the data behind each entry, not by its visible text. For a value the box does not
    // hold, findData gives -1 and setCurrentIndex(-1) leaves nothing selected. The form is
    // returned so that a test can read its print data set after F8.
    TFPrintRekapBukuBesar &openLedger(const QDate &from, const QDate &to, const QString &perk1, const QString &perk2,
                                      const QString &user = {})
    {
        auto &form = open<TFPrintRekapBukuBesar>();
        form.dtAwal->setValue(from);
        form.dtAkhir->setValue(to);
        form.dbPerk1->setCurrentIndex(form.dbPerk1->findData(perk1));
        form.dbPerk2->setCurrentIndex(form.dbPerk2->findData(perk2));
        form.dbUser->setCurrentIndex(form.dbUser->findData(user));
        return form;
    }

    report::OutputRecorder recorder;
};

TEST_F(GeneralLedgerTest, PrintsADayLinePerAccountAndDayFromTheOpeningBalance)
{
    struct Case {
        const char *name;
        QDate from;
        QString user;
        QStringList heads;  // opening label and balance of each account's page
        QStringList days;   // day, debit, credit, balance
        QStringList totals; // "Jumlah..." of each account
    };
    // The lists follow the accounts in code order: 111001, 111002, 210001, 410001, 610001. From 1
    // February, 111001 opens at 1.000 + 100 = 1.100, the 10th adds 300 - 50 for 1.350, and the
    // 11th adds 20 for 1.370. 210001 and 410001 are credit accounts, so credits raise them: 200 +
    // 20 = 220 and 100 + 300 = 400. An account without movement still prints one detail line that
    // holds just its balance.
    const Case cases[] = {
        {"February: January's journal opens it, two journals of one day summed, wages without movement",
         QDate(2026, 2, 1), {},
         {u"Saldo Awal...|1.100,00"_s, u"Saldo Awal...|0,00"_s, u"Saldo Awal...|200,00"_s,
          u"Saldo Awal...|100,00"_s, u"Saldo Awal...|0,00"_s},
         {u"10/02/2026|300,00|50,00|1.350,00"_s, u"11/02/2026|20,00|0,00|1.370,00"_s,
          u"10/02/2026|50,00|0,00|50,00"_s, u"11/02/2026|0,00|20,00|220,00"_s,
          u"10/02/2026|0,00|300,00|400,00"_s, u"|||0,00"_s},
         {u"320,00|50,00"_s, u"50,00|0,00"_s, u"0,00|20,00"_s, u"0,00|300,00"_s, u"0,00|0,00"_s}},
        {"from the first of January the chart's opening balance", QDate(2026, 1, 1), {},
         {u"Saldo Awal...|1.000,00"_s, u"Saldo Awal...|0,00"_s, u"Saldo Awal...|200,00"_s,
          u"Saldo Awal...|0,00"_s, u"Saldo Awal...|0,00"_s},
         {u"05/01/2026|100,00|0,00|1.100,00"_s, u"10/02/2026|300,00|50,00|1.350,00"_s,
          u"11/02/2026|20,00|0,00|1.370,00"_s, u"10/02/2026|50,00|0,00|50,00"_s,
          u"11/02/2026|0,00|20,00|220,00"_s, u"05/01/2026|0,00|100,00|100,00"_s,
          u"10/02/2026|0,00|300,00|400,00"_s, u"|||0,00"_s},
         {u"420,00|50,00"_s, u"50,00|0,00"_s, u"0,00|20,00"_s, u"0,00|400,00"_s, u"0,00|0,00"_s}},
        {"the login counts the lines its user wrote, the opening balances stay whole", QDate(2026, 2, 1),
         u"budi"_s,
         {u"Saldo Awal...|1.100,00"_s, u"Saldo Awal...|0,00"_s, u"Saldo Awal...|200,00"_s,
          u"Saldo Awal...|100,00"_s, u"Saldo Awal...|0,00"_s},
         {u"10/02/2026|300,00|0,00|1.400,00"_s, u"|||0,00"_s, u"|||200,00"_s,
          u"10/02/2026|0,00|300,00|400,00"_s, u"|||0,00"_s},
         {u"300,00|0,00"_s, u"0,00|0,00"_s, u"0,00|0,00"_s, u"0,00|300,00"_s, u"0,00|0,00"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openLedger(c.from, QDate(2026, 2, 28), u"111001"_s, u"610001"_s, c.user);
        press(Qt::Key_F8);
        ASSERT_FALSE(recorder.jobs().empty()) << messageTexts().join(u'|').toStdString();
        const report::OutputJob &job = recorder.jobs().back();
        EXPECT_EQ(printed(job.document, report::BandKind::PageHeader, {u"vLblSaldoAwal"_s, u"vSAkhir"_s}), c.heads);
        EXPECT_EQ(printed(job.document, report::BandKind::PageHeader, {u"vHal"_s}), QStringList(5, u"Hal.  1"_s));
        EXPECT_EQ(printed(job.document, report::BandKind::Detail, {u"Tanggal"_s, u"Debet"_s, u"Kredit"_s, u"vSaldo"_s}),
                  c.days);
        EXPECT_EQ(printed(job.document, report::BandKind::GroupFooter, {u"vTdebet"_s, u"vTkredit"_s}), c.totals);
        // The place and the name come from the mKonfigurasi row. 28 February is both the fixture's
        // today and the end of the period, so this check does not tell the two apart.
        EXPECT_EQ(printed(job.document, report::BandKind::Summary, {u"KotaTdtgn"_s, u"NamaTdtgn"_s}),
                  QStringList{u"Semarang, 28-Februari-2026|Budi"_s});
        recorder.clear();
    }
}

TEST_F(GeneralLedgerTest, ADayLineTakesItsNumberAndDescriptionFromTheDaysFirstLineInNumberOrder)
{
    // J00 sorts before J02 and J03 of the same day, and books the cash on its
    // second line.
    journal(QDate(2026, 2, 10), u"J00"_s, u"tono"_s, {{"210001", 5, 0}, {"111001", 0, 5}});
    auto &form = openLedger(QDate(2026, 2, 1), QDate(2026, 2, 28), u"111001"_s, u"111001"_s);
    press(Qt::Key_F8);
    ASSERT_FALSE(recorder.jobs().empty()) << messageTexts().join(u'|').toStdString();
    QStringList days;
    // On the 10th the debit is J02's 300 and the credit is 5 from J00 plus 50 from J03, while
    // number, row_id and description come from J00 alone. These fields are read from the data set,
    // so the amounts are unformatted: 300, not 300,00.
    for (form.print.first(); !form.print.eof(); form.print.next())
        days << QStringList{form.print.field(u"tanggal"_s).asDate().toString(u"dd/MM"_s),
                            form.print.field(u"no_bukti"_s).asString(), form.print.field(u"row_id"_s).asString(),
                            form.print.field(u"keterangan"_s).asString(), form.print.field(u"debet"_s).asString(),
                            form.print.field(u"kredit"_s).asString()}
                    .join(u'|');
    EXPECT_EQ(days, (QStringList{u"10/02|J00|2|uji J00|300|55"_s, u"11/02|J04|1|uji J04|20|0"_s}));
}

// B00 to B59 run from 1 March to 29 April, inside the period. Each debits the bank 10 against 3 +
// 7 on two other accounts, so that the journal balances.
TEST_F(GeneralLedgerTest, AnAccountOverSeveralPagesCarriesItsFiguresAndNumbersItsOwnPages)
{
    // Sixty days of the bank, more than a page holds.
    for (int day = 0; day < 60; ++day)
        journal(QDate(2026, 3, 1).addDays(day), u"B%1"_s.arg(day, 2, 10, QChar(u'0')), u"sari"_s,
                {{"111002", 10, 0}, {"410001", 0, 3}, {"210001", 0, 7}});
    openLedger(QDate(2026, 3, 1), QDate(2026, 4, 30), u"111001"_s, u"111002"_s);
    press(Qt::Key_F8);
    ASSERT_FALSE(recorder.jobs().empty()) << messageTexts().join(u'|').toStdString();
    const report::Document &doc = recorder.jobs().back().document;
    // One page for the cash and two for the bank. The checks below index pages 1 and 2, so a
    // smaller count has to end the test here.
    ASSERT_EQ(doc.pages.size(), 3u);
    const QStringList heading{u"vHal"_s, u"vLblSaldoAwal"_s, u"vSaDebet"_s, u"vSaKredit"_s, u"vSAkhir"_s};
    const QStringList carried{u"lblDipindahkan"_s, u"vTdebetp"_s, u"vTkreditp"_s};
    // The cash: one page of its own, its opening balance, nothing carried.
    EXPECT_EQ(bandTexts(doc.pages[0], report::BandKind::PageHeader, heading),
              QStringList{u"Hal.  1|Saldo Awal...|||1.370,00"_s});
    EXPECT_EQ(bandTexts(doc.pages[0], report::BandKind::PageFooter, carried), QStringList{u"||"_s});
    // The bank: its pages numbered from 1, the first page's sums carried to the second.
    const int first = int(doc.pages[1].bandsOf(report::BandKind::Detail).size());
    ASSERT_GT(first, 0);
    ASSERT_LT(first, 60);
    // The number of lines that fit on a page is taken from the print. With 40 lines, for instance,
    // 400,00 would be carried and the next page would open at 50 + 400 = 450,00.
    const QString sum = report::formatValue(QVariant::fromValue(testsupport::rp(first * 10)), u"#,##0.00"_s);
    EXPECT_EQ(bandTexts(doc.pages[1], report::BandKind::PageHeader, heading),
              QStringList{u"Hal.  1|Saldo Awal...|||50,00"_s});
    EXPECT_EQ(bandTexts(doc.pages[1], report::BandKind::PageFooter, carried),
              QStringList{u"Dipindahkan ...|"_s + sum + u"|0,00"_s});
    const QString balance = report::formatValue(QVariant::fromValue(testsupport::rp(50 + first * 10)), u"#,##0.00"_s);
    EXPECT_EQ(bandTexts(doc.pages[2], report::BandKind::PageHeader, heading),
              QStringList{u"Hal.  2|Pemindahan...|"_s + sum + u"|0,00|"_s + balance});
    EXPECT_EQ(bandTexts(doc.pages[2], report::BandKind::PageFooter, carried), QStringList{u"||"_s});
    // The account's total covers both of its pages, 60 x 10 = 600, and the last balance adds the
    // opening 50 to that.
    EXPECT_EQ(bandTexts(doc.pages[2], report::BandKind::GroupFooter, {u"vTdebet"_s, u"vTkredit"_s}),
              QStringList{u"600,00|0,00"_s});
    EXPECT_EQ(bandTexts(doc.pages[2], report::BandKind::Detail, {u"vSaldo"_s}).last(), u"650,00"_s);
}

TEST_F(GeneralLedgerTest, RefusesAnIncompleteOrCrossedRangeWithAMessage)
{
    struct Case {
        const char *name;
        QString perk1, perk2;
        QDate from, to;
        QString message;
    };
    // Each case breaks one rule and keeps the others, so its message has one cause: the reversed
    // dates, for example, lie in the same year. 2027 passes the order and year checks, but the
    // fixture's chart has rows for 2026 only.
    const Case cases[] = {
        {"no first code", {}, u"610001"_s, QDate(2026, 2, 1), QDate(2026, 2, 28), u"Kode Perkiraan belum dipilih ..!"_s},
        {"codes reversed", u"610001"_s, u"111001"_s, QDate(2026, 2, 1), QDate(2026, 2, 28),
         u"Kode Perkiraan awal lebih besar dari Kode Perkiraan akhir ..!"_s},
        {"dates reversed", u"111001"_s, u"610001"_s, QDate(2026, 2, 28), QDate(2026, 2, 1), u"Tgl Awal <= Tgl Akhir"_s},
        {"across two years", u"111001"_s, u"610001"_s, QDate(2025, 12, 1), QDate(2026, 2, 28),
         u"Tanggal Awal dan Tanggal Akhir harus dalam satu tahun ..!"_s},
        {"a year without a chart", u"111001"_s, u"610001"_s, QDate(2027, 2, 1), QDate(2027, 2, 28),
         u"Tidak ada data ..!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages would otherwise pile up over the cases, and each case expects exactly one.
        clearMessages();
        openLedger(c.from, c.to, c.perk1, c.perk2);
        press(Qt::Key_F8);
        EXPECT_TRUE(recorder.jobs().empty());
        EXPECT_EQ(messageTexts(), QStringList{c.message});
    }
}

} // namespace
