/*
 * Shows the stock card of one item with a running balance, sorts it again on a title click and
 * stores its closing balance as the item's stock. openResults builds the filter and hands it to
 * showCard, which works on a separate query and moves the finished rows into dmdData, the dataset
 * of the grid. A title click goes through showCard again with the filter kept from the last
 * display. m_shown and m_closing describe the card on screen; writeBack relies on them, not on the
 * edit boxes.
 */
#include "inventory/PrintKartuStock.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "inventory/StockCard.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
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

namespace inventory {

// The base class receives dmdData before this member is constructed, so its constructor may keep
// the reference but must not use the query yet.
TFPrintKartuStock::TFPrintKartuStock(QWidget *parent)
    : BalanceCardForm(parent, u"FPrintKartuStock"_s, u"Laporan Kartu Stock"_s, dmdData),
      dmdData(app::Dmodul->dbMydac)
{
    edSearch = ui::make<QLineEdit>(this, u"edSearch"_s);

    makeCardGrid({
        {u"KodeGd"_s, u"KodeGd"_s, 6},
        {u"Tanggal"_s, u"Tanggal"_s, 11, u"dd mmm yyyy"_s},
        {u"Kode"_s, u"Kode"_s, 40},
    });
    GridData->setTitleSorting(true);
    GridData->setSearchBox(edSearch);
    GridData->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { GridDataTitleButtonClick(field); }); });
    GridData->setSearchField(u"NoBukti"_s);

    auto *filterBox = new QHBoxLayout;
    filterBox->addLayout(filterRows());
    auto *extra = new QVBoxLayout;
    extra->addWidget(btnUpdatePosisi);
    extra->addStretch(1);
    filterBox->addLayout(extra);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"Cari No Bukti"_s, this));
    search->addWidget(edSearch);
    search->addStretch(1);
    filterBox->addLayout(search);
    finishLayout(filterBox, {GridData});
}

TFPrintKartuStock::~TFPrintKartuStock()
{
    // The grid outlives dmdData during destruction, so it is detached while the query still
    // exists.
    GridData->setDataset(nullptr);
}

void TFPrintKartuStock::showFor(QWidget *parent, const QString &kodeBrg, const QString &kodeGd)
{
    ui::MdiFormDialog dialog(parent, new TFPrintKartuStock);
    auto &card = dialog.form<TFPrintKartuStock>();
    card.dbKodeBrg->setText(kodeBrg);
    card.dbKodeGd->setEditText(kodeGd);
    card.btnDisplayClick();
    card.dbKodeBrg->setEnabled(false);
    card.btnKodeBrg->setEnabled(false);
    card.dbKodeGd->setEnabled(false);
    dialog.showModal();
}

void TFPrintKartuStock::FormShow()
{
    // Only an empty warehouse falls back to "GD"; one that showFor has filled in stays.
    if (kodeGd().isEmpty())
        dbKodeGd->setEditText(u"GD"_s);
    dbKodeGdCloseUp();
}

void TFPrintKartuStock::openResults()
{
    if (!requireItem())
        return;
    const QString item = kodeBrg();
    db::Connection &c = app::Dmodul->dbMydac;
    QString jenis;
    {
        // An item that is not found leaves the kind empty and is then treated like an ordinary
        // stock item.
        db::Query q(c, u"SELECT JenisBrg FROM tm_barang WHERE KodeBrg = :KodeBrg"_s);
        q.bind(u"KodeBrg"_s, item);
        q.open();
        if (!q.isEmpty())
            jenis = q.field(0).asString();
    }
    KartuStockFilter f = cardFilter<KartuStockFilter>();
    f.sharedDatabase = app::Dmodul->sharedDatabase;
    // an error leaves the card shown before
    showCard(f, {}, false, jenis.compare(u"Non Inv"_s, Qt::CaseInsensitive) == 0);
    // Drops the sort mark of an earlier title click, so the next click on any column starts
    // ascending.
    GridData->setSortState(QString(), false);
    // Must be set before writeBack, which takes the item and the end date from it.
    m_shown = {item, u" - "_s + namaBrg(item), namaGd(f.kodeGd), f.tgl2};
    // The closing balance is the stock cache's; a read-only server (a
    // replica) shows the card and stores nothing.
    if (!c.serverReadOnly())
        writeBack(writeBackWarehouse(c, item, f.kodeGd));
}

void TFPrintKartuStock::showCard(const KartuStockFilter &f, const QString &sortField, bool descending, bool emptied)
{
    const output::ReportConditions s = cardRowsStatement(f, sortField, descending);
    db::Query rows(app::Dmodul->dbMydac);
    rows.setSql(s.sql);
    s.bindTo(rows);
    rows.open();
    // The order has to be settled before the balance is run: +10 then -4 shows 10 and 6, while the
    // reverse shows -4 and 6. Only the card's own order sets m_closing; a sorted card leaves it as
    // it was.
    if (sortField.isEmpty())
        orderCard(rows);
    const db::Currency closing = fillBalance(rows);
    if (sortField.isEmpty())
        m_closing = closing;
    if (emptied) {
        // An item of kind "Non Inv" shows an empty card; its closing balance stays.
        rows.replaceSql(rows.sql() + u"\nLIMIT 0"_s);
        rows.open();
    }
    // Reached only when the queries have succeeded, so after an error the stored filter still
    // belongs to the card on screen.
    m_shownFilter = f;
    m_shownEmptied = emptied;
    // The grid lets go of the card while it is replaced.
    GridData->setDataset(nullptr);
    dmdData.take(rows);
    dmdData.first();
    GridData->setDataset(&dmdData);
}

bool TFPrintKartuStock::writeBack(const QString &gudang)
{
    // A card that ends earlier holds a past balance, which must not replace the current stock;
    // false means that nothing was stored.
    if (!cardRunsToPresent(m_shown.to, ui::Clock::today()) || m_shown.kodeBrg.isEmpty() || gudang.isEmpty())
        return false;
    return writeStockAkhir(app::Dmodul->dbMydac, m_shown.kodeBrg, gudang, m_closing);
}

void TFPrintKartuStock::GridDataTitleButtonClick(const QString &field)
{
    if (!m_shownFilter)
        return;
    // Clicks on one column alternate: ascending first, then descending, then ascending again.
    // Another column starts ascending.
    const bool descending = GridData->sortField().compare(field, Qt::CaseInsensitive) == 0
                            && !GridData->isSortDescending();
    // A card emptied for its kind has no rows to sort, so only the title mark changes. The mark is
    // set last, so a failed query leaves the old one standing.
    if (!m_shownEmptied)
        showCard(*m_shownFilter, field, descending, false);
    GridData->setSortState(field, descending);
}

} // namespace inventory
