#pragma once

// `TFBrowseMutasiGD`, "Laporan Mutasi Gudang": the warehouse transfers of
// this branch with their lines, filtered by period, number, item group,
// item and warehouses; a master-detail print and workbook, and a
// "#"-separated file of the lines.
//
// The list and the file follow different rules on purpose: the list takes
// the first box of a range alone as "equal" and the second alone as no
// condition; the file takes the second alone as "up to and including", and
// always both dates (an empty one counts as 1899-12-30).

#include "output/MasterDetailReport.h"
#include "platform/db/Query.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;

namespace db {
class Dataset;
}
namespace ui {
class DbGrid;
class LookupCombo;
}

namespace inventory {

struct MutasiGDFilter {
    QDate tgl1, tgl2;
    QString nomor1, nomor2;
    QString golongan1, golongan2;
    QString kodeBarang1, kodeBarang2;
    QString gudangAsal, gudangTujuan;
    bool filterDetail = false;  // the item and group conditions on the lines too
};

// The transfers with at least one line whose item passes the item and
// group conditions, "SELECT ... ORDER BY <orderBy>".
output::ReportConditions mutasiListStatement(const MutasiGDFilter &filter, const QString &orderBy);
// The lines of one transfer (value :NoPindahGd left to the caller).
output::ReportConditions mutasiLineStatement(const MutasiGDFilter &filter);
// The lines of every listed transfer, for the print.
output::ReportConditions mutasiAllLinesStatement(const MutasiGDFilter &filter);
// The lines of the "#" file with their header, item name and group.
output::ReportConditions mutasiExportStatement(const MutasiGDFilter &filter);

// The fields of the "#" file in their order.
QStringList mutasiExportFields();
// The file's text: "sep=#", the field names, one line per row; every value
// but that of TglPindahGd is preceded by "#". `fieldList`: the settings-file
// LapBeliExportField (comma-separated); empty writes every field.
QString mutasiExportText(db::Dataset &rows, const QString &fieldList);

class TFBrowseMutasiGD : public output::MasterDetailReport {
    Q_OBJECT
public:
    explicit TFBrowseMutasiGD(QWidget *parent = nullptr);

    MutasiGDFilter filter() const;
    // "Export Excel": the "#" file, after the save dialog.
    void btnExportClick();

    QLineEdit *dbNomor1, *dbNomor2;
    QLineEdit *dbGolongan1, *dbGolongan2;
    QLineEdit *dbKodeBarang1, *dbKodeBarang2;
    ui::LookupCombo *dbGudangAsal, *dbGudangTujuan;
    QCheckBox *dbFilter;
    QLineEdit *edSearch;
    QPushButton *btnDetail, *btnDesign2, *btnExport;
    db::Query QExportLines;
    int reportDetail = 0;

protected:
    void FormShow() override;
    void openResults() override;
    QString periodText(const QDate &from, const QDate &to) const override;

private:
    void exportWorkbook();

    MutasiGDFilter m_shown;
};

} // namespace inventory
