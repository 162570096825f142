/*
 * Reports unpaid purchases at a cut-off date, each balance sorted by days overdue into one of six
 * columns. The five bounds come from the settings and feed both the SQL conditions and the column
 * headings, so the two have to be built from the same array. The form reads them once, on its
 * first show, then builds the statement from them for each cut-off, sorts the rows on the client
 * after reading and passes the headings to the printed report.
 */
#include "purchasing/UmurHutang.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Layout.h"
#include "trade/UmurPiutangData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// The suppliers' side: the purchase less what was paid at the purchase,
// plain amounts; a document cancelled by the cut-off drops out.
const trade::AgeingSide &supplierAgeing()
{
    // The values are positional, so their order has to follow the members of trade::AgeingSide. In
    // the amount expression a NULL counts as 0: a purchase of 1000 with 400 paid at once opens at
    // 600, and with NULL paid at 1000.
    static const trade::AgeingSide side{
        u"tr_beli_m"_s, u"TransBeli"_s, u"NoBeli"_s, u"TglBeli"_s, u"KodeSupp"_s,
        u"IFNULL(d.Nilai, 0) - IFNULL(d.BayarTunai, 0)"_s,
        u"tr_retbeli_m"_s, u"TglRetB"_s, u"TransBeli"_s,
        u"tr_bayarbeli_m"_s, u"NoBayarB"_s, u"TglBayarB"_s, u"tr_scrbayarbeli"_s,
        false, false, {}, {u"TglBeli"_s, u"NoSJ"_s, u"TglJT"_s}};
    return side;
}

} // namespace

AgeingBounds payablesAgeingBounds(db::Connection &connection)
{
    const app::SetupTable setup(connection);
    AgeingBounds b{};
    // Setting "1" goes to b[0] and "5" to b[4]. The cast cuts off a fraction, so 30.9 becomes 30
    // days.
    for (int i = 0; i < 5; ++i)
        b[std::size_t(i)] = int(setup.number(u"UmurHut"_s, QString::number(i + 1)).toDouble());
    return b;
}

QStringList payablesAgeingHeadings(const AgeingBounds &b)
{
    const auto n = [&b](int i) { return QString::number(b[std::size_t(i)]); };
    // Bounds 0, 30, 60, 90, 120 give " s/d 0 hari", "0 s/d 30 hari" and so on up to "120 hari
    // dst". Neighbouring headings share a number; the statement puts that day in the earlier
    // column.
    return {u" s/d "_s + n(0) + u" hari"_s, n(0) + u" s/d "_s + n(1) + u" hari"_s, n(1) + u" s/d "_s + n(2) + u" hari"_s,
            n(2) + u" s/d "_s + n(3) + u" hari"_s, n(3) + u" s/d "_s + n(4) + u" hari"_s, n(4) + u" hari dst"_s};
}

output::ReportConditions payablesAgeingStatement(const QDate &cutOff, const AgeingBounds &bounds)
{
    output::ReportConditions c;
    const QString due = u"p.TglJT IS NOT NULL AND p.TglJT > '1900-01-01'"_s;
    const QString days = u"DATEDIFF(:CutOff, p.TglJT)"_s;
    // Builds one ageing column. The two-argument arg() fills %1 and %2 together, then the last
    // arg() fills %3 with the column number. Due on 1 March with a cut-off of 31 March is 30 days,
    // which with bounds 0 and 30 lands in Periode2; a purchase not yet due has negative days and
    // lands in Periode1. The bounds have to ascend for a balance to fall in exactly one column.
    const auto column = [&](int i, const QString &rule) {
        return u"IF(%1 AND %2, p.Nilai, 0) AS Periode%3"_s.arg(due, rule.arg(days)).arg(i);
    };
    trade::OpenAmountsQuery q;
    q.columns = u"p.Partner AS kodesupp, s.NamaSupp AS namasupp, p.Trans AS transbeli, p.NoDok AS nobeli,"
                " p.TglBeli AS tglbeli, p.NoSJ AS nosj, p.TglJT AS tgljt, p.Nilai AS nilaihutang, "_s
        + column(1, u"%1 <= :B1"_s) + u", "_s + column(2, u"%1 > :B1 AND %1 <= :B2"_s) + u", "_s
        + column(3, u"%1 > :B2 AND %1 <= :B3"_s) + u", "_s + column(4, u"%1 > :B3 AND %1 <= :B4"_s) + u", "_s
        + column(5, u"%1 > :B4 AND %1 <= :B5"_s) + u", "_s + column(6, u"%1 > :B5"_s)
        + u", IFNULL(k.Urut, 0) AS Urut"_s;
    // The left join keeps a purchase whose supplier is not in the master table: its name is NULL
    // and its rank 0, so it sorts ahead of the ranked ones.
    q.joins = u" LEFT JOIN tm_supplier s ON s.KodeSupp = p.Partner"_s
        + trade::nameRankJoin(u"tm_supplier"_s, u"KodeSupp"_s, u"NamaSupp"_s, u"p.Partner"_s);
    c.sql = trade::openAmountsSql(supplierAgeing(), q);
    c.values = {{u"CutOff"_s, cutOff}, {u"Batas"_s, cutOff.addDays(1)}};
    // The names B1 to B5 have to match the placeholders in the column rules above.
    for (int i = 0; i < 5; ++i)
        c.values.insert(u"B"_s + QString::number(i + 1), bounds[std::size_t(i)]);
    return c;
}

void orderPayablesAgeing(db::Query &rows)
{
    rows.sortRows({u"Urut"_s, u"tgljt"_s, u"nobeli"_s});
}

TFUmurHutang::TFUmurHutang(QWidget *parent) : trade::AgeingForm(parent, u"FUmurHutang"_s, u"Umur Hutang"_s)
{
    const int report = addReport({802, u"LapUmurHutang"_s, u"LapUmurHutang"_s, &QAging, true});
    BtPrint = addPrintButton(u"F8 - Print"_s, u"BtPrint"_s, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);

    // The grid has to exist before buildColumns() uses it. The bounds are still all zero here, so
    // these headings are provisional until the first showEvent().
    makeGrid();
    m_headings = payablesAgeingHeadings(m_bounds);
    buildColumns();

    ui::FieldGrid filters;
    filters.row(u"Tgl Cut Off"_s, {dtAwal, lblSd, dtAkhir});
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {Grid});
}

void TFUmurHutang::buildColumns()
{
    std::vector<ui::Column> columns{
        ui::Column(u"kodesupp"_s, u"Kode"_s, 8).grouped(u"Supplier"_s),
        ui::Column(u"namasupp"_s, u"Nama"_s, 20).grouped(u"Supplier"_s),
        {u"nosj"_s, u"No.Nota"_s, 17},
        ui::Column(u"transbeli"_s, u"Kode"_s, 6).grouped(u"Pembelian"_s),
        ui::Column(u"nobeli"_s, u"Nomer"_s, 9).grouped(u"Pembelian"_s),
        ui::Column(u"tglbeli"_s, u"Tanggal"_s, 13, u"dd/mm/yyyy"_s).grouped(u"Pembelian"_s),
        {u"nilaihutang"_s, u"Sisa Hutang"_s, 14, u"#,##0"_s},
        {u"tgljt"_s, u"Tgl JT"_s, 11, u"dd/mm/yyyy"_s},
    };
    // The field names have to match the Periode1 to Periode6 aliases of the statement; the
    // captions come from m_headings, so call this again whenever the headings change.
    for (int i = 0; i < 6; ++i)
        columns.push_back({u"Periode"_s + QString::number(i + 1), m_headings.value(i), 15, u"#,##0"_s});
    Grid->setColumns(columns);
}

void TFUmurHutang::showEvent(QShowEvent *event)
{
    output::ReportForm::showEvent(event);
    if (m_prepared)
        return;
    // Later shows stop above, which keeps the cut-off date the user entered and keeps the bounds
    // in step with the headings already on the grid.
    m_prepared = true;
    // The bounds as they stand when the form is shown.
    m_bounds = payablesAgeingBounds(app::Dmodul->dbMydac);
    m_headings = payablesAgeingHeadings(m_bounds);
    buildColumns();
    dbTglCutOff->setValue(workDate());
}

output::ReportConditions TFUmurHutang::statement(const QDate &cutOff) const
{
    return payablesAgeingStatement(cutOff, m_bounds);
}

// The statement has no order of its own, so the rows are sorted here once they have been read.
void TFUmurHutang::rowsRead()
{
    orderPayablesAgeing(QAging);
}

void TFUmurHutang::fillReportData(int report, report::Data &data) const
{
    trade::AgeingForm::fillReportData(report, data);
    // The printed headings Judul1 to Judul6 come from the same list as the grid's captions, so
    // paper and screen agree.
    for (int i = 0; i < 6; ++i)
        data.setParameter(u"Judul"_s + QString::number(i + 1), m_headings.value(i));
}

} // namespace purchasing
