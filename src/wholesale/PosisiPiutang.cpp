/*
 * Sets up two windows that list what customers owe. The first is a shared form driven by a
 * description of its titles, columns and card opener; the second has its own filters, grid and
 * query. There, showEvent() fills the choices once, openResults() checks them and stores division,
 * area and payment system, and filter() joins those stored values to the live widgets. openList()
 * turns that filter into SQL and fills QList, which the grid, the printout, the recount and the
 * double click read.
 */
#include "wholesale/PosisiPiutang.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "wholesale/KartuPiutang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {


namespace {


// Opens the receivables card filled for one customer. The card is displayed before showModal(),
// which holds the caller until it is closed; both position windows come through here.
void openCard(QWidget *parent, const QString &code, const QString &name)
{
    TFPrintKartuPiutang card(parent);
    card.dbKodeCust->setText(code);
    if (!name.isEmpty())
        card.lNamaCustomer->setText(name);
    card.btnDisplayClick();
    card.dbKodeCust->setEnabled(false);
    card.showModal();
}

} // namespace


// --- the stored balances ------------------------------------------------------

const trade::StoredPositionSide &customerStoredPosition()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. The values are matched by position, so their order matters.
    static const trade::StoredPositionSide side{
        trade::customerPosition(),
        u"FPrintPosisiPiutang"_s,
        u"Laporan Posisi Piutang"_s,
        u"Customer"_s,
        u"dbKodeCust"_s,
        u"lNamaCustomer"_s,
        u"NamaCust"_s,
        u"Saldo Akhir Piutang"_s,
        u"edPiutang1"_s,
        u"edPiutang2"_s,
        u"Piutang"_s,
        u"F9 - &Piutang"_s,
        u"btnPiutang"_s,
        805,
        u"LapPosisiPiutang"_s,
        {
            ui::Column(u"KodeCust"_s, u"KodeCust"_s, 10).grouped(u"Customer"_s),
            ui::Column(u"NamaCust"_s, u"NamaCust"_s, 30).grouped(u"Customer"_s),
            ui::Column(u"Alamat"_s, u"Alamat"_s, 30).grouped(u"Customer"_s),
            ui::Column(u"Kota"_s, u"Kota"_s, 15).grouped(u"Customer"_s),
            {u"Aktif"_s, u"Aktif"_s, 5},
            {u"Piutang"_s, u"Piutang"_s, 16, u"#,##0.00"_s},
            {u"Keterangan"_s, u"Keterangan"_s, 30},
        },
        masterdata::customerNamedPick(),
        [](QWidget *parent, const QString &code, const QString &name) { openCard(parent, code, name); },
    };
    return side;
}


// The base constructor runs first, so these members can copy its widget pointers: dbKodeCust and
// dbKode are one line edit under two names.
TFPrintPosisiPiutang::TFPrintPosisiPiutang(QWidget *parent)
    : trade::StoredPositionForm(customerStoredPosition(), parent), dbKodeCust(dbKode), lNamaCustomer(lNama),
      edPiutang1(edSaldo1), edPiutang2(edSaldo2), btnPiutang(btnPrint)
{
}

// --- the balances of a period -------------------------------------------------

namespace {

// The filters of the period's balances; the amount range and the sign are
// the statement's to read, the code is checked as it is entered. Division,
// area and payment system count as they were at the last display (a title
// click lists that display again).
const output::ReportFilter<TFPrintPosisiPiutangPeriode, trade::PeriodPositionFilter> &periodFilters()
{
    using W = TFPrintPosisiPiutangPeriode;
    using F = trade::PeriodPositionFilter;
    // One description serves three steps: create() makes the widgets, place() lays them out and
    // read() collects their values. It holds pointers to members, so btnKodeCust, lNamaCustomer
    // and btnHitungPiutang can be made after create(), as long as they exist before place().
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Customer"_s, u"dbKodeCust"_s, 11, &W::dbKodeCust, &F::kodeCust)
            .with(&W::btnKodeCust)
            .with(&W::lNamaCustomer)
            .amounts(u"Saldo Akhir Piutang"_s, u"edSaldo"_s, 16, &W::edSaldo1, &W::edSaldo2, &F::saldo1,
                     &F::saldo2)
            .period(&F::from, &F::to)
            .choice(u"Area"_s, u"dbArea"_s, &W::dbArea, &F::area)
            .wide(18)
            .choice(u"Sistem Bayar"_s, u"dbSistemBayar"_s, &W::dbSistemBayar, &F::sistemBayar,
                    {QString(), u"Angsur"_s, u"Lunas Jatuh Tempo"_s, u"BG"_s})
            .wide(18)
            .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi)
            .wide(18)
            .choice(u"Hari RKS"_s, u"dbHari"_s, &W::dbHari, &F::hari,
                    {u"Semua"_s, u"Senin"_s, u"Selasa"_s, u"Rabu"_s, u"Kamis"_s, u"Jumat"_s, u"Sabtu"_s,
                     u"Minggu"_s})
            .wide(18)
            .choice(u"Sales"_s, u"dbSales"_s, &W::dbSales, &F::sales)
            .wide(18)
            .check(u"Aktif"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif)
            .options(QString(), &F::sign, trade::signButtons<W, F>(u"Piutang"_s), trade::kNonZeroSign)
            .sameRow()
            .with(&W::btnHitungPiutang);
    return d;
}

} // namespace

TFPrintPosisiPiutangPeriode::TFPrintPosisiPiutangPeriode(QWidget *parent)
    : output::ReportForm(parent, u"FPrintPosisiPiutangPeriode"_s, u"Laporan Posisi Piutang Periode"_s,
                         output::PeriodRule::Open)
{
    setOpenMaximized(true);
    periodFilters().create(*this);
    btnKodeCust = ui::button(this, u"..."_s, u"btnKodeCust"_s, [this] { pickCustomer(); });
    lNamaCustomer = ui::make<QLabel>(this, u"lNamaCustomer"_s);
    cbAktif->setChecked(true);

    const int print = addReport({0, {}, u"LapPosisiPiutangPeriode"_s, &QList, false});
    btnPiutang = addPrintButton(u"F9 - &Piutang"_s, u"btnPiutang"_s, print);
    addDesignButton(u"1"_s, u"btnDesign1"_s, print);
    btnHitungPiutang = ui::button(this, u"Hitung Piutang"_s, u"btnHitungPiutang"_s, [this] { btnHitungPiutangClick(); });

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QList);
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { titleClick(field); }); });
    Grid->setTitleSorting(true);
    connect(Grid, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDblClick(); }));
    Grid->setColumns({
        ui::Column(u"KodeCust"_s, u"KodeCust"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama Customer"_s, 30).grouped(u"Customer"_s),
        ui::Column(u"Alamat"_s, u"Alamat"_s, 30).grouped(u"Customer"_s),
        {u"SaldoAwalTotal"_s, u"Saldo Awal"_s, 15, u"#,##0"_s},
        {u"Penjualan"_s, u"Penjualan"_s, 15, u"#,##0"_s},
        {u"ReturPenjualan"_s, u"Retur Jual"_s, 15, u"#,##0"_s},
        {u"BayarPenjualan"_s, u"Bayar Jual"_s, 15, u"#,##0"_s},
        {u"SaldoAkhirTotal"_s, u"Saldo Akhir"_s, 15, u"#,##0"_s},
        {u"CreditLimit"_s, u"Credit Limit"_s, 15, u"#,##0"_s},
        {u"SisaCredit"_s, u"Sisa Credit"_s, 15, u"#,##0"_s},
        {u"JmlNota"_s, u"Jml Nota"_s, 6},
        {u"SistemPembayaran"_s, u"SistemPembayaran"_s, 18},
        {u"LevelToko"_s, u"LevelToko"_s, 10},
        {u"TglJualAkhir"_s, u"TglJualAkhir"_s, 12, u"dd/mm/yyyy"_s},
        {u"TargetHO"_s, u"TargetHO"_s, 12, u"dd/mm/yyyy"_s},
        {u"Hari"_s, u"Hari"_s, 8},
        ui::Column(u"Hari1"_s, u"Hari1"_s, 8).grouped(u"Hari RKS"_s),
        ui::Column(u"Hari2"_s, u"Hari2"_s, 8).grouped(u"Hari RKS"_s),
        {u"Area"_s, u"Area"_s, 10},
        ui::Column(u"Area1"_s, u"Area1"_s, 10).grouped(u"AREA"_s),
        ui::Column(u"Area2"_s, u"Area2"_s, 10).grouped(u"AREA"_s),
        ui::Column(u"SalesDivisi1"_s, u"SalesDivisi1"_s, 10).grouped(u"Sales Divisi"_s),
        ui::Column(u"SalesDivisi2"_s, u"SalesDivisi2"_s, 10).grouped(u"Sales Divisi"_s),
    });

    ui::FieldGrid filters;
    periodFilters().place(*this, filters);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {Grid});
    keys().bind(Qt::Key_F1, [this] { pickCustomer(); });
    keys().bind(Qt::Key_F2, [this] { pickCustomer(); });
    // Enter on a typed code checks it, and CekKodeCust() moves on only if the customer is found;
    // an empty box is passed over without a lookup.
    keys().onEnter(dbKodeCust, [this] {
        if (!dbKodeCust->text().trimmed().isEmpty())
            CekKodeCust();
        else
            keys().focusNext();
    });
    // The sales list follows the area chosen.
    connect(dbArea, &QComboBox::currentTextChanged, this, ui::guarded([this] { fillSales(); }));
}

// Qt deletes child widgets such as the grid in the QWidget destructor, after the members of the
// derived classes are gone. Cutting the link here keeps the grid from reaching a destroyed QList.
TFPrintPosisiPiutangPeriode::~TFPrintPosisiPiutangPeriode()
{
    Grid->setDataset(nullptr);
}

// A show event can come more than once, so the start values sit behind m_prepared: showing the
// window again keeps the user's dates, choices and sort order.
void TFPrintPosisiPiutangPeriode::showEvent(QShowEvent *event)
{
    output::ReportForm::showEvent(event);
    if (m_prepared)
        return;
    m_prepared = true;
    m_sort = {};
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    db::Connection &conn = app::Dmodul->dbMydac;
    m_divisions = trade::branchDivisions(conn);
    dbDivisiJual->clear();
    dbDivisiJual->addItem(QString());
    for (const trade::BranchDivision &d : m_divisions)
        dbDivisiJual->addItem(d.cabang);
    // A branch without divisions has nothing to choose, so the box is hidden, and openResults()
    // then takes the division as empty.
    dbDivisiJual->setVisible(!m_divisions.empty());
    db::Query flag(conn, u"SELECT PecahDivisi FROM %1 WHERE DatabaseName = DATABASE() LIMIT 1"_s.arg(
                             app::Dmodul->sharedTable(u"tm_cabang"_s)));
    flag.open();
    // No row for this database means not split. With a row, Tidak is the one value that means not
    // split; other text, even empty, turns the split on.
    m_split = !flag.isEmpty() && flag.field(u"PecahDivisi"_s).asString() != u"Tidak";
    db::Query areas(conn, u"SELECT DISTINCT Area FROM tm_sales WHERE TRIM(IFNULL(Area, '')) <> '' ORDER BY Area"_s);
    areas.open();
    dbArea->clear();
    dbArea->addItem(QString());
    for (areas.first(); !areas.eof(); areas.next())
        dbArea->addItem(areas.field(u"Area"_s).asString());
    // Runs once the area list is complete: with no area chosen, fillSales() takes item 1, which
    // did not exist when the blank item went in.
    fillSales();
    dbKodeCust->setFocus(Qt::OtherFocusReason);
}

void TFPrintPosisiPiutangPeriode::fillSales()
{
    const QString kept = dbSales->currentText();
    QString area = dbArea->currentText();
    // Item 0 is the blank entry, so item 1 is the first area. With blank, BARAT and TIMUR in the
    // box and nothing chosen, the salesmen of BARAT are listed.
    if (area.isEmpty() && dbArea->count() > 1)
        area = dbArea->itemText(1);
    db::Query q(app::Dmodul->dbMydac,
                u"SELECT KodeSales FROM tm_sales WHERE aktif = 'Y' AND Area = :Area ORDER BY KodeSales"_s);
    q.bind(u"Area"_s, area);
    q.open();
    dbSales->clear();
    dbSales->addItem(QString());
    for (q.first(); !q.eof(); q.next())
        dbSales->addItem(q.field(u"KodeSales"_s).asString());
    // findText() gives -1 for a salesman who is not in the new list, and max() turns that into 0,
    // the blank entry.
    dbSales->setCurrentIndex(std::max(0, dbSales->findText(kept)));
}

// Reads the widgets, then overwrites division, area and payment system with the values stored by
// openResults(). The other filters come from the widgets at each call, so a title click picks up
// changes made to them since the display.
trade::PeriodPositionFilter TFPrintPosisiPiutangPeriode::filter() const
{
    trade::PeriodPositionFilter f = periodFilters().read(*this);
    f.split = m_split;
    f.divisi = m_divisi;
    f.divisiUrut = m_divisiUrut;
    f.area = m_area;
    f.sistemBayar = m_sistemBayar;
    return f;
}

// Checks the choices, stores them and loads the list. adaptGrid() runs on refusals and exceptions
// too, so the columns suit the branch even when no rows arrive.
void TFPrintPosisiPiutangPeriode::openResults()
{
    if (!dtAwal->value().isValid() || !dtAkhir->value().isValid()) {
        ui::Dialogs::information(u"Periode harus diisi!"_s);
        adaptGrid();
        return;
    }
    const QString divisi = dbDivisiJual->isVisibleTo(this) ? dbDivisiJual->currentText().trimmed() : QString();
    // With several divisions an area alone does not say whose area is meant. Two divisions, a
    // chosen area and a blank division stop here; with one division, or no area, the display goes
    // on.
    if (!dbArea->currentText().isEmpty() && m_divisions.size() > 1 && divisi.isEmpty()) {
        ui::Dialogs::information(u"Mohon pilih divisi terlebih dahulu!"_s);
        adaptGrid();
        return;
    }
    // Stored only after both checks have passed, so a refused display leaves the previous values
    // for title clicks to use.
    m_divisi = divisi;
    const std::optional<trade::BranchDivision> d = trade::findDivision(m_divisions, divisi);
    // 0 stands for no division, whether the box is blank or the name is not found.
    m_divisiUrut = d && !divisi.isEmpty() ? d->urut : 0;
    m_area = dbArea->currentText();
    m_sistemBayar = dbSistemBayar->currentText();
    try {
        openList();
    } catch (...) {
        adaptGrid();
        throw;
    }
    adaptGrid();
}

void TFPrintPosisiPiutangPeriode::openList()
{
    // A year of documents: read under a progress dialog that can stop it.
    const output::ReportConditions s = trade::periodPositionStatement(filter(), m_sort.open());
    db::Query statement(app::Dmodul->dbMydac, s.sql);
    s.bindTo(statement);
    readResults(statement, QList);
}

void TFPrintPosisiPiutangPeriode::closeResults()
{
    QList.clearFields();
}

// Without an active list the click is ignored. Otherwise m_sort notes the field and the query runs
// again in the new order, leaving the stored choices alone.
void TFPrintPosisiPiutangPeriode::titleClick(const QString &field)
{
    if (!QList.isActive())
        return;
    m_sort.click(field);
    openList();
}

// Cuts the grid down to the columns that suit the branch: without divisions the numbered pairs go,
// with divisions the single Area and Hari go. It starts from the grid's present columns, so a
// removed column does not return; that works because showEvent() loads m_divisions only once.
void TFPrintPosisiPiutangPeriode::adaptGrid()
{
    std::vector<ui::Column> columns = Grid->columns();
    const bool none = m_divisions.empty();
    std::erase_if(columns, [none](const ui::Column &c) {
        static const QStringList split{u"Area1"_s, u"Area2"_s, u"Hari1"_s, u"Hari2"_s, u"SalesDivisi1"_s, u"SalesDivisi2"_s};
        return none ? split.contains(c.field) : (c.field == u"Area" || c.field == u"Hari");
    });
    if (!none) {
        const QString first = m_divisions.front().cabang;
        // With divisions A and B, Area1 is titled A and Area2 is titled B; with A alone, both are
        // titled A. A third division gets no column.
        const QString second = m_divisions.size() > 1 ? m_divisions[1].cabang : first;
        for (ui::Column &c : columns) {
            if (c.field.endsWith(u'1') && (c.field.startsWith(u"Hari") || c.field.startsWith(u"Area")
                                           || c.field.startsWith(u"SalesDivisi")))
                c.title = first;
            else if (c.field.endsWith(u'2') && (c.field.startsWith(u"Hari") || c.field.startsWith(u"Area")
                                                || c.field.startsWith(u"SalesDivisi")))
                c.title = second;
        }
    }
    Grid->setColumns(columns);
}

// Works on the customers now listed, so the filters of the last load decide whose balance is
// recounted. The list is not read again here, so its rows stay as they were.
void TFPrintPosisiPiutangPeriode::btnHitungPiutangClick()
{
    if (!QList.isActive())
        return;
    QStringList codes;
    for (int r = 0; r < QList.recordCount(); ++r)
        codes << QList.cell(r, QList.fieldIndex(u"KodeCust"_s)).toString();
    // The listed customers' caches, recounted by the database from all their
    // documents: never one period's or one division's figure.
    trade::recountReceivables(app::Dmodul->dbMydac, codes);
    ui::Dialogs::information(u"Proses Hitung Piutang Selesai"_s);
}

// Needs a current row; without one nothing opens. The card receives the code and name, not the
// period or division of this list.
void TFPrintPosisiPiutangPeriode::GridDblClick()
{
    if (!QList.isActive() || QList.isEmpty() || QList.recNo() < 0)
        return;
    openCard(this, QList.field(u"KodeCust"_s).asString(), QList.field(u"NamaCust"_s).asString());
}

void TFPrintPosisiPiutangPeriode::CekKodeCust()
{
    if (masterdata::lookUpCustomer(dbKodeCust, lNamaCustomer))
        keys().focusNext();
}

// A picked code goes through the same check as a typed one, and that check moves the focus on.
void TFPrintPosisiPiutangPeriode::pickCustomer()
{
    if (masterdata::pickCustomerInto(this, dbKodeCust, lNamaCustomer))
        CekKodeCust();
}

// The layout gets its rows from QList under the name main, so a print has the filters and order of
// the last load.
void TFPrintPosisiPiutangPeriode::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QList);
}

} // namespace wholesale
