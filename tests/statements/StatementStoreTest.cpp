/*
 * Builds the balance sheet, the detailed balance sheet and the profit and loss from the fixture's
 * branch data and checks what comes out. A run takes a date or a request plus in-memory tables to
 * fill, and gives back a refusal text, empty on success, next to its totals. The tests compare
 * those totals with the fixture's aggregates or with fixed figures, and the table rows as text
 * joined by bars. A test that changes branch data has to run the statement again, since the tables
 * and the returned run keep the figures of the earlier build.
 */
#include "StatementFixture.h"

#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Transaction.h"
#include "statements/StatementStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using statementstest::StatementTest;

// Must stay the same day as the "2026-12-31" text handed to aggregate(), or the two sides of those
// comparisons would cover different periods.
const QDate kYearEnd(2026, 12, 31);

// Reads cells by row number and looks each field up by name, so the order of `fields` sets the
// order of the cells whatever the table's own column order. An empty cell leaves nothing between
// two bars, which is how the expected lines show it.
QStringList rowsOf(db::MemTable &t, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < t.recordCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields)
            cells << db::values::toString(t.cell(r, t.fieldIndex(f)));
        out << cells.join(u'|');
    }
    return out;
}

// The last entry of each side is its total: 1.350,00 + 1.700,00 on the left and 250,00 + 2.000,00
// + 500,00 + 300,00 on the right, both 3.050,00.
TEST_F(StatementTest, TheBalanceSheetBalancesAndAgreesWithTheJournals)
{
    db::MemTable print, exported;
    const statements::BalanceSheetRun run = statements::runBalanceSheet(kYearEnd, print, exported);
    ASSERT_TRUE(run.refusal.isEmpty()) << run.refusal.toStdString();
    EXPECT_TRUE(run.sheet.balanced());
    EXPECT_EQ(run.sheet.assets.back().jumlah, aggregate(u"assets"_s, u"2026-12-31"_s));
    EXPECT_EQ(run.sheet.liabilities.back().jumlah, aggregate(u"liabilities"_s, u"2026-12-31"_s));
    EXPECT_EQ(run.sheet.assets.back().jumlah, u"3.050,00"_s);

    // The columns side by side: the right one is longer, its extra lines
    // stand beside empty ones; the totals are not among the lines.
    const QStringList lines = rowsOf(print, {u"ano"_s, u"anama_perk"_s, u"ajumlah"_s, u"bno"_s, u"bnama_Perk"_s, u"bjumlah"_s});
    // Rows pair the two sides by position and not by meaning, so the cash account stands beside
    // the liabilities total. An account at zero prints as a dash followed by two spaces, and those
    // spaces count in the comparison.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{u"I.|AKTIVA||II.|KEWAJIBAN|"_s,
                                            u"1|Kas dan Bank|1.350,00|1|Hutang|250,00"_s,
                                            u"|a. Kas|1.350,00||   JUMLAH KEWAJIBAN|250,00"_s,
                                            u"|b. Bank|-  |||"_s,
                                            u"2|Aktiva Tetap|1.700,00|III.|MODAL|"_s}));
    // A row empty on both sides closes the print; a change that drops it also breaks the row count
    // below.
    EXPECT_EQ(lines.last(), u"|||||"_s);
    EXPECT_TRUE(lines.contains(u"|||2|Laba Ditahan|500,00"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"||||-  Laba Rugi Tahun Berjalan|300,00"_s)) << lines.join(u'\n').toStdString();
    // The longer side sets the number of rows, and one is taken off because the last entry of
    // `liabilities` is the total.
    EXPECT_EQ(print.recordCount(), int(run.sheet.liabilities.size()) - 1);
    // The export holds the totals too, as numbers.
    ASSERT_EQ(exported.recordCount(), print.recordCount() + 1);
    // The totals are the export's last record, hence the move there before the field is read.
    exported.last();
    EXPECT_EQ(exported.field(u"bJumlah"_s).asCurrency(), db::Currency::fromInteger(3050));
}

// J5 is the journal not yet validated. Validating it adds 999 to both sides of the balance sheet
// (3050 to 4049) and to the profit (300 to 1299), so the sheet balances before and after.
TEST_F(StatementTest, AnUnvalidatedJournalChangesNoStatementUntilItIsValidated)
{
    db::MemTable print, exported;
    // Builds the sheet anew at each call, so the same call before and after the update shows what
    // the update did.
    const auto totals = [&] {
        const statements::BalanceSheetRun run = statements::runBalanceSheet(kYearEnd, print, exported);
        return run.sheet.assets.back().jumlah + u" / "_s + run.sheet.liabilities.back().jumlah;
    };
    EXPECT_EQ(totals(), u"3.050,00 / 3.050,00"_s);
    // The request holds the start date, the end date, the division and whether accounts without a
    // balance are left out. A null start date asks for the year up to the end date, and an empty
    // division for the whole company.
    statements::DetailedProfitRun profit = statements::runDetailedProfit({QDate(), kYearEnd, {}, false}, print, exported);
    EXPECT_EQ(profit.result, db::Currency::fromInteger(300));
    // aggregate() gives formatted text, so the currency value is formatted before the two are
    // compared.
    EXPECT_EQ(app::FormatAmount(1, profit.result), aggregate(u"result"_s, u"2026-12-31"_s));

    // Validation sets the journal's date along with its status flag; the date is what places the
    // amounts in a period.
    branch->exec(u"UPDATE tjurnal_m SET Tanggal = Tgl_validasi, Status_Val = '1' WHERE No_bukti = 'J5'"_s);
    EXPECT_EQ(totals(), u"4.049,00 / 4.049,00"_s);
    profit = statements::runDetailedProfit({QDate(), kYearEnd, {}, false}, print, exported);
    EXPECT_EQ(profit.result, db::Currency::fromInteger(1299));
}

// Row_id starts again at 1 on each side, and 999 marks the side's total, which keeps it behind the
// numbered lines. The asset total comes from 1.350,00 + 0,00 for group 110 and 2.000,00 - 300,00
// for group 120, together 3.050,00.
TEST_F(StatementTest, TheDetailedBalanceSheetNumbersItsLinesInCodeOrderAndComparesItsTotalsAsNumbers)
{
    db::MemTable print, exported;
    const statements::DetailedSheetRun run = statements::runDetailedBalanceSheet(kYearEnd, print, exported);
    ASSERT_TRUE(run.refusal.isEmpty()) << run.refusal.toStdString();
    EXPECT_EQ(rowsOf(exported, {u"Jenis"_s, u"Row_id"_s, u"Kode_Perk"_s, u"Jumlah"_s, u"Tot_Jumlah"_s}),
              (QStringList{
                  u"AKTIVA|1|110||"_s, u"AKTIVA|2|110001|1.350,00|"_s, u"AKTIVA|3|110002|0,00|"_s,
                  u"AKTIVA|4|||1.350,00"_s, u"AKTIVA|5|120||"_s, u"AKTIVA|6|120001|2.000,00|"_s,
                  u"AKTIVA|7|120002|(300,00)|"_s, u"AKTIVA|8|||1.700,00"_s, u"AKTIVA|999|||3.050,00"_s,
                  u"PASIVA|1|200||"_s, u"PASIVA|2|210||"_s, u"PASIVA|3|210001|250,00|"_s, u"PASIVA|4|||250,00"_s,
                  u"PASIVA|5|300||"_s, u"PASIVA|6|310||"_s, u"PASIVA|7|310001|2.000,00|"_s,
                  u"PASIVA|8|||2.000,00"_s, u"PASIVA|9|320||"_s, u"PASIVA|10|320001|500,00|"_s,
                  u"PASIVA|11|||500,00"_s, u"PASIVA|12|330||"_s, u"PASIVA|13|330001|300,00|"_s,
                  u"PASIVA|14|||0,00"_s, u"PASIVA|999|||3.050,00"_s,
              }));
    EXPECT_TRUE(run.balanced());
    EXPECT_EQ(run.totalAssets, db::Currency::fromInteger(3050));
    // The print leaves the totals to each side's footer.
    EXPECT_EQ(print.recordCount(), exported.recordCount() - 2);
    // The footer's caption is carried in the rows themselves: the first record belongs to the
    // assets and the last to the other side, so these two show both captions.
    print.first();
    EXPECT_EQ(print.field(u"TotalNama"_s).asString(), u"TOTAL AKTIVA"_s);
    print.last();
    EXPECT_EQ(print.field(u"TotalNama"_s).asString(), u"TOTAL KEWAJIBAN & EQUITAS"_s);

    // A difference of one cent is a difference.
    branch->exec(u"UPDATE mperkiraan SET Saldo_awal = 2000.01 WHERE Tahun = 2026 AND Kode_perk = '310001'"_s);
    // The opening balance of 310001 was 2000.00, so one side now comes to 3050.01 against 3050.00
    // on the other. The statement has to run again, as the earlier `run` still holds the old
    // totals.
    EXPECT_FALSE(statements::runDetailedBalanceSheet(kYearEnd, print, exported).balanced());
}

// The whole company earns 1000 - 600 - 100 = 300. The last 100 is a class 6 expense of Gudang, so
// Toko alone shows 400 and Gudang -100, and the two add up to the whole again.
TEST_F(StatementTest, TheDetailedProfitAndLossOfTheYearOfAPeriodAndOfADivision)
{
    struct Case {
        const char *name;
        statements::DetailedProfitRequest request;
        // Each line reads kind, row number, code, name or amount, and amount of a total. A line
        // without a code needs all four bars, because the loop below takes its fifth part.
        QStringList lines;
        int result;
    };
    // Account 420001 has no balance but is listed with a dash, as these requests do not leave such
    // accounts out. In the Toko case, which does, its whole group 420 disappears and the numbering
    // closes up.
    const QStringList whole{
        u" PENDAPATAN|1|410|"_s, u" PENDAPATAN|2|410001|1.000,00"_s, u" PENDAPATAN|3|||1.000,00"_s,
        u" PENDAPATAN|4|420|"_s, u" PENDAPATAN|5|420001|-  "_s, u" PENDAPATAN|6|||-  "_s,
        u" PENDAPATAN|999||TOTAL PENDAPATAN|1.000,00"_s, u"BEBAN|1|510|"_s, u"BEBAN|2|510001|600,00"_s,
        u"BEBAN|3|||600,00"_s, u"BEBAN|999||TOTAL HARGA POKOK|600,00"_s};
    const std::vector<Case> cases{
        {"the year to its last day", {QDate(), kYearEnd, {}, false}, whole, 300},
        {"a period of the whole company", {QDate(2026, 1, 1), kYearEnd, {}, false}, whole, 300},
        {"one division, accounts without a balance left out",
         {QDate(2026, 3, 1), kYearEnd, u"Toko"_s, true},
         {u" PENDAPATAN|1|410|"_s, u" PENDAPATAN|2|410001|1.000,00"_s, u" PENDAPATAN|3|||1.000,00"_s,
          u" PENDAPATAN|999||TOTAL PENDAPATAN|1.000,00"_s, u"BEBAN|1|510|"_s, u"BEBAN|2|510001|600,00"_s,
          u"BEBAN|3|||600,00"_s, u"BEBAN|999||TOTAL HARGA POKOK|600,00"_s},
         400},
        {"the other division", {QDate(2026, 3, 1), kYearEnd, u"Gudang"_s, true}, {u"|1|||-  "_s}, -100},
    };
    // New tables for each case, so no row of an earlier case can be taken for one of this case.
    for (const Case &c : cases) {
        db::MemTable print, exported;
        const statements::DetailedProfitRun run = statements::runDetailedProfit(c.request, print, exported);
        ASSERT_TRUE(run.refusal.isEmpty()) << run.refusal.toStdString();
        // Class 6 shows no line but lowers the result.
        EXPECT_EQ(run.result, db::Currency::fromInteger(c.result)) << c.name;
        EXPECT_EQ(run.resultName, u"Laba Tahun Berjalan"_s) << c.name;
        EXPECT_EQ(run.taxName, u"Taksiran Pajak Penghasilan"_s) << c.name;
        // The export has two rows more, the totals of income and of costs. Gudang has neither,
        // only the single empty line, so there both counts are 1.
        EXPECT_EQ(print.recordCount() + (c.lines.size() > 1 ? 2 : 0), exported.recordCount()) << c.name;
        // The lines as printed, the amounts of the export as numbers and the codes as text.
        QStringList printed = rowsOf(print, {u"Jenis"_s, u"Row_id"_s, u"Kode_perk"_s, u"jumlah"_s, u"tot_jumlah"_s});
        QStringList expected;
        // Turns the case's lines into what the print holds. Rows numbered 999 are skipped because
        // the print has none; a line with a code keeps its amount in the fourth cell, and a
        // subtotal keeps it in the fifth.
        for (const QString &l : c.lines) {
            const QStringList p = l.split(u'|');
            if (p[1] != u"999")
                expected << (p[2].isEmpty() ? p[0] + u'|' + p[1] + u"|||"_s + p[4] : p[0] + u'|' + p[1] + u'|' + p[2] + u'|' + p[3] + u'|');
        }
        EXPECT_EQ(printed, expected) << c.name;
        if (c.lines.size() > 1) {
            exported.first();
            EXPECT_EQ(exported.field(u"Kode_Perk"_s).asString(), u"410"_s);
            // Income and costs both have a row numbered 999; the 1000 expected here is the income
            // total, which comes first.
            exported.locate(u"Row_id"_s, 999);
            EXPECT_EQ(exported.field(u"TotJumlah"_s).asCurrency(), db::Currency::fromInteger(1000)) << c.name;
        }
    }
}

TEST_F(StatementTest, BadInputIsRefusedNamingWhatIsMissingAndWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString layout = folder.filePath(u"LapRugiLaba.txt"_s);
    // Returns nothing because ASSERT_TRUE can only be used in a function returning void. The file
    // is closed when `f` goes out of scope, before a statement reads it.
    const auto writeLayout = [&layout](const QString &text) {
        QFile f(layout);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    // This file has to exist, so that the case without code lengths is refused for the lengths and
    // not for a missing file.
    writeLayout(u"PENDAPATAN\nPenjualan#410\nJUMLAH@\n"_s);
    db::MemTable print, exported;
    // A good build first: what a refused one must not print again.
    ASSERT_TRUE(statements::runBalanceSheet(kYearEnd, print, exported).refusal.isEmpty());
    // Counted after the good build, so a refused run that cleared or added lines would show as a
    // different number.
    const QString before = sessionValue(u"SELECT COUNT(*) FROM LapNeracaA"_s);

    struct Case {
        const char *name;
        QString setup;
        // Held as a function, so that the setup statement takes effect before the statement is
        // built.
        std::function<QString()> run;
        QString refusal;
    };
    // The date is captured by value: the argument is a temporary that is gone by the time the case
    // runs.
    const auto sheet = [&](const QDate &d) { return [&print, &exported, d] { return statements::runBalanceSheet(d, print, exported).refusal; }; };
    const auto detailed = [&](const QDate &d) { return [&print, &exported, d] { return statements::runDetailedBalanceSheet(d, print, exported).refusal; }; };
    const auto profit = [&](const QDate &d) {
        return [&print, &exported, d] { return statements::runDetailedProfit({QDate(), d, {}, false}, print, exported).refusal; };
    };
    const auto byLayout = [&](const QString &file) { return [&print, file] { return statements::runProfitStatement(kYearEnd, file, print).refusal; }; };
    const std::vector<Case> cases{
        {"a year without chart", {}, sheet(QDate(2024, 6, 30)), u"Belum ada data saldo awal tahun 2024"_s},
        {"a year without chart, detailed", {}, detailed(QDate(2024, 6, 30)), u"Belum ada data saldo awal tahun 2024"_s},
        {"no retained earnings account", u"UPDATE mKonfigurasi SET PerkiraanSHUThnLalu = ''"_s, sheet(kYearEnd),
         u"Perkiraan Laba Rugi Tahun Lalu belum diisi di Konfigurasi ..!"_s},
        {"no current-year result account", u"UPDATE mKonfigurasi SET PerkiraanSHUThnBerjalan = NULL"_s, detailed(kYearEnd),
         u"Perkiraan Laba Rugi Tahun Berjalan belum diisi di Konfigurasi ..!"_s},
        {"no income-tax account", u"UPDATE mKonfigurasi SET PerkiraanTaksiranPajak = ''"_s, profit(kYearEnd),
         u"Perkiraan Taksiran Pajak belum diisi di Konfigurasi ..!"_s},
        {"no code lengths", u"UPDATE mKonfigurasi SET PanjangSubKodePerk = 0"_s, byLayout(layout),
         u"Panjang Kode Perkiraan belum diisi di Konfigurasi ..!"_s},
        {"a layout line the language does not know", {}, byLayout(folder.filePath(u"Salah.txt"_s)),
         u"Baris 2 LapRugiLaba.txt tidak dikenal: \"Total biaya#\" ..!"_s},
        {"a missing layout file", {}, byLayout(folder.filePath(u"Hilang.txt"_s)),
         u"File format laporan %1 tidak ditemukan ..!"_s.arg(QDir::toNativeSeparators(folder.filePath(u"Hilang.txt"_s)))},
    };
    {
        // Written after the cases are listed but before they run, which is enough because a case
        // holds only the path. The surrounding block closes the file in time. The unknown text is
        // on the second line, hence "Baris 2"; Hilang.txt is never created.
        QFile f(folder.filePath(u"Salah.txt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PENDAPATAN\nTotal biaya#\n");
    }
    for (const Case &c : cases) {
        if (!c.setup.isEmpty())
            branch->exec(c.setup);
        // Kept in a variable so that the configuration is restored before anything is compared.
        // The restore sets all four values after each case, whichever one the setup emptied;
        // otherwise the next case could be refused for the wrong reason.
        const QString refusal = c.run();
        branch->exec(u"UPDATE mKonfigurasi SET PerkiraanSHUThnLalu = '320001', PerkiraanSHUThnBerjalan = '330001', "
                     u"PerkiraanTaksiranPajak = '620001', PanjangSubKodePerk = 6"_s);
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_EQ(sessionValue(u"SELECT COUNT(*) FROM LapNeracaA"_s), before) << c.name;
    }
}

// Two users build the balance sheet at once, one at the end of the year and
// one at the end of March: while the first one's build is still open, the
// second builds and prints without waiting, and each reads back their own
// lines; so do the comparative balance sheets the routine builds.
TEST_F(StatementTest, TwoUsersBuildingAStatementAtOnceEachGetTheirOwnFigures)
{
    db::MemTable print, exported;
    const statements::BalanceSheet yearEnd = statements::runBalanceSheet(kYearEnd, print, exported).sheet;
    const statements::BalanceSheet march = statements::runBalanceSheet(QDate(2026, 3, 31), print, exported).sheet;
    // With equal totals the test could not tell one user's lines from the other's.
    ASSERT_NE(yearEnd.assets.back().jumlah, march.assets.back().jumlah);

    const std::unique_ptr<db::Connection> one = anotherDesk();
    const std::unique_ptr<db::Connection> two = anotherDesk();
    // GROUP_CONCAT joins the totals of all rows the connection sees. If the other user's row were
    // visible too, two amounts joined by a comma would come back and the comparison would fail.
    const auto total = [](db::Connection &c, const char *table) {
        return testsupport::scalar(c, u"SELECT GROUP_CONCAT(jumlah) FROM %1 WHERE Row_id = 999"_s.arg(QString::fromLatin1(table)));
    };
    const auto comparative = [](db::Connection &c) {
        return testsupport::scalar(c, u"SELECT JumlahBlnIni FROM LapNeracaKomperatif WHERE Jenis = 'AKTIVA' AND Row_id = 999"_s);
    };
    // Stays open until both users' figures have been read, so any lock the first build takes is
    // still held while the second one works.
    db::Transaction first(*one);
    db::MemTable printOne, exportedOne, printTwo, exportedTwo;
    statements::storeBalanceSheet(*one, yearEnd, printOne, exportedOne);
    one->exec(u"CALL NeracaKomparatif('2026-12-31')"_s);
    // Both users run on this one thread, so the first cannot commit while the second waits. A lock
    // wait could therefore end only in an error from the server, which is caught here and reported
    // as a wait.
    try {
        db::Transaction second(*two);
        statements::storeBalanceSheet(*two, march, printTwo, exportedTwo);
        two->exec(u"CALL NeracaKomparatif('2026-03-31')"_s);
        second.commit();
    } catch (const db::Error &e) {
        FAIL() << "the second user waited on the first: " << e.message().toStdString();
    }
    // The first user reads inside the transaction that is still open, the second after its commit.
    EXPECT_EQ(total(*one, "LapNeracaA"), yearEnd.assets.back().jumlah);
    EXPECT_EQ(total(*one, "LapNeracaP"), yearEnd.liabilities.back().jumlah);
    EXPECT_EQ(total(*two, "LapNeracaA"), march.assets.back().jumlah);
    EXPECT_EQ(total(*two, "LapNeracaP"), march.liabilities.back().jumlah);
    EXPECT_EQ(comparative(*one), u"3050"_s);
    EXPECT_EQ(comparative(*two), u"3100"_s);
    first.commit();
    EXPECT_EQ(printOne.recordCount(), int(yearEnd.liabilities.size()) - 1);
    EXPECT_EQ(printTwo.recordCount(), int(march.liabilities.size()) - 1);
}

} // namespace
