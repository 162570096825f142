#pragma once

// The figures behind the receivables card and the other receivables reports,
// without widgets: the branch's divisions, the card's statement with its
// running balance and counted credit limits, and the cache write-back that
// every receivables report shares.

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
class MemTable;
}

namespace db {
class Query;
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
// row, as the form shows them, with the running balance, the credit limit
// counted per row (the division accumulators of a branch with two
// divisions), the free credit and the age of open invoices at `now`.
// `divisi` empty: every division. The documents before `start` are summed in
// the opening row; the rows listed start on that day. They come by day, kind
// and number; with `orderBy` (a column of the card and its direction,
// "`Debet` DESC") in that order instead, the simpler figures of a re-sorted
// card: the balance run in that order from the first row's, the free credit
// running down from the first row's limit.
//
// The server sends the rows in their order with each row's own figures; the
// running figures are added up here, over the amounts as read (a window
// over the card's eight-column order cost the server more than the rows).
inline const QDate kCardStart{2000, 1, 1};
struct CardOptions {
    BranchDivisions divisions;
    bool divisionChosen = false;
    QDateTime now;
    QString orderBy;
};
void readCard(db::Connection &connection, const QString &kodeCust, const QString &divisi, const CardOptions &options,
              db::MemTable &card, const QDate &start = kCardStart);
// The card's columns (Tanggal, Kode, Ref, NoBukti, Termin, Divisi,
// UmurLunas, UmurNotaKhusus, Debet, Kredit, Saldo, PlafonLimit,
// SaldoPlafon, PlafonLimitSekarang, Urut), on an empty table.
void defineCardFields(db::MemTable &card);

// A card's rows in their order, each with its own figures. `rows` gives
// Urut, Kode, Tanggal, Debet, Kredit, NoBukti, Ref and Saldo (the opening
// row's balance, 0 elsewhere) under the alias "x". Over the alias "y" come
// its columns, D, K and S0 (the amounts as the client reads them,
// cardMoney) and `extra` ("expr AS name" over x); `columns` is the select
// list over y and `order` the rows' order over y. The balance is run on the
// client (runBalance): a window over the card's order cost the server more
// than the rows.
QString orderedCard(const QString &rows, const QString &order, const QString &columns, const QString &extra = {});
// The running balance of a card read in its order: column `balance` holds
// the opening figure on the first row; from then on it reads that figure
// plus each row's `debit` less its `credit` up to the row (in amounts as
// read, Query::setColumnValues).
void runBalance(db::Query &card, const QString &debit, const QString &credit, const QString &balance);
// An amount column as the client reads it: four decimals, half to even.
QString cardMoney(const QString &column);

// The receivable caches of these customers recounted by the database from
// their documents (the engine's own definition), in one transaction.
void recountReceivables(db::Connection &connection, const QStringList &customers);

} // namespace trade
