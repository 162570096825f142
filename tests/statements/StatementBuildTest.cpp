/*
 * Checks the builders behind the balance sheet, the profit and loss by layout file and the
 * detailed profit and loss, using charts made in memory and no database. Where a whole layout is
 * compared, the result is first flattened to one string per line with its fields joined by a bar,
 * so a change in order, row number, text or amount format shows up. The balance sheet tests share
 * sheetChart, and one of them edits a copy by position.
 */
#include "statements/StatementBuild.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
using statements::ChartRow;
using statements::DetailLine;
using statements::SheetLine;

namespace {

db::Currency rp(double amount)
{
    return db::Currency::fromDouble(amount);
}

// The defaults are the debit side and an empty sub. In the expected sheet the asset accounts with
// "S" get lettered lines of their own, while 120001 and 120002, which lack it, do not appear.
ChartRow acct(const char *kode, const char *nama, int level, double saldo, const char *dk = "D", const char *sub = "")
{
    return {QString::fromUtf8(kode), QString::fromUtf8(nama), level, QString::fromUtf8(sub), QString::fromUtf8(dk),
            rp(saldo)};
}

// Assets 1.000 + 500 + (2.000 less 300 of depreciation kept on the credit
// side) = 3.200; liabilities 1.200, equity 1.000 and 500 of retained
// earnings, and the year's result.
std::vector<ChartRow> sheetChart()
{
    // Positions matter: a later test erases the rows at index 3 and 4 and finds 210 by its index,
    // so a row added before 210 breaks it.
    return {
        acct("100", "AKTIVA", 0, 3500),
        acct("110", "Kas dan Bank", 1, 1000),
        acct("111", "Piutang", 1, 500),
        acct("111001", "Piutang Toko A", 2, 200, "D", "S"),
        acct("111002", "Piutang Toko B", 2, 300, "D", "S"),
        acct("120", "Aktiva Tetap", 1, 2300),
        acct("120001", "Kendaraan", 2, 2000),
        acct("120002", "Akumulasi Penyusutan", 2, 300, "K"),
        acct("200", "KEWAJIBAN", 0, 1200, "K"),
        acct("210", "Hutang Dagang", 1, 1200, "K"),
        acct("300", "MODAL", 0, 1500, "K"),
        acct("310", "Modal Disetor", 1, 1000, "K"),
        acct("320", "Laba Ditahan", 1, 500, "K"),
        acct("320001", "Laba Ditahan Tahun Lalu", 2, 500, "K"),
        acct("400", "PENDAPATAN", 0, 900, "K"),
        acct("410", "Penjualan", 1, 900, "K"),
    };
}

QStringList texts(const std::vector<SheetLine> &lines)
{
    QStringList out;
    for (const SheetLine &l : lines)
        out << u"%1|%2|%3|%4|%5"_s.arg(l.row).arg(l.no, l.nama, l.kode, l.jumlah);
    return out;
}

TEST(BalanceSheetBuild, LaysOutBothColumnsWithNumbersLettersAndTheRetainedEarningsInTheirMainAccountsPlace)
{
    // 120002 sits on the credit side, so 120 prints 2.000 - 300 = 1.700,00 and the assets total
    // 1.000 + 500 + 1.700 = 3.200,00, not the 3.500 stored on 100. In the other column 320001
    // stands where 320 would, followed by the result passed in: 1.000 + 500 + 500 = 2.000,00 of
    // equity, plus 1.200 of liabilities. The income accounts get no line.
    const statements::BalanceSheet sheet = statements::buildBalanceSheet(sheetChart(), {u"320001"_s, 3}, rp(500));
    EXPECT_EQ(texts(sheet.assets), (QStringList{
                                       u"1|I.|AKTIVA||"_s,
                                       u"2|1|Kas dan Bank|110|1.000,00"_s,
                                       u"3|2|Piutang|111|500,00"_s,
                                       u"4||a. Piutang Toko A|111001|200,00"_s,
                                       u"5||b. Piutang Toko B|111002|300,00"_s,
                                       u"6|3|Aktiva Tetap|120|1.700,00"_s,
                                       u"999||JUMLAH AKTIVA||3.200,00"_s,
                                   }));
    EXPECT_EQ(texts(sheet.liabilities), (QStringList{
                                            u"1|II.|KEWAJIBAN||"_s,
                                            u"2|1|Hutang Dagang|210|1.200,00"_s,
                                            u"3||   JUMLAH KEWAJIBAN||1.200,00"_s,
                                            u"4||||"_s,
                                            u"5|III.|MODAL||"_s,
                                            u"6|1|Modal Disetor|310|1.000,00"_s,
                                            u"7|2|Laba Ditahan Tahun Lalu|320001|500,00"_s,
                                            u"8||-  Laba Rugi Tahun Berjalan||500,00"_s,
                                            u"9||   JUMLAH MODAL||2.000,00"_s,
                                            u"10||||"_s,
                                            u"999||JUMLAH KEWAJIBAN & MODAL||3.200,00"_s,
                                        }));
    EXPECT_TRUE(sheet.balanced());
}

TEST(BalanceSheetBuild, ShowsTheRealTotalsAndWarnsAtAnyDifference)
{
    struct Case {
        double result;
        const char *liabilities;
        bool balanced;
    };
    // The right column is 2.700 plus the result: 499.99 gives 3.199,99 and a loss of 1.000 gives
    // 1.700,00. One cent is enough to make balanced() false, and the totals still print as they
    // are.
    for (const Case &c : {Case{500, "3.200,00", true}, Case{499.99, "3.199,99", false}, Case{350, "3.050,00", false},
                          Case{-1000, "1.700,00", false}}) {
        const statements::BalanceSheet sheet = statements::buildBalanceSheet(sheetChart(), {u"320001"_s, 3}, rp(c.result));
        EXPECT_EQ(sheet.assets.back().jumlah, u"3.200,00"_s) << c.result;
        EXPECT_EQ(sheet.liabilities.back().jumlah, QString::fromUtf8(c.liabilities)) << c.result;
        EXPECT_EQ(sheet.balanced(), c.balanced) << c.result;
    }
}

TEST(BalanceSheetBuild, LettersRunPastZAndLongNamesContinueOnTheirOwnLines)
{
    // The count starts at 0. The remainder by 26 gives the letter and the quotient the number
    // behind it, left out when it is 0: 51 = 1 x 26 + 25 gives z1.
    for (const auto &[n, letter] : std::vector<std::pair<int, const char *>>{
             {0, "a"}, {25, "z"}, {26, "a1"}, {51, "z1"}, {52, "a2"}})
        EXPECT_EQ(statements::subLineLetter(n), QString::fromUtf8(letter)) << n;

    std::vector<ChartRow> chart = sheetChart();
    // 27 lettered sub-lines below "111": the 27th is "a1".
    chart.erase(chart.begin() + 3, chart.begin() + 5);
    // The new rows go in from index 3, behind 111, as 111001 to 111027. Two rows out and 27 in
    // move 210 from index 9 to 34, the 27 + 7 used below.
    for (int i = 1; i <= 27; ++i)
        chart.insert(chart.begin() + 2 + i, acct(qPrintable(u"1110%1"_s.arg(i, 2, 10, QChar(u'0'))), "Toko", 2, 0, "D", "S"));
    // A name of 60 characters in each column.
    const QString longName = u"Piutang karyawan dan direksi atas pinjaman jangka pendek kas"_s;
    ASSERT_EQ(longName.size(), 60);
    chart[1].nama = longName;
    chart[27 + 7].nama = longName; // 210
    ASSERT_EQ(chart[27 + 7].kode, u"210"_s);
    const statements::BalanceSheet sheet = statements::buildBalanceSheet(chart, {u"320001"_s, 3}, rp(500));

    const QStringList assets = texts(sheet.assets);
    // The name breaks at spaces, and only its first line carries number, code and amount.
    // Continuation lines take row numbers too, so 111 moves to row 5 and its first sub-line to row
    // 6, at index 5. They are indented in this column but not in the liabilities.
    EXPECT_EQ(assets.mid(1, 3), (QStringList{u"2|1|Piutang karyawan dan|110|1.000,00"_s,
                                             u"3||   direksi atas pinjaman||"_s,
                                             u"4||   jangka pendek kas||"_s}));
    EXPECT_EQ(assets.at(5), u"6||a. Toko|111001|-  "_s);
    EXPECT_EQ(assets.at(5 + 26), u"32||a1. Toko|111027|-  "_s);
    const QStringList liabilities = texts(sheet.liabilities);
    EXPECT_EQ(liabilities.mid(1, 3), (QStringList{u"2|1|Piutang karyawan dan|210|1.200,00"_s,
                                                  u"3||direksi atas pinjaman||"_s, u"4||jangka pendek kas||"_s}));
    // The assets column is now the longer one; the totals stay on row 999.
    EXPECT_GT(sheet.assets.size(), sheet.liabilities.size());
    EXPECT_EQ(sheet.assets.back().row, statements::kTotalRow);
}

// --- profit and loss by layout file --------------------------------------------

struct ProfitCase {
    const char *name;
    QStringList file;
    QStringList rows; // kelompok|uraian|perk1|jumlah1|perk2|jumlah2|kode
};

QStringList evaluated(const QStringList &file)
{
    const statements::ParsedLayout parsed = statements::parseProfitLayout(file, 3, 6);
    EXPECT_TRUE(parsed.refusal.isEmpty()) << parsed.refusal.toStdString();
    const std::map<QString, double> saldo{{u"410001"_s, 1000}, {u"410002"_s, 500}, {u"420"_s, 200},
                                          {u"510"_s, 600},     {u"600"_s, 100},    {u"520"_s, 50}};
    const auto rows = statements::evaluateProfitLayout(
        parsed.lines,
        [&saldo](const QString &kode) {
            // A code missing from the map counts as zero, which is how 499999 comes to print 0,00.
            const auto it = saldo.find(kode);
            return it == saldo.end() ? db::Currency() : rp(it->second);
        },
        3);
    QStringList out;
    // An absent amount becomes _ so that an empty column differs from a zero one.
    const auto amount = [](const std::optional<db::Currency> &a) { return a ? a->toDisplay(2) : u"_"_s; };
    for (const statements::ProfitRow &r : rows)
        out << u"%1|%2|%3|%4|%5|%6|%7"_s.arg(r.kelompok).arg(r.uraian, r.perk1, amount(r.jumlah1), r.perk2,
                                                             amount(r.jumlah2), r.kode);
    return out;
}

TEST(ProfitLayout, ParsesAndEvaluatesEveryKindOfLine)
{
    // A mark sets the kind of line: ! fills the first column, # closes a group, @ totals the
    // groups since the last total, $ takes one total from the other, & takes off the 600 group,
    // and ~ starts the next kelompok and drops its text. In the first case 1.000 + 500 + 200 =
    // 1.700, less 600 is 1.100, less 100 is 1.000. Blank lines stay as empty rows, and blanks
    // after a mark are ignored.
    const std::vector<ProfitCase> cases{
        {"detail, group end, main account, totals, difference, result, the 600 group and a page",
         {u"PENDAPATAN"_s, u"Penjualan Tunai!410001"_s, u"Penjualan Kredit 410002#"_s, u"Pendapatan Lain#420"_s,
          u"JUMLAH PENDAPATAN@"_s, u""_s, u"   "_s, u"Harga Pokok#510"_s, u"JUMLAH BIAYA@  "_s, u"LABA KOTOR$"_s,
          u"LABA USAHA%"_s, u"Beban Lain#600"_s, u"LABA BERSIH&"_s, u"halaman dua~"_s, u"Tidak Ada!499999"_s},
         {u"1|PENDAPATAN||_||_|"_s, u"1|Penjualan Tunai|410001 :|1.000,00||_|"_s,
          u"1|Penjualan Kredit|410002 :|500,00| :|1.500,00|#"_s, u"1|Pendapatan Lain||_|420 :|200,00|#"_s,
          u"1|JUMLAH PENDAPATAN||_| :|1.700,00|@"_s, u"1|||_||_|"_s, u"1|||_||_|"_s,
          u"1|Harga Pokok||_|510 :|600,00|#"_s, u"1|JUMLAH BIAYA||_| :|600,00|@"_s,
          u"1|LABA KOTOR||_| :|1.100,00|$"_s, u"1|LABA USAHA||_| :|1.100,00|%"_s,
          u"1|Beban Lain||_|600 :|100,00|#"_s, u"1|LABA BERSIH||_| :|1.000,00|&"_s, u"2|||_||_|~"_s,
          u"2|Tidak Ada|499999 :|0,00||_|"_s}},
        {"three totals: the third replaces the first; & without a 600 line is the last result",
         {u"A#420"_s, u"T1@"_s, u"B#510"_s, u"T2@"_s, u"C#520"_s, u"T3@"_s, u"D$"_s, u"R%"_s, u"N&"_s},
         {u"1|A||_|420 :|200,00|#"_s, u"1|T1||_| :|200,00|@"_s, u"1|B||_|510 :|600,00|#"_s,
          u"1|T2||_| :|600,00|@"_s, u"1|C||_|520 :|50,00|#"_s, u"1|T3||_| :|50,00|@"_s,
          u"1|D||_| :|-550,00|$"_s, u"1|R||_| :|-550,00|%"_s, u"1|N||_| :|-550,00|&"_s}},
    };
    // In the second case the totals are 200, 600 and 50. The last takes the first one's place, so
    // $ gives 50 - 600 = -550, and without a 600 line & repeats it.
    for (const ProfitCase &c : cases)
        EXPECT_EQ(evaluated(c.file), c.rows) << c.name;
}

TEST(ProfitLayout, RefusesALineTheLanguageDoesNotKnow)
{
    for (const QString &line : {u"Jumlah biaya usaha lain#"_s, u"Biaya!4100 1"_s, u"#"_s}) {
        const statements::ParsedLayout parsed =
            statements::parseProfitLayout({u"PENDAPATAN"_s, line}, 3, 6);
        EXPECT_EQ(parsed.refusal, u"Baris 2 LapRugiLaba.txt tidak dikenal: \"%1\" ..!"_s.arg(line)) << line.toStdString();
    }
}

// --- detailed profit and loss -------------------------------------------------

QStringList texts(const std::vector<DetailLine> &lines)
{
    QStringList out;
    for (const DetailLine &l : lines)
        out << u"%1|%2|%3|%4|%5|%6"_s.arg(l.jenis).arg(l.row).arg(l.kode, l.nama, l.jumlah, l.totJumlah);
    return out;
}

TEST(DetailedProfitBuild, PlacesSubtotalsAfterEachMainAccountAndTheSectionTotalsOnRow999)
{
    const std::vector<ChartRow> source{
        acct("400", "PENDAPATAN", 0, 1500, "K"),   acct("410", "Penjualan", 1, 1500, "K"),
        acct("410001", "Tunai", 2, 1000, "K"),     acct("410002", "Kredit", 2, 500, "K"),
        acct("420", "Pendapatan Lain", 1, 0, "K"), acct("500", "BEBAN", 0, 900),
        acct("510", "Harga Pokok", 1, 600),        acct("510001", "HPP Barang", 2, 600),
        acct("520", "Beban Umum", 1, 300),         acct("520001", "Gaji", 2, 300),
        acct("520009", "Hasil Berjalan", 2, 0),
    };
    // Each section's total comes first in the list although its row is 999, so the list is not in
    // row order. 420 has no detail accounts and still gets a subtotal line, with a dash for zero.
    // The 250 passed in shows on 520009, while the subtotal of 520 stays 300,00 and the section
    // total 600 + 300 = 900,00. The leading space in " PENDAPATAN" is part of the value and puts
    // it ahead of BEBAN in a plain text sort.
    EXPECT_EQ(texts(statements::buildDetailedProfit(source, rp(250), u"520009"_s)),
              (QStringList{
                  u" PENDAPATAN|999||TOTAL PENDAPATAN||1.500,00"_s,
                  u" PENDAPATAN|1|410|Penjualan||"_s,
                  u" PENDAPATAN|2|410001|Tunai|1.000,00|"_s,
                  u" PENDAPATAN|3|410002|Kredit|500,00|"_s,
                  u" PENDAPATAN|4||||1.500,00"_s,
                  u" PENDAPATAN|5|420|Pendapatan Lain||"_s,
                  u" PENDAPATAN|6||||-  "_s,
                  u"BEBAN|999||TOTAL BEBAN||900,00"_s,
                  u"BEBAN|1|510|Harga Pokok||"_s,
                  u"BEBAN|2|510001|HPP Barang|600,00|"_s,
                  u"BEBAN|3||||600,00"_s,
                  u"BEBAN|4|520|Beban Umum||"_s,
                  u"BEBAN|5|520001|Gaji|300,00|"_s,
                  u"BEBAN|6|520009|Hasil Berjalan|250,00|"_s,
                  u"BEBAN|7||||300,00"_s,
              }));
}

} // namespace
