// The supplier master driven through its keys and buttons against a branch
// database.

#include "masterdata/MasterSupplier.h"

#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the supplier form tests. It seeds the lookup rows, enters codes as a user would, and
// reads a saved supplier back as one line of text, so a test can compare the whole row at once.
class MasterSupplierTest : public testsupport::MasterFormTest {
protected:
    MasterSupplierTest() : MasterFormTest(u"msupp"_s) {}

    // The IMPORT row is inserted before LOKAL although its SubGroups value is higher, so a type
    // list that merely followed insertion order would fail the order test. Masking rows are
    // removed and not put back.
    void prepareBranch() override
    {
        branch->exec(u"DELETE FROM tm_barang; DELETE FROM tm_supplier; "
                     "DELETE FROM tm_setupall WHERE Groups IN ('Masking','SuppType'); "
                     "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES "
                     "('SuppType','02','IMPORT'), ('SuppType','01','LOKAL')"_s);
    }

    void enterCode(const QString &code)
    {
        type(u"dbKode"_s, code);
        press(Qt::Key_Return);
    }

    QString stored(const QString &code = u"K01"_s)
    {
        // CONCAT_WS skips NULL arguments, which would shift the later fields to the left. The
        // IFNULL calls keep a '-' in place for the two columns that may be NULL.
        return value(u"SELECT CONCAT_WS('|', NamaSupp, IFNULL(Editnama,'-'), Alamat, Kota, Telp, IFNULL(SuppType,'-'), Aktif, "
                     "SupplierMutasi, isPPN, Hutang) FROM tm_supplier WHERE KodeSupp = :k"_s,
                     {{u"k"_s, code}});
    }

    void insertStored()
    {
        // Aktif, SupplierMutasi and isPPN hold the opposite of what an untouched new supplier
        // gets, so a load that left the boxes at their defaults would be noticed.
        branch->exec(u"INSERT INTO tm_supplier (KodeSupp, NamaSupp, Editnama, Alamat, Kota, Telp, SuppType, Aktif, "
                     "SupplierMutasi, isPPN, Hutang) VALUES "
                     "('K01', 'Lama', 'Y', 'Jl. Lama', 'Solo', '111', 'IMPORT', 'N', 'Ya', 'Ya', 1500)"_s);
    }
};

TEST_F(MasterSupplierTest, TheDescriptionMatchesTheSchema)
{
    testsupport::expectDescriptionMatchesSchema(*branch, Supplier());
}

TEST_F(MasterSupplierTest, TheTypesAreTheSettingsRowsInTheirOrder)
{
    auto &f = open<TFMasterSupplier>();
    QStringList types;
    for (int i = 0; i < f.cbSuppType->count(); ++i)
        types << f.cbSuppType->itemText(i);
    // The blank first entry lets a supplier have no type; SubGroups 01 then puts LOKAL ahead of
    // IMPORT.
    EXPECT_EQ(types, (QStringList{u""_s, u"LOKAL"_s, u"IMPORT"_s}));
}

TEST_F(MasterSupplierTest, ANewSupplierIsSavedWithItsDefaults)
{
    // touch runs after the text fields are filled and before F9; row is the text stored() must
    // then return.
    struct Case {
        const char *name;
        std::function<void(TFMasterSupplier &)> touch;
        const char *row;
    };
    const Case cases[] = {
        // Nothing touched: active, no branch transfer, no tax.
        {"untouched", [](TFMasterSupplier &) {}, "Baru|-|Jl. Baru|Kudus|222|-|Y|Tidak|Tidak|0.0000"},
        {"every box", [](TFMasterSupplier &f) {
             f.cbPPN->setChecked(true);
             f.cbAktif->setChecked(false);
             f.cbMutasi->setChecked(true);
             f.cbSuppType->setCurrentText(u"LOKAL"_s);
         }, "Baru|-|Jl. Baru|Kudus|222|LOKAL|N|Ya|Ya|0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases save K01. Without this delete the second would find the first one's row and
        // no longer be a new supplier.
        branch->exec(u"DELETE FROM tm_supplier"_s);
        auto &f = open<TFMasterSupplier>();
        clearMessages();
        enterCode(u"K01"_s);
        EXPECT_TRUE(f.cbAktif->isChecked());
        EXPECT_FALSE(f.cbMutasi->isChecked());
        type(u"dbNama"_s, u"Baru"_s);
        type(u"dbAlamat"_s, u"Jl. Baru"_s);
        // The city is typed into the combo's edit field, so it need not be one of the list
        // entries.
        f.cbKota->setEditText(u"Kudus"_s);
        type(u"dbTelp"_s, u"222"_s);
        c.touch(f);
        // The answer is set before the key press that raises the question.
        answerYes();
        press(Qt::Key_F9);
        EXPECT_EQ(messageTexts(), QStringList{u"Simpan Data Baru..?"_s});
        EXPECT_EQ(stored(), QString::fromUtf8(c.row));
        EXPECT_EQ(f.dbKode->text(), "");
        EXPECT_EQ(f.dbNama->text(), "");
        // This matters in the second case, where the box was ticked: saving must reset it for the
        // next supplier.
        EXPECT_FALSE(f.cbMutasi->isChecked());
        EXPECT_EQ(focusedName(), "dbKode");
        f.closeForm();
        settle();
    }
}

TEST_F(MasterSupplierTest, AStoredSupplierLoadsAfterYesAndSavesAsAnEditKeepingWhatTheFormDoesNotWrite)
{
    insertStored();
    auto &f = open<TFMasterSupplier>();
    answerYes();
    enterCode(u"K01"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Edit Supplier K01..?"_s});
    EXPECT_EQ(f.dbNama->text(), "Lama");
    EXPECT_EQ(f.cbKota->currentText(), "Solo");
    EXPECT_EQ(f.cbSuppType->currentText(), "IMPORT");
    EXPECT_FALSE(f.cbAktif->isChecked());
    EXPECT_TRUE(f.cbMutasi->isChecked());
    EXPECT_TRUE(f.cbPPN->isChecked());
    EXPECT_EQ(focusedName(), "dbNama");

    clearMessages();
    type(u"dbNama"_s, u"Baru"_s);
    f.cbMutasi->setChecked(false);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Simpan Edit Data..?"_s});
    // Only the name and the transfer flag differ from the inserted row. Editnama 'Y' and the
    // balance of 1500 must survive, which a save that rebuilt the row from defaults would break.
    EXPECT_EQ(stored(), "Baru|Y|Jl. Lama|Solo|111|IMPORT|N|Tidak|Ya|1500.0000");
}

TEST_F(MasterSupplierTest, ASaveAfterNoToTheLoadQuestionDoesNotOverwriteTheStoredRow)
{
    insertStored();
    auto &f = open<TFMasterSupplier>();
    answerNo();
    enterCode(u"K01"_s);
    EXPECT_EQ(f.dbNama->text(), "");

    clearMessages();
    press(Qt::Key_F9); // no name yet
    type(u"dbNama"_s, u"Ditimpa"_s);
    press(Qt::Key_F9);
    // The first F9 stops at the missing name. The second gets past that check and is refused
    // because K01 exists, without asking any save question.
    EXPECT_EQ(messageTexts(), (QStringList{u"Pengisian Data Tidak Lengkap* ..!"_s,
                                           u"Kode Supplier K01 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s}));
    EXPECT_EQ(stored(), "Lama|Y|Jl. Lama|Solo|111|IMPORT|N|Ya|Ya|1500.0000");
    EXPECT_EQ(focusedName(), "dbKode");
}

TEST_F(MasterSupplierTest, DeleteAsksWithTheQuotedCodeAndOnlyOkDeletes)
{
    insertStored();
    auto &f = open<TFMasterSupplier>();
    // Setting the text directly, without Return, keeps the load question out of the messages
    // compared below.
    f.dbKode->setText(u"K01"_s);
    answerNo(); // Cancel
    click(u"btnHapus"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_supplier"_s), "1");
    answerYes(); // OK
    click(u"btnHapus"_s);
    // Messages are not cleared between the two clicks, so the same question is expected twice,
    // once for each answer.
    EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Hapus Master Supplier 'K01'..?"_s,
                                           u"Yakin Hapus Master Supplier 'K01'..?"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_supplier"_s), "0");
    EXPECT_EQ(f.dbKode->text(), "");
}

} // namespace
