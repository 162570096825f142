/*
 * Sums net sales and cost of the items in product groups over a period, by group and customer
 * level and then by area or salesman, and writes the result directly to a workbook.
 * focusProductStatement() builds the SQL for either grouping, and both export buttons call
 * exportEvaluation(), which binds the period, runs the query and hands it to the exporter.
 */
#include "wholesale/LapProdukFokus.h"

#include "app/Dmodul.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

// Quantities are net of returns: 10 sold, 2 returned at 5,000 gives 40,000. Without the IFNULL a
// NULL Diretur would make the product NULL and SUM would skip the line. A customer with several
// invoices counts once per group in JumlahToko, and an item in two groups adds to both. Sales of
// salesmen without an area are left out.
QString focusProductStatement(FocusGrouping grouping)
{
    const bool perSales = grouping == FocusGrouping::PerSales;
    return u"SELECT k.ID_KELOMPOK, k.NAMA_KELOMPOK, c.LevelToko, COUNT(DISTINCT m.KodeCust) JumlahToko, s.AREA,"_s
        + (perSales ? u" m.KodeSales, m.Sales,"_s : QString())
        + u" SUM((d.Jml - IFNULL(d.Diretur, 0)) * d.Harga) TotalHarga,"
          " SUM((d.Jml - IFNULL(d.Diretur, 0)) * d.HargaAvg) TotalAvg"
          " FROM tr_jual_d d JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual"
          " JOIN tm_customer c ON c.KodeCust = m.KodeCust"
          " JOIN tm_sales s ON s.KodeSales = m.KodeSales AND s.AREA IS NOT NULL"
          " JOIN tm_kelompok_d kd ON kd.KODEBRG = d.KodeBrg JOIN tm_kelompok_m k ON k.ID_KELOMPOK = kd.ID_KELOMPOK"
          " WHERE m.TglJual >= :TglStart AND m.TglJual < :TglEndNext"
          " GROUP BY k.ID_KELOMPOK, c.LevelToko, "_s
        + (perSales ? u"m.KodeSales"_s : u"s.AREA"_s) + u" ORDER BY k.ID_KELOMPOK, c.LevelToko, "_s
        + (perSales ? u"m.KodeSales"_s : u"s.AREA"_s);
}

TfLapProdukFokus::TfLapProdukFokus(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"fLapProdukFokus"_s);
    setWindowTitle(u"Laporan Evaluasi"_s);
    auto *heading = new QLabel(u"Laporan Evaluasi Produk Fokus"_s, this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    heading->setFont(font);
    dtStart = ui::make<ui::DateEdit>(this, u"dtStart"_s);
    dtEnd = ui::make<ui::DateEdit>(this, u"dtEnd"_s);
    // Read once, so that both ends of the default period, the first and last day of the current
    // month, come from the same date.
    const QDate today = ui::Clock::today();
    dtStart->setValue(QDate(today.year(), today.month(), 1));
    dtEnd->setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    btnArea = ui::button(this, u"F8 - Per Area"_s, u"btnArea"_s, [this] { exportEvaluation(FocusGrouping::PerArea); });
    btnSales =
        ui::button(this, u"F8 - Per Sales"_s, u"btnSales"_s, [this] { exportEvaluation(FocusGrouping::PerSales); });
    btnClose = ui::button(this, u"F10 - &Close"_s, u"btnClose"_s, [this] { reject(); });
    keys().bind(Qt::Key_F10, btnClose);

    ui::FieldGrid grid;
    grid.row(u"Periode"_s, {dtStart, new QLabel(u"s/d"_s, this), dtEnd});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid.layout());
    layout->addLayout(ui::buttonBar({btnArea, btnSales, btnClose}));
}

TfLapProdukFokus::~TfLapProdukFokus() = default;

void TfLapProdukFokus::exportEvaluation(FocusGrouping grouping)
{
    db::Query q(app::Dmodul->dbMydac, focusProductStatement(grouping));
    q.bind(u"TglStart"_s, dtStart->value());
    // The statement compares with "<" against the following day: an end date of 31 January binds 1
    // February, so invoices with a time during the 31st still count.
    q.bind(u"TglEndNext"_s, dtEnd->value().addDays(1));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        q.open();
    } catch (...) {
        // Override cursors are stacked by Qt, so a failed query has to take its own off before the
        // exception goes on, or the wait cursor would stay.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    auto exporter = output::TZoralExport::Create(q);
    exporter->AutoFitColumns = true;
    exporter->FreezeHeader = true;
    exporter->Execute();
}

} // namespace wholesale
