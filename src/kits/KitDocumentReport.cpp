/*
 * Turns a KitReportSide, the description of one kind of kit document, into filters, SQL statements
 * and a form with two grids. kitFilters and kitStatements build the filters and the statement
 * parts, which the three public statement functions and the form share. On opening, the form reads
 * its boxes into m_shown and lists the documents by it; the lines below, the detail print and the
 * workbook then go by m_shown too, so they match the list even if a box has been changed since.
 * What differs between sales and returns sits in the two side functions at the middle, not in the
 * form's code.
 */
#include "kits/KitDocumentReport.h"

#include "kits/ListJualRakitan.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "output/FilteredDocuments.h"
#include "output/ReportStart.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace kits {

namespace {

using W = KitDocumentReport;
using F = KitReportFilter;
using Filters = output::ReportFilter<W, F>;

// The filters of a side, written once: widgets, rows and conditions. The
// line conditions name the line as %1 and its item as %2.
Filters kitFilters(const KitReportSide &s)
{
    // Calls such as where, pick, onLines and clauses add to the filter named just before them, so
    // each `if` below must stay directly behind its own filter. Moved further down, it would
    // attach its condition to another box.
    Filters d;
    d.period(&F::tgl1, &F::tgl2).where(u"Mst."_s + s.date);
    d.range(u"Customer"_s, s.customerField, 11, &W::dbCustomer1, &W::dbCustomer2, &F::customer1, &F::customer2)
        .where(u"Mst.KodeCust"_s, u"Cust"_s)
        .pick(masterdata::customerPick());
    d.range(masterdata::itemLineRange(), &W::dbKodeBarang1, &W::dbKodeBarang2, &F::barang1, &F::barang2);
    d.choice(u"Kode Barang"_s, u"dbBarang1"_s, &W::dbBarang1, &F::barang).wide(20);
    // On a side without this switch the drop-down is still made and read, but adds no condition.
    if (s.itemChoiceFilters)
        d.onLines(u"%1.KodeBrg"_s, u"Barang"_s);
    d.range(masterdata::groupLineRange(u"Group Barang"_s), &W::dbGolongan1, &W::dbGolongan2, &F::golongan1,
            &F::golongan2);
    // The column comes from the side, so the same boxes search NoJual for sales and NoRetJ for
    // returns.
    d.range(u"Nomor"_s, u"dbNomer"_s, 12, &W::dbNomer1, &W::dbNomer2, &F::nomer1, &F::nomer2)
        .where(u"Mst."_s + s.number, u"Nomor"_s);
    if (s.pickNumber)
        d.pick(output::pickFrom(&TFlistJualRakitan::NoJual));
    d.text(u"Transaksi"_s, u"dbTrans1"_s, 4, &W::dbTrans1, &F::trans).where(u"Mst."_s + s.code, u"Trans"_s);
    d.triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::Unchecked)
        .clauses(u"Mst.TglBatal IS NOT NULL AND Mst.TglBatal > '1900-01-01'"_s,
                 u"(Mst.TglBatal IS NULL OR Mst.TglBatal < '1900-01-01')"_s);
    // Starts half checked, the state for "either". An open amount of NULL counts as 0 and so as
    // settled, and the clauses are added just for a side with lunasFilters.
    d.triState(u"Sudah Lunas"_s, u"cbLunas"_s, &W::cbLunas, &F::lunas, Qt::PartiallyChecked).sameRow();
    if (s.lunasFilters)
        d.clauses(u"IFNULL(Mst.Sisa, 0) = 0"_s, u"IFNULL(Mst.Sisa, 0) <> 0"_s);
    d.check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail).sameRow();
    // Tied to no field of the filter: the text never reaches the statements and serves the search
    // in the grid, see makeSortable in the constructor.
    d.entry(u"Search"_s, u"edSearch"_s, 20, &W::edSearch);
    return d;
}

// The documents of a side and their lines, as its filters choose them.
output::FilteredDocuments<W, F> kitStatements(const KitReportSide &s)
{
    // Mst, and c for the customer, are fixed names that the sides' extraColumns and extraJoins
    // rely on; renaming one here breaks their SQL. %1 and %2 stay in the text as places for the
    // aliases of line and item. Disc is an amount per unit: 3 pieces at 1000 with Disc 100 give a
    // Total of 3000 - 300 = 2700. The item is joined with an inner JOIN, so a line whose KodeBrg
    // has no row in tm_barang does not appear.
    return {
        .filters = kitFilters(s),
        .lines = {
            .documents = s.header + u" Mst"_s,
            .alias = u"Mst"_s,
            .joins = u" LEFT JOIN tm_customer c ON c.KodeCust = Mst.KodeCust"_s + s.extraJoins,
            .documentColumns = u"Mst.*"_s + s.extraColumns,
            .lines = s.lines + u" %1 JOIN tm_barang %2 ON %2.KodeBrg = %1.KodeBrg"_s,
            .lineColumns = u"%1.*, %2.NamaBrg, %2.KodeGol, %1.Jml * %1.Harga - %1.Jml * %1.Disc AS Total"_s,
            .keys = {{u"Code"_s, s.code}, {u"No"_s, s.number}},
            .number = s.number,
            .item = s.item,
        },
    };
}

} // namespace

// The form keeps a reference to its side, not a copy, so the side must outlive each form. Being
// static, it does.
const KitReportSide &kitSalesReport()
{
    using C = ui::Column;
    // The initializers must stay in the order in which the struct declares its fields. Each part
    // of TotalJual and UangMuka has its own IFNULL, since one NULL would make the whole sum NULL:
    // no card, a voucher of 50 and 100 in cash give an UangMuka of 150.
    static const KitReportSide s{
        .objectName = u"FBrowsePenjualanRakitan"_s,
        .caption = u"Laporan Penjualan Rakitan"_s,
        .header = u"tr_jualrakitan_m"_s,
        .lines = u"tr_jualrakitan_d"_s,
        .code = u"TransJual"_s,
        .number = u"NoJual"_s,
        .date = u"TglJual"_s,
        .item = u"ItemJual"_s,
        .transSetting = u"Trans Jual Rakitan"_s,
        .extraColumns = u", IFNULL(Mst.Sisa, 0) + IFNULL(Mst.Tambahan, 0) AS TotalJual,"
                        u" IFNULL(Mst.BayarCard, 0) + IFNULL(Mst.BayarVoucher, 0) + IFNULL(Mst.BayarTunai, 0) AS UangMuka"_s,
        .customerField = u"dbCustomer"_s,
        .lunasFilters = true,
        .itemChoiceFilters = true,
        .pickNumber = true,
        .summary = {886, u"LapPenjRakitanSumm"_s, u"LapPenjualanRakitanSummary"_s},
        .detail = {887, u"LapPenjRakitanDtl"_s, u"LapPenjualanRakitanDetail"_s},
        .columns = {C(u"TransJual"_s, u"Trans"_s, 4), C(u"NoJual"_s, u"No"_s, 11),
                    C(u"TglJual"_s, u"Tgl Jual"_s, 10, u"dd/mm/yyyy"_s),
                    C(u"KodeRakitan"_s, u"Kode"_s, 10).grouped(u"Rakitan"_s),
                    C(u"NamaRakitan"_s, u"Nama"_s, 20).grouped(u"Rakitan"_s),
                    C(u"KodeCust"_s, u"Kode "_s, 10).grouped(u"Customer"_s),
                    C(u"NamaCust"_s, u"Nama"_s, 20).grouped(u"Customer"_s),
                    C(u"TglJT"_s, u"Tgl JT"_s, 10, u"dd/mm/yyyy"_s), C(u"UangMuka"_s, u"Uang Muka"_s, 12, u"#,##0"_s),
                    C(u"Nilai"_s, u"Nilai"_s, 12, u"#,##0"_s), C(u"Sisa"_s, u"Sisa"_s, 12, u"#,##0"_s),
                    C(u"Valas"_s, u"Valas"_s, 5), C(u"ExRate"_s, u"ExRate"_s, 8, u"#,##0.##"_s)},
        .lineColumns = {C(u"ItemJual"_s, u"Item"_s, 4), C(u"NOPO"_s, u"No "_s, 11).grouped(u"SO"_s),
                        C(u"ItemPO"_s, u"Item "_s, 4).grouped(u"SO"_s), C(u"KodeBrg"_s, u"Kode Barang"_s, 14),
                        C(u"NamaBrg"_s, u"Nama Barang"_s, 28), C(u"KodeGd"_s, u"Kode Gudang"_s, 6),
                        C(u"Jml"_s, u"Jumlah"_s, 8, u"#,##0.##"_s), C(u"Satuan"_s, u"Satuan"_s, 6),
                        C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s), C(u"Disc"_s, u"Disc"_s, 10, u"#,##0"_s),
                        C(u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.##"_s)},
    };
    return s;
}

// The returns use the same form with the three switches off: "Sudah Lunas" and the item drop-down
// set no condition, and the number boxes get no pick list. The customer boxes are named dbSupplier
// here, yet they filter on KodeCust as for sales.
const KitReportSide &kitReturnsReport()
{
    using C = ui::Column;
    // In extraColumns, k comes from this side's extraJoins and c from the join in kitStatements.
    // The LEFT JOIN keeps a return whose kit is no longer found, with an empty name.
    static const KitReportSide s{
        .objectName = u"FBrowseReturJualRakitan"_s,
        .caption = u"Laporan Retur Penjualan Rakitan"_s,
        .header = u"tr_retjualrakitan_m"_s,
        .lines = u"tr_retjualrakitan_d"_s,
        .code = u"TransRetJ"_s,
        .number = u"NoRetJ"_s,
        .date = u"TglRetJ"_s,
        .item = u"ItemRetJ"_s,
        .transSetting = u"Trans Retur Jual Rkt"_s,
        .extraColumns = u", k.NamaRakitan, c.NamaCust"_s,
        // The kit's name joined on its key, not looked up again for every return.
        .extraJoins = u" LEFT JOIN tm_rakitan_m k ON k.KodeRakitan = Mst.KodeRakitan"_s,
        .customerField = u"dbSupplier"_s,
        .lunasFilters = false,
        .itemChoiceFilters = false,
        .pickNumber = false,
        // The summary's row had the id of the item master print's row; it has one of its own.
        .summary = {893, u"LapRetJualRktSum"_s, u"LapReturPenjualanRakitanSummary"_s},
        .detail = {879, u"LapRetJualRktDtl"_s, u"LapReturPenjualanRakitanDetail"_s},
        .columns = {C(u"TransRetJ"_s, u"Trans"_s, 4).grouped(u"RETUR"_s),
                    C(u"NoRetJ"_s, u"No Retur"_s, 11).grouped(u"RETUR"_s),
                    C(u"TglRetJ"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s).grouped(u"RETUR"_s),
                    C(u"TransJual"_s, u"Trans "_s, 4).grouped(u"PENJUALAN"_s),
                    C(u"NoJual"_s, u"No Jual"_s, 11).grouped(u"PENJUALAN"_s),
                    C(u"KodeRakitan"_s, u"Kode"_s, 10).grouped(u"Rakitan"_s),
                    C(u"NamaRakitan"_s, u"Nama"_s, 20).grouped(u"Rakitan"_s),
                    C(u"KodeCust"_s, u"Kode "_s, 10).grouped(u"Customer"_s),
                    C(u"NamaCust"_s, u"Nama "_s, 20).grouped(u"Customer"_s), C(u"PPN"_s, u"PPN"_s, 5, u"#,##0.##"_s),
                    C(u"Nilai"_s, u"Nilai"_s, 12, u"#,##0"_s), C(u"Sisa"_s, u"Sisa"_s, 12, u"#,##0"_s),
                    C(u"Keterangan"_s, u"Keterangan"_s, 20)},
        .lineColumns = {C(u"ItemJual"_s, u"Item"_s, 4), C(u"KodeBrg"_s, u"Kode Barang"_s, 14),
                        C(u"NamaBrg"_s, u"namabrg"_s, 28), C(u"Jml"_s, u"Jumlah"_s, 8, u"#,##0.##"_s),
                        C(u"Satuan"_s, u"Satuan"_s, 6), C(u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s),
                        C(u"Disc"_s, u"Disc"_s, 10, u"#,##0"_s), C(u"KodeGd"_s, u"Kode Gudang"_s, 6)},
    };
    return s;
}

// orderBy goes into the statement as a column, so pass a column name of the side and not typed
// text.
output::ReportConditions kitReportStatement(const KitReportSide &s, const KitReportFilter &f, const QString &orderBy)
{
    return kitStatements(s).list(f, orderBy);
}

// Leaves :Code and :No open; they must be bound before the statement is run.
output::ReportConditions kitReportLineStatement(const KitReportSide &s, const KitReportFilter &f)
{
    return kitStatements(s).one(f);
}

// Needs the same filter as the list it goes with, or lines and documents will not match.
output::ReportConditions kitReportAllLinesStatement(const KitReportSide &s, const KitReportFilter &f)
{
    return kitStatements(s).all(f);
}

// The order of the steps counts. The filters create the edit boxes, so they come before anything
// that touches dbTrans1 or edSearch; the reports come before the buttons and followDocuments,
// which take their numbers; the layout comes last, when boxes and grids exist.
KitDocumentReport::KitDocumentReport(const KitReportSide &side, QWidget *parent)
    : output::MasterDetailReport(parent, side.objectName, side.caption, output::PeriodRule::Open), m_side(side),
      m_statements(kitStatements(side))
{
    setOpenMaximized(true);
    captionRanges();
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    // The form starts with both dates empty, so no period is set until the user enters one.
    dtAwal->clear();
    dtAkhir->clear();
    m_statements.filters.create(*this);
    // The user cannot type here; the code comes from the settings in FormShow.
    dbTrans1->setEnabled(false);

    m_summary = addReport({side.summary.id, side.summary.subgroup, side.summary.layout, &QMaster});
    // The detail report is given the same export as the grid's "(Detail)" action, so both produce
    // one and the same workbook.
    m_detail = addReport({side.detail.id, side.detail.subgroup, side.detail.layout, &QMaster, true, false,
                          [this] { exportListedWithLines(); }});
    std::tie(btnSummary, btnDetail) = addSummaryDetailButtons(m_summary, m_detail);

    makeMasterGrid(side.columns);
    makeSortable(dbgMaster, edSearch, side.number);
    // "Transfer To Excel (Master)": the documents listed; "(Detail)": each followed by its lines.
    addGridExport(dbgMaster, u"Transfer To Excel (Master)"_s, u"actTransferMaster"_s,
                  [this] { exportReport(m_summary); });
    addGridExport(dbgMaster, u"Transfer To Excel (Detail)"_s, u"actTransferDetail"_s,
                  [this] { exportListedWithLines(); });
    makeDetailGrid(side.lineColumns);
    // Takes m_shown and not filter(), so that the lines belong to the list on screen and not to
    // boxes edited after it was opened.
    followDocuments(m_statements, m_shown, {m_detail});

    finishLayout(m_statements.filters.placed(*this), {dbgMaster, dbgDetail});
}

// The code and the item choices are read when the form is shown, not in the constructor. If the
// setting has no code, value(0) leaves the box empty.
void KitDocumentReport::FormShow()
{
    db::Connection &c = app::Dmodul->dbMydac;
    dbTrans1->setText(app::SetupTable(c).list(m_side.transSetting).value(0));
    output::fillChoices(dbBarang1, u"SELECT KodeBrg FROM tm_barang ORDER BY KodeBrg"_s);
}

KitReportFilter KitDocumentReport::filter() const
{
    return m_statements.filters.read(*this);
}

void KitDocumentReport::openResults()
{
    // Must be stored before the list is reopened: moving to the first row reads its lines, and
    // they go by m_shown. With the old value they would follow the previous filter.
    m_shown = filter();
    // The grid follows the reopened documents to their first row, which
    // reads that row's lines (openDetail); reading them here again would
    // send the same statement twice.
    m_statements.list(m_shown, dbgMaster->orderBy(m_side.number)).reopen(QMaster);
}

// Lines are matched to documents by code and number together, as a number by itself may occur
// under more than one code. The lines are read with m_shown, the filter QMaster was opened with.
void KitDocumentReport::exportListedWithLines()
{
    exportMasterDetail(QMaster, m_statements.all(m_shown), {m_side.code, m_side.number});
}

} // namespace kits
