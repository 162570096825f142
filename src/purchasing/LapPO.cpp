/*
 * Builds the SQL of the purchase order report and drives its window, which comes in two kinds:
 * items with their order lines, or orders with their lines. The kind picks the statements, the
 * grid columns and the key that ties the lower grid to the upper one. A display stores the boxes
 * in m_shown and opens the upper grid, then the lower; sorting repeats these queries with the
 * stored filter. The per-order kind can also delete the current order, after which the list is
 * displayed again.
 */
#include "purchasing/LapPO.h"

#include "app/Dmodul.h"
#include "app/DocumentScript.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "purchasing/ListPurchaseOrder.h"
#include "purchasing/PurchaseOrderScript.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// The ordering company and its own number, on the order `b`: the only
// filters of the item report's lines.
output::ReportConditions companyConditions(const PurchaseOrderReportFilter &f)
{
    output::ReportConditions c;
    // An exact match: choosing "JQT" does not bring in the orders of "JQT Ventok".
    c.equalIfGiven(u"b.CabangPO"_s, u"Cabang"_s, f.cabang.trimmed());
    // Finds the typed text anywhere in the number, so "123" matches "PO-1234". A blank box must
    // add nothing, because LIKE '%%' would still drop orders whose NomorPO is NULL.
    if (!f.nomorPO.trimmed().isEmpty())
        c.add(u"b.NomorPO LIKE CONCAT('%', :NomorPO, '%')"_s, {{u"NomorPO"_s, f.nomorPO.trimmed()}});
    return c;
}

// The filters of the reports; %1 is the line `a` (item report) or the order
// `b` (per-order report).
const output::ReportFilter<PurchaseOrderReport, PurchaseOrderReportFilter> &orderFilters()
{
    using W = PurchaseOrderReport;
    using F = PurchaseOrderReportFilter;
    // The period, item, company and company number are declared without a column, because
    // upperConditions and companyConditions write their SQL. For the item range that is necessary:
    // its form depends on the kind of report.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .check(u"Sisa PO > 0"_s, u"cbSisa"_s, &W::cbSisa, &F::sisa)
            .sameRow()
            .clauses(u"%1.SisaPO > 0"_s, QString())
            .range(u"Nomor"_s, u"dbNomor"_s, 12, &W::dbNomor1, &W::dbNomor2, &F::nomor1, &F::nomor2)
            .where(u"%1.NoPO"_s, u"Nomor"_s)
            .exact(true)
            .pick([](QWidget *parent) {
                // The order list runs as a modal window; leaving it without a choice returns an
                // empty string.
                TFlistPurchaseOrder list(parent);
                list.showModal();
                return list.Dipilih ? list.NoPOTerpilih : QString();
            })
            .range(u"Supplier"_s, u"dbSupplier"_s, 11, &W::dbSupplier1, &W::dbSupplier2, &F::supplier1, &F::supplier2)
            .where(u"b.KodeSupp"_s, u"Supp"_s)
            .exact(true)
            .pick(masterdata::supplierPick())
            .range(u"Kode Barang"_s, u"dbKodeBarang"_s, 20, &W::dbKodeBarang1, &W::dbKodeBarang2, &F::barang1,
                   &F::barang2)
            .pick(masterdata::itemPick())
            .choice(u"Cabang"_s, u"dbCabang"_s, &W::dbCabang, &F::cabang)
            .text(u"No PO Cab."_s, u"dbNomorPO"_s, 20, &W::dbNomorPO, &F::nomorPO)
            .sameRow()
            .with(&W::btnHapus);
    return d;
}

// The filters of the upper grid, on the line `a` (item report) or the order
// `b` (per-order report).
output::ReportConditions upperConditions(const PurchaseOrderReportFilter &f, PurchaseOrderReport::Kind kind)
{
    // Decides which alias replaces %1. With a the conditions on number and remainder test the
    // order line, with b the order itself.
    const bool perItem = kind == PurchaseOrderReport::Kind::PerItem;
    output::ReportConditions c =
        output::periodConditions(output::PeriodRule::Required, u"b.TglPO"_s, f.tgl1, f.tgl2);
    c.append(orderFilters().conditions(f, {perItem ? u"a"_s : u"b"_s}));
    if (perItem) {
        // In the item report the upper rows are sums of lines, so the item range applies to the
        // lines directly.
        c.equalOrBetween(u"a.KodeBrg"_s, u"Brg"_s, f.barang1, f.barang2, true);
    } else if (!f.barang1.trimmed().isEmpty() || !f.barang2.trimmed().isEmpty()) {
        // An order qualifies when at least one of its lines falls into the item range. The test
        // before this accepts either box because an upper limit alone counts too, and without any
        // limit the EXISTS is left out so that orders without lines stay listed.
        output::ReportConditions items;
        items.equalOrBetween(u"a.KodeBrg"_s, u"Brg"_s, f.barang1, f.barang2, true);
        c.add(u"EXISTS (SELECT 1 FROM tr_pobeli_d a WHERE a.NoPO = b.NoPO"_s + items.sql + u')', items.values);
    }
    c.append(companyConditions(f));
    return c;
}

// JmlPO is quantity times conversion: 5 with a Konv of 12 gives 60, and a missing Konv counts as
// 1, leaving 5. NilaiSisaPO is the open quantity times Harga: 3 at 2,000 gives 6,000. The left
// join keeps lines whose supplier is not in tm_supplier.
const QString kItemLines = QStringLiteral(
    "SELECT a.*, b.TglPO, b.KodeSupp, b.CabangPO, b.NomorPO, b.TglRealisasi, b.Nilai, c.NamaSupp,"
    " IFNULL(a.Jml, 0) * IFNULL(a.Konv, 1) AS JmlPO, IFNULL(a.SisaPO, 0) * IFNULL(a.Harga, 0) AS NilaiSisaPO"
    " FROM tr_pobeli_d a JOIN tr_pobeli_m b ON b.NoPO = a.NoPO LEFT JOIN tm_supplier c ON c.KodeSupp = b.KodeSupp");

} // namespace

// These texts are compared with CabangPO as they stand, so a changed spelling would no longer find
// the stored orders. The form puts an empty entry before them for no restriction.
const QStringList &purchaseOrderReportCabangList()
{
    static const QStringList list{u"Q7V"_s, u"JQT"_s, u"UZT"_s, u"WUJ"_s, u"JQT Ventok"_s, u"UZT Ventok"_s};
    return list;
}

// The conditions work before the grouping, so the totals cover only matching lines. With "Sisa PO
// > 0", lines of 10 with nothing open and of 5 with 2 open give a TotalJumlahPO of 5, not 15. MIN
// picks one name when the lines of an item carry different ones.
output::ReportConditions purchaseOrderItemStatement(const PurchaseOrderReportFilter &f, const QString &orderBy)
{
    output::ReportConditions c = upperConditions(f, PurchaseOrderReport::Kind::PerItem);
    c.sql = u"SELECT * FROM (SELECT a.KodeBrg, MIN(a.NamaBrg) AS NamaBrg, SUM(IFNULL(a.Jml, 0)) AS TotalJumlahPO,"
            " SUM(IFNULL(a.Diterima, 0)) AS TotalDiterima, SUM(IFNULL(a.SisaPO, 0)) AS SisaTotalPO,"
            " SUM(IFNULL(a.Total, 0)) AS TotalNilaiPO"
            " FROM tr_pobeli_d a JOIN tr_pobeli_m b ON b.NoPO = a.NoPO WHERE TRUE"_s
        + c.sql + u" GROUP BY a.KodeBrg) x ORDER BY "_s + orderBy;
    return c;
}

// Only the company filters apply here, not period, supplier or remainder, so the lower grid can
// list orders that the totals above leave out. :KodeBrg comes from the current upper row.
output::ReportConditions purchaseOrderItemLineStatement(const PurchaseOrderReportFilter &f, const QString &orderBy)
{
    output::ReportConditions c = companyConditions(f);
    c.sql = u"SELECT * FROM ("_s + kItemLines + u" WHERE a.KodeBrg = :KodeBrg"_s + c.sql + u") x ORDER BY "_s
        + orderBy;
    return c;
}

// The full filter selects the items in the subquery; the lines outside are narrowed by the company
// filters alone, matching what the lower grid shows for each item. The aliases a and b inside the
// subquery are separate from the outer ones.
output::ReportConditions purchaseOrderItemAllLinesStatement(const PurchaseOrderReportFilter &f)
{
    const output::ReportConditions items = upperConditions(f, PurchaseOrderReport::Kind::PerItem);
    output::ReportConditions c = companyConditions(f);
    c.sql = kItemLines
        + u" WHERE a.KodeBrg IN (SELECT a.KodeBrg FROM tr_pobeli_d a JOIN tr_pobeli_m b ON b.NoPO = a.NoPO"
          " WHERE TRUE"_s
        + items.sql + u')' + c.sql + u" ORDER BY a.KodeBrg, a.NoPO, a.ItemPO"_s;
    // Cabang and NomorPO can occur in both sets, with equal values since both come from f, so
    // merging loses nothing.
    c.values.insert(items.values);
    return c;
}

// The left join keeps orders whose supplier is not in tm_supplier, with an empty NamaSupp. The
// outer select lets orderBy name NamaSupp like a column of the order.
output::ReportConditions purchaseOrderStatement(const PurchaseOrderReportFilter &f, const QString &orderBy)
{
    output::ReportConditions c = upperConditions(f, PurchaseOrderReport::Kind::PerOrder);
    c.sql = u"SELECT * FROM (SELECT b.*, c.NamaSupp FROM tr_pobeli_m b"
            " LEFT JOIN tm_supplier c ON c.KodeSupp = b.KodeSupp WHERE TRUE"_s
        + c.sql + u") x ORDER BY "_s + orderBy;
    return c;
}

// Takes no filter: once an order is listed, all of its lines are shown, including those outside
// the item range. :NoPO comes from the current upper row.
output::ReportConditions purchaseOrderLineStatement(const QString &orderBy)
{
    output::ReportConditions c;
    c.sql = u"SELECT * FROM (SELECT a.* FROM tr_pobeli_d a WHERE a.NoPO = :NoPO) x ORDER BY "_s + orderBy;
    return c;
}

// The filter selects orders inside the subquery only, so the print holds the same complete sets of
// lines as the lower grid.
output::ReportConditions purchaseOrderAllLinesStatement(const PurchaseOrderReportFilter &f)
{
    output::ReportConditions c = upperConditions(f, PurchaseOrderReport::Kind::PerOrder);
    c.sql = u"SELECT a.* FROM tr_pobeli_d a WHERE a.NoPO IN (SELECT b.NoPO FROM tr_pobeli_m b WHERE TRUE"_s + c.sql
        + u") ORDER BY a.NoPO, a.ItemPO"_s;
    return c;
}

// The codes are compared as text, so "1" is not "01"; an empty value is refused as well.
bool mayDeletePurchaseOrderFromReport(const QString &hakAkses)
{
    return hakAkses == u"01" || hakAkses == u"16";
}

// Adds the audit entry after the ordinary deletion steps, so both belong to the one script that
// btnHapusClick runs.
void buildReportDeleteScript(app::DocumentScript &script, const QString &noPO)
{
    buildDeleteScript(script, noPO);
    script.audit(u"Transaksi Hapus Purchase Order (NoPO="_s + noPO + u')', false);
}

// --- the form ---------------------------------------------------------------------

PurchaseOrderReport::PurchaseOrderReport(QWidget *parent, Kind kind)
    : output::MasterDetailReport(
          parent, kind == Kind::PerItem ? u"fLapPO"_s : u"fLapPONota"_s,
          kind == Kind::PerItem ? u"Laporan Purchase Order"_s : u"Laporan Purchase Order Per Nota"_s,
          output::PeriodRule::Required),
      m_kind(kind)
{
    const bool perItem = kind == Kind::PerItem;
    // The starting column must exist in the upper statement of this kind, because openMaster sorts
    // by it before any title has been clicked.
    m_masterSort = perItem ? u"KodeBrg"_s : u"NoPO"_s;
    namePeriodBoxes(u"dbTgl1"_s, u"dbTgl2"_s);
    // Both ends start at the work date, so the first display covers a single day. This report
    // requires a period, unlike the purchase report, which opens with empty dates.
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());

    orderFilters().create(*this);
    // The form starts with only what is still open; unchecking the box adds no condition.
    cbSisa->setChecked(true);
    dbCabang->addItem(QString());
    dbCabang->addItems(purchaseOrderReportCabangList());

    // Built-in layouts only: no "Template" rows, no files.
    // Both summaries list orders (the item report: the current item's order
    // lines, each with its order's value) in the same columns.
    m_summary = addReport({0, QString(), u"LapPOBeliSummary"_s, &QMaster, true});
    output::ReportForm::Report detail{0, QString(), perItem ? u"LapPOBeliItemDetail"_s : u"LapPOBeliDetail"_s,
                                      nullptr, true};
    detail.exporter = [this] { exportMasterDetail(); };
    m_detail = addReport(detail);
    btnSummary = addPrintButton(u"F7 - &Summary"_s, u"btnSummary"_s, m_summary);
    btnDetail = addPrintButton(u"F8 - De&tail"_s, u"btnDetail"_s, m_detail);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_summary);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_detail);
    // Only here do the upper rows carry a NoPO to delete; the item report's rows are sums over
    // several orders.
    if (!perItem)
        btnHapus = ui::button(this, u"&Hapus Per No PO"_s, u"btnHapus"_s, [this] { btnHapusClick(); });

    // The field names must be columns of the statement that openMaster runs for this kind, since a
    // title click sorts by the field name.
    if (perItem)
        makeMasterGrid({
            {u"KodeBrg"_s, u"KodeBrg"_s, 16},
            {u"NamaBrg"_s, u"NamaBrg"_s, 40},
            {u"TotalJumlahPO"_s, u"Total Jumlah PO"_s, 16, u"#,##0.##"_s},
            {u"TotalNilaiPO"_s, u"Total Nilai PO"_s, 17, u"#,##0.00"_s},
            {u"TotalDiterima"_s, u"Total Diterima"_s, 15, u"#,##0.##"_s},
            {u"SisaTotalPO"_s, u"Total Sisa PO"_s, 15, u"#,##0.##"_s},
        });
    else
        makeMasterGrid({
            {u"NoPO"_s, u"NoPO"_s, 15},
            {u"TglPO"_s, u"TglPO"_s, 12, u"dd/mm/yyyy"_s},
            {u"KodeSupp"_s, u"KodeSupp"_s, 10},
            {u"NamaSupp"_s, u"Nama Supplier"_s, 30},
            {u"PPNRps"_s, u"PPN"_s, 12, u"#,##0.00"_s},
            {u"Nilai"_s, u"Nilai"_s, 15, u"#,##0.00"_s},
            {u"Keterangan"_s, u"Keterangan"_s, 25},
            {u"TotalPODipesan"_s, u"TotalPODipesan"_s, 16, u"#,##0.##"_s},
            {u"TotalPODiterima"_s, u"TotalPODiterima"_s, 16, u"#,##0.##"_s},
            {u"SisaPO"_s, u"SisaPO"_s, 10, u"#,##0.##"_s},
            {u"POSelesai"_s, u"POSelesai"_s, 10},
            {u"CabangPO"_s, u"CabangPO"_s, 10},
            {u"NomorPO"_s, u"NomorPO"_s, 16},
            {u"TglRealisasi"_s, u"TglRealisasi"_s, 13, u"dd/mm/yyyy"_s},
        });
    dbgMaster->setTitleSorting(true);
    dbgMaster->setSortHandler([this](const QString &field) { titleClicked(true, field); });
    dbgMaster->setSortState(m_masterSort, false);

    if (perItem)
        makeDetailGrid({
            {u"NomorPO"_s, u"NomorPO Cabang"_s, 17},
            {u"TglRealisasi"_s, u"TglRealisasi"_s, 13, u"dd/mm/yyyy"_s},
            {u"CabangPO"_s, u"CabangPO"_s, 10},
            {u"NoPO"_s, u"No. PO"_s, 15},
            {u"ItemPO"_s, u"No Urut"_s, 8},
            {u"TglPO"_s, u"TglPO"_s, 12, u"dd/mm/yyyy"_s},
            {u"KodeSupp"_s, u"Kode Supplier"_s, 14},
            {u"NamaSupp"_s, u"Nama Supplier"_s, 30},
            {u"JmlPO"_s, u"JmlPO"_s, 10, u"#,##0.##"_s},
            {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s},
            {u"Total"_s, u"Nilai PO"_s, 15, u"#,##0.00"_s},
            {u"Diterima"_s, u"Diterima"_s, 10, u"#,##0.##"_s},
            {u"SisaPO"_s, u"SisaPO"_s, 10, u"#,##0.##"_s},
            {u"NilaiSisaPO"_s, u"NilaiSisaPO"_s, 15, u"#,##0.00"_s},
        });
    else
        makeDetailGrid({
            {u"NoPO"_s, u"NoPO"_s, 15},
            {u"ItemPO"_s, u"ItemPO"_s, 7},
            {u"KodeBrg"_s, u"KodeBrg"_s, 16},
            {u"NamaBrg"_s, u"NamaBrg"_s, 40},
            {u"Harga"_s, u"Harga"_s, 12, u"#,##0.00"_s},
            {u"Disc"_s, u"Disc"_s, 8, u"#,##0.##"_s},
            {u"Jml"_s, u"Jml"_s, 10, u"#,##0.##"_s},
            {u"Satuan"_s, u"Satuan"_s, 7},
            {u"Total"_s, u"Total"_s, 15, u"#,##0.00"_s},
            {u"Diterima"_s, u"Diterima"_s, 10, u"#,##0.##"_s},
            {u"SisaPO"_s, u"SisaPO"_s, 10, u"#,##0.##"_s},
        });
    dbgDetail->setTitleSorting(true);
    dbgDetail->setSortHandler([this](const QString &field) { titleClicked(false, field); });
    dbgDetail->setSortState(m_detailSort, false);
    // The functions run anew each time the lines are opened, so they pick up the current sort
    // column and direction as well as m_shown. No report is named in the last argument because
    // fillReportData hands the data over itself.
    followLines(
        [this] {
            const QString order = db::quoteIdentifier(m_detailSort) + (m_detailDesc ? u" DESC"_s : QString());
            return m_kind == Kind::PerItem ? purchaseOrderItemLineStatement(m_shown, order)
                                           : purchaseOrderLineStatement(order);
        },
        {masterKey()},
        [this] {
            return m_kind == Kind::PerItem ? purchaseOrderItemAllLinesStatement(m_shown)
                                           : purchaseOrderAllLinesStatement(m_shown);
        },
        {});

    finishLayout(orderFilters().placed(*this), {dbgMaster, dbgDetail});
}

PurchaseOrderReportFilter PurchaseOrderReport::filter() const
{
    return orderFilters().read(*this);
}

// Names the upper column that identifies a row. It must equal the parameter name in the line
// statement of the same kind, :KodeBrg or :NoPO.
QString PurchaseOrderReport::masterKey() const
{
    return m_kind == Kind::PerItem ? u"KodeBrg"_s : u"NoPO"_s;
}

void PurchaseOrderReport::titleClicked(bool master, const QString &field)
{
    // Clicks on this column are ignored altogether: neither the sort column nor the direction
    // changes.
    if (field.compare(u"Keterangan", Qt::CaseInsensitive) == 0)
        return;
    // References, so the lines below change the state of the clicked grid and leave the other
    // grid's sorting alone.
    QString &sort = master ? m_masterSort : m_detailSort;
    bool &desc = master ? m_masterDesc : m_detailDesc;
    sort = field;
    // The direction flips with each accepted click, even on a different column: from ascending, a
    // click on TglPO sorts it descending and a following click on Nilai sorts that ascending.
    desc = !desc;
    (master ? dbgMaster : dbgDetail)->setSortState(sort, desc);
    if (!isDisplayed())
        return;
    // Re-sorting the upper grid reopens both queries; re-sorting the lower one leaves the upper
    // rows as they are.
    if (master)
        openMaster();
    else
        m_lines.openDetail();
}

void PurchaseOrderReport::openResults()
{
    // The copy keeps later queries, prints and exports on the displayed filter while the user
    // edits the boxes.
    m_shown = filter();
    openMaster();
}

void PurchaseOrderReport::openMaster()
{
    // The column name becomes part of the SQL text and cannot be a bound value, so it is quoted as
    // an identifier.
    const QString order = db::quoteIdentifier(m_masterSort) + (m_masterDesc ? u" DESC"_s : QString());
    const output::ReportConditions s = m_kind == Kind::PerItem ? purchaseOrderItemStatement(m_shown, order)
                                                               : purchaseOrderStatement(m_shown, order);
    s.reopen(QMaster);
    // Must follow the reopening of QMaster, whose current row supplies the key of the lines.
    m_lines.openDetail();
}

void PurchaseOrderReport::fillReportData(int report, report::Data &data) const
{
    // In the item report the summary therefore covers just the item selected in the upper grid.
    // The casts give both branches the common type that the conditional expression needs.
    if (report == m_summary) {
        // The item report's summary lists the current item's order lines.
        data.setPipeline(u"main"_s, m_kind == Kind::PerItem ? static_cast<const db::Dataset &>(QDetail)
                                                             : static_cast<const db::Dataset &>(QMaster));
        return;
    }
    m_lines.setPipelines(data, true);
}

QString PurchaseOrderReport::periodText(const QDate &from, const QDate &to) const
{
    return output::periodRangeCaption(from, to);
}

// The lines are requested by NoPO whatever the lower grid is sorted by. The base class must be
// named in the call, since this method of the same name hides its version.
void PurchaseOrderReport::exportMasterDetail()
{
    const QString order = u"NoPO"_s;
    ReportForm::exportMasterDetail(QMaster,
                                   m_kind == Kind::PerItem ? purchaseOrderItemLineStatement(m_shown, order)
                                                           : purchaseOrderLineStatement(order),
                                   {masterKey()});
}

void PurchaseOrderReport::btnHapusClick()
{
    // Without the right, or without a data module, the click ends silently before anything is read
    // or asked.
    if (!app::Dmodul || !mayDeletePurchaseOrderFromReport(app::Dmodul->HakAkses))
        return;
    if (!QMaster.isActive() || QMaster.isEmpty())
        return;
    // The number is copied before the question is shown, so the confirmation, the script and the
    // audit entry all refer to the same order.
    const QString number = QMaster.field(u"NoPO"_s).asString();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Transaksi Purchase Order, No PO : "_s + number + u"..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    const app::ScriptEnvironment environment = app::ScriptEnvironment::current();
    app::DocumentScript script = purchaseOrderScript(app::Dmodul->dbMydac, environment);
    buildReportDeleteScript(script, number);
    try {
        // If this fails, the list is displayed again under runGuarded, so that an error in the
        // refresh does not take the place of the first one, and the bare throw then passes the
        // original exception on.
        script.run();
    } catch (...) {
        // The database's message reaches the user; the list shows what is stored.
        ui::runGuarded([this] { btnDisplayClick(); });
        throw;
    }
    ui::Dialogs::information(u"Proses hapus berhasil!"_s);
    // Reads the list again so that the deleted order disappears from it.
    btnDisplayClick();
}

} // namespace purchasing
