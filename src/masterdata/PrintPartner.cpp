/*
 * Turns filter entries into SQL for a customer and a supplier report, shows the rows in a grid and
 * sends the same rows to a list or summary printout, with an Excel export for customers. One
 * static table per form (customerFilters, supplierFilters) ties each widget to a member of the
 * filter struct; it creates the widgets, places them and reads them back. On display, openResults
 * calls filter(), builds a ReportStatement from it and opens the query. PartnerReport holds what
 * both forms share: the sort column and direction, the grid, the printouts and the layout. Each
 * constructor must create the filters before makeGrid, and the grid before placeFilters, because
 * the later steps use pointers the earlier ones set.
 */
#include "masterdata/PrintPartner.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "masterdata/ListSales.h"
#include "output/ReportFilter.h"
#include "output/ZoralExcel.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// The settings rows of the layouts, group "Template".
constexpr int kTemplateLapCustomer = 790;
constexpr int kTemplateLapCustomerSummary = 791;
constexpr int kTemplateLapSupplier = 793;
constexpr int kTemplateLapSupplierSummary = 794;

// These names do double duty in reportLayout: they look up the template file and choose the
// built-in layout. The numbers above are passed beside them to addReport.
const QString kLapCustomer = u"LapCustomer"_s;
const QString kLapCustomerSummary = u"LapCustomerSummary"_s;
const QString kLapSupplier = u"LapSupplier"_s;
const QString kLapSupplierSummary = u"LapSupplierSummary"_s;

// The report compares the chosen day with the day columns of tm_customer by equality, so the
// spelling here has to match the stored values.
const QStringList kDays{u"Senin"_s, u"Selasa"_s, u"Rabu"_s, u"Kamis"_s, u"Jumat"_s, u"Sabtu"_s, u"Minggu"_s};

// Doubles any backtick inside the name so that it cannot end the quoting early: a`b becomes
// `a``b`.
QString quotedName(const QString &name)
{
    return u'`' + QString(name).replace(u'`', u"``"_s) + u'`';
}

// Sorts on the outer alias q, so computed columns such as TotalPiutang can be ordered by just like
// stored ones. Both statements must therefore wrap their SELECT as "(...) q".
QString orderClause(const QString &field, bool descending)
{
    return u" ORDER BY q."_s + quotedName(field) + (descending ? u" DESC"_s : QString());
}


// The layout a report prints on: the file its "Template" row names in the
// program's folder when there is one, else the built-in layout.
report::Layout reportLayout(const QString &name)
{
    // An empty result means that no template file applies, and the built-in layout is used alone.
    const QString file = app::SetupTable(app::Dmodul->dbMydac).templateFile(app::runFolder(), name);
    if (file.isEmpty())
        return report::builtinLayout(name);
    const QFileInfo info(file);
    // The built-in layout is handed to the loader along with the file's folder and name.
    // completeBaseName drops only the last suffix, so "Lap.v2.txt" gives "Lap.v2".
    return report::loadLayout(report::builtinLayout(name), info.path(), info.completeBaseName());
}

// Supplies the company heading and the print time; the parameter names are the ones a layout has
// to use to show them.
void setCompany(report::Data &data)
{
    const app::MainFields &main = app::mainFields();
    data.setParameter(u"NamaPerusahaan"_s, main.NamaPerusahaan);
    data.setParameter(u"AlamatPerusahaan"_s, main.AlamatPerusahaan);
    data.setParameter(u"KotaPerusahaan"_s, main.KotaPerusahaan);
    data.setPrintTime(ui::Clock::now());
}

// The customer columns the report computes itself under the same names
// (names compare ignoring case: the report's AREA, the salesman's area,
// stands for the customer's own Area).
const QSet<QString> kComputedCustomerColumns{u"area"_s,           u"hari"_s,       u"salesdivisi1"_s,
                                             u"salesdivisi2"_s,   u"piutang"_s,    u"piutanggalvalum"_s,
                                             u"piutangnon"_s,     u"piutangdivisi1"_s, u"piutangdivisi2"_s};

// A code entry with its "..." button and the name beside it, in one row.
template <class W, class F>
void codeRow(output::ReportFilter<W, F> &d, const QString &caption, const QString &name, QLineEdit *W::*edit,
             QString F::*value, QPushButton *W::*button, const QString &buttonName, QLabel *W::*label,
             const QString &labelName)
{
    // Works through member pointers because the table is built before any form exists; create()
    // fills in the widgets of one form later. The button gets no caption here, so each constructor
    // sets "..." itself.
    d.text(caption, name, 12, edit, value).trimmed().custom(QString(), buttonName, button).sameRow();
    d.custom(QString(), labelName, label).sameRow();
}

// The search box above the list, below the buttons.
QWidget *searchAbove(QWidget *form, QLineEdit *search, QWidget *grid)
{
    // The form owns this container, and adding the search box and grid to its layouts makes them
    // children of the container.
    auto *results = new QWidget(form);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Search :"_s, results));
    row->addWidget(search);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    // The grid has the only stretch in this column, so it takes the spare height while the search
    // row keeps its own.
    layout->addWidget(grid, 1);
    return results;
}


// A title click orders the list by that column; the same column again turns
// the direction round. False when the list has no such column.
bool orderByTitle(const db::Query &list, const QString &field, QString &orderField, bool &descending)
{
    if (!list.hasField(field))
        return false;
    // The comparison has to come before orderField is overwritten, or each click would look like a
    // repeat. A different column keeps the current direction: after KodeCust descending, a click
    // on Kota gives Kota descending.
    if (field.compare(orderField, Qt::CaseInsensitive) == 0)
        descending = !descending;
    // Stores the result set's own spelling of the name, whatever case the grid passed in.
    orderField = list.fieldName(list.fieldIndex(field));
    return true;
}

// lookUpCode where an empty code passes (no filter), its name cleared.
bool checkCode(QLineEdit *code, QLabel *name, const QString &select, const QString &key, const QString &what)
{
    // A code of blanks only counts as empty too. Clearing the name keeps the label from showing
    // the partner of a code that has since been deleted.
    if (code->text().trimmed().isEmpty()) {
        name->clear();
        return true;
    }
    return lookUpCode(code, name, select, key, what);
}


} // namespace

// Closes the old result before the SQL is replaced, then binds by name. A value is listed once
// even if its placeholder occurs several times, as Divisi1 and TglAwal do in the customer
// statement. The query is left unopened, so the caller can still read the expanded SQL.
void prepareReport(db::Query &query, const ReportStatement &statement)
{
    query.close();
    query.setSql(statement.sql);
    for (auto it = statement.values.cbegin(); it != statement.values.cend(); ++it)
        query.bind(it.key(), it.value());
}

// Has to run before the customer statement, which takes its receivable figures from tmp_piutang.
QString customerReceivableCall()
{
    return u"CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL)"_s;
}

// Builds the customer SELECT and its values without touching the database, so the result depends
// only on the arguments. customerColumns must hold at least one name that is not computed;
// otherwise the select list would have two commas with nothing between them.
ReportStatement customerReportStatement(const CustomerReportFilter &f, const QStringList &customerColumns)
{
    ReportStatement s;
    QStringList columns;
    // A derived table in MySQL may not have two columns of the same name, so the table's own Area,
    // Hari, Piutang and the like are left out where the report computes a column under that name.
    // The set is in lower case, hence toLower().
    for (const QString &c : customerColumns)
        if (!kComputedCustomerColumns.contains(c.toLower()))
            columns << u"a."_s + quotedName(c);

    // Open invoices younger than 45 days: dated after today less 45 days.
    // Overdue by 45 days: due 45 days before today or earlier.
    const QDate limit45 = f.today.addDays(-44);
    s.values[u"Divisi1"_s] = f.divisi1;
    s.values[u"Divisi2"_s] = f.divisi2;
    s.values[u"TglAwal"_s] = f.tglAwal;
    // The end of the period is exclusive: the day after tglAkhir is compared with "<", so a sale
    // stamped late on the last day still counts, which "<= tglAkhir" would miss.
    s.values[u"TglSesudah"_s] = f.tglAkhir.addDays(1);
    // PiutangLebih45 takes due dates before this limit of today less 44 days. An invoice due 45
    // days ago is included, one due 44 days ago is not.
    s.values[u"Batas45"_s] = limit45;

    // Sales, payments and old debts are each summed per KodeCust in a subquery before the join.
    // Joined directly, 3 invoices and 2 payments would make 6 rows and count each payment three
    // times. The LEFT JOINs keep customers without any of these, and IFNULL shows them as 0. A
    // payment line whose invoice is not found counts in Bayar but in neither division. The fax,
    // webpage and email columns come out as NamaPemilik, AlamatPemilik and NoKTP, the names the
    // grid's PEMILIK group shows.
    QString sql =
        u"SELECT q.* FROM (SELECT sl.Area AS AREA, "_s + columns.join(u", "_s)
        + u", IFNULL(a.Hari, a.Hari1) AS Hari, "
          u"(SELECT s1.NamaSales FROM tm_sales s1 WHERE s1.KodeSales = a.SalesDivisi1 LIMIT 1) AS SalesDivisi1, "
          u"(SELECT s2.NamaSales FROM tm_sales s2 WHERE s2.KodeSales = a.SalesDivisi2 LIMIT 1) AS SalesDivisi2, "
          u"(SELECT k.Provinsi FROM tm_kabkota k WHERE k.KabKota = a.Kota ORDER BY k.ID LIMIT 1) AS Provinsi, "
          u"IFNULL(p.PiutangGalvalum, 0) AS PiutangGalvalum, IFNULL(p.PiutangNon, 0) AS PiutangNon, "
          u"IFNULL(p.Piutang, 0) AS Piutang, IFNULL(p.PiutangDivisi1, 0) AS PiutangDivisi1, "
          u"IFNULL(p.PiutangDivisi2, 0) AS PiutangDivisi2, "
          u"IFNULL(p.PiutangGalvalum, 0) + IFNULL(p.PiutangNon, 0) AS TotalPiutang, "
          u"IFNULL(a.CreditLimit, 0) - IFNULL(p.Piutang, 0) AS SisaCredit, "
          u"IFNULL(a.CreditLimitNon, 0) - IFNULL(p.PiutangNon, 0) AS SisaCreditNon, "
          u"a.fax AS NamaPemilik, a.webpage AS AlamatPemilik, a.email AS NoKTP, "
          u"sl.NamaSales AS NamaSalesCust, "
          u"(SELECT sn.NamaSales FROM tm_sales sn WHERE sn.KodeSales = a.KodeSalesNon LIMIT 1) AS NamaSalesNonCust, "
          u"IFNULL(j.Penjualan, 0) AS PenjualanBlnIni, IFNULL(j.Penjualan1, 0) AS PenjualanBlnIni1, "
          u"IFNULL(j.Penjualan2, 0) AS PenjualanBlnIni2, "
          u"IFNULL(b.Bayar, 0) AS PembayaranBlnIni, IFNULL(b.Bayar1, 0) AS PembayaranBlnIni1, "
          u"IFNULL(b.Bayar2, 0) AS PembayaranBlnIni2, "
          u"IFNULL(l.Lebih45, 0) AS PiutangLebih45 "
          u"FROM tm_customer a "
          u"LEFT JOIN tm_sales sl ON sl.KodeSales = a.KodeSales "
          u"LEFT JOIN tmp_piutang p ON p.KodeCust = a.KodeCust "
          u"LEFT JOIN (SELECT jm.KodeCust, SUM(IFNULL(jm.Nilai, 0)) AS Penjualan, "
          u"SUM(IF(jm.DivisiJual = :Divisi1, IFNULL(jm.Nilai, 0), 0)) AS Penjualan1, "
          u"SUM(IF(jm.DivisiJual = :Divisi2, IFNULL(jm.Nilai, 0), 0)) AS Penjualan2 "
          u"FROM tr_jual_m jm WHERE jm.TglJual >= :TglAwal AND jm.TglJual < :TglSesudah GROUP BY jm.KodeCust) j "
          u"ON j.KodeCust = a.KodeCust "
          u"LEFT JOIN (SELECT bm.KodeCust, SUM(IFNULL(bs.Nilai, 0)) AS Bayar, "
          u"SUM(IF(bj.DivisiJual = :Divisi1, IFNULL(bs.Nilai, 0), 0)) AS Bayar1, "
          u"SUM(IF(bj.DivisiJual = :Divisi2, IFNULL(bs.Nilai, 0), 0)) AS Bayar2 "
          u"FROM tr_bayarjual_m bm JOIN tr_scrbayarjual bs ON bs.NoBayarJ = bm.NoBayarJ "
          u"LEFT JOIN tr_jual_m bj ON bj.NoJual = bs.NoJual "
          u"WHERE bm.TglBayarJ >= :TglAwal AND bm.TglBayarJ < :TglSesudah GROUP BY bm.KodeCust) b "
          u"ON b.KodeCust = a.KodeCust "
          u"LEFT JOIN (SELECT lj.KodeCust, SUM(lj.Sisa) AS Lebih45 FROM tr_jual_m lj "
          u"WHERE lj.Sisa > 0 AND lj.TglJT < :Batas45 GROUP BY lj.KodeCust) l ON l.KodeCust = a.KodeCust "
          u"WHERE TRUE"_s;

    // Appends one condition and, if it has a placeholder, its value, so the two cannot get out of
    // step. The SQL so far ends in "WHERE TRUE", which lets every condition begin with AND. It is
    // still inside the inner SELECT, so conditions use the aliases a, sl and p, not q.
    const auto add = [&](const QString &condition, const QString &name = {}, const QVariant &value = {}) {
        sql += u" AND "_s + condition;
        if (!name.isEmpty())
            s.values[name] = value;
    };
    // LIKE accepts the wildcards % and _ in the code; without them the whole code has to match.
    if (!f.kodeCust.isEmpty())
        add(u"a.KodeCust LIKE :KodeCust"_s, u"KodeCust"_s, f.kodeCust);
    // The area is that of the customer's salesman. A customer without a matching salesman has NULL
    // here and drops out as soon as an area is set.
    if (!f.area.isEmpty())
        add(u"sl.Area = :Area"_s, u"Area"_s, f.area);
    if (f.piutangTidakNol)
        add(u"IFNULL(p.PiutangGalvalum, 0) <> 0"_s);
    if (!f.kota.isEmpty())
        add(u"a.Kota = :Kota"_s, u"Kota"_s, f.kota);
    // Text that is not a whole number, the empty one included, sets no filter. "30" keeps
    // customers with a term of 30 days or more, and a missing term counts as 0.
    bool hasTermin = false;
    const int termin = f.termin.trimmed().toInt(&hasTermin);
    if (hasTermin)
        add(u"IFNULL(a.MJatuhTempo, 0) >= :Termin"_s, u"Termin"_s, termin);
    if (!f.kecamatan.isEmpty())
        add(u"a.Kecamatan = :Kecamatan"_s, u"Kecamatan"_s, f.kecamatan);
    // A missing Aktif counts as active. An empty clause means the box asks for no restriction, so
    // nothing is added.
    const QString aktif = output::triStateClause(f.aktif, u"IFNULL(a.Aktif, 'Y') = 'Y'"_s, u"IFNULL(a.Aktif, 'Y') = 'N'"_s);
    if (!aktif.isEmpty())
        add(aktif);
    const QString youngOpenInvoice =
        u"EXISTS (SELECT 1 FROM tr_jual_m n WHERE n.KodeCust = a.KodeCust AND n.Sisa > 0 AND n.TglJual >= :Batas45)"_s;
    if (f.notaSampai45)
        add(u"NOT "_s + youngOpenInvoice);
    if (f.notaLebih45)
        add(youngOpenInvoice);
    // Repeats the expression behind the Hari column, so the filter agrees with the day shown:
    // Hari, or Hari1 where Hari is NULL.
    if (!f.hari.isEmpty())
        add(u"IFNULL(a.Hari, a.Hari1) = :Hari"_s, u"Hari"_s, f.hari);
    if (!f.kodeSales.isEmpty())
        add(u"a.KodeSales = :KodeSales"_s, u"KodeSales"_s, f.kodeSales);

    // Closes the derived table only now, after the last condition, and puts the order outside it.
    s.sql = sql + u") q"_s + orderClause(f.orderField, f.descending);
    return s;
}

// Takes all columns of tm_supplier as they are; nothing is computed, so no column list is needed
// as for customers.
ReportStatement supplierReportStatement(const SupplierReportFilter &f)
{
    ReportStatement s;
    QString sql = u"SELECT q.* FROM (SELECT a.* FROM tm_supplier a WHERE TRUE"_s;
    if (!f.kodeSupp.isEmpty()) {
        sql += u" AND a.KodeSupp LIKE :KodeSupp"_s;
        s.values[u"KodeSupp"_s] = f.kodeSupp;
    }
    // Both boxes choose between two halves, and neither can be switched off: unticked Hutang lists
    // the suppliers with nothing owed, not all of them. A missing Hutang counts as 0 and a missing
    // Aktif as 'Y'.
    sql += f.hutangTidakNol ? u" AND IFNULL(a.Hutang, 0) > 0"_s : u" AND IFNULL(a.Hutang, 0) <= 0"_s;
    sql += f.aktif ? u" AND IFNULL(a.Aktif, 'Y') = 'Y'"_s : u" AND IFNULL(a.Aktif, 'Y') = 'N'"_s;
    s.sql = sql + u") q"_s + orderClause(f.orderField, f.descending);
    return s;
}

// --- TFPrintCustomer --------------------------------------------------------------

namespace {

// The customer report's filters, in the order Enter goes through them.
const output::ReportFilter<TFPrintCustomer, CustomerReportFilter> &customerFilters()
{
    using W = TFPrintCustomer;
    using F = CustomerReportFilter;
    // Built on the first call and then shared by every form of this class, which works because it
    // holds member pointers and no widgets.
    static const output::ReportFilter<W, F> d = [] {
        output::ReportFilter<W, F> d;
        codeRow(d, u"Kode Customer"_s, u"dbKodeCust"_s, &W::dbKodeCust, &F::kodeCust, &W::btnKodeCust,
                u"btnKodeCust"_s, &W::lblNamaCust, u"lblNamaCust"_s);
        codeRow(d, u"Kode Sales"_s, u"dbKodeSales"_s, &W::dbKodeSales, &F::kodeSales, &W::btnKodeSales,
                u"btnKodeSales"_s, &W::lblNamaSales, u"lblNamaSales"_s);
        // The empty first entry of the day list stands for no filter. Aktif starts partially
        // checked, its third state. The search box is created here but marked placedLater, since
        // searchAbove puts it over the grid.
        d.choice(u"Area"_s, u"cbArea"_s, &W::cbArea, &F::area)
            .trimmed()
            .wide(14)
            .choice(u"Kota"_s, u"cbKota"_s, &W::cbKota, &F::kota)
            .wide(24)
            .choice(u"Kecamatan"_s, u"cbKecamatan"_s, &W::cbKecamatan, &F::kecamatan)
            .wide(24)
            .period(&F::tglAwal, &F::tglAkhir)
            .choice(u"Hari RKS"_s, u"cbHari"_s, &W::cbHari, &F::hari, QStringList{QString()} + kDays)
            .text(u"Termin   >="_s, u"edTermin"_s, 6, &W::edTermin, &F::termin)
            .check(u"Piutang <> 0"_s, u"cbPiutang"_s, &W::cbPiutang, &F::piutangTidakNol)
            .check(u"Nota <= 45 Hari"_s, u"cbNota45Kurang"_s, &W::cbNota45Kurang, &F::notaSampai45)
            .sameRow()
            .check(u"Nota > 45 Hari"_s, u"cbNota45Lebih"_s, &W::cbNota45Lebih, &F::notaLebih45)
            .sameRow()
            .triState(u"Aktif"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif, Qt::PartiallyChecked)
            .sameRow()
            .entry(u"Search :"_s, u"edCari"_s, 20, &W::edCari)
            .placedLater();
        return d;
    }();
    return d;
}

} // namespace

// --- PartnerReport ----------------------------------------------------------------

PartnerReport::PartnerReport(QWidget *parent, const QString &objectName, const QString &caption,
                             const QString &orderField)
    : output::ReportForm(parent, objectName, caption, output::PeriodRule::Open),
      m_rows(app::Dmodul->dbMydac), m_orderField(orderField)
{
    // The starting sort field comes from the subclass and must be a column of its result, because
    // it goes into the ORDER BY of the first display.
    setOpenMaximized(false);
    btnKeluar = keluarButtons();
}

PartnerReport::~PartnerReport()
{
    // m_rows is a member and is destroyed before the base class deletes the child widgets. Without
    // this the grid would outlive the dataset it points to.
    Grid->setDataset(nullptr);
}

// Must be called once by each subclass constructor, before placeFilters and any use of Grid; the
// destructor relies on it too. The sort handler passes title clicks to orderBy, which has the rows
// fetched in a new order.
void PartnerReport::makeGrid(QLineEdit *search, std::vector<ui::Column> columns)
{
    Grid = addGrid(u"Grid"_s, &m_rows, std::move(columns));
    Grid->setTitleSorting(true);
    Grid->setSortHandler([this](const QString &field) { orderBy(field); });
    Grid->setSearchBox(search);
    Grid->setSortState(m_orderField, m_descending);
}

// Registers the two printouts and creates their buttons, which are returned through the reference
// arguments. It also sets m_listReport and m_summaryReport, so design buttons can only be added
// afterwards.
void PartnerReport::addPrintouts(const Printouts &printouts, QPushButton *&list, const QString &listCaption,
                                 const QString &listName, QPushButton *&summary, const QString &summaryCaption,
                                 const QString &summaryName)
{
    m_printouts = printouts;
    m_listReport = addReport({printouts.listTemplate, printouts.list, printouts.list, nullptr, false});
    m_summaryReport = addReport({printouts.summaryTemplate, printouts.summary, printouts.summary, nullptr, false});
    list = addButton(listCaption, listName, [this] { printList(); });
    summary = addButton(summaryCaption, summaryName, [this] { printSummary(); });
}

// The subclass places its own fields through the callback, because its filter table has a type
// this class does not know. Grid must already exist, as it goes under the search box here.
void PartnerReport::placeFilters(const std::function<void(ui::FieldGrid &)> &place, QLineEdit *search)
{
    ui::FieldGrid fields;
    place(fields);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(fields.layout());
    finishLayout(filterBox, {searchAbove(this, search, Grid)});
}

// Sets the sort mark again after opening, so the grid's title shows the order these rows were
// fetched in.
void PartnerReport::openRows(const ReportStatement &statement)
{
    prepareReport(m_rows, statement);
    m_rows.open();
    Grid->setSortState(m_orderField, m_descending);
}

report::Layout PartnerReport::listLayout() const
{
    // Looked up at each call, so a change of the template setting takes effect without reopening
    // the form.
    return reportLayout(m_printouts.list);
}

report::Layout PartnerReport::summaryLayout() const
{
    return reportLayout(m_printouts.summary);
}

void PartnerReport::closeResults()
{
    m_rows.close();
}

void PartnerReport::orderBy(const QString &field)
{
    // The new order reaches the SQL through filter(), which copies m_orderField and m_descending,
    // so the display has to run again. A field the rows do not have changes nothing and fetches
    // nothing.
    if (orderByTitle(m_rows, field, m_orderField, m_descending))
        btnDisplayClick();
}

// Both printouts use the same rows and differ only in layout, so the report number is not needed.
// Layouts must refer to the rows as "main".
void PartnerReport::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, m_rows);
    setCompany(data);
}

void PartnerReport::printList()
{
    printShown(m_listReport);
}

void PartnerReport::printSummary()
{
    printShown(m_summaryReport);
}

void PartnerReport::printShown(int report)
{
    // The printout takes its data from the displayed rows, so they are fetched first if nothing is
    // displayed yet.
    if (!isDisplayed())
        btnDisplayClick();
    printReport(report);
}

// --- TFPrintCustomer ---------------------------------------------------------------

TFPrintCustomer::TFPrintCustomer(QWidget *parent)
    : PartnerReport(parent, u"FPrintCustomer"_s, u"Laporan Customer"_s, u"KodeCust"_s)
{

    // Creates the entry widgets and sets the member pointers; everything below that touches an
    // entry depends on it.
    customerFilters().create(*this);
    ui::typeInCapitals(dbKodeCust);
    for (QPushButton *pick : {btnKodeCust, btnKodeSales})
        pick->setText(u"..."_s);
    ui::onClicked(btnKodeCust, [this] { pickCustomer(); });
    ui::onClicked(btnKodeSales, [this] { pickSales(); });
    // The districts offered depend on the city, so each change of city refills them.
    connect(cbKota, &QComboBox::currentTextChanged, this, [this] { ui::runGuarded([this] { fillKecamatan(); }); });
    dtAwal->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtAkhir->setDisplayFormat(u"dd/MM/yyyy"_s);
    edTermin->setValidator(new QIntValidator(0, 99999, edTermin));
    cbPiutang->setChecked(true);

    const QString amount = u"#,##0"_s;
    // Field names must match the columns of customerReportStatement or of tm_customer.
    // setDivisionTitles later finds its columns by these names and replaces the titles of the
    // division columns.
    makeGrid(edCari, {
        {u"AREA"_s, u"Area"_s, 8},
        ui::Column(u"KodeCust"_s, u"Kode"_s, 10).grouped(u"Customer"_s),
        ui::Column(u"NamaCust"_s, u"Nama"_s, 25).grouped(u"Customer"_s),
        ui::Column(u"Alamat"_s, u"Alamat"_s, 30).grouped(u"Customer"_s),
        ui::Column(u"Kota"_s, u"Kota"_s, 15).grouped(u"Customer"_s),
        {u"Kecamatan"_s, u"Kecamatan"_s, 15},
        ui::Column(u"NamaPemilik"_s, u"NamaPemilik"_s, 20).grouped(u"PEMILIK"_s),
        ui::Column(u"AlamatPemilik"_s, u"AlamatPemilik"_s, 25).grouped(u"PEMILIK"_s),
        ui::Column(u"Telp"_s, u"Telp"_s, 14).grouped(u"PEMILIK"_s),
        ui::Column(u"NoKTP"_s, u"NoKTP"_s, 16).grouped(u"PEMILIK"_s),
        {u"NPWP"_s, u"NPWP"_s, 16},
        {u"MJatuhTempo"_s, u"Termin"_s, 6, amount},
        {u"CreditLimit"_s, u"Credit Limit"_s, 14, amount},
        {u"CreditLimitDivisi1"_s, u"CreditLimitDivisi1"_s, 14, amount},
        {u"CreditLimitDivisi2"_s, u"CreditLimitDivisi2"_s, 14, amount},
        {u"TotalPiutang"_s, u"Total Piutang"_s, 14, amount},
        {u"LevelToko"_s, u"Level Toko"_s, 12},
        {u"SisaCredit"_s, u"Sisa Credit"_s, 14, amount},
        {u"Aktif"_s, u"Aktif"_s, 4},
        {u"Keterangan"_s, u"Keterangan"_s, 20},
        ui::Column(u"KodeSales"_s, u"Kode Sales"_s, 8).grouped(u"SALES"_s),
        ui::Column(u"NamaSalesCust"_s, u"NamaSalesCust"_s, 18).grouped(u"SALES"_s),
        ui::Column(u"Hari"_s, u"Hari RKS"_s, 8).grouped(u"SALES"_s),
        ui::Column(u"PembayaranBlnIni1"_s, u"PembayaranBlnIni1"_s, 14, amount).grouped(u"PembayaranBlnIni"_s),
        ui::Column(u"PembayaranBlnIni2"_s, u"PembayaranBlnIni2"_s, 14, amount).grouped(u"PembayaranBlnIni"_s),
        ui::Column(u"PembayaranBlnIni"_s, u"PembayaranBlnIni"_s, 14, amount).grouped(u"Analisa"_s),
        ui::Column(u"PenjualanBlnIni"_s, u"PenjualanBlnIni"_s, 14, amount).grouped(u"Analisa"_s),
        ui::Column(u"PiutangLebih45"_s, u"Piutang > 45"_s, 14, amount).grouped(u"Analisa"_s),
        {u"TglLhrCust"_s, u"TglLhrCust"_s, 10, u"dd/mm/yyyy"_s},
        {u"SalesDivisi1"_s, u"SalesDivisi1"_s, 18},
        {u"Hari1"_s, u"Hari1"_s, 8},
        {u"SalesDivisi2"_s, u"SalesDivisi2"_s, 18},
        {u"Hari2"_s, u"Hari2"_s, 8},
    });
    for (const QString &field : {u"CreditLimit"_s, u"PembayaranBlnIni"_s, u"TotalPiutang"_s, u"SisaCredit"_s,
                                 u"PenjualanBlnIni"_s, u"PiutangLebih45"_s})
        Grid->setFooterSum(field);

    addPrintouts({kTemplateLapCustomer, kLapCustomer, kTemplateLapCustomerSummary, kLapCustomerSummary}, btnCustomer,
                 u"F7 - &Customer"_s, u"btnCustomer"_s, btnPiutang, u"F8 - &Piutang"_s, u"btnPiutang"_s);
    // Qt emits customContextMenuRequested only under this policy. A right click on the button then
    // exports the rows, while a plain click prints the summary.
    btnPiutang->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnPiutang, &QWidget::customContextMenuRequested, this,
            [this] { ui::runGuarded([this] { btnPiutangRightClick(); }); });
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_listReport);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_summaryReport);
    placeFilters([this](ui::FieldGrid &fields) { customerFilters().place(*this, fields); }, edCari);

    keys().bind(Qt::Key_F1, [this] { pickCustomer(); }, dbKodeCust);
    keys().bind(Qt::Key_F2, [this] { pickCustomer(); }, dbKodeCust);
    keys().bind(Qt::Key_F1, [this] { pickSales(); }, dbKodeSales);
    keys().bind(Qt::Key_F2, [this] { pickSales(); }, dbKodeSales);
    // Enter moves on only when the code is empty or found; otherwise the focus stays on the code
    // so it can be corrected.
    keys().bind(Qt::Key_Return, [this] { checkKodeCust() ? keys().focusNext() : dbKodeCust->setFocus(); }, dbKodeCust);

    db::Connection &c = app::Dmodul->dbMydac;

    // The period: this month.
    const QDate today = ui::Clock::today();
    dtAwal->setValue(QDate(today.year(), today.month(), 1));
    // The period runs to the last day of the month, not to today: in a 30-day month it is 1 to 30
    // whatever the day.
    dtAkhir->setValue(QDate(today.year(), today.month(), today.daysInMonth()));

    // The area: the user's own when the user has one.
    const QString userArea = app::mainFields().Area.trimmed();
    if (userArea.isEmpty()) {
        cbArea->addItem(QString());
        cbArea->addItems(app::SetupTable(c).list(u"Area"_s));
    } else {
        // The user's area is then the only entry, without a blank one, so no other area can be
        // chosen; filter() applies it again.
        cbArea->addItem(userArea);
    }

    // The first item added becomes the current one and could set off fillKecamatan while the list
    // is still being filled. With signals blocked, the districts are loaded once, by the call
    // below.
    cbKota->blockSignals(true);
    cbKota->addItem(QString());
    db::Query kota(c, u"SELECT KabKota FROM tm_kabkota WHERE IFNULL(Aktif, 'Y') = 'Y' "
                      u"GROUP BY KabKota ORDER BY KabKota"_s);
    kota.open();
    for (kota.first(); !kota.eof(); kota.next())
        cbKota->addItem(kota.field(0).asString());
    cbKota->blockSignals(false);
    fillKecamatan();

    // The divisions of the branch name the division columns; "xx" matches none.
    db::Query divisi(c, u"SELECT UrutDivisi, Cabang FROM %1 WHERE DatabaseName = DATABASE() "
                        u"AND PecahDivisi = 'Ya' AND UrutDivisi IN (1, 2) ORDER BY UrutDivisi, Cabang"_s
                            .arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
    divisi.open();
    // The first row of each order counts.
    for (int row = divisi.recordCount() - 1; row >= 0; --row) {
        // Runs from the last row to the first, so the earliest row of each order is written last
        // and stays. With rows (1, A), (1, B), (2, C) the values set are C, B, A, which leaves A
        // for division 1 and C for division 2.
        divisi.moveTo(row);
        (divisi.field(0).asInteger() == 1 ? m_divisi1 : m_divisi2) = divisi.field(1).asString();
    }
    if (!divisi.isEmpty())
        setDivisionTitles();

    // Returns no rows, only the column names. The report thereby picks up whatever columns the
    // table has, and the names must be loaded before the first display.
    db::Query columns(c, u"SELECT * FROM tm_customer WHERE FALSE"_s);
    columns.open();
    m_customerColumns = columns.fieldNames();
}

void TFPrintCustomer::FormShow()
{
    dbKodeCust->setFocus(Qt::OtherFocusReason);
}

// Refills the districts for the chosen city, with a blank entry first that means no filter. The
// previous choice is lost. Without a city, all active districts are listed.
void TFPrintCustomer::fillKecamatan()
{
    const QString city = cbKota->currentText();
    cbKecamatan->clear();
    cbKecamatan->addItem(QString());
    db::Query q(app::Dmodul->dbMydac);
    QString sql = u"SELECT Kecamatan FROM tm_kecamatan WHERE IFNULL(Aktif, 'Y') = 'Y'"_s;
    // The city is matched by name, and IN allows several rows of tm_kabkota to carry the same one.
    // The same test guards the bind below, since the placeholder exists only when this condition
    // is added.
    if (!city.isEmpty())
        sql += u" AND IDKabKota IN (SELECT k.ID FROM tm_kabkota k WHERE k.KabKota = :KabKota)"_s;
    q.setSql(sql + u" GROUP BY Kecamatan ORDER BY Kecamatan"_s);
    if (!city.isEmpty())
        q.bind(u"KabKota"_s, city);
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbKecamatan->addItem(q.field(0).asString());
}

void TFPrintCustomer::setDivisionTitles()
{
    // Works on a copy of the columns and hands it back in one go at the end.
    std::vector<ui::Column> columns = Grid->columns();
    // Sets the titles of one pair of columns: prefix "Sales " with division "A" gives "Sales A". A
    // field the grid has no column for is passed over.
    const auto titled = [&](const QString &prefix, const QString &field1, const QString &field2) {
        for (ui::Column &col : columns) {
            if (col.field.compare(field1, Qt::CaseInsensitive) == 0)
                col.title = prefix + m_divisi1;
            else if (col.field.compare(field2, Qt::CaseInsensitive) == 0)
                col.title = prefix + m_divisi2;
        }
    };
    titled(u"Sales "_s, u"SalesDivisi1"_s, u"SalesDivisi2"_s);
    titled(u"CreditLimit "_s, u"CreditLimitDivisi1"_s, u"CreditLimitDivisi2"_s);
    titled(u"Pembayaran Bln Ini "_s, u"PembayaranBlnIni1"_s, u"PembayaranBlnIni2"_s);
    titled(u"Hari RKS "_s, u"Hari1"_s, u"Hari2"_s);
    titled(u"Piutang "_s, u"PiutangDivisi1"_s, u"PiutangDivisi2"_s);
    titled(u"Penjualan "_s, u"PenjualanBlnIni1"_s, u"PenjualanBlnIni2"_s);
    Grid->setColumns(std::move(columns));
}

// Completes what the widgets hold with values that have none: today, the divisions and the sort
// order. The clock is read once here, so the whole statement uses the same day.
CustomerReportFilter TFPrintCustomer::filter() const
{
    CustomerReportFilter f = customerFilters().read(*this);
    const QString userArea = app::mainFields().Area.trimmed();
    // The user's own area wins over whatever the combo box holds.
    if (!userArea.isEmpty())
        f.area = userArea;
    f.today = ui::Clock::today();
    f.divisi1 = m_divisi1;
    f.divisi2 = m_divisi2;
    f.orderField = m_orderField;
    f.descending = m_descending;
    return f;
}

void TFPrintCustomer::openResults()
{
    db::Connection &c = app::Dmodul->dbMydac;
    // Comes first, because the statement opened below reads tmp_piutang.
    c.exec(customerReceivableCall());
    prepareReport(QCustomer, customerReportStatement(filter(), m_customerColumns));

    // Keeps the last statement, with its values filled in, in the program's folder; each display
    // overwrites it. It is written before the query opens, so it is there even if opening fails.
    // If the file cannot be written, the report goes on without it.
    QFile saved(QDir(app::runFolder()).filePath(u"qcustomer.txt"_s));
    if (saved.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        saved.write(QCustomer.expandedSql().toUtf8());

    QCustomer.open();
    Grid->setSortState(m_orderField, m_descending);
}

void TFPrintCustomer::pickCustomer()
{
    // The code is checked again only if the picker reports a choice, which also refreshes the name
    // label.
    if (pickCustomerInto(this, dbKodeCust, lblNamaCust))
        checkKodeCust();
}

bool TFPrintCustomer::checkKodeCust()
{
    // Looks for the exact code, whereas the report itself filters with LIKE.
    return checkCode(dbKodeCust, lblNamaCust, u"SELECT KodeCust, NamaCust FROM tm_customer WHERE KodeCust = :KodeCust"_s,
                     u"KodeCust"_s, u"Kode Customer"_s);
}

void TFPrintCustomer::pickSales()
{
    pickInto(this, &TFlistSales::KodeSales, &TFlistSales::NamaSales, dbKodeSales, lblNamaSales);
    // Returns the focus to the code entry whether or not a salesman was picked.
    dbKodeSales->setFocus(Qt::OtherFocusReason);
}

void TFPrintCustomer::btnPiutangRightClick()
{
    if (!isDisplayed())
        btnDisplayClick();
    // The display may not have produced an open query, and then there is nothing to export.
    if (!QCustomer.isActive())
        return;
    auto exporter = output::TZoralExcel::Create(QCustomer);
    exporter->ShowFinishedMessage = true;
    exporter->ColourHeader = true;
    exporter->BandRows = true;
    exporter->Borders = true;
    exporter->Execute();
}

// --- TFPrintSupplier --------------------------------------------------------------

namespace {

const output::ReportFilter<TFPrintSupplier, SupplierReportFilter> &supplierFilters()
{
    using W = TFPrintSupplier;
    using F = SupplierReportFilter;
    // Built once and shared, as for customers. It has no date entries, which is why the
    // constructor calls withoutPeriod().
    static const output::ReportFilter<W, F> d = [] {
        output::ReportFilter<W, F> d;
        codeRow(d, u"Kode Supplier"_s, u"dbKodeSupp"_s, &W::dbKodeSupp, &F::kodeSupp, &W::btnKodeSupp,
                u"btnKodeSupp"_s, &W::lblNamaSupp, u"lblNamaSupp"_s);
        d.check(u"Hutang <> 0"_s, u"cbHutang"_s, &W::cbHutang, &F::hutangTidakNol)
            .check(u"Aktif"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif)
            .sameRow()
            .entry(u"Search :"_s, u"edCari"_s, 20, &W::edCari)
            .placedLater();
        return d;
    }();
    return d;
}

} // namespace

TFPrintSupplier::TFPrintSupplier(QWidget *parent)
    : PartnerReport(parent, u"FPrintSupplier"_s, u"Laporan Supplier"_s, u"KodeSupp"_s)
{
    withoutPeriod();

    supplierFilters().create(*this);
    ui::typeInCapitals(dbKodeSupp);
    btnKodeSupp->setText(u"..."_s);
    ui::onClicked(btnKodeSupp, [this] { pickSupplier(); });
    // Together with the next line this makes the first display show active suppliers to whom money
    // is owed.
    cbHutang->setChecked(true);
    cbAktif->setChecked(true);

    // The statement selects tm_supplier unchanged, so each field here has to be a column of that
    // table.
    makeGrid(edCari, {
        ui::Column(u"KodeSupp"_s, u"Kode"_s, 10).grouped(u"Supplier"_s),
        ui::Column(u"NamaSupp"_s, u"Nama"_s, 25).grouped(u"Supplier"_s),
        ui::Column(u"Alamat"_s, u"Alamat"_s, 30).grouped(u"Supplier"_s),
        ui::Column(u"Kota"_s, u"Kota"_s, 15).grouped(u"Supplier"_s),
        {u"Hutang"_s, u"Hutang"_s, 14, u"#,##0"_s},
        {u"Aktif"_s, u"Aktif"_s, 4},
        {u"Fax"_s, u"Fax"_s, 14},
        {u"webpage"_s, u"webpage"_s, 20},
        {u"email"_s, u"email"_s, 20},
        {u"Keterangan"_s, u"Keterangan"_s, 25},
    });

    addPrintouts({kTemplateLapSupplier, kLapSupplier, kTemplateLapSupplierSummary, kLapSupplierSummary}, btnSupplier,
                 u"F7 - &Supplier"_s, u"btnSupplier"_s, btnHutang, u"F8 - &Hutang"_s, u"btnHutang"_s);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_listReport);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_summaryReport);
    placeFilters([this](ui::FieldGrid &fields) { supplierFilters().place(*this, fields); }, edCari);

    // The captions' keys are not the keys that print: F8 prints the list,
    // F9 the summary.
    keys().bindButtons(false);
    keys().bind(Qt::Key_F8, btnSupplier);
    keys().bind(Qt::Key_F9, btnHutang);
    keys().bind(Qt::Key_F10, btnKeluar);
    keys().bind(Qt::Key_F1, [this] { pickSupplier(); }, dbKodeSupp);
    keys().bind(Qt::Key_F2, [this] { pickSupplier(); }, dbKodeSupp);
    // An unknown code keeps the focus here; an empty or known one lets Enter go on to the next
    // entry.
    keys().bind(Qt::Key_Return, [this] { checkKodeSupp() ? keys().focusNext() : dbKodeSupp->setFocus(); }, dbKodeSupp);
}

void TFPrintSupplier::FormShow()
{
    dbKodeSupp->setFocus(Qt::OtherFocusReason);
}

SupplierReportFilter TFPrintSupplier::filter() const
{
    // The sort order has no widget, so it is added from the members that title clicks change.
    SupplierReportFilter f = supplierFilters().read(*this);
    f.orderField = m_orderField;
    f.descending = m_descending;
    return f;
}

void TFPrintSupplier::openResults()
{
    // Needs no procedure call beforehand, because the debt is read straight from the supplier's
    // row.
    openRows(supplierReportStatement(filter()));
}

void TFPrintSupplier::pickSupplier()
{
    if (pickSupplierInto(this, dbKodeSupp, lblNamaSupp))
        checkKodeSupp();
}

bool TFPrintSupplier::checkKodeSupp()
{
    // An empty code passes and clears the name, which then means all suppliers.
    return checkCode(dbKodeSupp, lblNamaSupp, u"SELECT KodeSupp, NamaSupp FROM tm_supplier WHERE KodeSupp = :KodeSupp"_s,
                     u"KodeSupp"_s, u"Kode Supplier"_s);
}


} // namespace masterdata
