/*
 * Works out profit on goods transferred from the production warehouse to the sales warehouse, once
 * per transfer line and once summed per item. One filter description builds the input fields,
 * reads them back and turns them into SQL conditions, and both statements are built on those
 * conditions. Opening the results fills two queries, which feed the two grids, the two printed
 * reports and the detail export. The form's item picker and its code lookup both set the item code
 * and the name shown beside it.
 */
#include "production/AnalisaRugiLabaProduksi.h"

#include "output/ReportFilter.h"

#include "app/Dmodul.h"
#include "masterdata/ListBarang.h"
#include "output/ReportStart.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace production {

namespace {

const output::ReportFilter<TFAnalisaRugiLabaProduksi, ProductionProfitFilter> &profitFilters()
{
    using W = TFAnalisaRugiLabaProduksi;
    using F = ProductionProfitFilter;
    // Built on the first call and shared afterwards. It holds member pointers rather than values,
    // so one description serves any instance of the form.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::from, &F::to)
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::kodeBrg)
            .trimmed()
            .where(u"d.KodeBrg"_s, u"KodeBrg"_s)
            .with(&W::btnKodeBrg)
            .with(&W::lblNamaBrg)
            .entry(u"Search"_s, u"edSearch"_s, 20, &W::edSearch);
    return d;
}

// The lines read: the fixed warehouses, the period and the item.
output::ReportConditions profitConditions(const ProductionProfitFilter &f)
{
    // The conditions name the aliases m and d, so they fit only a statement that reads from
    // kLines. They are appended straight after "WHERE TRUE", which lets the text start with AND.
    output::ReportConditions c =
        output::periodConditions(output::PeriodRule::Required, u"m.TglPindahGd"_s, f.from, f.to);
    c.add(u"d.KodeGdAsal = :GdAsal AND d.KodeGdTujuan = :GdTujuan"_s,
          {{u"GdAsal"_s, kProductionWarehouse}, {u"GdTujuan"_s, kSalesWarehouse}});
    c.append(profitFilters().conditions(f));
    return c;
}

const QString kLines = u" FROM tr_pindahgd_d d JOIN tr_pindahgd_m m ON m.NoPindahGd = d.NoPindahGd"_s;

} // namespace

output::ReportConditions profitLinesStatement(const ProductionProfitFilter &f, const QString &orderBy)
{
    // At this point c.sql holds only the conditions; the assignment below wraps the full SELECT
    // around them, while the bound values stay in c. orderBy goes in as plain SQL text, not as a
    // bound value, so it must come from the grid's columns and not from typed input. The LEFT JOIN
    // keeps a line whose item is absent from tm_barang, with an empty name.
    output::ReportConditions c = profitConditions(f);
    // Ordered by a column of the result, named as the grid names it.
    c.sql = u"SELECT m.TglPindahGd, d.NoPindahGd, d.ItemDet, d.KodeBrg, b.NamaBrg, d.Jumlah, "
            u"d.HargaJual, d.HargaAVG, d.HargaJual - d.HargaAVG AS Laba, d.TotalJual, d.TotalAVG, "
            u"d.TotalJual - d.TotalAVG AS TotalLaba"_s
            + kLines + u" LEFT JOIN tm_barang b ON b.KodeBrg = d.KodeBrg WHERE TRUE"_s + c.sql + u" ORDER BY "_s
            + orderBy;
    return c;
}

output::ReportConditions profitSummaryStatement(const ProductionProfitFilter &f)
{
    // Two lines of one item with quantities 3 and 2, sales totals 300 and 220 and cost totals 240
    // and 170 give Quantity 5 and RugiLaba 60 + 50 = 110. The two prices are neither summed nor
    // grouped, so Quantity times their difference need not equal RugiLaba when prices vary between
    // lines.
    output::ReportConditions c = profitConditions(f);
    // The lines summed per item first; each item's name is then read once,
    // not once for every line. Prices are those of one of the item's lines.
    c.sql = u"SELECT s.KodeBrg, b.NamaBrg, s.Quantity, s.HargaJual, s.HargaAVG, s.RugiLaba FROM ("
            u"SELECT d.KodeBrg, SUM(d.Jumlah) AS Quantity, d.HargaJual, d.HargaAVG, "
            u"SUM(d.TotalJual - d.TotalAVG) AS RugiLaba"_s
            + kLines + u" WHERE TRUE"_s + c.sql
            + u" GROUP BY d.KodeBrg) s LEFT JOIN tm_barang b ON b.KodeBrg = s.KodeBrg ORDER BY s.KodeBrg"_s;
    return c;
}

TFAnalisaRugiLabaProduksi::TFAnalisaRugiLabaProduksi(QWidget *parent)
    : output::ReportForm(parent, u"FAnalisaRugiLabaProduksi"_s, u"Analisa Rugi Laba Produksi"_s,
                         output::PeriodRule::Required),
      QDetail(app::Dmodul->dbMydac), QSummary(app::Dmodul->dbMydac)
{
    output::showWorkMonth(*this);

    // The button and the name label are made before create(), because the filter description
    // refers to both as companions of the item field.
    btnKodeBrg = ui::button(this, u"..."_s, u"btnKodeBrg"_s, [this] { pickBarang(); });
    btnKodeBrg->setFocusPolicy(Qt::NoFocus);
    lblNamaBrg = ui::make<QLabel>(this, u"lblNamaBrg"_s);
    profitFilters().create(*this);

    // Each layout file in the program's Report folder replaces its built-in
    // layout; an empty result prints nothing.
    reportSummary = addReport({.layout = u"LapAnalisaProduksiSummary"_s, .exportData = &QSummary,
                               .programReportFolder = true, .silentWhenEmpty = true});
    reportDetail = addReport({.layout = u"LapAnalisaProduksiDetail"_s, .exportData = &QDetail,
                              .programReportFolder = true, .silentWhenEmpty = true});
    btnDisplay->setText(u"Display"_s);
    // The report numbers kept here are what fillReportData compares against to choose a query.
    std::tie(btnSummary, btnDetail) =
        addSummaryDetailButtons(reportSummary, reportDetail, u"F7 - Summary"_s, u"F8 - Detail"_s);

    dbgDetail = addGrid(u"dbgDetail"_s, &QDetail, {
        {u"TglPindahGd"_s, u"Tgl Pindah"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoPindahGd"_s, u"No Pindah"_s, 12},
        ui::Column(u"KodeBrg"_s, u"KODE"_s, 12).grouped(u"BARANG"_s),
        ui::Column(u"NamaBrg"_s, u"NAMA"_s, 25).grouped(u"BARANG"_s),
        {u"Jumlah"_s, u"Jumlah"_s, 8, u"#,##0"_s},
        ui::Column(u"HargaJual"_s, u"JUAL"_s, 12, u"#,##0.00"_s).grouped(u"HARGA"_s),
        ui::Column(u"HargaAVG"_s, u"BELI"_s, 12, u"#,##0.00"_s).grouped(u"HARGA"_s),
        ui::Column(u"Laba"_s, u"LABA"_s, 12, u"#,##0.00"_s).grouped(u"HARGA"_s),
        ui::Column(u"TotalJual"_s, u"NILAI JUAL"_s, 14, u"#,##0.00"_s).grouped(u"TOTAL HARGA"_s),
        ui::Column(u"TotalAVG"_s, u"NILAI BELI"_s, 14, u"#,##0.00"_s).grouped(u"TOTAL HARGA"_s),
        ui::Column(u"TotalLaba"_s, u"RUGI LABA"_s, 14, u"#,##0.00"_s).grouped(u"TOTAL HARGA"_s),
    });
    // Only quantities and line totals get a footer sum; adding up unit prices would give a
    // meaningless figure.
    for (const QString &f : {u"Jumlah"_s, u"TotalJual"_s, u"TotalAVG"_s, u"TotalLaba"_s})
        dbgDetail->setFooterSum(f);
    makeSortable(dbgDetail, edSearch, u"KodeBrg"_s);
    addGridExport(dbgDetail, u"Transfer  To Excel"_s, u"actTransfer"_s, [this] { exportRows(QDetail); });

    dbgSummary = addGrid(u"dbgSummary"_s, &QSummary, {
        {u"KodeBrg"_s, u"Kode Barang"_s, 12},
        {u"NamaBrg"_s, u"Nama Barang"_s, 30},
        {u"Quantity"_s, u"Quantity"_s, 10, u"#,##0"_s},
        {u"HargaJual"_s, u"Harga Jual"_s, 12, u"#,##0.00"_s},
        {u"HargaAVG"_s, u"Harga Beli"_s, 12, u"#,##0.00"_s},
        {u"RugiLaba"_s, u"Rugi Laba"_s, 14, u"#,##0.00"_s},
    });
    // Both summary footers add up the same transfer lines as the detail grid, since the two
    // statements share their conditions.
    dbgSummary->setFooterSum(u"Quantity"_s);
    dbgSummary->setFooterSum(u"RugiLaba"_s);

    finishLayout(profitFilters().placed(*this), {dbgDetail, dbgSummary});

    keys().bind(Qt::Key_F2, [this] { pickBarang(); });
    // Bound to the item field alone. The lookup runs before the focus moves on, so the code and
    // name are settled by then.
    keys().bind(Qt::Key_Return, [this] { showBarang(); keys().focusNext(); }, dbKodeBrg);
}

TFAnalisaRugiLabaProduksi::~TFAnalisaRugiLabaProduksi()
{
    // The queries are members and are destroyed before the QWidget base deletes its child widgets,
    // so the grids must let go of them first.
    dbgDetail->setDataset(nullptr);
    dbgSummary->setDataset(nullptr);
}

ProductionProfitFilter TFAnalisaRugiLabaProduksi::filter() const
{
    return profitFilters().read(*this);
}

void TFAnalisaRugiLabaProduksi::pickBarang()
{
    masterdata::TFlistBarang list(this);
    list.showModal();
    // An empty code means nothing was chosen, and the previous item and name stay as they were.
    if (!list.KodeBrg.isEmpty()) {
        dbKodeBrg->setText(list.KodeBrg);
        lblNamaBrg->setText(list.NamaBrg);
    }
    dbKodeBrg->setFocus(Qt::OtherFocusReason);
}

void TFAnalisaRugiLabaProduksi::showBarang()
{
    const QString code = dbKodeBrg->text().trimmed();
    db::Query q(app::Dmodul->dbMydac, u"SELECT KodeBrg, NamaBrg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
    q.bind(u"KodeBrg"_s, code);
    q.open();
    // A found code is rewritten as the table stores it. An unknown one clears both the field and
    // the name, so a mistyped code does not stay in the filter.
    dbKodeBrg->setText(q.isEmpty() ? QString() : q.field(0).asString());
    lblNamaBrg->setText(q.isEmpty() ? QString() : q.field(1).asString());
}

void TFAnalisaRugiLabaProduksi::openResults()
{
    // The filter is read once, so both results cover the same period and item even though they are
    // opened one after the other. The sort order applies to the detail lines only; the summary
    // keeps its fixed order by item code.
    const ProductionProfitFilter f = filter();
    const QString order = dbgDetail->orderBy(u"KodeBrg"_s);
    profitLinesStatement(f, order).reopen(QDetail);
    profitSummaryStatement(f).reopen(QSummary);
}

void TFAnalisaRugiLabaProduksi::closeResults()
{
    QDetail.close();
    QSummary.close();
}

void TFAnalisaRugiLabaProduksi::fillReportData(int report, report::Data &data) const
{
    // Any report number other than the detail one gets the summary rows.
    data.setPipeline(u"main"_s, report == reportDetail ? QDetail : QSummary);
}

QString TFAnalisaRugiLabaProduksi::periodText(const QDate &from, const QDate &to) const
{
    return u"Periode : "_s + report::formatValue(from, u"dd mmmm yyyy"_s) + u" s/d "_s
           + report::formatValue(to, u"dd mmmm yyyy"_s);
}

} // namespace production
