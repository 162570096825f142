#pragma once

// The receivables positions: `TFPrintPosisiPiutang`, "Laporan Posisi
// Piutang" (the balances stored in tm_customer), and
// `TFPrintPosisiPiutangPeriode`, "Laporan Posisi Piutang Periode" (the
// balances counted from the documents for a period, whose "Hitung Piutang"
// has the database recount the listed customers' caches). A double click
// opens the receivables card of the row's customer.

#include "trade/KartuPiutangData.h"
#include "trade/PeriodPositionForm.h"
#include "trade/PosisiPiutangData.h"
#include "trade/StoredPositionForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wholesale {

// The customers' side.
const trade::StoredPositionSide &customerStoredPosition();

class TFPrintPosisiPiutang : public trade::StoredPositionForm {
    Q_OBJECT
public:
    explicit TFPrintPosisiPiutang(QWidget *parent = nullptr);

    void btnPiutangClick() { printList(); }
    void CekKodeCust() { checkCode(); }

    QLineEdit *dbKodeCust;
    QLabel *lNamaCustomer;
    QLineEdit *edPiutang1, *edPiutang2;
    QPushButton *btnPiutang;
};

class TFPrintPosisiPiutangPeriode : public trade::PeriodPositionForm {
    Q_OBJECT
public:
    explicit TFPrintPosisiPiutangPeriode(QWidget *parent = nullptr);

    trade::PeriodPositionFilter filter() const;
    void btnHitungPiutangClick();
    void CekKodeCust() { checkCode(); }

    QLineEdit *dbKodeCust;
    QPushButton *btnKodeCust;
    QLabel *lNamaCustomer;
    QLineEdit *edSaldo1, *edSaldo2;
    QComboBox *dbArea, *dbSistemBayar, *dbDivisiJual, *dbHari, *dbSales;
    QCheckBox *cbAktif;
    QRadioButton *rbSemua, *rbPositif, *rbTidakNol;
    QPushButton *btnPiutang, *btnHitungPiutang;

protected:
    output::ReportConditions statement(const QString &orderBy) const override;
    void prepare() override;
    void openResults() override;

private:
    void adaptGrid();
    void fillSales();

    trade::BranchDivisions m_divisions;
    bool m_split = false;
    // The division, area and payment system of the last display.
    QString m_divisi, m_area, m_sistemBayar;
    int m_divisiUrut = 0;
};

} // namespace wholesale
