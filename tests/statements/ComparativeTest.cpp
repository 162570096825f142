/*
 * Checks the two comparative statements, the balance sheet and the expense list, which set the
 * chosen month beside the month before. The forms are opened and driven by keys as a user would,
 * and the printed document is read back. The fixture widens the branch's chart and posts three
 * journals, small enough that the expected figures can be worked out by hand. One test also runs
 * the ordinary balance sheet and the year-end closing on the same data, so that three routes to
 * the same totals must agree.
 */
#include "LedgerFixture.h"

#include "ledger/YearEnd.h"
#include "platform/db/MemTable.h"
#include "platform/report/Output.h"
#include "platform/ui/Edits.h"
#include "statements/LapKomparatif.h"
#include "statements/StatementStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using ledgertest::LedgerTest;
using ledgertest::printed;
using statements::TFLapBebanKomp;
using statements::TFLapNeracaKomp;

// The chart's class headings are "100", "200", ... as on the demo branch
// (a heading's total holds its whole class), and a vehicle stands beside
// its accumulated depreciation, kept on the credit side: assets 1.000 +
// 300 - 100 against 200 of payables and 1.000 of capital.
class ComparativeTest : public LedgerTest {
protected:
    // The base class fills the branch first and these rows join its 2026 chart. Neraca gives the
    // level: 0 for a class heading, 1 for a three-digit main account, 2 for a six-digit account
    // that carries amounts. DK gives the side, so the 100 of 120002 is stored positive on 'K' and
    // lowers its main account: 120 shows 300 - 100 = 200.
    void prepareBranch() override
    {
        LedgerTest::prepareBranch();
        branch->exec(
            u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Sub) VALUES"
            u" (2026, '120', 'Aktiva Tetap', 0, 'False', 1, 'D', ''),"
            u" (2026, '120001', 'Kendaraan', 300, 'True', 2, 'D', ''),"
            u" (2026, '120002', 'Akumulasi Penyusutan', 100, 'True', 2, 'K', ''),"
            u" (2026, '300', 'MODAL', 0, 'False', 0, 'K', ''), (2026, '310', 'Modal', 0, 'False', 1, 'K', ''),"
            u" (2026, '310001', 'Modal Disetor', 1000, 'True', 2, 'K', ''),"
            u" (2026, '320', 'Laba Ditahan', 0, 'False', 1, 'K', ''),"
            u" (2026, '320001', 'Laba Ditahan', 0, 'True', 2, 'K', ''),"
            u" (2026, '330', 'Laba Berjalan', 0, 'False', 1, 'K', ''),"
            u" (2026, '330001', 'Laba Tahun Berjalan', 0, 'True', 2, 'K', '')"_s);
    }
    // Two journals fall in March and one in April, so that the two columns of an April report
    // differ. Cash stands at 1.000 + 500 - 30 = 1.470 at the end of March and at 1.470 - 120 =
    // 1.350 at the end of April. Each journal has equal debit and credit, which the balance of
    // both sheets rests on.
    void SetUp() override
    {
        LedgerTest::SetUp();
        journal(QDate(2026, 3, 10), u"J01"_s, u"budi"_s, {{"111001", 500, 0}, {"410001", 0, 500}});
        journal(QDate(2026, 3, 20), u"J02"_s, u"budi"_s, {{"610001", 30, 0}, {"111001", 0, 30}});
        journal(QDate(2026, 4, 15), u"J03"_s, u"sari"_s, {{"610001", 120, 0}, {"111001", 0, 120}});
    }

    // Prints form F for a date, or gives nullptr when F8 produced no job, which is how a refusal
    // shows. The pointer leads into the recorder's own job list and the next call clears that
    // list, so a test must finish with one document before it prints another.
    template <class F>
    const report::Document *print(const QDate &date)
    {
        // Without clearing both, a refused print would hand back the document of the print before
        // it, and old messages would mix with the new ones.
        recorder.clear();
        clearMessages();
        auto &form = open<F>();
        form.dtAwal->setValue(date);
        press(Qt::Key_F8);
        return recorder.jobs().empty() ? nullptr : &recorder.jobs().back().document;
    }

    // Holds the printed jobs for the whole test; the documents that print() returns live in it.
    report::OutputRecorder recorder;
};

TEST_F(ComparativeTest, TheBalanceSheetPrintsTheRoutinesRowsWithTheTotalsInBold)
{
    const report::Document *doc = print<TFLapNeracaKomp>(QDate(2026, 4, 30));
    ASSERT_TRUE(doc) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    // normal: code, name, this month, last month; bold: the same of line 999
    EXPECT_EQ(printed(*doc, report::BandKind::Detail,
                      {u"Kode_perk"_s, u"Nama_perk"_s, u"JumlahBlnIni"_s, u"JumlahBlnLalu"_s, u"Kode_perkTotal"_s,
                       u"Nama_perkTotal"_s, u"JumlahBlnIniTotal"_s, u"JumlahBlnLaluTotal"_s}),
              (QStringList{u"111|Kas dan Bank|1.350,00|1.470,00||||"_s,
                           u"120|Aktiva Tetap|200,00|200,00||||"_s,
                           u"|||||TOTAL AKTIVA|1.550,00|1.670,00"_s,
                           u"200|KEWAJIBAN||||||"_s,
                           u"210|Hutang|200,00|200,00||||"_s,
                           u"310|Modal|1.000,00|1.000,00||||"_s,
                           u"320|Laba Ditahan||||||"_s,
                           u"330|Laba Berjalan||||||"_s,
                           u"320001|Laba Rugi Tahun Lalu||||||"_s,
                           u"330001|Laba Rugi Tahun Berjalan|350,00|470,00||||"_s,
                           u"|||||TOTAL PASIVA|1.550,00|1.670,00"_s}));
    // The signature line is dated with the day chosen in the form, not with the day of printing.
    EXPECT_EQ(printed(*doc, report::BandKind::Summary, {u"KotaTdtgn"_s, u"JabatanTdtgn"_s, u"NamaTdtgn"_s}),
              QStringList{u"Semarang, 30 April 2026|Direktur|Dewi"_s});
    // the chart of accounts keeps its balances
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM mperkiraan WHERE Tahun = 2026 AND IFNULL(Saldo, 0) <> 0"_s), u"0"_s);
}

TEST_F(ComparativeTest, TheExpensesOfTheMonthStandBesideThoseOfTheMonthBefore)
{
    // Unlike the balance sheet, which runs from 1 January, this report takes each month alone: 120
    // in April, 30 in March, and the difference is this month less the last, 90.
    const report::Document *doc = print<TFLapBebanKomp>(QDate(2026, 4, 30));
    ASSERT_TRUE(doc) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(printed(*doc, report::BandKind::Detail,
                      {u"Kode_perk"_s, u"Nama_perk"_s, u"JumlahBlnIni"_s, u"JumlahBlnLalu"_s, u"SelisihRp"_s}),
              (QStringList{u"610|Beban Umum|120,00|30,00|90,00"_s, u"610001|Gaji|120,00|30,00|90,00"_s,
                           u"|TOTAL BEBAN|120,00|30,00|90,00"_s}));
}

TEST_F(ComparativeTest, ThePeriodTextsOfBothReports)
{
    // One date with the text each form must print for it; the name only tells the cases apart when
    // one fails.
    struct Case {
        const char *name;
        QDate date;
        QString balance, expenses;
    };
    // The balance sheet keeps 1 January of the chosen year as the start of both ranges, while the
    // expenses start each range on the first of its month. The month before ends on its own last
    // day, whatever day was chosen: 15 April gives 31 March and 1 May gives 30 April. From January
    // it reaches back into December of the year before.
    const Case cases[] = {
        {"mid-month", QDate(2026, 4, 15),
         u"Bln Lalu Periode : 01/01/2026 s/d 31/03/2026. Bln Skrg Periode : 01/01/2026 s/d 15/04/2026"_s,
         u"Bln Lalu Periode : 01/03/2026 s/d 31/03/2026. Bln Skrg Periode : 01/04/2026 s/d 15/04/2026"_s},
        {"the first after a 30-day month", QDate(2026, 5, 1),
         u"Bln Lalu Periode : 01/01/2026 s/d 30/04/2026. Bln Skrg Periode : 01/01/2026 s/d 01/05/2026"_s,
         u"Bln Lalu Periode : 01/04/2026 s/d 30/04/2026. Bln Skrg Periode : 01/05/2026 s/d 01/05/2026"_s},
        {"January", QDate(2026, 1, 20),
         u"Bln Lalu Periode : 01/01/2026 s/d 31/12/2025. Bln Skrg Periode : 01/01/2026 s/d 20/01/2026"_s,
         u"Bln Lalu Periode : 01/12/2025 s/d 31/12/2025. Bln Skrg Periode : 01/01/2026 s/d 20/01/2026"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const report::Document *balance = print<TFLapNeracaKomp>(c.date);
        ASSERT_TRUE(balance) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(printed(*balance, report::BandKind::Title, {u"Periode"_s}), QStringList{c.balance});
        // This print clears the recorder, so the balance sheet's text has to be compared before
        // it.
        const report::Document *expenses = print<TFLapBebanKomp>(c.date);
        ASSERT_TRUE(expenses) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(printed(*expenses, report::BandKind::Title, {u"Periode"_s}), QStringList{c.expenses});
    }
}

TEST_F(ComparativeTest, AnIncomeAccountOfTheDebitSideCountsAgainstTheIncomeOnEverySheetAsInTheClosing)
{
    // A sales discount kept on the debit side: the year's result is 500 - 50
    // - 150 = 300, the cash 1.300, both sides 1.500.
    branch->exec(u"UPDATE mKonfigurasi SET PanjangKodePerk = 3, PanjangSubKodePerk = 6 WHERE idKonfigurasi = 1;"
                 u"INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Sub) VALUES"
                 u" (2026, '410002', 'Potongan Penjualan', 0, 'True', 2, 'D', '')"_s);
    // Posted in December, so that only the December column holds the discount and the November
    // column beside it does not.
    journal(QDate(2026, 12, 5), u"J04"_s, u"budi"_s, {{"410002", 50, 0}, {"111001", 0, 50}});
    const QDate yearEnd(2026, 12, 31);

    db::MemTable sheetPrint, sheetExport;
    const statements::BalanceSheetRun sheet = statements::runBalanceSheet(yearEnd, sheetPrint, sheetExport);
    ASSERT_TRUE(sheet.refusal.isEmpty()) << sheet.refusal.toStdString();
    // Cash 1.300 and the vehicle's net 200 on one side; payables 200, capital 1.000 and the result
    // 300 on the other.
    EXPECT_TRUE(sheet.sheet.balanced());
    EXPECT_EQ(sheet.sheet.assets.back().jumlah, u"1.500,00"_s);
    EXPECT_EQ(sheet.sheet.liabilities.back().jumlah, u"1.500,00"_s);
    // The balance routine's main accounts and class headings, each account
    // counted by its side.
    EXPECT_EQ(sessionValue(u"SELECT GROUP_CONCAT(CONCAT(kode_perk, '=', ROUND(saldo)) ORDER BY kode_perk)"
                           u" FROM saldoperkiraan WHERE kode_perk IN ('100', '120', '300', '400', '410')"_s),
              u"100=1500,120=200,300=1000,400=450,410=450"_s);

    // The comparative sheet: the month before has the discount not yet.
    const report::Document *doc = print<TFLapNeracaKomp>(yearEnd);
    ASSERT_TRUE(doc) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    const QStringList lines = printed(*doc, report::BandKind::Detail,
                                      {u"Kode_perk"_s, u"Nama_perk"_s, u"JumlahBlnIni"_s, u"JumlahBlnLalu"_s,
                                       u"Nama_perkTotal"_s, u"JumlahBlnIniTotal"_s, u"JumlahBlnLaluTotal"_s});
    // In November the result is still 500 - 150 = 350 and the cash 1.350, hence 1.550 on both
    // sides.
    EXPECT_TRUE(lines.contains(u"330001|Laba Rugi Tahun Berjalan|300,00|350,00|||"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"||||TOTAL AKTIVA|1.500,00|1.550,00"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"||||TOTAL PASIVA|1.500,00|1.550,00"_s)) << lines.join(u'\n').toStdString();

    // The closing opens 2027 with the same figures: the result in the
    // retained earnings.
    clearMessages();
    auto closing = std::make_unique<ledger::TFProsesAkhirtahun>();
    showWindow(closing.get());
    closing->dbTanggal->setValue(yearEnd);
    closing->dbTanggal->setFocus();
    // The answer has to stand ready before F9, because the closing asks its question while the key
    // is being handled.
    answerYes();
    press(Qt::Key_F9);
    // The new year opens with the result moved: class 300 goes from 1.000 to 1.300 through 320001,
    // and the income accounts start again at zero, the debit-side discount included.
    EXPECT_EQ(messageTexts(), (QStringList{u"Proses Akhir Tahun 2026 ..?"_s, u"Proses sudah selesai"_s}));
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(Kode_perk, '=', ROUND(Saldo_awal)) ORDER BY Kode_perk) FROM mperkiraan"
                    u" WHERE Tahun = 2027 AND Kode_perk IN ('100', '120', '200', '300', '320001', '400', '410002')"_s),
              u"100=1500,120=200,200=200,300=1300,320001=300,400=0,410002=0"_s);
}

TEST_F(ComparativeTest, AYearWithoutAChartIsRefused)
{
    // The fixture's chart covers 2026 only, so no 2027 accounts exist. Each form must name the
    // missing year and print nothing.
    EXPECT_EQ(print<TFLapNeracaKomp>(QDate(2027, 3, 31)), nullptr);
    EXPECT_EQ(messageTexts(), QStringList{u"Belum ada data saldo awal tahun 2027"_s});
    EXPECT_EQ(print<TFLapBebanKomp>(QDate(2027, 3, 31)), nullptr);
    EXPECT_EQ(messageTexts(), QStringList{u"Belum ada data saldo awal tahun 2027"_s});
}

} // namespace
