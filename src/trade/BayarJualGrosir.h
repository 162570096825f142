#pragma once

// `TFBayarJualGrosir`, "Bayar Penjualan Grosir": the payment dialog of a
// document paid on the spot (the kit sale, the production result). It shows
// the amount due, takes a down payment in cash, a voucher and a card, and
// works out what is still owed and the change. It writes nothing to the
// database. Callers do:
//
//   trade::TFBayarJualGrosir bayar(this);
//   bayar.dmdData.field(u"SubTotal"_s).setValue(subTotal);   // Nilai, Sisa, DiscRp, Tambahan, PpnRps, Ppn,
//   ...                                                      // BayarTunai, BayarVoucher, TipeCard, NoCard,
//   bayar.showModal();                                       // BankCard, NamaCard, BayarCard
//   if (bayar.Hasil) { ... copy DiscRp ... Nilai, Sisa back ... }
//
// The record holds one row; `BankPerkiraan` (the card's account) stays
// readable for a caller that wants it.

#include "platform/db/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordBinder.h"

class QLineEdit;
class QPushButton;

namespace trade {

// The dialog's arithmetic, GUI-free.
struct PembayaranGrosir {
    db::Currency subTotal, discRp, tambahan, bayarTunai, bayarVoucher, bayarCard;
    double ppn = 0;

    db::Currency ppnRps() const;  // SubTotal x Ppn / 100
    db::Currency nilai() const;   // SubTotal - DiscRp + Tambahan + PpnRps
    // Against an amount due: Tunai + Voucher + Card - Nilai, and its opposite.
    static db::Currency kembali(db::Currency nilai, db::Currency tunai, db::Currency voucher, db::Currency card);
    static db::Currency sisa(db::Currency nilai, db::Currency tunai, db::Currency voucher, db::Currency card);
};

class TFBayarJualGrosir : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFBayarJualGrosir(QWidget *parent = nullptr);

    // SubTotal, DiscRp, Tambahan, PpnRps, Nilai, BayarTunai, BayarVoucher,
    // BayarCard, Sisa, Kembali (money); Ppn (float); TipeCard, NoCard,
    // NamaCard, BankCard, BankPerkiraan (text).
    db::MemTable dmdData;
    // Set by "F9 - Apply" only.
    bool Hasil = false;

    void hitungNilai();   // PpnRps and Nilai, then the split
    void hitungSisa();    // Kembali and Sisa
    void btnApplyClick(); // F9
    void btnCCardClick(); // F2

    QLineEdit *dbTotal, *dbDiscRp, *dbTambahan, *dbPpn, *dbPpnRps, *dbNilai;
    QLineEdit *dbBayarTunai, *dbBayarVoucher, *dbCard, *dbSisa, *dbKembali;
    QPushButton *btnApply, *btnCancel, *btnCCard;

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::RecordBinder m_binder{dmdData, this};
};

} // namespace trade
