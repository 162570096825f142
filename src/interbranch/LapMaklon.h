#pragma once

// The toll-manufacturing reports: this branch's dispatches to the unit
// (`TfLapJualMaklon`, "Laporan Jual Maklon") and its receipts of processed
// goods (`TfLapBeliMaklon`, "Laporan Beli Maklon"), one row per document by
// period, item group, item, number and (branch "QDZ") warehouse region, the
// lines of the current one below; "Summary" and "Detail" print, a right
// click exports.

#include "output/MasterDetailReport.h"
#include "platform/db/Query.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DbGrid;
}

namespace interbranch {

struct MaklonReportFilter {
    QDate tglStart, tglEnd;
    QString kodeGol, kodeBrg, noJualMaklon;
    QString region;   // "Dawelu" (GD), "Fostra" (GDT), else every warehouse
};

enum class MaklonReportKind { Jual, Beli };

// The documents, one row each, of this branch `cabang`.
output::ReportConditions maklonReportStatement(MaklonReportKind kind, const MaklonReportFilter &filter,
                                               const QString &cabang);
// The lines of every document the filter lists, or of one (`:No`) with `one`.
output::ReportConditions maklonReportLines(MaklonReportKind kind, const MaklonReportFilter &filter,
                                           const QString &cabang, bool one);

class MaklonReport : public output::MasterDetailReport {
    Q_OBJECT
public:
    MaklonReportFilter filter() const;

    QLineEdit *dbKodeGol, *dbKodeBrg, *dbNoJualMaklon = nullptr;
    QComboBox *cbGudang;
    QLineEdit *edSearch;
    QPushButton *btnSummary, *btnDetail;

protected:
    MaklonReport(QWidget *parent, MaklonReportKind kind);
    void FormShow() override;
    void openResults() override;

private:
    QString keyField() const;

    MaklonReportKind m_kind;
    MaklonReportFilter m_shown;
    int m_summary = 0, m_detail = 0;
};

class TfLapJualMaklon : public MaklonReport {
    Q_OBJECT
public:
    explicit TfLapJualMaklon(QWidget *parent = nullptr) : MaklonReport(parent, MaklonReportKind::Jual) {}
};

class TfLapBeliMaklon : public MaklonReport {
    Q_OBJECT
public:
    explicit TfLapBeliMaklon(QWidget *parent = nullptr) : MaklonReport(parent, MaklonReportKind::Beli) {}
};

} // namespace interbranch
