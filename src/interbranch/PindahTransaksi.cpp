/*
 * Shows purchases, sales invoices or their payments with a tick each, and on saving hands the
 * changed ticks to pindahkan. The filter description creates, places and reads the entry fields;
 * openResults loads the chosen kind into mtMaster and openDetail shows the lines of the current
 * document. Ticks change only the loaded rows until btnSimpanClick compares them with the flags as
 * listed. m_shownKind remembers which kind those rows belong to, because the combo box may already
 * show another one.
 */
#include "interbranch/PindahTransaksi.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

// The person's list follows the kind: suppliers for the purchase side,
// customers for the sales side.
QString pickPerson(QWidget *owner)
{
    // The filter passes a plain widget, so the form is recovered by a cast; any other owner gets
    // an empty result.
    auto *form = qobject_cast<TfPindahTransaksi *>(owner);
    if (!form)
        return {};
    const QString kind = form->cbTransaksi->currentText();
    // Leaving out the first letter makes the test independent of its case. "Pembelian" and "Bayar
    // Pembelian" both contain this text, so purchases and their payments share the supplier list.
    if (kind.contains(u"embelian"_s))
        return masterdata::supplierPick()(owner);
    if (kind.contains(u"enjualan"_s))
        return masterdata::customerPick()(owner);
    return {};
}

QStringList kindChoices()
{
    // The empty first entry stands for no kind: pindahKindOf finds nothing for it, and openResults
    // then refuses.
    QStringList choices{QString()};
    for (const PindahKindInfo &k : pindahKinds())
        choices << k.choice;
    return choices;
}

const output::ReportFilter<TfPindahTransaksi, PindahFilter> &filters()
{
    using W = TfPindahTransaksi;
    using F = PindahFilter;
    // Built once and used by every instance of the form, which works because it holds member
    // pointers and not widgets. The captions "Group Barang", "Kode Barang" and "Kode Supp" are
    // searched for by text in the constructor, so they must be changed in both places.
    static const output::ReportFilter<W, F> d =
        output::ReportFilter<W, F>()
            .period(&F::tgl1, &F::tgl2)
            .range(u"Nomor"_s, u"dbNo"_s, 12, &W::dbNo1, &W::dbNo2, &F::no1, &F::no2)
            .range(u"Group Barang"_s, u"dbGol"_s, 10, &W::dbGol1, &W::dbGol2, &F::gol1, &F::gol2)
            .whenShown()
            .pick(masterdata::groupPick())
            .range(u"Kode Barang"_s, u"dbBrg"_s, 20, &W::dbBrg1, &W::dbBrg2, &F::brg1, &F::brg2)
            .whenShown()
            .pick(masterdata::itemPick())
            .range(u"Kode Supp"_s, u"dbOrang"_s, 10, &W::dbOrang1, &W::dbOrang2, &F::orang1, &F::orang2)
            .pick(pickPerson)
            .choice(u"Transaksi"_s, u"cbTransaksi"_s, &W::cbTransaksi, &F::transaksi, kindChoices())
            .choice(u"Status"_s, u"cbStatus"_s, &W::cbStatus, &F::status,
                    {kStatusSemua, kBelumDipindah, kSudahDipindah});
    return d;
}

// The listed documents of a kind, each with its tick: an invoice or a
// purchase (code, number, date, two columns of its partner, value and what
// is left of it), or a payment's allocation (payment, its line, date, the
// document paid, the partner and the amount).
std::vector<ui::Column> listedColumns(PindahKind kind)
{
    const QString money = u"#,##0.00"_s;
    const QString date = u"dd/mm/yyyy"_s;
    const ui::Column tick = ui::Column(u"isPindah"_s, u"Pindah"_s, 5).editable().checkBox();
    // The field names are built from the side: "Jual" gives TransJual, NoJual and TglJual. They
    // must match the columns selected for the kind in listOf.
    const auto document = [&](const QString &side, ui::Column partner1, ui::Column partner2) {
        return std::vector<ui::Column>{{u"Trans"_s + side, u"Trans"_s + side, 4}, {u"No"_s + side, u"No"_s + side, 11},
                                       {u"Tgl"_s + side, u"Tgl"_s + side, 10, date}, std::move(partner1),
                                       std::move(partner2), {u"Nilai"_s, u"Nilai"_s, 13, money},
                                       {u"Sisa"_s, u"Sisa"_s, 13, money}, tick};
    };
    // Here the names come from two parts: side "B" and partner "Supp" give NoBayarB, ItemSBayarB,
    // TglBayarB, KodeSupp and NamaSupp.
    const auto payment = [&](const QString &side, const QString &lineCaption, const QString &paid,
                             const QString &partner) {
        return std::vector<ui::Column>{{u"NoBayar"_s + side, u"NoBayar"_s, 11}, {u"ItemSBayar"_s + side, lineCaption, 4},
                                       {u"TglBayar"_s + side, u"TglBayar"_s, 10, date}, {paid, paid, 11},
                                       {u"Kode"_s + partner, u"Kode"_s + partner, 8},
                                       {u"Nama"_s + partner, u"Nama"_s + partner, 20},
                                       {u"Nilai"_s, u"Nilai"_s, 13, money}, tick};
    };
    switch (kind) {
    case PindahKind::PenjualanGrosir:
        return document(u"Jual"_s, {u"NamaCust"_s, u"NamaCust"_s, 20}, {u"Alamat"_s, u"Alamat"_s, 20});
    case PindahKind::Pembelian:
        return document(u"Beli"_s, {u"KodeSupp"_s, u"KodeSupp"_s, 8}, {u"NamaSupp"_s, u"NamaSupp"_s, 20});
    case PindahKind::BayarPenjualan:
        return payment(u"J"_s, u"No. Urut"_s, u"NoJual"_s, u"Cust"_s);
    case PindahKind::BayarPembelian:
        return payment(u"B"_s, u"NoUrut"_s, u"NoBeli"_s, u"Supp"_s);
    }
    return {};
}

} // namespace

TfPindahTransaksi::TfPindahTransaksi(QWidget *parent)
    : TickedDocumentsForm(parent, u"FPindahTransaksi"_s, u"Pindah Transaksi"_s, output::PeriodRule::Required)
{
    // Creates the entry fields and combo boxes, so it must come before the connections and the
    // layout that use them.
    filters().create(*this);
    btnSimpan = addButton(u"F9 - &Simpan"_s, u"btnSimpan"_s, [this] { btnSimpanClick(); });
    btnProsesStock = addButton(u"Proses Stock"_s, u"btnProsesStock"_s, [this] { btnProsesStockClick(); });
    btnClose->setText(u"F10 - &Keluar"_s);
    gbDesign->hide();

    const QString money = u"#,##0.00"_s;
    makeGrids({{u"NoItem"_s, u"No."_s, 4},
               {u"KodeBrg"_s, u"KodeBrg"_s, 12},
               {u"KodeGd"_s, u"KodeGd"_s, 5},
               {u"NamaBrg"_s, u"NamaBrg"_s, 24},
               {u"Harga"_s, u"Harga"_s, 12, money},
               {u"Disc"_s, u"Disc"_s, 8, money},
               {u"Jml"_s, u"Jml"_s, 8, money},
               {u"Satuan"_s, u"Satuan"_s, 6},
               {u"Total"_s, u"Total"_s, 13, money}});
    // The activated signal comes only from a choice by the user, not from a change in code. That
    // is why the constructor calls kindChanged itself at the end.
    for (QComboBox *box : {cbTransaksi, cbStatus})
        connect(box, &QComboBox::activated, this, ui::guarded([this] {
                    kindChanged();
                    btnDisplayClick();
                }));

    ui::FieldGrid rows;
    filters().place(*this, rows);
    finishLayout(rows.layout(), {dbgMaster, dbgDetail});
    // The group and item rows, captions included, show for purchases and invoices only.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text() == u"Kode Supp")
            m_orangCaption = label;
        if (label->text() == u"Group Barang" || label->text() == u"Kode Barang")
            m_lineFilters.push_back(label);
    }
    // When the entries sit in a container of their own, hiding that container hides the whole row.
    // The test keeps the form itself out of the list, since kindChanged would otherwise hide the
    // entire window.
    for (QLineEdit *entry : {dbGol1, dbBrg1})
        if (entry->parentWidget() != this)
            m_lineFilters.push_back(entry->parentWidget());
    kindChanged();
}

void TfPindahTransaksi::FormShow()
{
    // The period starts as today only, which also satisfies the rule that a period is required.
    dtAwal->setValue(QDate::currentDate());
    dtAkhir->setValue(QDate::currentDate());
}

PindahFilter TfPindahTransaksi::filter() const
{
    return filters().read(*this);
}

// This is the kind in the combo box, which can differ from the kind of the listed rows until the
// next display; the save and the detail use m_shownKind instead.
const PindahKindInfo *TfPindahTransaksi::kind() const
{
    return pindahKindOf(cbTransaksi->currentText());
}

// Without a chosen kind the line filters and the detail grid are hidden and the caption falls back
// to "Kode Supp".
void TfPindahTransaksi::kindChanged()
{
    const PindahKindInfo *k = kind();
    const bool lines = k && k->hasLines;
    for (QWidget *w : m_lineFilters)
        w->setVisible(lines);
    dbgDetail->setVisible(lines);
    if (m_orangCaption)
        m_orangCaption->setText(k && !k->supplierSide ? u"Kode Cust"_s : u"Kode Supp"_s);
}

void TfPindahTransaksi::openResults()
{
    const PindahKindInfo *k = kind();
    if (!k) {
        refuseResults();
        return;
    }
    // Columns and sorting are reset only when the kind changes, so the user's sorting survives a
    // refresh. A sort field kept from the previous kind, such as NoJual, might not exist in the
    // new statement.
    if (m_shownKind != k->choice) {
        m_shownKind = k->choice;
        dbgMaster->setColumns(listedColumns(k->kind));
        dbgMaster->setSortState(k->numberField, false);
    }
    const QString field = dbgMaster->sortField().isEmpty() ? k->numberField : dbgMaster->sortField();
    const QString order = db::quoteIdentifier(field) + (dbgMaster->isSortDescending() ? u" DESC"_s : QString());
    db::Query q(app::Dmodul->dbMydac);
    pindahListStatement(k->kind, filter(), order).reopen(q);
    mtMaster.loadFrom(q);
    openDetail();
}

// The old lines are closed first, so that an empty list or a payment kind doesn't keep showing the
// previous document's lines.
void TfPindahTransaksi::openDetail()
{
    QDetail.close();
    const PindahKindInfo *k = pindahKindOf(m_shownKind);
    if (!k || !k->hasLines || mtMaster.isEmpty())
        return;
    QDetail.setSql(pindahLinesSql(k->kind));
    QDetail.bind(u"No"_s, mtMaster.field(k->numberField).asString());
    QDetail.open();
}

void TfPindahTransaksi::btnSimpanClick()
{
    const PindahKindInfo *k = pindahKindOf(m_shownKind);
    if (!k || mtMaster.isEmpty())
        return;
    // A tick that is still being edited is posted first, so that the loop below reads its new
    // value.
    if (mtMaster.state() == db::Dataset::State::Edit)
        mtMaster.post();
    std::vector<PindahChange> changes;
    const int number = mtMaster.fieldIndex(k->numberField);
    const int tick = mtMaster.fieldIndex(u"isPindah"_s);
    // PindahAwal holds the flag as it was when listed; a row counts as changed only when its tick
    // differs from it.
    const int listed = mtMaster.fieldIndex(u"PindahAwal"_s);
    QStringList seen;
    for (int r = 0; r < mtMaster.recordCount(); ++r) {
        const bool moved = mtMaster.cell(r, tick).toInt() == 1;
        const QString no = mtMaster.cell(r, number).toString();
        // A payment can fill several rows, yet it is moved as a whole, so its number is taken
        // once. Three rows of one payment listed as 0 and now ticked 0, 1, 1 give a single change
        // with moved true. If changed rows of a payment were to disagree, the first one would
        // decide.
        if (moved == (mtMaster.cell(r, listed).toInt() == 1) || seen.contains(no))
            continue;
        seen << no;
        changes.push_back({no, moved});
    }
    pindahkan(app::Dmodul->dbMydac, k->kind, changes);
    ui::Dialogs::information(u"Proses pindah berhasil!"_s);
    // The reload brings PindahAwal up to date; without it a second save would compare the ticks
    // with the old flags.
    btnDisplayClick();
}

void TfPindahTransaksi::btnProsesStockClick()
{
    prosesStockPindah(app::Dmodul->dbMydac);
    ui::Dialogs::information(u"Proses Stock Selesai"_s);
}

} // namespace interbranch
