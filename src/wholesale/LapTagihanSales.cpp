#include "wholesale/LapTagihanSales.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

output::ReportConditions collectionSummaryStatement(const CollectionSummaryFilter &f)
{
    output::ReportConditions c;
    c.equalIfGiven(u"s.Area"_s, u"Area"_s, f.area.trimmed());
    c.equalIfGiven(u"j.KodeSales"_s, u"Sales"_s, f.sales.trimmed());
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
    : ui::MdiForm(parent), QDisplay(app::Dmodul->dbMydac)
{
    setObjectName(u"fLapRangkumanEvaluasiPiutang"_s);
    setWindowTitle(u"Laporan Rangkuman Evaluasi Piutang"_s);
    auto *heading = new QLabel(u"Laporan Rangkuman Evaluasi Piutang"_s, this);
    dbUmur = ui::make<QLineEdit>(this, u"dbUmur"_s);
    dbUmur->setValidator(new QIntValidator(0, 100000, dbUmur));
    dbUmur->setText(u"45"_s);
    ui::fitWidth(dbUmur, 6);
    dbArea = ui::make<QComboBox>(this, u"dbArea"_s);
    dbSales = ui::make<QComboBox>(this, u"dbSales"_s);
    ui::fitWidth(dbArea, 14);
    ui::fitWidth(dbSales, 14);
    btnDisplay = ui::button(this, u"&Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnExcel = ui::button(this, u"Excel"_s, u"btnExcel"_s, [this] { btnExcelClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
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
    filters.row(u"Umur Piutang"_s, {dbUmur}).row(u"Area"_s, {dbArea}).row(u"Sales"_s, {dbSales});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(filters.layout());
    layout->addLayout(ui::buttonBar({btnDisplay, btnExcel, btnKeluar}));
    layout->addWidget(Grid, 1);
    keys().bindButtons();
}

TfLapRangkumanEvaluasiPiutang::~TfLapRangkumanEvaluasiPiutang()
{
    Grid->setDataset(nullptr);
}

void TfLapRangkumanEvaluasiPiutang::FormShow()
{
    db::Connection &conn = app::Dmodul->dbMydac;
    const QString userArea = app::mainFields().Area;
    dbArea->clear();
    dbArea->addItem(QString());
    if (!userArea.isEmpty()) {
        dbArea->addItem(userArea);
    } else {
        dbArea->addItems(app::SetupTable(conn).list(u"Area"_s));
    }
    db::Query sales(conn, u"SELECT KodeSales FROM tm_sales WHERE aktif = 'Y' ORDER BY KodeSales"_s);
    sales.open();
    dbSales->clear();
    dbSales->addItem(QString());
    for (sales.first(); !sales.eof(); sales.next())
        dbSales->addItem(sales.field(u"KodeSales"_s).asString());
}

void TfLapRangkumanEvaluasiPiutang::btnDisplayClick()
{
    CollectionSummaryFilter f;
    bool ok = false;
    f.umur = dbUmur->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::Dialogs::warning(u"Umur Piutang harus diisi angka ..!"_s);
        dbUmur->setFocus(Qt::OtherFocusReason);
        return;
    }
    f.area = dbArea->currentText().isEmpty() ? app::mainFields().Area : dbArea->currentText();
    f.sales = dbSales->currentText();
    f.now = ui::Clock::now();
    const output::ReportConditions s = collectionSummaryStatement(f);
    s.reopen(QDisplay);
}

void TfLapRangkumanEvaluasiPiutang::btnExcelClick()
{
    if (!QDisplay.isActive())
        return;
    auto exporter = output::TZoralExport::Create(QDisplay);
    exporter->Execute();
    ui::Dialogs::information(u"Export Excel Selesai"_s);
}

} // namespace wholesale
