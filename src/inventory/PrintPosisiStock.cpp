/*
 * Lists the stock position of a warehouse and feeds its prints, exports and drill-downs. A display
 * reads the filters once, opens the list, has the database recount the listed items, refreshes the
 * list, then fills the value footer, the held warehouse and the unit rows. The prints and the
 * double click work from what that display left behind, while the CSV export runs a statement of
 * its own. A click on a column title reopens the list in the new order without a recount.
 */
#include "inventory/PrintPosisiStock.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "inventory/PlaceChoices.h"
#include "inventory/PrintKartuSO.h"
#include "inventory/PrintKartuStock.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "output/ReportFilter.h"
#include "output/ZoralExcel.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/SqlText.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

using app::isSuperUser;

// The filters; the list's statement reads their values. The pick lists are
// the form's keys (F1 warehouse, F2 group, F4 item).
const output::ReportFilter<TFPrintPosisiStock, PositionFilter> &positionFilters()
{
    using W = TFPrintPosisiStock;
    using F = PositionFilter;
    // One table ties each control to its member in the form and in `PositionFilter`. Creating,
    // placing and reading the filters all go through it, so a new filter is added here and not in
    // three places. It holds member pointers, not widgets, which is why one static copy can serve
    // every instance of the form.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Kode Gudang"_s, u"dbKodeGd"_s, 10, &W::dbKodeGd, &F::kodeGd)
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 20, &W::dbKodeBrg, &F::kodeBrg)
            .text(u"Group Barang"_s, u"dbKodeGol"_s, 10, &W::dbKodeGol, &F::kodeGol)
            .with(&W::lblNamaGol)
            .text(u"Nama Barang"_s, u"dbNamaBrg"_s, 30, &W::dbNamaBrg, &F::namaBrg)
            .choice(u"Gudang Barang"_s, u"cbGudangBrg"_s, &W::cbGudangBrg, &F::gudangBrg)
            .choice(u"Departemen"_s, u"cbDivisi"_s, &W::cbDivisi, &F::divisi)
            .choice({}, u"cbStock"_s, &W::cbStock, &F::stockChoice, stockChoices())
            .placedLater()
            .check(u"Aktif"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif)
            .with(&W::cbStock)
            .with(&W::btnCekStockPO)
            .with(&W::btnTransferExcel)
            .with(&W::btnPosisi)
            .place()
            .with(&W::ProgressBar1);
    return d;
}

} // namespace

TFPrintPosisiStock::TFPrintPosisiStock(QWidget *parent)
    : output::GridReport(parent, u"FPrintPosisiStock"_s, u"Laporan Posisi Stock"_s, output::PeriodRule::Open)
{
    withoutPeriod();
    // This creates the edits, combo boxes and check box of the filter table, so it must come
    // before the lines below that use `dbKodeGd` or `cbAktif`.
    positionFilters().create(*this);
    for (QLineEdit *e : {dbKodeGd, dbKodeBrg, dbKodeGol})
        ui::typeInCapitals(e);
    cbAktif->setChecked(true);
    lblNamaGol = ui::make<QLabel>(this, u"lblNamaGol"_s);
    ProgressBar1 = ui::make<QProgressBar>(this, u"ProgressBar1"_s);
    ProgressBar1->setVisible(false);

    // The value print and its export read the list; the unit print its own rows.
    QPosisi.addField(u"KodeBrg"_s, db::FieldType::String);
    // `fillUnitPosition` writes these fields by name, so a field added or renamed here has to be
    // changed there too.
    QPosisi.addField(u"NamaBrg"_s, db::FieldType::String);
    QPosisi.addField(u"NamaGol"_s, db::FieldType::String);
    QPosisi.addField(u"KodeGd"_s, db::FieldType::String);
    for (const char *f : {"BUNGKUS", "PAK", "KG", "ONS", "konversi2", "konversi1", "konversi"})
        QPosisi.addField(QString::fromLatin1(f), db::FieldType::Integer);
    for (const char *f : {"Satuan", "Satuan1", "Satuan2", "Satuan3"})
        QPosisi.addField(QString::fromLatin1(f), db::FieldType::String);
    QPosisi.addField(u"StockAkhir"_s, db::FieldType::Currency);

    // The returned numbers are kept because `fillReportData` compares against `reportPosisi` to
    // choose the rows: the unit print reads `QPosisi`, the other two read `QLap`.
    reportPosisi = addReport({810, u"LapPosisiStock"_s, u"LapPosisiStock"_s, &QPosisi, false});
    reportNilai = addReport({811, u"LapPosisiStockNilai"_s, u"LapPosisiStockNilai"_s, &QLap, false, false,
                             [this] { exportValueList(); }});
    reportMinMax = addReport({812, u"LapMinMaxStock"_s, u"LapMinMaxStock"_s, &QLap, false});
    // F7 prints the built-in unit layout; the registered one is what "1" edits.
    btnPosisi = ui::button(this, u"F7 - &Posisi"_s, u"btnPosisi"_s, [this] {
        // Without a display there are no unit rows and no warehouse name to print.
        if (!isDisplayed())
            return;
        report::Data data;
        fillReportData(reportPosisi, data);
        // This button calls the preview itself, so it sets the company name and the print time
        // here, on top of what `fillReportData` supplies.
        data.setParameter(u"NamaPerusahaan"_s, app::mainFields().NamaPerusahaan);
        data.setPrintTime(ui::Clock::now());
        report::Output::preview(report::builtinLayout(u"LapPosisiStock"_s), data, windowTitle());
    });
    btnNilai = addPrintButton(u"F8 - &Cetak Nilai"_s, u"btnNilai"_s, reportNilai);
    btnMinMax = addPrintButton(u"F9 - &Min Max"_s, u"btnMinMax"_s, reportMinMax);
    addDesignButton(u"1"_s, u"btn1"_s, reportPosisi);
    addDesignButton(u"2"_s, u"btn2"_s, reportNilai);
    addDesignButton(u"3"_s, u"btn3"_s, reportMinMax);
    btnCekStockPO = ui::button(this, u"Hitung Jml SO"_s, u"btnCekStockPO"_s, [this] { btnCekStockPOClick(); });
    btnTransferExcel = ui::button(this, u"Export Excel"_s, u"btnTransferExcel"_s, [this] { btnTransferExcelClick(); });

    // Other methods look for some of these field names: `GridLapDblClick` for StockPO,
    // `openResults` for nilaibrg in the footer, and `FormShow` for HargaAvg and nilaibrg. A
    // renamed field must be changed there as well.
    GridLap = makeGrid(u"GridLap"_s, {
        {u"KodeBrg"_s, u"Kode Brg"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 30},
        {u"KodeGol"_s, u"KodeGol"_s, 8},
        {u"NamaGol"_s, u"NamaGol"_s, 16},
        {u"GudangBrg"_s, u"Gudang Barang"_s, 10},
        {u"JenisBrg"_s, u"JenisBrg"_s, 9},
        {u"Stock"_s, u"Stock Real"_s, 10, u"#,##0.##"_s},
        {u"StockPOBeli"_s, u"JmlPO"_s, 9, u"#,##0.##"_s},
        {u"StockPO"_s, u"Jml SO"_s, 9, u"#,##0.##"_s},
        {u"StockMinPO"_s, u"StockReal - Jml SO"_s, 10, u"#,##0.##"_s},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"Stock1"_s, u"Stock1"_s, 9, u"#,##0.##"_s},
        {u"Satuan1"_s, u"Satuan1"_s, 6},
        {u"Stock2"_s, u"Stock2"_s, 9, u"#,##0.##"_s},
        {u"Satuan2"_s, u"Satuan2"_s, 6},
        {u"Stock3"_s, u"Stock3"_s, 9, u"#,##0.##"_s},
        {u"Satuan3"_s, u"Satuan3"_s, 6},
        {u"nilaibrg"_s, u"Nilai Barang"_s, 14, u"#,##0"_s},
        {u"Aktif"_s, u"Aktif"_s, 4},
        {u"HargaAvg"_s, u"HargaAvg"_s, 12, u"#,##0.00"_s},
        {u"StockMin"_s, u"StockMin"_s, 8, u"#,##0"_s},
        {u"StockMax"_s, u"Stockmax"_s, 8, u"#,##0"_s},
        {u"HargaAvg1"_s, u"HargaAvg1"_s, 12, u"#,##0.00"_s},
        {u"HargaAvg2"_s, u"HargaAvg2"_s, 12, u"#,##0.00"_s},
        {u"HargaAvg3"_s, u"HargaAvg3"_s, 12, u"#,##0.00"_s},
        {u"Keterangan"_s, u"Keterangan"_s, 30},
    });
    GridLap->setTitleSorting(true);
    GridLap->setSortState(u"KodeBrg"_s, false);
    GridLap->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { sortList(field); }); });
    // Marks a row whose stock lies below its minimum. The comparison is strict: with a minimum of
    // 5, a stock of 4 turns red and a stock of 5 stays plain. It reads StockAkhir, which is no
    // column of the grid, and leaves the row plain if either field is missing from the dataset.
    GridLap->setRowStyle([](const db::Dataset &d, int row) {
        ui::RowStyle style;
        const int akhir = d.fieldIndex(u"stockakhir"_s), min = d.fieldIndex(u"StockMin"_s);
        if (akhir >= 0 && min >= 0
            && db::values::toFloat(d.cell(row, akhir)) < db::values::toFloat(d.cell(row, min))) {
            style.foreground = Qt::red;
            style.bold = true;
        }
        return style;
    });
    connect(GridLap, &ui::DbGrid::chosen, this, ui::guarded([this] {
        // Without a current cell the column is -1; the empty field name then leads to the stock
        // card, as any column but StockPO does.
        const int column = GridLap->view()->currentIndex().column();
        GridLapDblClick(column >= 0 ? GridLap->model()->column(column).field : QString());
    }));
    openStockCard = [this](const QString &kodeBrg, const QString &kodeGd) {
        TFPrintKartuStock::showFor(this, kodeBrg, kodeGd);
    };
    openSalesOrderCard = [this](const QString &kodeBrg) { TFPrintKartuSO::showFor(this, kodeBrg); };

    // The filter table also places the label, the progress bar and three buttons, so all of them
    // must have been made by this point.
    finishLayout(positionFilters().placed(*this), {GridLap});

    // For all three pick lists an empty code means nothing was chosen, and the edit keeps its
    // text.
    keys().bind(Qt::Key_F1, [this] {
        masterdata::TFlistGudang list(this);
        list.showModal();
        if (!list.KodeGd.isEmpty())
            dbKodeGd->setText(list.KodeGd);
    });
    keys().bind(Qt::Key_F2, [this] {
        masterdata::TFlistGolongan list(this);
        list.showModal();
        if (!list.KodeGol.isEmpty()) {
            dbKodeGol->setText(list.KodeGol);
            // Setting the edit's text does not look up the group, so the name label is brought up
            // to date here.
            EditKodeGol();
        }
    });
    keys().bind(Qt::Key_F4, [this] {
        masterdata::TFlistBarang list(this);
        list.showModal();
        if (!list.KodeBrg.isEmpty())
            dbKodeBrg->setText(list.KodeBrg);
    });
    // Return moves on to the display button only for a known item; after the warning for an
    // unknown one the focus is not moved.
    keys().bind(Qt::Key_Return, [this] {
        if (EditKodeBrg())
            btnDisplay->setFocus(Qt::OtherFocusReason);
    }, dbKodeBrg);
    // Here the focus moves on whatever the check returned.
    keys().bind(Qt::Key_Return, [this] {
        EditKodeGol();
        keys().focusNext();
    }, dbKodeGol);

    fillPlaceChoices(cbGudangBrg, cbDivisi);
}

void TFPrintPosisiStock::FormShow()
{
    if (!isSuperUser()) {
        std::vector<ui::Column> columns = GridLap->columns();
        std::erase_if(columns, [](const ui::Column &c) {
            return c.field.compare(u"HargaAvg"_s, Qt::CaseInsensitive) == 0
                   || c.field.compare(u"nilaibrg"_s, Qt::CaseInsensitive) == 0;
        });
        GridLap->setColumns(std::move(columns));
    }
    // `openResults` refuses an empty warehouse, so the form starts with the one from the main
    // fields.
    dbKodeGd->setText(app::mainFields().KodeGD);
}

PositionFilter TFPrintPosisiStock::filter() const
{
    return positionFilters().read(*this);
}

QString TFPrintPosisiStock::orderBy() const
{
    // The sort state held by the grid is the only source of the order. Item code ascending gives
    // "b.KodeBrg"; another column descending gives its quoted name followed by " DESC".
    const QString field = GridLap->sortField().isEmpty() ? u"KodeBrg"_s : GridLap->sortField();
    // A column of this grid, never typed text; the item code as the item table's.
    const QString column = field.compare(u"KodeBrg"_s, Qt::CaseInsensitive) == 0 ? u"b.KodeBrg"_s
                                                                                 : db::quoteIdentifier(field);
    return column + (GridLap->isSortDescending() ? u" DESC"_s : QString());
}

void TFPrintPosisiStock::sortList(const QString &field)
{
    // A second click on the sorted column turns the order round, and a click on another column
    // starts ascending. From KodeBrg ascending, KodeBrg gives descending, and NamaBrg after that
    // gives ascending.
    const bool descending = GridLap->sortField().compare(field, Qt::CaseInsensitive) == 0 && !GridLap->isSortDescending();
    // The state must be set before the statement is built, because `orderBy` reads it back from
    // the grid.
    GridLap->setSortState(field, descending);
    if (QLap.isActive()) {
        const output::ReportConditions s = positionStatement(filter(), orderBy());
        s.reopen(QLap);
    }
}

void TFPrintPosisiStock::openResults()
{
    // Read once, so that the list, the recount, the total and the unit rows share the same filters
    // even though events are processed during the recount.
    const PositionFilter f = filter();
    btnDisplay->setEnabled(false);
    // The grid is detached while the list is reopened and refreshed, and `Restore` attaches it
    // again.
    GridLap->setDataset(nullptr);
    // The destructor runs on every way out, early returns and exceptions included, so the button
    // cannot stay disabled nor the grid stay without its dataset.
    struct Restore {
        TFPrintPosisiStock *form;
        ~Restore()
        {
            form->btnDisplay->setEnabled(true);
            form->ProgressBar1->setVisible(false);
            form->GridLap->setDataset(&form->QLap);
        }
    } restore{this};

    if (f.kodeGd.trimmed().isEmpty()) {
        // Closing the list keeps the rows of an earlier display from standing under the refused
        // filters.
        QLap.close();
        ui::Dialogs::warning(u"Kode Gudang Wajib Diisi* ..!"_s);
        return;
    }
    const output::ReportConditions s = positionStatement(f, orderBy());
    // The list has to be open before the recount, which takes its item codes from these rows.
    s.reopen(QLap);
    try {
        // A read-only server (a replica) shows the stock cache as the
        // primary last wrote it: the recount would store it.
        if (!app::Dmodul->dbMydac.serverReadOnly())
            recount(f);
    } catch (const db::Error &e) {
        // The list stays, with the figures as they are; the server says what failed.
        QLap.refresh();
        ui::Dialogs::error(e.message());
        return;
    }
    // The rows were read before the recount, so they are fetched again to show the new figures.
    // The total below is queried after it for the same reason.
    QLap.refresh();

    const output::ReportConditions total = positionTotalStatement(f);
    db::Query t(app::Dmodul->dbMydac);
    t.setSql(total.sql);
    total.bindTo(t);
    t.open();
    GridLap->setFooterText(u"nilaibrg"_s, ui::formatValue(t.field(0).value(), db::FieldType::Currency, u"#,##0"_s));

    // The warehouse is held as it was displayed, so a later change in the edit does not alter
    // which stock card a double click opens. An unknown code leaves the name empty.
    m_gd = f.kodeGd.trimmed();
    db::Query gd(app::Dmodul->dbMydac, u"SELECT NamaGd FROM tm_gudang WHERE KodeGd = :KodeGd"_s);
    gd.bind(u"KodeGd"_s, m_gd);
    gd.open();
    m_namaGd = gd.isEmpty() ? QString() : gd.field(0).asString();
    fillUnitPosition(f.stockChoice);
}

void TFPrintPosisiStock::recount(const PositionFilter &f)
{
    QStringList items;
    const int code = QLap.fieldIndex(u"KodeBrg"_s);
    for (int row = 0; row < QLap.recordCount(); ++row)
        items << db::values::toString(QLap.cell(row, code));
    const QStringList batches = recountBatches(app::Dmodul->dbMydac, items, f.kodeGd.trimmed());
    // The extra step keeps the maximum above zero: with no batches the range is 0 to 1, whereas 0
    // to 0 would make Qt show a busy indicator. With three batches the bar stands at 3 of 4 after
    // the last one and is then set to 4.
    ProgressBar1->setRange(0, int(batches.size()) + 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    // The batches let events run; the display holds the user's input back
    // meanwhile (a second Display would start a second recount, a close
    // would free the form under it).
    db::Query batch(app::Dmodul->dbMydac);
    int done = 0;
    for (const QString &text : batches) {
        // A batch that fails ends the loop at once; `openResults` catches the database error and
        // its `Restore` hides the bar.
        batch.execBatch(text);
        ProgressBar1->setValue(++done);
        QCoreApplication::processEvents();
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
}

void TFPrintPosisiStock::fillUnitPosition(const QString &choice)
{
    // The two texts must match the entries of the stock choice; any other choice adds no
    // condition. Null stock counts as 0. Negative stock fits neither condition, so a row with -2
    // appears only when no condition is added.
    QString where;
    if (choice == u"Stock > 0"_s)
        where = u" WHERE IFNULL(s.StockAkhir, 0) > 0"_s;
    else if (choice == u"Stock = 0"_s)
        where = u" WHERE IFNULL(s.StockAkhir, 0) = 0"_s;
    // An item without a group stays in the result with an empty group name, while a stock row
    // whose item is not in `tm_barang` drops out.
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT s.KodeBrg, b.NamaBrg, g.NamaGol, s.KodeGd, s.StockAkhir, b.Konv1, b.Konv2, b.Konv3,"
                u" b.Satuan, b.Satuan1, b.Satuan2, b.Satuan3 FROM tm_stockbrg s JOIN tm_barang b ON b.KodeBrg = s.KodeBrg"
                u" LEFT JOIN tm_golongan g ON g.KodeGol = b.KodeGol"_s
                    + where + u" ORDER BY s.KodeBrg, s.KodeGd"_s);
    q.open();
    static const db::Mapping<UnitSplit> unitFields({
        {u"BUNGKUS"_s, &UnitSplit::bungkus},
        {u"PAK"_s, &UnitSplit::pak},
        {u"KG"_s, &UnitSplit::kg},
        {u"ONS"_s, &UnitSplit::ons},
        {u"konversi2"_s, &UnitSplit::konversi2},
        {u"konversi1"_s, &UnitSplit::konversi1},
        {u"konversi"_s, &UnitSplit::konversi},
    });
    QPosisi.clear();
    for (q.first(); !q.eof(); q.next()) {
        // The split works on whole numbers, while the StockAkhir field below takes the currency
        // value.
        const UnitSplit u = splitUnits(q.field(u"StockAkhir"_s).asInteger(), q.field(u"Konv1"_s).asInteger(),
                                       q.field(u"Konv2"_s).asInteger(), q.field(u"Konv3"_s).asInteger());
        QPosisi.append();
        for (const char *f : {"KodeBrg", "NamaBrg", "NamaGol", "KodeGd", "Satuan", "Satuan1", "Satuan2", "Satuan3"})
            QPosisi.field(QString::fromLatin1(f)).setValue(q.field(QString::fromLatin1(f)).asString());
        QPosisi.field(u"StockAkhir"_s).setValue(q.field(u"StockAkhir"_s).asCurrency());
        unitFields.write(u, QPosisi);
        QPosisi.post();
    }
}

void TFPrintPosisiStock::fillReportData(int report, report::Data &data) const
{
    // The cast gives both branches the common dataset type, so that one expression can choose
    // between the two row sources.
    data.setPipeline(u"main"_s, report == reportPosisi ? static_cast<const db::Dataset &>(QPosisi) : QLap);
    data.setParameter(u"NamaGd"_s, m_namaGd);
}

void TFPrintPosisiStock::GridLapDblClick(const QString &field)
{
    // The item is read from the current row, so a closed or empty list, or one without a current
    // row, opens nothing.
    if (!QLap.isActive() || QLap.isEmpty() || QLap.recNo() < 0)
        return;
    const QString item = QLap.field(u"KodeBrg"_s).asString();
    if (field.compare(u"StockPO"_s, Qt::CaseInsensitive) == 0)
        openSalesOrderCard(item);
    else
        openStockCard(item, m_gd);
}

bool TFPrintPosisiStock::EditKodeBrg()
{
    const QString code = dbKodeBrg->text().trimmed();
    db::Query q(app::Dmodul->dbMydac, u"SELECT KodeBrg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
    q.bind(u"KodeBrg"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode Barang "_s + code + u" Tidak Ada ..!"_s);
        return false;
    }
    // The edit takes the code as the table holds it, which may differ from the typed text, for
    // example in the surrounding blanks trimmed above.
    dbKodeBrg->setText(q.field(0).asString());
    return true;
}

bool TFPrintPosisiStock::EditKodeGol()
{
    const QString code = dbKodeGol->text().trimmed();
    db::Query q(app::Dmodul->dbMydac, u"SELECT NamaGol FROM tm_golongan WHERE KodeGol = :KodeGol"_s);
    q.bind(u"KodeGol"_s, code);
    q.open();
    if (q.isEmpty()) {
        ui::Dialogs::warning(u"Kode Golongan "_s + code + u" Tidak Ada ..!"_s);
        // Clears the name so that an earlier group's name does not stand beside an unknown code.
        lblNamaGol->clear();
        return false;
    }
    lblNamaGol->setText(q.field(0).asString());
    return true;
}

void TFPrintPosisiStock::btnCekStockPOClick()
{
    // One statement calls the database function once for each distinct item found in the order
    // lines; the inner select removes duplicates and null codes first. The returned rows are not
    // read, and an exception from the query skips the closing message.
    db::Query q(app::Dmodul->dbMydac, u"SELECT HitungSOByBarang(x.KodeBrg, :KodeGd) FROM"
                                      u" (SELECT DISTINCT KodeBrg FROM tr_pojual_d WHERE KodeBrg IS NOT NULL) x"_s);
    q.bind(u"KodeGd"_s, app::mainFields().KodeGD);
    q.open();
    ui::Dialogs::information(u"Hitung Jumlah SO Selesai !!"_s);
}

void TFPrintPosisiStock::exportValueList()
{
    // The field list is one string split at "#", so no field name in it may contain that
    // character. The export takes the list as it was last opened.
    auto exporter = output::TZoralExcel::CreateFields(QLap, u'#', kPositionExcelFields);
    exporter->ShowFinishedMessage = true;
    exporter->AutoFitRows = true;
    exporter->ColourHeader = true;
    exporter->BandRows = true;
    exporter->Execute();
}

void TFPrintPosisiStock::btnTransferExcelClick()
{
    const QString path = ui::Dialogs::saveFileName(u"Export Excel"_s, QString(), u"CSV Comma Delimited File (*.csv)"_s);
    // An empty path means the dialog was cancelled, so nothing is queried or written.
    if (path.isEmpty())
        return;
    const output::ReportConditions s = positionCsvStatement(filter());
    db::Query q(app::Dmodul->dbMydac);
    q.setSql(s.sql);
    s.bindTo(q);
    // The query runs before the file is opened, so if it fails an existing file has not yet been
    // truncated.
    q.open();
    QString file = path;
    // "stock" becomes "stock.csv", while "STOCK.CSV" stays as it is.
    if (!file.endsWith(u".csv"_s, Qt::CaseInsensitive))
        file += u".csv"_s;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::Dialogs::error(u"File "_s + file + u" tidak dapat ditulis ..!"_s);
        return;
    }
    // The join puts line ends only between the lines, so the last line gets its own here.
    out.write((positionCsvLines(q, isSuperUser()).join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
}

} // namespace inventory
