/*
 * Lists retail returns with the lines of the current one, driven by two shared descriptions.
 * returnFilters() ties each filter to its widget, its member in ReturnReportFilter and its SQL
 * condition; returnStatements() adds the tables and columns. The constructor builds the form from
 * them, filter() reads the widgets back, and openResults() stores that reading in m_shown before
 * it opens the list and then the lines. A new filter therefore needs an entry in returnFilters(),
 * a widget member and, if it is to be read, a struct member.
 */
#include "pos/LapReturRetail.h"

#include "output/FilteredDocuments.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "pos/BrowseRetail.h"
#include "pos/ListReturJualR.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// The filters of the report; the item and group ranges are conditions of
// the lines (%1 the line, %2 its item).
const output::ReportFilter<TFLapReturRetail, ReturnReportFilter> &returnFilters()
{
    using W = TFLapReturRetail;
    using F = ReturnReportFilter;
    // Built once, on first use, and shared by every instance of the form: it holds member
    // pointers, not widgets. IFNULL makes a NULL and an empty TglBatal count alike as not
    // cancelled. Transaksi and Search are bound to no member of the filter struct.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .where(u"Mst.TglRetJ"_s)
            .range(u"Nomor"_s, u"dbNomor"_s, 12, &W::dbNomor1, &W::dbNomor2, &F::nomor1, &F::nomor2)
            .where(u"Mst.NoRetJ"_s, u"Nomor"_s)
            .pick(output::pickFrom(&TFListReturJualR::PilihNoRetJ))
            .range(masterdata::itemLineRange(), &W::dbKodeBarang1, &W::dbKodeBarang2, &F::kodeBarang1, &F::kodeBarang2)
            .range(masterdata::groupLineRange(u"Group Barang"_s), &W::dbGolongan1, &W::dbGolongan2, &F::golongan1,
                   &F::golongan2)
            .entry(u"Transaksi"_s, u"dbTrans"_s, 8, &W::dbTrans)
            .triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::Unchecked)
            .clauses(u"IFNULL(Mst.TglBatal, '') <> ''"_s, u"IFNULL(Mst.TglBatal, '') = ''"_s)
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .sameRow()
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// The returns listed and their lines; no configured code: no return is one
// of ours.
const output::FilteredDocuments<TFLapReturRetail, ReturnReportFilter> &returnStatements()
{
    // A return is identified by code and number together, hence the two keys. The conditions in
    // returnFilters() name the alias Mst, so it can't be changed here alone. Total is worked out
    // for each line: 3 pieces at 10,000 with a discount of 500 each give 3 * (10,000 - 500) =
    // 28,500.
    static const output::FilteredDocuments<TFLapReturRetail, ReturnReportFilter> d{
        .filters = returnFilters(),
        .lines = {
            .documents = u"tr_retjualr_m Mst"_s,
            .alias = u"Mst"_s,
            .documentColumns = u"Mst.*"_s,
            .lines = u"tr_retjualr_d %1 JOIN tm_barang %2 ON %2.KodeBrg = %1.KodeBrg"_s,
            .lineColumns = u"%1.*, %1.Jml * (%1.Harga - %1.Disc) AS Total, %2.NamaBrg"_s,
            .keys = {u"TransRetJ"_s, u"NoRetJ"_s},
            .number = u"NoRetJ"_s,
            .item = u"ItemRetJ"_s,
        },
        .more = [](output::ReportConditions &c, const ReturnReportFilter &f) {
            c.oneOf(u"Mst.TransRetJ"_s, u"Trans"_s, f.transCodes);
        },
    };
    return d;
}

} // namespace

output::ReportConditions returnReportStatement(const ReturnReportFilter &f, const QString &orderBy)
{
    return returnStatements().list(f, orderBy);
}

TFLapReturRetail::TFLapReturRetail(QWidget *parent)
    : output::MasterDetailReport(parent, u"FLapReturRetail"_s, u"Laporan Retur Penjualan Retail"_s,
                                 output::PeriodRule::Open)
{
    periodOnWorkDay();
    returnFilters().create(*this);
    // The box only displays the configured codes; filter() takes them from the settings table, not
    // from this text. It can be disabled only after create() has made it.
    dbTrans->setEnabled(false);

    reportDetail = addReport({875, u"LapRetJualRetailDtl"_s, u"LapReturPenjualanRetailDetail"_s, &QMaster, true});
    reportSummary = addReport({876, u"LapRetJualRetailSum"_s, u"LapReturPenjualanRetailSummary"_s, &QMaster, true});
    std::tie(btnSummary, btnDetail) = addSummaryDetailButtons(reportSummary, reportDetail);

    makeMasterGrid({
        {u"TransJual"_s, u"Trans"_s, 5},
        {u"NoJual"_s, u"No"_s, 12},
        {u"TglRetJ"_s, u"Tgl Retur"_s, 10, u"dd/mm/yyyy"_s},
        {u"NamaCust"_s, u"Nama"_s, 25},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s},
        {u"Sisa"_s, u"Sisa"_s, 14, u"#,##0"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    });
    // The list shows and sorts by the sale's number NoJual, while the Nomor filter tests the
    // return's own number NoRetJ. openResults() passes the same column to orderBy().
    makeSortable(dbgMaster, edSearch, u"NoJual"_s);

    makeDetailGrid({
        {u"ItemJual"_s, u"Item"_s, 4},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"NamaBrg"_s, 30},
        {u"KodeGd"_s, u"Kode Gudang"_s, 6},
        {u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s},
        {u"Disc"_s, u"Diskon"_s, 10, u"#,##0"_s},
        {u"Total"_s, u"Total"_s, 14, u"#,##0"_s},
    });
    // The lines go by m_shown, the filters of the last display, and not by what the widgets hold
    // at the moment.
    followDocuments(returnStatements(), m_shown, {reportDetail});

    finishLayout(returnFilters().placed(*this), {dbgMaster, dbgDetail});

    dbTrans->setText(app::SetupTable(app::Dmodul->dbMydac).list(u"Trans Retur Jual R"_s).join(u", "_s));
}

ReturnReportFilter TFLapReturRetail::filter() const
{
    ReturnReportFilter f = returnFilters().read(*this);
    // Without the data module there are no settings to read, and the code list stays empty.
    if (app::Dmodul)
        f.transCodes = app::SetupTable(app::Dmodul->dbMydac).list(u"Trans Retur Jual R"_s);
    // In Qt a null string equals an empty one, so this drops blank settings as well; a blank must
    // not pass for a configured code.
    f.transCodes.removeAll(QString());
    return f;
}

void TFLapReturRetail::openResults()
{
    // Must come first: the list and its lines then use one and the same reading of the filters,
    // even if the user changes a box while the result is on display.
    m_shown = filter();
    returnReportStatement(m_shown, dbgMaster->orderBy(u"NoJual"_s)).reopen(QMaster);
    m_lines.openDetail();
}

} // namespace pos
