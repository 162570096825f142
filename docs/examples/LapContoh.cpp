#include "LapContoh.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace contoh {

// The filters, written once: their widgets, their rows and their conditions.
static const output::ReportFilter<TFLapContoh, ContohFilter> &filters()
{
    using W = TFLapContoh;
    using F = ContohFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2).where(u"m.TglJual"_s)              // the base's period boxes
            .range(u"Kode Barang"_s, u"dbKodeBarang"_s, 20, &W::dbKodeBarang1, &W::dbKodeBarang2,
                   &F::barang1, &F::barang2)
            .onLines(u"%1.KodeBrg"_s, u"Brg"_s)                             // a condition of the lines
            .pick(masterdata::itemPick())                                   // "..." and F1: the item list
            .triState(u"Batal"_s, u"cbBatal"_s, &W::cbBatal, &F::batal, Qt::Unchecked)
            .clauses(u"m.TglBatal IS NOT NULL"_s, u"m.TglBatal IS NULL"_s)  // grey: no condition
            .entry(u"Cari"_s, u"edSearch"_s, 20, &W::edSearch);             // the grid's search box
    return d;
}

output::ReportConditions contohStatement(const ContohFilter &f)
{
    output::ReportConditions c = filters().conditions(f);
    c.append(filters().lineConditions(f, {u"d"_s}));                        // %1 of the lines is "d"
    c.sql = u"SELECT d.KodeBrg, SUM(d.Jml) AS Jml FROM tr_jualr_m m JOIN tr_jualr_d d"
            u" ON d.TransRetail = m.TransRetail AND d.NoJualR = m.NoJualR WHERE TRUE"_s
        + c.sql + u" GROUP BY d.KodeBrg ORDER BY d.KodeBrg"_s;
    return c;
}

TFLapContoh::TFLapContoh(QWidget *parent)
    : output::ReportForm(parent, u"FLapContoh"_s, u"Laporan Contoh"_s, output::PeriodRule::Required),
      QLap(app::Dmodul->dbMydac)
{
    dtAwal->setValue(workDate()); dtAkhir->setValue(workDate()); // the period boxes are the base's
    const int summary = addReport({0, u"LapContohSum"_s, u"LapContohSummary"_s, &QLap});
    addPrintButton(u"F7 - Summary"_s, u"btnSummary"_s, summary);  // right click: the workbook
    addDesignButton(u"1"_s, u"btnDesign1"_s, summary);            // shown to super users
    filters().create(*this);                                 // the filter widgets, in the order Enter takes
    grid = ui::make<ui::DbGrid>(this, u"grid"_s);
    grid->setDataset(&QLap);
    grid->setColumns({{u"KodeBrg"_s, u"Kode Barang"_s, 15}, {u"Jml"_s, u"Jumlah"_s, 10, u"#,##0"_s}});
    makeSortable(grid, edSearch, u"KodeBrg"_s);
    ui::FieldGrid rows;
    filters().place(*this, rows);                            // captioned rows; the pick buttons after the grid
    finishLayout(rows.layout(), {grid});
}

TFLapContoh::~TFLapContoh()
{
    grid->setDataset(nullptr);
}

void TFLapContoh::openResults()                            // after the lock and the period rule
{
    contohStatement(filters().read(*this)).reopen(QLap);
}

void TFLapContoh::closeResults()
{
    QLap.close();
}

void TFLapContoh::fillReportData(int, report::Data &data) const { data.setPipeline(u"main"_s, QLap); }

} // namespace contoh
