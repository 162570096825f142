// The savings products: a product is loaded by its code (typed or picked),
// its accounts chosen among the sub-accounts, and the save rewrites that
// product after the question.

#include "admin/KonfigurasiProduk.h"

#include "masterdata/ListTemplate.h"
#include "platform/db/Connection.h"

#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using admin::TFKonfigurasiProduk;

namespace {

// CONCAT_WS skips NULL columns, so a column that became NULL would shorten the string and fail the
// comparison. The amounts come back with four decimals, 3 as "3.0000".
const char *kStored = "SELECT CONCAT_WS('|', nama, jns_produk, No_akun, bunga, bunga_no_akun, biaya_adm, pajak_no_akun) "
                      "FROM tm_produk WHERE produk_id = 'T01'";

class KonfigurasiProdukTest : public testsupport::MasterFormTest {
protected:
    KonfigurasiProdukTest() : MasterFormTest(QStringLiteral("kproduk")) {}

    void prepareBranch() override
    {
        // Account 21101 exists in two years to show that the lists merge them, 2110A has a letter
        // to be kept out of the tax list, and 21100 is no sub-account. T01 uses 21100 as its own
        // account on purpose, so loading it meets a code that the list does not offer.
        branch->exec(QStringLiteral(
            "DELETE FROM tm_produk; DELETE FROM mperkiraan; "
            "INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Sub_perk) VALUES "
            "(2024, '21101', 'Tabungan', 'True'), (2025, '21101', 'Tabungan', 'True'), "
            "(2024, '51101', 'Biaya Bunga', 'True'), (2024, '2110A', 'Kode Huruf', 'True'), "
            "(2024, '21100', 'Induk Tabungan', 'False'); "
            "INSERT INTO tm_produk (produk_id, jns_produk, nama, No_akun, bunga, bunga_no_akun, biaya_adm, pajak_no_akun) "
            "VALUES ('T01', 'TAB1', 'Tabungan Anggota', '21100', 3, '51101', 777, '21101')"));
    }

    // Keeps the order of the list and its blank first entry, so a comparison covers both.
    static QStringList items(const QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    // Needs the form to be open already. Typing the code alone loads nothing; Return does.
    void loadT01()
    {
        type(QStringLiteral("dbKode"), QStringLiteral("T01"));
        press(Qt::Key_Return);
    }
};

TEST_F(KonfigurasiProdukTest, SavesTheLoadedProductWithItsAccountsAndAmounts)
{
    TFKonfigurasiProduk &form = open<TFKonfigurasiProduk>();
    // A successful save closes the form and may delete it, so the last check goes through this
    // pointer and not through the reference.
    QPointer<TFKonfigurasiProduk> guard(&form);
    // Each sub-account once, whatever its years; the tax account digits only.
    EXPECT_EQ(items(form.cbBungaNoAkun), (QStringList{QString(), "21101", "2110A", "51101"}));
    EXPECT_EQ(items(form.cbPajakNoAkun), (QStringList{QString(), "21101", "51101"}));

    loadT01();
    EXPECT_EQ(form.dbJenis->text(), "TAB1");
    EXPECT_EQ(form.dbNama->text(), "Tabungan Anggota");
    // An account that is no sub-account keeps its code, and shows its name.
    EXPECT_EQ(form.cbNoAkun->currentText(), "21100");
    EXPECT_EQ(form.lblNoAkun->text(), "Induk Tabungan");
    EXPECT_EQ(form.lblBungaNoAkun->text(), "Biaya Bunga");

    type(QStringLiteral("dbNama"), QStringLiteral("Tabungan Baru"));
    // The decimal comma is the form's input format: "2,5" is stored as 2.5000.
    type(QStringLiteral("dbBunga"), QStringLiteral("2,5"));
    // The account name beside the list must follow the selection at once, before any save.
    form.cbBungaNoAkun->setCurrentIndex(form.cbBungaNoAkun->findText(QStringLiteral("21101")));
    EXPECT_EQ(form.lblBungaNoAkun->text(), "Tabungan");
    // A code typed afterwards without loading it is not the one written.
    type(QStringLiteral("dbKode"), QStringLiteral("X99"));
    // The answer is set before F9, because that key press brings up the question.
    answerYes();
    press(Qt::Key_F9);
    settle();

    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Yakin Simpan Data Kode Produk T01 ..?"),
                                           QStringLiteral("Proses Update Sudah Selesai")}));
    // The row is read by T01, which shows that the save went to the loaded product and not to X99.
    // Type, main account, fee and tax account were not touched and must come back as seeded, among
    // them 21100, which the list does not offer.
    EXPECT_EQ(value(QString::fromLatin1(kStored)), "Tabungan Baru|TAB1|21100|2.5000|21101|777.0000|21101");
    EXPECT_TRUE(guard.isNull() || guard->isClosed());
}

TEST_F(KonfigurasiProdukTest, WhatASaveDoesWithoutAProductOrWithoutYes)
{
    // One row for each way a save can end without writing: refused before the question, or
    // answered No.
    struct Case {
        const char *what;
        const char *code;
        bool asked; // answered No
        const char *message;
        bool closes;
    };
    const Case cases[] = {
        {"a code not in the table", "X99", false, "Pengisian data tidak boleh kosong ..!", false},
        {"No to the question", "T01", true, "Yakin Simpan Data Kode Produk T01 ..?", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<TFKonfigurasiProduk> form(&open<TFKonfigurasiProduk>());
        type(QStringLiteral("dbKode"), QString::fromLatin1(c.code));
        press(Qt::Key_Return);
        type(QStringLiteral("dbNama"), QStringLiteral("Diubah"));
        // An answer is prepared only where the question is expected; the refused save shows just
        // its own message.
        if (c.asked)
            answerNo();
        press(Qt::Key_F9);
        settle();
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(c.message)});
        // Answering No still closes the form, while the refusal keeps it open.
        EXPECT_EQ(form.isNull() || form->isClosed(), c.closes);
        if (!c.closes) {
            // The refusal puts the cursor back in the code field, where the entry has to be
            // corrected.
            EXPECT_EQ(focusedName(), "dbKode");
        }
        // Both cases typed "Diubah" as the name, so an unchanged T01 proves that nothing was
        // written.
        EXPECT_EQ(value(QString::fromLatin1(kStored)), "Tabungan Anggota|TAB1|21100|3.0000|51101|777.0000|21101");
        // The refused form is still open and must go before the next round opens its own. The
        // other may already be deleted, hence the pointer test first.
        if (form && !form->isClosed())
            form->closeForm();
        settle();
        // The message check compares the whole list, so messages left from this round would fail
        // the next one.
        clearMessages();
    }
}

TEST_F(KonfigurasiProdukTest, F1AnywherePicksAProductAndLoadsIt)
{
    TFKonfigurasiProduk &form = open<TFKonfigurasiProduk>();
    // The focus is put in a field other than the code, since F1 has to work from there too.
    form.dbSaldoMin->setFocus();
    // Handed over before F1, to act on the pick list when it comes up. Locating T01 makes it the
    // current row, and the double click then picks that row.
    answerDialog([](QDialog &dialog) {
        auto &list = static_cast<masterdata::ListTemplate &>(dialog);
        EXPECT_TRUE(list.shownRows().locate(QStringLiteral("produk_id"), QStringLiteral("T01")));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F1);
    EXPECT_EQ(form.dbKode->text(), "T01");
    EXPECT_EQ(form.dbNama->text(), "Tabungan Anggota");
}

TEST_F(KonfigurasiProdukTest, DeletingAProductAsksAndEmptiesTheForm)
{
    TFKonfigurasiProduk &form = open<TFKonfigurasiProduk>();
    loadT01();
    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Yakin Kode Produk T01, Di Hapus ..?"),
                                           QStringLiteral("Data Sudah Dihapus")}));
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Information); // done, nothing to warn of
    // T01 is the only seeded product, so an empty table means that it was deleted.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_produk")), "0");
    EXPECT_EQ(form.dbKode->text(), QString());
    EXPECT_EQ(form.dbNama->text(), QString());
    // A cleared amount shows "0", while the text fields become empty.
    EXPECT_EQ(form.dbBunga->text(), "0");
}

} // namespace
