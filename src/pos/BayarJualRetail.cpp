/*
 * Takes the payment of a retail sale in a modal dialog and works out the tax, the amount due and
 * the change. A single record in dmdData holds both inputs and results, and the entries are bound
 * to it. Leaving an entry stores its value and recalculates through a Pembayaran value read from
 * the record: hitungNilai for what alters the amount due, hitungKembali for what alters the
 * payment. Card data comes from a second dialog and is copied back when that one is confirmed.
 * Applying sets Hasil before the dialog closes.
 */
#include "pos/BayarJualRetail.h"

#include "platform/ui/Dialogs.h"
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

namespace pos {

// The tax is taken on the subtotal, before discount and extra charge: a subtotal of 100,000 at 10
// percent gives 10,000.
db::Currency Pembayaran::ppnRps() const
{
    return subTotal * (ppn / 100.0);
}

// Discount lowers the amount due, extra charge and tax raise it. With subtotal 100,000, discount
// 5,000, extra 2,000 and 10 percent tax it is 100,000 - 5,000 + 2,000 + 10,000 = 107,000.
db::Currency Pembayaran::nilai() const
{
    return subTotal - discRp + tambahan + ppnRps();
}

// Negative while the payment falls short. For 107,000 due, 110,000 in cash gives 3,000 back, and
// 100,000 gives -7,000.
db::Currency Pembayaran::kembali() const
{
    return bayarTunai + bayarVoucher + bayarCard - nilai();
}

TFBayarJualRetail::TFBayarJualRetail(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FBayarJualRetail"_s);
    setWindowTitle(u"Bayar Penjualan Retail"_s);

    for (const char *name : {"SubTotal", "DiscRp", "Tambahan", "PpnRps", "BayarTunai", "BayarVoucher", "BayarCard",
                             "Nilai", "Kembali"})
        dmdData.addField(QString::fromLatin1(name), db::FieldType::Currency);
    dmdData.addField(u"Ppn"_s, db::FieldType::Float);
    for (const char *name : {"TipeCard", "NoCard", "BankCard", "NamaCard", "BankPerkiraan"})
        dmdData.addField(QString::fromLatin1(name), db::FieldType::String);
    // The form works on exactly one record, appended here. The amounts are set to zero at once so
    // that the calculations and the entries start from numbers and not from empty fields.
    dmdData.append();
    for (const char *name : {"SubTotal", "DiscRp", "Tambahan", "PpnRps", "BayarTunai", "BayarVoucher", "BayarCard",
                             "Nilai", "Kembali"})
        dmdData.field(QString::fromLatin1(name)).setValue(db::Currency());
    dmdData.field(u"Ppn"_s).setValue(0.0);

    auto entry = [this](const QString &name, bool readOnly) {
        auto *e = ui::make<QLineEdit>(this, name);
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        ui::fitWidth(e, 14);
        return e;
    };
    // The read-only entries are the subtotal, the calculated amounts and the card amount, which is
    // entered in the card dialog.
    dbTotal = entry(u"dbTotal"_s, true);
    dbDiscRp = entry(u"dbDiscRp"_s, false);
    dbTambahan = entry(u"dbTambahan"_s, false);
    dbPpn = entry(u"dbPpn"_s, false);
    ui::fitWidth(dbPpn, 6);
    dbPpnRps = entry(u"dbPpnRps"_s, true);
    dbNilai = entry(u"dbNilai"_s, true);
    dbBayarTunai = entry(u"dbBayarTunai"_s, false);
    dbBayarVoucher = entry(u"dbBayarVoucher"_s, false);
    dbCard = entry(u"dbCard"_s, true);
    dbKembali = entry(u"dbKembali"_s, true);

    // Every amount the user types takes effect when the entry is left (Enter
    // moves on and leaves it).
    m_binder.bind(dbTotal, u"SubTotal"_s, ui::Format::Money);
    // Entries that change the amount due call hitungNilai, which goes on to the change. The
    // payment entries below need hitungKembali alone.
    m_binder.bind(dbDiscRp, u"DiscRp"_s, ui::Format::Money, [this] { hitungNilai(); });
    m_binder.bind(dbTambahan, u"Tambahan"_s, ui::Format::Money, [this] { hitungNilai(); });
    m_binder.bind(dbPpn, u"Ppn"_s, ui::Format::TwoDecimals, [this] { hitungNilai(); });
    m_binder.bind(dbPpnRps, u"PpnRps"_s, ui::Format::Money);
    m_binder.bind(dbNilai, u"Nilai"_s, ui::Format::Money);
    m_binder.bind(dbBayarTunai, u"BayarTunai"_s, ui::Format::Money, [this] { hitungKembali(); });
    m_binder.bind(dbBayarVoucher, u"BayarVoucher"_s, ui::Format::Money, [this] { hitungKembali(); });
    m_binder.bind(dbCard, u"BayarCard"_s, ui::Format::Money, [this] { hitungKembali(); });
    m_binder.bind(dbKembali, u"Kembali"_s, ui::Format::Money);

    btnApply = ui::button(this, u"F9 - Apply"_s, u"btnApply"_s, [this] { btnApplyClick(); });
    btnCancel = ui::button(this, u"F10 - Cancel"_s, u"btnCancel"_s, [this] { reject(); });
    btnCCard = ui::button(this, u"F2 - C.Card"_s, u"btnCCard"_s, [this] { btnCCardClick(); });

    auto mark = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        return l;
    };
    QLabel *minus = mark(u"( - )"_s);
    QLabel *plus = mark(u"( + )"_s);
    ui::FieldGrid fields;
    fields.row(u"Total"_s, dbTotal)
        .row(u"Discount"_s, {dbDiscRp, minus})
        .row(u"Tambahan"_s, {dbTambahan, plus})
        .row(u"Ppn (%)"_s, {dbPpn, mark(u"( + )"_s), dbPpnRps})
        .row(u"Harus Bayar"_s, dbNilai)
        .row(u"Tunai"_s, dbBayarTunai)
        .row(u"Voucher"_s, dbBayarVoucher)
        .row(u"Card"_s, dbCard)
        .row(u"Kembali"_s, dbKembali);
    // The discount and the extra charge pass through from and back to the
    // caller; the desk does not edit them here.
    for (QWidget *w : {static_cast<QWidget *>(dbDiscRp), static_cast<QWidget *>(minus),
                       static_cast<QWidget *>(dbTambahan), static_cast<QWidget *>(plus)})
        w->hide();
    // Rows 1 and 2 are Discount and Tambahan, counting from Total as 0. This pass hides what else
    // sits directly in those cells, such as the row captions; a cell holding a nested layout has
    // no widget and is skipped, which is why the entries and marks are hidden by name above.
    for (int r : {1, 2})
        for (int c = 0; c < fields.layout()->columnCount(); ++c)
            if (QLayoutItem *item = fields.layout()->itemAtPosition(r, c))
                if (item->widget())
                    item->widget()->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnApply, btnCancel, btnCCard}));
    keys().bindButtons();
    setTabOrder(dbPpn, dbBayarTunai);
    setTabOrder(dbBayarTunai, dbBayarVoucher);
}

// The entries are refreshed from the record at each showing, so amounts put into it after
// construction appear. The focus then goes to cash, past the tax rate.
void TFBayarJualRetail::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    m_binder.showAll();
    dbBayarTunai->setFocus();
}

// Reads the inputs only. Tax amount, amount due and change are left out because Pembayaran derives
// them, so a stale result in the record cannot enter a calculation.
Pembayaran TFBayarJualRetail::pembayaran() const
{
    auto &d = const_cast<db::MemTable &>(dmdData);
    Pembayaran p;
    p.subTotal = d.field(u"SubTotal"_s).asCurrency();
    p.discRp = d.field(u"DiscRp"_s).asCurrency();
    p.tambahan = d.field(u"Tambahan"_s).asCurrency();
    p.ppn = d.field(u"Ppn"_s).asFloat();
    p.bayarTunai = d.field(u"BayarTunai"_s).asCurrency();
    p.bayarVoucher = d.field(u"BayarVoucher"_s).asCurrency();
    p.bayarCard = d.field(u"BayarCard"_s).asCurrency();
    return p;
}

void TFBayarJualRetail::hitungNilai()
{
    const Pembayaran p = pembayaran();
    dmdData.field(u"PpnRps"_s).setValue(p.ppnRps());
    dmdData.field(u"Nilai"_s).setValue(p.nilai());
    // The change depends on the amount due, so it has to be renewed whenever that is.
    hitungKembali();
}

void TFBayarJualRetail::hitungKembali()
{
    dmdData.field(u"Kembali"_s).setValue(pembayaran().kembali());
}

void TFBayarJualRetail::btnApplyClick()
{
    // F9 can be pressed while an entry still has the focus and its text is not yet in the record.
    // Committing first and recalculating after makes the posted record match what was typed.
    m_binder.commitAll();
    hitungNilai();
    if (dmdData.state() != db::Dataset::State::Browse)
        dmdData.post();
    Hasil = true;
    accept();
}

void TFBayarJualRetail::btnCCardClick()
{
    // Stores an amount still being typed before the card dialog takes over, and then hands it the
    // card data already known, so a second visit starts from the earlier entry.
    m_binder.commitAll();
    trade::TFCreditCard card(this);
    card.setTipeCard(dmdData.field(u"TipeCard"_s).asString());
    for (const char *name : {"NoCard", "BankCard", "NamaCard", "BankPerkiraan"})
        card.dmdData.field(QString::fromLatin1(name)).setValue(dmdData.field(QString::fromLatin1(name)).value());
    card.dmdData.field(u"BayarCard"_s).setValue(dmdData.field(u"BayarCard"_s).asCurrency());
    card.showModal();
    // Without confirmation nothing is copied back, and the card data and amount stay as before.
    if (!card.Hasil)
        return;
    for (const char *name : {"TipeCard", "NoCard", "BankCard", "NamaCard", "BankPerkiraan"})
        dmdData.field(QString::fromLatin1(name)).setValue(card.dmdData.field(QString::fromLatin1(name)).value());
    dmdData.field(u"BayarCard"_s).setValue(card.dmdData.field(u"BayarCard"_s).asCurrency());
    // A card payment leaves the amount due unchanged, so just the change is recalculated.
    hitungKembali();
}

} // namespace pos
