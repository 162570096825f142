/*
 * Shows the receivable card of one customer and lets it be sorted, printed and exported. The
 * constructor builds the filters, the grid and the print around one dataset, dmdData. openResults
 * checks the customer code, has fill load the rows and then asks for the recount, while sortBy
 * runs the same query again in another order. Print and export take the rows already in dmdData,
 * so they follow the last filling. m_divisions has to be loaded before fill, which passes it on to
 * the query.
 */
#include "wholesale/KartuPiutang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// Serves as both the subgroup and the layout name of the print.
const QString kLayout = u"LapKartuPiutang"_s;

// The customer (typed in capitals; "...", F1 and the name beside it are the
// form's, which checks the code) and the division, counted while shown.
const output::ReportFilter<TFPrintKartuPiutang, ReceivablesCardFilter> &cardFilters()
{
    using W = TFPrintKartuPiutang;
    using F = ReceivablesCardFilter;
    // Built once on the first call and shared by all instances of the form. That works because it
    // names the widgets and filter fields through member pointers, not through one form's objects.
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .text(u"Customer"_s, u"dbKodeCust"_s, 11, &W::dbKodeCust, &F::kodeCust)
                                                    .capitals()
                                                    .trimmed()
                                                    .with(&W::btnKodeCust)
                                                    .with(&W::lNamaCustomer)
                                                    .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisi)
                                                    .wide(16)
                                                    .trimmed()
                                                    .whenShown()
                                                    .captionFollows();
    return d;
}

} // namespace

// The order matters here: the fields are defined before the grid is bound to dmdData, and the
// filter boxes, the pick button and the name label exist before the filters are placed.
// loadDivisions comes last because it fills the division box and decides whether it is visible.
TFPrintKartuPiutang::TFPrintKartuPiutang(QWidget *parent)
    : output::ReportDialog(parent, u"FPrintKartuPiutang"_s, u"Laporan Kartu Piutang"_s, output::PeriodRule::Open)
{
    withoutPeriod();

    trade::defineCardFields(dmdData);

    cardFilters().create(*this);
    dbKodeCust->setMaxLength(10);
    btnKodeCust = ui::button(this, u"..."_s, u"btnKodeCust"_s, [this] { pickCustomer(); });
    lNamaCustomer = ui::make<QLabel>(this, u"lNamaCustomer"_s);

    btnKeluar = keluarButtons();
    // F8 prints what the card holds (its callers fill it before showing
    // it), on the layout of its "Template" row; a right click exports it.
    KeepHeader = true;
    Report print;
    print.templateId = 806;
    print.subgroup = kLayout;
    print.layout = kLayout;
    print.withoutDisplay = true;
    print.exporter = [this] { exportCard(); };
    const int report = addReport(print);
    btnCetak = addPrintButton(u"F8 - &Cetak"_s, u"btnCetak"_s, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&dmdData);
    Grid->setColumns({
        {u"Tanggal"_s, u"Tanggal"_s, 12, u"dd mmm yyyy"_s},
        {u"Kode"_s, u"Kode"_s, 18},
        {u"Ref"_s, u"Ref"_s, 16},
        {u"NoBukti"_s, u"NoBukti"_s, 16},
        {u"Termin"_s, u"Termin"_s, 6},
        {u"Divisi"_s, u"Divisi"_s, 12},
        {u"UmurLunas"_s, u"Umur Lunas"_s, 10},
        {u"UmurNotaKhusus"_s, u"UmurNota"_s, 8},
        {u"Debet"_s, u"Debet"_s, 14, u"#,##0"_s},
        {u"Kredit"_s, u"Kredit"_s, 14, u"#,##0"_s},
        {u"Saldo"_s, u"Saldo"_s, 14, u"#,##0"_s},
        {u"PlafonLimit"_s, u"Plafon Transaksi"_s, 14, u"#,##0"_s},
        {u"SaldoPlafon"_s, u"Saldo Plafon"_s, 14, u"#,##0"_s},
        {u"PlafonLimitSekarang"_s, u"Plafon Sekarang"_s, 14, u"#,##0"_s},
    });
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { sortBy(field); }); });
    Grid->setTitleSorting(true);

    ui::FieldGrid filters;
    cardFilters().place(*this, filters);
    lblDivisiJual = filters.captionAt(1, 0); // shown and hidden with its box
    finishLayout(filters.layout(), {Grid});
    keys().bind(Qt::Key_F1, [this] { pickCustomer(); }, dbKodeCust);
    keys().onEnter(dbKodeCust, [this] { EditKodeCust(); });
    dbKodeCust->setFocus(Qt::OtherFocusReason); // the hidden period boxes and the buttons come first
    loadDivisions();
}

TFPrintKartuPiutang::~TFPrintKartuPiutang()
{
    // The grid is a child widget, which the QWidget destructor deletes only after the form's own
    // members are gone. Letting go of the dataset here keeps the grid from pointing to a destroyed
    // dmdData.
    Grid->setDataset(nullptr);
}

// Reloads the divisions but keeps the user's choice, which must be read before clear() wipes it.
// With the entries blank, A and B, a kept "B" returns to index 2. If B has gone, findText gives -1
// and the blank entry at index 0 is chosen, so the card is not limited to one division. The box is
// hidden when the branch has no divisions.
void TFPrintKartuPiutang::loadDivisions()
{
    const QString kept = dbDivisiJual->currentText();
    m_divisions = trade::branchDivisions(app::Dmodul->dbMydac);
    dbDivisiJual->clear();
    dbDivisiJual->addItem(QString());
    for (const trade::BranchDivision &d : m_divisions)
        dbDivisiJual->addItem(d.cabang);
    dbDivisiJual->setCurrentText(kept);
    const int at = dbDivisiJual->findText(kept, Qt::MatchFixedString);
    dbDivisiJual->setCurrentIndex(at < 0 ? 0 : at);
    dbDivisiJual->setVisible(!m_divisions.empty());
}

// Only the first showing sets the division box's visibility again, after the base class has
// handled the event. Later changes come from loadDivisions.
void TFPrintKartuPiutang::showEvent(QShowEvent *event)
{
    output::ReportDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    dbDivisiJual->setVisible(!m_divisions.empty());
}

ReceivablesCardFilter TFPrintKartuPiutang::filter() const
{
    return cardFilters().read(*this);
}

// The focus moves on only when the lookup succeeds; otherwise the user stays in the code box.
void TFPrintKartuPiutang::EditKodeCust()
{
    if (masterdata::lookUpCustomer(dbKodeCust, lNamaCustomer))
        keys().focusNext();
}

// A picked code goes through the same lookup as a typed one, and a cancelled pick changes nothing.
void TFPrintKartuPiutang::pickCustomer()
{
    if (masterdata::pickCustomerInto(this, dbKodeCust, lNamaCustomer))
        EditKodeCust();
}

// An empty orderBy leaves the order to trade::readCard; sortBy passes a quoted column with its
// direction. The second option tells the query whether a single division was chosen. The clock is
// read at each filling, so sorting again also uses the current time.
void TFPrintKartuPiutang::fill(const QString &orderBy)
{
    const ReceivablesCardFilter f = filter();
    const trade::CardOptions options{m_divisions, !f.divisi.isEmpty(), ui::Clock::now(), orderBy};
    trade::readCard(app::Dmodul->dbMydac, f.kodeCust, f.divisi, options, dmdData);
    if (!dmdData.isEmpty())
        dmdData.last();
}

void TFPrintKartuPiutang::openResults()
{
    // Must come before filter() is read, because reloading can reset a division that no longer
    // exists to blank.
    loadDivisions();
    const ReceivablesCardFilter f = filter();
    const QString &code = f.kodeCust;
    if (code.isEmpty()) {
        ui::Dialogs::warning(u"Kode Customer harus diisi"_s);
        dbKodeCust->setFocus(Qt::OtherFocusReason);
        refuseResults();
        return;
    }
    db::Connection &conn = app::Dmodul->dbMydac;
    db::Query name(conn, u"SELECT NamaCust FROM tm_customer WHERE KodeCust = :Kode"_s);
    name.bind(u"Kode"_s, code);
    name.open();
    // Kept for the print, where fillReportData passes it as the Customer parameter. Code C01 with
    // the name Maju gives "C01 - Maju".
    m_header = code + u" - "_s + name.field(u"NamaCust"_s).asString();
    fill({});
    // Makes NoBukti the current sort column, so a first click on its title flips the direction and
    // sorts it descending, while a first click on another title sorts ascending.
    m_sortField = u"NoBukti"_s;
    m_sortDescending = false;
    // The caches are the database's own recount of the customer, never the
    // figure of this (possibly one-division) card.
    trade::recountReceivables(conn, {code});
}

// Sorts by querying again, not by reordering the loaded rows. Only the listed columns are
// accepted, in any letter case; a click on another title, such as PlafonLimit, or with an empty
// code does nothing.
void TFPrintKartuPiutang::sortBy(const QString &field)
{
    const ReceivablesCardFilter f = filter();
    const QString &code = f.kodeCust;
    static const QStringList queried{u"Tanggal"_s, u"Kode"_s, u"Ref"_s, u"NoBukti"_s, u"Termin"_s, u"Divisi"_s,
                                     u"UmurLunas"_s, u"Debet"_s, u"Kredit"_s, u"Saldo"_s, u"Urut"_s};
    if (code.isEmpty() || !queried.contains(field, Qt::CaseInsensitive))
        return;
    // Only a repeated click on the same column flips the direction; another column takes over the
    // current one. After NoBukti descending, a click on Tanggal therefore gives Tanggal DESC.
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0)
        m_sortDescending = !m_sortDescending;
    m_sortField = field;
    fill(db::quoteIdentifier(field) + (m_sortDescending ? u" DESC"_s : u" ASC"_s));
    Grid->setSortState(field, m_sortDescending);
}

report::Layout TFPrintKartuPiutang::layout() const
{
    // The 0 here and in btnCetakClick relies on the card's print being the first report added.
    return layoutOf(0);
}

void TFPrintKartuPiutang::btnCetakClick()
{
    printReport(0);
}

// The report index is ignored. The print gets the loaded rows in their present order, without a
// new query.
void TFPrintKartuPiutang::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, dmdData);
    data.setParameter(u"Customer"_s, m_header);
}

// The form works without a period, so both dates are ignored and a fixed mark stands in their
// place.
QString TFPrintKartuPiutang::periodText(const QDate &, const QDate &) const
{
    return u"--"_s;
}

// Writes out the rows as loaded, including the order last chosen in the grid.
void TFPrintKartuPiutang::exportCard()
{
    auto exporter = output::TZoralExport::CreateMemData(dmdData);
    exporter->Execute();
}

} // namespace wholesale
