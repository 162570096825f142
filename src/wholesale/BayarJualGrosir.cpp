/*
 * Takes the payment of a wholesale sale in a modal form: tax, down payment, voucher and card
 * against the amount due. One row of `dmdData` holds the figures and the entries are bound to it;
 * the caller's values come in and go back through that row. A changed tax, discount or extra
 * charge runs `hitungNilai`, which ends in `hitungSisa`; a changed down payment or voucher runs
 * `hitungSisa` alone. The arithmetic itself sits in `PembayaranGrosir`, apart from the widgets.
 * Apply posts the row and sets `Hasil`, while Cancel just closes the form.
 */
#include "wholesale/BayarJualGrosir.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "trade/CreditCard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wholesale {

namespace {

// Each name becomes a Currency field of `dmdData` and starts at zero.
const char *const kMoney[] = {"SubTotal", "DiscRp", "Tambahan", "PpnRps", "Nilai", "BayarTunai",
                              "BayarVoucher", "BayarCard", "Sisa", "Kembali"};
// Copied to the card form and back again. `BankPerkiraan` is left out because it is only brought
// back.
const char *const kCard[] = {"TipeCard", "NoCard", "BankCard", "NamaCard"};

} // namespace

db::Currency PembayaranGrosir::ppnRps() const
{
    // The tax is a percentage of the subtotal alone, before discount and extra charge: 1,000,000
    // at 11 gives 110,000.
    return subTotal * (ppn / 100.0);
}

db::Currency PembayaranGrosir::nilai() const
{
    // With a subtotal of 1,000,000, discount 50,000, extra charge 20,000 and tax 11: 1,000,000 -
    // 50,000 + 20,000 + 110,000 = 1,080,000.
    return subTotal - discRp + tambahan + ppnRps();
}

db::Currency PembayaranGrosir::kembali(db::Currency nilai, db::Currency tunai, db::Currency voucher, db::Currency card)
{
    // Negative while the payments fall short: 1,000,000 in cash on 1,080,000 gives -80,000. `sisa`
    // is the same figure with the opposite sign, here 80,000, so a new kind of payment has to go
    // into both.
    return tunai + voucher + card - nilai;
}

db::Currency PembayaranGrosir::sisa(db::Currency nilai, db::Currency tunai, db::Currency voucher, db::Currency card)
{
    return nilai - tunai - voucher - card;
}

TFBayarJualGrosir::TFBayarJualGrosir(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FBayarJualGrosir"_s);
    setWindowTitle(u"Bayar Penjualan Grosir"_s);

    for (const char *name : kMoney)
        dmdData.addField(QString::fromLatin1(name), db::FieldType::Currency);
    dmdData.addField(u"Ppn"_s, db::FieldType::Float);
    for (const char *name : {"TipeCard", "NoCard", "NamaCard", "BankCard", "BankPerkiraan"})
        dmdData.addField(QString::fromLatin1(name), db::FieldType::String);
    // The values below need a row to go into; it stays unposted until Apply.
    dmdData.append();
    for (const char *name : kMoney)
        dmdData.field(QString::fromLatin1(name)).setValue(db::Currency());
    dmdData.field(u"Ppn"_s).setValue(0.0);

    auto entry = [this](const QString &name, bool readOnly) {
        auto *e = ui::make<QLineEdit>(this, name);
        e->setReadOnly(readOnly);
        // Calculated entries take no focus, so Tab and mouse clicks reach only those that can be
        // typed in.
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        ui::fitWidth(e, 14);
        return e;
    };
    dbTotal = entry(u"dbTotal"_s, true);
    dbDiscRp = entry(u"dbDiscRp"_s, false);
    dbTambahan = entry(u"dbTambahan"_s, false);
    dbPpn = entry(u"dbPpn"_s, false);
    ui::fitWidth(dbPpn, 6);
    dbPpnRps = entry(u"dbPpnRps"_s, true);
    dbNilai = entry(u"dbNilai"_s, true);
    dbBayarTunai = entry(u"dbBayarTunai"_s, false);
    dbBayarVoucher = entry(u"dbBayarVoucher"_s, false);
    // Read-only because the card amount comes from the card form that `btnCCardClick` opens.
    dbCard = entry(u"dbCard"_s, true);
    dbSisa = entry(u"dbSisa"_s, true);
    dbKembali = entry(u"dbKembali"_s, true);

    // A typed amount takes effect when its entry is left (Enter moves on).
    m_binder.bind(dbTotal, u"SubTotal"_s, ui::Format::WholeGrouped);
    // Discount, extra charge and tax change the amount due, so they recalculate from there; the
    // down payment and voucher further down change only what remains.
    m_binder.bind(dbDiscRp, u"DiscRp"_s, ui::Format::WholeGrouped, [this] { hitungNilai(); });
    m_binder.bind(dbTambahan, u"Tambahan"_s, ui::Format::WholeGrouped, [this] { hitungNilai(); });
    m_binder.bind(dbPpn, u"Ppn"_s, ui::Format::TwoDecimals, [this] { hitungNilai(); });
    m_binder.bind(dbPpnRps, u"PpnRps"_s, ui::Format::WholeGrouped);
    m_binder.bind(dbNilai, u"Nilai"_s, ui::Format::WholeGrouped);
    m_binder.bind(dbBayarTunai, u"BayarTunai"_s, ui::Format::WholeGrouped, [this] { hitungSisa(); });
    m_binder.bind(dbBayarVoucher, u"BayarVoucher"_s, ui::Format::WholeGrouped, [this] { hitungSisa(); });
    m_binder.bind(dbCard, u"BayarCard"_s, ui::Format::WholeGrouped);
    m_binder.bind(dbSisa, u"Sisa"_s, ui::Format::WholeGrouped);
    m_binder.bind(dbKembali, u"Kembali"_s, ui::Format::WholeGrouped);

    btnCCard = ui::button(this, u"F2 - C.Card"_s, u"btnCCard"_s, [this] { btnCCardClick(); });
    btnApply = ui::button(this, u"F9 - Apply"_s, u"btnApply"_s, [this] { btnApplyClick(); });
    btnCancel = ui::button(this, u"F10 - Cancel"_s, u"btnCancel"_s, [this] { reject(); });

    // Rows count from 0 in the order they are added, so the loop below hides Discount (1) and
    // Tambahan (2). A row inserted above them would shift those numbers. Hidden or not, both
    // amounts still count in `hitungNilai`.
    auto *minus = new QLabel(u"( - )"_s, this);
    auto *plus = new QLabel(u"( + )"_s, this);
    ui::FieldGrid fields;
    fields.row(u"Total"_s, dbTotal)
        .row(u"Discount"_s, {dbDiscRp, minus})
        .row(u"Tambahan"_s, {dbTambahan, plus})
        .row(u"Ppn (%)"_s, {dbPpn, dbPpnRps, new QLabel(u"( + )"_s, this)})
        .row(u"Harus Bayar"_s, dbNilai)
        .row(u"Uang Muka"_s, dbBayarTunai)
        .row(u"Voucher"_s, dbBayarVoucher)
        .row(u"Card"_s, dbCard)
        .row(u"Sisa Bayar"_s, dbSisa)
        .row(u"Kembali"_s, dbKembali);
    // The discount and the extra charge pass through from and back to the caller.
    for (int r : {1, 2})
        for (int c = 0; c < fields.layout()->columnCount(); ++c)
            if (QLayoutItem *item = fields.layout()->itemAtPosition(r, c))
                if (item->widget())
                    item->widget()->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnCCard, btnApply, btnCancel}));
    keys().bindButtons();
    setTabOrder(dbPpn, dbBayarTunai);
    setTabOrder(dbBayarTunai, dbBayarVoucher);
}

void TFBayarJualGrosir::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    // The entries are filled at show time, so they pick up what was put into `dmdData` after
    // construction. No total is calculated in this handler.
    m_binder.showAll();
    dbBayarTunai->setFocus();
}

void TFBayarJualGrosir::hitungNilai()
{
    PembayaranGrosir p;
    p.subTotal = dmdData.field(u"SubTotal"_s).asCurrency();
    p.discRp = dmdData.field(u"DiscRp"_s).asCurrency();
    p.tambahan = dmdData.field(u"Tambahan"_s).asCurrency();
    p.ppn = dmdData.field(u"Ppn"_s).asFloat();
    // Both results are stored before `hitungSisa` runs, because it reads Nilai back from the row.
    dmdData.field(u"PpnRps"_s).setValue(p.ppnRps());
    dmdData.field(u"Nilai"_s).setValue(p.nilai());
    hitungSisa();
}

void TFBayarJualGrosir::hitungSisa()
{
    const db::Currency nilai = dmdData.field(u"Nilai"_s).asCurrency();
    const db::Currency tunai = dmdData.field(u"BayarTunai"_s).asCurrency();
    const db::Currency voucher = dmdData.field(u"BayarVoucher"_s).asCurrency();
    const db::Currency card = dmdData.field(u"BayarCard"_s).asCurrency();
    // Both fields are written every time, so one is the negative of the other: 1,100,000 paid on
    // 1,080,000 leaves Kembali 20,000 and Sisa -20,000.
    dmdData.field(u"Kembali"_s).setValue(PembayaranGrosir::kembali(nilai, tunai, voucher, card));
    dmdData.field(u"Sisa"_s).setValue(PembayaranGrosir::sisa(nilai, tunai, voucher, card));
}

void TFBayarJualGrosir::btnApplyClick()
{
    // F9 can be pressed while an entry still has the focus; its typed amount must reach the row
    // before the remainder is calculated. An open remainder does not stop Apply, and Sisa goes
    // back to the caller as it is.
    m_binder.commitAll();
    hitungSisa();
    if (dmdData.state() != db::Dataset::State::Browse)
        dmdData.post();
    // Tells the caller that the row was applied. Amounts typed before a Cancel are not rolled back
    // here, so the row alone does not show which way the form was closed.
    Hasil = true;
    accept();
}

void TFBayarJualGrosir::btnCCardClick()
{
    // Brings an amount still being typed into the row first, so that `hitungSisa` below counts it.
    m_binder.commitAll();
    trade::TFCreditCard card(this);
    card.setTipeCard(dmdData.field(u"TipeCard"_s).asString());
    for (const char *name : kCard)
        card.dmdData.field(QString::fromLatin1(name)).setValue(dmdData.field(QString::fromLatin1(name)).value());
    card.dmdData.field(u"BayarCard"_s).setValue(dmdData.field(u"BayarCard"_s).asCurrency());
    card.showModal();
    // Closing the card form without applying keeps the card details and amount entered earlier.
    if (!card.Hasil)
        return;
    for (const char *name : kCard)
        dmdData.field(QString::fromLatin1(name)).setValue(card.dmdData.field(QString::fromLatin1(name)).value());
    dmdData.field(u"BayarCard"_s).setValue(card.dmdData.field(u"BayarCard"_s).asCurrency());
    // The card amount was set by code and its binding has no recalculation of its own, so the
    // remainder is worked out here: 580,000 by card beside 500,000 in cash brings 1,080,000 down
    // to 0.
    hitungSisa();
    dmdData.field(u"BankPerkiraan"_s).setValue(card.dmdData.field(u"BankPerkiraan"_s).asString());
}

} // namespace wholesale
