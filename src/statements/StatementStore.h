#pragma once

// The statements' runs over the branch connection of the data module. Each
// run checks its inputs first (a refusal names what is missing and nothing
// is written), then, in one transaction: the balances at the date, the
// build, the work table made afresh as the session's own (app::freshWorkTable)
// and filled, and the print's rows read back; then COMMIT. A second PC's run
// fills its own copy, so the rows printed are those of this build. A
// database error rolls the run back and propagates: the caller shows the
// server's message and prints nothing.

#include "platform/db/Currency.h"
#include "statements/StatementBuild.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
class Dataset;
class MemTable;
}

namespace statements {

// The company row's values the statements read.
struct CompanySettings {
    QString retainedEarnings; // PerkiraanSHUThnLalu
    QString currentResult;    // PerkiraanSHUThnBerjalan
    QString taxAccount;       // PerkiraanTaksiranPajak
    int mainLength = 0;       // PanjangKodePerk
    int subLength = 0;        // PanjangSubKodePerk
    QString kota;
    QString nmNeraca, jbtNeraca;
    QString nmRugiLaba, jbtRugiLaba;
};
CompanySettings readCompanySettings(db::Connection &connection);

// The rows of an opened read of a chart (Kode_perk, Nama_perk, Neraca, Sub,
// DK, Saldo), `Sub` trimmed. The branch's chart keeps its balances as
// floats (`floatBalances`: rounded as one), the consolidated chart as
// amounts.
std::vector<ChartRow> readChartRows(const db::Dataset &q, bool floatBalances);

// "Belum ada data saldo awal tahun <year>" when the chart has no row of the year.
QString chartRefusal(db::Connection &connection, int year);

// The balance sheet at `date`. `print` receives the two columns side by side
// (ano, anama_perk, akode_perk, ajumlah, bno, bnama_Perk, bkodeperk, bjumlah
// by Row_id, the totals left out), `exported` the same with the totals and
// the amounts as numbers.
struct BalanceSheetRun {
    QString refusal;
    BalanceSheet sheet;
    QString assetsLabel() const { return sheet.assets.back().nama; }
    QString liabilitiesLabel() const { return sheet.liabilities.back().nama; }
};
BalanceSheetRun runBalanceSheet(const QDate &date, db::MemTable &print, db::MemTable &exported);

// The profit and loss statement at `date`, laid out by the file `layoutFile`.
// `print` receives the rows of laprugilaba in their order.
struct ProfitRun {
    QString refusal;
};
ProfitRun runProfitStatement(const QDate &date, const QString &layoutFile, db::MemTable &print);
// The layout file beside the program: <program folder>/Report/LapRugiLaba.txt.
QString profitLayoutFile();

// The detailed balance sheet at `date`. `print` receives the lines of both
// sides but the totals (with the side's total as TotalNama, TotalJumlah),
// `exported` every line.
struct DetailedSheetRun {
    QString refusal;
    db::Currency totalAssets;
    db::Currency totalLiabilities;
    bool balanced() const { return totalAssets == totalLiabilities; }
};
DetailedSheetRun runDetailedBalanceSheet(const QDate &date, db::MemTable &print, db::MemTable &exported);

// The detailed profit and loss at `date` (from the first of its year), or
// over `from` .. `date` and of one division (empty: the whole company) with
// the accounts of a zero balance left out when `nonZeroOnly`. `print`
// receives the lines but the section totals (with TotalNama, TotalJumlah),
// `exported` every line, the amounts as numbers and the codes as text.
struct DetailedProfitRequest {
    QDate from;            // invalid: the first of the date's year, and the date's whole-year rules
    QDate date;
    QString division;
    bool nonZeroOnly = false;
};
struct DetailedProfitRun {
    QString refusal;
    db::Currency result;
    QString resultName;  // the name of the current-year result account
    QString taxName;     // the name of the income-tax account
    db::Currency tax;
};
DetailedProfitRun runDetailedProfit(const DetailedProfitRequest &request, db::MemTable &print,
                                    db::MemTable &exported);

// The halves of the runs above after their balances and builds, for a
// statement that gets its balances elsewhere (a consolidation), inside the
// caller's transaction: the work tables emptied and refilled, and the
// print's rows read back.
void storeBalanceSheet(db::Connection &connection, const BalanceSheet &sheet, db::MemTable &print,
                       db::MemTable &exported);
// The footer's names and tax are read from the chart of `year`.
struct ProfitFooting {
    int year = 0;
    QString currentResult;
    QString taxAccount;
    int mainLength = 0;
    bool period = false;
};
void storeDetailedProfit(db::Connection &connection, const std::vector<DetailLine> &lines,
                         const ProfitFooting &footing, DetailedProfitRun &run, db::MemTable &print,
                         db::MemTable &exported);

} // namespace statements
