#pragma once

// `TfLapEvaluasiPiutang`, "Laporan Evaluasi Piutang": the open wholesale
// invoices per area, salesman and customer with their age, payments and
// visit day, where the collection targets of each invoice are entered
// (written to tr_jual_m when the cursor leaves the row). Head-office targets
// are for level "01" and the users "piutangho" and "direktur"; the
// supervisor's target only while it is empty.

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "output/ReportFilter.h"
#include "output/ReportForm.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class RowLeave;
class DateEdit;
class DbGrid;
}

namespace wholesale {

// Who may change which target.
struct TargetRights {
    bool headOffice = false; // Target1, Target2, the supervisor's remark, "Import"
};
TargetRights targetRights(const QString &level, const QString &userId);
// The rows of a targets grid: `write` gets the changed row as the cursor
// leaves it (a write the database refuses is said), `moved` runs for each
// new current row after it.
ui::RowLeave *targetRows(ui::DbGrid *grid, std::function<void(int row)> write, std::function<void()> moved);

// An operator filter: ">=", "<", "=", "Antara" (both ends excluded), or empty.
using OperatorFilter = output::Comparison;

struct EvaluationFilter {
    QDateTime now;
    QString sales, area, hari, sistemBayar, divisi;
    int divisiUrut = 0;      // order of the chosen division (1, 2), 0: none
    bool split = false;      // the branch has more than one division
    QString divisi1;         // the first division's name (visit day of a split branch)
    OperatorFilter umur{QStringLiteral(">="), 14, 14};
    OperatorFilter targetHO1, targetHO2, targetSPV;
};
// The rows come in no order: orderEvaluation orders them by the salesman's
// area and name, the customer's name, the age (oldest first) and the number,
// on the client from the statement's ranks, as a year's wide rows sort
// slower on the server than they are read. It orders the rows as read,
// before they are copied into the list.
output::ReportConditions evaluationStatement(const EvaluationFilter &f);
void orderEvaluation(db::Query &rows);

// The one statement that writes a row's targets.
void writeTargets(db::Connection &connection, const QString &noJual, const QVariantMap &values);

class TfLapEvaluasiPiutang : public ui::MdiForm {
    Q_OBJECT
public:
    explicit TfLapEvaluasiPiutang(QWidget *parent = nullptr);
    ~TfLapEvaluasiPiutang() override;

    void FormShow() override;
    EvaluationFilter filter() const;
    void btnDisplayClick();
    void btnImportClick();
    void btnExcelClick();
    void GridDblClick();
    // Writes a row's targets when it is the one changed (the cursor leaves it).
    void writeRow(int row);
    bool spvEditable(int row) const;
    const TargetRights &rights() const { return m_rights; }

    QComboBox *dbSales, *dbArea, *dbTipeFilter, *dbHari, *dbSistemBayar, *dbDivisi;
    QLabel *lblDivisi;
    QLineEdit *dbUmur1, *dbUmur2;
    QComboBox *cbHO1, *cbHO2, *cbSPV;
    ui::DateEdit *dtHO1a, *dtHO1b, *dtHO2a, *dtHO2b, *dtSPVa, *dtSPVb;
    QPushButton *btnDisplay, *btnImport, *btnExcel, *btnKeluar;
    ui::DbGrid *Grid;
    db::MemTable QDisplay;

private:
    void setColumnsFor(int row);

    TargetRights m_rights;
    // The targets of the changed row within the rights.
    void write(int row);
    std::vector<QVariant> m_loadedSpv;
    ui::RowLeave *m_rows = nullptr;
};

} // namespace wholesale
