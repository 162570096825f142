/*
 * Shows the stock movement analysis in a grid, prints it, and leads from a row to its stock card
 * or from all listed rows to a stock recount. One filter description creates the controls, lays
 * them out and reads them back into a MutasiFilter. A refresh works in two stages: a short first
 * block goes into m_firstRows, then the full result goes into dmdDisplay, and the grid is switched
 * between the two datasets. Printing, the name search, the drill-down and the recount work on
 * dmdDisplay alone.
 */
#include "inventory/AnalisaMutasiForm.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "app/Utama.h"
#include "inventory/PrintKartuStock.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace inventory {

namespace {

// Builds the grid's columns: four for the item, then two for each entry of the pairs table, 4 + 17
// * 2 = 38 in all. The field names must match those MutasiRows offers; the analysis has 63 amount
// fields, so the grid shows only part of them.
std::vector<ui::Column> columns()
{
    std::vector<ui::Column> c = {
        {u"Nomor"_s, u"Nomor"_s, 6, u"#,##0"_s},
        {u"NamaBarang"_s, u"Nama Barang"_s, 30},
        {u"KodeBarang"_s, u"Kode Barang"_s, 14},
        {u"KodeGOl"_s, u"KodeGol"_s, 8},
    };
    struct Pair { const char16_t *qty, *value, *group, *qtyTitle, *valueTitle, *qtyFormat, *valueFormat; };
    // The pending entry puts two movements side by side instead of a quantity and its value, hence
    // its own titles. The two Maklon entries share one group title, so their column titles carry
    // the field names to tell them apart.
    const Pair pairs[] = {
        {u"SaldoAwal", u"NilaiSaldoAwal", u"SALDO AWAL", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"Pembelian", u"NilaiBeli", u"PEMBELIAN", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"ReturBeli", u"NilaiReturBeli", u"RETUR BELI", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"ProduksiBahan", u"NilaiProduksiBahan", u"BAHAN PRODUKSI", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"ProduksiJadi", u"NilaiProduksiJadi", u"JADI PRODUKSI", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"PenjualanGrosir", u"NilaiJual", u"PENJUALAN", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"ReturJual", u"NilaiReturJual", u"RETUR JUAL", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"MutasiMasuk", u"NilaiMutasiMasuk", u"MUTASI MASUK", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"MutasiKeluar", u"NilaiMutasiKeluar", u"MUTASI KELUAR", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"MutasiCabangMasuk", u"NilaiMutasiCabangMasuk", u"MUTASI CABANG MASUK", u"QTY", u"NILAI", u"#,##0.00", u"#,##0.00"},
        {u"MutasiCabangKeluar", u"NilaiMutasiCabangKeluar", u"MUTASI CABANG KELUAR", u"QTY", u"NILAI", u"#,##0.00", u"#,##0.00"},
        {u"MutasiPendingMasuk", u"MutasiPendingKeluar", u"MUTASI PENDING", u"MASUK", u"KELUAR", u"#,##0.00", u"#,##0.00"},
        {u"KoreksiKurang", u"NilaiKoreksiKurang", u"KOREKSI KURANG", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"KoreksiTambah", u"NilaiKoreksiTambah", u"KOREKSI TAMBAH", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
        {u"MaklonBeli", u"NilaiMaklonBeli", u"Maklon", u"MaklonBeli", u"NilaiMaklonBeli", u"#,##0.00", u"#,##0.00"},
        {u"MaklonJual", u"NilaiMaklonJual", u"Maklon", u"MaklonJual", u"NilaiMaklonJual", u"#,##0.00", u"#,##0.00"},
        {u"SaldoAkhir", u"NilaiSaldoAkhir", u"SALDO AKHIR", u"QTY", u"NILAI", u"#,##0.00", u"#,##0"},
    };
    // The entry for Pembelian, for example, gives a column Pembelian titled QTY, 10 wide, and a
    // column NilaiBeli titled NILAI, 12 wide, both under the heading PEMBELIAN.
    for (const Pair &p : pairs) {
        const QString group = QString::fromUtf16(p.group);
        c.push_back(ui::Column(QString::fromUtf16(p.qty), QString::fromUtf16(p.qtyTitle), 10, QString::fromUtf16(p.qtyFormat))
                        .grouped(group));
        c.push_back(ui::Column(QString::fromUtf16(p.value), QString::fromUtf16(p.valueTitle), 12,
                               QString::fromUtf16(p.valueFormat))
                        .grouped(group));
    }
    return c;
}

// The filters: the period, the group, item and warehouse codes, the
// division and "Abaikan Saldo 0"; the statements read their values.
const output::ReportFilter<TFAnalisaMutasi, MutasiFilter> &mutasiFilters()
{
    using W = TFAnalisaMutasi;
    using F = MutasiFilter;
    // Built once, on the first call, and shared by every form of this class. That works because it
    // holds pointers to members and not controls, so each call names the form it applies to.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .text(u"Golongan"_s, u"dbKodeGol"_s, 10, &W::dbKodeGol, &F::KodeGol)
            .trimmed()
            .pick(masterdata::groupPick())
            .text(u"KodeBrg"_s, u"dbKodeBarang"_s, 20, &W::dbKodeBarang, &F::KodeBrg)
            .trimmed()
            .pick(masterdata::itemPick())
            .text(u"Kode Gd"_s, u"dbCabang"_s, 10, &W::dbCabang, &F::KodeGd)
            .trimmed()
            .choice(u"Divisi"_s, u"dbDivisiJual"_s, &W::dbDivisiJual, &F::Divisi, {QString()})
            .check(u"Abaikan Saldo 0"_s, u"chkSaldo0"_s, &W::chkSaldo0, &F::abaikanSaldo0)
            .entry(u"Cari Nama Barang"_s, u"Search"_s, 30, &W::Search)
            .with(&W::btnUpdate);
    return d;
}

} // namespace

// The order matters: the filter controls must be created before they are preset, the report
// registered before its buttons take its number, and btnUpdate and the grid made before the layout
// is finished.
TFAnalisaMutasi::TFAnalisaMutasi(QWidget *parent)
    : output::ReportForm(parent, u"FAnalisaMutasi"_s, u"Mutasi Persediaan"_s, output::PeriodRule::Open)
{
    const QDate work = workDate();
    // The period starts as the whole month of the work date: 15 February 2024 gives 1 to 29
    // February.
    dtAwal->setValue(QDate(work.year(), work.month(), 1));
    dtAkhir->setValue(QDate(work.year(), work.month(), work.daysInMonth()));
    mutasiFilters().create(*this);
    ui::typeInCapitals(dbKodeBarang);
    dbCabang->setText(u"GD"_s);
    // Offers only the branches that split by division and live in the database this connection is
    // using. The table name is put into the text because SQL cannot bind a name as a value.
    db::Query divisi(app::Dmodul->dbMydac,
                     u"SELECT Cabang FROM %1 WHERE PecahDivisi = 'Ya' AND DatabaseName = DATABASE() ORDER BY UrutDivisi"_s
                         .arg(app::Dmodul->sharedTable(u"tm_cabang"_s)));
    divisi.open();
    for (divisi.first(); !divisi.eof(); divisi.next())
        dbDivisiJual->addItem(divisi.field(0).asString());
    chkSaldo0->setChecked(true);
    pg = ui::make<QProgressBar>(this, u"pg"_s);
    pg->setValue(0);
    connect(Search, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!t.isEmpty() && !dmdDisplay.isEmpty())
            dmdDisplay.locate(u"NamaBarang"_s, t, db::LocateOptions{false, true});
    });

    reportMutasi = addReport({871, u"LapAnalisaPenjualan"_s, u"LapAnalisaPenjualan"_s, &dmdDisplay, true, false});
    BitBtn1 = addPrintButton(u"F8 - Print"_s, u"BitBtn1"_s, reportMutasi);
    addDesignButton(u"1"_s, u"DsnJual"_s, reportMutasi);
    btnUpdate = ui::button(this, u"Update"_s, u"btnUpdate"_s, [this] { btnUpdateClick(); });

    wwDBGrid1 = addGrid(u"wwDBGrid1"_s, &dmdDisplay, columns());
    // Nomor and NamaBarang, the first two of columns(), stay in view while the movement columns
    // scroll sideways.
    wwDBGrid1->setFrozenColumns(2);
    openStockCard = [this](const QString &kodeBrg, const QString &kodeGd) {
        TFPrintKartuStock::showFor(this, kodeBrg, kodeGd);
    };
    // The card opens for the warehouse of the rows on display, not for what the filter field says
    // now, which may have been edited since. Going through openStockCard at click time lets a
    // replacement set later take effect.
    connect(wwDBGrid1, &ui::DbGrid::chosen, this, ui::guarded([this] {
        if (dmdDisplay.isEmpty() || dmdDisplay.recNo() < 0)
            return;
        openStockCard(dmdDisplay.field(u"KodeBarang"_s).asString(), m_shownGd);
    }));

    finishLayout(mutasiFilters().placed(*this), {wwDBGrid1, pg});

}

// The datasets are members and are destroyed before the base class deletes its child widgets, so
// the grid must let go of its dataset first or it would keep a dangling pointer.
TFAnalisaMutasi::~TFAnalisaMutasi()
{
    wwDBGrid1->setDataset(nullptr);
}

// The branch name has no control on the form and is added here. upToItem stays empty, which means
// every item.
MutasiFilter TFAnalisaMutasi::filter() const
{
    MutasiFilter f = mutasiFilters().read(*this);
    f.Cabang = app::mainFields().NamaCabang;
    return f;
}

void TFAnalisaMutasi::openResults()
{
    // Read once, so that both stages and the warehouse remembered for the stock card use the same
    // values.
    const MutasiFilter f = filter();
    if (!f.tgl1.isValid() || !f.tgl2.isValid()) {
        ui::Dialogs::warning(u"Tanggal harus diisi semua!"_s);
        dtAwal->setFocus();
        return;
    }
    // The first items' rows on their own, read by the item index of each
    // kind's lines and shown at once.
    MutasiFilter first = f;
    first.upToItem = mutasiFirstRowsEnd(app::Dmodul->dbMydac, f, firstItems);
    // With firstItems at 50, a list of 400 items gives the 50th code, and a list of 50 or fewer
    // gives an empty one. The empty case must skip this stage, since an empty upToItem would read
    // every item here, without a way to stop.
    if (!first.upToItem.isEmpty()) {
        m_firstRows.setRows(analisaMutasi(app::Dmodul->dbMydac, first, app::Dmodul->sharedDatabase));
        wwDBGrid1->setDataset(&m_firstRows);
        showFirstRows(wwDBGrid1);
    }
    // Then every item, each statement on a session of its own behind the
    // progress dialog, whose bar follows the statements, which take nearly
    // all the time; "Batal" ends the one running and puts back the rows
    // shown before.
    ui::Progress progress(this, windowTitle());
    const ui::ProgressStep step = progress.step();
    // Feeds the form's own bar and the dialog from one callback; the dialog's answer is passed
    // back because false is what ends the reading.
    const auto show = [this, &step](int done, int total) {
        pg->setRange(0, total);
        pg->setValue(done);
        return step(done, total);
    };
    // Gives an empty bar until the first callback brings the real number of statements.
    pg->setRange(0, 1);
    std::optional<std::vector<MutasiRow>> read
        = analisaMutasiStoppable(app::Dmodul->dbMydac, f, app::Dmodul->sharedDatabase, show);
    pg->setValue(0);
    // The grid is detached before either dataset changes, so it never draws from rows being
    // replaced. dmdDisplay is touched only by a completed read, which is why a stopped one can
    // simply show it again.
    wwDBGrid1->setDataset(nullptr);
    m_firstRows.clear();
    if (read) {
        dmdDisplay.setRows(std::move(*read));
        // Changes together with the rows, so after a stop it still names the warehouse of the
        // older rows now back on display.
        m_shownGd = f.KodeGd;
    }
    wwDBGrid1->setDataset(&dmdDisplay);
    // The test still holds after the move above: an optional whose content was moved out keeps
    // counting as filled.
    if (!read)
        stopResults();
}

// The report number is ignored because the form registers a single report.
void TFAnalisaMutasi::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, dmdDisplay);
}

// Collects the codes by row index, which covers every listed row whichever one is current. The
// analysis is not read again afterwards.
void TFAnalisaMutasi::btnUpdateClick()
{
    QStringList items;
    for (int r = 0; r < dmdDisplay.recordCount(); ++r)
        items << dmdDisplay.cell(r, dmdDisplay.fieldIndex(u"KodeBarang"_s)).toString();
    hitungUlangStock(app::Dmodul->dbMydac, dbCabang->text().trimmed(), items);
}

} // namespace inventory
