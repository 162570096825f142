#pragma once

// The financial statements' builds as plain functions of the chart's
// balances and the company row's settings: no window, no connection. The
// store (StatementStore.h) reads their inputs, writes their lines into the
// work tables and reads the print back; the forms only show and print.

#include "platform/db/Currency.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace statements {

// One account of a year's chart with its balance after the balance routine.
struct ChartRow {
    QString kode;
    QString nama;
    int level = 0;      // Neraca: 0 class heading, 1 main account, 2 sub-account
    QString sub;        // "S": a lettered sub-line of the balance sheet
    QString dk;         // "D" or "K"
    db::Currency saldo;
};

// --- balance sheet ------------------------------------------------------------

// One line of a balance-sheet column (LapNeracaA or LapNeracaP).
struct SheetLine {
    int row = 0;
    QString no;
    QString nama;
    QString kode;
    QString jumlah;
    bool operator==(const SheetLine &) const = default;
};

struct SheetSettings {
    QString retainedEarnings; // PerkiraanSHUThnLalu
    int mainLength = 3;       // PanjangKodePerk
    // A main asset account shows its own balance rather than the sum of its
    // sub-accounts (the consolidated chart, where a company's account may
    // be mapped onto the main account itself).
    bool mainOwnBalance = false;
};

struct BalanceSheet {
    std::vector<SheetLine> assets;      // the last line is row 999, the total
    std::vector<SheetLine> liabilities; // the same
    db::Currency totalAssets;
    db::Currency totalLiabilities;
    // The two printed totals differ: "Neraca Tidak Balance ..!".
    bool balanced() const;
};

inline constexpr int kTotalRow = 999;
inline constexpr int kNameWidth = 25;

// The two columns of the balance sheet from the chart of the year in code
// order, with `result` the current year's profit (class 4 less 5 and 6).
// Assets are the codes below "200", liabilities and equity those from "200"
// to below "400"; an asset account kept on the credit side (accumulated
// depreciation) is shown negated and lowers the assets total.
BalanceSheet buildBalanceSheet(const std::vector<ChartRow> &chart, const SheetSettings &settings,
                               db::Currency result);

// The letter of the n-th lettered sub-line (0 based): "a" .. "z", "a1" .. "z1", "a2" ...
QString subLineLetter(int n);

// --- profit and loss by layout file --------------------------------------------

// One line of the layout file as the language reads it.
struct LayoutLine {
    int rowId = 0;
    QString uraian;
    QString marker;   // "~", "#", "@", "$", "%", "&" or empty
    QString account;  // the account code the line names, or empty
    bool mainRef = false; // the account reference is of a main account
};

struct ParsedLayout {
    std::vector<LayoutLine> lines;
    // Why the file cannot be used (the line the language does not know); empty when fine.
    QString refusal;
};

// Reads the lines of the layout file with main codes of `mainLength` and
// sub-account codes of `subLength` characters.
ParsedLayout parseProfitLayout(const QStringList &fileLines, int mainLength, int subLength);

// One row of the statement (laprugilaba).
struct ProfitRow {
    int kelompok = 1;
    int rowId = 0;
    QString uraian;
    QString perk1;
    QString perk2;
    QString kode;
    std::optional<db::Currency> jumlah1;
    std::optional<db::Currency> jumlah2;
};

// The statement's rows: the accounts' balances (`saldoOf`, 0 for an account
// the chart does not hold), the group amounts on "#", the totals on "@",
// their difference on "$", the results on "%", and "%" less the "600" group
// on "&".
std::vector<ProfitRow> evaluateProfitLayout(const std::vector<LayoutLine> &lines,
                                            const std::function<db::Currency(const QString &)> &saldoOf,
                                            int mainLength);

// --- detailed profit and loss -------------------------------------------------

// One line of LapRincianRugiLaba.
struct DetailLine {
    QString jenis;
    int row = 0;
    QString kode;
    QString nama;
    QString jumlah;
    QString totJumlah;
    bool operator==(const DetailLine &) const = default;
};

inline const QString kRevenue = QStringLiteral(" PENDAPATAN");
inline const QString kExpenses = QStringLiteral("BEBAN");

// The revenue and expense lines from the accounts of classes 4 and 5 in
// code order: each main account, its sub-accounts with their amounts and a
// subtotal line with the main account's balance, a total per section (row
// 999). The current-year result account `cr` shows `result`.
std::vector<DetailLine> buildDetailedProfit(const std::vector<ChartRow> &source, db::Currency result,
                                            const QString &cr);

} // namespace statements
