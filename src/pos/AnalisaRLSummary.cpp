/*
 * Shows and prints a profit and loss summary per item, filtered by the fields the user fills in.
 * One filter table creates the widgets, places them and reads them back. openResults() turns the
 * filter into a statement and reopens QSummary, which feeds both the grid and the printed report.
 * The constructor therefore works in order: widgets, report and its buttons, grid, layout, and the
 * lookup lists last.
 */
#include "pos/AnalisaRLSummary.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "output/ReportStart.h"
#include "pos/ItemCodeBox.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// The filters of the summary; the kind of sale and the salesman are lookup
// lists whose keys the form reads.
const output::ReportFilter<TFAnalisaRLSummary, ProfitSummaryFilter> &summaryFilters()
{
    using W = TFAnalisaRLSummary;
    using F = ProfitSummaryFilter;
    // Built once, at the first call, and shared by all forms of this class, which works because
    // entries name members rather than widgets. Entries tie a widget to the filter field it fills;
    // edSearch has no field, as it searches the grid and does not narrow the statement.
    static const output::ReportFilter<W, F> d =
        itemProfitFilters<W, F>()
            .text(u"Jenis Barang"_s, u"dbKodeGol"_s, 10, &W::dbKodeGol, &F::kodeGol)
            .trimmed()
            .pick(masterdata::groupPick())
            .lookup(QString(), u"dbJnsPenjualan"_s, &W::dbJnsPenjualan, &F::jenisKode, 20)
            .placedLater()
            .whenShown()
            .place()
            .with(&W::lblJnsPenjualan)
            .with(&W::dbJnsPenjualan)
            .lookup(u"Marketing"_s, u"cbSales"_s, &W::cbSales, &F::kodeSales, 25)
            .choice(u"Teknisi"_s, u"cbTeknisi"_s, &W::cbTeknisi, &F::teknisi)
            .wide(25)
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

} // namespace

TFAnalisaRLSummary::TFAnalisaRLSummary(QWidget *parent)
    : output::ReportForm(parent, u"FAnalisaRLSummary"_s, u"Analisa Rugi Laba Summary"_s,
                         output::PeriodRule::Required),
      QSummary(app::Dmodul->dbMydac)
{
    output::showWorkMonth(*this);
    setPajakLock(u"ERROR data tahun kemarin belum diposting dan belum mendapat approval dari manajemen."_s);

    // Must come first: the connections, the grid's search box and fillLists() below use the
    // widgets made here.
    summaryFilters().create(*this);
    lblNamaBrg = ui::make<QLabel>(this, u"lblNamaBrg"_s);
    // The filter table places this label by its member, so it has to exist before placed() is
    // called.
    lblJnsPenjualan = new QLabel(u"Jns Penjualan"_s, this);
    // At most one of salesman and technician applies: choosing one clears the other.
    connect(cbSales, &QComboBox::currentIndexChanged, this, [this] {
        // The test for empty text keeps the two handlers from undoing each other: choosing a
        // salesman sets the technician to its blank entry 0, whose handler then finds no text and
        // leaves the salesman alone.
        if (!cbSales->currentText().isEmpty())
            cbTeknisi->setCurrentIndex(0);
    });
    connect(cbTeknisi, &QComboBox::currentIndexChanged, this, [this] {
        if (!cbTeknisi->currentText().isEmpty())
            cbSales->setCurrentIndex(0);
    });

    reportSummary = addReport({865, u"LapAnalisaJualSum"_s, u"LapAnalisaPenjualanSummary"_s, &QSummary, true});
    btnDisplay->setText(u"Display"_s);
    btnSummary = addPrintButton(u"F8 - Summary"_s, u"btnSummary"_s, reportSummary);
    btnDesign1 = addDesignButton(u"1"_s, u"btnDesign1"_s, reportSummary);

    dbgSummary = addGrid(u"dbgSummary"_s, &QSummary, {
        {u"KodeBrg"_s, u"Kode Brg"_s, 12},
        {u"NamaBrg"_s, u"Nama Brg"_s, 30},
        {u"TotDisc"_s, u"Diskon"_s, 12, u"#,##0"_s},
        {u"TotQty"_s, u"Quantity"_s, 10, u"#,##0.##"_s},
        {u"TotNilai"_s, u"Harga Jual"_s, 14, u"#,##0"_s},
        {u"TotNilaiHpp"_s, u"Harga Beli"_s, 14, u"#,##0"_s},
        {u"TotRL"_s, u"Rugi Laba"_s, 14, u"#,##0"_s},
        {u"NamaSales"_s, u"NamaSales"_s, 20},
    });
    // These names repeat the grid's numeric columns above, so a renamed field has to change in
    // both lists.
    for (const QString &f : {u"TotDisc"_s, u"TotQty"_s, u"TotNilai"_s, u"TotNilaiHpp"_s, u"TotRL"_s})
        dbgSummary->setFooterSum(f);
    makeSortable(dbgSummary, edSearch, u"TotQty"_s);

    finishLayout(summaryFilters().placed(*this), {dbgSummary});

    bindItemCodeKeys(keys(), this, dbKodeBrg, lblNamaBrg);

    fillLists();
}

TFAnalisaRLSummary::~TFAnalisaRLSummary()
{
    // QSummary is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it here.
    dbgSummary->setDataset(nullptr);
}

void TFAnalisaRLSummary::fillLists()
{
    db::Connection &c = app::Dmodul->dbMydac;
    cbSales->fill(c, u"SELECT KodeSales, NamaSales FROM tm_sales ORDER BY NamaSales"_s, u"KodeSales"_s,
                  {u"NamaSales"_s}, true);
    // The blank entry goes in first because a combo box selects its first item as it is added. A
    // name in that place would be preselected and would clear the salesman through the handler
    // connected earlier.
    cbTeknisi->addItem(QString());
    cbTeknisi->addItems(app::SetupTable(c).list(u"Teknisi"_s));

    m_salesKinds.fill(lblJnsPenjualan, dbJnsPenjualan);
}

ProfitSummaryFilter TFAnalisaRLSummary::filter() const
{
    ProfitSummaryFilter f = summaryFilters().read(*this);
    // Derived from the key just read, so it has to follow read().
    f.jenisLength = m_salesKinds.length(f.jenisKode);
    return f;
}

void TFAnalisaRLSummary::openResults()
{
    const output::ReportConditions s = profitItemSummaryStatement(filter());
    s.reopen(QSummary);
    // The search text belonged to the previous rows. The sort state returns to TotQty, the field
    // also given to makeSortable() in the constructor, so the two should change together.
    edSearch->clear();
    dbgSummary->setSortState(u"TotQty"_s, true);
}

void TFAnalisaRLSummary::closeResults()
{
    QSummary.close();
    edSearch->clear();
}

void TFAnalisaRLSummary::fillReportData(int, report::Data &data) const
{
    // The report reads the same dataset as the grid. The report number is ignored because this
    // form registers a single report.
    data.setPipeline(u"main"_s, QSummary);
}

} // namespace pos
