/*
 * Collects one row per salesman about receivables and shows it in a grid that can be exported to
 * Excel. The constructor builds the inputs from the shared filter table, FormShow fills the two
 * choice lists, and openResults turns the inputs into a CollectionSummaryFilter, stamps it with
 * the current time and reopens QDisplay with the statement made from it. The grid and the export
 * both read that one query, so the workbook holds what the last successful run selected.
 */
#include "wholesale/LapTagihanSales.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ReportFilter.h"
#include "output/ReportStart.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The filters of the summary; the age must be a number.
const output::ReportFilter<TfLapRangkumanEvaluasiPiutang, CollectionSummaryFilter> &summaryFilters()
{
    using W = TfLapRangkumanEvaluasiPiutang;
    using F = CollectionSummaryFilter;
    // Creation, placement, checking, reading and SQL conditions all work from this one table,
    // built on first use. The age has no where() column, so collectionSummaryStatement has to bind
    // it itself.
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .number(u"Umur Piutang"_s, u"dbUmur"_s, 6, &W::dbUmur, &F::umur)
                                                    .required(u"Umur Piutang harus diisi angka ..!"_s)
                                                    .choice(u"Area"_s, u"dbArea"_s, &W::dbArea, &F::area)
                                                    .wide(14)
                                                    .where(u"s.Area"_s, u"Area"_s)
                                                    .trimmed()
                                                    .choice(u"Sales"_s, u"dbSales"_s, &W::dbSales, &F::sales)
                                                    .wide(14)
                                                    .where(u"j.KodeSales"_s, u"Sales"_s)
                                                    .trimmed();
    return d;
}

} // namespace

// Worked row: with Target 10,000,000, PembayaranBlnIni 4,000,000 and 10 days left in the month,
// Persentase is 40, SisaTarget 6,000,000 and TargetHarian 600,000. On the last day of the month
// SisaHari is 0 and NULLIF makes TargetHarian NULL; a Target of 0 does the same to Persentase.
output::ReportConditions collectionSummaryStatement(const CollectionSummaryFilter &f)
{
    // Taken first because the assignment below wraps c.sql: the fragments land right behind the
    // WHERE on KodeSales, so they must bring their own leading AND.
    output::ReportConditions c = summaryFilters().conditions(f);
    // Payments are summed per invoice before the join; joined line by line, an invoice of
    // 1,000,000 paid in two parts would count as 2,000,000 in Total. The payment window is one
    // month back from Now, not the calendar month, and covers invoices younger than Umur too, so
    // SisaTarget can turn negative. With Umur 45 and Now on 15 March of a non-leap year, Target
    // takes invoices dated before 29 January at the same time of day.
    c.sql = u"SELECT x.*, DATEDIFF(LAST_DAY(:Now), :Now) AS SisaHari,"
            " x.PembayaranBlnIni / NULLIF(x.Target, 0) * 100 AS Persentase, x.Target - x.PembayaranBlnIni AS SisaTarget,"
            " (x.Target - x.PembayaranBlnIni) / NULLIF(DATEDIFF(LAST_DAY(:Now), :Now), 0) AS TargetHarian FROM ("
            "SELECT j.KodeSales, MAX(s.NamaSales) AS NamaSales, MAX(s.Area) AS AREA, SUM(IFNULL(j.Nilai, 0)) AS Total,"
            " SUM(IF(j.TglJual < :Now - INTERVAL :Umur DAY, IFNULL(j.Nilai, 0), 0)) AS Target,"
            " SUM(IFNULL(p.Bayar, 0)) AS PembayaranBlnIni"
            " FROM tr_jual_m j LEFT JOIN tm_sales s ON s.KodeSales = j.KodeSales"
            " LEFT JOIN (SELECT l.TransJual, l.NoJual, SUM(IFNULL(l.Nilai, 0)) AS Bayar FROM tr_scrbayarjual l"
            " JOIN tr_bayarjual_m b ON b.NoBayarJ = l.NoBayarJ WHERE b.TglBayarJ > :Now - INTERVAL 1 MONTH"
            " GROUP BY l.TransJual, l.NoJual) p ON p.NoJual = j.NoJual AND p.TransJual = j.TransJual"
            " WHERE TRIM(IFNULL(j.KodeSales, '')) <> ''"_s
        + c.sql + u" GROUP BY j.KodeSales) x ORDER BY x.KodeSales"_s;
    c.values.insert(u"Now"_s, f.now);
    c.values.insert(u"Umur"_s, f.umur);
    return c;
}

TfLapRangkumanEvaluasiPiutang::TfLapRangkumanEvaluasiPiutang(QWidget *parent)
    : output::ReportForm(parent, u"fLapRangkumanEvaluasiPiutang"_s, u"Laporan Rangkuman Evaluasi Piutang"_s,
                         output::PeriodRule::Open),
      QDisplay(app::Dmodul->dbMydac)
{
    setOpenMaximized(false);
    // No period (the summary runs up to now) and no layout to design.
    for (QWidget *w : std::initializer_list<QWidget *>{dtAwal, lblSd, dtAkhir, gbDesign})
        w->setVisible(false);
    auto *heading = new QLabel(u"Laporan Rangkuman Evaluasi Piutang"_s, this);
    // Has to run before the lines below, since it sets the dbUmur, dbArea and dbSales pointers
    // named in the filter table.
    summaryFilters().create(*this);
    // The validator limits typing to digits but still lets the field be emptied; that case is left
    // to the required() check in openResults.
    dbUmur->setValidator(new QIntValidator(0, 100000, dbUmur));
    dbUmur->setText(u"45"_s);
    btnExcel = addButton(u"Excel"_s, u"btnExcel"_s, [this] { btnExcelClick(); });
    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QDisplay);
    Grid->setColumns({
        {u"KodeSales"_s, u"KodeSales"_s, 10},
        {u"NamaSales"_s, u"NamaSales"_s, 20},
        {u"AREA"_s, u"AREA"_s, 10},
        {u"Total"_s, u"Total"_s, 15, u"#,##0"_s},
        {u"Target"_s, u"Target"_s, 15, u"#,##0"_s},
        {u"PembayaranBlnIni"_s, u"PembayaranBlnIni"_s, 15, u"#,##0"_s},
        {u"SisaHari"_s, u"SisaHari"_s, 8, u"#,##0"_s},
        {u"Persentase"_s, u"Persentase"_s, 10, u"#,##0.00"_s},
        {u"SisaTarget"_s, u"SisaTarget"_s, 15, u"#,##0"_s},
        {u"TargetHarian"_s, u"TargetHarian"_s, 15, u"#,##0"_s},
    });
    ui::FieldGrid filters;
    summaryFilters().place(*this, filters);
    auto *filterBox = new QVBoxLayout;
    filterBox->addWidget(heading);
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {Grid});
}

TfLapRangkumanEvaluasiPiutang::~TfLapRangkumanEvaluasiPiutang()
{
    // QDisplay is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it here.
    Grid->setDataset(nullptr);
}

void TfLapRangkumanEvaluasiPiutang::FormShow()
{
    db::Connection &conn = app::Dmodul->dbMydac;
    const QString userArea = app::mainFields().Area;
    dbArea->clear();
    // The blank entry means no area chosen; for a user bound to an area, openResults replaces it
    // with that area.
    dbArea->addItem(QString());
    if (!userArea.isEmpty()) {
        dbArea->addItem(userArea);
    } else {
        dbArea->addItems(app::SetupTable(conn).list(u"Area"_s));
    }
    output::fillChoices(dbSales, u"SELECT KodeSales FROM tm_sales WHERE aktif = 'Y' ORDER BY KodeSales"_s);
}

void TfLapRangkumanEvaluasiPiutang::openResults()
{
    // A refused age ends the run before anything is read or queried.
    if (summaryFilters().refused(*this))
        return;
    CollectionSummaryFilter f = summaryFilters().read(*this);
    // Keeps a user with an area inside it even when the blank entry is selected; for other users
    // Area is empty and the filter stays open.
    if (f.area.isEmpty())
        f.area = app::mainFields().Area;
    f.now = ui::Clock::now();
    const output::ReportConditions s = collectionSummaryStatement(f);
    s.reopen(QDisplay);
}

void TfLapRangkumanEvaluasiPiutang::closeResults()
{
    QDisplay.close();
}

void TfLapRangkumanEvaluasiPiutang::fillReportData(int, report::Data &) const {}

void TfLapRangkumanEvaluasiPiutang::btnExcelClick()
{
    // Without an open result there is nothing to export, and the click does nothing.
    if (!QDisplay.isActive())
        return;
    auto exporter = output::TZoralExport::Create(QDisplay);
    exporter->Execute();
    ui::Dialogs::information(u"Export Excel Selesai"_s);
}

} // namespace wholesale
