#pragma once

// The payables positions, the supplier side of the receivables positions:
// `TFPrintPosisiHutang`, "Laporan Posisi Hutang" (the balances stored in
// tm_supplier, on trade::StoredPositionForm), and
// `TfPrintPosisiHutangPeriode`, "Laporan Posisi Hutang Periode" (the
// balances counted from the documents for a period). A double click opens
// the payables card of the row's supplier.

#include "output/ReportForm.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "trade/StoredPositionForm.h"
#include "trade/PosisiPiutangData.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DbGrid;
}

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

class TfPrintPosisiHutangPeriode : public output::ReportForm {
    Q_OBJECT
public:
    explicit TfPrintPosisiHutangPeriode(QWidget *parent = nullptr);
    ~TfPrintPosisiHutangPeriode() override;

    PayablesPeriodFilter filter() const;
    void GridDblClick();
    void titleClick(const QString &field);
    void CekKodeSupp();
    const trade::PositionSort &sortState() const { return m_sort; }

    QLineEdit *dbKodeSupp;
    QPushButton *btnKodeSupp;
    QLabel *lNamaSupplier;
    QLineEdit *edHutang1, *edHutang2;
    QCheckBox *cbAktif;
    QRadioButton *rbSemua, *rbPositif, *rbTidakNol;
    QPushButton *btnHutang;
    ui::DbGrid *Grid;
    db::MemTable QList;

protected:
    void openResults() override;
    void closeResults() override;
    void fillReportData(int report, report::Data &data) const override;
    QString periodText(const QDate &from, const QDate &to) const override;
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    void pickSupplier();

    trade::PositionSort m_sort{QStringLiteral("KodeSupp")};
    bool m_prepared = false;
};

} // namespace purchasing
