/*
 * Two report windows over the inventory lines: the stock card of one item and the stock position
 * of many, where choosing a position row opens the card for its item. Each window describes its
 * filters once in a static table, which creates the widgets, lays them out and reads them back as
 * values. openResults turns those values into a statement and opens the grid's dataset with it.
 * The card has a second dataset for printing: the grid reads page by page, while a printout needs
 * the full set, which is read when asked for, from the statement kept in m_shown.
 */
#include "assets/InventarisStockForms.h"

#include "assets/AssetLists.h"
#include "assets/InventarisReports.h"
#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// showModal returns once the list is closed, so the code is read from the list after the choice
// and before the list goes out of scope.
QString pickItem(QWidget *parent)
{
    TfListBarangInventaris list(parent);
    list.showModal();
    return list.KodeBrg;
}

// The blank first entry is the choice that does not restrict the report.
QStringList withBlank(const QStringList &items)
{
    return QStringList{QString()} + items;
}

// Built on the first call and shared by all card windows, so it holds member pointers instead of
// widgets. The calls pick, trimmed and with refine the text entry before them, so they must stay
// right behind it.
const output::ReportFilter<TfPrintKartuStockInventaris, KartuValues> &kartuFilters()
{
    using W = TfPrintKartuStockInventaris;
    using F = KartuValues;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Divisi"_s, u"cbDivisi"_s, &W::cbDivisi, &F::Divisi, withBlank(divisions()))
            .text(u"Kode Barang*"_s, u"dbKodeBrg"_s, 15, &W::dbKodeBrg, &F::KodeBrg)
            .pick(pickItem)
            .trimmed()
            .with(&W::lblNamaBrg)
            .period(&F::TglStart, &F::TglEnd);
    return d;
}

// Place and group are given no entries here, since the table is built once per run; the
// constructor loads them from the database for each new window. The stock entries are the same
// texts that stockChoiceOf looks up when the results are opened.
const output::ReportFilter<TfPrintPosisiStockInventaris, PosisiValues> &posisiFilters()
{
    using W = TfPrintPosisiStockInventaris;
    using F = PosisiValues;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Departemen"_s, u"cbDivisi"_s, &W::cbDivisi, &F::Divisi, withBlank(divisions()))
            .choice(u"Lokasi/Ruangan"_s, u"cbLokasi"_s, &W::cbLokasi, &F::Lokasi)
            .choice(u"Group Barang"_s, u"cbKelompok"_s, &W::cbKelompok, &F::Kelompok)
            .text(u"Kode Barang"_s, u"dbKodeBrg"_s, 15, &W::dbKodeBrg, &F::KodeBrg)
            .pick(pickItem)
            .trimmed()
            .with(&W::lblNamaBrg)
            .choice({}, u"cbStock"_s, &W::cbStock, &F::stock, stockChoiceTexts())
            .check(u"Group Departemen"_s, u"cbGroupDivisi"_s, &W::cbGroupDivisi, &F::groupDivisi)
            .sameRow();
    return d;
}

} // namespace

// An unknown code gives an empty name, which clears the label in both windows.
QString inventoryItemName(db::Connection &connection, const QString &kodeBrg)
{
    db::Query q(connection, u"SELECT NamaBrg FROM tm_inventaris WHERE KodeBrg = :k"_s);
    q.bind(u"k"_s, kodeBrg.trimmed());
    q.open();
    return q.isEmpty() ? QString() : q.field(u"NamaBrg"_s).asString();
}

// --- the stock card ---------------------------------------------------------------

TfPrintKartuStockInventaris::TfPrintKartuStockInventaris(QWidget *parent)
    : output::ReportForm(parent, u"TfPrintKartuStockInventaris"_s, u"Kartu Stock Inventaris"_s,
                         output::PeriodRule::Required),
      QKartu(app::Dmodul->dbMydac), QKartuCetak(app::Dmodul->dbMydac)
{
    // The filter table refers to this label through with(), so it is made before the table creates
    // its widgets.
    lblNamaBrg = ui::make<QLabel>(this, u"lblNamaBrg"_s);
    kartuFilters().create(*this);
    ui::typeInCapitals(dbKodeBrg);
    dtAwal->setValue(ui::Clock::today());
    dtAkhir->setValue(ui::Clock::today());
    connect(dbKodeBrg, &QLineEdit::editingFinished, this, ui::guarded([this] { itemEntered(); }));

    // The report prints from QKartuCetak, not from the paged QKartu; readAll is the hook that
    // fills it.
    Report card{0, {}, u"LapKartuStockInventaris"_s, &QKartuCetak, true, true};
    card.readAll = [this] { readAllRows(); };
    m_report = addReport(card);
    addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, m_report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_report);

    GridKartu = ui::make<ui::DbGrid>(this, u"GridKartu"_s);
    GridKartu->setPagedDataset(&QKartu);
    GridKartu->setColumns({{u"Divisi"_s, u"Divisi"_s, 10},
                           {u"TglTransaksi"_s, u"Tanggal"_s, 10, u"dd/mm/yyyy"_s},
                           {u"Kode"_s, u"Description"_s, 26},
                           {u"NoTransaksi"_s, u"No Bukti"_s, 12},
                           {u"NoItem"_s, u"Item"_s, 5},
                           {u"Debet"_s, u"Debet"_s, 10, u"#,##0.##"_s},
                           {u"Kredit"_s, u"Kredit"_s, 10, u"#,##0.##"_s},
                           {u"Saldo"_s, u"Saldo"_s, 10, u"#,##0.##"_s}});
    ui::FieldGrid rows;
    kartuFilters().place(*this, rows);
    finishLayout(rows.layout(), {GridKartu});
}

TfPrintKartuStockInventaris::~TfPrintKartuStockInventaris()
{
    // The grid is a child widget and outlives this destructor's body and the member datasets,
    // which are destroyed before the QWidget base deletes its children. Detaching it here keeps it
    // from holding a pointer to a dataset that is gone.
    GridKartu->setDataset(nullptr);
}

void TfPrintKartuStockInventaris::showFor(QWidget *parent, const QString &kodeBrg)
{
    ui::MdiFormDialog dialog(parent, new TfPrintKartuStockInventaris);
    auto &card = dialog.form<TfPrintKartuStockInventaris>();
    card.dbKodeBrg->setText(kodeBrg);
    // setText does not emit editingFinished, so the name has to be fetched by hand. The display
    // then runs for the constructor's period, today to today, so earlier lines show as the opening
    // balance.
    card.itemEntered();
    card.btnDisplayClick();
    dialog.showModal();
}

void TfPrintKartuStockInventaris::itemEntered()
{
    lblNamaBrg->setText(inventoryItemName(QKartuCetak.connection(), dbKodeBrg->text()));
}

void TfPrintKartuStockInventaris::openResults()
{
    const KartuValues v = kartuFilters().read(*this);
    // The card is for one item, so a blank code is refused. Both datasets are closed as well, so
    // that rows of the former item do not stay on screen or go to print as if they answered this
    // request.
    if (v.KodeBrg.isEmpty()) {
        ui::Dialogs::warning(u"KodeBrg wajib diisi!"_s);
        dbKodeBrg->setFocus(Qt::OtherFocusReason);
        closeResults();
        refuseResults();
        return;
    }
    // Brings the label in line with the code being opened, as its text is printed as NamaBrg.
    itemEntered();
    // Kept in a member so that a later printout runs the statement the grid shows, even when the
    // filters have been edited since.
    m_shown = kartuStatement({v.KodeBrg, v.Divisi, v.TglStart, v.TglEnd});
    // readAllRows leaves an active dataset alone, so without this close the next printout would
    // repeat the rows of the former card.
    QKartuCetak.close();
    db::Query statement(QKartuCetak.connection());
    statement.setSql(m_shown.sql);
    m_shown.bindTo(statement);
    QKartu.open(statement);
}

void TfPrintKartuStockInventaris::readAllRows()
{
    // The first printout reads the rows and later ones reuse them, until openResults or
    // closeResults closes the dataset.
    if (!QKartuCetak.isActive())
        m_shown.reopen(QKartuCetak);
}

void TfPrintKartuStockInventaris::closeResults()
{
    QKartu.close();
    QKartuCetak.close();
}

QString TfPrintKartuStockInventaris::periodText(const QDate &from, const QDate &to) const
{
    return kartuPeriode(from, to);
}

void TfPrintKartuStockInventaris::fillReportData(int, report::Data &data) const
{
    // The rows are there once readAllRows has run, which is why the report is registered with that
    // hook.
    data.setPipeline(u"main"_s, QKartuCetak);
    data.setParameter(u"KodeBrg"_s, dbKodeBrg->text().trimmed());
    data.setParameter(u"NamaBrg"_s, lblNamaBrg->text());
    data.setParameter(u"Divisi"_s, cbDivisi->currentText());
}

// --- the stock position -----------------------------------------------------------

TfPrintPosisiStockInventaris::TfPrintPosisiStockInventaris(QWidget *parent)
    : output::ReportForm(parent, u"TfPrintPosisiStockInventaris"_s, u"Posisi Stock Inventaris"_s,
                         output::PeriodRule::Open),
      QPosisi(app::Dmodul->dbMydac)
{
    // The position sums the changes over all dates, so the period widgets of the base form have no
    // part in it and are hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{dtAwal, dtAkhir, lblSd})
        w->hide();
    lblNamaBrg = ui::make<QLabel>(this, u"lblNamaBrg"_s);
    posisiFilters().create(*this);
    ui::typeInCapitals(dbKodeBrg);
    // lineValues starts with a blank entry, so both boxes open on "no restriction".
    cbLokasi->addItems(lineValues(QPosisi.connection(), u"Lokasi"_s));
    cbKelompok->addItems(lineValues(QPosisi.connection(), u"Kelompok"_s));
    // Index 0 is "Stock > 0", the same choice stockChoiceOf falls back to.
    cbStock->setCurrentIndex(0);
    connect(dbKodeBrg, &QLineEdit::editingFinished, this, ui::guarded([this] {
        lblNamaBrg->setText(inventoryItemName(QPosisi.connection(), dbKodeBrg->text()));
    }));

    // Grid and report share QPosisi, which is not paged here, so this report needs no readAll
    // hook.
    const int report = addReport({0, {}, u"LapPosisiStockInventarisNilai"_s, &QPosisi, false, true});
    addPrintButton(u"F7 - &Posisi"_s, u"btnPosisi"_s, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);

    GridPosisi = ui::make<ui::DbGrid>(this, u"GridPosisi"_s);
    GridPosisi->setDataset(&QPosisi);
    GridPosisi->setColumns({{u"Divisi"_s, u"Departemen"_s, 12},
                            {u"Lokasi"_s, u"Lokasi"_s, 14},
                            {u"KodeBrg"_s, u"KodeBrg"_s, 12},
                            {u"Kelompok"_s, u"Kelompok"_s, 14},
                            {u"NamaBrg"_s, u"NamaBrg"_s, 28},
                            {u"Stock"_s, u"Stock Akhir"_s, 10, u"#,##0.##"_s},
                            {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s}});
    // Held in a member, not written into the handler below, so the action can be replaced; the
    // handler checks that one is set.
    openCard = [this](const QString &kodeBrg) { TfPrintKartuStockInventaris::showFor(this, kodeBrg); };
    connect(GridPosisi, &ui::DbGrid::chosen, this, ui::guarded([this] {
        // Without an open result or a row there is no current KodeBrg to read.
        if (QPosisi.isActive() && !QPosisi.isEmpty() && openCard)
            openCard(QPosisi.field(u"KodeBrg"_s).asString());
    }));
    ui::FieldGrid rows;
    posisiFilters().place(*this, rows);
    finishLayout(rows.layout(), {GridPosisi});
}

TfPrintPosisiStockInventaris::~TfPrintPosisiStockInventaris()
{
    // As with the card: QPosisi is destroyed before the child grid, so the grid has to let go of
    // it first.
    GridPosisi->setDataset(nullptr);
}

void TfPrintPosisiStockInventaris::openResults()
{
    const PosisiValues v = posisiFilters().read(*this);
    PosisiFilter f;
    f.Divisi = v.Divisi;
    f.Lokasi = v.Lokasi;
    f.Kelompok = v.Kelompok;
    f.KodeBrg = v.KodeBrg;
    // The box delivers its text; this maps it to the enum that selects the HAVING clause, so
    // "Stock = 0" becomes Zero.
    f.stock = stockChoiceOf(v.stock);
    f.groupDivisi = v.groupDivisi;
    posisiStatement(f).reopen(QPosisi);
}

void TfPrintPosisiStockInventaris::closeResults()
{
    QPosisi.close();
}

void TfPrintPosisiStockInventaris::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QPosisi);
}

} // namespace assets
