#pragma once

// The figures behind the receivables card and the other receivables reports,
// without widgets: the branch's divisions, the card's statement and its
// running balance with the counted credit limits, and the cache write-back
// that every receivables report shares.

#include "output/ReportForm.h"
#include "platform/db/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
class Dataset;
}

namespace trade {

// One division of the branch (tm_cabang of the shared database, split "Ya").
struct BranchDivision {
    QString cabang;
    int urut = 0;
};
using BranchDivisions = std::vector<BranchDivision>;

// The divisions of the connection's branch, by UrutDivisi.
BranchDivisions branchDivisions(db::Connection &connection);
// The division named `name` (case ignored), if any.
std::optional<BranchDivision> findDivision(const BranchDivisions &divisions, const QString &name);

// The card of one customer: invoices, returns, payment lines and the opening
// row, ordered by day, kind and number. `divisi` empty: every division. The
// documents before `start` are summed in the opening row; the rows listed
// start on that day.
inline const QDate kCardStart{2000, 1, 1};
output::ReportConditions cardStatement(const QString &kodeCust, const QString &divisi, const QDate &start = kCardStart);

struct CardRow {
    QDateTime tanggal;
    QString kode, ref, noBukti, divisi, umurLunas, urut;
    int termin = 0;
    std::optional<int> umurNota; // age in days of an open invoice
    db::Currency debet, kredit, saldo, plafonLimit, saldoPlafon, plafonLimitSekarang;
};

// The card's rows from the statement's result: the running balance, the
// credit limit counted per row (the division accumulators of a branch with
// two divisions), the free credit and the age of open invoices at `now`.
std::vector<CardRow> computeCard(db::Dataset &result, const BranchDivisions &divisions, bool divisionChosen,
                                 const QDateTime &now);

// The card re-sorted on a column: the simpler fill (the credit limit of the
// row, the free credit running down from the first row's limit).
std::vector<CardRow> computeResortedCard(db::Dataset &result, const QDateTime &now);

// A card without credit limits (the suppliers' card): the running balance
// from the first row's Saldo (its opening row), the rows copied.
std::vector<CardRow> computeRunningCard(db::Dataset &result);

// The receivable caches of these customers recounted by the database from
// their documents (the engine's own definition), in one transaction.
void recountReceivables(db::Connection &connection, const QStringList &customers);

} // namespace trade
