/*
 * Builds the SQL of the production result report and shows it as a list of results with the lines
 * of the current one below. One filter description creates the entries, reads them into a
 * ProductionReportFilter and yields the conditions the statements share. openResults stores the
 * filter in m_shown and opens the master rows; the line statements and the exports work from that
 * same copy, so they fit the rows on the screen even if the entries have been changed since.
 */
#include "production/BrowseProduksi.h"

#include "output/ReportFilter.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "production/ProductionLists.h"
#include "production/Result.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace production {

// --- statements -------------------------------------------------------------------

namespace {

// The number list of the results, as the result form opens it.
output::PickList resultNumberPick()
{
    return [](QWidget *parent) {
        TFlistHasilProduksi list(parent);
        list.FilterJenis = kResultKind;
        list.showModal();
        return list.NoPilih;
    };
}

// The filters of the report: the period, group, number and product are
// conditions of the result (Mst), the item range one of its lines (%1).
const output::ReportFilter<TFbrowseProduksi, ProductionReportFilter> &resultFilters()
{
    using W = TFbrowseProduksi;
    using F = ProductionReportFilter;
    // Built once and shared by creating the entries, reading them and forming the conditions. A
    // where names the column for the range or period before it; the transaction entry has no
    // filter field, because its value is fixed.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .where(u"Mst.TglProduksi"_s)
            .range(u"Group Barang"_s, u"dbGolongan"_s, 10, &W::dbGolongan1, &W::dbGolongan2, &F::golongan1,
                   &F::golongan2)
            .where(u"Mst.kodegol"_s, u"Gol"_s)
            .pick(masterdata::groupPick())
            .range(masterdata::itemLineRange(), &W::dbKodeBarang1, &W::dbKodeBarang2, &F::kodeBarang1, &F::kodeBarang2)
            .range(u"Nomor"_s, u"dbNomor"_s, 14, &W::dbNomor1, &W::dbNomor2, &F::nomor1, &F::nomor2)
            .where(u"Mst.NoProduksi"_s, u"Nomor"_s)
            .pick(resultNumberPick())
            .entry(u"Transaksi"_s, u"dbTrans"_s, 4, &W::dbTrans)
            .lookup(u"Kode Produk"_s, u"dbKodeProduk"_s, &W::dbKodeProduk, &F::produk, 40)
            .place()
            .with(&W::lblJnsPenjualan)
            .lookup(QString(), u"dbJnsPenjualan"_s, &W::dbJnsPenjualan, &F::jenisKode, 20)
            .sameRow()
            .whenShown()
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// The conditions on a result line, written for whatever alias the caller gives its line table. The
// text is empty when neither the item range nor the sales kind is filled in.
output::ReportConditions lineConditions(const ProductionReportFilter &f, const QString &line)
{
    output::ReportConditions c = resultFilters().lineConditions(f, {line});
    output::SalesKinds::addCondition(c, line + u".KodeBrg"_s, f.jenisKode, f.jenisLength);
    return c;
}

// The results listed: their own conditions, and one of their lines meeting
// the line conditions when there are any.
output::ReportConditions listedConditions(const ProductionReportFilter &f)
{
    output::ReportConditions c = resultFilters().conditions(f);
    c.add(u"Mst.TransProd = :TransProd"_s, {{u"TransProd"_s, kResultCode}});
    c.equalIfGiven(u"Mst.KodeProduk"_s, u"Produk"_s, f.produk);
    const output::ReportConditions lines = lineConditions(f, u"d"_s);
    // EXISTS lists a result once however many of its lines match, where a join would repeat it:
    // three matching lines would give three rows and triple the footer sum. With no line
    // conditions it is left out, so results without lines are listed too.
    if (!lines.sql.isEmpty())
        c.add(u"EXISTS (SELECT 1 FROM tr_hasilproduksi_d d "
              u"WHERE d.TransProd = Mst.TransProd AND d.NoProduksi = Mst.NoProduksi"_s
                  + lines.sql + u')',
              lines.values);
    return c;
}

// With "Filter (Detail)" the lines shown follow the result's group, the
// product (a line of the product's own code) and the item range.
output::ReportConditions shownLineConditions(const ProductionReportFilter &f, const QString &line,
                                             const QString &result)
{
    // These parameters carry a D in front (DGol, DProduk, DBrg) because resultAllLinesStatement
    // puts them in one map with Gol and Produk; equal names would overwrite each other.
    output::ReportConditions c;
    // Without the check box there is no condition, and a listed result shows its lines in full.
    if (!f.filterDetail)
        return c;
    c.likeOrBetween(result + u".KodeGol"_s, u"DGol"_s, f.golongan1, f.golongan2);
    c.equalIfGiven(line + u".KodeBrg"_s, u"DProduk"_s, f.produk);
    c.likeOrBetween(line + u".KodeBrg"_s, u"DBrg"_s, f.kodeBarang1, f.kodeBarang2);
    return c;
}

// Shared by the grid's lines and the printed ones, so both have the same columns. The first alias
// stands for the line, the second for the result that gives the date. Total is worked out here: 12
// at 2,500 gives 30,000.
QString lineColumns(const QString &line, const QString &result)
{
    return u"%1.TransProd, %1.NoProduksi, %1.ItemBrg, %1.KodeBrg, %1.NamaBrg, %1.Satuan, %1.KodeGd, %1.Jml, "
           u"%1.Harga, %1.Konv, %1.Jml * %1.Harga AS Total, %2.TglProduksi"_s.arg(line, result);
}

} // namespace

// Selects the listed results with their value less packaging, in total and per unit. A result of
// 1,000,000 with 150,000 of packaging and 40 produced gives 850,000 and 21,250.00; a quantity of
// zero or NULL gives 0 per unit instead of a division. The LEFT JOIN keeps results without
// packaging lines, with Kemasan 0. orderBy must name at least one column, since ORDER BY is
// written in any case.
output::ReportConditions resultStatement(const ProductionReportFilter &f, const QString &orderBy)
{
    output::ReportConditions c = listedConditions(f);
    c.values.insert(u"Kemasan"_s, kPackagingGroup);
    // The packaging of each result: its packaging lines summed per result
    // (its key) and joined, which the server reads through the packaging
    // group's items for a long period and through each result's own lines
    // for a short one, instead of a sub-select run for every result.
    c.sql = u"SELECT * FROM (SELECT x.*, x.Nilai - x.Kemasan AS NilaiTanpaBahan, "
            u"IF(IFNULL(x.JmlProduksi, 0) = 0, 0, ROUND((x.Nilai - x.Kemasan) / x.JmlProduksi, 2)) AS HppTanpaBahan "
            u"FROM (SELECT Mst.TransProd, Mst.NoProduksi, Mst.TglProduksi, Mst.KodeMaster, Mst.KodeProduk, "
            u"Mst.NamaProduk, Mst.Keterangan, Mst.JmlProduksi, Mst.hslProduksi, Mst.nilaiselisih, Mst.kodegol, "
            u"IFNULL(Mst.Nilai, 0) AS Nilai, IFNULL(Mst.Nilai, 0) AS NilaiProduksi, IFNULL(k.Kemasan, 0) AS Kemasan "
            u"FROM tr_hasilproduksi_m Mst LEFT JOIN (SELECT p.TransProd, p.NoProduksi, SUM(p.Total) AS Kemasan "
            u"FROM tr_hasilproduksi_d p JOIN tm_barang g ON g.KodeBrg = p.KodeBrg WHERE g.KodeGol = :Kemasan "
            u"GROUP BY p.TransProd, p.NoProduksi) k ON k.TransProd = Mst.TransProd AND k.NoProduksi = Mst.NoProduksi "
            u"WHERE TRUE"_s
            + c.sql + u") x) Mst ORDER BY "_s + orderBy;
    return c;
}

// The lines of one result. TransProd and NoProduksi are not among the values set here; they are
// the key fields the constructor hands to followLines, together with this statement.
output::ReportConditions resultLinesStatement(const ProductionReportFilter &f)
{
    output::ReportConditions c = shownLineConditions(f, u"d"_s, u"m"_s);
    c.sql = u"SELECT "_s + lineColumns(u"d"_s, u"m"_s)
            + u" FROM tr_hasilproduksi_d d JOIN tr_hasilproduksi_m m"
              u" ON m.TransProd = d.TransProd AND m.NoProduksi = d.NoProduksi"
              u" WHERE d.TransProd = :TransProd AND d.NoProduksi = :NoProduksi"_s
            + c.sql + u" ORDER BY d.ItemBrg"_s;
    return c;
}

output::ReportConditions resultAllLinesStatement(const ProductionReportFilter &f)
{
    // The listed results' conditions name their own lines (d) inside EXISTS;
    // the lines printed are y.
    output::ReportConditions c = listedConditions(f);
    // The header is called Mst here, as listedConditions expects, so both sets of conditions can
    // stand in one WHERE.
    const output::ReportConditions shown = shownLineConditions(f, u"y"_s, u"Mst"_s);
    c.sql = u"SELECT "_s + lineColumns(u"y"_s, u"Mst"_s)
            + u" FROM tr_hasilproduksi_d y JOIN tr_hasilproduksi_m Mst"
              u" ON Mst.TransProd = y.TransProd AND Mst.NoProduksi = y.NoProduksi WHERE TRUE"_s
            + c.sql + shown.sql + u" ORDER BY y.NoProduksi, y.ItemBrg"_s;
    // Both sets of parameters are needed, as the text holds the conditions of the results and
    // those of the lines shown.
    c.values.insert(shown.values);
    return c;
}

// --- the form -------------------------------------------------------------------------

TFbrowseProduksi::TFbrowseProduksi(QWidget *parent)
    : output::MasterDetailReport(parent, u"FBrowseProduksi"_s, u"Laporan Proses Produksi"_s, output::PeriodRule::Open)
{
    periodOnWorkDay();

    // The filter description refers to this label, so it has to exist before the entries are
    // created.
    lblJnsPenjualan = new QLabel(u"Jenis Penjualan"_s, this);
    resultFilters().create(*this);
    // Shown for information only: listedConditions ties the report to this same code, whatever
    // else is filtered.
    dbTrans->setText(kResultCode);
    dbTrans->setEnabled(false);

    // Both reports run on the master rows; the detail one gets its lines from the statement given
    // to followLines below.
    reportSummary = addReport({891, u"LapHasilProdSummary"_s, u"LapHasilProduksiSummary"_s, &QMaster});
    output::ReportForm::Report detail{892, u"LapHasilProdDetail"_s, u"LapHasilProduksiDetail"_s, &QMaster};
    // The right click on the detail: the results, each followed by its lines.
    detail.exporter = [this] { exportResultsWithLines(); };
    reportDetail = addReport(detail);
    std::tie(btnSummary, btnDetail) = addSummaryDetailButtons(reportSummary, reportDetail);

    // The last two columns do not exist in the table; resultStatement calculates them under these
    // names, so a change there has to be made here as well.
    makeMasterGrid({
        {u"TransProd"_s, u"Trans"_s, 5},
        {u"NoProduksi"_s, u"No Produksi"_s, 12},
        {u"TglProduksi"_s, u"Tgl Produksi"_s, 10, u"dd/mm/yyyy"_s},
        {u"KodeProduk"_s, u"Kode Produk"_s, 12},
        {u"NamaProduk"_s, u"Nama Produk"_s, 25},
        {u"JmlProduksi"_s, u"Jml Produksi"_s, 10, u"#,##0.##"_s},
        {u"NilaiProduksi"_s, u"NilaiProduksi"_s, 14, u"#,##0.00"_s},
        {u"NilaiTanpaBahan"_s, u"Nilai-Bahan"_s, 14, u"#,##0.00"_s},
        {u"HppTanpaBahan"_s, u"Hpp-Bahan"_s, 12, u"#,##0.00"_s},
    });
    dbgMaster->setFooterSum(u"NilaiProduksi"_s);
    // The result number is the order until the user picks another column; openResults names the
    // same default.
    makeSortable(dbgMaster, edSearch, u"NoProduksi"_s);
    addGridExport(dbgMaster, u"Transfer To Excel"_s, u"actTransfer"_s, [this] { exportRows(QMaster); });
    addGridExport(dbgMaster, u"Transfer To Excel (Detail)"_s, u"actTransferDetail"_s,
                  [this] { exportResultsWithLines(); });

    makeDetailGrid({
        {u"ItemBrg"_s, u"No"_s, 4},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 30},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s},
        {u"Total"_s, u"Total"_s, 14, u"#,##0.00"_s},
        {u"KodeGd"_s, u"Kode~Gudang"_s, 8},
    });
    dbgDetail->setFooterSum(u"Total"_s);
    // Both statements are made when they are needed and from m_shown, not from the entries. The
    // first serves the row the grid stands on, the second the detail report, which needs the lines
    // of all listed results at once.
    followLines([this] { return resultLinesStatement(m_shown); }, {u"TransProd"_s, u"NoProduksi"_s},
                [this] { return resultAllLinesStatement(m_shown); }, {reportDetail});

    finishLayout(resultFilters().placed(*this), {dbgMaster, dbgDetail});

    db::Connection &c = app::Dmodul->dbMydac;
    dbKodeProduk->fill(c, u"SELECT KodeBrg, NamaBrg FROM tm_barang ORDER BY KodeBrg"_s, u"KodeBrg"_s,
                       {u"KodeBrg"_s, u"NamaBrg"_s}, true);
    // The sales kinds are loaded last, when the label and the box exist; filter() later asks the
    // same object for the length that goes with the chosen code.
    m_salesKinds.fill(lblJnsPenjualan, dbJnsPenjualan);
}

ProductionReportFilter TFbrowseProduksi::filter() const
{
    ProductionReportFilter f = resultFilters().read(*this);
    // The entries give the code alone. The length is added here because lineConditions passes both
    // to the sales kind condition.
    f.jenisLength = m_salesKinds.length(f.jenisKode);
    return f;
}

void TFbrowseProduksi::openResults()
{
    // Stored before anything opens, because reopening the master rows already reads the lines of
    // the first one through m_shown.
    m_shown = filter();
    const QString order = dbgMaster->orderBy(u"NoProduksi"_s);
    // The grid follows the reopened documents to their first row, which
    // reads that row's lines (openDetail) once.
    resultStatement(m_shown, order).reopen(QMaster);
}

void TFbrowseProduksi::exportResultsWithLines()
{
    // The two key fields match the lines to their result. The statement sorts by number and then
    // by line, whatever order the grid shows.
    exportMasterDetail(QMaster, resultAllLinesStatement(m_shown), {u"TransProd"_s, u"NoProduksi"_s});
}

} // namespace production
