/*
 * Shows sales orders with their lines under a set of filters, prints and exports them, and lets an
 * authorised user delete a line or a whole order. salesOrderFilters() describes the input fields
 * and their conditions, and orderStatements() combines them with the tables to give the list and
 * line statements. openResults() stores the filter in m_shown, opens the list and updates the
 * count. Both deletions go through authorise() and a confirmation, call SalesOrderStore and then
 * display the report again.
 */
#include "wholesale/LapSO.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/PasswordNotaLimit.h"
#include "masterdata/FilterPicks.h"
#include "output/FilteredDocuments.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "wholesale/ListSalesOrder.h"
#include "wholesale/SalesOrderStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The filters of the report; the item range is a condition of the lines (%1).
const output::ReportFilter<TFLapSO, SalesOrderReportFilter> &salesOrderFilters()
{
    using W = TFLapSO;
    using F = SalesOrderReportFilter;
    // The Nilai box starts checked, so orders without an amount are hidden at first. The unchecked
    // clause tests for NULL as well, because "= 0" alone would not match an order whose Nilai is
    // NULL. The label and the two delete buttons named by with() are made by the constructor, not
    // by this definition, and must exist before placed() lays the form out.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .where(u"Mst.TglPO"_s)
            .range(u"Customer"_s, u"dbSupplier"_s, 11, &W::dbSupplier1, &W::dbSupplier2, &F::customer1,
                   &F::customer2)
            .where(u"Mst.KodeCust"_s, u"Cust"_s)
            .pick(masterdata::customerPick())
            .range(masterdata::itemLineRange(), &W::dbKodeBarang1, &W::dbKodeBarang2, &F::barang1, &F::barang2)
            .range(u"Nomor"_s, u"dbNomer"_s, 12, &W::dbNomer1, &W::dbNomer2, &F::nomer1, &F::nomer2)
            .where(u"Mst.NoPO"_s, u"Nomor"_s)
            .pick(output::pickFrom(&TFlistSalesOrder::NoSOTerpilih))
            .text(u"Sales"_s, u"dbSales"_s, 11, &W::dbSales, &F::sales)
            .where(u"Mst.KodeSales"_s, u"Sales"_s)
            .trimmed()
            .pick(masterdata::salesPick())
            .triState(u"Nilai > 0"_s, u"cbNilai"_s, &W::cbNilai, &F::nilai, Qt::Checked)
            .clauses(u"Mst.Nilai > 0"_s, u"(Mst.Nilai = 0 OR Mst.Nilai IS NULL)"_s)
            .check(u"Filter (Detail)"_s, u"cbFilterDetail"_s, &W::cbFilterDetail, &F::filterDetail)
            .sameRow()
            .place()
            .with(&W::lblJmlSO)
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch)
            .with(&W::btnHapus)
            .with(&W::btnHapusAll);
    return d;
}

// The orders listed, of the user's area, and their lines.
const output::FilteredDocuments<TFLapSO, SalesOrderReportFilter> &orderStatements()
{
    // The line tables and columns carry %1 for the alias of the lines and %2 for that of the
    // items, in place of fixed names. Total takes the discount per unit: 5 pieces at 200 less 20
    // give 900.
    static const output::FilteredDocuments<TFLapSO, SalesOrderReportFilter> d{
        .filters = salesOrderFilters(),
        .lines = {
            .documents = u"tr_pojual_m Mst"_s,
            .alias = u"Mst"_s,
            .joins = u" JOIN tm_customer c ON c.KodeCust = Mst.KodeCust"_s,
            .documentColumns = u"Mst.*, c.NamaCust AS namaCusts, c.Alamat AS Alamat"_s,
            .lines = u"tr_pojual_d %1 JOIN tm_barang %2 ON %2.KodeBrg = %1.KodeBrg"_s,
            .lineColumns = u"%1.*, %1.Jml * (%1.Harga - %1.Disc) AS Total, %2.NamaBrg"_s,
            .keys = {{u"nopo"_s, u"NoPO"_s}},
            .number = u"NoPO"_s,
            .item = u"ItemPO"_s,
        },
        .more = [](output::ReportConditions &c, const SalesOrderReportFilter &f) {
            // The area is that of the salesman assigned to the customer, not of the salesman on
            // the order. A user with an empty area sees every order, through the second half of
            // the OR; for other users a customer whose salesman is missing gives NULL in the first
            // half and the order drops out.
            c.add(u"((SELECT Area FROM tm_sales WHERE KodeSales = c.KodeSales) = :Area OR :Area = '')"_s,
                  {{u"Area"_s, f.area}});
        },
    };
    return d;
}

} // namespace

output::ReportConditions salesOrderStatement(const SalesOrderReportFilter &f, const QString &orderBy)
{
    return orderStatements().list(f, orderBy);
}

TFLapSO::TFLapSO(QWidget *parent)
    : output::MasterDetailReport(parent, u"FLapSO"_s, u"Laporan Sales Order"_s, output::PeriodRule::Open)
{
    periodOnWorkDay();

    lblJmlSO = ui::make<QLabel>(this, u"lblJmlSO"_s);
    salesOrderFilters().create(*this);
    // Has to follow create(), which makes dbSales.
    connect(dbSales, &QLineEdit::editingFinished, this, ui::guarded([this] { dbSalesExit(); }));

    m_summary = addReport({840, u"LapPoJualSummary"_s, u"LapPoJualSummary"_s, &QMaster, true});
    // The detail's right click exports the orders with their lines (below).
    m_detail = addReport({842, u"LapSODetail"_s, u"LapSODetail"_s, nullptr, true});
    // Both pointers are filled here, so the summary button can only be hidden afterwards. Its
    // report stays registered under m_summary.
    std::tie(btnSummary, btnDetail) = addSummaryDetailButtons(m_summary, m_detail);
    btnSummary->setVisible(false);
    // A right click on the detail exports the orders with their lines.
    connect(btnDetail, &QWidget::customContextMenuRequested, this, ui::guarded([this] { exportWithLines(); }));
    btnHapus = ui::button(this, u"&Hapus Per Item"_s, u"btnHapus"_s, [this] { btnHapusClick(); });
    btnHapusAll = ui::button(this, u"&Hapus Per No SO"_s, u"btnHapusAll"_s, [this] { btnHapusAllClick(); });

    makeMasterGrid({
        {u"NoPO"_s, u"No SO"_s, 11},
        {u"TglPO"_s, u"Tgl SO"_s, 18, u"dd/mm/yyyy"_s},
        {u"KodeCust"_s, u"Kode Cust"_s, 10},
        {u"namacusts"_s, u"Nama"_s, 50},
        {u"alamat"_s, u"Alamat"_s, 30},
        {u"Nilai"_s, u"Nilai"_s, 15, u"#,##0.00"_s},
        {u"KodeSales"_s, u"Sales"_s, 10},
        {u"PPNRps"_s, u"PPNRps"_s, 8, u"#,##0.00"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 9},
        {u"Divisi"_s, u"Divisi"_s, 12},
        {u"KetLimitPlafon"_s, u"Keterangan|Limit Plafon"_s, 25},
    });
    makeSortable(dbgMaster, edSearch, u"NoPO"_s);

    makeDetailGrid({
        {u"KodeBrg"_s, u"Kode Barang"_s, 10},
        {u"namaBrg"_s, u"Nama Barang"_s, 50},
        {u"Harga"_s, u"Harga"_s, 16, u"#,##0.00"_s},
        {u"Disc"_s, u"Disc"_s, 7, u"#,##0.00"_s},
        {u"Jml"_s, u"Jml"_s, 7, u"#,##0.00"_s},
        {u"SdhTerima"_s, u"SdhTerima"_s, 10, u"#,##0.00"_s},
        {u"Satuan"_s, u"Satuan"_s, 7},
        {u"Total"_s, u"Total"_s, 14, u"#,##0.00"_s},
    });
    // Colours by comparing two quantities of the line: Jml 10 with SdhTerima 4 is red, while 10
    // with 10 or more is blue. The fields are looked up by name, so the order of the grid columns
    // does not matter.
    dbgDetail->setRowStyle([](const db::Dataset &d, int row) {
        ui::RowStyle s;
        const double jml = db::values::toFloat(d.cell(row, d.fieldIndex(u"Jml"_s)));
        const double sdh = db::values::toFloat(d.cell(row, d.fieldIndex(u"SdhTerima"_s)));
        s.bold = true;
        s.foreground = jml > sdh ? QColor(Qt::red) : QColor(Qt::blue);
        return s;
    });
    // Ties the line grid and the detail report to the same definition that builds the list, so a
    // change in orderStatements() reaches all of them.
    followDocuments(orderStatements(), m_shown, {m_detail});

    finishLayout(salesOrderFilters().placed(*this), {dbgMaster, dbgDetail});
}

SalesOrderReportFilter TFLapSO::filter() const
{
    SalesOrderReportFilter f = salesOrderFilters().read(*this);
    // The area has no field on the form; it comes from the main fields at each reading, so the
    // user cannot widen the list by changing a filter.
    f.area = app::mainFields().Area;
    return f;
}

void TFLapSO::openResults()
{
    // Stored before the reopen, because the lines read on reaching the first row depend on it.
    m_shown = filter();
    const output::ReportConditions s = salesOrderStatement(m_shown, dbgMaster->orderBy(u"NoPO"_s));
    // The grid follows the reopened documents to their first row, which
    // reads that row's lines (openDetail) once.
    s.reopen(QMaster);
    // Counts the rows of the list just opened, so it must stay after the reopen.
    lblJmlSO->setText(u"Jumlah SO = "_s + QString::number(QMaster.recordCount()));
}

// Runs when editing of the salesman field ends. A code that does not exist, or that belongs to
// another area than the user's, is cleared, which leaves the report without a salesman filter. An
// empty field needs no lookup.
void TFLapSO::dbSalesExit()
{
    const QString code = dbSales->text().trimmed();
    if (code.isEmpty())
        return;
    db::Query q(app::Dmodul->dbMydac, u"SELECT * FROM tm_sales WHERE KodeSales=:Kode AND (Area=:Area or :Area='')"_s);
    q.bind(u"Kode"_s, code);
    q.bind(u"Area"_s, app::mainFields().Area);
    q.open();
    if (q.isEmpty())
        dbSales->clear();
}

// Shared by both deletions; on false they stop before the confirmation is shown and nothing is
// changed.
bool TFLapSO::authorise()
{
    return m_password.ask(this);
}

void TFLapSO::btnHapusClick()
{
    // The order number comes from the current list row and the item number from the current line
    // row, so both queries must be open and have rows; otherwise the click does nothing.
    if (!QMaster.isActive() || QMaster.isEmpty() || !QDetail.isActive() || QDetail.isEmpty())
        return;
    if (!authorise())
        return;
    // Number and item are read before the question is asked, so the line named in the question is
    // the one removed.
    const QString number = QMaster.field(u"NoPO"_s).asString();
    const int item = int(QDetail.field(u"ItemPO"_s).asInteger());
    if (!ui::Dialogs::confirm(u"Yakin Hapus Detil Sales Order, No Sales Order : "_s + number + u", No Item : "_s
                                  + QString::number(item) + u"..?"_s,
                              {}, ui::Buttons::OkCancel))
        return;
    SalesOrderStore::removeLineFromReport(number, item);
    // Runs the report again so that the deleted line disappears from the grids.
    btnDisplayClick();
}

void TFLapSO::btnHapusAllClick()
{
    // Deleting a whole order needs only the list row, so an order without any lines can be removed
    // here although btnHapusClick() would return early for it.
    if (!QMaster.isActive() || QMaster.isEmpty())
        return;
    if (!authorise())
        return;
    const QString number = QMaster.field(u"NoPO"_s).asString();
    if (!ui::Dialogs::confirm(u"Yakin Hapus Transaksi Sales Order, No salesorder : "_s + number + u"..?"_s, {},
                              ui::Buttons::OkCancel))
        return;
    SalesOrderStore::removeOrderFromReport(number);
    btnDisplayClick();
}

} // namespace wholesale
