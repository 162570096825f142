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

} // namespace

output::ReportConditions ageingStatement(const AgeingFilter &f)
{
    output::ReportConditions c = ageingFilters().conditions(f);
    if (!f.sistemBayar.trimmed().isEmpty())
        c.add(u"c.SistemPembayaran LIKE CONCAT('%', :SistemBayar, '%')"_s, {{u"SistemBayar"_s, f.sistemBayar.trimmed()}});
    // The customer's balance at the cut-off as the receivable caches count
    // it, per invoice: each return and settlement counts for the customer of
    // its own document, so a customer's rows add up to its balance.
    const QString age = u"DATEDIFF(:CutOff, p.TglJual)"_s;
    const QString term = u"(p.TglJT IS NOT NULL AND DATE(p.TglJT) <> DATE(p.TglJual))"_s;
    const QString same = u"(p.TglJT IS NOT NULL AND DATE(p.TglJT) = DATE(p.TglJual))"_s;
    // A column's ages as a range of sale dates, its bounds worked out once
    // (":UmurN" is the day N days before the cut-off): an age of at most N
    // days is a sale on or after that day, of at least N days one before the
    // day after. A date with a zero month or day (which has no age) is in
    // no range; a NULL one fails every bound.
    const auto dayBefore = [&c, &f](int days) {
        const QString name = u"Umur%1"_s.arg(days).replace(u'-', u'M');
        c.values.insert(name, f.cutOff.addDays(-days));
        return u":"_s + name;
    };
    const auto ages = [&](std::optional<int> least, std::optional<int> most) {
        QStringList rule;
        if (most)
            rule << u"p.TglJual >= "_s + dayBefore(*most);
        if (least)
            rule << u"p.TglJual < "_s + dayBefore(*least - 1);
        rule << u"MONTH(p.TglJual) <> 0 AND DAYOFMONTH(p.TglJual) <> 0"_s;
        return rule.join(u" AND "_s);
    };
    // The age first: a row's sale date rules out all but one column before
    // its due date is compared.
    const auto bucket = [&](const QString &termRule, const QString &sameRule, const QString &name) {
        const QString sameDay = sameRule.isEmpty() ? QString() : u" OR ("_s + sameRule + u" AND "_s + same + u')';
        return u"IF(("_s + termRule + u" AND "_s + term + u')' + sameDay + u", p.Nilai, NULL) AS `"_s + name + u'`';
    };
    trade::OpenAmountsQuery q;
    q.columns = u"p.Partner AS kodecust, c.NamaCust AS namacust, p.NoDok AS nojual, p.TglJual AS tgljual,"
                " p.DivisiJual AS Divisi, p.Nilai AS nilaipiutang, p.TglJT AS tgljt, p.Sales, "_s
        + age + u" AS UmurPiutang, "_s + age + u" - 45 AS OD, "_s
        + bucket(ages({}, 14), ages(0, 0), u"0 - 14 Hari"_s) + u", "_s
        + bucket(ages(15, 21), {}, u"15 - 21 Hari"_s) + u", "_s
        + bucket(ages(22, 29), {}, u"22 - 29 Hari"_s) + u", "_s
        + bucket(ages(30, 37), {}, u"30 - 37 Hari"_s) + u", "_s
        + bucket(ages(38, 45), {}, u"38 - 45 Hari"_s) + u", "_s
        + bucket(ages(46, {}), ages(1, {}), u"> 45 Hari"_s)
        + u", c.SistemPembayaran AS sistemPembayaran, c.Hari, c.Hari1, c.Hari2, p.Trans AS transjual"_s;
    q.joins = u" LEFT JOIN tm_customer c ON c.KodeCust = p.Partner"_s;
    q.where = c.sql;
    c.sql = trade::openAmountsSql(trade::customerAgeing(), q);
    c.values.insert(u"CutOff"_s, f.cutOff);
    c.values.insert(u"Batas"_s, f.cutOff.addDays(1));
    return c;
}

void orderAgeing(db::Query &rows)
{
    rows.sortRows({u"namacust"_s, u"tgljt"_s, u"nojual"_s});
}

TFUmurPiutang::TFUmurPiutang(QWidget *parent)
    : trade::AgeingForm(parent, u"FUmurPiutang"_s, u"Laporan Umur Piutang"_s)
{
    ageingFilters().create(*this);
    dbDivisiJual->setVisible(false);
    btnCustomer1 = ui::button(this, u"..."_s, u"btnCustomer1"_s, [this] { pickCustomer(); });
    lblCari = new QLabel(u"Cari Nama Cust"_s, this);
    lblCari->setObjectName(u"lblCari"_s);

    m_ageing = addReport({807, u"LapUmurPiutang"_s, u"LapUmurPiutang"_s, &QAging, true});
    m_od = addReport({0, {}, u"LapUmurPiutang2"_s, &QAging, true});
    BtPrint = addPrintButton(u"F8 - Print"_s, u"BtPrint"_s, m_ageing);
    BitBtn1 = addPrintButton(u"Print Umur OD"_s, u"BitBtn1"_s, m_od);
    BitBtn1->setContextMenuPolicy(Qt::NoContextMenu);
    addDesignButton(u"1"_s, u"btnDesign1"_s, m_ageing);
    addDesignButton(u"2"_s, u"btnDesign2"_s, m_od);

    makeGrid();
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
    return ageingStatement(filter());
}

void TFUmurPiutang::rowsRead()
{
    orderAgeing(QAging);
    adaptColumns();
}

void TFUmurPiutang::adaptColumns()
{
    std::vector<ui::Column> columns = Grid->columns();
    std::erase_if(columns, [this](const ui::Column &c) {
        return m_hasDivisions ? c.field == u"Hari" : (c.field == u"Hari1" || c.field == u"Hari2");
    });
    for (ui::Column &c : columns) {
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
    const int at = card.dbDivisiJual->findText(QAging.field(u"Divisi"_s).asString(), Qt::MatchFixedString);
    card.dbDivisiJual->setCurrentIndex(at < 0 ? 0 : at);
    card.btnDisplayClick();
    card.showModal();
}

void TFUmurPiutang::pickCustomer()
{
    const QString code = masterdata::customerPick()(this);
    if (!code.isEmpty())
        dbCustomer1->setText(code);
}

} // namespace wholesale
