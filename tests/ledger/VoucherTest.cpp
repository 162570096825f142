// The cash and bank vouchers: the members' constants, the first line's
// accounts, the save of a voucher (kind, party, no division, validated),
// the reset to the work date after every save attempt, the whole-amount
// prefill of a payment, "Cetak Bukti ..?" after a saved voucher only.

#include "ledger/JournalForm.h"

#include "JournalFixture.h"

#include "platform/ui/DatasetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/report/Output.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger;
using ledgertest::line;
using ledgertest::rp;

namespace {

// Each row holds one voucher kind's expected constants, and the member is looked up by its kind
// code. The accounts are samples on both sides of the first-line rule: the cash kinds take 111001,
// the bank kinds 111002 to 111999.
TEST(VoucherMembers, EachKindHasItsConstants)
{
    // The refused accounts of BBM sit at the edges of the bank range: 111001 just below, 112000
    // just above. 1110020 is the subtle one: compared as plain text it falls between 111002 and
    // 111999, so a check without regard to the code's length would let it in.
    const struct {
        QString kind, formClass, caption, party, title, printParty, format, layout;
        bool receipt;
        QStringList firstLine, notFirstLine;
    } cases[] = {
        {u"BKM"_s, u"TFJurnalBKM"_s, u"Bukti Kas Masuk"_s, u"Pemberi"_s, u"BUKTI KAS MASUK"_s, u"Dari"_s,
         u"#,0.00 ;(#,0.00)"_s, u"LapBKM"_s, true, {u"111001"_s}, {u"111002"_s, u"411001"_s}},
        {u"BKK"_s, u"TFJurnalBKK"_s, u"Bukti Kas Keluar"_s, u"Penerima"_s, u"BUKTI KAS KELUAR"_s, u"Penerima"_s,
         u"#,##0"_s, u"LapBKK"_s, false, {u"111001"_s}, {u"111999"_s}},
        {u"BBM"_s, u"TFJurnalBBM"_s, u"Bukti Bank Masuk"_s, u"Pemberi"_s, u"BUKTI BANK MASUK"_s, u"Dari"_s,
         u"#,0.00 ;(#,0.00)"_s, u"LapBBM"_s, true, {u"111002"_s, u"111500"_s, u"111999"_s},
         {u"111001"_s, u"112000"_s, u"1110020"_s}},
        {u"BBK"_s, u"TFJurnalBBK"_s, u"Bukti Bank Keluar"_s, u"Penerima"_s, u"BUKTI BANK KELUAR"_s, u"Penerima"_s,
         u"#,##0"_s, u"LapBBK"_s, false, {u"111002"_s}, {u"111001"_s, u"611001"_s}},
    };
    // A kind added to voucherMembers() fails here until it gets a row, since the loop below visits
    // only the rows of this table.
    ASSERT_EQ(voucherMembers().size(), std::size(cases));
    for (const auto &c : cases) {
        const VoucherMember *m = voucherMember(c.kind);
        ASSERT_TRUE(m) << c.kind.toStdString();
        EXPECT_EQ(m->formClass, c.formClass);
        EXPECT_EQ(m->caption, c.caption);
        EXPECT_EQ(m->partyLabel, c.party);
        EXPECT_EQ(m->title, c.title);
        EXPECT_EQ(m->printParty, c.printParty);
        EXPECT_EQ(m->amountFormat, c.format);
        EXPECT_EQ(m->layout, c.layout);
        // The design caption has no column of its own because it follows from the kind: BKM gives
        // "&Design BKM".
        EXPECT_EQ(m->designCaption, u"&Design "_s + c.kind);
        EXPECT_EQ(m->receipt, c.receipt);
        for (const QString &a : c.firstLine)
            EXPECT_TRUE(m->firstLineAccount(a)) << c.kind.toStdString() << " " << a.toStdString();
        for (const QString &a : c.notFirstLine)
            EXPECT_FALSE(m->firstLineAccount(a)) << c.kind.toStdString() << " " << a.toStdString();
    }
}

// Opens a voucher form by its kind code, so that one test body can run over all four kinds, and
// reads the account names its grid offers.
class VoucherFormTest : public ledgertest::JournalTest {
protected:
    VoucherFormTest() : JournalTest(u"lvoucher"_s) {}

    // The names the name drop-down of the current line offers.
    static QStringList nameChoices(JournalForm &form)
    {
        // Column 1 is the account name; its choices read "name - code". The list depends on the
        // line the grid stands on, so it has to be read again after moving to another line.
        return form.GridJurnal->model()->column(1).choiceList();
    }
    JournalForm &openVoucher(const QString &kind)
    {
        if (kind == u"BKM"_s)
            return open<TFJurnalBKM>();
        if (kind == u"BKK"_s)
            return open<TFJurnalBKK>();
        if (kind == u"BBM"_s)
            return open<TFJurnalBBM>();
        // Whatever is not one of the three kinds above opens the BBK form, so a mistyped kind in a
        // test is not reported here.
        return open<TFJurnalBBK>();
    }
};

TEST_F(VoucherFormTest, EachFormShowsItsKindNumberPartyAndFirstLineAccounts)
{
    const struct {
        QString kind;
        QStringList firstLine;
    } cases[] = {
        {u"BKM"_s, {u"Kas - 111001"_s}},
        {u"BKK"_s, {u"Kas - 111001"_s}},
        {u"BBM"_s, {u"Bank BCA - 111002"_s, u"Bank Mandiri - 111003"_s}},
        {u"BBK"_s, {u"Bank BCA - 111002"_s, u"Bank Mandiri - 111003"_s}},
    };
    const QStringList everyAccount{u"Kas - 111001"_s,      u"Bank BCA - 111002"_s,      u"Bank Mandiri - 111003"_s,
                                   u"Penjualan - 411001"_s, u"Beban Listrik - 611001"_s, u"Beban Air - 611002"_s};
    for (const auto &c : cases) {
        JournalForm &form = openVoucher(c.kind);
        const VoucherMember &m = *voucherMember(c.kind);
        EXPECT_EQ(form.windowTitle(), m.caption);
        EXPECT_EQ(form.lblJenis->text(), c.kind);
        // The number is the kind followed by the work date as yymmdd, so 15 January 2024 gives
        // BKM240115 and then a running part that is not checked here.
        EXPECT_TRUE(form.dbNoBukti->text().startsWith(c.kind + u"240115"_s)) << form.dbNoBukti->text().toStdString();
        ASSERT_TRUE(form.dbPenerima);
        EXPECT_EQ(form.cbDivisi, nullptr);
        EXPECT_EQ(nameChoices(form), c.firstLine) << c.kind.toStdString();
        // The first line's account chosen by name: its code follows.
        form.GridJurnal->setFocus();
        press(Qt::Key_Down);
        QAbstractItemModel *model = form.GridJurnal->model();
        ASSERT_TRUE(model->setData(model->index(0, 1), c.firstLine.last()));
        // The choice is split at " - ": "Bank Mandiri - 111003" must put 111003 in Kode_perk and
        // "Bank Mandiri" in Nama_perk. Taking the last choice makes the bank kinds pick something
        // other than the first entry.
        EXPECT_EQ(form.dmdJurnal.field(u"Kode_perk"_s).asString(), c.firstLine.last().section(u" - "_s, -1));
        EXPECT_EQ(form.dmdJurnal.field(u"Nama_perk"_s).asString(), c.firstLine.last().section(u" - "_s, 0, 0));
        ASSERT_TRUE(model->setData(model->index(0, 2), u"10"_s));
        press(Qt::Key_Down);
        EXPECT_EQ(nameChoices(form), everyAccount) << c.kind.toStdString();
        // Not a super user: no design button.
        ASSERT_TRUE(form.btnDesign);
        EXPECT_FALSE(form.btnDesign->isVisible());
        form.closeForm();
        settle();
    }
}

TEST_F(VoucherFormTest, AReceiptIsSavedWithItsKindAndPartyAndTheFormReturnsToTheWorkDate)
{
    auto &form = open<TFJurnalBKM>();
    form.dbTanggal->setValue({2024, 1, 20});
    focus(u"dbTanggal"_s);
    press(Qt::Key_Return);   // leaving the date draws a number for it
    // Kept now because the save puts a new number in the field, while the queries below need the
    // number the voucher was saved under.
    const QString number = form.dbNoBukti->text();
    EXPECT_TRUE(number.startsWith(u"BKM240120"_s)) << number.toStdString();
    form.dbKeterangan->setText(u"Setoran"_s);
    form.dbPenerima->setText(u"Budi"_s);
    // The arguments are code, debit and credit, typed with a dot for thousands and a comma for
    // decimals. An empty amount is not typed, which leaves a prefilled one in place.
    enterLine(form, u"111001"_s, u"1.500.000"_s, {});
    form.GridJurnal->setFocus();
    press(Qt::Key_Down);
    // A receipt's second line starts with the credit that balances it.
    EXPECT_EQ(form.dmdJurnal.field(u"Kredit"_s).asCurrency(), rp("1500000"));
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(1, 0), u"411001"_s);
    // The answers are lined up before F9, in the order of the questions, because the questions
    // appear while the key press is still being handled.
    clearMessages();
    answerYes();   // "Simpan Data Baru..?"
    answerNo();    // "Cetak Bukti ..?"
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), (QStringList{u"Simpan Data Baru..?"_s, u"Cetak Bukti ..?"_s}));
    // CONCAT_WS skips NULLs, so a column left unset shortens the text and fails the comparison.
    // The date must be the one typed, not the work date, and Status_Val 1 marks the voucher as
    // validated.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('|', Tanggal, Status_Val, JenisBukti, Penerima, Keterangan) FROM tjurnal_m"
                    u" WHERE No_bukti = :no"_s,
                    {{u"no"_s, number}}),
              u"2024-01-20|1|BKM|Budi|Setoran"_s);
    // Counting only the lines with a NULL Divisi and expecting 2 shows that both lines were
    // written without a division.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tjurnal_d WHERE No_bukti = :no AND Divisi IS NULL"_s, {{u"no"_s, number}}),
              u"2"_s);
    EXPECT_EQ(stored(number), u"1:111001:1500000:0,2:411001:0:1500000"_s);
    // Back to the work date and a new number; the payer stays.
    EXPECT_EQ(form.dbTanggal->value(), workDay());
    EXPECT_TRUE(form.dbNoBukti->text().startsWith(u"BKM240115"_s));
    EXPECT_EQ(form.dbPenerima->text(), u"Budi"_s);

    // "No" to the save: no print question, the date back to the work date too.
    form.dbTanggal->setValue({2024, 1, 21});
    enterLine(form, u"111001"_s, u"10"_s, {});
    // No amount is given: the line relies on the prefilled credit of 10 that balances the line
    // before it.
    enterLine(form, u"411001"_s, {}, {});
    clearMessages();
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Simpan Data Baru..?"_s});
    EXPECT_EQ(form.dbTanggal->value(), workDay());
}

// The prefill of a payment is rounded to a whole amount, but what the user types is stored with
// its decimals. A voucher loaded for editing gets no prefill at all.
TEST_F(VoucherFormTest, APaymentPrefillsAWholeAmountAndALoadedVoucherNone)
{
    auto &form = open<TFJurnalBKK>();
    const QString number = form.dbNoBukti->text();
    enterLine(form, u"111001"_s, {}, u"1.500.050,75"_s);
    form.GridJurnal->setFocus();
    press(Qt::Key_Down);
    // The credit of 1500050.75 is prefilled as a debit of 1500051.
    EXPECT_EQ(form.dmdJurnal.field(u"Debet"_s).asCurrency(), rp("1500051"));
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(1, 0), u"611001"_s);
    // Typing the exact amount over the prefill makes the sides equal again; with 1500051 kept, the
    // debit would exceed the credit by 0.25.
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(1, 2), u"1.500.050,75"_s);
    answerYes();
    answerNo();
    press(Qt::Key_F9);
    ASSERT_EQ(stored(number), u"1:111001:0:1500051,2:611001:1500051:0"_s);
    // The text from stored() shows whole amounts, 1500051 for both lines, so the decimals have to
    // be checked in the column itself.
    EXPECT_EQ(value(u"SELECT Kredit FROM tjurnal_d WHERE No_bukti = :no AND Row_id = 1"_s, {{u"no"_s, number}}),
              u"1500050.75"_s);

    // Entering the number of a saved voucher and leaving the field asks a question; "Yes" loads
    // its two lines.
    form.dbNoBukti->setText(number);
    focus(u"dbNoBukti"_s);
    answerYes();
    press(Qt::Key_Return);
    ASSERT_EQ(form.dmdJurnal.recordCount(), 2);
    form.dmdJurnal.last();
    enterLine(form, u"611002"_s, {}, {});
    EXPECT_TRUE(form.dmdJurnal.field(u"Debet"_s).isNull());
    EXPECT_TRUE(form.dmdJurnal.field(u"Kredit"_s).isNull());
}

// Two refusals at different stages: the form stops a wrong first line before asking anything,
// while an unknown account passes the form and fails in the database.
TEST_F(VoucherFormTest, TheFirstLineMustBeTheMembersAccountAndATypedUnknownCodeIsTheStoresToRefuse)
{
    auto &form = open<TFJurnalBBM>();
    // 111001 is the cash account, so it lies outside the range a bank voucher's first line must
    // come from.
    enterLine(form, u"111001"_s, u"10"_s, {});
    enterLine(form, u"411001"_s, {}, u"10"_s);
    clearMessages();
    press(Qt::Key_F9);
    const QString number = form.dbNoBukti->text();
    EXPECT_EQ(messageTexts(),
              QStringList{u"Baris 1 Bukti Bank Masuk %1 harus perkiraan bank 111002 s/d 111999 ..!"_s.arg(number)});
    EXPECT_EQ(form.dmdJurnal.recordCount(), 2);

    // A code typed that the chart of the year lacks: the store refuses it, nothing is written.
    form.dmdJurnal.first();
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(0, 0), u"111002"_s);
    form.dmdJurnal.last();
    typeInCell(form.GridJurnal->view(), form.GridJurnal->model()->index(1, 0), u"499999"_s);
    clearMessages();
    answerYes();
    press(Qt::Key_F9);
    // The save question comes first and the database's error second; the size is asserted because
    // at(1) is read next.
    ASSERT_EQ(messageTexts().size(), 2);
    EXPECT_TRUE(messageTexts().at(1).contains(u"foreign key"_s, Qt::CaseInsensitive)) << messageTexts().at(1).toStdString();
    EXPECT_EQ(stored(number), u"<none>"_s);
    // The refused voucher stays as typed, under its number, for a correction.
    EXPECT_EQ(form.dmdJurnal.recordCount(), 2);
    EXPECT_EQ(form.dbNoBukti->text(), number);
}

TEST_F(VoucherFormTest, ASavedVoucherIsPrintedWhenAskedAndTheDesignButtonIsForSuperUsers)
{
    // Set before the form is opened. The test that goes through all four forms leaves it alone and
    // expects the button hidden.
    dm().SuperUser = u"Y"_s;
    auto &form = open<TFJurnalBKK>();
    EXPECT_TRUE(form.btnDesign->isVisible());
    EXPECT_EQ(form.btnDesign->text(), u"&Design BKK"_s);
    const QString number = form.dbNoBukti->text();
    form.dbPenerima->setText(u"PLN"_s);
    enterLine(form, u"111001"_s, {}, u"125.000"_s);
    // The debit comes from the prefill, 125000 here, and is the amount the printed line must show.
    enterLine(form, u"611001"_s, {}, {});
    // The recorder has to exist before F9, as the print runs within that key press once both
    // questions are answered with "Yes".
    report::OutputRecorder printed;
    answerYes();   // "Simpan Data Baru..?"
    answerYes();   // "Cetak Bukti ..?"
    press(Qt::Key_F9);
    ASSERT_EQ(printed.jobs().size(), size_t(1));
    const report::Page &page = printed.jobs().front().document.pages.at(0);
    const auto details = page.bandsOf(report::BandKind::Detail);
    ASSERT_EQ(details.size(), size_t(1));
    EXPECT_EQ(details.front()->text(u"Kode"_s), u"611001"_s);
    // Payments use the format "#,##0", hence no decimals; a receipt's format would print the same
    // amount as "125.000,00 ".
    EXPECT_EQ(details.front()->text(u"Nilai"_s), u"125.000"_s);
    EXPECT_EQ(page.bandsOf(report::BandKind::Title).front()->text(u"NoBukti"_s), u": "_s + number);
    EXPECT_EQ(page.bandsOf(report::BandKind::Summary).front()->text(u"Terbilang"_s), u"Seratus Dua Puluh Lima Ribu Rupiah"_s);
}

} // namespace
