/*
 * Lists the open invoices with their age, payments and collection targets, and stores the targets
 * and notes edited in the grid. Display turns the filter boxes into one statement, sorts its rows
 * on the client and loads them into QDisplay, which feeds the grid and the Excel export. An edited
 * row is written to tr_jual_m when it is left. m_loadedSpv keeps the SPV target of each row as
 * loaded; with m_rights, set in FormShow, it decides what may be edited and what write() stores.
 */
#include "wholesale/EvaluasiPiutang.h"

#include "app/Dmodul.h"
#include "app/ExcelImport.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "output/ReportStart.h"
#include "output/ZoralExport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RowLeave.h"
#include "wholesale/KartuPiutang.h"
#include "trade/KartuPiutangData.h"
#include "trade/UmurPiutangData.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

// Compares exactly, upper and lower case included. The flag opens the import button and the
// TargetHO1 and KeteranganSPVAdmin columns, and lets write() store those values.
TargetRights targetRights(const QString &level, const QString &userId)
{
    return {level == u"01" || userId == u"piutangho" || userId == u"direktur"};
}

ui::RowLeave *targetRows(ui::DbGrid *grid, std::function<void(int row)> write, std::function<void()> moved)
{
    // `write` has no result: unless it throws, the row counts as written and may be left.
    auto *rows = new ui::RowLeave(grid, [write = std::move(write)](int row) {
        write(row);
        return true;
    });
    QObject::connect(grid, &ui::DbGrid::failed, grid, [](const QString &message) { ui::Dialogs::error(message); });
    QObject::connect(grid->model(), &ui::DatasetModel::currentRecordChanged, grid, ui::guarded(std::move(moved)));
    return rows;
}

namespace {

// Adds nothing for an empty or unknown operator, which switches the filter off. Antara leaves out
// both bounds: 14 and 30 match 15 to 29. The parameters are `name` plus 1 or 2, so HO1 uses HO11
// and HO12, and each call needs its own name. Rows where the column is NULL fail every comparison
// and drop out.
void operatorCondition(output::ReportConditions &c, const QString &column, const QString &name,
                       const OperatorFilter &f)
{
    const QVariantMap one{{name + u'1', f.first}};
    if (f.op == u">=")
        c.add(column + u" >= :"_s + name + u'1', one);
    else if (f.op == u"<")
        c.add(column + u" < :"_s + name + u'1', one);
    else if (f.op == u"=")
        c.add(column + u" = :"_s + name + u'1', one);
    else if (f.op == u"Antara")
        c.add(column + u" > :"_s + name + u"1 AND "_s + column + u" < :"_s + name + u'2',
              {{name + u'1', f.first}, {name + u'2', f.second}});
}

const QStringList kStatus{u"NORMAL"_s, u"PROSES RETUR"_s, u"BAD DEBT"_s, u"BANGKRUT"_s, u"FRAUD"_s, u"BLACKLIST"_s};
// The constructor derives the column types from these names, and they match the aliases of
// evaluationStatement. Some, such as TargetHO2 and SalesMaster, are loaded but not shown in the
// grid.
const QStringList kFields{u"AREA"_s, u"Sales"_s, u"KodeCust"_s, u"NamaCust"_s, u"NoJual"_s, u"TglJual"_s,
                          u"TglJT"_s, u"SistemPembayaran"_s, u"Top"_s, u"UmurNota"_s, u"UmurNotaTarget"_s,
                          u"Nominal"_s, u"Hari"_s, u"StatusPenjualan"_s, u"TargetHO1"_s, u"TargetHO2"_s,
                          u"TargetLunasSPV"_s, u"TargetNominal"_s, u"KeteranganSPVAdmin"_s, u"KeteranganHO"_s,
                          u"TotBayar"_s, u"HisBayar"_s, u"BlnByrAkhir"_s, u"TotBlnByrAkhir"_s, u"KodeSales"_s,
                          u"SalesMaster"_s, u"SalesTransaksi"_s};

} // namespace

// Builds an inner query with the row values and an outer one that filters on them. The outer level
// is needed because a WHERE clause cannot use the aliases of its own SELECT, such as UmurNota.
output::ReportConditions evaluationStatement(const EvaluationFilter &f)
{
    // The division picked in the filter decides which salesman the row shows: 1 and 2 take the
    // customer's salesman for that division, any other value, such as 0 for no division, the
    // general one.
    const QString rowSales = u"CASE :DivUrut WHEN 1 THEN c.SalesDivisi1 WHEN 2 THEN c.SalesDivisi2 ELSE c.KodeSales END"_s;
    output::ReportConditions inner;
    // Both must match: while division 1 is picked, a customer whose KodeSales is A but whose
    // SalesDivisi1 is B is found neither under A nor under B.
    if (!f.sales.trimmed().isEmpty())
        inner.add(u"c.KodeSales = :Sales AND "_s + rowSales + u" = :Sales"_s, {{u"Sales"_s, f.sales.trimmed()}});
    inner.equalIfGiven(u"c.SistemPembayaran"_s, u"SistemBayar"_s, f.sistemBayar.trimmed());
    inner.equalIfGiven(u"j.DivisiJual"_s, u"Divisi"_s, f.divisi.trimmed());
    const QString paid = u"FROM tr_scrbayarjual l JOIN tr_bayarjual_m b ON b.NoBayarJ = l.NoBayarJ"_s;
    // The customer's last payment month and what its payments settled in that
    // month, each counted once per customer (a subquery per invoice row read
    // the customer's payments again for every payment).
    const QString lastMonth = u" LEFT JOIN (SELECT b.KodeCust, DATE_FORMAT(MAX(b.TglBayarJ), '%Y/%m') AS Bln"
                              " FROM tr_bayarjual_m b GROUP BY b.KodeCust) lm ON lm.KodeCust = c.KodeCust"
                              " LEFT JOIN (SELECT b.KodeCust, DATE_FORMAT(b.TglBayarJ, '%Y/%m') AS Bln,"
                              " SUM(l.Nilai) AS Total "_s
        + paid + u" GROUP BY b.KodeCust, DATE_FORMAT(b.TglBayarJ, '%Y/%m')) lt"
                 " ON lt.KodeCust = c.KodeCust AND lt.Bln = lm.Bln"_s
        // What each invoice's payments settled, and the latest of them
        // (date and amount), read once for all invoices rather than twice
        // per invoice row. The window sorts the narrow columns; the latest
        // one's text is made for it alone.
        + u" LEFT JOIN (SELECT k.NoJual, k.TotBayar, CONCAT(DATE_FORMAT(k.TglBayarJ, '%Y-%m-%d'), ' ',"
          " REPLACE(FORMAT(k.Nilai, 0), ',', '.')) AS HisBayar FROM (SELECT l.NoJual, l.Nilai, b.TglBayarJ,"
          " SUM(l.Nilai) OVER (PARTITION BY l.NoJual) AS TotBayar,"
          " ROW_NUMBER() OVER (PARTITION BY l.NoJual ORDER BY b.TglBayarJ DESC, l.NoBayarJ DESC) AS Urut "_s
        + paid + u") k WHERE k.Urut = 1) pj ON pj.NoJual = j.NoJual"_s;
    // An invoice of 1 March seen on 15 March has UmurNota 14 and UmurNotaTarget 30, its age on 31
    // March. With split divisions the first one takes Hari1 and the others Hari2. Balances from -1
    // to 1 count as settled, while larger overpayments stay in the list. The date limit is the
    // start of tomorrow, so all of today's invoices are included.
    const QString sql =
        u"SELECT s.Area AS AREA, s.NamaSales AS Sales, c.KodeCust, c.NamaCust, j.NoJual, DATE(j.TglJual) AS TglJual,"
        " DATE(j.TglJT) AS TglJT, c.SistemPembayaran, c.MJatuhTempo AS Top, DATEDIFF(:Now, j.TglJual) AS UmurNota,"
        " DATEDIFF(LAST_DAY(:Now), j.TglJual) AS UmurNotaTarget, j.Sisa AS Nominal,"
        " UPPER(IF(:Pecah, IF(j.DivisiJual = :Divisi1, c.Hari1, c.Hari2), c.Hari)) AS Hari, j.StatusPenjualan,"
        " j.Target1 AS TargetHO1, j.Target2 AS TargetHO2, j.Target3 AS TargetLunasSPV, j.TargetNominal,"
        " j.KeteranganTarget AS KeteranganSPVAdmin, j.KetHistory AS KeteranganHO,"
        " IFNULL(pj.TotBayar, 0) AS TotBayar, pj.HisBayar,"
        " lm.Bln AS BlnByrAkhir, lt.Total AS TotBlnByrAkhir, sm.KodeSales, sm.KodeSales AS SalesMaster,"
          " j.KodeSales AS SalesTransaksi, IFNULL(ks.Urut, 0) AS UrutSales, IFNULL(k.Urut, 0) AS UrutCust"
          " FROM tr_jual_m j JOIN tm_customer c ON c.KodeCust = j.KodeCust"
          " LEFT JOIN tm_sales sm ON sm.KodeSales = "_s
        + rowSales + u" LEFT JOIN tm_sales s ON s.KodeSales = "_s + rowSales
        // The ranks the list is ordered by on the client (orderEvaluation):
        // the salesman's area and name, the customer's name.
        + u" LEFT JOIN (SELECT KodeSales, IF(Area IS NULL AND NamaSales IS NULL, 0,"
          " DENSE_RANK() OVER (ORDER BY Area, NamaSales)) AS Urut FROM tm_sales) ks ON ks.KodeSales = "_s
        + rowSales + trade::nameRankJoin(u"tm_customer"_s, u"KodeCust"_s, u"NamaCust"_s, u"c.KodeCust"_s) + lastMonth
        + u" WHERE (j.Sisa > 1 OR j.Sisa < -1) AND j.TglJual < DATE(:Now) + INTERVAL 1 DAY"_s + inner.sql;
    output::ReportConditions outer;
    outer.equalIfGiven(u"x.AREA"_s, u"Area"_s, f.area.trimmed());
    operatorCondition(outer, u"x.UmurNota"_s, u"Umur"_s, f.umur);
    operatorCondition(outer, u"x.TargetHO1"_s, u"HO1"_s, f.targetHO1);
    operatorCondition(outer, u"x.TargetHO2"_s, u"HO2"_s, f.targetHO2);
    operatorCondition(outer, u"x.TargetLunasSPV"_s, u"SPV"_s, f.targetSPV);
    // Upper case on both sides, as the inner query selects Hari through UPPER.
    if (!f.hari.trimmed().isEmpty())
        outer.add(u"x.Hari = :Hari"_s, {{u"Hari"_s, f.hari.trimmed().toUpper()}});
    // Copied for the inner parameter values; their conditions are already inside `sql`, so c.sql
    // is replaced and not extended. The outer values are merged by name, so inner and outer names
    // must differ.
    output::ReportConditions c = inner;
    c.sql = u"SELECT x.* FROM ("_s + sql + u") x WHERE TRUE"_s + outer.sql;
    c.values.insert(outer.values);
    c.values.insert(u"Now"_s, f.now);
    c.values.insert(u"DivUrut"_s, f.divisiUrut);
    c.values.insert(u"Pecah"_s, f.split ? 1 : 0);
    c.values.insert(u"Divisi1"_s, f.divisi1);
    return c;
}

// Uses the ranks the server computed, so names follow the database's sort order and not the
// client's. NoJual settles the order of a customer's invoices with the same date.
void orderEvaluation(db::Query &rows)
{
    // The oldest first: the age counts the days from the invoice's date to
    // one moment, so a later age is an earlier date, day for day.
    rows.sortRows({u"UrutSales"_s, u"UrutCust"_s, u"TglJual"_s, u"NoJual"_s});
}

// Sets all seven columns at once. The keys of `v` are the list's field names, not the table's:
// TargetHO1 goes to Target1, KeteranganSPVAdmin to KeteranganTarget. A key left out does not keep
// the stored value, since an empty QVariant is bound for it; callers must fill in each one.
void writeTargets(db::Connection &connection, const QString &noJual, const QVariantMap &v)
{
    db::Query q(connection,
                u"UPDATE tr_jual_m SET Target1 = :TargetHO1, Target2 = :TargetHO2, Target3 = :TargetLunasSPV,"
                " TargetNominal = :TargetNominal, KeteranganTarget = :KeteranganSPVAdmin, KetHistory = :KeteranganHO,"
                " StatusPenjualan = :StatusPenjualan WHERE NoJual = :NoJual"_s);
    for (const QString &f : {u"TargetHO1"_s, u"TargetHO2"_s, u"TargetLunasSPV"_s, u"TargetNominal"_s,
                             u"KeteranganSPVAdmin"_s, u"KeteranganHO"_s, u"StatusPenjualan"_s})
        q.bind(f, v.value(f));
    q.bind(u"NoJual"_s, noJual);
    q.exec();
}

namespace {

// The filters: the age an operator over whole numbers, each target one
// over dates that may be left without an operator; the statement reads them.
const output::ReportFilter<TfLapEvaluasiPiutang, EvaluationFilter> &evaluationFilters()
{
    using W = TfLapEvaluasiPiutang;
    using F = EvaluationFilter;
    // One description serves three uses: create() makes the boxes, place() lays them out and
    // read() fills the EvaluationFilter. Sales, Area and Divisi have no choices here because
    // FormShow fills them. Divisi has to stay last, as the constructor takes lblDivisi from the
    // last row.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .choice(u"Sales"_s, u"dbSales"_s, &W::dbSales, &F::sales)
            .wide(16)
            .choice(u"Area"_s, u"dbArea"_s, &W::dbArea, &F::area)
            .wide(16)
            .compare(u"Umur Piutang"_s, u"dbTipeFilter"_s, &W::dbTipeFilter, u"dbUmur1"_s, &W::dbUmur1, u"dbUmur2"_s,
                     &W::dbUmur2, 6, &F::umur)
            .compare(u"Target HO 1"_s, u"cbHO1"_s, &W::cbHO1, u"dtHO1a"_s, &W::dtHO1a, u"dtHO1b"_s, &W::dtHO1b,
                     &F::targetHO1)
            .clearable()
            .compare(u"Target HO 2"_s, u"cbHO2"_s, &W::cbHO2, u"dtHO2a"_s, &W::dtHO2a, u"dtHO2b"_s, &W::dtHO2b,
                     &F::targetHO2)
            .clearable()
            .compare(u"Target Lunas SPV"_s, u"cbSPV"_s, &W::cbSPV, u"dtSPVa"_s, &W::dtSPVa, u"dtSPVb"_s, &W::dtSPVb,
                     &F::targetSPV)
            .clearable()
            .choice(u"Hari"_s, u"dbHari"_s, &W::dbHari, &F::hari,
                    {QString(), u"Senin"_s, u"Selasa"_s, u"Rabu"_s, u"Kamis"_s, u"Jumat"_s, u"Sabtu"_s, u"Minggu"_s})
            .wide(16)
            .choice(u"Sistem Pembayaran"_s, u"dbSistemBayar"_s, &W::dbSistemBayar, &F::sistemBayar,
                    {QString(), u"Angsur"_s, u"Lunas Jatuh Tempo"_s, u"BG"_s})
            .wide(16)
            .choice(u"Divisi"_s, u"dbDivisi"_s, &W::dbDivisi, &F::divisi)
            .wide(16)
            .captionFollows();
    return d;
}

} // namespace

TfLapEvaluasiPiutang::TfLapEvaluasiPiutang(QWidget *parent) : ui::MdiForm(parent)
{
    setObjectName(u"fLapEvaluasiPiutang"_s);
    setWindowTitle(u"Laporan Evaluasi Piutang"_s);
    // The type follows from the name: TargetHO1 becomes a date, TargetNominal a currency,
    // UmurNotaTarget an integer. A new field that fits none of the tests is text.
    for (const QString &f : kFields) {
        db::FieldType type = db::FieldType::String;
        if (f.startsWith(u"Tgl") || f.startsWith(u"TargetHO") || f == u"TargetLunasSPV")
            type = db::FieldType::Date;
        else if (f == u"Nominal" || f == u"TargetNominal" || f == u"TotBayar" || f == u"TotBlnByrAkhir")
            type = db::FieldType::Currency;
        else if (f == u"Top" || f.startsWith(u"UmurNota"))
            type = db::FieldType::Integer;
        QDisplay.addField(f, type);
    }

    evaluationFilters().create(*this);
    for (QLineEdit *e : {dbUmur1, dbUmur2})
        e->setText(u"14"_s);

    btnDisplay = ui::button(this, u"&Display"_s, u"btnDisplay"_s, [this] { btnDisplayClick(); });
    btnImport = ui::button(this, u"Import"_s, u"btnImport"_s, [this] { btnImportClick(); });
    btnExcel = ui::button(this, u"Excel"_s, u"btnExcel"_s, [this] { btnExcelClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { closeForm(); });

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QDisplay);
    // With no row, Target Lunas SPV is locked. FormShow sets the columns again once the rights are
    // known.
    setColumnsFor(-1);
    connect(Grid, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDblClick(); }));
    // The SPV column is open or locked per row, so a move to another record rebuilds the columns.
    m_rows = targetRows(Grid, [this](int row) { write(row); }, [this] { setColumnsFor(QDisplay.recNo()); });

    ui::FieldGrid filters;
    evaluationFilters().place(*this, filters);
    lblDivisi = filters.captionAt(filters.rowCount() - 1, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters.layout());
    layout->addLayout(ui::buttonBar({btnDisplay, btnImport, btnExcel, btnKeluar}));
    layout->addWidget(Grid, 1);
    keys().bindButtons();
}

TfLapEvaluasiPiutang::~TfLapEvaluasiPiutang()
{
    // QDisplay is a member and is destroyed before the base class deletes the child widgets; the
    // grid has to let go of it first.
    Grid->setDataset(nullptr);
}

void TfLapEvaluasiPiutang::FormShow()
{
    m_rights = targetRights(app::Dmodul->HakAkses, app::Dmodul->UserId);
    btnImport->setVisible(m_rights.headOffice);
    db::Connection &conn = app::Dmodul->dbMydac;
    const QString userArea = app::mainFields().Area;
    dbArea->clear();
    // A user tied to an area gets that one entry in a disabled box; others choose freely, with a
    // blank entry for no area filter.
    if (!userArea.isEmpty()) {
        dbArea->addItem(userArea);
        dbArea->setEnabled(false);
    } else {
        dbArea->addItem(QString());
        dbArea->addItems(app::SetupTable(conn).list(u"Area"_s));
    }
    output::fillChoices(dbSales, u"SELECT KodeSales FROM tm_sales WHERE aktif = 'Y' ORDER BY KodeSales"_s);
    dbDivisi->clear();
    dbDivisi->addItem(QString());
    // The division's number is kept as item data; filter() reads it back as divisiUrut.
    for (const trade::BranchDivision &d : trade::branchDivisions(conn))
        dbDivisi->addItem(d.cabang, d.urut);
    dbDivisi->setVisible(dbDivisi->count() > 1);
    setColumnsFor(-1);
}

EvaluationFilter TfLapEvaluasiPiutang::filter() const
{
    EvaluationFilter f = evaluationFilters().read(*this);
    // Taken once, so that the ages and the date limit of the statement refer to the same moment.
    f.now = ui::Clock::now();
    if (f.area.isEmpty())
        f.area = app::mainFields().Area;
    f.divisiUrut = dbDivisi->currentData().toInt();
    const trade::BranchDivisions divisions = trade::branchDivisions(app::Dmodul->dbMydac);
    // Only two or more divisions count as split; otherwise the statement uses the customer's plain
    // Hari.
    f.split = divisions.size() > 1;
    f.divisi1 = divisions.empty() ? QString() : divisions.front().cabang;
    return f;
}

void TfLapEvaluasiPiutang::btnDisplayClick()
{
    // Writes an edit still pending on the old list before the reload replaces its rows.
    m_rows->leaveChangedRow();
    const output::ReportConditions s = evaluationStatement(filter());
    db::Query statement(app::Dmodul->dbMydac, s.sql);
    s.bindTo(statement);
    // A year of open invoices: read under a progress dialog; "Batal" keeps
    // what was shown.
    db::Query rows(app::Dmodul->dbMydac);
    if (!output::readWithProgress(this, windowTitle(), statement, rows))
        return;
    orderEvaluation(rows);
    // The statement's rows are the list itself (its columns carry the
    // list's names and types), copied in their order.
    m_rows->reload([&] {
        QDisplay.post();
        QDisplay.loadFrom(rows);
        // Holds one entry per row, found by row number. spvEditable() and write() index it that
        // way, so it has to be rebuilt with each load, and rows must not be added, removed or
        // sorted again without it.
        m_loadedSpv.clear();
        const int spv = QDisplay.fieldIndex(u"TargetLunasSPV"_s);
        for (int r = 0; r < QDisplay.recordCount(); ++r)
            m_loadedSpv.push_back(QDisplay.cell(r, spv));
        if (!QDisplay.isEmpty())
            QDisplay.first();
    });
    setColumnsFor(QDisplay.recNo());
}

// Judges by the value as loaded, not by the cell: a date typed into an empty target can still be
// corrected until the next load, while one that was already stored is locked, for head office as
// well.
bool TfLapEvaluasiPiutang::spvEditable(int row) const
{
    if (row < 0 || row >= int(m_loadedSpv.size()))
        return false;
    const QVariant v = m_loadedSpv[size_t(row)];
    return v.isNull() || !v.toDate().isValid();
}

void TfLapEvaluasiPiutang::writeRow(int row)
{
    if (row >= 0 && row == m_rows->changedRow())
        m_rows->leaveChangedRow();
}

void TfLapEvaluasiPiutang::write(int row)
{
    if (row < 0 || row >= QDisplay.recordCount())
        return;
    const auto cell = [this, row](const QString &f) { return QDisplay.cell(row, QDisplay.fieldIndex(f)); };
    QVariantMap v;
    // writeTargets() sets each of these columns, so unedited ones are passed along too.
    for (const QString &f : {u"TargetHO1"_s, u"TargetHO2"_s, u"TargetLunasSPV"_s, u"TargetNominal"_s,
                             u"KeteranganSPVAdmin"_s, u"KeteranganHO"_s, u"StatusPenjualan"_s})
        v.insert(f, cell(f));
    // What the rights do not allow stays as it was loaded.
    if (!spvEditable(row))
        v.insert(u"TargetLunasSPV"_s, m_loadedSpv[size_t(row)]);
    // Without head-office rights these three values are read from the table again, so a change
    // stored after this list was loaded is kept and not overwritten by the old cell. KeteranganHO
    // is not among them, as its column is editable without those rights.
    if (!m_rights.headOffice) {
        db::Query old(app::Dmodul->dbMydac,
                      u"SELECT Target1, Target2, KeteranganTarget FROM tr_jual_m WHERE NoJual = :NoJual"_s);
        old.bind(u"NoJual"_s, cell(u"NoJual"_s).toString());
        old.open();
        v.insert(u"TargetHO1"_s, old.field(u"Target1"_s).value());
        v.insert(u"TargetHO2"_s, old.field(u"Target2"_s).value());
        v.insert(u"KeteranganSPVAdmin"_s, old.field(u"KeteranganTarget"_s).value());
    }
    writeTargets(app::Dmodul->dbMydac, cell(u"NoJual"_s).toString(), v);
}

// A head-office target date that has passed (the day after it has begun) is
// drawn red and bold.
static ui::RowStyle overdueTarget(const db::Dataset &rows, int row)
{
    const int field = rows.fieldIndex(u"TargetHO1"_s);
    if (field < 0)
        return {};
    const QDate target = db::values::toDate(rows.cell(row, field));
    // No target, or one whose day is not over, keeps the normal style: a target of 10 March turns
    // red from 11 March 00:00.
    if (!target.isValid() || target.addDays(1).startOfDay() > ui::Clock::now())
        return {};
    ui::RowStyle style;
    style.foreground = Qt::red;
    style.selectedForeground = Qt::red;
    style.bold = true;
    return style;
}

// Editing is switched per column, not per cell, so the list is rebuilt for `row`, the current
// record. TargetHO1 and KeteranganSPVAdmin depend on the user's rights, Target Lunas SPV on the
// row alone; status, target amount and KeteranganHO are open either way.
void TfLapEvaluasiPiutang::setColumnsFor(int row)
{
    const bool ho = m_rights.headOffice;
    Grid->setColumns({
        {u"AREA"_s, u"Area"_s, 10},
        {u"Sales"_s, u"Sales"_s, 15},
        {u"KodeCust"_s, u"Kode|Customer"_s, 10},
        {u"NamaCust"_s, u"Nama|Customer"_s, 25},
        {u"NoJual"_s, u"No Jual"_s, 11},
        {u"TglJual"_s, u"Tgl Jual"_s, 11, u"dd/mm/yyyy"_s},
        {u"SistemPembayaran"_s, u"Sistem|Pembayaran"_s, 15},
        {u"Top"_s, u"Top"_s, 5, u"#,##0"_s},
        {u"UmurNota"_s, u"Umur|Nota"_s, 6, u"#,##0"_s},
        {u"Nominal"_s, u"Nominal"_s, 14, u"#,##0"_s},
        {u"Hari"_s, u"Hari"_s, 8},
        ui::Column(u"StatusPenjualan"_s, u"Status|Penjualan"_s, 14).editable().choices([] { return kStatus; }),
        ui::Column(u"TargetHO1"_s, u"TargetHO1"_s, 11, u"dd/mm/yyyy"_s).editable(ho).styled(overdueTarget),
        ui::Column(u"TargetLunasSPV"_s, u"Target|Lunas SPV"_s, 11, u"dd/mm/yyyy"_s).editable(spvEditable(row)),
        ui::Column(u"TargetNominal"_s, u"Target|Nominal"_s, 14, u"#,##0"_s).editable(),
        ui::Column(u"KeteranganSPVAdmin"_s, u"Keterangan|SPV Admin"_s, 25).editable(ho),
        ui::Column(u"KeteranganHO"_s, u"KeteranganHO"_s, 25).editable(),
        {u"TotBayar"_s, u"TotBayar"_s, 14, u"#,##0"_s},
        {u"HisBayar"_s, u"HisBayar"_s, 20},
        {u"BlnByrAkhir"_s, u"BlnByrAkhir"_s, 8},
        {u"TotBlnByrAkhir"_s, u"TotBlnByrAkhir"_s, 14, u"#,##0"_s},
        {u"KodeSales"_s, u"KodeSales"_s, 10},
    });
}

void TfLapEvaluasiPiutang::GridDblClick()
{
    if (QDisplay.isEmpty() || QDisplay.recNo() < 0)
        return;
    TFPrintKartuPiutang::showFor(this, QDisplay.field(u"KodeCust"_s).asString(),
                                 QDisplay.field(u"NamaCust"_s).asString());
}

void TfLapEvaluasiPiutang::btnImportClick()
{
    // Disabled while the import runs, so the button cannot start it a second time; the catch
    // enables it again before the error goes on.
    btnImport->setEnabled(false);
    try {
        app::TExcelImport().ImportTargetSPV();
    } catch (...) {
        btnImport->setEnabled(true);
        throw;
    }
    btnImport->setEnabled(true);
}

void TfLapEvaluasiPiutang::btnExcelClick()
{
    // Exports the rows held in QDisplay without a new query. TargetHO2, SalesMaster and
    // SalesTransaksi go out although the grid does not show them.
    auto exporter = output::TZoralExport::CreateMemDataFields(
        QDisplay, u',',
        u"Area,Sales,KodeCust,NamaCust,Nojual,TglJual,UmurNota,Top,SistemPembayaran,Nominal,Hari,StatusPenjualan,"
        "TargetHO1,TargetHO2,TargetLunasSPV,TargetNominal,KeteranganSPVAdmin,KeteranganHO,TotBayar,HisBayar,"
        "BlnByrAkhir,TotBlnByrAkhir,SalesMaster,SalesTransaksi"_s);
    exporter->Execute();
    ui::Dialogs::information(u"Export Excel Selesai"_s);
}

} // namespace wholesale
