/*
 * Lists the wholesale invoices still open at a cut-off date and spreads each balance over six age
 * columns. One shared filter table makes the boxes and yields the conditions, from which
 * ageingStatement builds a query whose age fields come back as NULL. Once the rows are read,
 * rowsRead computes those fields on the client, sorts the rows and fits the grid to the branch's
 * divisions. The first show loads the salesmen and divisions that the filters and column titles
 * depend on. The grid, both prints and the double click to the customer's card share the one query
 * QAging.
 */
#include "wholesale/UmurPiutang.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "wholesale/KartuPiutang.h"
#include "trade/KartuPiutangData.h"
#include "trade/UmurPiutangData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// The filters of the ageing; the cut-off is the base's first date box, the
// payment system a text the customer's contains (the statement's own).
const output::ReportFilter<TFUmurPiutang, AgeingFilter> &ageingFilters()
{
    using W = TFUmurPiutang;
    using F = AgeingFilter;
    // Built once and used four ways: create() makes the boxes, place() lays them out, read() fills
    // an AgeingFilter and conditions() turns that into SQL. Two entries need a hand elsewhere: the
    // cut-off names no filter member, so filter() copies the date, and the payment system names no
    // SQL field, so ageingStatement adds its LIKE.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .place(u"Tgl Cut Off"_s)
            .with<ui::DateEdit>(&W::dbTglCutOff)
            .choice(u"Divisi"_s, u"dbDivisi"_s, &W::dbDivisi, &F::divisi, {QString(), u"Galvalum"_s, u"Non Galvalum"_s})
            .wide(14)
            .where(u"p.Divisi"_s, u"Divisi"_s)
            .trimmed()
            .choice(QString(), u"dbDivisiJual"_s, &W::dbDivisiJual, &F::divisiJual)
            .wide(14)
            .sameRow()
            .whenShown()
            .where(u"p.DivisiJual"_s, u"DivisiJual"_s)
            .trimmed()
            .text(u"Customer"_s, u"dbCustomer1"_s, 11, &W::dbCustomer1, &F::kodeCust)
            .where(u"p.Partner"_s, u"KodeCust"_s)
            .trimmed()
            .with(&W::btnCustomer1)
            .choice(u"Sales"_s, u"dbSales"_s, &W::dbSales, &F::kodeSales)
            .wide(12)
            .where(u"p.KodeSales"_s, u"KodeSales"_s)
            .trimmed()
            .text(u"Sistem Bayar"_s, u"dbSistemBayar"_s, 20, &W::dbSistemBayar, &F::sistemBayar)
            .trimmed()
            .entry(QString(), u"edSearch"_s, 0, &W::edSearch)
            .placedLater()
            .place()
            .with(&W::lblCari)
            .with(&W::edSearch);
    return d;
}

// The age columns, youngest first.
const QStringList &ageColumnNames()
{
    // These texts are the SQL aliases in ageingStatement, the fields looked up in ageRows and the
    // grid's field names, so a changed one must change in the constructor too. A name's position
    // is the number ageColumn returns.
    static const QStringList names{u"0 - 14 Hari"_s,  u"15 - 21 Hari"_s, u"22 - 29 Hari"_s,
                                   u"30 - 37 Hari"_s, u"38 - 45 Hari"_s, u"> 45 Hari"_s};
    return names;
}

// The day number of a date written "yyyy-mm-dd ..." as the server counts
// days for DATEDIFF (year 0 included), or none for a date with a zero month
// or day, which has no age.
std::optional<long> dayNumber(QByteArrayView written)
{
    // Ten characters are read by position below, so a shorter text, an empty one included, has no
    // day number.
    if (written.size() < 10)
        return std::nullopt;
    // Characters are taken as digits without a check, so the text must keep the fixed layout with
    // the year at 0, the month at 5 and the day at 8.
    const auto number = [&written](int from, int digits) {
        long n = 0;
        for (int i = from; i < from + digits; ++i)
            n = n * 10 + (written[i] - '0');
        return n;
    };
    long year = number(0, 4);
    const long month = number(5, 2), day = number(8, 2);
    if (month == 0 || day == 0)
        return std::nullopt;
    // Counts every earlier month as 31 days and corrects that below. For 2024-05-01: 738760 + 124
    // + 1 = 738885, less (20 + 23) / 10 = 4 days for the short months, plus 506 leap years, less
    // 15 century years, gives 739372.
    long days = 365 * year + 31 * (month - 1) + day;
    // In January and February the year's own leap day has not come yet, so leap years are counted
    // up to the year before. From March on, the days that the 31-day months counted too many are
    // taken off: 3 in March, 4 in May.
    if (month <= 2)
        --year;
    else
        days -= (month * 4 + 23) / 10;
    return days + year / 4 - (year / 100 + 1) * 3 / 4;
}

} // namespace

output::ReportConditions ageingStatement(const AgeingFilter &f)
{
    output::ReportConditions c = ageingFilters().conditions(f);
    // A box holding only blanks adds no condition, and the text is bound trimmed, so stray blanks
    // around it do not spoil the match.
    if (!f.sistemBayar.trimmed().isEmpty())
        c.add(u"c.SistemPembayaran LIKE CONCAT('%', :SistemBayar, '%')"_s, {{u"SistemBayar"_s, f.sistemBayar.trimmed()}});
    // The customer's balance at the cut-off as the receivable caches count
    // it, per invoice: each return and settlement counts for the customer of
    // its own document, so a customer's rows add up to its balance. The age
    // and its columns come empty: ageRows works them out on the client from
    // each row's dates and balance.
    QString ages = u"NULL AS UmurPiutang, NULL AS OD"_s;
    // The backquotes are needed because these aliases hold blanks, hyphens and a > sign.
    for (const QString &name : ageColumnNames())
        ages += u", NULL AS `"_s + name + u'`';
    trade::OpenAmountsQuery q;
    // The aliases are a contract: ageRows finds tgljual, tgljt and nilaipiutang by name,
    // orderAgeing sorts by namacust, tgljt and nojual, and GridDblClick reads kodecust and Divisi.
    q.columns = u"p.Partner AS kodecust, c.NamaCust AS namacust, p.NoDok AS nojual, p.TglJual AS tgljual,"
                " p.DivisiJual AS Divisi, p.Nilai AS nilaipiutang, p.TglJT AS tgljt, p.Sales, "_s
        + ages + u", c.SistemPembayaran AS sistemPembayaran, c.Hari, c.Hari1, c.Hari2, p.Trans AS transjual"_s;
    q.joins = u" LEFT JOIN tm_customer c ON c.KodeCust = p.Partner"_s;
    // c.sql holds the bare conditions up to here and the whole statement after the next line, so
    // they must be handed over first. The values already bound stay in c.values.
    q.where = c.sql;
    c.sql = trade::openAmountsSql(trade::customerAgeing(), q);
    // The bound date is the day after the cut-off: a cut-off of 31 May binds 1 June.
    c.values.insert(u"Batas"_s, f.cutOff.addDays(1));
    return c;
}

int ageColumn(long age, bool dueOnTheSaleDay)
{
    // Sold and due the same day: due now (0 - 14) or overdue (> 45).
    if (dueOnTheSaleDay)
        return age == 0 ? 0 : age > 0 ? 5 : -1;
    static constexpr long oldest[] = {14, 21, 29, 37, 45};
    // The limits are inclusive and the first that fits wins: 14 days is column 0, 15 is column 1,
    // 45 is column 4, and 46 falls through to 5. A negative age also lands in column 0, unless the
    // sale day is the due day, when the -1 above matches no column.
    for (int column = 0; column < 5; ++column)
        if (age <= oldest[column])
            return column;
    return 5;
}

void ageRows(db::Query &rows, const QDate &cutOff)
{
    const int sold = rows.fieldIndex(u"tgljual"_s), due = rows.fieldIndex(u"tgljt"_s);
    const int balance = rows.fieldIndex(u"nilaipiutang"_s);
    // The cut-off must be a valid date, since the day number is taken without asking whether there
    // is one.
    const long today = *dayNumber(cutOff.toString(Qt::ISODate).toLatin1());
    // Captures by value, so the copies held by the column functions do not refer to this call's
    // locals. A sale on 7 April with a cut-off of 7 June gives 61.
    const auto age = [sold, today](const db::Query &q, int row) -> std::optional<long> {
        const std::optional<long> day = dayNumber(q.raw(row, sold));
        return day ? std::optional<long>(today - *day) : std::nullopt;
    };
    rows.computeColumn(rows.fieldIndex(u"UmurPiutang"_s), db::FieldType::Integer, [age](const db::Query &q, int row) {
        const std::optional<long> days = age(q, row);
        return days ? QVariant(qlonglong(*days)) : QVariant();
    });
    // Days beyond 45 are not held at zero: an invoice of 61 days shows 16, one of 30 days shows
    // -15.
    rows.computeColumn(rows.fieldIndex(u"OD"_s), db::FieldType::Integer, [age](const db::Query &q, int row) {
        const std::optional<long> days = age(q, row);
        return days ? QVariant(qlonglong(*days - 45)) : QVariant();
    });
    // An invoice without a due date, or without an age, is in no column.
    const db::FieldType amount = rows.fieldType(balance);
    for (int column = 0; column < int(ageColumnNames().size()); ++column)
        rows.computeColumn(rows.fieldIndex(ageColumnNames()[column]), amount,
                           [=](const db::Query &q, int row) {
                               const QByteArrayView dueDate = q.raw(row, due);
                               const std::optional<long> days = age(q, row);
                               // This check comes before the dates are cut to ten characters: it
                               // ensures that the due date is long enough, and an age exists only
                               // where the sale date is too.
                               if (dueDate.size() < 10 || !days)
                                   return QVariant();
                               // Only the date parts are compared, so a sale at 10:00 that is due
                               // on the same date at midnight still counts as due on the sale day.
                               const bool sameDay = dueDate.first(10) == q.raw(row, sold).first(10);
                               return ageColumn(*days, sameDay) == column ? q.cell(row, balance) : QVariant();
                           });
}

void orderAgeing(db::Query &rows)
{
    rows.sortRows({u"namacust"_s, u"tgljt"_s, u"nojual"_s});
}

TFUmurPiutang::TFUmurPiutang(QWidget *parent)
    : trade::AgeingForm(parent, u"FUmurPiutang"_s, u"Laporan Umur Piutang"_s)
{
    // Must come first: it makes the boxes used below, such as dbDivisiJual and edSearch. The
    // button and the label made by hand next must in turn exist before place() at the end, as the
    // filter table names them.
    ageingFilters().create(*this);
    dbDivisiJual->setVisible(false);
    btnCustomer1 = ui::button(this, u"..."_s, u"btnCustomer1"_s, [this] { pickCustomer(); });
    lblCari = new QLabel(u"Cari Nama Cust"_s, this);
    lblCari->setObjectName(u"lblCari"_s);

    // Both reports print from the same QAging, and the numbers returned tie each print and design
    // button to its report.
    m_ageing = addReport({807, u"LapUmurPiutang"_s, u"LapUmurPiutang"_s, &QAging, true});
    m_od = addReport({0, {}, u"LapUmurPiutang2"_s, &QAging, true});
    BtPrint = addPrintButton(u"F8 - Print"_s, u"BtPrint"_s, m_ageing);
    BitBtn1 = addPrintButton(u"Print Umur OD"_s, u"BitBtn1"_s, m_od);
    BitBtn1->setContextMenuPolicy(Qt::NoContextMenu);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_ageing);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_od);

    makeGrid();
    // Holds the columns of both kinds of branch; adaptColumns later drops either Hari or the pair
    // Hari1 and Hari2.
    Grid->setColumns({
        ui::Column(u"namacust"_s, u"Nama"_s, 30).grouped(u"CUSTOMER"_s),
        ui::Column(u"kodecust"_s, u"Kode"_s, 10).grouped(u"CUSTOMER"_s),
        {u"Sales"_s, u"Sales"_s, 15},
        {u"Hari"_s, u"Hari RKS"_s, 8},
        ui::Column(u"Hari1"_s, u"Hari1"_s, 8).grouped(u"Hari RKS"_s),
        ui::Column(u"Hari2"_s, u"Hari2"_s, 8).grouped(u"Hari RKS"_s),
        {u"sistemPembayaran"_s, u"Sistem Pembayaran"_s, 25},
        {u"nilaipiutang"_s, u"Sisa Piutang"_s, 15, u"#,##0"_s},
        ui::Column(u"Divisi"_s, u"Divisi"_s, 12).grouped(u"PENJUALAN"_s),
        ui::Column(u"nojual"_s, u"Nomer"_s, 9).grouped(u"PENJUALAN"_s),
        ui::Column(u"tgljual"_s, u"Tanggal"_s, 12, u"dd/mm/yyyy"_s).grouped(u"PENJUALAN"_s),
        {u"tgljt"_s, u"Tgl JT"_s, 12, u"dd/mm/yyyy"_s},
        {u"UmurPiutang"_s, u"Umur Piutang"_s, 10, u"#,##0"_s},
        {u"OD"_s, u"OD"_s, 8, u"#,##0"_s},
        ui::Column(u"0 - 14 Hari"_s, u"0 - 14 Hari"_s, 15, u"#,##0"_s).grouped(u"UMUR PIUTANG"_s),
        ui::Column(u"15 - 21 Hari"_s, u"15 - 21 Hari"_s, 15, u"#,##0"_s).grouped(u"UMUR PIUTANG"_s),
        ui::Column(u"22 - 29 Hari"_s, u"22 - 29 Hari"_s, 15, u"#,##0"_s).grouped(u"UMUR PIUTANG"_s),
        ui::Column(u"30 - 37 Hari"_s, u"30 - 37 Hari"_s, 15, u"#,##0"_s).grouped(u"UMUR PIUTANG"_s),
        ui::Column(u"38 - 45 Hari"_s, u"38 - 45 Hari"_s, 15, u"#,##0"_s).grouped(u"UMUR PIUTANG"_s),
        ui::Column(u"> 45 Hari"_s, u"> 45 Hari"_s, 15, u"#,##0"_s).grouped(u"UMUR PIUTANG"_s),
    });
    Grid->setSearchBox(edSearch);
    Grid->setSearchField(u"namacust"_s);
    // A title click chooses the searched column; the rows keep their order.
    Grid->setSortHandler([this](const QString &field) {
        Grid->setSearchField(field);
        lblCari->setText(u"Cari "_s + field);
    });
    Grid->setTitleSorting(true);
    connect(Grid, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDblClick(); }));

    ui::FieldGrid filters;
    ageingFilters().place(*this, filters);
    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filters.layout());
    finishLayout(filterBox, {Grid});
}

void TFUmurPiutang::showEvent(QShowEvent *event)
{
    output::ReportForm::showEvent(event);
    // Later shows stop here, so the cut-off and the filters chosen by the user survive hiding and
    // showing the form.
    if (m_prepared)
        return;
    m_prepared = true;
    dbTglCutOff->setValue(workDate());
    db::Connection &conn = app::Dmodul->dbMydac;
    db::Query sales(conn, u"SELECT KodeSales, NamaSales FROM tm_sales WHERE aktif = 'Y' ORDER BY KodeSales"_s);
    sales.open();
    dbSales->clear();
    dbSales->addItem(QString());
    for (sales.first(); !sales.eof(); sales.next())
        dbSales->addItem(sales.field(u"KodeSales"_s).asString());
    // The order of these names matters: the first titles Hari1 and the second Hari2 in
    // adaptColumns.
    m_divisionNames.clear();
    dbDivisiJual->clear();
    dbDivisiJual->addItem(QString());
    for (const trade::BranchDivision &d : trade::branchDivisions(conn)) {
        m_divisionNames << d.cabang;
        dbDivisiJual->addItem(d.cabang);
    }
    m_hasDivisions = !m_divisionNames.isEmpty();
    dbDivisiJual->setVisible(m_hasDivisions);
}

AgeingFilter TFUmurPiutang::filter() const
{
    AgeingFilter f = ageingFilters().read(*this);
    f.cutOff = dbTglCutOff->value();
    return f;
}

output::ReportConditions TFUmurPiutang::statement(const QDate &) const
{
    // The date passed in is not used; the cut-off comes from filter(), which reads the same box as
    // rowsRead, so the statement and the ages agree.
    return ageingStatement(filter());
}

void TFUmurPiutang::rowsRead()
{
    ageRows(QAging, dbTglCutOff->value());
    orderAgeing(QAging);
    adaptColumns();
}

void TFUmurPiutang::adaptColumns()
{
    std::vector<ui::Column> columns = Grid->columns();
    // Works on the grid's present columns, so a second run finds nothing more to remove and only
    // sets the titles again. That holds because m_hasDivisions is set only once, at the first
    // show.
    std::erase_if(columns, [this](const ui::Column &c) {
        return m_hasDivisions ? c.field == u"Hari" : (c.field == u"Hari1" || c.field == u"Hari2");
    });
    for (ui::Column &c : columns) {
        // first() needs a name in the list, which m_hasDivisions guarantees. With a single
        // division, Hari2 falls back to that division's name.
        if (c.field == u"Hari1" && m_hasDivisions)
            c.title = m_divisionNames.first();
        else if (c.field == u"Hari2" && m_hasDivisions)
            c.title = m_divisionNames.value(1, m_divisionNames.first());
    }
    Grid->setColumns(columns);
}

void TFUmurPiutang::GridDblClick()
{
    if (!QAging.isActive() || QAging.isEmpty() || QAging.recNo() < 0)
        return;
    TFPrintKartuPiutang card(this);
    card.dbKodeCust->setText(QAging.field(u"kodecust"_s).asString());
    // The match ignores case. A division the card does not list gives -1 and selects the card's
    // first entry instead.
    const int at = card.dbDivisiJual->findText(QAging.field(u"Divisi"_s).asString(), Qt::MatchFixedString);
    card.dbDivisiJual->setCurrentIndex(at < 0 ? 0 : at);
    // The card is filled before it is shown, and as a local it is gone once showModal returns.
    card.btnDisplayClick();
    card.showModal();
}

void TFUmurPiutang::pickCustomer()
{
    const QString code = masterdata::customerPick()(this);
    // An empty code means that nothing was picked, and the customer already typed stays.
    if (!code.isEmpty())
        dbCustomer1->setText(code);
}

} // namespace wholesale
