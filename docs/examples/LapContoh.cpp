#include "LapContoh.h"

#include "app/Dmodul.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace contoh {

TFLapContoh::TFLapContoh(QWidget *parent)
    : output::ReportForm(parent, u"FLapContoh"_s, u"Laporan Contoh"_s, output::PeriodRule::Required),
      QLap(app::Dmodul->dbMydac)
{
    dtAwal->setValue(workDate()); dtAkhir->setValue(workDate()); // the period boxes are the base's
    const int summary = addReport({0, u"LapContohSum"_s, u"LapContohSummary"_s, &QLap});
    addPrintButton(u"F7 - Summary"_s, u"btnSummary"_s, summary);  // right click: the workbook
    addDesignButton(u"1"_s, u"btnDesign1"_s, summary);            // shown to super users
    dbKodeBarang1 = addEntry(u"dbKodeBarang1"_s, 20);        // a filter entry, 20 characters wide
    dbKodeBarang2 = addEntry(u"dbKodeBarang2"_s, 20);
    edSearch = addEntry(u"edSearch"_s, 20);
    grid = ui::make<ui::DbGrid>(this, u"grid"_s);
    grid->setDataset(&QLap);
    grid->setColumns({{u"KodeBrg"_s, u"Kode Barang"_s, 15}, {u"Jml"_s, u"Jumlah"_s, 10, u"#,##0"_s}});
    makeSortable(grid, edSearch, u"KodeBrg"_s);
    ui::FieldGrid filters;
    filters.row(u"Periode"_s, {dtAwal, lblSd, dtAkhir})
        .row(u"Kode Barang"_s, {dbKodeBarang1, dbKodeBarang2})
        .row(u"Cari"_s, edSearch);
    finishLayout(filters.layout(), {grid});
}

TFLapContoh::~TFLapContoh()
{
    grid->setDataset(nullptr);
}

void TFLapContoh::openResults()                            // after the lock and the period rule
{
    output::ReportConditions c = output::periodConditions(periodRule(), u"m.TglJual"_s, dtAwal->value(), dtAkhir->value());
    c.likeOrBetween(u"d.KodeBrg"_s, u"Brg"_s, dbKodeBarang1->text(), dbKodeBarang2->text());
    QLap.close();
    QLap.setSql(u"SELECT d.KodeBrg, SUM(d.Jml) AS Jml FROM tr_jualr_m m JOIN tr_jualr_d d"
                u" ON d.TransRetail = m.TransRetail AND d.NoJualR = m.NoJualR WHERE TRUE"_s
                + c.sql + u" GROUP BY d.KodeBrg ORDER BY d.KodeBrg"_s);
    c.bindTo(QLap);
    QLap.open();
}

void TFLapContoh::closeResults()
{
    QLap.close();
}

void TFLapContoh::fillReportData(int, report::Data &data) const { data.setPipeline(u"main"_s, QLap); }

} // namespace contoh
