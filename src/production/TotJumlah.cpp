/*
 * Lists the materials that production results used, one row per item code with its summed quantity
 * and value, in a grid, a print and an export. One filter definition serves the whole form: the
 * constructor creates and places its boxes, and openResults reads them back. Each opening builds
 * the statement again from the dates and the grid's sort order and reopens QTotal, the one dataset
 * that grid, print and export share.
 */
#include "production/TotJumlah.h"

#include "output/ReportFilter.h"

#include "app/Dmodul.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace production {

namespace {

struct UsageFilter {
    QDate tgl1, tgl2;
};

// Built once, at the first call. It holds member pointers and no widgets, so the form is passed in
// at each use.
const output::ReportFilter<TFTotJumlah, UsageFilter> &usageFilters()
{
    using W = TFTotJumlah;
    using F = UsageFilter;
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .period(&F::tgl1, &F::tgl2)
                                                    .where(u"m.TglProduksi"_s)
                                                    .entry(u"Search"_s, u"edSearch"_s, 20, &W::edSearch);
    return d;
}

} // namespace

output::ReportConditions materialUsageStatement(const QDate &from, const QDate &to, const QString &orderBy)
{
    // The period counts only with both dates; either empty, every line counts.
    const bool both = from.isValid() && to.isValid();
    output::ReportConditions c = usageFilters().conditions({both ? from : QDate(), both ? to : QDate()});
    // The conditions' text follows WHERE TRUE, so it may be empty. Grouping is by KodeBrg alone:
    // lines of 10 at 500 and 5 at 600, with Total 5,000 and 3,000, give one row of 15 and 8,000,
    // while harga shows just one of the two prices. The outer SELECT lets orderBy name the summed
    // columns; orderBy goes in as SQL text and must not be empty.
    c.sql = u"SELECT * FROM (SELECT d.KodeBrg AS kodebrg, d.NamaBrg AS namabrg, SUM(d.Jml) AS totaljml, "
            u"d.Harga AS harga, SUM(d.Total) AS TotHarga FROM tr_hasilproduksi_d d JOIN tr_hasilproduksi_m m"
            u" ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi WHERE TRUE"_s
            + c.sql + u" GROUP BY d.KodeBrg) Tot ORDER BY "_s + orderBy;
    return c;
}

TFTotJumlah::TFTotJumlah(QWidget *parent)
    : output::ReportForm(parent, u"FTotJumlah"_s, u"Laporan Total Jumlah Bahan Produksi"_s, output::PeriodRule::Open),
      QTotal(app::Dmodul->dbMydac)
{
    captionRanges();
    const QDate today = workDate();
    dtAwal->setValue(today);
    dtAkhir->setValue(today);
    usageFilters().create(*this);

    output::ReportForm::Report usage{0, QString(), u"LapJumlahBahanBaku"_s, &QTotal};
    usage.programReportFolder = true;
    reportSummary = addReport(usage);
    btnSummary = addPrintButton(u"F7 - &Summary"_s, u"btnSummary"_s, reportSummary);
    btnDesign1 = addDesignButton(u"1"_s, u"btnDesign1"_s, reportSummary);

    dbgTotal = addGrid(u"dbgTotal"_s, &QTotal, {
        {u"kodebrg"_s, u"Kode Barang"_s, 14},
        {u"namabrg"_s, u"Nama Barang"_s, 30},
        {u"totaljml"_s, u"Total Jumlah"_s, 12, u"#,##0.00"_s},
        {u"TotHarga"_s, u"Total Nilai"_s, 16, u"#,##0.00"_s},
    });
    dbgTotal->setFooterSum(u"totaljml"_s);
    dbgTotal->setFooterSum(u"TotHarga"_s);
    makeSortable(dbgTotal, edSearch, u"kodebrg"_s);
    addGridExport(dbgTotal, u"Transfer To Excel (Detail)"_s, u"actTransferDetail"_s, [this] { exportRows(QTotal); });

    finishLayout(usageFilters().placed(*this), {dbgTotal});
}

TFTotJumlah::~TFTotJumlah()
{
    // QTotal is a member and is destroyed before the base class deletes its child widgets, so the
    // grid has to let go of it first.
    dbgTotal->setDataset(nullptr);
}

void TFTotJumlah::openResults()
{
    const QString order = dbgTotal->orderBy(u"kodebrg"_s);
    const UsageFilter f = usageFilters().read(*this);
    materialUsageStatement(f.tgl1, f.tgl2, order).reopen(QTotal);
}

void TFTotJumlah::closeResults()
{
    QTotal.close();
}

void TFTotJumlah::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QTotal);
}

} // namespace production
