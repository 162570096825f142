/*
 * Shows the visit plan of the salesmen: customers with their open invoices, payment history and
 * targets, some of which can be edited in the grid. btnDisplayClick reads the filters, runs
 * visitReportStatement and copies the result into the in-memory dataset QDisplay. Edited rows go
 * back to tr_jual_m through write, which m_rows calls for a changed row. m_loadedWeekly runs
 * parallel to the rows of QDisplay and decides with m_rights which target columns are open.
 * FormShow has to load the rights and fill the combos before the form is used.
 */
#include "wholesale/LapKunjungan.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ReportFilter.h"
#include "output/ReportStart.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowLeave.h"
#include "trade/KartuPiutangData.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// These names are both the fields of QDisplay and the column names of the statement, and rows are
// copied by name. A field added here must also be selected there.
const QStringList kFields{u"NamaSales"_s, u"AREA"_s, u"Hari"_s, u"KodeCust"_s, u"NamaCust"_s, u"NoJual"_s,
                          u"Sisa"_s, u"Umur"_s, u"StatusPenjualan"_s, u"Target1"_s, u"Target2"_s,
                          u"TargetMingguan"_s, u"KeteranganTarget"_s, u"KetHistory"_s, u"TotBayar"_s,
                          u"HisBayar"_s, u"BlnByrAkhir"_s, u"TotBlnByrAkhir"_s};
const QStringList kStatus{u"NORMAL"_s, u"PROSES RETUR"_s, u"BAD DEBT"_s, u"BANGKRUT"_s, u"FRAUD"_s, u"BLACKLIST"_s};


// The report's filters; the statement reads their values.
const output::ReportFilter<TfLapRKS, VisitReportFilter> &visitFilters()
{
    using W = TfLapRKS;
    using F = VisitReportFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Customer"_s, u"dbCust"_s, &W::dbCust, &F::kodeCust).wide(16)
            .choice(u"Sales"_s, u"dbSales"_s, &W::dbSales, &F::kodeSales).wide(16)
            .choice(u"Hari"_s, u"dbHari"_s, &W::dbHari, &F::hari,
                    {QString(), u"SENIN"_s, u"SELASA"_s, u"RABU"_s, u"KAMIS"_s, u"JUMAT"_s, u"SABTU"_s, u"MINGGU"_s})
            .wide(16)
            .choice(u"Area"_s, u"dbArea"_s, &W::dbArea, &F::area).wide(16)
            .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi).wide(16);
    return d;
}

} // namespace

// Builds the statement for one moment, f.now, so that the age of the invoices and the date limit
// agree. The caller must set now, split and divisiUrut, which no filter widget supplies directly.
output::ReportConditions visitReportStatement(const VisitReportFilter &f)
{
    // In a split branch a customer has a salesman and a visit day per division: place 1 takes
    // SalesDivisi1 and Hari1, any other place the second pair. Otherwise KodeSales and Hari apply.
    const QString salesColumn = u"IF(:Pecah, IF(:DivUrut = 1, c.SalesDivisi1, c.SalesDivisi2), c.KodeSales)"_s;
    const QString day = u"UPPER(IF(:Pecah, IF(:DivUrut = 1, c.Hari1, c.Hari2), c.Hari))"_s;
    const QString paid = u"FROM tr_scrbayarjual l JOIN tr_bayarjual_m b ON b.NoBayarJ = l.NoBayarJ"_s;
    // The latest month in which the customer paid anything, as year/month text. It is shown itself
    // and also selects the payments summed in TotBlnByrAkhir.
    const QString lastMonth = u"(SELECT DATE_FORMAT(MAX(b.TglBayarJ), '%Y/%m') FROM tr_bayarjual_m b"
                              " WHERE b.KodeCust = c.KodeCust)"_s;
    output::ReportConditions c;
    c.equalIfGiven(u"s.KodeSales"_s, u"KodeSales"_s, f.kodeSales.trimmed());
    c.equalIfGiven(u"c.KodeCust"_s, u"KodeCust"_s, f.kodeCust.trimmed());
    if (!f.hari.trimmed().isEmpty())
        c.add(day + u" = :Hari"_s, {{u"Hari"_s, f.hari.trimmed().toUpper()}});
    c.equalIfGiven(u"s.Area"_s, u"Area"_s, f.area.trimmed());
    // The sort field becomes part of the SQL text, so only names in this list are accepted. Any
    // other title, TotBayar for example, falls back to Hari.
    static const QStringList orderable{u"NamaSales"_s, u"AREA"_s, u"Hari"_s, u"KodeCust"_s, u"NamaCust"_s,
                                       u"NoJual"_s, u"Sisa"_s, u"Umur"_s};
    const QString order = orderable.contains(f.orderBy) ? f.orderBy : u"Hari"_s;
    // The invoice conditions stand in the ON part, so a customer without an open invoice still
    // appears, with empty invoice columns. For such a row TotBayar is NULL, while an open invoice
    // without payments shows 0. HisBayar is the latest payment, with the higher NoBayarJ winning
    // on the same day, and the replacement turns 1,250,000 into 1.250.000. With no division given,
    // invoices are joined only if the branch is not split.
    c.sql = u"SELECT x.* FROM (SELECT s.NamaSales, s.Area AS AREA, "_s + day
        + u" AS Hari, c.KodeCust, c.NamaCust, j.NoJual, j.Sisa, DATEDIFF(:Now, j.TglJual) AS Umur,"
          " j.StatusPenjualan, j.Target1, j.Target2, j.Target3 AS TargetMingguan, j.KeteranganTarget, j.KetHistory,"
          " IF(j.NoJual IS NULL, NULL, IFNULL((SELECT SUM(l.Nilai) "_s
        + paid + u" WHERE l.NoJual = j.NoJual), 0)) AS TotBayar,"
                 " (SELECT CONCAT(DATE_FORMAT(b.TglBayarJ, '%Y-%m-%d'), ' ', REPLACE(FORMAT(l.Nilai, 0), ',', '.')) "_s
        + paid + u" WHERE l.NoJual = j.NoJual ORDER BY b.TglBayarJ DESC, l.NoBayarJ DESC LIMIT 1) AS HisBayar, "_s
        + lastMonth + u" AS BlnByrAkhir, (SELECT SUM(l.Nilai) "_s + paid
        + u" WHERE b.KodeCust = c.KodeCust AND DATE_FORMAT(b.TglBayarJ, '%Y/%m') = "_s + lastMonth
        + u") AS TotBlnByrAkhir FROM tm_sales s JOIN tm_customer c ON "_s + salesColumn
        + u" = s.KodeSales LEFT JOIN tr_jual_m j ON j.KodeCust = c.KodeCust AND j.Sisa > 1"
          " AND j.TglJual < DATE(:Now) + INTERVAL 1 DAY"
          " AND ((:Divisi <> '' AND j.DivisiJual = :Divisi) OR (:Divisi = '' AND NOT :Pecah)) WHERE TRUE"_s
        + c.sql + u") x ORDER BY x."_s + db::quoteIdentifier(order) + u", x.NamaSales, x.NamaCust"_s;
    c.values.insert(u"Now"_s, f.now);
    c.values.insert(u"Pecah"_s, f.split ? 1 : 0);
    c.values.insert(u"DivUrut"_s, f.divisiUrut);
    c.values.insert(u"Divisi"_s, f.divisi.trimmed());
    return c;
}

TfLapRKS::TfLapRKS(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"fLapRKS"_s);
    setWindowTitle(u"Laporan RKS"_s);
    // Types follow from the names: a leading "Target" makes a date, and "Sisa" or a leading "Tot"
    // an amount. KeteranganTarget only ends in the word and stays text.
    for (const QString &f : kFields) {
        db::FieldType type = db::FieldType::String;
        if (f.startsWith(u"Target"))
            type = db::FieldType::Date;
        else if (f == u"Sisa" || f.startsWith(u"Tot"))
            type = db::FieldType::Currency;
        else if (f == u"Umur")
            type = db::FieldType::Integer;
        QDisplay.addField(f, type);
    }
    auto *heading = new QLabel(u"Laporan Rencana Kunjungan Sales"_s, this);
    ui::FieldGrid filters;
    visitFilters().build(*this, filters);
    btnDisplay = ui::button(this, u"&Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnExcel = ui::button(this, u"Excel"_s, u"btnExcel"_s, [this] { btnExcelClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });
    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QDisplay);
    // No row is loaded yet, and -1 keeps the weekly target closed.
    setColumnsFor(-1);
    // Sorting repeats the whole display, so it also takes up filter fields changed since the last
    // one.
    Grid->setSortHandler([this](const QString &field) {
        ui::runGuarded([this, field] {
            m_orderBy = field;
            btnDisplayClick();
        });
    });
    Grid->setTitleSorting(true);
    // Gives the row tracker two callbacks: one stores a row, the other rebuilds the columns for
    // the current row, as the weekly target may be open in one row and closed in the next.
    m_rows = targetRows(Grid, [this](int row) { write(row); }, [this] { setColumnsFor(QDisplay.recNo()); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(filters.layout());
    layout->addLayout(ui::buttonBar({btnDisplay, btnExcel, btnKeluar}));
    layout->addWidget(Grid, 1);
    keys().bindButtons();
}

// The grid is a child widget and outlives the members, which are destroyed before the QWidget base
// deletes its children. It must let go of QDisplay first.
TfLapRKS::~TfLapRKS()
{
    Grid->setDataset(nullptr);
}

void TfLapRKS::FormShow()
{
    m_rights = targetRights(app::Dmodul->HakAkses, app::Dmodul->UserId);
    db::Connection &conn = app::Dmodul->dbMydac;
    output::fillChoices(dbCust, u"SELECT KodeCust FROM tm_customer ORDER BY KodeCust"_s);
    output::fillChoices(dbSales, u"SELECT KodeSales FROM tm_sales WHERE aktif = 'Y' ORDER BY KodeSales"_s);
    const QString userArea = app::mainFields().Area;
    // A user with an area of their own gets that single entry, with no empty one to widen the
    // report. Without an area, all areas and an empty entry are offered.
    if (userArea.isEmpty()) {
        dbArea->clear();
        dbArea->addItem(QString());
        dbArea->addItems(app::SetupTable(conn).list(u"Area"_s));
    } else {
        dbArea->clear();
        dbArea->addItem(userArea);
    }
    dbDivisiJual->clear();
    dbDivisiJual->addItem(QString());
    // The division's place is kept as item data; btnDisplayClick reads it back as divisiUrut.
    for (const trade::BranchDivision &d : trade::branchDivisions(conn))
        dbDivisiJual->addItem(d.cabang, d.urut);
    // Repeated because the rights loaded above decide whether Target1 and Target2 can be edited.
    setColumnsFor(-1);
}

void TfLapRKS::btnDisplayClick()
{
    // Has to come first: an edit still pending is stored before the reload clears QDisplay.
    m_rows->leaveChangedRow();
    const trade::BranchDivisions divisions = trade::branchDivisions(app::Dmodul->dbMydac);
    VisitReportFilter f = visitFilters().read(*this);
    // A branch with any division at all requires a choice, even though it counts as split only
    // from two divisions on.
    if (f.divisi.isEmpty() && !divisions.empty()) {
        ui::Dialogs::information(u"Divisi wajib dipilih"_s);
        return;
    }
    f.now = ui::Clock::now();
    if (f.area.isEmpty())
        f.area = app::mainFields().Area;
    f.divisiUrut = dbDivisiJual->currentData().toInt(); // the division's place among the branch's
    f.split = divisions.size() > 1;
    f.orderBy = m_orderBy;
    const output::ReportConditions s = visitReportStatement(f);
    db::Query q(app::Dmodul->dbMydac, s.sql);
    s.bindTo(q);
    q.open();
    // The query is already open here, so a statement that fails leaves the old rows in place.
    m_rows->reload([&] {
        QDisplay.clear();
        m_loadedWeekly.clear();
        for (q.first(); !q.eof(); q.next()) {
            QDisplay.append();
            for (const QString &field : kFields)
                QDisplay.field(field).setValue(q.field(field).value());
            QDisplay.post();
            // One entry per appended row in the same order, since setColumnsFor looks it up by row
            // number.
            m_loadedWeekly.push_back(q.field(u"TargetMingguan"_s).value());
        }
        if (!QDisplay.isEmpty())
            QDisplay.first();
    });
    setColumnsFor(QDisplay.recNo());
}

// Stores the given row only if it is the one with pending changes, and does so through m_rows
// instead of calling write directly.
void TfLapRKS::writeRow(int row)
{
    if (row >= 0 && row == m_rows->changedRow())
        m_rows->leaveChangedRow();
}

// Stores the editable columns of one row by its invoice number. The targets now in the table are
// read first, because they decide what may be overwritten.
void TfLapRKS::write(int row)
{
    if (row < 0 || row >= QDisplay.recordCount())
        return;
    const auto cell = [this, row](const QString &f) { return QDisplay.cell(row, QDisplay.fieldIndex(f)); };
    const QString noJual = cell(u"NoJual"_s).toString();
    // A customer listed without an open invoice has no record to update.
    if (noJual.isEmpty())
        return;
    db::Query old(app::Dmodul->dbMydac, u"SELECT Target1, Target2, Target3 FROM tr_jual_m WHERE NoJual = :NoJual"_s);
    old.bind(u"NoJual"_s, noJual);
    old.open();
    // Head-office targets only for those allowed; the weekly target only while empty.
    const QVariant weekly = old.field(u"Target3"_s).asDate().isValid() ? old.field(u"Target3"_s).value()
                                                                       : cell(u"TargetMingguan"_s);
    db::Query q(app::Dmodul->dbMydac,
                u"UPDATE tr_jual_m SET Target1 = :Target1, Target2 = :Target2, Target3 = :TargetMingguan,"
                " KeteranganTarget = :KeteranganTarget, KetHistory = :KetHistory, StatusPenjualan = :StatusPenjualan"
                " WHERE NoJual = :NoJual"_s);
    // Without the head-office right the stored dates are written back unchanged, whatever the grid
    // holds.
    q.bind(u"Target1"_s, m_rights.headOffice ? cell(u"Target1"_s) : old.field(u"Target1"_s).value());
    q.bind(u"Target2"_s, m_rights.headOffice ? cell(u"Target2"_s) : old.field(u"Target2"_s).value());
    q.bind(u"TargetMingguan"_s, weekly);
    q.bind(u"KeteranganTarget"_s, cell(u"KeteranganTarget"_s));
    q.bind(u"KetHistory"_s, cell(u"KetHistory"_s));
    q.bind(u"StatusPenjualan"_s, cell(u"StatusPenjualan"_s));
    q.bind(u"NoJual"_s, noJual);
    q.exec();
}

void TfLapRKS::setColumnsFor(int row)
{
    const bool ho = m_rights.headOffice;
    // Judged by the value as loaded, not by the cell, so typing a date does not close the column
    // during the edit. A row outside the list, such as -1, gives false.
    const bool weekly = row >= 0 && row < int(m_loadedWeekly.size())
        && (m_loadedWeekly[size_t(row)].isNull() || !m_loadedWeekly[size_t(row)].toDate().isValid());
    Grid->setColumns({
        {u"NamaSales"_s, u"NamaSales"_s, 15},
        {u"AREA"_s, u"AREA"_s, 10},
        {u"Hari"_s, u"Hari"_s, 8},
        {u"KodeCust"_s, u"KodeCust"_s, 10},
        {u"NamaCust"_s, u"NamaCust"_s, 25},
        {u"NoJual"_s, u"NoJual"_s, 11},
        {u"Sisa"_s, u"Sisa"_s, 14, u"#,##0"_s},
        {u"Umur"_s, u"Umur"_s, 6, u"#,##0"_s},
        ui::Column(u"StatusPenjualan"_s, u"StatusPenjualan"_s, 14).editable().choices([] { return kStatus; }),
        ui::Column(u"Target1"_s, u"Target1"_s, 11, u"dd/mm/yyyy"_s).editable(ho),
        ui::Column(u"Target2"_s, u"Target2"_s, 11, u"dd/mm/yyyy"_s).editable(ho),
        ui::Column(u"TargetMingguan"_s, u"TargetMingguan"_s, 11, u"dd/mm/yyyy"_s).editable(weekly),
        ui::Column(u"KeteranganTarget"_s, u"KeteranganTarget"_s, 25).editable(),
        ui::Column(u"KetHistory"_s, u"KetHistory"_s, 25).editable(),
        {u"TotBayar"_s, u"TotBayar"_s, 14, u"#,##0"_s},
        {u"HisBayar"_s, u"HisBayar"_s, 20},
        {u"BlnByrAkhir"_s, u"BlnByrAkhir"_s, 8},
        {u"TotBlnByrAkhir"_s, u"TotBlnByrAkhir"_s, 14, u"#,##0"_s},
    });
}

// Exports the rows held in QDisplay without running the query again.
void TfLapRKS::btnExcelClick()
{
    auto exporter = output::TZoralExport::CreateMemData(QDisplay);
    exporter->Execute();
}

} // namespace wholesale
