/*
 * Sets purchases beside the branch transfers they came from and reconciles the current one on
 * request. The current row of dbgBeli drives two line grids, the purchase's lines by NoBeli and
 * the transfer's by UID, and follow() keeps the cursors of those two grids on the same row.
 * openResults() fills QBeli before it opens either set of lines. btnReconcileClick() leaves the
 * work to reconcilePurchase() and runs the display again when it succeeds.
 */
#include "interbranch/LapRekonsiliasiMutasi.h"

#include "interbranch/Picks.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "platform/Error.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const output::ReportFilter<TfLapRekonsiliasiMutasi, RekonsiliasiFilter> &filters()
{
    using W = TfLapRekonsiliasiMutasi;
    using F = RekonsiliasiFilter;
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .range(u"Supplier"_s, u"dbSupp"_s, 10, &W::dbSupp1, &W::dbSupp2, &F::supp1, &F::supp2)
            .pick(masterdata::supplierPick())
            .range(u"Nomor"_s, u"dbNo"_s, 12, &W::dbNo1, &W::dbNo2, &F::no1, &F::no2)
            .pick([](QWidget *owner) { return purchasePick() ? purchasePick()(owner) : QString(); })
            .check(u"Tampilkan hanya yang tidak sama saja"_s, u"cbTidakSama"_s, &W::cbTidakSama, &F::hanyaBeda)
            .check(u"Tampilkan yang belum ada pembayaran saja"_s, u"cbBelumBayar"_s, &W::cbBelumBayar,
                   &F::belumBayar)
            .options(QString(), &F::compare,
                     {{&W::rbCompareIsi, u"rbCompareIsi"_s, u"Compare Isi"_s, u"Isi"_s},
                      {&W::rbCompareID, u"rbCompareID"_s, u"Compare ID"_s, u"ID"_s}},
                     0);
    return d;
}

// Puts a caption above a grid. Adding the grid to the layout makes it a child of the new box, so
// box and grid move and are destroyed together; the stretch of 1 gives the grid the spare height.
QWidget *titled(QWidget *parent, const QString &title, QWidget *grid)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    layout->addWidget(grid, 1);
    return box;
}

} // namespace

TfLapRekonsiliasiMutasi::TfLapRekonsiliasiMutasi(QWidget *parent)
    : output::ReportForm(parent, u"FLapRekonsiliasiMutasi"_s, u"Laporan Rekonsiliasi Mutasi Cabang"_s,
                         output::PeriodRule::Required),
      QBeli(app::Dmodul->dbMydac), QDetailBeli(app::Dmodul->dbMydac), QDetailMutasi(app::Dmodul->dbMydac)
{
    setOpenMaximized(true);
    filters().create(*this);
    // The ticks can only be set once create() has made the boxes. Both start on, so the first list
    // is the narrowest one.
    cbTidakSama->setChecked(true);
    cbBelumBayar->setChecked(true);
    btnReconcile = addButton(u"Reconcile"_s, u"btnReconcile"_s, [this] { btnReconcileClick(); });
    btnReconcile->setVisible(false);
    gbDesign->hide();

    const QString money = u"#,##0.00"_s;
    dbgBeli = addGrid(u"dbgBeli"_s, &QBeli,
                      {{u"NoBeli"_s, u"NoBeli"_s, 11},
                       {u"TglBeli"_s, u"TglBeli"_s, 10, u"dd/mm/yyyy"_s},
                       {u"KodeSupp"_s, u"KodeSupp"_s, 8},
                       {u"NamaSupp"_s, u"NamaSupp"_s, 18},
                       {u"Nilai"_s, u"Nilai"_s, 13, money},
                       {u"SyncID"_s, u"SyncID"_s, 8}});
    // The lines of the purchase and of its transfer, side by side.
    const auto lineGrid = [&](const QString &name, db::Query *rows, const QString &item, const QString &itemTitle,
                              const QString &total) {
        return addGrid(name, rows,
                       {{item, itemTitle, 4},
                        {u"KodeBrg"_s, u"KodeBrg"_s, 12},
                        {u"NamaBrg"_s, u"NamaBrg"_s, 22},
                        {u"Harga"_s, u"Harga"_s, 12, money},
                        {u"Jml"_s, u"Jml"_s, 8, money},
                        {u"Satuan"_s, u"Satuan"_s, 6},
                        {total, u"Total"_s, 13, money}});
    };
    dbgDetailBeli = lineGrid(u"dbgDetailBeli"_s, &QDetailBeli, u"ItemBeli"_s, u"No Urut"_s, u"total"_s);
    dbgDetailMutasi = lineGrid(u"dbgDetailMutasi"_s, &QDetailMutasi, u"NoItem"_s, u"NoItem"_s, u"Total"_s);
    // Neither statement depends on the filter, so no copy of it is kept; the only value each needs
    // comes from the current purchase. QBeli must therefore return UID, although dbgBeli does not
    // show it.
    m_purchaseLines.follow(dbgBeli, dbgDetailBeli, [] { return output::ReportConditions{purchaseLinesSql(), {}}; },
                           {u"NoBeli"_s});
    m_transferLines.follow(dbgBeli, dbgDetailMutasi, [] { return output::ReportConditions{transferLinesSql(), {}}; },
                           {u"UID"_s});
    // Connected in both directions, after addGrid(), because a Qt view has a selection model only
    // once it has a model, and gets a new one, without these connections, if the model is
    // replaced.
    for (auto [from, to] : {std::pair{dbgDetailBeli, dbgDetailMutasi}, std::pair{dbgDetailMutasi, dbgDetailBeli}})
        connect(from->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                ui::guarded([this, from, to] { follow(from, to); }));

    auto *sides = new QWidget(this);
    auto *row = new QHBoxLayout(sides);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(dbgBeli, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(titled(sides, u"Detail Pembelian"_s, dbgDetailBeli), 1);
    right->addWidget(titled(sides, u"Detail Mutasi"_s, dbgDetailMutasi), 1);
    row->addLayout(right, 1);

    ui::FieldGrid rows;
    filters().place(*this, rows);
    finishLayout(rows.layout(), {sides});
}

void TfLapRekonsiliasiMutasi::FormShow()
{
    dtAwal->setValue(workDate());
    dtAkhir->setValue(workDate());
}

RekonsiliasiFilter TfLapRekonsiliasiMutasi::filter() const
{
    return filters().read(*this);
}

void TfLapRekonsiliasiMutasi::openResults()
{
    const RekonsiliasiFilter f = filter();
    // Comparing by ID needs refreshSyncIds() to run before the list is read; comparing by content
    // skips that step.
    if (f.compare == u"ID")
        refreshSyncIds(app::Dmodul->dbMydac);
    rekonsiliasiStatement(f).reopen(QBeli);
    // The button appears with the first list and is not hidden again, so btnReconcileClick()
    // checks for a current purchase itself.
    btnReconcile->setVisible(true);
    m_purchaseLines.openDetail();
    m_transferLines.openDetail();
}

void TfLapRekonsiliasiMutasi::closeResults()
{
    m_purchaseLines.close();
    m_transferLines.close();
}

// Moves the other grid to the same row and column. Rows are matched by position, not by item: from
// the fifth line of a purchase whose transfer has three lines, row 4 is past the end and the other
// cursor stays where it is.
void TfLapRekonsiliasiMutasi::follow(ui::DbGrid *from, ui::DbGrid *to)
{
    if (m_following)
        return;
    const QModelIndex at = from->view()->currentIndex();
    if (!at.isValid() || at.row() >= to->model()->rowCount() || at.column() >= to->model()->columnCount())
        return;
    // setCurrentIndex() emits currentChanged at once, which calls follow() in the other direction;
    // the flag makes that inner call return immediately.
    m_following = true;
    to->view()->setCurrentIndex(to->model()->index(at.row(), at.column()));
    m_following = false;
}

void TfLapRekonsiliasiMutasi::btnReconcileClick()
{
    if (!QBeli.isActive() || QBeli.isEmpty())
        return;
    const QString noBeli = QBeli.field(u"NoBeli"_s).asString();
    if (noBeli.trimmed().isEmpty())
        return;
    // "BT-" only words the question; reconcilePurchase() gets the number as QBeli holds it.
    if (!ui::Dialogs::confirm(u"Yakin reconcile pembelian No: BT-"_s + noBeli + u"?"_s))
        return;
    RekonsiliasiResult result;
    try {
        // The mode is taken from the radio button as it stands at the click. A thrown
        // platform::Error and a returned refusal are told apart: the first is shown as a failure,
        // the second as a warning with the store's own message, and neither reloads the list.
        result = reconcilePurchase(app::Dmodul->dbMydac, noBeli, rbCompareID->isChecked() ? Compare::Id : Compare::Isi);
    } catch (const platform::Error &e) {
        ui::Dialogs::error(u"ERROR: Proses rekonsiliasi gagal!\n"_s + e.message());
        return;
    }
    if (result.refused) {
        ui::Dialogs::warning(result.message);
        return;
    }
    ui::Dialogs::information(u"Proses rekonsiliasi sukses!"_s);
    btnDisplayClick();
}

} // namespace interbranch
