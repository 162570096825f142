/*
 * Shows what the sold lines of a period earned, as detail rows and as one summary row per item.
 * The filter boxes are described once in profitFilters, which creates them, places them and reads
 * them back into a ProfitFilter, and filter() adds the kind of sale. openResults builds the
 * statement from that filter, opens QDetail with it and derives QSummary from the rows, so the
 * detail has to be open before the summary can be made. The grids and the printed reports then
 * read the same two datasets. The hook that opens a stock card is shared by every instance of the
 * form.
 */
#include "pos/AnalisaRugiLabaRetail.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/SetupTable.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListCustomer.h"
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

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

using namespace Qt::StringLiterals;

namespace pos {

namespace {

// The filters of the report; the statements read their values (the kinds of
// sale are the radio buttons beside them). A list shown only in some branches
// counts only while it is shown.
const output::ReportFilter<TFAnalisaRugiLabaRetail, ProfitFilter> &profitFilters()
{
    using W = TFAnalisaRugiLabaRetail;
    using F = ProfitFilter;
    // Built at the first call and kept, since it holds member pointers and no widgets, so one
    // description serves each instance of the form. A modifier such as trimmed, wide or whenShown
    // follows the entry it belongs to, so moving an entry means moving its modifiers too. cbDivisi
    // and cbArea start with just the empty choice and get the rest in fillLists.
    static const output::ReportFilter<W, F> d =
        itemProfitFilters<W, F>()
            .text(u"Nama Barang"_s, u"dbNamaBrg"_s, 30, &W::dbNamaBrg, &F::namaBrg)
            .text(u"Kode Cust"_s, u"dbKodeCust"_s, 12, &W::dbKodeCust, &F::kodeCust)
            .trimmed()
            .with(&W::lblNamaCust)
            .choice(u"Jenis Barang"_s, u"cbJenisBarang"_s, &W::cbJenisBarang, &F::jenisBarang,
                    {QString(), u"Besi"_s, u"Non Besi"_s})
            .wide(14)
            .choice(u"Mutasi Cabang"_s, u"cbMutasi"_s, &W::cbMutasi, &F::mutasi,
                    {QString(), u"Semua"_s, u"Ya"_s, u"Tidak"_s})
            .wide(14)
            .choice(u"Divisi"_s, u"cbDivisi"_s, &W::cbDivisi, &F::divisi, {QString()})
            .wide(14)
            .whenShown()
            .choice(QString(), u"cbGalvalum"_s, &W::cbGalvalum, &F::galvalum,
                    {QString(), u"Galvalum"_s, u"Non Galvalum"_s})
            .wide(14)
            .whenShown()
            .sameRow()
            .choice(u"Asal"_s, u"cbArea"_s, &W::cbArea, &F::area, {QString()})
            .wide(14)
            .choice(QString(), u"cbGudang"_s, &W::cbGudang, &F::gudang, {QString(), u"Dawelu"_s, u"Fostra"_s})
            .wide(14)
            .whenShown()
            .placedLater()
            .place()
            .with(&W::lblGudang)
            .with(&W::cbGudang)
            .choice(u"Filter Promo"_s, u"cbPromo"_s, &W::cbPromo, &F::promo, {u"Semua"_s, u"Promo"_s, u"Non Promo"_s})
            .wide(14)
            .entry(u"Search"_s, u"edSearch"_s, 0, &W::edSearch);
    return d;
}

// The static sits inside a function, so it is constructed at first use and can be set from other
// start-up code whatever the order of initialisation. Until then it is an empty function, which
// the double click tests for.
TFAnalisaRugiLabaRetail::StockCardOpener &stockCardOpener()
{
    static TFAnalisaRugiLabaRetail::StockCardOpener opener;
    return opener;
}

} // namespace

// Replaces the opener for open forms as well as later ones, because they look it up at the time of
// the double click. An empty function turns the double click off.
void TFAnalisaRugiLabaRetail::setStockCardOpener(StockCardOpener opener)
{
    stockCardOpener() = std::move(opener);
}

// The order matters in places: the filter boxes must exist before the search box, the item code
// keys and the customer keys are attached to them, and the reports must be registered before the
// buttons that take their numbers.
TFAnalisaRugiLabaRetail::TFAnalisaRugiLabaRetail(QWidget *parent)
    : output::ReportForm(parent, u"FAnalisaRugiLabaRetail"_s, u"Analisa Rugi Laba Detail"_s,
                         output::PeriodRule::Required),
      QDetail(app::Dmodul->dbMydac)
{
    summarizeProfit(QDetail, QSummary); // the summary's fields, no rows yet
    output::showWorkMonth(*this);
    setPajakLock(u"ERROR data tahun ini belum diposting dan belum mendapat approval dari manajemen."_s);

    rbRetail = ui::make<QRadioButton>(this, u"rbRetail"_s);
    rbRetail->setText(u"Retail"_s);
    rbGrosir = ui::make<QRadioButton>(this, u"rbGrosir"_s);
    rbGrosir->setText(u"Grosir"_s);
    rbRakitan = ui::make<QRadioButton>(this, u"rbRakitan"_s);
    rbRakitan->setText(u"Rakitan"_s);
    rbSemua = ui::make<QRadioButton>(this, u"rbSemua"_s);
    rbSemua->setText(u"Semua"_s);
    rbSemua->setChecked(true);
    // The group makes the four buttons exclusive, so checking one clears the others. filter()
    // depends on this, as it takes the first checked button it meets.
    m_kinds = new QButtonGroup(this);
    for (QRadioButton *rb : {rbRetail, rbGrosir, rbRakitan, rbSemua})
        m_kinds->addButton(rb);
    auto *kindRow = new QHBoxLayout;
    for (QRadioButton *rb : {rbRetail, rbGrosir, rbRakitan, rbSemua})
        kindRow->addWidget(rb);
    QGroupBox *gbPenjualan = ui::group(this, u"Penjualan"_s, kindRow);
    gbPenjualan->setObjectName(u"rgPenjualan"_s);

    profitFilters().create(*this);
    lblNamaBrg = ui::make<QLabel>(this, u"lblNamaBrg"_s);
    lblNamaCust = ui::make<QLabel>(this, u"lblNamaCust"_s);
    lblGudang = new QLabel(u"Gudang"_s, this);

    // Each report is tied to the dataset it prints, and fillReportData has to hand over the same
    // one for the number returned here.
    reportSummary = addReport({865, u"LapAnalisaJualSum"_s, u"LapAnalisaPenjualanSummary"_s, &QSummary, true});
    reportDetail = addReport({866, u"LapAnalisaJualDtl"_s, u"LapAnalisaPenjualanDetail"_s, &QDetail, true});
    btnDisplay->setText(u"Display"_s);
    std::tie(btnSummary, btnDetail) =
        addSummaryDetailButtons(reportSummary, reportDetail, u"F7 - Summary"_s, u"F8 - Detail"_s);

    // Harga Jual, Harga Beli and Rugi Laba stand for the amounts after returns, the columns under
    // SEBELUM RETUR for those before. The field names must match what summarizeProfit puts into
    // QSummary.
    dbgSummary = addGrid(u"dbgSummary"_s, &QSummary, {
        {u"KodeBrg"_s, u"Kode Brg"_s, 12},
        {u"NamaBrg"_s, u"Nama Brg"_s, 30},
        {u"TotDisc"_s, u"Diskon"_s, 12, u"#,##0"_s},
        {u"TotQty"_s, u"Quantity"_s, 10, u"#,##0.##"_s},
        ui::Column(u"TotNilai"_s, u"Harga Jual"_s, 14, u"#,##0"_s).grouped(u"SETELAH RETUR"_s),
        ui::Column(u"TotNilaiHpp"_s, u"Harga Beli"_s, 14, u"#,##0"_s).grouped(u"SETELAH RETUR"_s),
        ui::Column(u"TotRL"_s, u"Rugi Laba"_s, 14, u"#,##0"_s).grouped(u"SETELAH RETUR"_s),
        ui::Column(u"NilaiSblmRetur"_s, u"Nilai Jual"_s, 14, u"#,##0"_s).grouped(u"SEBELUM RETUR"_s),
        ui::Column(u"NilaiHppSblmRetur"_s, u"Nilai Beli"_s, 14, u"#,##0"_s).grouped(u"SEBELUM RETUR"_s),
        ui::Column(u"RLSblmRetur"_s, u"Rugi Laba"_s, 14, u"#,##0"_s).grouped(u"SEBELUM RETUR"_s),
        {u"NilaiRetur"_s, u"NilaiRetur"_s, 14, u"#,##0"_s},
    });
    // The footer adds up discount, quantity and the amounts after returns; the amounts before
    // returns get no total.
    for (const QString &f : {u"TotDisc"_s, u"TotQty"_s, u"TotNilai"_s, u"TotNilaiHpp"_s, u"TotRL"_s})
        dbgSummary->setFooterSum(f);

    const QString pj = u"PENJUALAN"_s;
    // Some titles, such as NILAI JUAL and RUGI LABA, occur twice and are told apart just by the
    // group heading above them, so a column moved to another group changes its meaning for the
    // reader.
    dbgDetail = addGrid(u"dbgDetail"_s, &QDetail, {
        ui::Column(u"Keterangan"_s, u"Keterangan"_s, 9).grouped(pj),
        ui::Column(u"tgljual"_s, u"TANGGAL"_s, 10, u"dd/mm/yyyy"_s).grouped(pj),
        ui::Column(u"nobukti"_s, u"No Jual"_s, 14).grouped(pj),
        ui::Column(u"NamaCust"_s, u"Nama Customer"_s, 20).grouped(pj),
        ui::Column(u"Divisi"_s, u"Divisi"_s, 10).grouped(pj),
        {u"UmurLunas"_s, u"UmurLunas"_s, 8},
        {u"Area"_s, u"AREA"_s, 8},
        {u"SalesMaster"_s, u"SalesMaster"_s, 10},
        {u"SalesTransaksi"_s, u"SalesTransaksi"_s, 10},
        ui::Column(u"kodebrg"_s, u"KODE"_s, 12).grouped(u"BARANG"_s),
        ui::Column(u"namabrg"_s, u"NAMA"_s, 25).grouped(u"BARANG"_s),
        ui::Column(u"sumJml"_s, u"Jml"_s, 8, u"#,##0.##"_s).grouped(u"Quantity"_s),
        ui::Column(u"sumRetur"_s, u"Diretur"_s, 8, u"#,##0.##"_s).grouped(u"Quantity"_s),
        ui::Column(u"sumQty"_s, u"Qty Akhir"_s, 8, u"#,##0.##"_s).grouped(u"Quantity"_s),
        ui::Column(u"hargaJual"_s, u"JUAL"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
        ui::Column(u"sumDisc"_s, u"DISKON"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
        ui::Column(u"hargaBeli"_s, u"BELI"_s, 12, u"#,##0"_s).grouped(u"HARGA"_s),
        ui::Column(u"Nilai"_s, u"NILAI JUAL"_s, 14, u"#,##0"_s).grouped(u"SETELAH RETUR"_s),
        ui::Column(u"NilaiHpp"_s, u"NILAI BELI"_s, 14, u"#,##0"_s).grouped(u"SETELAH RETUR"_s),
        ui::Column(u"RL"_s, u"RUGI LABA"_s, 14, u"#,##0"_s).grouped(u"SETELAH RETUR"_s),
        ui::Column(u"NilaiSblmRetur"_s, u"NILAI JUAL"_s, 14, u"#,##0"_s).grouped(u"SEBELUM RETUR"_s),
        ui::Column(u"NilaiHppSblmRetur"_s, u"NILAI BELI"_s, 14, u"#,##0"_s).grouped(u"SEBELUM RETUR"_s),
        ui::Column(u"RLSblmRetur"_s, u"RUGI LABA"_s, 14, u"#,##0"_s).grouped(u"SEBELUM RETUR"_s),
        {u"KetNota"_s, u"Ket Nota"_s, 25},
    });
    for (const QString &f : {u"sumQty"_s, u"Nilai"_s, u"NilaiHpp"_s, u"RL"_s})
        dbgDetail->setFooterSum(f);
    // The search box and the sorting work on the detail grid, starting with the sale date, the
    // same field openResults sets again for a new result.
    makeSortable(dbgDetail, edSearch, u"tgljual"_s);
    // A double click on a row opens the item's stock card with average cost.
    connect(dbgDetail, &ui::DbGrid::chosen, this, ui::guarded([this] {
        // The opener may not be set, and a double click can come before a result is open or when
        // it has no rows. The item code is read from the current record, so there must be one.
        if (stockCardOpener() && QDetail.isActive() && !QDetail.isEmpty() && QDetail.recNo() >= 0)
            stockCardOpener()(this, QDetail.field(u"kodebrg"_s).asString());
    }));

    QHBoxLayout *filterBox = profitFilters().placed(*this);
    filterBox->addWidget(gbPenjualan, 0, Qt::AlignTop);
    finishLayout(filterBox, {dbgSummary, dbgDetail});

    // In the item box the shared helper sets the keys. In the customer box Enter looks up the name
    // before moving on, and F2 opens the customer list.
    bindItemCodeKeys(keys(), this, dbKodeBrg, lblNamaBrg);
    keys().bind(Qt::Key_Return, [this] { showNamaCust(); keys().focusNext(); }, dbKodeCust);
    keys().bind(Qt::Key_F2, [this] { pickCustomer(); }, dbKodeCust);

    // Comes last because it fills and hides boxes that the filters and the layout have set up
    // before.
    fillLists();
}

// The grids are child widgets and are deleted by the base class, after the members QDetail and
// QSummary are already gone. Detaching them here keeps a grid from reaching a destroyed dataset.
TFAnalisaRugiLabaRetail::~TFAnalisaRugiLabaRetail()
{
    dbgSummary->setDataset(nullptr);
    dbgDetail->setDataset(nullptr);
}

void TFAnalisaRugiLabaRetail::fillLists()
{
    db::Connection &c = app::Dmodul->dbMydac;
    output::addBranchDivisions(cbDivisi);
    // Division and galvalum boxes exclude each other. With two divisions the count is 3, so
    // cbDivisi shows and cbGalvalum hides; with none it is 1 and they swap. Both are declared
    // whenShown, so the hidden one does not filter.
    const bool divisions = cbDivisi->count() > 1; // after the empty entry
    cbDivisi->setVisible(divisions);
    cbGalvalum->setVisible(!divisions);

    // The areas this user may choose: the own one and those of the user's area
    // group, every area for a user without one.
    const QString own = app::mainFields().Area.trimmed();
    const QString group = app::mainFields().GroupArea;
    for (const QString &area : app::SetupTable(c).list(u"Area"_s)) {
        // The box already has an empty entry from its description, which stands for no choice, so
        // a blank line in the setup must not add a second.
        if (area.isEmpty())
            continue;
        if (own.isEmpty() || area == own || group.contains(area))
            cbArea->addItem(area);
    }

    // The warehouse box applies to this one branch. Elsewhere it is hidden together with its label
    // and, being declared whenShown, takes no part in the filter.
    const bool qdz = app::mainFields().NamaCabang == u"QDZ";
    cbGudang->setVisible(qdz);
    lblGudang->setVisible(qdz);
}

// The radio buttons are not part of profitFilters, so their value is added after the boxes are
// read. If none of the first three is checked, the result is Semua.
ProfitFilter TFAnalisaRugiLabaRetail::filter() const
{
    ProfitFilter f = profitFilters().read(*this);
    f.kinds = rbRetail->isChecked()    ? ProfitKinds::Retail
              : rbGrosir->isChecked()  ? ProfitKinds::Grosir
              : rbRakitan->isChecked() ? ProfitKinds::Rakitan
                                       : ProfitKinds::Semua;
    return f;
}

// Runs one statement for both grids. The summary is computed from the rows just loaded, so its
// totals agree with the detail and no second query is needed.
void TFAnalisaRugiLabaRetail::openResults()
{
    const ProfitFilter f = filter();
    const output::ReportConditions detail = profitDetailStatement(f);
    detail.reopen(QDetail);
    // A sort chosen on the previous result does not carry over; the grid's sort state goes back to
    // the sale date with each new result.
    dbgDetail->setSortState(u"tgljual"_s, false);

    summarizeProfit(QDetail, QSummary);
}

// QSummary is a separate table in memory and does not empty itself when QDetail closes, so both
// are cleared together.
void TFAnalisaRugiLabaRetail::closeResults()
{
    QDetail.close();
    QSummary.clear();
}

// Both reports read a pipeline called main, and the report number decides which rows it carries. A
// number other than the detail's gets the summary.
void TFAnalisaRugiLabaRetail::fillReportData(int report, report::Data &data) const
{
    if (report == reportDetail)
        data.setPipeline(u"main"_s, QDetail);
    else
        data.setPipeline(u"main"_s, QSummary);
}

void TFAnalisaRugiLabaRetail::pickCustomer()
{
    // The list is created at the first F2 and kept for later ones. The unique_ptr frees it before
    // the base class deletes the remaining children, so having this form as parent does not delete
    // it twice.
    if (!m_customers)
        m_customers = std::make_unique<masterdata::TFlistCustomer>(this);
    m_customers->showModal();
    // An empty code after the list closes means there is nothing to take over, and the code and
    // name in the form stay as they were. The focus returns to the box in either case.
    if (!m_customers->KodeCust.isEmpty()) {
        dbKodeCust->setText(m_customers->KodeCust);
        lblNamaCust->setText(m_customers->NamaCust);
    }
    dbKodeCust->setFocus(Qt::OtherFocusReason);
}

void TFAnalisaRugiLabaRetail::showNamaCust()
{
    // Cleared first, so that an empty or unknown code does not leave the previous customer's name
    // beside it.
    lblNamaCust->clear();
    if (dbKodeCust->text().trimmed().isEmpty())
        return;
    db::Query q(app::Dmodul->dbMydac, u"SELECT NamaCust FROM tm_customer WHERE KodeCust = :KodeCust"_s);
    q.bind(u"KodeCust"_s, dbKodeCust->text().trimmed());
    q.open();
    if (!q.isEmpty())
        lblNamaCust->setText(q.field(0).asString());
}

} // namespace pos
