#pragma once

// `TFLapMutasiCabangBaru1`, "Laporan Mutasi Cabang Baru": the branch
// transfers of a period, once each, by item, sending and receiving branch and
// state, with the lines of the current one; "Excel" writes both as a
// master-detail workbook.

#include "output/MasterDetailReport.h"

class QComboBox;
class QLineEdit;

namespace interbranch {

struct MutasiReportFilter {
    QDate tglStart, tglEnd;
    QString kodeBrg, cabangAsal, cabangTujuan, statusMutasi;
};

// The transfers, one row each, ordered by `orderBy` (a column of the grid).
output::ReportConditions mutasiReportStatement(const MutasiReportFilter &filter, const QString &orderBy);
// The lines of the transfers the filter lists (for the workbook), or of one
// (`:NoMutasi`, left to the caller) with `one`.
output::ReportConditions mutasiReportLines(const MutasiReportFilter &filter, bool one);

class TFLapMutasiCabangBaru1 : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFLapMutasiCabangBaru1(QWidget *parent = nullptr);

    MutasiReportFilter filter() const;
    void btnExcelClick();

    QLineEdit *dbKodeBrg;
    QComboBox *cbAsal, *cbTujuan, *cbStatus;
    QLineEdit *edSearch;
    QPushButton *btnExcel;

protected:
    void FormShow() override;
    void openResults() override;

private:
    MutasiReportFilter m_shown;
};

} // namespace interbranch
