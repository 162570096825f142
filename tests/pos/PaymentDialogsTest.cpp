/*
 * Checks the money side of a retail sale: first the payment arithmetic alone, then the payment
 * dialog and the card dialog driven by keys. A test puts the sale's amounts into the dialog's
 * dmdData, shows it through run() and reads the outcome from the same dmdData afterwards. Hasil
 * tells whether the entries were applied, since the drivers answer every dialog with Rejected. The
 * card dialog also runs inside the payment dialog, and its amounts then flow back into the
 * payment.
 */
#include "trade/BayarJualRetail.h"
#include "trade/CreditCard.h"

#include "platform/db/Connection.h"
#include "platform/ui/Edits.h"
#include "support/MasterFormTest.h"
#include "support/Printers.h"
#include "support/Money.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Currency;

namespace {

using testsupport::rp;

// The payment arithmetic: VAT on the subtotal, the amount due, the change
// (negative when the customer pays less than is due).
TEST(Pembayaran, AmountDueAndChange)
{
    // The amounts are whole currency units and go through rp(), while ppn is a percentage and is
    // passed on as it stands. The last three columns are the expected VAT, amount due and change.
    struct Case {
        const char *what;
        std::int64_t subTotal, discRp, tambahan;
        double ppn;
        std::int64_t tunai, voucher, card;
        std::int64_t ppnRps, nilai, kembali;
    };
    // In the last case the VAT is 10 percent of the full subtotal, 10000, and not of the subtotal
    // less the discount. The amount due is 100000 + 10000 - 5000 + 2000 = 107000, and 110000 in
    // cash leaves 3000. In the voucher case 50000 + 20000 + 30000 together cover 100000.
    const Case cases[] = {
        {"cash over the amount due", 95000, 0, 0, 0, 100000, 0, 0, 0, 95000, 5000},
        {"underpaid sale", 95000, 0, 0, 0, 50000, 0, 0, 0, 95000, -45000},
        {"VAT of 11 percent", 100000, 0, 0, 11, 111000, 0, 0, 11000, 111000, 0},
        {"card and cash", 100000, 0, 0, 0, 60000, 0, 40000, 0, 100000, 0},
        {"voucher counts as paid", 100000, 0, 0, 0, 50000, 20000, 30000, 0, 100000, 0},
        {"discount and extra charge pass through", 100000, 5000, 2000, 10, 110000, 0, 0, 10000, 107000, 3000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        trade::Pembayaran p;
        p.subTotal = rp(c.subTotal);
        p.discRp = rp(c.discRp);
        p.tambahan = rp(c.tambahan);
        p.ppn = c.ppn;
        p.bayarTunai = rp(c.tunai);
        p.bayarVoucher = rp(c.voucher);
        p.bayarCard = rp(c.card);
        EXPECT_EQ(p.ppnRps(), rp(c.ppnRps));
        EXPECT_EQ(p.nilai(), rp(c.nilai));
        EXPECT_EQ(p.kembali(), rp(c.kembali));
    }
}

class PaymentDialogsTest : public testsupport::MasterFormTest {
protected:
    PaymentDialogsTest() : MasterFormTest(u"posbayar"_s) {}

    void prepareBranch() override
    {
        // Only the first two accounts may be offered. 11201 has the right year but does not begin
        // with 111; 11104 begins with 111 but belongs to 2023.
        branch->exec(u"DELETE FROM mperkiraan WHERE Kode_perk IN ('11102', '11103', '11201', '11104');"
                     "INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES"
                     " ('2024', '11102', 'Bank BCA'), ('2024', '11103', 'Bank Mandiri'),"
                     " ('2024', '11201', 'Piutang'), ('2023', '11104', 'Bank Lama')"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // The year of this date decides which accounts the card dialog lists.
        fields().TglKerja = QDate(2024, 3, 7);
    }

    // Shows the dialog, lets `drive` act on it, and returns its result.
    int run(ui::ModalForm &form, const std::function<void()> &drive)
    {
        answerDialog([&](QDialog &) {
            drive();
            return int(QDialog::Rejected);
        });
        return form.showModal();
    }

    static Currency money(db::MemTable &t, const QString &field) { return t.field(field).asCurrency(); }
    // The shown captions of the change and the cash.
    static QStringList captions(QWidget &dialog)
    {
        // Hidden labels are left out, because only the caption the customer can see counts. The
        // result is sorted, as the order of the child widgets says nothing about the screen.
        QStringList texts;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            if (label->isVisible() && QStringList{u"Kembali"_s, u"Kurang"_s, u"Tunai"_s}.contains(label->text()))
                texts << label->text();
        texts.sort();
        return texts;
    }
};

TEST_F(PaymentDialogsTest, VatTakesEffectWithEnterAndApplyHandsBackTheChange)
{
    trade::TFBayarJualRetail bayar;
    // The dialog works on a sale that is already added up, so subtotal and amount due are filled
    // in before it is shown.
    bayar.dmdData.field(u"SubTotal"_s).setValue(rp(100000));
    bayar.dmdData.field(u"Nilai"_s).setValue(rp(100000));
    run(bayar, [&] {
        EXPECT_EQ(focusedName(), u"dbBayarTunai"_s);
        EXPECT_FALSE(bayar.dbDiscRp->isVisible());
        EXPECT_FALSE(bayar.dbTambahan->isVisible());
        type(u"dbPpn"_s, u"11"_s);
        // The typed rate counts once Return is pressed: 11 percent of 100000 is 11000, which makes
        // 111000 due. The cash of 120000 then leaves 9000.
        press(Qt::Key_Return);
        EXPECT_EQ(money(bayar.dmdData, u"PpnRps"_s), rp(11000));
        EXPECT_EQ(money(bayar.dmdData, u"Nilai"_s), rp(111000));
        type(u"dbBayarTunai"_s, u"120000"_s);
        press(Qt::Key_Return);
        EXPECT_EQ(money(bayar.dmdData, u"Kembali"_s), rp(9000));
        press(Qt::Key_F9);
    });
    // Read after the dialog has closed: F9 must have set Hasil and left the figures in dmdData for
    // the caller.
    EXPECT_TRUE(bayar.Hasil);
    EXPECT_EQ(money(bayar.dmdData, u"BayarTunai"_s), rp(120000));
    EXPECT_EQ(money(bayar.dmdData, u"Kembali"_s), rp(9000));
}

TEST_F(PaymentDialogsTest, AnUnderpaidSaleIsAcceptedAndCancelHandsNothingBack)
{
    {
        trade::TFBayarJualRetail bayar;
        bayar.dmdData.field(u"SubTotal"_s).setValue(rp(95000));
        bayar.dmdData.field(u"Nilai"_s).setValue(rp(95000));
        run(bayar, [&] {
            // What the customer still owes shows as such, never as change.
            type(u"dbBayarTunai"_s, u"50000"_s);
            press(Qt::Key_Return);
            // The box shows the shortage without a sign, 50000 - 95000 = -45000 as 45.000, and the
            // caption alone tells owing from change. The field keeps the minus sign, as the check
            // after the dialog shows.
            EXPECT_EQ(bayar.dbKembali->text(), u"45.000"_s);
            EXPECT_EQ(captions(bayar), (QStringList{u"Kurang"_s, u"Tunai"_s}));
            type(u"dbBayarTunai"_s, u"100000"_s);
            press(Qt::Key_Return);
            EXPECT_EQ(bayar.dbKembali->text(), u"5.000"_s);
            EXPECT_EQ(captions(bayar), (QStringList{u"Kembali"_s, u"Tunai"_s}));
            // Here F9 follows the typing with no Return between, so applying must first take over
            // the cash still being typed; otherwise the change would stay at 5000.
            type(u"dbBayarTunai"_s, u"50000"_s);
            press(Qt::Key_F9);
        });
        EXPECT_TRUE(bayar.Hasil);
        EXPECT_EQ(money(bayar.dmdData, u"Kembali"_s), rp(-45000));
        // Paying too little is allowed, so no message may appear.
        EXPECT_TRUE(messages().isEmpty());
    }
    trade::TFBayarJualRetail bayar;
    bayar.dmdData.field(u"Nilai"_s).setValue(rp(95000));
    const int result = run(bayar, [&] {
        type(u"dbBayarTunai"_s, u"100000"_s);
        // The cash is already typed when F10 cancels, so a caller must look at Hasil before it
        // uses anything in dmdData.
        press(Qt::Key_F10);
    });
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_FALSE(bayar.Hasil);
}

// The card dialog refuses each missing entry in turn, names it, keeps the
// dialog open and puts the focus on it; a card type typed by hand is taken,
// and the account is not required.
TEST_F(PaymentDialogsTest, CardDialogRefusesEachMissingEntry)
{
    struct Case {
        const char *tipe, *no, *bank, *nama, *nilai, *perkiraan;
        const char *message; // null: accepted
        const char *focus;
    };
    // The account that receives the card payment is asked for too: a card
    // sale without it cannot be booked.
    const Case cases[] = {
        {"", "4111", "BCA", "Budi", "40000", "11103", "Pengisian Jenis Card Tidak Benar ..!", "dbTipeCard"},
        {"Visa", "   ", "BCA", "Budi", "40000", "11103", "Pengisian No Card Tidak Benar ..!", "dbNoCard"},
        {"Visa", "4111", "", "Budi", "40000", "11103", "Pengisian Bank Tidak Benar ..!", "dbBank"},
        {"Visa", "4111", "BCA", " ", "40000", "11103", "Pengisian Nama Tidak Benar ..!", "dbNama"},
        {"Visa", "4111", "BCA", "Budi", "0", "11103", "Pengisian Nilai Tidak Boleh Nol ..!", "dbBayarCard"},
        {"Visa", "4111", "BCA", "Budi", "40000", "", "Pengisian Perkiraan Tidak Benar ..!", "dbPerkiraan"},
        {"Kartu Kredit Toko", "4111", "BCA", "Budi", "40000", "11103", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        // The messages add up over the loop; without this a case would also see those of the cases
        // before it.
        clearMessages();
        trade::TFCreditCard card;
        QString focusAfter;
        bool openAfter = false;
        run(card, [&] {
            // Sets the text and not an index, because the accepted case uses a card type that is
            // typed by hand.
            card.dbTipeCard->setEditText(QString::fromUtf8(c.tipe));
            type(u"dbNoCard"_s, QString::fromUtf8(c.no));
            type(u"dbBank"_s, QString::fromUtf8(c.bank));
            type(u"dbNama"_s, QString::fromUtf8(c.nama));
            type(u"dbBayarCard"_s, QString::fromUtf8(c.nilai));
            card.dbPerkiraan->setCurrentKey(QString::fromUtf8(c.perkiraan));
            click(u"btnApply"_s);
            // Has to be read inside the driver: after run() the dialog is closed in every case,
            // and a refusal would look like an acceptance.
            openAfter = card.isVisible();
            focusAfter = focusedName();
        });
        if (c.message) {
            EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(openAfter);
            EXPECT_EQ(focusAfter, QString::fromUtf8(c.focus));
            EXPECT_FALSE(card.Hasil);
        } else {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_TRUE(card.Hasil);
            EXPECT_EQ(card.dmdData.field(u"TipeCard"_s).asString(), QString::fromUtf8(c.tipe));
            EXPECT_EQ(card.dmdData.field(u"BankPerkiraan"_s).asString(), QString::fromUtf8(c.perkiraan));
        }
    }
}

// F2 in the payment dialog: the card dialog lists the "111" accounts of the
// work year; what it takes comes back and the change is counted again.
TEST_F(PaymentDialogsTest, CardPaymentComesBackIntoThePayment)
{
    // Cash and card together pay the sale: 60000 in cash leaves 40000 open, and the card dialog
    // brings exactly that amount.
    trade::TFBayarJualRetail bayar;
    bayar.dmdData.field(u"SubTotal"_s).setValue(rp(100000));
    bayar.dmdData.field(u"Nilai"_s).setValue(rp(100000));
    QStringList accounts;
    run(bayar, [&] {
        type(u"dbBayarTunai"_s, u"60000"_s);
        press(Qt::Key_Return);
        // Prepared inside the outer driver and before F2, because F2 shows the card dialog and the
        // test only goes on when that has closed.
        answerDialog([&](QDialog &d) {
            // Casting to a reference throws if F2 opened any other dialog, so the test cannot go
            // on with the wrong one.
            auto &card = dynamic_cast<trade::TFCreditCard &>(d);
            for (int i = 0; i < card.dbPerkiraan->count(); ++i)
                if (!card.dbPerkiraan->itemText(i).isEmpty())
                    accounts << card.dbPerkiraan->itemText(i);
            // The sale's card type (none yet) replaces the combo's text.
            EXPECT_EQ(card.dbTipeCard->currentText(), QString());
            // The first entry is "Master Card", as the check after the dialog shows.
            card.dbTipeCard->setCurrentIndex(0);
            type(u"dbNoCard"_s, u"4111222233334444"_s);
            type(u"dbBank"_s, u"BCA"_s);
            type(u"dbNama"_s, u"Budi"_s);
            type(u"dbBayarCard"_s, u"40000"_s);
            card.dbPerkiraan->setCurrentKey(u"11103"_s);
            click(u"btnApply"_s);
            return int(QDialog::Rejected);
        });
        press(Qt::Key_F2);
        // 60000 + 40000 - 100000 = 0. The change was -40000 before, so a zero here proves that it
        // was counted again without another key.
        EXPECT_EQ(money(bayar.dmdData, u"Kembali"_s), Currency());
        press(Qt::Key_F9);
    });
    EXPECT_EQ(accounts, (QStringList{u"11102 - Bank BCA"_s, u"11103 - Bank Mandiri"_s}));
    EXPECT_TRUE(bayar.Hasil);
    EXPECT_EQ(money(bayar.dmdData, u"BayarCard"_s), rp(40000));
    EXPECT_EQ(bayar.dmdData.field(u"TipeCard"_s).asString(), u"Master Card"_s);
    EXPECT_EQ(bayar.dmdData.field(u"NoCard"_s).asString(), u"4111222233334444"_s);
    EXPECT_EQ(bayar.dmdData.field(u"BankPerkiraan"_s).asString(), u"11103"_s);
    EXPECT_EQ(money(bayar.dmdData, u"Kembali"_s), Currency());
}

} // namespace
