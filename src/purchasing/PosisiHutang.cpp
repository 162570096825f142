/*
 * Shows what is owed to each supplier, in two forms. The stored form hands a description of the
 * supplier table and its Hutang column to a shared form and does little else. The period form
 * counts the balances from purchases, returns and payments: its filters are read into a
 * PayablesPeriodFilter, payablesPeriodStatement turns that into SQL with named values, and
 * openList reads the result into QList, which feeds both the grid and the printed report. In both
 * forms a row leads to the payables card of its supplier.
 */
#include "purchasing/PosisiHutang.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "purchasing/KartuHutang.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// Built once on first use and returned by reference, so the description outlives every form made
// from it. The entries are positional: a new one has to stand where StoredPositionSide declares
// it. The last entry opens the payables card for the code and name it is given.
const trade::StoredPositionSide &supplierStoredPosition()
{
    static const trade::StoredPositionSide side{
        {u"tm_supplier"_s, u"KodeSupp"_s, u"Hutang"_s},
        u"FPrintPosisiHutang"_s,
        u"Laporan Posisi Hutang"_s,
        u"Supplier"_s,
        u"dbKodeSupp"_s,
        u"lNamaSupplier"_s,
        u"NamaSupp"_s,
        u"Saldo Akhir Hutang"_s,
        u"edHutang1"_s,
        u"edHutang2"_s,
        u"Hutang"_s,
        u"F8 - &Hutang"_s,
        u"btnHutang"_s,
        800,
        u"LapPosisiHutang"_s,
        {
            ui::Column(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
            ui::Column(u"NamaSupp"_s, u"Nama"_s, 30).grouped(u"Supplier"_s),
            ui::Column(u"Alamat"_s, u"Alamat"_s, 30).grouped(u"Supplier"_s),
            ui::Column(u"Kota"_s, u"Kota"_s, 15).grouped(u"Supplier"_s),
            {u"Hutang"_s, u"Hutang"_s, 16, u"#,##0"_s},
            {u"Keterangan"_s, u"Keterangan"_s, 30},
        },
        masterdata::supplierNamedPick(),
        [](QWidget *parent, const QString &code, const QString &name) { TFPrintKartuHutang::showFor(parent, code, name); },
    };
    return side;
}

} // namespace

output::ReportConditions payablesPeriodStatement(const PayablesPeriodFilter &f, const QString &orderBy)
{
    output::ReportConditions c;
    // Batas is the day after the end date, and documents are compared with < Batas. For a period
    // ending 31 March it is 1 April, so a document stamped 31 March 15:00 still counts, which a <=
    // on the plain end date would miss.
    c.values = {{u"TglAwal"_s, f.from}, {u"TglAkhir"_s, f.to}, {u"Batas"_s, f.to.addDays(1)},
                {u"KodeSupp"_s, f.kodeSupp.trimmed()}};
    // Each amount once, signed, `Awal` when it lies before the period; the
    // same kinds before and in the period, as the supplier balance counts.
    const QString supplier = u" AND IFNULL(%1.KodeSupp, '') <> '' AND (:KodeSupp = '' OR %1.KodeSupp = :KodeSupp)"_s;
    // Both %1 marks stay open in this text and in the supplier text above; each part of the union
    // fills them with its own table alias. An empty :KodeSupp lets all suppliers through, while
    // documents without a supplier code are dropped.
    const QString cancelled = db::cancelledSql(u"%1.TglBatal"_s) + u" AND %1.TglBatal < :Batas"_s;
    // Each kind summed per supplier and side of the period first, so that the
    // union holds a few rows per supplier rather than one per document.
    const auto part = [](const QString &alias, const QString &awal, const QString &jenis, const QString &nilai,
                         const QString &from) {
        // GROUP BY 1, 2 means the supplier code and the Awal flag, so a part yields at most two
        // rows per supplier: one for before the period and one for within it. Those two must
        // remain the first columns. The from text is appended after arg has run, so it must arrive
        // with its alias already filled in.
        return u"SELECT %1.KodeSupp, %2 AS Awal, '%3' AS Jenis, SUM(%4) AS Nilai "_s.arg(alias, awal, jenis, nilai)
            + from + u" GROUP BY 1, 2"_s;
    };
    // Positive amounts raise the payable and negative ones lower it. A purchase counts from its
    // own date less the cash paid at once, and a cancellation is a separate entry on the
    // cancelling date, so a purchase of February cancelled in March still stands in a February
    // balance. Payments take their amounts from tr_scrbayarbeli; the listed kinds in
    // tr_bayarbeli_d are added back under D. UNION ALL is needed because a plain UNION would merge
    // equal rows and lose amounts.
    const QString documents =
        part(u"b"_s, u"b.TglBeli < :TglAwal"_s, u"B"_s, u"IFNULL(b.Nilai, 0) - IFNULL(b.BayarTunai, 0)"_s,
             u"FROM tr_beli_m b WHERE b.TglBeli < :Batas"_s + supplier.arg(u"b"_s))
        + u" UNION ALL "_s
        + part(u"b"_s, u"b.TglBatal < :TglAwal"_s, u"X"_s, u"-IFNULL(b.Nilai, 0)"_s,
               u"FROM tr_beli_m b WHERE "_s + cancelled.arg(u"b"_s) + supplier.arg(u"b"_s))
        + u" UNION ALL "_s
        + part(u"r"_s, u"r.TglRetB < :TglAwal"_s, u"R"_s, u"-IFNULL(r.Nilai, 0)"_s,
               u"FROM tr_retbeli_m r WHERE r.TglRetB < :Batas"_s + supplier.arg(u"r"_s))
        + u" UNION ALL "_s
        + part(u"p"_s, u"p.TglBayarB < :TglAwal"_s, u"P"_s, u"-IFNULL(s.Nilai, 0)"_s,
               u"FROM tr_bayarbeli_m p JOIN tr_scrbayarbeli s ON s.NoBayarB = p.NoBayarB WHERE p.TglBayarB < :Batas"_s
                   + supplier.arg(u"p"_s))
        + u" UNION ALL "_s
        + part(u"p"_s, u"p.TglBayarB < :TglAwal"_s, u"D"_s, u"IFNULL(d.Nilai, 0)"_s,
               u"FROM tr_bayarbeli_m p JOIN tr_bayarbeli_d d ON d.NoBayarB = p.NoBayarB"
               " WHERE d.KodeByr IN ('CRNota', 'DBNota', 'Retur', 'Titipan') AND p.TglBayarB < :Batas"_s
                   + supplier.arg(u"p"_s))
        + u" UNION ALL "_s
        + part(u"p"_s, u"p.TglBatal < :TglAwal"_s, u"X"_s, u"-IFNULL(d.Nilai, 0)"_s,
               u"FROM tr_bayarbeli_m p JOIN tr_bayarbeli_d d ON d.NoBayarB = p.NoBayarB WHERE d.KodeByr = 'Titipan'"
               " AND "_s + cancelled.arg(u"p"_s) + supplier.arg(u"p"_s));
    // Kinds D and X have no column of their own and show only in the opening and closing balances.
    // With an opening balance of 100, purchases 50, returns 10, payments 30 and a D amount of 5 in
    // the period, the closing balance is 115, although the visible columns add up to 110. Returns
    // and payments are negative in the union; ABS shows them as positive figures.
    const QString grouped =
        u"SELECT u.KodeSupp, SUM(IF(u.Awal, u.Nilai, 0)) AS SaldoAwal,"
        " SUM(IF(NOT u.Awal AND u.Jenis = 'B', u.Nilai, 0)) AS Pembelian,"
        " ABS(SUM(IF(NOT u.Awal AND u.Jenis = 'R', u.Nilai, 0))) AS ReturBeli,"
        " ABS(SUM(IF(NOT u.Awal AND u.Jenis = 'P', u.Nilai, 0))) AS BayarBeli, SUM(u.Nilai) AS SaldoAkhir FROM ("_s
        + documents + u") u GROUP BY u.KodeSupp"_s;
    // Collected apart from c because these conditions apply to the finished row x, after the sums
    // exist. A supplier whose Aktif is NULL or empty counts as active, and so does one no longer
    // in tm_supplier, since the left join gives it NULL.
    output::ReportConditions outer;
    trade::balanceCondition(outer, f.sign, f.saldo1, f.saldo2, u"x.SaldoAkhir"_s);
    if (f.aktif)
        outer.add(u"IFNULL(NULLIF(x.Aktif, ''), 'Y') = 'Y'"_s);
    // The extra SELECT around the join makes SaldoAkhir and Aktif usable as plain columns in
    // WHERE, and WHERE TRUE lets the outer conditions follow even when there are none. The two
    // dates travel in each row for the report. The orderBy text goes in as SQL, not as a bound
    // value, so it must name columns of x and never come from typed input.
    c.sql = u"SELECT x.* FROM (SELECT g.KodeSupp, s.NamaSupp, s.Alamat, s.Kota, s.Aktif, g.SaldoAwal, g.Pembelian,"
            " g.ReturBeli, g.BayarBeli, g.SaldoAkhir, :TglAwal AS TglAwal, :TglAkhir AS TglAkhir FROM ("_s
        + grouped + u") g LEFT JOIN tm_supplier s ON s.KodeSupp = g.KodeSupp) x WHERE TRUE"_s + outer.sql
        + u" ORDER BY "_s + orderBy;
    // The outer conditions may carry placeholders of their own; their values join the others so
    // that one bindTo serves the whole statement.
    for (auto it = outer.values.cbegin(); it != outer.values.cend(); ++it)
        c.values.insert(it.key(), it.value());
    return c;
}

// --- the stored balances ------------------------------------------------------

TFPrintPosisiHutang::TFPrintPosisiHutang(QWidget *parent)
    : trade::StoredPositionForm(supplierStoredPosition(), parent), dbKodeSupp(dbKode), lNamaSupplier(lNama),
      edHutang1(edSaldo1), edHutang2(edSaldo2), btnHutang(btnPrint)
{
}

// --- the balances of a period -------------------------------------------------

namespace {

// The filters of the period's balances; the amount range and the sign are
// the statement's to read, the code is checked as it is entered.
const output::ReportFilter<TfPrintPosisiHutangPeriode, PayablesPeriodFilter> &periodFilters()
{
    using W = TfPrintPosisiHutangPeriode;
    using F = PayablesPeriodFilter;
    // One description drives create, place and read through member pointers. A new filter
    // therefore needs an entry here, a member in the form and one in PayablesPeriodFilter.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .text(u"Supplier"_s, u"dbKodeSupp"_s, 11, &W::dbKodeSupp, &F::kodeSupp)
            .with(&W::btnKodeSupp)
            .with(&W::lNamaSupplier)
            .amounts(u"Saldo Akhir Hutang"_s, u"edHutang"_s, 16, &W::edHutang1, &W::edHutang2, &F::saldo1,
                     &F::saldo2)
            .period(&F::from, &F::to)
            .check(u"Aktif"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif)
            .options(QString(), &F::sign, trade::signButtons<W, F>(u"Hutang"_s), trade::kNonZeroSign)
            .sameRow();
    return d;
}

} // namespace

TfPrintPosisiHutangPeriode::TfPrintPosisiHutangPeriode(QWidget *parent)
    : output::ReportForm(parent, u"fPrintPosisiHutangPeriode"_s, u"Laporan Posisi Hutang Periode"_s,
                         output::PeriodRule::Open)
{
    setOpenMaximized(true);
    // Creates the controls named in the description, among them cbAktif and dbKodeSupp, so it has
    // to run before they are used below. The button and the name label attached through with are
    // made by hand next, ahead of place.
    periodFilters().create(*this);
    btnKodeSupp = ui::button(this, u"..."_s, u"btnKodeSupp"_s, [this] { pickSupplier(); });
    lNamaSupplier = ui::make<QLabel>(this, u"lNamaSupplier"_s);
    cbAktif->setChecked(true);

    // The same "Template" row as the stored list; the list prints on its own
    // built-in layout (or Report/LapPosisiHutangPeriode.rtm).
    app::SetupTable(app::Dmodul->dbMydac).registerTemplate(800, u"LapPosisiHutang"_s, u"LapPosisiHutang.rtm"_s);
    output::ReportForm::Report print{0, {}, u"LapPosisiHutangPeriode"_s, &QList, true};
    print.programReportFolder = true;
    // The print and design buttons are both tied to this report number, so the report is added
    // first.
    const int report = addReport(print);
    btnHutang = addPrintButton(u"F8 - &Hutang"_s, u"btnHutang"_s, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QList);
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { titleClick(field); }); });
    Grid->setTitleSorting(true);
    connect(Grid, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDblClick(); }));
    Grid->setColumns({
        ui::Column(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
        ui::Column(u"NamaSupp"_s, u"Nama"_s, 30).grouped(u"Supplier"_s),
        ui::Column(u"Alamat"_s, u"Alamat"_s, 30).grouped(u"Supplier"_s),
        ui::Column(u"Kota"_s, u"Kota"_s, 15).grouped(u"Supplier"_s),
        {u"SaldoAwal"_s, u"SaldoAwal"_s, 15, u"#,##0"_s},
        {u"Pembelian"_s, u"Pembelian"_s, 15, u"#,##0"_s},
        {u"ReturBeli"_s, u"ReturBeli"_s, 15, u"#,##0"_s},
        {u"BayarBeli"_s, u"BayarBeli"_s, 15, u"#,##0"_s},
        {u"SaldoAkhir"_s, u"SaldoAkhir"_s, 15, u"#,##0"_s},
    });

    ui::FieldGrid filters;
    periodFilters().place(*this, filters);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {Grid});
    keys().bind(Qt::Key_F1, [this] { pickSupplier(); });
    keys().bind(Qt::Key_F2, [this] { pickSupplier(); });
    // An empty code means all suppliers, so Enter moves on without a lookup. A typed code must be
    // found before the focus leaves the field.
    keys().onEnter(dbKodeSupp, [this] {
        if (!dbKodeSupp->text().trimmed().isEmpty())
            CekKodeSupp();
        else
            keys().focusNext();
    });
}

TfPrintPosisiHutangPeriode::~TfPrintPosisiHutangPeriode()
{
    // Members are destroyed before QWidget deletes its child widgets. Without this the grid would
    // still point at QList after it is gone.
    Grid->setDataset(nullptr);
}

void TfPrintPosisiHutangPeriode::showEvent(QShowEvent *event)
{
    output::ReportForm::showEvent(event);
    // The defaults are set on the first show only; showing the form again keeps the dates and the
    // sort order the user left.
    if (m_prepared)
        return;
    m_prepared = true;
    m_sort = trade::PositionSort{u"KodeSupp"_s};
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    dbKodeSupp->setFocus(Qt::OtherFocusReason);
}

PayablesPeriodFilter TfPrintPosisiHutangPeriode::filter() const
{
    return periodFilters().read(*this);
}

void TfPrintPosisiHutangPeriode::openResults()
{
    // Both dates are needed for the comparisons in the statement. With one missing, the message is
    // shown and the list on screen stays as it is.
    if (!dtAwal->value().isValid() || !dtAkhir->value().isValid()) {
        ui::Dialogs::information(u"Periode harus diisi!"_s);
        return;
    }
    openList();
}

void TfPrintPosisiHutangPeriode::openList()
{
    // A year of documents: read under a progress dialog that can stop it.
    const output::ReportConditions s = payablesPeriodStatement(filter(), m_sort.open());
    db::Query statement(app::Dmodul->dbMydac, s.sql);
    s.bindTo(statement);
    readResults(statement, QList);
}

void TfPrintPosisiHutangPeriode::closeResults()
{
    QList.clearFields();
}

void TfPrintPosisiHutangPeriode::titleClick(const QString &field)
{
    // Before a list has been opened, a click on a title does nothing. Afterwards the new order is
    // applied by running the statement again, with the filters as they stand at that moment.
    if (!QList.isActive())
        return;
    m_sort.click(field);
    openList();
}

void TfPrintPosisiHutangPeriode::GridDblClick()
{
    // Without an open list, a row in it and a current record there is no supplier to show a card
    // for.
    if (!QList.isActive() || QList.isEmpty() || QList.recNo() < 0)
        return;
    TFPrintKartuHutang::showFor(this, QList.field(u"KodeSupp"_s).asString(), QList.field(u"NamaSupp"_s).asString());
}

void TfPrintPosisiHutangPeriode::CekKodeSupp()
{
    if (masterdata::lookUpSupplier(dbKodeSupp, lNamaSupplier))
        keys().focusNext();
}

void TfPrintPosisiHutangPeriode::pickSupplier()
{
    // A picked code goes through the same check as a typed one, which fills in the name and moves
    // the focus on; a cancelled pick changes nothing.
    if (masterdata::pickSupplierInto(this, dbKodeSupp, lNamaSupplier))
        CekKodeSupp();
}

void TfPrintPosisiHutangPeriode::fillReportData(int, report::Data &data) const
{
    // Report layouts refer to the list by this pipeline name.
    data.setPipeline(u"main"_s, QList);
}

QString TfPrintPosisiHutangPeriode::periodText(const QDate &, const QDate &to) const
{
    // The heading states the end date only, the day the closing balances stand for.
    return u"Per Tanggal "_s + report::formatValue(to, u"dd mmmm yyyy"_s);
}

} // namespace purchasing
