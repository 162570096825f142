/*
 * Lists retail sales with the lines of a sale beneath them and prints them as summary, detail or
 * by close number. retailFilters describes the filter boxes together with their SQL conditions,
 * and saleStatements combines them with the tables to build the statements for sales and lines.
 * openResults stores the filter in m_shown before it opens anything, and the lines are tied to
 * that stored copy, so they keep to the filter of the list on screen even if the boxes are changed
 * afterwards. The choice of close numbers is rebuilt for the period after each opening.
 */
#include "pos/BrowseRetail.h"

#include "output/FilteredDocuments.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportStart.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "pos/ListJualRetail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace pos {

// --- statements -------------------------------------------------------------------

namespace {

// The filters of the report; the item and group ranges are conditions of
// the lines (%1 the line, %2 its item).
const output::ReportFilter<TFBrowseRetail, RetailReportFilter> &retailFilters()
{
    using W = TFBrowseRetail;
    using F = RetailReportFilter;
    // An entry with a where clause carries its own condition. The ones without it, such as the
    // close number and the sales kind, are read into the filter here and turned into conditions in
    // saleStatements.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .where(u"Mst.TglJual"_s)
            .range(masterdata::itemLineRange(), &W::dbKodeBarang1, &W::dbKodeBarang2, &F::kodeBarang1, &F::kodeBarang2)
            .range(masterdata::groupLineRange(u"Golongan"_s), &W::dbGolongan1, &W::dbGolongan2, &F::golongan1,
                   &F::golongan2)
            .range(u"Nomer"_s, u"dbNomer"_s, 12, &W::dbNomer1, &W::dbNomer2, &F::nomer1, &F::nomer2)
            .where(u"Mst.NoJualR"_s, u"Nomer"_s)
            .pick(output::pickFrom(&TFlistJualRetail::PilihNoJualR))
            .entry(u"Transaksi"_s, u"dbTrans1"_s, 4, &W::dbTrans1)
            .choice(u"Kasir"_s, u"dbKasir"_s, &W::dbKasir, &F::kasir)
            .wide(12)
            .where(u"Mst.kasir"_s, u"Kasir"_s)
            .choice(u"No Close"_s, u"dbNoClose"_s, &W::dbNoClose, &F::noClose)
            .wide(14)
            .place()
            .with(&W::lblJnsPenjualan)
            .lookup(QString(), u"dbJnsPenjualan"_s, &W::dbJnsPenjualan, &F::jenisKode, 20)
            .sameRow()
            .whenShown()
            .triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::Unchecked)
            .clauses(u"Mst.TglBatal IS NOT NULL"_s, u"Mst.TglBatal IS NULL"_s)
            .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail)
            .sameRow()
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// The sales and their lines; the sales kind is a condition of the lines too.
const output::FilteredDocuments<TFBrowseRetail, RetailReportFilter> &saleStatements()
{
    // %1 and %2 are replaced by the aliases of the line and its item, so the same text can serve
    // in different statements. The line total takes the discount per unit: 3 pieces at 10,000 with
    // a discount of 500 give 3 * 9,500 = 28,500. The IFNULL around address and city is needed
    // because CONCAT returns NULL as soon as one part is NULL.
    static const output::FilteredDocuments<TFBrowseRetail, RetailReportFilter> d{
        .filters = retailFilters(),
        .lines = {
            .documents = u"tr_jualr_m Mst"_s,
            .alias = u"Mst"_s,
            .documentColumns = u"Mst.*, CONCAT(IFNULL(Mst.Alamat, ''), ' ', IFNULL(Mst.Kota, '')) AS Alamat1"_s,
            .lines = u"tr_jualr_d %1 JOIN tm_barang %2 ON %2.KodeBrg = %1.KodeBrg"_s,
            .lineColumns = u"%1.*, %1.Jml * (%1.Harga - %1.Disc) AS Total, %2.KodeGol"_s,
            .keys = {u"TransRetail"_s, u"NoJualR"_s},
            .number = u"NoJualR"_s,
            .item = u"ItemJual"_s,
        },
        .more = [](output::ReportConditions &c, const RetailReportFilter &f) {
            // The close number has three cases: the entry kNotClosed finds sales whose number is
            // NULL or blank, another entry must match exactly, and an empty one adds no condition.
            if (f.noClose == kNotClosed)
                c.add(u"IFNULL(Mst.NoClose, '') = ''"_s);
            else
                c.equalIfGiven(u"Mst.NoClose"_s, u"NoClose"_s, f.noClose);
            // With no transaction codes set up the condition is left out, so the list is not
            // narrowed by code.
            if (!f.transCodes.isEmpty())
                c.oneOf(u"Mst.TransRetail"_s, u"Trans"_s, f.transCodes);
        },
        .moreLines = [](output::ReportConditions &c, const RetailReportFilter &f, const QString &line) {
            // The sales kind is decided by the item code of a line, compared over the prefix
            // length that filter() looked up for the kind.
            output::SalesKinds::addCondition(c, line + u".KodeBrg"_s, f.jenisKode, f.jenisLength);
        },
    };
    return d;
}

} // namespace

// Gives code outside this unit the same statement the form uses, without needing the form or its
// widgets.
output::ReportConditions retailSaleStatement(const RetailReportFilter &f, const QString &orderBy)
{
    return saleStatements().list(f, orderBy);
}

// --- the form -------------------------------------------------------------------------

TFBrowseRetail::TFBrowseRetail(QWidget *parent)
    : output::MasterDetailReport(parent, u"FBrowseRetail"_s, u"Laporan Penjualan Retail"_s, output::PeriodRule::Open)
{
    periodOnWorkDay();

    lblJnsPenjualan = new QLabel(u"Jns Penjualan"_s, this);
    retailFilters().create(*this);
    // The box just displays a transaction code and cannot be edited; the filter takes its codes
    // from the setup.
    dbTrans1->setEnabled(false);

    // Summary and detail share QMaster as their dataset, and the detail report is also passed to
    // followDocuments below, since it needs the lines.
    reportSummary = addReport({882, u"LapPenjRetailSummary"_s, u"LapPenjualanRetailSummary"_s, &QMaster, true});
    reportDetail = addReport({883, u"LapPenjRetailDetail"_s, u"LapPenjualanRetailDetail"_s, &QMaster, true});
    reportClose = addReport({0, QString(), u"LapPenjualanRetailClose"_s, &QMaster, false});
    std::tie(btnSummary, btnDetail) = addSummaryDetailButtons(reportSummary, reportDetail);
    // The close-number print is chosen by the sort (reportToPrint); its design button stays hidden.
    addDesignButton(u"3"_s, u"btnDesign3"_s, reportClose)->setVisible(false);

    makeMasterGrid({
        {u"TransRetail"_s, u"Trans"_s, 5},
        {u"NoJualR"_s, u"No"_s, 12},
        {u"TglJual"_s, u"Tgl Jual"_s, 10, u"dd/mm/yyyy"_s},
        ui::Column(u"NamaCust"_s, u"Nama"_s, 25).grouped(u"Customer"_s),
        ui::Column(u"Alamat1"_s, u"Alamat"_s, 35).grouped(u"Customer"_s),
        {u"PPN"_s, u"PPN"_s, 6, u"#,##0.##"_s},
        {u"Nilai"_s, u"Nilai"_s, 14, u"#,##0"_s},
        {u"kasir"_s, u"Kasir"_s, 10},
        {u"NoClose"_s, u"NoClose"_s, 12},
    });
    dbgMaster->setFooterSum(u"Nilai"_s);
    makeSortable(dbgMaster, edSearch, u"NoJualR"_s);

    makeDetailGrid({
        {u"ItemJual"_s, u"Item"_s, 4},
        {u"KodeBrg"_s, u"Kode Barang"_s, 14},
        {u"NamaBrg"_s, u"Nama Barang"_s, 30},
        {u"KodeGd"_s, u"Kode / Gudang"_s, 6},
        {u"Jml"_s, u"Jumlah"_s, 9, u"#,##0.00"_s},
        {u"Satuan"_s, u"Satuan"_s, 6},
        {u"Harga"_s, u"Harga"_s, 12, u"#,##0"_s},
        {u"Disc"_s, u"Disc"_s, 10, u"#,##0"_s},
        {u"Total"_s, u"Total"_s, 14, u"#,##0"_s},
    });
    // m_shown is handed over here while still unset, and openResults fills it before the lines are
    // opened.
    followDocuments(saleStatements(), m_shown, {reportDetail});

    finishLayout(retailFilters().placed(*this), {dbgMaster, dbgDetail});

    // The lists.
    db::Connection &c = app::Dmodul->dbMydac;
    app::SetupTable setup(c);
    const QStringList codes = setup.list(u"Trans Jual Retail"_s);
    // value(0) gives an empty text when the setup has no codes, where an index would fail. The box
    // shows the first code, while filter() uses the whole list.
    dbTrans1->setText(codes.value(0));
    output::fillChoices(dbKasir,
                        u"SELECT DISTINCT kasir FROM tr_jualr_m WHERE IFNULL(kasir, '') <> '' ORDER BY kasir"_s);
    // With no period given, the first list offers the close numbers of the entire table;
    // openResults later narrows it to the period.
    fillNoClose({});
    // The label is passed along with the box because the two belong together on the form.
    // Afterwards m_salesKinds knows the prefix length of each kind for filter().
    m_salesKinds.fill(lblJnsPenjualan, dbJnsPenjualan);
}

void TFBrowseRetail::fillNoClose(const output::ReportConditions &period)
{
    // Remembered before the list is cleared, so that the user's choice can be restored at the end.
    const QString current = dbNoClose->currentText();
    db::Connection &c = app::Dmodul->dbMydac;
    // The period text is appended straight after a finished condition, so it has to be empty or
    // bring its own AND. Its values are bound separately to both queries.
    db::Query open(c, u"SELECT COUNT(*) FROM tr_jualr_m Mst WHERE IFNULL(Mst.NoClose, '') = ''"_s + period.sql);
    period.bindTo(open);
    open.open();
    db::Query q(c, u"SELECT DISTINCT Mst.NoClose FROM tr_jualr_m Mst WHERE IFNULL(Mst.NoClose, '') <> ''"_s + period.sql
                       + u" ORDER BY Mst.NoClose"_s);
    period.bindTo(q);
    q.open();
    dbNoClose->clear();
    dbNoClose->addItem(QString());
    // COUNT returns one row even when nothing matches, so the field can be read without a test for
    // empty. The entry for open sales is offered only if the period has some.
    if (open.field(0).asInteger() > 0)
        dbNoClose->addItem(kNotClosed);
    for (q.first(); !q.eof(); q.next())
        dbNoClose->addItem(q.field(0).asString());
    // findText gives -1 when the earlier choice no longer occurs in the period, and max turns that
    // into 0, the empty entry.
    dbNoClose->setCurrentIndex(std::max(0, dbNoClose->findText(current)));
}

// Completes what the boxes yield with values from the setup. Blank codes are removed, since one
// would otherwise count as a code to search for and keep the list from being empty.
RetailReportFilter TFBrowseRetail::filter() const
{
    RetailReportFilter f = retailFilters().read(*this);
    if (app::Dmodul)
        f.transCodes = app::SetupTable(app::Dmodul->dbMydac).list(u"Trans Jual Retail"_s);
    f.transCodes.removeAll(QString());
    f.jenisLength = m_salesKinds.length(f.jenisKode);
    return f;
}

void TFBrowseRetail::openResults()
{
    // The filter is stored first, because the sales, their lines and the list of close numbers
    // below are all built from it.
    m_shown = filter();
    retailSaleStatement(m_shown, dbgMaster->orderBy(u"NoJualR"_s)).reopen(QMaster);
    m_lines.openDetail();
    // Runs after the filter has been read, as rebuilding the box can drop the chosen close number.
    // The result on screen still follows the number in m_shown.
    fillNoClose(output::periodConditions(output::PeriodRule::Open, u"Mst.TglJual"_s, m_shown.tgl1, m_shown.tgl2));
}

// Printing the summary while the list is sorted by close number gives the close-number report
// instead. The comparison ignores case, and the detail report is unaffected by the sort.
int TFBrowseRetail::reportToPrint(int report) const
{
    if (report == reportSummary && dbgMaster->sortField().compare(u"NoClose"_s, Qt::CaseInsensitive) == 0)
        return reportClose;
    return report;
}

} // namespace pos
