/*
 * Works out a wholesale payment on a single in-memory row, dmdData, which the entries, the
 * arithmetic and the caller share. Leaving the VAT entry runs hitungNilai, which stores the VAT
 * and the amount due and then runs hitungSisa; leaving cash or voucher runs hitungSisa alone. The
 * card amount comes in through askCardPayment. The caller fills the row after construction and
 * before showing the dialog, and copies it back when Hasil is true.
 */
#include "trade/BayarJualGrosir.h"

#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "trade/CreditCard.h"
#include "trade/PaymentFigures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

const char *const kMoney[] = {"SubTotal", "DiscRp", "Tambahan", "PpnRps", "Nilai", "BayarTunai",
                              "BayarVoucher", "BayarCard", "Sisa", "Kembali"};

} // namespace

db::Currency PembayaranGrosir::ppnRps() const
{
    // The VAT base is the subtotal before discount and extra charge: 200,000 at 11 percent gives
    // 22,000 whatever discRp and tambahan hold.
    return subTotal * (ppn / 100.0);
}

db::Currency PembayaranGrosir::nilai() const
{
    // With that 22,000, a discount of 10,000 and an extra of 5,000, the amount due is 200,000 -
    // 10,000 + 5,000 + 22,000 = 217,000.
    return subTotal - discRp + tambahan + ppnRps();
}

db::Currency PembayaranGrosir::kembali(db::Currency nilai, db::Currency tunai, db::Currency voucher, db::Currency card)
{
    // Due 217,000 against 100,000 cash and a 50,000 voucher gives -67,000 here and 67,000 from
    // sisa. Neither is cut off at zero, so the two sum to zero.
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
    // The row must exist before a field can be given a value. Zeroing the amounts lets the
    // formulas run even when the caller sets just some of them.
    dmdData.append();
    for (const char *name : kMoney)
        dmdData.field(QString::fromLatin1(name)).setValue(db::Currency());
    dmdData.field(u"Ppn"_s).setValue(0.0);

    // A typed amount takes effect when its entry is left (Enter moves on).
    const ui::Format money = ui::Format::WholeGrouped;
    ui::FieldGrid fields;
    ui::FieldRows rows(this, m_binder);
    rows.into(fields);
    const auto amount = [&](const QString &caption, const QString &name, const ui::Entry &entry) {
        return trade::paymentAmount(rows, caption, name, entry, money);
    };
    // The discount and extra entries come back hidden, yet they stay bound to DiscRp and Tambahan,
    // and what the caller puts there still counts in Nilai.
    const trade::PaymentTopRows top = trade::paymentTopRows(rows, this, money, [this] { hitungNilai(); });
    dbTotal = top.total;
    dbDiscRp = top.discount;
    dbTambahan = top.extra;
    dbPpn = amount(u"Ppn (%)"_s, u"dbPpn"_s,
                   {.field = u"Ppn"_s, .format = ui::Format::TwoDecimals, .width = 6, .leave = [this] { hitungNilai(); }});
    dbPpnRps = amount({}, u"dbPpnRps"_s,
                      {.field = u"PpnRps"_s, .readOnly = true, .beside = {new QLabel(u"( + )"_s, this)}, .sameRow = true});
    dbNilai = amount(u"Harus Bayar"_s, u"dbNilai"_s, {.field = u"Nilai"_s, .readOnly = true});
    dbBayarTunai = amount(u"Uang Muka"_s, u"dbBayarTunai"_s, {.field = u"BayarTunai"_s, .leave = [this] { hitungSisa(); }});
    dbBayarVoucher = amount(u"Voucher"_s, u"dbBayarVoucher"_s,
                            {.field = u"BayarVoucher"_s, .leave = [this] { hitungSisa(); }});
    dbCard = amount(u"Card"_s, u"dbCard"_s, {.field = u"BayarCard"_s, .readOnly = true});
    dbSisa = amount(u"Sisa Bayar"_s, u"dbSisa"_s, {.field = u"Sisa"_s, .readOnly = true});
    dbKembali = amount(u"Kembali"_s, u"dbKembali"_s, {.field = u"Kembali"_s, .readOnly = true});

    btnCCard = ui::button(this, u"F2 - C.Card"_s, u"btnCCard"_s, [this] { btnCCardClick(); });
    btnApply = ui::button(this, u"F9 - Apply"_s, u"btnApply"_s, [this] { btnApplyClick(); });
    btnCancel = ui::button(this, u"F10 - Cancel"_s, u"btnCancel"_s, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnCCard, btnApply, btnCancel}));
    keys().bindButtons();
}

void TFBayarJualGrosir::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    // The caller sets the fields after the constructor has built the entries, so they are shown
    // from the record at each opening.
    m_binder.showAll();
    dbBayarTunai->setFocus();
}

void TFBayarJualGrosir::hitungNilai()
{
    // Nilai has to be stored before hitungSisa runs, because that method reads it back from the
    // record.
    const PembayaranGrosir p = paymentFigures<PembayaranGrosir>().read(dmdData);
    dmdData.field(u"PpnRps"_s).setValue(p.ppnRps());
    dmdData.field(u"Nilai"_s).setValue(p.nilai());
    hitungSisa();
}

void TFBayarJualGrosir::hitungSisa()
{
    // The stored Nilai is taken as it stands and not rebuilt from the subtotal, so an amount due
    // preset by the caller holds until hitungNilai runs.
    const db::Currency nilai = dmdData.field(u"Nilai"_s).asCurrency();
    const db::Currency tunai = dmdData.field(u"BayarTunai"_s).asCurrency();
    const db::Currency voucher = dmdData.field(u"BayarVoucher"_s).asCurrency();
    const db::Currency card = dmdData.field(u"BayarCard"_s).asCurrency();
    dmdData.field(u"Kembali"_s).setValue(PembayaranGrosir::kembali(nilai, tunai, voucher, card));
    dmdData.field(u"Sisa"_s).setValue(PembayaranGrosir::sisa(nilai, tunai, voucher, card));
}

void TFBayarJualGrosir::btnApplyClick()
{
    // F9 can be pressed while the cursor is still in an entry. Its text goes into the record
    // first, so that the split below counts it.
    m_binder.commitAll();
    hitungSisa();
    // A record in Browse state has no pending change to post.
    if (dmdData.state() != db::Dataset::State::Browse)
        dmdData.post();
    // Cancel leaves this false, but amounts already typed stay in dmdData, so a caller must test
    // Hasil before copying anything back.
    Hasil = true;
    accept();
}

void TFBayarJualGrosir::btnCCardClick()
{
    m_binder.commitAll();
    // BankPerkiraan is in the second list alone: the chosen account comes back to this record but
    // is not handed to the card dialog. A cancelled card dialog changes nothing, so no recount is
    // needed.
    if (askCardPayment(this, dmdData, {"TipeCard", "NoCard", "BankCard", "NamaCard"},
                       {"TipeCard", "NoCard", "BankCard", "NamaCard", "BankPerkiraan"}))
        hitungSisa();
}

} // namespace trade
