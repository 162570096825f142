#pragma once

// The payables positions, the supplier side of the receivables positions:
// `TFPrintPosisiHutang`, "Laporan Posisi Hutang" (the balances stored in
// tm_supplier, on trade::StoredPositionForm), and
// `TfPrintPosisiHutangPeriode`, "Laporan Posisi Hutang Periode" (the
// balances counted from the documents for a period, on
// trade::PeriodPositionForm). A double click opens
// the payables card of the row's supplier.

#include "output/ReportForm.h"
#include "trade/PeriodPositionForm.h"
#include "trade/PosisiPiutangData.h"
#include "trade/StoredPositionForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace purchasing {

struct PayablesPeriodFilter {
    QDate from, to;
    QString kodeSupp;
    std::optional<double> saldo1, saldo2; // a range on SaldoAkhir; when given, it alone applies
    trade::BalanceSign sign = trade::BalanceSign::NonZero;
    bool aktif = true; // checked: the active suppliers; unchecked: all
};
// One row per supplier: the opening balance, the period's purchases, returns
// and payments, and the closing balance, counted as the supplier balance
// counts (so the closing balance is the supplier's payable at the end date).
output::ReportConditions payablesPeriodStatement(const PayablesPeriodFilter &f, const QString &orderBy);

class TFPrintPosisiHutang : public trade::StoredPositionForm {
    Q_OBJECT
public:
    explicit TFPrintPosisiHutang(QWidget *parent = nullptr);

    void btnHutangClick() { printList(); }
    void CekKodeSupp() { checkCode(); }

    QLineEdit *dbKodeSupp;
    QLabel *lNamaSupplier;
    QLineEdit *edHutang1, *edHutang2;
    QPushButton *btnHutang;
};

class TfPrintPosisiHutangPeriode : public trade::PeriodPositionForm {
    Q_OBJECT
public:
    explicit TfPrintPosisiHutangPeriode(QWidget *parent = nullptr);

    PayablesPeriodFilter filter() const;
    void CekKodeSupp() { checkCode(); }

    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lNamaSupplier;
    QLineEdit *edHutang1, *edHutang2;
    QCheckBox *cbAktif;
    QRadioButton *rbSemua, *rbPositif, *rbTidakNol;
    QPushButton *btnHutang;

protected:
    output::ReportConditions statement(const QString &orderBy) const override;
    QString periodText(const QDate &from, const QDate &to) const override;
};

} // namespace purchasing
