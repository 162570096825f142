/*
 * Holds what the statement windows share: the period fields, the grid, the print button and the
 * values handed to the report. A derived constructor passes its layout to the base and ends with
 * finish(), which sets the columns and lays the window out. On a build the derived openResults()
 * fills `print`, which feeds the grid and the report alike, and sets the named values;
 * fillReportData() then passes both to the report engine.
 */
#include "statements/StatementForm.h"

#include "app/Umum.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/Edits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "statements/StatementStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace statements {

QString longDate(const QDate &date)
{
    return report::formatValue(date, u"dd mmmm yyyy"_s);
}

const std::vector<ui::Column> &balanceSheetColumns()
{
    // The "a" fields are the assets side and the "b" fields the liabilities side, so one dataset
    // row carries a line of each.
    static const std::vector<ui::Column> c{
        {u"ano"_s, u"NO"_s, 4}, {u"anama_perk"_s, u"NAMA PERKIRAAN"_s, 26}, {u"akode_perk"_s, u"KODE"_s, 8},
        {u"ajumlah"_s, u"JUMLAH"_s, 16}, {u"bno"_s, u"NO"_s, 4}, {u"bnama_Perk"_s, u"NAMA PERKIRAAN"_s, 26},
        {u"bkodeperk"_s, u"KODE"_s, 8}, {u"bjumlah"_s, u"JUMLAH"_s, 16}};
    return c;
}

const std::vector<ui::Column> &detailColumns()
{
    static const std::vector<ui::Column> c{
        {u"Kode_perk"_s, u"KODE PERK."_s, 12}, {u"Nama_perk"_s, u"NAMA PERKIRAAN"_s, 40},
        {u"Jumlah"_s, u"SALDO"_s, 18}, {u"Tot_Jumlah"_s, u"TOTAL"_s, 18}};
    return c;
}

StatementForm::StatementForm(QWidget *parent, const QString &objectName, const QString &caption,
                             const QString &layout, bool period, Export rows)
    : output::ReportForm(parent, objectName, caption,
                         period ? output::PeriodRule::Required : output::PeriodRule::Open)
{
    // Hiding the end date is also the sign by which date() knows a window with a single date.
    if (!period) {
        dtAkhir->hide();
        lblSd->hide();
    }
    grid = ui::make<ui::DbGrid>(this, u"grid"_s);
    grid->setDataset(&print);
    Report r;
    r.layout = layout;
    // With Export::Printed the workbook takes the printed rows; otherwise the derived window has
    // to fill `exported` as well.
    r.exportData = rows == Export::Printed ? &print : &exported;
    r.shownIn = grid; // the workbook's columns are titled as the lines on screen
    r.programReportFolder = true;
    r.displayOnPrint = true;
    report = addReport(r);
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, report);
    // The statements close with "F10 - &Keluar"; "Display" takes no Alt key.
    keluarButtons();
    addDesignButton(u"Design"_s, u"btnDesign"_s, report);
}

StatementForm::~StatementForm()
{
    // The grid is a child widget, deleted by the QWidget destructor after the dataset members are
    // gone, so it has to let go of `print` here.
    grid->setDataset(nullptr);
}

QPushButton *StatementForm::addExportButton(const QString &caption)
{
    return addButton(caption, u"XPButton1"_s, [this] { exportReport(report); });
}

void StatementForm::finish(const std::vector<ui::Column> &columns, QLayout *moreFilters)
{
    grid->setColumns(columns);
    ui::FieldGrid rows;
    rows.row(u"Tanggal"_s, {dtAwal, lblSd, dtAkhir});
    auto *filters = new QVBoxLayout;
    filters->addLayout(rows.layout());
    if (moreFilters)
        filters->addLayout(moreFilters);
    finishLayout(filters, {grid});
}

void StatementForm::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    dtAwal->setFocus();
}

QDate StatementForm::date() const
{
    // isHidden() asks about the field itself; isVisible() would also be false while the window is
    // not yet shown.
    return dtAkhir->isHidden() ? dtAwal->value() : dtAkhir->value();
}

// Control comes back to the caller, so openResults() has to return right after it.
void StatementForm::refuse(const QString &message)
{
    ui::Dialogs::warning(message);
    refuseResults();
}

void StatementForm::setSignature(const QString &kota, const QDate &on, const QString &jabatan, const QString &nama)
{
    setValue(u"KotaTdtgn"_s, kota + u", "_s + longDate(on));
    setValue(u"JabatanTdtgn"_s, jabatan);
    setValue(u"NamaTdtgn"_s, nama);
}

void StatementForm::setProfitFooter(const DetailedProfitRun &run)
{
    setValue(u"LblSHU"_s, run.resultName);
    // The same format call as for the statement's lines, so footer and lines show amounts alike.
    setValue(u"vShu"_s, app::FormatAmount(1, run.result));
    setValue(u"LblPajak"_s, run.taxName);
    setValue(u"vPajak"_s, app::FormatAmount(1, run.tax));
}

// Only the rows go; entries in m_values stay until they are set again.
void StatementForm::closeResults()
{
    print.clear();
    exported.clear();
}

void StatementForm::fillReportData(int, report::Data &data) const
{
    // The layout has to address the rows by the name "main" and the values by their keys in
    // m_values.
    data.setPipeline(u"main"_s, print);
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        data.setParameter(it.key(), it.value());
}

} // namespace statements
