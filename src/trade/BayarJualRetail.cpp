/*
 * Takes a retail payment on a single in-memory row, dmdData, and keeps the change in step with
 * what is typed. The record is read into a Pembayaran, its formulas run, and the results are
 * written back: hitungNilai does this for VAT and amount due and then calls hitungKembali, which
 * the cash and voucher entries also call directly. Kembali is signed in the record, while
 * showKembali puts it on screen without the sign under a matching caption. The caller fills the
 * row before showing the dialog and reads it back when Hasil is true.
 */
#include "trade/BayarJualRetail.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecordBinder.h"
#include "trade/CreditCard.h"
#include "trade/PaymentFigures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trade {

db::Currency Pembayaran::ppnRps() const
{
    // Discount and extra charge do not enter the VAT base: a subtotal of 50,000 at 10 percent
    // gives 5,000.
    return subTotal * (ppn / 100.0);
}

db::Currency Pembayaran::nilai() const
{
    // With that 5,000 and a discount of 2,000 and no extra, the amount due is 50,000 - 2,000 + 0 +
    // 5,000 = 53,000.
    return subTotal - discRp + tambahan + ppnRps();
}

db::Currency Pembayaran::kembali() const
{
    // The amount due is worked out afresh here. Against 53,000, cash of 60,000 gives 7,000 in
    // change and cash of 50,000 gives -3,000.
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
    // Values can be set only once a row exists. The zeros give the formulas defined input for
    // amounts the caller leaves alone.
    dmdData.append();
    for (const char *name : {"SubTotal", "DiscRp", "Tambahan", "PpnRps", "BayarTunai", "BayarVoucher", "BayarCard",
                             "Nilai", "Kembali"})
        dmdData.field(QString::fromLatin1(name)).setValue(db::Currency());
    dmdData.field(u"Ppn"_s).setValue(0.0);

    // Every amount the user types takes effect when the entry is left (Enter
    // moves on and leaves it).
    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);
    rows.into(fields);
    const auto amount = [&](const QString &caption, const QString &name, const ui::Entry &entry) {
        return trade::paymentAmount(rows, caption, name, entry, ui::Format::Money);
    };
    const trade::PaymentTopRows top = trade::paymentTopRows(rows, this, ui::Format::Money, [this] { hitungNilai(); });
    dbTotal = top.total;
    dbDiscRp = top.discount;
    dbTambahan = top.extra;
    dbPpn = amount(u"Ppn (%)"_s, u"dbPpn"_s,
                   {.field = u"Ppn"_s, .format = ui::Format::TwoDecimals, .width = 6, .leave = [this] { hitungNilai(); },
                    .beside = {new QLabel(u"( + )"_s, this)}});
    dbPpnRps = amount({}, u"dbPpnRps"_s, {.field = u"PpnRps"_s, .readOnly = true, .sameRow = true});
    dbNilai = amount(u"Harus Bayar"_s, u"dbNilai"_s, {.field = u"Nilai"_s, .readOnly = true});
    dbBayarTunai = amount(u"Tunai"_s, u"dbBayarTunai"_s, {.field = u"BayarTunai"_s, .leave = [this] { hitungKembali(); }});
    dbBayarVoucher = amount(u"Voucher"_s, u"dbBayarVoucher"_s,
                            {.field = u"BayarVoucher"_s, .leave = [this] { hitungKembali(); }});
    dbCard = amount(u"Card"_s, u"dbCard"_s, {.field = u"BayarCard"_s, .readOnly = true, .leave = [this] { hitungKembali(); }});
    // The change, or what the customer still owes: an underpayment is no change.
    dbKembali = amount(u"Kembali"_s, u"dbKembali"_s, {.readOnly = true});
    // dbKembali is given no field, so the binder does not fill it. showKembali writes both its
    // text and this caption, and whatever changes Kembali must call it.
    lblKembali = rows.caption(dbKembali);

    btnApply = ui::button(this, u"F9 - Apply"_s, u"btnApply"_s, [this] { btnApplyClick(); });
    btnCancel = ui::button(this, u"F10 - Cancel"_s, u"btnCancel"_s, [this] { reject(); });
    btnCCard = ui::button(this, u"F2 - C.Card"_s, u"btnCCard"_s, [this] { btnCCardClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnApply, btnCancel, btnCCard}));
    keys().bindButtons();
}

void TFBayarJualRetail::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    m_binder.showAll();
    // showAll covers the bound entries; the change is not one of them and needs its own call, or a
    // Kembali preset by the caller would not appear.
    showKembali();
    dbBayarTunai->setFocus();
}

void TFBayarJualRetail::showKembali()
{
    const db::Currency kembali = dmdData.field(u"Kembali"_s).asCurrency();
    // A stored -3,000 shows as "Kurang" with 3,000, and 7,000 shows as "Kembali" with 7,000. Zero
    // counts as change. The record keeps its sign, so callers can still tell an underpayment.
    const bool kurang = kembali < db::Currency();
    if (lblKembali)
        lblKembali->setText(kurang ? u"Kurang"_s : u"Kembali"_s);
    dbKembali->setText(ui::displayText(QVariant::fromValue(kurang ? -kembali : kembali), ui::Format::Money));
}

Pembayaran TFBayarJualRetail::pembayaran() const
{
    return paymentFigures<Pembayaran>().read(dmdData);
}

void TFBayarJualRetail::hitungNilai()
{
    // One snapshot feeds both results. PpnRps and Nilai are outputs here: a value the caller
    // preset in either is replaced.
    const Pembayaran p = pembayaran();
    dmdData.field(u"PpnRps"_s).setValue(p.ppnRps());
    dmdData.field(u"Nilai"_s).setValue(p.nilai());
    hitungKembali();
}

void TFBayarJualRetail::hitungKembali()
{
    // The amount due comes from SubTotal, DiscRp, Tambahan and Ppn and not from the stored Nilai,
    // so a changed Nilai field alone does not move the change.
    dmdData.field(u"Kembali"_s).setValue(pembayaran().kembali());
    showKembali();
}

void TFBayarJualRetail::btnApplyClick()
{
    // The entry under the cursor may not have been left yet. Committing first and then recomputing
    // from the VAT down makes PpnRps, Nilai and Kembali agree with the last typed values.
    m_binder.commitAll();
    hitungNilai();
    if (dmdData.state() != db::Dataset::State::Browse)
        dmdData.post();
    // Cancelling goes through reject and leaves this false, though the record may already hold
    // typed amounts.
    Hasil = true;
    accept();
}

void TFBayarJualRetail::btnCCardClick()
{
    m_binder.commitAll();
    // TipeCard is missing from the first list because askCardPayment hands it over by itself. The
    // account goes both ways, so reopening the card dialog offers the earlier choice.
    if (askCardPayment(this, dmdData, {"NoCard", "BankCard", "NamaCard", "BankPerkiraan"},
                       {"TipeCard", "NoCard", "BankCard", "NamaCard", "BankPerkiraan"}))
        hitungKembali();
}

} // namespace trade
