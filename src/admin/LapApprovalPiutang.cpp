/*
 * Reports limit and overdue approvals tied to a recorded sale, beside the customer's present
 * limit, the receivable before and after, and the age of the oldest open sale. piutangFilters
 * describes the filters once: the constructor creates and places the controls from it, filter()
 * reads them and approvalPiutangStatement binds the values. openResults runs that statement into
 * QLap, which the workbook export reads. A double click passes the current row to an opener shared
 * by all these forms, which has to be registered through setCardOpener before it does anything.
 */
#include "admin/LapApprovalPiutang.h"

#include "admin/LapApproval.h"
#include "app/Dmodul.h"
#include "output/ReportFilter.h"
#include "output/ZoralExcel.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace admin {

// The names are aliases of the statement below, parted by the '#' that the exporter is given as
// its separator. An alias renamed there must be renamed here and in the grid's columns.
const QString kApprovalPiutangExcelFields =
    u"TglTurun#Jam#KodeCust#NamaCust#Sales#Divisi#Plafon#TOP#Masalah#Acc#UmurNotaTertua#HutangSebelumApprove#"
    u"HutangSetelahApprove#KekuranganPlafon#SisaPlafonSebelumApprove#Keterangan"_s;

namespace {

TfLapApprovalPiutang::CardOpener &cardOpener()
{
    // Empty until setCardOpener is called; being local to the function, it is ready even if it is
    // set during static initialisation.
    static TfLapApprovalPiutang::CardOpener opener;
    return opener;
}

// The filters of the report; the kind is the lookup's key, terms and limit
// are the outer statement's.
const output::ReportFilter<TfLapApprovalPiutang, ApprovalPiutangFilter> &piutangFilters()
{
    using W = TfLapApprovalPiutang;
    using F = ApprovalPiutangFilter;
    // The prefix a. is needed because these conditions land in the innermost SELECT, where
    // tr_approval is joined with other tables. The period, the kind, the terms and the limit have
    // no where() and are handled in approvalPiutangStatement.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tglStart, &F::tglEnd)
            .lookup(u"Tipe"_s, u"cbTipe"_s, &W::cbTipe, &F::tipe, 14)
            .text(u"Admin Jual"_s, u"edKasir"_s, 10, &W::edKasir, &F::kasir)
            .where(u"a.UserIDKasir"_s, u"Kasir"_s)
            .trimmed()
            .text(u"ACC"_s, u"edAdmin"_s, 10, &W::edAdmin, &F::admin)
            .where(u"a.UserIDAdmin"_s, u"Admin"_s)
            .trimmed()
            .text(u"Customer"_s, u"edCustomer"_s, 20, &W::edCustomer, &F::kodeCust)
            .where(u"a.KodeCust"_s, u"KodeCust"_s)
            .trimmed()
            .grouped(u"Top >="_s, u"edTop"_s, 6, &W::edTop, &F::top)
            .grouped(u"Plafon >="_s, u"edPlafon"_s, 16, &W::edPlafon, &F::plafon);
    return d;
}

} // namespace

// Replaces the opener for every instance of the form; an empty one switches the double click off.
void TfLapApprovalPiutang::setCardOpener(CardOpener opener)
{
    cardOpener() = std::move(opener);
}

TfLapApprovalPiutang::TfLapApprovalPiutang(QWidget *parent)
    : ApprovalReportForm(parent, u"fLapApprovalPiutang"_s, u"Laporan Approval Piutang"_s)
{
    piutangFilters().create(*this);
    // Only the two kinds that the statement's IN ('PL', 'JT') lets through.
    cbTipe->fill({{u"PL"_s, u"Plafon"_s}, {u"JT"_s, u"Jatuh Tempo"_s}}, true);
    edCustomer->setMaxLength(50);
    const QDate today = ui::Clock::today();
    // The period starts out as the whole current month: on 10 February of a common year it runs
    // from the 1st to the 28th.
    dtStart->setValue(QDate(today.year(), today.month(), 1));
    dtEnd->setValue(QDate(today.year(), today.month(), today.daysInMonth()));

    Grid = makeGrid(u"Grid"_s, {{u"TglTurun"_s, u"TglTurun"_s, 12, u"dd mmm yyyy"_s},
                                {u"Jam"_s, u"Jam"_s, 6},
                                {u"KodeCust"_s, u"KodeCust"_s, 10},
                                {u"NamaCust"_s, u"NamaCust"_s, 25},
                                {u"Sales"_s, u"Sales"_s, 8},
                                {u"Divisi"_s, u"Divisi"_s, 12},
                                {u"TOP"_s, u"TOP"_s, 5, u"#,##0"_s},
                                {u"Plafon"_s, u"Plafon"_s, 14, u"#,##0"_s},
                                {u"Masalah"_s, u"Masalah"_s, 11},
                                {u"Acc"_s, u"Acc"_s, 8},
                                {u"UmurNotaTertua"_s, u"Umur Nota / Tertua"_s, 9, u"#,##0"_s},
                                {u"HutangSebelumApprove"_s, u"Hutang / Sebelum Approve"_s, 14, u"#,##0"_s},
                                {u"HutangSetelahApprove"_s, u"Hutang / Setelah Approve"_s, 14, u"#,##0"_s},
                                {u"KekuranganPlafon"_s, u"Kekurangan / Plafon"_s, 14, u"#,##0"_s},
                                {u"SisaPlafonSebelumApprove"_s, u"Sisa Plafon / Sebelum Approve"_s, 14, u"#,##0"_s},
                                {u"Keterangan"_s, u"Keterangan"_s, 30}});
    // A limit already short: white on red.
    Grid->setRowStyle([](const db::Dataset &data, int row) {
        // KekuranganPlafon is the limit less the receivable after approval. With a limit of 1,000
        // and a receivable of 1,200 it is -200 and the row is marked; at exactly 0 the limit is
        // used up but not exceeded, and the row stays plain. Without the column in the data no row
        // is marked.
        const int field = data.fieldIndex(u"KekuranganPlafon"_s);
        if (field < 0 || db::values::toFloat(data.cell(row, field)) >= 0)
            return ui::RowStyle{};
        return ui::RowStyle{QColor(Qt::red), QColor(Qt::white), QColor(Qt::white)};
    });
    connect(Grid, &ui::DbGrid::chosen, this, [this] { ui::runGuarded([this] { GridDblClick(); }); });

    // F8 prints the report of a fresh display; a right click writes its
    // columns to a workbook.
    Report print;
    // withPeriod is off because the layout writes the period itself, from the dates that
    // fillReportData passes.
    print.layout = u"LapApprovalPiutang"_s;
    print.programReportFolder = true;
    print.displayOnPrint = true;
    print.withPeriod = false;
    // Runs when the export is asked for and takes the rows QLap holds at that moment.
    print.exporter = [this] {
        auto exporter = output::TZoralExcel::CreateFields(QLap, u'#', kApprovalPiutangExcelFields);
        exporter->ShowFinishedMessage = true;
        exporter->BandRows = true;
        exporter->AutoFitRows = true;
        exporter->ColourHeader = true;
        exporter->Execute();
    };
    btnPrint = addPrintButton(u"F8 - Print"_s, u"btnPrint"_s, addReport(print));

    ui::FieldGrid filters;
    piutangFilters().place(*this, filters);
    finishLayout(filters.layout(), {Grid});
}

ApprovalPiutangFilter TfLapApprovalPiutang::filter() const
{
    return piutangFilters().read(*this);
}

// Three SELECTs are nested because an alias cannot be used in the list or the WHERE of the SELECT
// that defines it: the inner one works out Plafon, the middle one subtracts from it, the outer one
// filters by it. With a limit of 1,000 and receivables of 900 before and 1,200 after, the middle
// one gives 100 and -200. cabangTable is put into the text, since a table name cannot be bound, so
// it must come from the program and never from user input.
output::ReportConditions approvalPiutangStatement(const ApprovalPiutangFilter &f, const QString &cabangTable,
                                                  const QDate &today)
{
    // These conditions are appended after arg() has filled in %1, so nothing in them is taken for
    // a placeholder. The %H and %i of DATE_FORMAT are left alone too, as arg() replaces only a %
    // followed by a digit.
    output::ReportConditions c = piutangFilters().conditions(f);
    // Without a kind both remain, through the IN list. UmurNotaTertua counts the days from the
    // customer's earliest sale with Sisa above 10 up to :Hari, so a sale 30 days back gives 30,
    // and it is null when there is no such sale. The left joins keep a request even when the
    // branch table has no matching row, and a missing limit counts as 0.
    if (!f.tipe.isEmpty())
        c.add(u"a.JenisTrans = :Tipe"_s, {{u"Tipe"_s, f.tipe}});
    // Of a split branch the limit and the receivable of the request's
    // division count (the first division's or the second's); of any other
    // branch the customer's whole limit and its receivable.
    c.sql =
        u"SELECT * FROM ("
        u"SELECT r.*, r.Plafon - IFNULL(r.HutangSebelumApprove, 0) AS SisaPlafonSebelumApprove, "
        u"r.Plafon - IFNULL(r.HutangSetelahApprove, 0) AS KekuranganPlafon FROM ("
        u"SELECT a.TglTurun, DATE_FORMAT(a.TglTurun, '%H:%i') AS Jam, a.KodeCust, a.NamaCust, "
        u"(SELECT j.KodeSales FROM tr_jual_m j WHERE j.NoJual = a.NoTransaksi LIMIT 1) AS Sales, "
        u"a.Divisi, "
        u"IFNULL(CASE WHEN p.PecahDivisi = 'Tidak' THEN c.CreditLimit WHEN d.UrutDivisi = 1 THEN c.CreditLimitDivisi1 "
        u"ELSE c.CreditLimitDivisi2 END, 0) AS Plafon, "
        u"CASE WHEN p.PecahDivisi = 'Tidak' THEN c.PiutangGalvalum WHEN d.UrutDivisi = 1 THEN c.PiutangDivisi1 "
        u"ELSE c.PiutangDivisi2 END AS UtangSekarang, "
        u"c.MJatuhTempo AS TOP, IF(a.JenisTrans = 'PL', 'Plafon', 'Jatuh Tempo') AS Masalah, a.UserIDAdmin AS Acc, "
        u"(SELECT DATEDIFF(:Hari, MIN(o.TglJual)) FROM tr_jual_m o WHERE o.KodeCust = a.KodeCust AND o.Sisa > 10) "
        u"AS UmurNotaTertua, "
        u"a.PiutangSebelum AS HutangSebelumApprove, a.PiutangSesudah AS HutangSetelahApprove, "
        u"a.KeteranganApprove AS Keterangan, a.UID "
        u"FROM tr_approval a "
        u"JOIN tm_customer c ON c.KodeCust = a.KodeCust "
        u"LEFT JOIN (SELECT (SELECT PecahDivisi FROM %1 WHERE DatabaseName = DATABASE() LIMIT 1) AS PecahDivisi) p "
        u"ON TRUE "
        u"LEFT JOIN %1 d ON d.Cabang = a.Divisi "
        u"WHERE a.JenisTrans IN ('PL', 'JT') AND IFNULL(a.NoTransaksi, '') <> '' "
        u"AND EXISTS (SELECT 1 FROM tr_jual_m e WHERE e.NoJual = a.NoTransaksi) "
        u"AND DATE(a.TglTurun) BETWEEN :TglStart AND :TglEnd"_s.arg(cabangTable)
        + c.sql + u") r) q WHERE q.TOP >= :Top AND q.Plafon >= :Plafon ORDER BY q.TglTurun, q.UID"_s;
    // The statement compares DATE(a.TglTurun), without the time, so a decision at 16:30 on the
    // last day still belongs to the period.
    c.values.insert(u"TglStart"_s, f.tglStart);
    c.values.insert(u"TglEnd"_s, f.tglEnd);
    // The outer WHERE names :Top and :Plafon in every case, so both are bound even when the user
    // sets no minimum.
    c.values.insert(u"Top"_s, f.top);
    c.values.insert(u"Plafon"_s, f.plafon);
    c.values.insert(u"Hari"_s, today);
    return c;
}

void TfLapApprovalPiutang::openResults()
{
    // Filters, branch table and date are taken anew on each call, so the ages are right for the
    // day of the display.
    const output::ReportConditions statement =
        approvalPiutangStatement(filter(), app::Dmodul->sharedTable(u"tm_cabang"_s), ui::Clock::today());
    statement.reopen(QLap);
}

// The heading is the company's name and the period's dates; the layout
// writes them itself.
void TfLapApprovalPiutang::fillReportData(int report, report::Data &data) const
{
    // The base class fills in its own data first; the two dates are added to it.
    GridReport::fillReportData(report, data);
    data.setParameter(u"TglStart"_s, shownFrom());
    data.setParameter(u"TglEnd"_s, shownTo());
}

void TfLapApprovalPiutang::GridDblClick()
{
    // Does nothing without a registered opener, on an empty result or with no current row. The
    // opener gets code, division and name, in that order.
    if (!cardOpener() || QLap.isEmpty() || QLap.recNo() < 0)
        return;
    cardOpener()(QLap.field(u"KodeCust"_s).asString(), QLap.field(u"Divisi"_s).asString(),
                 QLap.field(u"NamaCust"_s).asString());
}

} // namespace admin
