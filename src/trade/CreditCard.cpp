/*
 * Collects the details of a card payment and supplies the entry rows that the payment dialogs
 * share. askCardPayment copies card fields from the payment record into a TFCreditCard, shows it,
 * and copies them back when it was applied. On showing, the dialog loads the accounts to choose
 * from; on applying, it checks its fields and stays open at the first one that fails.
 * paymentAmount and paymentTopRows build right-aligned amount entries on the caller's own
 * FieldRows, so those entries bind to the caller's record.
 */
#include "trade/CreditCard.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

// The card columns of the retail sale header, which the wholesale header
// shares in size.
VELMORA_COLUMN_TABLE(SaleCardColumns, u"tr_jualr_m"_s, {
    {u"TipeCard"_s, FieldType::String, 20},
    {u"NoCard"_s, FieldType::String, 20},
    {u"BankCard"_s, FieldType::String, 20},
    {u"NamaCard"_s, FieldType::String, 30},
    {u"BankPerkiraan"_s, FieldType::String, 10},
});

} // namespace

TFCreditCard::TFCreditCard(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FCreditCard"_s);
    setWindowTitle(u"Credit Card"_s);

    for (const char *name : {"TipeCard", "NoCard", "BankCard", "NamaCard", "BankPerkiraan"})
        dmdData.addField(QString::fromLatin1(name), db::FieldType::String);
    dmdData.addField(u"BayarCard"_s, db::FieldType::Currency);
    // The row comes before the value: a field has nothing to hold it until one is appended.
    dmdData.append();
    dmdData.field(u"BayarCard"_s).setValue(db::Currency());

    // The card columns of the sale headers that take them (retail and wholesale alike).
    ui::FieldRows rows(this, m_binder);
    // Must precede the rows below, so that their lengths follow the sale header's columns and a
    // typed text fits when it is saved there.
    rows.limitTo(SaleCardColumns());
    ui::FieldGrid fields;
    rows.into(fields);
    dbTipeCard = ui::make<QComboBox>(this, u"dbTipeCard"_s);
    dbTipeCard->setEditable(true);
    // No field is named, so this box is not bound to the record: setTipeCard writes both sides,
    // and btnApplyClick copies the text back. Its length is therefore given here by hand.
    rows.entry(u"Jenis Card"_s, dbTipeCard,
               {.width = 20, .length = SaleCardColumns().size(u"TipeCard"_s), .items = {u"Master Card"_s, u"Visa"_s}});
    // This default stands for a caller that opens the dialog directly; askCardPayment replaces it
    // with the payment's own TipeCard.
    dbTipeCard->setEditText(u"Master Card"_s);
    dbNoCard = rows.add<QLineEdit>(u"No Card"_s, u"dbNoCard"_s, {.field = u"NoCard"_s});
    dbBank = rows.add<QLineEdit>(u"Bank"_s, u"dbBank"_s, {.field = u"BankCard"_s});
    dbNama = rows.add<QLineEdit>(u"Nama"_s, u"dbNama"_s, {.field = u"NamaCard"_s});
    dbBayarCard = rows.add<QLineEdit>(u"Nilai"_s, u"dbBayarCard"_s,
                                      {.field = u"BayarCard"_s, .format = ui::Format::Money, .width = 14});
    dbBayarCard->setAlignment(Qt::AlignRight);
    dbPerkiraan = rows.add<ui::LookupCombo>(u"Perkiraan"_s, u"dbPerkiraan"_s, {.field = u"BankPerkiraan"_s, .width = 40});

    btnApply = ui::button(this, u"F9 - Apply"_s, u"btnApply"_s, [this] { btnApplyClick(); });
    btnCancel = ui::button(this, u"F10 - Cancel"_s, u"btnCancel"_s, [this] { reject(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnApply, btnCancel}));
    // Enter and Esc move between the entries; the dialog binds no function
    // keys of its own.
}

// Returns true when the card was applied; on false the payment record is untouched. Each name in
// the two lists must be a field of both records. A field named only in fromCard starts blank in
// the dialog and still overwrites the payment's value on return.
bool askCardPayment(QWidget *parent, db::MemTable &payment, std::initializer_list<const char *> toCard,
                    std::initializer_list<const char *> fromCard)
{
    TFCreditCard card(parent);
    // The type box is not bound, so setting the field alone would leave the box showing its
    // default. A TipeCard in toCard merely sets the same value again.
    card.setTipeCard(payment.field(u"TipeCard"_s).asString());
    for (const char *name : toCard)
        card.dmdData.field(QString::fromLatin1(name)).setValue(payment.field(QString::fromLatin1(name)).value());
    // The amount travels both ways whatever the lists say. On return it replaces the earlier card
    // amount and is not added to it: 50,000 reopened and changed to 80,000 leaves 80,000.
    card.dmdData.field(u"BayarCard"_s).setValue(payment.field(u"BayarCard"_s).asCurrency());
    card.showModal();
    if (!card.Hasil)
        return false;
    for (const char *name : fromCard)
        payment.field(QString::fromLatin1(name)).setValue(card.dmdData.field(QString::fromLatin1(name)).value());
    payment.field(u"BayarCard"_s).setValue(card.dmdData.field(u"BayarCard"_s).asCurrency());
    return true;
}

void TFCreditCard::setTipeCard(const QString &tipe)
{
    dbTipeCard->setEditText(tipe);
    dmdData.field(u"TipeCard"_s).setValue(tipe);
}

void TFCreditCard::showEvent(QShowEvent *event)
{
    // The card accounts of the work year: "111…" accounts of the chart.
    const QVariant chosen = dmdData.field(u"BankPerkiraan"_s).value();
    // Read at each showing and not in the constructor, so the list follows the work date's year at
    // that moment.
    db::Query q(app::Dmodul->dbMydac, u"SELECT Kode_perk, Nama_perk FROM mperkiraan"
                                      " WHERE LEFT(Kode_perk, 3) = '111' AND Tahun = :Tahun ORDER BY Kode_perk"_s);
    q.bind(u"Tahun"_s, QString::number(app::workDate().year()));
    q.open();
    // Filling the list can move the combo's selection, and the binder would store that as the
    // user's choice. Writing is held off during the fill, and the account saved beforehand is put
    // back after it.
    m_binder.withoutWriting([&] { dbPerkiraan->fill(q, u"Kode_perk"_s, {u"Kode_perk"_s, u"Nama_perk"_s}, true); });
    dmdData.field(u"BankPerkiraan"_s).setValue(chosen);
    // Comes after the fill, so that the saved account can be matched against the loaded list.
    m_binder.showAll();
    ui::ModalForm::showEvent(event);
    dbTipeCard->setFocus();
}

void TFCreditCard::btnApplyClick()
{
    // Commits the bound entries, then takes the type by hand, since the checks below read the
    // record and not the widgets.
    m_binder.commitAll();
    dmdData.field(u"TipeCard"_s).setValue(dbTipeCard->currentText());
    struct Check {
        const char *field;
        QWidget *entry;
        QString message;
    };
    // Listed in the order of the entries on screen, so the user is sent to the topmost missing
    // one.
    const Check checks[] = {
        {"TipeCard", dbTipeCard, u"Pengisian Jenis Card Tidak Benar ..!"_s},
        {"NoCard", dbNoCard, u"Pengisian No Card Tidak Benar ..!"_s},
        {"BankCard", dbBank, u"Pengisian Bank Tidak Benar ..!"_s},
        {"NamaCard", dbNama, u"Pengisian Nama Tidak Benar ..!"_s},
    };
    for (const Check &c : checks) {
        // Blanks alone count as empty. One warning is given at a time, and the return leaves the
        // dialog open with Hasil still false.
        if (dmdData.field(QString::fromLatin1(c.field)).asString().trimmed().isEmpty()) {
            ui::Dialogs::warning(c.message);
            c.entry->setFocus();
            return;
        }
    }
    if (dmdData.field(u"BayarCard"_s).asCurrency().isZero()) {
        ui::Dialogs::warning(u"Pengisian Nilai Tidak Boleh Nol ..!"_s);
        dbBayarCard->setFocus();
        return;
    }
    // The card payment is booked to this account.
    if (dmdData.field(u"BankPerkiraan"_s).asString().trimmed().isEmpty()) {
        ui::Dialogs::warning(u"Pengisian Perkiraan Tidak Benar ..!"_s);
        dbPerkiraan->setFocus();
        return;
    }
    // Reached when all checks have passed. Posting comes before the dialog closes, so the caller
    // reads back a finished record.
    dmdData.post();
    Hasil = true;
    accept();
}

QLineEdit *paymentAmount(ui::FieldRows &rows, const QString &caption, const QString &name, ui::Entry entry,
                         ui::Format format)
{
    // Text and a width of 0 are taken as "not given" and replaced by the form's format and 14. The
    // VAT percent passes TwoDecimals and 6 and keeps both. As Text cannot be asked for here, this
    // helper suits numbers only. The entry is a copy, so the caller's own stays as it was.
    if (entry.format == ui::Format::Text)
        entry.format = format;
    if (entry.width == 0)
        entry.width = 14;
    auto *edit = rows.add<QLineEdit>(caption, name, entry);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

PaymentTopRows paymentTopRows(ui::FieldRows &rows, QWidget *form, ui::Format format, const std::function<void()> &recount)
{
    auto *minus = new QLabel(u"( - )"_s, form);
    auto *plus = new QLabel(u"( + )"_s, form);
    // A braced list is evaluated left to right, which adds the rows as total, discount, extra. The
    // order must also match the members of PaymentTopRows.
    const PaymentTopRows top{
        paymentAmount(rows, u"Total"_s, u"dbTotal"_s, {.field = u"SubTotal"_s, .readOnly = true}, format),
        paymentAmount(rows, u"Discount"_s, u"dbDiscRp"_s,
                      {.field = u"DiscRp"_s, .leave = recount, .beside = {minus}, .captionFollows = true}, format),
        paymentAmount(rows, u"Tambahan"_s, u"dbTambahan"_s,
                      {.field = u"Tambahan"_s, .leave = recount, .beside = {plus}, .captionFollows = true}, format)};
    // Hidden, not left out: the caller gets valid pointers, and both amounts remain bound to the
    // record. The sign labels are separate widgets and have to be hidden along with their entries.
    for (QWidget *w : std::initializer_list<QWidget *>{top.discount, minus, top.extra, plus})
        w->hide();
    return top;
}

} // namespace trade
