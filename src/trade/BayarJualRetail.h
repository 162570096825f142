#pragma once

// The payment dialog of the cash desk (and of the raw-material issue, whose
// value takes its discount, charge and VAT): the VAT percent and what the customer
// pays in cash, by voucher and by card, with the change. It writes nothing to
// the database; the caller fills the payment record, shows it modally and,
// when it was applied, copies the record back into its own sale:
//
//   trade::TFBayarJualRetail bayar(this);
//   bayar.dmdData.field(u"SubTotal"_s).setValue(subTotal);   // ... Nilai, Ppn, BayarCard ...
//   bayar.showModal();
//   if (bayar.Hasil) { ... bayar.dmdData.field(u"Kembali"_s).asCurrency() ... }
//
// The record starts with one row, every amount 0 and BayarTunai 0; the
// caller's values show when the dialog opens.

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace trade {

// The payment arithmetic, GUI-free.
struct Pembayaran {
    db::Currency subTotal, discRp, tambahan, bayarTunai, bayarVoucher, bayarCard;
    double ppn = 0;

    // SubTotal × Ppn / 100, to the currency's four decimals.
    db::Currency ppnRps() const;
    // SubTotal − DiscRp + Tambahan + PpnRps.
    db::Currency nilai() const;
    // Tunai + Voucher + Card − Nilai: negative when the customer pays less.
    db::Currency kembali() const;
};

class TFBayarJualRetail : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFBayarJualRetail(QWidget *parent = nullptr);

    // SubTotal, DiscRp, Tambahan, PpnRps, BayarTunai, BayarVoucher, BayarCard,
    // Nilai, Kembali (money), Ppn (float), TipeCard, NoCard, BankCard,
    // NamaCard, BankPerkiraan (text).
    db::MemTable dmdData;
    // Set by "F9 - Apply".
    bool Hasil = false;

    // PpnRps and Nilai from the record, then Kembali.
    void hitungNilai();
    // Kembali from the record.
    void hitungKembali();
    // "F9 - Apply": stores the record, recomputes, sets Hasil and closes.
    void btnApplyClick();
    // "F2 - C.Card": the card dialog on the record's card fields.
    void btnCCardClick();

    QLineEdit *dbTotal, *dbDiscRp, *dbTambahan, *dbPpn, *dbPpnRps, *dbNilai;
    // Shows the record's Kembali; an underpayment shows as "Kurang" and the
    // amount still owed.
    QLineEdit *dbBayarTunai, *dbBayarVoucher, *dbCard, *dbKembali;
    QLabel *lblKembali = nullptr;
    QPushButton *btnApply, *btnCancel, *btnCCard;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Pembayaran pembayaran() const;
    void showKembali();
    ui::RecordBinder m_binder{dmdData, this};
};

} // namespace trade
