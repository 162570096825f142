/*
 * Builds the statements for wholesale sales returns and the form that shows and prints them. One
 * filter definition creates the input fields, reads them into a SalesReturnFilter and turns that
 * into SQL conditions. openResults() stores the filter in m_shown and opens the returns; the lines
 * of the current return and the lines for the detail print are then built from that stored copy.
 * The choices for tax, branch transfer and warehouse need conditions of their own, which are added
 * by hand in returnConditions() and salesReturnStatement().
 */
#include "wholesale/LapReturJual.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "output/ReportStart.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "wholesale/ListReturJual.h"
#include "wholesale/SalesReportFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The filters of the report; the item group and code are conditions of the
// lines `d` and items `b`, their values named with a suffix (%1).
const output::ReportFilter<TFLapReturJual, SalesReturnFilter> &salesReturnFilters()
{
    using W = TFLapReturJual;
    using F = SalesReturnFilter;
    // Built on first use and shared from then on; it has to be static because callers get a
    // reference. Entries without a where() or clauses() only fill their field of the filter: ppn
    // and mutasi are turned into conditions in returnConditions(), gudang in
    // salesReturnStatement().
    static const output::ReportFilter<W, F> d =
        salesDocumentFilters<W, F>(u"m.TglRetJ"_s, u"m.NoRetJ"_s, output::pickFrom(&TFListReturJual::NoRetJTerpilih))
            .choice(u"Mutasi Cabang"_s, u"dbMutasi"_s, &W::dbMutasi, &F::mutasi, {u"Semua"_s, u"Ya"_s, u"Tidak"_s})
            .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi, {QString()})
            .sameRow()
            .whenShown()
            .where(u"jualm.DivisiJual"_s, u"Divisi"_s)
            .trimmed()
            .choice(QString(), u"dbKodeGD"_s, &W::dbKodeGD, &F::gudang)
            .sameRow()
            .whenShown()
            .byData()
            .options(QString(), &F::ppn,
                     {{&W::rbSemua, u"rbSemua"_s, u"Semua"_s, QString()},
                      {&W::rbNonPPN, u"rbNonPPN"_s, u"Non PPN"_s, u"Non PPN"_s},
                      {&W::rbPPN, u"rbPPN"_s, u"PPN"_s, u"PPN"_s}},
                     0)
            .triState(u"Sudah Lunas"_s, u"jualmSisa"_s, &W::jualmSisa, &F::lunas, Qt::PartiallyChecked)
            .sameRow()
            .clauses(u"IFNULL(jualm.Sisa, 0) = 0"_s, u"IFNULL(jualm.Sisa, 0) <> 0"_s)
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .sameRow()
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// The suffix keeps value names apart when the same item conditions occur twice in one statement,
// as in salesReturnAllLinesStatement().
output::ReportConditions itemConditions(const SalesReturnFilter &f, const QString &suffix)
{
    return salesReturnFilters().lineConditions(f, {suffix});
}

output::ReportConditions returnConditions(const SalesReturnFilter &f)
{
    // The "Semua" button stores an empty ppn, so neither branch below applies and tax does not
    // restrict the list.
    output::ReportConditions c = salesReturnFilters().conditions(f);
    if (f.ppn == u"Non PPN")
        c.add(u"m.PPNRps < 1"_s);
    else if (f.ppn == u"PPN")
        c.add(u"m.PPNRps > 0"_s);
    c.append(itemConditions(f, QString()));
    if (f.mutasi != u"Semua")
        c.equalIfGiven(u"cust.CustomerMutasi"_s, u"Mutasi"_s, f.mutasi.trimmed());
    return c;
}

} // namespace

// The join to the lines lets item conditions select returns, and GROUP BY brings the result back
// to one row per return. TotalHPP is a subquery of its own and so covers the whole return: with 3
// lines of which 2 match the item filter, the return appears once and its cost includes all 3. The
// conditions are appended after WHERE TRUE, so each must begin with AND. orderBy is inserted as it
// stands and must name columns of the outer result x.
output::ReportConditions salesReturnStatement(const SalesReturnFilter &f, const QString &orderBy)
{
    output::ReportConditions c = returnConditions(f);
    QString having;
    if (!f.gudang.trimmed().isEmpty()) {
        // KodeGD is the alias of a subquery, the warehouse of the invoice's first line, which
        // WHERE cannot refer to; hence the HAVING. The value is added only together with its
        // clause.
        having = u" AND KodeGD = :Gudang"_s;
        c.values.insert(u"Gudang"_s, f.gudang.trimmed());
    }
    // The columns of the return; a cancel date the documents store as "none"
    // (1899-12-30) reads as NULL, so that it prints empty.
    c.sql = u"SELECT * FROM (SELECT m.TransRetJ, m.NoRetJ, m.TglRetJ,"
            " IF(m.TglBatal < '1900-01-01', NULL, m.TglBatal) TglBatal, m.KodeCust, m.Keterangan, m.TRansJual,"
            " m.NoJual, m.DiscRp, m.Tambahan, m.KetTambahan, m.PPN, m.PPNRps, m.Nilai, m.Valas, m.ExRate, m.Sisa,"
            " m.TransUIDRetJual, m.PlafonLimitTransaksi, jualm.TglJual, jualm.Sisa SisaPiutang, jualm.Sales,"
            " (SELECT KodeGD FROM tr_jual_d WHERE NoJual = jualm.NoJual ORDER BY ItemJual LIMIT 0,1) KodeGD,"
            " cust.NamaCust,"
            " (SELECT SUM(a.Jml * a.HargaAVG) FROM tr_retjual_d a WHERE a.NoRetJ = m.NoRetJ) TotalHPP"
            " FROM tr_retjual_m m JOIN tr_retjual_d d ON m.NoRetJ = d.NoRetJ"
            " JOIN tr_jual_m jualm ON m.NoJual = jualm.NoJual JOIN tm_customer cust ON m.KodeCust = cust.KodeCust"
            " JOIN tm_barang b ON d.KodeBrg = b.KodeBrg WHERE TRUE"_s
        + c.sql + u" GROUP BY m.NoRetJ HAVING TRUE"_s + having + u") x ORDER BY "_s + orderBy;
    return c;
}

// Without filterDetail all lines of the return are shown, even if an item filter picked the
// return. The discount is per unit: 3 pieces at 1,000 less 100 give a Total of 2,700. :NoRetJ has
// no value here; the form names it as the key in followLines().
output::ReportConditions salesReturnLineStatement(const SalesReturnFilter &f)
{
    output::ReportConditions c;
    if (f.filterDetail)
        c = itemConditions(f, QString());
    c.sql = u"SELECT b.NamaBrg, d.*, d.Jml * (d.Harga - d.Disc) Total, d.Jml * d.HargaAVG NilaiHPP"
            " FROM tr_retjual_d d JOIN tm_barang b ON d.KodeBrg = b.KodeBrg WHERE d.NoRetJ = :NoRetJ"_s
        + c.sql + u" ORDER BY d.ItemRetJ"_s;
    return c;
}

// Wraps the list statement as a subquery, so the print covers the same returns as the grid. The
// item conditions may then stand both inside it and on the outer lines, which is why the outer
// ones take the suffix "D" and both sets of values are merged. The order passed to the inner
// statement does not matter, as the final ORDER BY sorts the lines.
output::ReportConditions salesReturnAllLinesStatement(const SalesReturnFilter &f)
{
    output::ReportConditions c = salesReturnStatement(f, u"NoRetJ"_s);
    output::ReportConditions lines;
    if (f.filterDetail)
        lines = itemConditions(f, u"D"_s);
    c.sql = u"SELECT b.NamaBrg, d.*, d.Jml * (d.Harga - d.Disc) Total, d.Jml * d.HargaAVG NilaiHPP"
            " FROM tr_retjual_d d JOIN tm_barang b ON d.KodeBrg = b.KodeBrg"
            " WHERE d.NoRetJ IN (SELECT NoRetJ FROM ("_s
        + c.sql + u") r)"_s + lines.sql + u" ORDER BY d.NoRetJ, d.ItemRetJ"_s;
    c.values.insert(lines.values);
    return c;
}

TFLapReturJual::TFLapReturJual(QWidget *parent)
    : output::MasterDetailReport(parent, u"FLapReturJual"_s, u"Laporan Retur Penjualan Grosir"_s,
                                 output::PeriodRule::Open)
{
    captionRanges();
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    output::showWorkMonth(*this);
    setPajakLock(u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s, true);

    // Creates the filter widgets; the lines below that use dbTrans, dbDivisiJual, dbKodeGD or
    // edSearch depend on it having run.
    salesReturnFilters().create(*this);
    // A fixed display: SalesReturnFilter has no field for it, so it does not affect the
    // statements.
    dbTrans->setText(u"RJ"_s);
    dbTrans->setEnabled(false);
    output::addBranchDivisions(dbDivisiJual);
    dbKodeGD->addItem(QString());
    // The text is what the user sees; the data, "GD" or "GDT", is what gets compared with KodeGD.
    dbKodeGD->addItem(u"Dawelu"_s, u"GD"_s);
    dbKodeGD->addItem(u"Fostra"_s, u"GDT"_s);
    // The branch decides which of the two choices is visible, never both: warehouse for QDZ,
    // division for the others.
    const bool qdz = app::mainFields().NamaCabangPendek == u"QDZ";
    dbKodeGD->setVisible(qdz);
    dbDivisiJual->setVisible(!qdz);

    // The detail report is added without a dataset because its rows come from the all-lines
    // statement that followLines() below ties to m_detail. The summary prints the master rows
    // themselves.
    m_detail = addReport({877, u"LapRetJualGrosirDtl"_s, u"LapReturPenjualanGrosirDetail"_s, nullptr, true});
    m_summary = addReport({878, u"LapRetJualGrosirSum"_s, u"LapReturPenjualanGrosirSummary"_s, &QMaster, true});
    // The detail button keeps its caption "F7 - &Detail" and answers to F8;
    // F7 stays the summary's.
    std::tie(btnSummary, btnDetail) =
        addSummaryDetailButtons(m_summary, m_detail, u"F7 - &Summary"_s, u"F7 - &Detail"_s);
    keys().bind(Qt::Key_F7, btnSummary);
    keys().bind(Qt::Key_F8, btnDetail);
    connect(btnDetail, &QWidget::customContextMenuRequested, this, ui::guarded([this] { exportWithLines(); }));

    makeMasterGrid({
        ui::Column(u"TransRetJ"_s, u"Trans"_s, 4).grouped(u"RETUR"_s),
        ui::Column(u"NoRetJ"_s, u"No Retur"_s, 11).grouped(u"RETUR"_s),
        ui::Column(u"TglRetJ"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s).grouped(u"RETUR"_s),
        {u"Sales"_s, u"Sales"_s, 12},
        ui::Column(u"TransJual"_s, u"Trans"_s, 4).grouped(u"PENJUALAN"_s),
        ui::Column(u"NoJual"_s, u"No Jual"_s, 11).grouped(u"PENJUALAN"_s),
        ui::Column(u"TglJual"_s, u"TglJual"_s, 10, u"dd/mm/yyyy"_s).grouped(u"PENJUALAN"_s),
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama"_s, 30).grouped(u"Customer"_s),
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0.00"_s},
        {u"TotalHPP"_s, u"NilaiHPP"_s, 14, u"#,##0.00"_s},
        {u"SisaPiutang"_s, u"SisaPiutang"_s, 14, u"#,##0.00"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    });
    makeSortable(dbgMaster, edSearch, u"NoRetJ"_s);

    makeDetailGrid({
        {u"ItemJual"_s, u"No"_s, 4},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"NamaBrg"_s, 36},
        {u"KodeGd"_s, u"Kode Gudang"_s, 6},
        {u"Jml"_s, u"Jumlah"_s, 8, u"#,##0"_s},
        ui::Column(u"Satuan"_s, u"Satuan"_s, 6).grouped(u"Satuan"_s),
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s},
        {u"Disc"_s, u"Diskon"_s, 8, u"#,##0"_s},
        {u"Total"_s, u"Total"_s, 14, u"#,##0"_s},
        {u"NilaiHPP"_s, u"TotalHPP"_s, 14, u"#,##0"_s},
    });
    // Both statements use m_shown and not filter(), so fields edited after the list was opened do
    // not change the lines or the print until the list is opened again.
    followLines([this] { return salesReturnLineStatement(m_shown); }, {u"NoRetJ"_s},
                [this] { return salesReturnAllLinesStatement(m_shown); }, {m_detail});

    finishLayout(salesReturnFilters().placed(*this), {dbgMaster, dbgDetail});
}

SalesReturnFilter TFLapReturJual::filter() const
{
    return salesReturnFilters().read(*this);
}

void TFLapReturJual::openResults()
{
    // Must be set before the reopen, since moving to the first row already reads its lines through
    // m_shown.
    m_shown = filter();
    const output::ReportConditions s = salesReturnStatement(m_shown, dbgMaster->orderBy(u"NoRetJ"_s));
    // The grid follows the reopened documents to their first row, which
    // reads that row's lines (openDetail) once.
    s.reopen(QMaster);
}

} // namespace wholesale
