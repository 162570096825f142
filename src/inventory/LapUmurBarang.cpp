/*
 * Shows the age of stock by item in seven age columns whose titles come from limits read at each
 * run. openResults first puts a short run of rows on the grid from m_firstRows, then reads the
 * whole report behind a progress dialog and moves it into QRows. showRows is the one place that
 * switches the grid between these two datasets, and it remembers the titles so that a cancelled
 * run can restore them. Printing, sorting and the stock card work on QRows. A separate button
 * calls the stored procedure for the buffer stock.
 */
#include "inventory/LapUmurBarang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "app/Utama.h"
#include "inventory/PlaceChoices.h"
#include "inventory/PrintKartuStock.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/report/Engine.h"
#include "platform/ui/Edits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

std::vector<ui::Column> columns(const QStringList &buckets)
{
    std::vector<ui::Column> c = {
        {u"DivisiBrg"_s, u"Divisi"_s, 10},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 30},
        {u"Kondisi"_s, u"Kondisi"_s, 7},
        {u"KodeGol"_s, u"KodeGol"_s, 8},
        {u"NamaGol"_s, u"Nama~Golongan"_s, 14},
        {u"GudangBrg"_s, u"Gudang~Barang"_s, 10},
        {u"KodeGD"_s, u"Kode GD"_s, 7},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"UmurBrg"_s, u"Umur Brg"_s, 9, u"#,##0 Hari"_s},
        {u"JenisTrans"_s, u"Trans"_s, 5},
        {u"TglBeli"_s, u"Tgl Beli"_s, 10, u"dd/mm/yyyy"_s},
        {u"NoBeli"_s, u"No Beli"_s, 14},
        {u"Harga"_s, u"Harga Beli"_s, 11, u"#,##0.00"_s},
        {u"Total"_s, u"Nilai Beli"_s, 12, u"#,##0.00"_s},
        {u"KodeSupp"_s, u"Kode Supplier"_s, 9},
        {u"NamaSupp"_s, u"Nama Supplier"_s, 20},
        {u"Jml"_s, u"Jml"_s, 9, u"#,##0.00"_s},
        {u"HargaAvg"_s, u"HargaAvg"_s, 11, u"#,##0.00"_s},
        ui::Column(u"JenisBuffer"_s, u"Jenis"_s, 12).grouped(u"Buffer Stock"_s),
        ui::Column(u"SafetyStock"_s, u"Safety"_s, 7, u"#,##0"_s).grouped(u"Buffer Stock"_s),
        ui::Column(u"ROP"_s, u"ROP"_s, 7, u"#,##0"_s).grouped(u"Buffer Stock"_s),
        {u"NilaiAvg"_s, u"NilaiAvg"_s, 12, u"#,##0.00"_s},
    };
    // The fields count from 1 and the titles from 0: Umur1 takes buckets[0], Umur7 takes
    // buckets[6]. QStringList::value gives an empty title for an index out of range, so the
    // constructor can pass an empty list before the limits are known.
    for (int b = 0; b < 7; ++b)
        c.push_back({u"Umur%1"_s.arg(b + 1), buckets.value(b), 9, u"#,##0"_s});
    return c;
}

// The filters (made in the order Enter goes through them: the age after the
// warehouse code, placed below the division); the statement reads their values.
const output::ReportFilter<TfLapUmurBarang, AgeFilter> &ageFilters()
{
    using W = TfLapUmurBarang;
    using F = AgeFilter;
    // The entries have no .where here; their values go to ageReportStatement through AgeFilter.
    // The .with calls name members of the form, and btnHitungBuffer and ProgressBar1 are not made
    // by this definition, so the constructor has to create both before it calls placed().
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::KodeBrg)
            .pick(masterdata::itemPick())
            .text(u"Group Barang"_s, u"dbKodeGol"_s, 10, &W::dbKodeGol, &F::KodeGol)
            .pick(masterdata::groupPick())
            .text(u"Kode Gudang"_s, u"dbKodeGd"_s, 10, &W::dbKodeGd, &F::KodeGd)
            .pick(masterdata::warehousePick())
            .number(u"Umur >="_s, u"edUmur"_s, 6, &W::edUmur, &F::umurMin)
            .placedLater()
            .choice(u"Gudang Barang"_s, u"cbGudangBrg"_s, &W::cbGudangBrg, &F::GudangBrg)
            .choice(u"Divisi"_s, u"cbDivisi"_s, &W::cbDivisi, &F::Divisi)
            .place(u"Umur >="_s)
            .with(&W::edUmur)
            .place(u"Hari"_s)
            .sameRow()
            .choice(u"Kondisi"_s, u"cbKondisi"_s, &W::cbKondisi, &F::Kondisi, {u"Semua"_s, u"Bagus"_s, u"Afkir"_s})
            .place()
            .with(&W::btnHitungBuffer)
            .with(&W::ProgressBar1);
    return d;
}

} // namespace

TfLapUmurBarang::TfLapUmurBarang(QWidget *parent)
    : output::ReportForm(parent, u"fLapUmurBarang"_s, u"Laporan Umur Barang"_s, output::PeriodRule::Open),
      QRows(app::Dmodul->dbMydac), m_firstRows(app::Dmodul->dbMydac)
{
    withoutPeriod();
    ageFilters().create(*this);
    // An empty text is only intermediate to a QIntValidator, not refused, so the box can still be
    // read with no age in it.
    edUmur->setValidator(new QIntValidator(1, 10000, edUmur));
    cbGudangBrg->setPlaceholderText(u"Pilih Gudang"_s);
    ProgressBar1 = ui::make<QProgressBar>(this, u"ProgressBar1"_s);
    ProgressBar1->setValue(0);

    // The layout files are looked for in the program's Report folder; without
    // them the built-in layouts print.
    reportRingkas = addReport({0, {}, u"LapUmurBarang"_s, nullptr, false, true});
    reportDetail = addReport({0, {}, u"LapUmurBarangDetail"_s, &QRows, false, true});
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, reportRingkas);
    btnCetakDetail = addPrintButton(u"F9 - &Cetak Detail"_s, u"btnCetakDetail"_s, reportDetail);
    addDesignButton(u"1"_s, u"btn1"_s, reportRingkas);
    addDesignButton(u"2"_s, u"btn2"_s, reportDetail);
    btnHitungBuffer = ui::button(this, u"Hitung Buffer"_s, u"btnHitungBuffer"_s, [this] { btnHitungBufferClick(); });

    GridLap = addGrid(u"GridLap"_s, &QRows, columns({}));
    GridLap->setFrozenColumns(2);
    GridLap->setTitleSorting(true);
    // The first click orders descending, every further click the other way.
    GridLap->setSortHandler([this](const QString &field) {
        ui::runGuarded([this, field] {
            // One flag serves all columns, so a click on another column also turns the direction
            // round instead of starting afresh.
            m_descending = !m_descending;
            QRows.sortRows({field}, m_descending);
            GridLap->setSortState(field, m_descending);
        });
    });
    GridLap->setRowStyle([](const db::Dataset &, int) { return ui::RowStyle(); });
    openStockCard = [this](const QString &kodeBrg, const QString &kodeGd) {
        TFPrintKartuStock::showFor(this, kodeBrg, kodeGd);
    };
    connect(GridLap, &ui::DbGrid::chosen, this, ui::guarded([this] {
        // Without a current row there is no item code to pass on. The warehouse comes from the
        // main window's fields, neither from the clicked row nor from this form's filter.
        // openStockCard is looked up at the click, so a function assigned to it later is the one
        // called.
        if (QRows.isEmpty() || QRows.recNo() < 0)
            return;
        openStockCard(QRows.field(u"KodeBrg"_s).asString(), app::mainFields().KodeGD);
    }));

    finishLayout(ageFilters().placed(*this), {GridLap});

    keys().bind(Qt::Key_F4, [this] { btnDisplayClick(); });
    fillPlaceChoices(cbGudangBrg, cbDivisi);
}

TfLapUmurBarang::~TfLapUmurBarang()
{
    // QRows and m_firstRows are members and are destroyed before the QWidget base deletes the
    // child widgets, so the grid must let go of its dataset here.
    GridLap->setDataset(nullptr);
}

AgeFilter TfLapUmurBarang::filter() const
{
    return ageFilters().read(*this);
}

void TfLapUmurBarang::showRows(db::Dataset &rows, const QStringList &titles)
{
    // Detached first, so that the new columns are not set against the old rows. The grid keeps the
    // address of `rows`, which therefore has to outlive its display; only the two member queries
    // are passed in.
    GridLap->setDataset(nullptr);
    GridLap->setColumns(columns(titles));
    GridLap->setDataset(&rows);
    m_titles = titles;
}

void TfLapUmurBarang::openResults()
{
    db::Connection &c = app::Dmodul->dbMydac;
    // Read once per run and shared by the titles and both statements, so the first rows and the
    // full report use the same age limits.
    const AgeLimits limits = AgeLimits::read(c);
    const AgeFilter f = filter();
    const auto bind = [&](db::Query &q, const AgeFilter &rows) {
        const AgeStatement st = ageReportStatement(rows, limits, app::Dmodul->sharedDatabase,
                                                   app::mainFields().NamaCabang);
        q.setSql(st.sql);
        q.bind(st.values);
    };
    QStringList titles;
    for (int b = 1; b <= 7; ++b)
        titles << limits.label(b);
    // Copied before showRows overwrites m_titles with the titles of the new run.
    const QStringList before = m_titles;

    // The first stock rows' report rows on their own, read by their items'
    // index and shown at once.
    AgeFilter first = f;
    // An empty upToItem means no first part to show; the run then goes straight to the full report
    // and the grid keeps its former rows meanwhile.
    first.upToItem = firstRowsEnd(c, f, firstStockRows);
    if (!first.upToItem.isEmpty()) {
        bind(m_firstRows, first);
        m_firstRows.open();
        showRows(m_firstRows, titles);
        showFirstRows(GridLap);
    }
    // The whole report on a session of its own behind a progress dialog:
    // "Batal" ends the statement and puts back the rows shown before.
    db::Query statement(c);
    bind(statement, f);
    // Read into a local query, so QRows keeps the former report until reading has succeeded; a
    // cancelled run can then put it back unchanged.
    db::Query rows(c);
    const bool read = output::readWithProgress(this, windowTitle(), statement, rows);
    if (read)
        QRows.take(rows);
    // Both ways on from here call showRows with QRows, which takes the grid off m_firstRows.
    m_firstRows.close();
    if (!read) {
        showRows(QRows, before);
        stopResults();
        return;
    }
    showRows(QRows, QRows.isEmpty() ? QStringList() : titles);
}

// Leaves QRows as it is; openResults falls back on those rows when a run is cancelled.
void TfLapUmurBarang::closeResults()
{
}

void TfLapUmurBarang::fillReportData(int, report::Data &data) const
{
    // Both layouts get the same rows, whatever the report number. They come from QRows, so the
    // short first part in m_firstRows is not what gets printed.
    data.setPipeline(u"main"_s, QRows);
}

void TfLapUmurBarang::btnHitungBufferClick()
{
    const ui::Answer a = ui::Dialogs::ask(u"Apakah peak season?"_s, ui::Buttons::YesNoCancel);
    if (a == ui::Answer::Cancel)
        return;
    // Yes binds level 95 and No binds 80; Cancel has already returned without calling the
    // procedure. The report is not read again afterwards, so the grid shows its former figures
    // until the next display.
    db::Query q(app::Dmodul->dbMydac, u"CALL CalculateStockBufferZSL(:level)"_s);
    q.bind(u"level"_s, a == ui::Answer::Yes ? 95 : 80);
    q.exec();
    ui::Dialogs::information(u"Proses selesai!"_s);
}

} // namespace inventory
