#pragma once

// `TFLapMutasiCabangBaru1`, "Laporan Mutasi Cabang Baru": the branch
// transfers of a period, once each, by item, sending and receiving branch and
// state, with the lines of the current one; "Excel" writes both as a
// master-detail workbook.

#include "output/ReportForm.h"
#include "platform/db/Query.h"

class QComboBox;
class QLineEdit;

namespace ui {
class DbGrid;
}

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

class TFLapMutasiCabangBaru1 : public output::ReportForm {
    Q_OBJECT
public:
    explicit TFLapMutasiCabangBaru1(QWidget *parent = nullptr);

    MutasiReportFilter filter() const;
    void btnExcelClick();

    QLineEdit *dbKodeBrg;
    QComboBox *cbAsal, *cbTujuan, *cbStatus;
    QLineEdit *edSearch;
    QPushButton *btnExcel;
    ui::DbGrid *dbgMaster, *dbgDetail;
    db::Query QMaster, QDetail;
    output::MasterDetail m_lines{QMaster, QDetail};

protected:
    void FormShow() override;
    void openResults() override;

private:
    MutasiReportFilter m_shown;
};

} // namespace interbranch
