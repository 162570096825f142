#pragma once

// The card dialog: card type, number, bank, holder, amount and the account
// (a "111…" account of the work year) that receives the card payment. The
// payment dialogs of the cash desk and of the wholesale desk open it:
//
//   trade::TFCreditCard card(this);
//   card.setTipeCard(tipe);  card.dmdData.field(u"NoCard"_s).setValue(no);  ...
//   card.showModal();
//   if (card.Hasil) { ... card.dmdData.field(u"BankPerkiraan"_s).asString() ... }
//
// Apply requires every entry, the account included ("Pengisian Perkiraan
// Tidak Benar ..!"). It writes nothing to the database. The record starts
// with one row.

#include "platform/db/MemTable.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

#include <functional>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class LookupCombo;
}

namespace trade {

// An amount row of the payment dialogs that open the card dialog: aligned
// right, 14 characters wide and shown in `format` unless the entry says
// otherwise.
QLineEdit *paymentAmount(ui::FieldRows &rows, const QString &caption, const QString &name, ui::Entry entry,
                         ui::Format format);

// The first rows of those dialogs: the total, and the discount and the extra
// charge, which only pass through from and back to the caller (their rows
// hidden); leaving either runs `recount`.
struct PaymentTopRows {
    QLineEdit *total, *discount, *extra;
};
PaymentTopRows paymentTopRows(ui::FieldRows &rows, QWidget *form, ui::Format format, const std::function<void()> &recount);

class TFCreditCard : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFCreditCard(QWidget *parent = nullptr);

    // TipeCard, NoCard, BankCard, NamaCard, BankPerkiraan (text), BayarCard (money).
    db::MemTable dmdData;
    // Set when "F9 - Apply" accepted the card.
    bool Hasil = false;

    // Puts a card type into the combo box text and the record.
    void setTipeCard(const QString &tipe);
    // "F9 - Apply": checks type, number, bank, holder and amount in this
    // order (a refusal names the field and keeps the dialog open).
    void btnApplyClick();

    QComboBox *dbTipeCard;
    QLineEdit *dbNoCard, *dbBank, *dbNama, *dbBayarCard;
    ui::LookupCombo *dbPerkiraan;
    QPushButton *btnApply, *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::RecordBinder m_binder{dmdData, this};
};

// The card dialog opened over the card of a payment dialog's working record
// `payment`: its TipeCard, the fields `toCard` names and BayarCard go in;
// when the card is applied, the fields `fromCard` names and BayarCard come
// back. True when the card was applied.
bool askCardPayment(QWidget *parent, db::MemTable &payment, std::initializer_list<const char *> toCard,
                    std::initializer_list<const char *> fromCard);

} // namespace trade
