/*
 * Lists a period's sales invoices with a tick and a destination branch on each, and sends the
 * ticked ones as branch transfers. openResults copies the invoices into mtMaster, where ticks,
 * remarks and destinations are edited without touching the database; openDetail shows the lines of
 * the current one. btnKirimClick collects the ticked rows and passes them to kirimMutasi with both
 * connections. m_codes, read in FormShow, feeds the filter, the grid's choices and the sending, so
 * it has to be loaded before any of them.
 */
#include "interbranch/KirimMutasiCabang.h"

#include "interbranch/Picks.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "masterdata/FilterPicks.h"
#include "platform/Error.h"
#include "platform/db/Error.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// One description serves three uses: create makes the fields, place lays them out and read turns
// them into a KirimFilter, so a new filter is added here alone.
const output::ReportFilter<TFKirimMutasiCabang, KirimFilter> &filters()
{
    using W = TFKirimMutasiCabang;
    using F = KirimFilter;
    // The invoice pick is looked up when the user opens it, not when the filters are built, so it
    // may be set later; while it is unset the pick returns an empty text.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .range(u"Customer"_s, u"dbCust"_s, 10, &W::dbCust1, &W::dbCust2, &F::cust1, &F::cust2)
            .pick(masterdata::customerPick())
            .range(u"Nomor"_s, u"dbNo"_s, 12, &W::dbNo1, &W::dbNo2, &F::no1, &F::no2)
            .pick([](QWidget *owner) { return invoicePick() ? invoicePick()(owner) : QString(); })
            .choice(u"Tujuan"_s, u"cbTujuan"_s, &W::cbTujuan, &F::tujuan);
    return d;
}

} // namespace

TFKirimMutasiCabang::TFKirimMutasiCabang(QWidget *parent)
    : TickedDocumentsForm(parent, u"FKirimMutasiCabang"_s, u"Kirim Mutasi Cabang"_s, output::PeriodRule::Open)
{
    filters().create(*this);
    btnKirim = addButton(u"F7 - &Kirim"_s, u"btnKirim"_s, [this] { btnKirimClick(); });
    gbDesign->hide();
    ProgressBar1 = ui::make<QProgressBar>(this, u"ProgressBar1"_s);
    ProgressBar1->setValue(0);

    const QString money = u"#,##0.00"_s;
    makeGrids({{u"NoJual"_s, u"NoJual"_s, 11},
               {u"ItemJual"_s, u"Item"_s, 4},
               {u"KodeBrg"_s, u"KodeBrg"_s, 12},
               {u"NamaBrg"_s, u"NamaBrg"_s, 25},
               {u"Harga"_s, u"Harga"_s, 12, money},
               {u"Jml"_s, u"Jumlah"_s, 8, money},
               {u"Satuan"_s, u"Satuan"_s, 6},
               {u"Konv"_s, u"Konv"_s, 6, money},
               {u"Total"_s, u"Total"_s, 13, money}});
    // Remark, destination and tick are the editable columns, and they are what btnKirimClick reads
    // back. The branch choices are fetched through a callback because m_codes is still empty while
    // the form is being built.
    dbgMaster->setColumns({{u"TglJual"_s, u"Tgl Jual"_s, 10, u"dd/mm/yyyy"_s},
                           {u"NoJual"_s, u"No Jual"_s, 11},
                           ui::Column(u"KodeCust"_s, u"Kode"_s, 8).grouped(u"Customer"_s),
                           ui::Column(u"NamaCust"_s, u"Nama"_s, 20).grouped(u"Customer"_s),
                           ui::Column(u"Keterangan"_s, u"Keterangan"_s, 20).editable(),
                           ui::Column(u"CabangTujuan"_s, u"Cabang Tujuan"_s, 14).editable().choices([this] {
                               return m_codes;
                           }),
                           {u"Nilai"_s, u"Nilai Jual"_s, 13, money},
                           {u"StatusMutasi"_s, u"Status Mutasi"_s, 10},
                           ui::Column(u"Kirim"_s, u"Kirim"_s, 5).editable().checkBox(),
                           {u"UID"_s, u"UID"_s, 20}});
    dbgMaster->setSortState(u"NoJual"_s, false);

    ui::FieldGrid rows;
    filters().place(*this, rows);
    auto *box = new QVBoxLayout;
    box->addLayout(rows.layout());
    box->addWidget(ProgressBar1);
    finishLayout(box, {dbgMaster, dbgDetail});
}

void TFKirimMutasiCabang::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
    m_codes = branchCodes(app::Dmodul->dbMydac);
    // Cleared first, so showing the form again does not double the list; the empty entry leaves
    // the destination open.
    cbTujuan->clear();
    cbTujuan->addItem(QString());
    cbTujuan->addItems(m_codes);
}

KirimFilter TFKirimMutasiCabang::filter() const
{
    return filters().read(*this);
}

void TFKirimMutasiCabang::openResults()
{
    // The grid's sort column goes into the statement as a quoted name of the invoice table `m`,
    // with NoJual as the fallback. Sorting on TglJual downwards orders by m.TglJual DESC, so a
    // sortable column has to exist in that table.
    const QString field = dbgMaster->sortField().isEmpty() ? u"NoJual"_s : dbgMaster->sortField();
    const QString order = u"m."_s + db::quoteIdentifier(field) + (dbgMaster->isSortDescending() ? u" DESC"_s : QString());
    db::Query q(app::Dmodul->dbMydac);
    kirimListStatement(filter(), order).reopen(q);
    // The rows are copied, so the query can end with this method and the edits stay in memory
    // until they are sent; displaying again discards them.
    mtMaster.loadFrom(q);
    openDetail();
}

void TFKirimMutasiCabang::openDetail()
{
    QDetail.close();
    QDetail.setSql(kirimLinesSql());
    // An empty list has no current row to read a number from, so an empty text is bound and the
    // query can still be opened.
    QDetail.bind(u"NoJual"_s, mtMaster.isEmpty() ? QString() : mtMaster.field(u"NoJual"_s).asString());
    QDetail.open();
}

void TFKirimMutasiCabang::btnKirimClick()
{
    if (mtMaster.isEmpty())
        return;
    // A tick or text still being edited is not yet part of the row; without the post the last
    // change could be left out of the sending.
    if (mtMaster.state() == db::Dataset::State::Edit)
        mtMaster.post();
    std::vector<KirimRow> rows;
    // Rows are read by index, so the current row and the lines shown for it do not move. Only an
    // exact "Y" counts as ticked.
    for (int r = 0; r < mtMaster.recordCount(); ++r)
        if (mtMaster.cell(r, mtMaster.fieldIndex(u"Kirim"_s)).toString() == u"Y")
            rows.push_back({mtMaster.cell(r, mtMaster.fieldIndex(u"NoJual"_s)).toString(),
                            mtMaster.cell(r, mtMaster.fieldIndex(u"Keterangan"_s)).toString(),
                            mtMaster.cell(r, mtMaster.fieldIndex(u"CabangTujuan"_s)).toString()});
    if (rows.empty())
        return;
    if (!ui::Dialogs::confirm(u"Kirim Mutasi Barang ..?"_s))
        return;
    // The bar runs from 0 to the number of ticked rows, so with 4 rows a reported 1 stands at a
    // quarter.
    ProgressBar1->setMaximum(int(rows.size()));
    KirimResult result;
    try {
        result = kirimMutasi(app::Dmodul->dbMydac, app::Dmodul->dbServer, rows, app::mainFields().NamaCabangPendek,
                             m_codes, [this](int done) { ProgressBar1->setValue(done); });
    } catch (const platform::Error &e) {
        // After an error the list is read again, so it shows what the database holds now; ticks
        // not yet sent are lost and must be set again.
        ProgressBar1->setValue(0);
        ui::Dialogs::error(u"Proses transfer mutasi error, mohon ulang pengiriman sekali lagi\n"_s + e.message());
        btnDisplayClick();
        return;
    }
    ProgressBar1->setValue(0);
    // A refusal comes back as a result, not an exception. The list is not read again, so the ticks
    // and destinations remain for the user to correct and resend.
    if (result.refused) {
        ui::Dialogs::warning(result.message);
        return;
    }
    ui::Dialogs::information(u"Kirim Mutasi Sudah Selesai...."_s);
    btnDisplayClick();
}

// Returned by reference to a single static, so code elsewhere can assign the pick and the filter
// above sees it. It starts unset and must be tested before it is called.
ui::PickList &invoicePick()
{
    static ui::PickList pick;
    return pick;
}

ui::PickList &purchasePick()
{
    static ui::PickList pick;
    return pick;
}

} // namespace interbranch
