/*
 * Builds the statements, the form, the prints and the workbook of the purchase return report. One
 * filter table drives the entry fields, the reading of their values and the SQL conditions.
 * Opening the results keeps the filter in m_shown, runs the return query into QMaster and then
 * loads the lines of the current return's purchase into QDetail; moving to another return repeats
 * only that last step. Screen, detail print and workbook all pass their lines through
 * loadPurchaseLines, so Total is worked out the same way in each.
 */
#include "purchasing/LapReturBeli.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"
#include "purchasing/ListReturBeli.h"
#include "purchasing/PurchaseScript.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// The filters of the report: an empty field adds nothing, a filled one asks
// for equality. The period is the statement's own (both dates needed).
const output::ReportFilter<TFLapReturBeli, PurchaseReturnFilter> &returnFilters()
{
    using W = TFLapReturBeli;
    using F = PurchaseReturnFilter;
    // Built once, on first use. Each text() starts a field, and the calls after it refine that
    // field until the next one starts. The prefixes a, b and c must match the table aliases in
    // purchaseReturnStatement. Search has no where() and no filter member, so it adds no condition
    // to the SQL.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tglStart, &F::tglEnd)
            .text(u"No Retur"_s, u"dbNoRetur"_s, 12, &W::dbNoRetur, &F::noRetur)
            .where(u"a.NoRetB"_s, u"NoRetur"_s)
            .trimmed()
            .pick(output::pickFrom(&TFListReturBeli::NoRetBTerpilih))
            .text(u"Supplier"_s, u"dbKodeSupp"_s, 12, &W::dbKodeSupp, &F::kodeSupp)
            .where(u"a.KodeSupp"_s, u"KodeSupp"_s)
            .trimmed()
            .pick(masterdata::supplierPick())
            .text(u"Group Barang"_s, u"dbKodeGol"_s, 20, &W::dbKodeGol, &F::kodeGol)
            .where(u"c.KodeGol"_s, u"KodeGol"_s)
            .trimmed()
            .pick(masterdata::groupPick())
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::kodeBrg)
            .where(u"b.KodeBrg"_s, u"KodeBrg"_s)
            .trimmed()
            .pick(masterdata::itemPick())
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// An invalid QDate becomes a null QVariant. Bound as SQL NULL, it makes the date comparison
// unknown, so no row passes.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// The purchase's lines; Total is filled in on this side (loadPurchaseLines),
// in place of the stored column of the same name.
const QString kLines = u"SELECT d.TransBeli, d.NoBeli, d.ItemBeli, d.NoPO, d.ItemPO, d.KodeBrg, d.NamaBrg, d.KodeGd,"
                       " d.Harga, d.Disc, d.Jml, d.Satuan, d.Konv, CAST(0 AS DECIMAL(19,4)) Total, d.Diretur"
                       " FROM tr_beli_d d"_s;

} // namespace

// The line and item tables are joined only so that the group and item conditions have something to
// test; GROUP BY then folds the joined rows back to one per return. As left joins they keep a
// return without lines as long as neither condition is set. `orderBy` is pasted into the SQL as
// text, so it must be a column name from the code, not typed input.
output::ReportConditions purchaseReturnStatement(const PurchaseReturnFilter &f, const QString &orderBy)
{
    // At this point c.sql holds only the extra conditions; the full statement is built around them
    // below, while the bound values stay in c.values.
    output::ReportConditions c = returnFilters().conditions(f);
    c.values.insert(u"TglStart"_s, dateOrNull(f.tglStart));
    c.values.insert(u"TglEnd"_s, dateOrNull(f.tglEnd));
    // LIMIT 1 keeps the purchase date subquery to a single value when several purchases share a
    // number; the lowest TransBeli wins. The outer SELECT lets the sort name computed columns such
    // as TglBeli as plain columns.
    c.sql = u"SELECT * FROM (SELECT a.*,"
            " (SELECT TglBeli FROM tr_beli_m WHERE NoBeli = a.NoBeli ORDER BY TransBeli LIMIT 1) TglBeli,"
            " (SELECT NamaSupp FROM tm_supplier WHERE KodeSupp = a.KodeSupp) Namasupp"
            " FROM tr_retbeli_m a LEFT JOIN tr_retbeli_d b ON b.NoRetB = a.NoRetB"
            " LEFT JOIN tm_barang c ON c.KodeBrg = b.KodeBrg"
            " WHERE TRUE AND a.TglRetB >= :TglStart AND a.TglRetB <= :TglEnd"_s
        + c.sql + u" GROUP BY a.NoRetB) r ORDER BY "_s + orderBy;
    return c;
}

QString purchaseLinesStatement()
{
    return kLines + u" WHERE d.NoBeli = :NoBeli ORDER BY d.ItemBeli"_s;
}

// Wraps the whole return statement as a subquery and keeps its bound values, so the lines follow
// exactly the same filter. Because of IN, a purchase with two listed returns gives its lines once,
// not twice. The inner order does not matter; the outer one sorts by purchase and item.
output::ReportConditions purchaseReturnAllLinesStatement(const PurchaseReturnFilter &f)
{
    output::ReportConditions c = purchaseReturnStatement(f, u"NoRetB"_s);
    c.sql = kLines + u" WHERE d.NoBeli IN (SELECT NoBeli FROM ("_s + c.sql + u") r) ORDER BY d.NoBeli, d.ItemBeli"_s;
    return c;
}

// Copies the rows into memory and overwrites the zero Total that the statement selects as a
// placeholder. For example, Jml 2, Konv 12, Harga 1,000 and Disc 10 give 24,000 less 10 percent,
// so 21,600.
void loadPurchaseLines(db::Dataset &source, db::MemTable &target)
{
    target.loadFrom(source);
    const int total = target.fieldIndex(u"Total"_s);
    for (int row = 0; row < target.recordCount(); ++row) {
        target.moveTo(row);
        // A null Konv counts as 1, so such a line is valued on Jml and Harga alone.
        const db::Currency value =
            lineTotal(target.field(u"Jml"_s).asFloat(),
                      target.field(u"Konv"_s).isNull() ? 1.0 : target.field(u"Konv"_s).asFloat(),
                      target.field(u"Harga"_s).asCurrency(), target.field(u"Disc"_s).asFloat());
        target.edit();
        target.setCurrentValue(total, QVariant::fromValue(value));
        target.post();
    }
    // The loop ends on the last row; go back so that readers start at the first line.
    target.first();
}

// The order of the steps matters: the filter fields must exist before their lengths are set, the
// reports before the buttons that carry their numbers, and the grids before the layout that places
// them.
TFLapReturBeli::TFLapReturBeli(QWidget *parent)
    : output::ReportForm(parent, u"FLapReturBeli"_s, u"Laporan Retur Beli"_s, output::PeriodRule::Open),
      QMaster(app::Dmodul->dbMydac)
{
    captionRanges();
    const QDate today = ui::Clock::today();
    // The period starts as the whole current month, for example 1 to 29 February in a leap year.
    dtAwal->setValue(QDate(today.year(), today.month(), 1));
    dtAkhir->setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    returnFilters().create(*this);
    dbNoRetur->setMaxLength(12);
    dbKodeSupp->setMaxLength(12);
    dbKodeGol->setMaxLength(40);
    dbKodeBrg->setMaxLength(50);

    Report summary{0, QString(), u"LapReturPembelianSummary"_s, &QMaster, true};
    summary.programReportFolder = true;
    // The number returned here ties the buttons to the report, and fillReportData compares against
    // the one kept for the detail.
    m_summary = addReport(summary);
    // The detail names no dataset but brings its own exporter, since its workbook needs the
    // purchase lines under each return.
    Report detail{0, QString(), u"LapReturPembelianDetail"_s, nullptr, true};
    detail.programReportFolder = true;
    detail.exporter = [this] { exportReturnsWithLines(); };
    m_detail = addReport(detail);
    btnSummary = addPrintButton(u"F7 - &Summary"_s, u"btnSummary"_s, m_summary);
    btnDetail = addPrintButton(u"F8 - De&tail"_s, u"btnDetail"_s, m_detail);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_summary);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_detail);

    dbgMaster = addGrid(u"dbgMaster"_s, &QMaster, {
        {u"NoRetB"_s, u"No Retur"_s, 14},
        {u"TglRetB"_s, u"Tgl Retur"_s, 12, u"dd/mm/yyyy"_s},
        {u"NoBeli"_s, u"No Beli"_s, 13},
        {u"TglBeli"_s, u"TglBeli"_s, 12, u"dd/mm/yyyy"_s},
        ui::Column(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
        {u"PPN"_s, u"PPN"_s, 6, u"#,##0.##"_s},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        {u"Sisa"_s, u"Sisa"_s, 14, u"#,##0.00"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    });
    makeSortable(dbgMaster, edSearch, u"NoRetB"_s);
    // Each change of the current return reloads the lower grid.
    connect(dbgMaster->model(), &ui::DatasetModel::currentRecordChanged, this, ui::guarded([this] { openDetail(); }));

    dbgDetail = addGrid(u"dbgDetail"_s, &QDetail, {
        {u"ItemBeli"_s, u"Item"_s, 4},
        ui::Column(u"NoPO"_s, u"No"_s, 13).grouped(u"PO"_s),
        ui::Column(u"ItemPO"_s, u"Item"_s, 4).grouped(u"PO"_s),
        {u"KodeBrg"_s, u"Kode Brg"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 36},
        {u"KodeGd"_s, u"Kode Gudang"_s, 11},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s},
        {u"Disc"_s, u"Disc"_s, 8, u"#,##0.00"_s},
        {u"Jml"_s, u"Jumlah"_s, 8, u"#,##0.00"_s},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"Total"_s, u"Total"_s, 14, u"#,##0.00"_s},
        {u"Diretur"_s, u"Diretur"_s, 8, u"#,##0.00"_s},
    });

    finishLayout(returnFilters().placed(*this), {dbgMaster, dbgDetail});
}

// The grids are child widgets, destroyed by the base class after QMaster and QDetail are already
// gone. Detaching them first keeps them from reaching into destroyed datasets.
TFLapReturBeli::~TFLapReturBeli()
{
    dbgMaster->setDataset(nullptr);
    dbgDetail->setDataset(nullptr);
}

PurchaseReturnFilter TFLapReturBeli::filter() const
{
    return returnFilters().read(*this);
}

void TFLapReturBeli::openResults()
{
    // Keep the filter as it was when the list was opened. The detail print uses this copy, so
    // edits made to the fields afterwards do not make its lines differ from the returns listed.
    m_shown = filter();
    const output::ReportConditions s = purchaseReturnStatement(m_shown, dbgMaster->orderBy(u"NoRetB"_s));
    s.reopen(QMaster);
    openDetail();
}

void TFLapReturBeli::closeResults()
{
    QMaster.close();
    QDetail.clear();
}

void TFLapReturBeli::openDetail()
{
    db::Query lines(app::Dmodul->dbMydac, purchaseLinesStatement());
    // The result must be open before its row is asked for. With no current return an empty QString
    // is bound instead of a number.
    lines.bind(u"NoBeli"_s, QMaster.isActive() && QMaster.recNo() >= 0 ? QMaster.field(u"NoBeli"_s).asString()
                                                                          : QString());
    lines.open();
    loadPurchaseLines(lines, QDetail);
}

// QAllLines is a mutable member because this method is const yet has to fill it, and because it
// must outlive the call, unlike the local query.
void TFLapReturBeli::fillReportData(int report, report::Data &data) const
{
    data.setPipeline(u"main"_s, QMaster);
    if (report == m_detail) {
        const output::ReportConditions s = purchaseReturnAllLinesStatement(m_shown);
        db::Query lines(app::Dmodul->dbMydac, s.sql);
        s.bindTo(lines);
        lines.open();
        loadPurchaseLines(lines, QAllLines);
        data.setPipeline(u"lines"_s, QAllLines);
    }
}

void TFLapReturBeli::exportReturnsWithLines()
{
    if (!isDisplayed() || !QMaster.isActive())
        return;
    db::MemTable lines;
    db::Query source(app::Dmodul->dbMydac, purchaseLinesStatement());
    // The callback fetches the lines of the master record it is given, reusing one query for every
    // return. It holds `source` and `lines` by reference, so both are declared before the exporter
    // and live until Execute has returned.
    auto exporter = output::TZoralExport::CreateMasterDetail(
        QMaster, lines, [&source, &lines](db::Dataset &master, db::Dataset &) {
            source.bind(u"NoBeli"_s, master.field(u"NoBeli"_s).asString());
            source.open();
            loadPurchaseLines(source, lines);
        });
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

} // namespace purchasing
