#pragma once

// The statements of the two receivables positions, without widgets: the
// stored balances of the customers, and the balances counted from the
// documents for a period (opening balance, sales, returns, payments and the
// closing balance, "Galvalum" and "Non Galvalum" apart).

#include "output/ReportForm.h"

#include <QDate>
#include <QString>

#include <optional>

namespace trade {

// The balance radio buttons of both positions.
enum class BalanceSign { Semua, Positive, NonZero };

// The balance condition of both sides' positions on `column`: a range
// alone when given (either bound alone is "at least" / "at most"),
// otherwise the sign.
void balanceCondition(output::ReportConditions &c, BalanceSign sign, const std::optional<double> &low,
                      const std::optional<double> &high, const QString &column);

// The partner master a stored-balance list reads: the customers' receivable
// or the suppliers' payable.
struct PositionSide {
    QString table;   // "tm_customer"
    QString code;    // "KodeCust"
    QString balance; // "Piutang"
};
const PositionSide &customerPosition();

// The stored-balance list: the partner master under the filters.
struct StoredPositionFilter {
    QString kodeCust; // the partner code, a LIKE pattern as typed; the sign is then ignored
    BalanceSign sign = BalanceSign::NonZero;
    std::optional<double> piutang1, piutang2;
    bool aktif = true; // checked: the active customers; unchecked: the inactive ones
};
output::ReportConditions storedPositionStatement(const StoredPositionFilter &f, const QString &orderBy,
                                                 const PositionSide &side = customerPosition());

struct PeriodPositionFilter {
    QDate from, to;
    QString kodeCust;
    std::optional<double> saldo1, saldo2; // a range on SaldoAkhirTotal; when given, it alone applies
    BalanceSign sign = BalanceSign::NonZero;
    bool aktif = true;   // checked: the active customers; unchecked: all
    bool split = false;  // the branch is split into divisions
    QString divisi;      // the division of sale; empty: every division
    int divisiUrut = 0;  // its UrutDivisi (0: none chosen or unknown)
    QString area;
    QString sistemBayar;
    QString hari = QStringLiteral("Semua");
    QString sales;
};
output::ReportConditions periodPositionStatement(const PeriodPositionFilter &f, const QString &orderBy);

// The sort state of the period position: column C, repeated column R and
// direction D (a column clicked twice in a row reverses at every opening).
struct PositionSort {
    QString c = QStringLiteral("KodeCust");
    QString r;
    QString d;
    void click(const QString &column);
    // The direction of the next opening, and the ORDER BY it gives.
    QString open();
};

} // namespace trade
