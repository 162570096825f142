/*
 * Shows what is owed to one supplier as a card: an opening row, then each purchase, return,
 * payment and cancellation with its running balance. The kinds of movement are a table of SQL
 * fragments that rowsOf joins into one UNION, used twice: for the rows from the start date on and
 * for the sum of those before it. A display or a click on a column title runs the statement again
 * through fill, which copies the rows and their balance into dmdData. Grid, print and export read
 * dmdData, so they agree on rows and order.
 */
#include "purchasing/KartuHutang.h"

#include "app/Dmodul.h"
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

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

const QString kLayout = u"LapKartuHutang"_s;

// The supplier, typed in capitals; "...", F1 and the name beside it are the
// form's, which checks the code.
const output::ReportFilter<TFPrintKartuHutang, PayablesCardFilter> &cardFilters()
{
    using W = TFPrintKartuHutang;
    using F = PayablesCardFilter;
    // Built once and shared. The member pointers given to `with` are looked up in the form passed
    // in, so the button and the name label must exist before the filter is placed.
    static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
                                                    .text(u"Supplier"_s, u"dbKodeSupp"_s, 11, &W::dbKodeSupp, &F::kodeSupp)
                                                    .capitals()
                                                    .trimmed()
                                                    .with(&W::btnKodeSupp)
                                                    .with(&W::lNamaSupplier);
    return d;
}


// One kind of card row: its sort code and text, the rows it reads, its date,
// and which side its amount goes to.
struct Kind {
    // `urut` orders the rows of one day as text: AD (purchase) comes before BK (return), F1K
    // (settled document), F3D to F6D (means) and FX1D (cancelled payment).
    const char *urut, *kode;
    // It must end inside a WHERE, since rowsOf and `cancelled` append their conditions with AND.
    QString from;    // FROM ... WHERE ... (the supplier bound as :KodeSupp)
    QString tanggal; // its date column
    QString amount;  // A of its source row
    // True puts the amount in Debet, which raises what is owed; false puts it in Kredit, which
    // lowers it.
    bool debet;
    QString noBukti, ref;
};

// Amount in local currency. A missing or zero rate counts as 1: 100 at 15,000 gives 1,500,000, and
// 100 at rate 0 stays 100 instead of vanishing from the balance.
QString atRate(const QString &alias)
{
    return u"IFNULL(%1.Nilai, 0) * IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s.arg(alias);
}

// Six kinds are listed directly and four means add two each, fourteen in all. A cancellation does
// not remove the original row; it adds one on the other side at its own date. A payment of 500 on
// the 3rd, cancelled on the 10th, shows Kredit 500 and then Debet 500, so the balance between
// those days stays as it was.
std::vector<Kind> kinds()
{
    const QString purchases = u"FROM tr_beli_m b WHERE b.KodeSupp = :KodeSupp"_s;
    const QString returns = u"FROM tr_retbeli_m r WHERE r.KodeSupp = :KodeSupp"_s;
    // One row per settled document: a payment that settles two purchases gives two rows with the
    // same NoBukti and different Ref.
    const QString settled = u"FROM tr_bayarbeli_m p JOIN tr_scrbayarbeli s ON s.NoBayarB = p.NoBayarB"
                            " WHERE p.KodeSupp = :KodeSupp"_s;
    const auto means = [](const QString &code) {
        return u"FROM tr_bayarbeli_m p JOIN tr_bayarbeli_d d ON d.NoBayarB = p.NoBayarB"
               " WHERE p.KodeSupp = :KodeSupp AND d.KodeByr = '%1'"_s.arg(code);
    };
    // Cancelled: a cancellation date after the empty one (1899-12-30), as
    // stk_IsBatal says, written inline so that no function runs per row.
    const auto cancelled = [](const QString &from, const QString &alias) {
        return from + u" AND %1.TglBatal > '1900-01-01'"_s.arg(alias);
    };
    const QString purchase = u"CONCAT(b.TransBeli, '-', b.NoBeli)"_s;
    const QString ret = u"CONCAT(r.TransRetB, '-', r.NoRetB)"_s;
    const QString line = u"CONCAT(s.TransBeli, '-', s.NoBeli)"_s;
    const QString bukti = u"d.NoBukti"_s;
    const QString traded = u"CONCAT(d.Trans, '-', d.NoBukti)"_s;
    std::vector<Kind> k{
        // What the purchase left owing: less what was paid in cash at the
        // purchase, as the supplier balance counts it.
        {"AD", "BELI", purchases, u"b.TglBeli"_s,
         u"(IFNULL(b.Nilai, 0) - IFNULL(b.BayarTunai, 0)) * IF(IFNULL(b.ExRate, 0) = 0, 1, b.ExRate)"_s, true,
         u"b.NoSJ"_s, purchase},
        {"AXK", "BATAL BELI", cancelled(purchases, u"b"_s), u"b.TglBatal"_s, atRate(u"b"_s), false, u"b.NoSJ"_s,
         purchase},
        {"BK", "RETBELI", returns, u"r.TglRetB"_s, atRate(u"r"_s), false, ret, u"CONCAT('BT-', r.NoBeli)"_s},
        {"BXD", "BATAL RETBELI", cancelled(returns, u"r"_s), u"r.TglBatal"_s, atRate(u"r"_s), true, ret,
         u"CONCAT(r.TransBeli, '-', r.NoBeli)"_s},
        {"F1K", "BAYARBELI", settled, u"p.TglBayarB"_s, atRate(u"s"_s), false, u"p.NoBayarB"_s, line},
        {"FX1D", "BATAL BAYARBELI", cancelled(settled, u"p"_s), u"p.TglBatal"_s, atRate(u"s"_s), true,
         u"p.NoBayarB"_s, line},
    };
    // The settled rows already credit the full payment, so a part paid with a return must be
    // debited back, because the return was credited on its own date. With a purchase of 1,000, a
    // return of 200 and a payment settling 1,000 by 800 cash and the return, the balance runs
    // 1,000, 800, -200 and, with the 200 debited, 0. Other payment codes, cash for one, get no row
    // here.
    const struct {
        const char *urut, *cancelUrut, *kode, *cancelKode, *code;
        bool traded;
    } meansKinds[] = {
        {"F3D", "FX3K", "DGN CN", "BATAL DGN CN", "CRNota", false},
        {"F4D", "FX4K", "DGN DN", "BATAL DGN DN", "DBNota", false},
        {"F5D", "FX5K", "DGN RETB", "BATAL DGN RETB", "Retur", true},
        {"F6D", "FX6K", "DGN TITIP", "BATAL DGN TITIP", "Titipan", true},
    };
    for (const auto &m : meansKinds) {
        const QString from = means(QString::fromLatin1(m.code));
        const QString ref = m.traded ? traded : bukti;
        k.push_back({m.urut, m.kode, from, u"p.TglBayarB"_s, atRate(u"d"_s), true, u"p.NoBayarB"_s, ref});
        // The cancellation reverses the side of the row above and takes the payment's cancellation
        // date, as the means rows have none of their own here.
        k.push_back({m.cancelUrut, m.cancelKode, cancelled(from, u"p"_s), u"p.TglBatal"_s, atRate(u"d"_s), false,
                     u"p.NoBayarB"_s, ref});
    }
    return k;
}

// The kinds' rows (Urut, Kode, Tanggal, Debet, Kredit, NoBukti, Ref) whose
// date meets `when` ("%1 >= :TglAwal").
QString rowsOf(const QString &when)
{
    QStringList parts;
    // All values are filled in by one arg call, so the SQL put in for one marker is not searched
    // for others. The condition takes the kind's own date column: for purchases "%1 >= :TglAwal"
    // becomes "b.TglBeli >= :TglAwal".
    for (const Kind &k : kinds())
        parts << u"SELECT '%1' AS Urut, '%2' AS Kode, %3 AS Tanggal, %4 AS Debet, %5 AS Kredit, %6 AS NoBukti,"
                 " %7 AS Ref "_s.arg(QString::fromLatin1(k.urut), QString::fromLatin1(k.kode), k.tanggal,
                                     k.debet ? k.amount : u"0"_s, k.debet ? u"0"_s : k.amount, k.noBukti, k.ref)
                     + k.from + u" AND "_s + when.arg(k.tanggal);
    return parts.join(u" UNION ALL "_s);
}

} // namespace

// The two halves split at `start` without overlap, >= against <, so no dated movement is counted
// twice or lost.
output::ReportConditions payablesCardStatement(const QString &kodeSupp, const QString &orderBy, const QDate &start)
{
    output::ReportConditions c;
    // UNION ALL matches columns by position, so the opening row must keep the order of rowsOf with
    // Saldo last. Its SUM has no GROUP BY and so returns one row even with nothing before the
    // start, with IFNULL making it 0. Dated a day before the start, it comes first in date order.
    const QString rows = u"SELECT k.*, 0 AS Saldo FROM ("_s + rowsOf(u"%1 >= :TglAwal"_s)
        + u") k UNION ALL SELECT 'AX', 'SALDO AWAL', :TglAwal - INTERVAL 1 DAY, 0, 0, '', '',"
          " IFNULL(SUM(o.Debet - o.Kredit), 0) FROM ("_s
        + rowsOf(u"%1 < :TglAwal"_s) + u") o"_s;
    // By day first and then by kind, so a purchase precedes a payment of the same day even if the
    // payment has an earlier time. The further columns settle ties, because the running balance
    // depends on the row order.
    const QString dayOrder = u"DATE(y.Tanggal), y.Urut, y.NoBukti, y.Ref, y.Tanggal, y.Debet, y.Kredit"_s;
    // A chosen column goes in front and the day order still decides between equal values. orderBy
    // becomes part of the SQL, so callers pass a quoted column name with its direction.
    c.sql = trade::orderedCard(rows, orderBy.isEmpty() ? dayOrder : u"y."_s + orderBy + u", "_s + dayOrder,
                               u"y.Tgl AS Tanggal, y.Kode, y.Ref, y.NoBukti, y.D AS Debet, y.K AS Kredit,"
                               " y.S0 AS Saldo, y.Urut"_s,
                               u"CAST(x.Tanggal AS DATETIME) AS Tgl"_s);
    c.values = {{u"KodeSupp"_s, kodeSupp}, {u"TglAwal"_s, start}};
    return c;
}

// The balance is run after the open, on the rows as they came: from an opening Saldo of 1,000, a
// Debet of 500 and a Kredit of 300 show 1,500 and 1,200.
void openPayablesCard(db::Query &card, const QString &kodeSupp, const QString &orderBy)
{
    const output::ReportConditions s = payablesCardStatement(kodeSupp, orderBy);
    card.setSql(s.sql);
    s.bindTo(card);
    card.open();
    trade::runBalance(card, u"Debet"_s, u"Kredit"_s, u"Saldo"_s);
}

TFPrintKartuHutang::TFPrintKartuHutang(QWidget *parent)
    : output::ReportDialog(parent, u"FPrintKartuHutang"_s, u"Laporan Kartu Hutang"_s, output::PeriodRule::Open)
{
    withoutPeriod();

    // The same eight names that the statement selects. Urut is kept although the grid has no
    // column for it.
    dmdData.addField(u"Tanggal"_s, db::FieldType::DateTime);
    for (const QString &f : {u"Kode"_s, u"Ref"_s, u"NoBukti"_s})
        dmdData.addField(f, db::FieldType::String);
    for (const QString &f : {u"Debet"_s, u"Kredit"_s, u"Saldo"_s})
        dmdData.addField(f, db::FieldType::Currency);
    dmdData.addField(u"Urut"_s, db::FieldType::String);

    cardFilters().create(*this);
    dbKodeSupp->setMaxLength(10);
    // Made before the filter is placed below, which puts both beside the code box.
    btnKodeSupp = ui::button(this, u"..."_s, u"btnKodeSupp"_s, [this] { pickSupplier(); });
    lNamaSupplier = ui::make<QLabel>(this, u"lNamaSupplier"_s);

    btnKeluar = keluarButtons();
    // F8 prints what the card holds (its callers fill it before showing
    // it) on the built-in layout; a right click exports it.
    KeepHeader = true;
    Report print;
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
        {u"Ref"_s, u"No. Referensi"_s, 16},
        {u"NoBukti"_s, u"No Nota"_s, 18},
        {u"Debet"_s, u"Debet"_s, 14, u"#,##0"_s},
        {u"Kredit"_s, u"Kredit"_s, 14, u"#,##0"_s},
        {u"Saldo"_s, u"Saldo"_s, 14, u"#,##0"_s},
    });
    // Sorting goes back to the server instead of reordering the rows held, since each Saldo is
    // only right for the order it was run in.
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { sortBy(field); }); });
    Grid->setTitleSorting(true);

    ui::FieldGrid filters;
    cardFilters().place(*this, filters);
    finishLayout(filters.layout(), {Grid});
    keys().bind(Qt::Key_F1, [this] { pickSupplier(); }, dbKodeSupp);
    keys().onEnter(dbKodeSupp, [this] { EditKodeSupp(); });
    dbKodeSupp->setFocus(Qt::OtherFocusReason); // the hidden period boxes and the buttons come first
}

TFPrintKartuHutang::~TFPrintKartuHutang()
{
    // The grid lets go of the rows while both still exist.
    Grid->setDataset(nullptr);
}

// The code must be in its box before btnDisplayClick, which reads it from there. The card lives on
// the stack, so the call returns only when the user closes it.
void TFPrintKartuHutang::showFor(QWidget *parent, const QString &kodeSupp, const QString &namaSupp)
{
    TFPrintKartuHutang card(parent);
    card.dbKodeSupp->setText(kodeSupp);
    if (!namaSupp.isEmpty())
        card.lNamaSupplier->setText(namaSupp);
    card.btnDisplayClick();
    card.dbKodeSupp->setEnabled(false);
    card.showModal();
}

void TFPrintKartuHutang::EditKodeSupp()
{
    masterdata::lookUpSupplier(dbKodeSupp, lNamaSupplier);
    dbKodeSupp->setFocus(Qt::OtherFocusReason);
}

// A picked code takes the same path as a typed one; without a pick the box and the name stay as
// they were.
void TFPrintKartuHutang::pickSupplier()
{
    if (masterdata::pickSupplierInto(this, dbKodeSupp, lNamaSupplier))
        EditKodeSupp();
}

PayablesCardFilter TFPrintKartuHutang::filter() const
{
    return cardFilters().read(*this);
}

void TFPrintKartuHutang::fill(const QString &orderBy)
{
    db::Query q(app::Dmodul->dbMydac);
    openPayablesCard(q, filter().kodeSupp, orderBy); // a failing statement keeps the rows shown
    // The rows are copied, so the query can go out of scope while the card stays on screen.
    dmdData.loadFrom(q);
}

void TFPrintKartuHutang::openResults()
{
    const QString code = filter().kodeSupp;
    // Refused before the header or the rows are touched, so an empty code leaves the card as it
    // was.
    if (code.isEmpty()) {
        ui::Dialogs::warning(u"Kode Supplier harus diisi"_s);
        dbKodeSupp->setFocus(Qt::OtherFocusReason);
        refuseResults();
        return;
    }
    db::Query name(app::Dmodul->dbMydac, u"SELECT NamaSupp FROM tm_supplier WHERE KodeSupp = :Kode"_s);
    name.bind(u"Kode"_s, code);
    name.open();
    // Kept for the print, where it is the Supplier parameter.
    m_header = code + u" - "_s + name.field(u"NamaSupp"_s).asString();
    fill({});
    m_sortField = u"NoBukti"_s;
    m_sortDescending = false;
}

void TFPrintKartuHutang::sortBy(const QString &field)
{
    // The field name ends up in the ORDER BY, so only columns that the statement returns are let
    // through, whatever their case.
    static const QStringList queried{u"Tanggal"_s, u"Kode"_s, u"Ref"_s, u"NoBukti"_s, u"Debet"_s, u"Kredit"_s,
                                     u"Saldo"_s, u"Urut"_s};
    if (filter().kodeSupp.isEmpty() || !queried.contains(field, Qt::CaseInsensitive))
        return;
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0)
        m_sortDescending = !m_sortDescending;
    m_sortField = field;
    fill(db::quoteIdentifier(field) + (m_sortDescending ? u" DESC"_s : u" ASC"_s));
    // Set after the reload, so a failing statement does not change the mark in the title.
    Grid->setSortState(field, m_sortDescending);
}

void TFPrintKartuHutang::btnCetakClick()
{
    printReport(0);
}

void TFPrintKartuHutang::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, dmdData);
    data.setParameter(u"Supplier"_s, m_header);
}

// The card has no period boxes, so the dates passed in are ignored.
QString TFPrintKartuHutang::periodText(const QDate &, const QDate &) const
{
    return u"--"_s;
}

// Exports the rows held in memory, in the order and with the balance last shown, without asking
// the server again.
void TFPrintKartuHutang::exportCard()
{
    auto exporter = output::TZoralExport::CreateMemData(dmdData);
    exporter->Execute();
}

} // namespace purchasing
