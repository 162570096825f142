#pragma once

// `TFLapReturJual`, "Laporan Retur Penjualan Grosir": wholesale sales
// returns under a set of filters with the lines of the current return, the
// detail and summary prints and their workbooks (right click). The cost of
// a return is each return line's own average cost.

#include "output/MasterDetailReport.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wholesale {

struct SalesReturnFilter {
    QDate tgl1, tgl2;
    QString nomer1, nomer2;
    QString customer1, customer2;
    QString golongan1, golongan2;
    QString barang1, barang2;
    QString ppn;       // "PPN", "Non PPN"; empty or "Semua": none
    Qt::CheckState lunas = Qt::PartiallyChecked; // of the invoice returned against
    QString mutasi;
    QString divisi;
    QString gudang;    // "GD" / "GDT": the warehouse of the invoice's first line
    bool filterDetail = false;
};

output::ReportConditions salesReturnStatement(const SalesReturnFilter &f, const QString &orderBy);
// The lines of return :NoRetJ; item conditions only with "Filter (Detail)".
output::ReportConditions salesReturnLineStatement(const SalesReturnFilter &f);
// Every line of the returns listed (detail print).
output::ReportConditions salesReturnAllLinesStatement(const SalesReturnFilter &f);

class TFLapReturJual : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFLapReturJual(QWidget *parent = nullptr);

    SalesReturnFilter filter() const;

    QLineEdit *dbTrans, *dbNomer1, *dbNomer2;
    QLineEdit *dbCustomer1, *dbCustomer2;
    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    QComboBox *dbMutasi, *dbDivisiJual, *dbKodeGD;
    QRadioButton *rbSemua, *rbNonPPN, *rbPPN;
    QCheckBox *jualmSisa, *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;

protected:
    void openResults() override;

private:
    SalesReturnFilter m_shown;
    int m_summary = 0;
    int m_detail = 0;
};

} // namespace wholesale
