// The item master driven as a user drives it, over a real branch database:
// typing a code loads the stored item after a confirmation or starts a new
// one, F9 saves the item and its opening-stock row, the settings decide
// the code mask and which fields are shown or locked.

#include "masterdata/MasterBarang.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGolongan.h"
#include "masterdata/ListGudang.h"
#include "masterdata/ListSupplier.h"
#include "masterdata/Register.h"

#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <utility>

using masterdata::TFMasterBarang;
using testsupport::ShownMessage;

namespace {

const QString kPrefix = QStringLiteral("mbarang");

// What was said, without the window title (the application's name).
using Said = QList<QPair<ui::MessageKind, QString>>;

// Builds the expected entry for a refusal. Comparing it with said() checks the kind of message as
// well, and that no question was asked before it.
QPair<ui::MessageKind, QString> warning(const QString &text)
{
    return {ui::MessageKind::Warning, text};
}


// One stored item: average cost 1,000, prices whose stored margins are stale,
// barcodes of two larger units, inactive, and an opening-stock row in a
// warehouse other than its default one.
const char *const kStoredItem =
    "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, KodeSupp, DivisiBrg, JenisBrg, Kondisi, GudangBrg, Berat,"
    " Satuan, Satuan1, Satuan2, Konv1, Konv2, KodeBrg1, KodeBrg2, HargaSet1, HargaSet2,"
    " HargaRetail, PersenRetail, HargaGrosir, PersenGrosir, HargaGrosir1, PersenGrosir1, HargaMinim, HargaMinim1,"
    " PersenMinim, PersenMinim1, StockMin, StockMax, RestockLokal, RestockImport, DefaultGdBeli, DefaultGdJual,"
    " EditNamaBrg, Aktif, Keterangan, HargaAvg, HargaAvg1, HargaAVGProd, TglRelease) VALUES"
    " ('BR-001', 'SABUN MANDI', 'G01', 'S01', '', 'BAHAN', 'Bagus', 'RAK B', 0.25,"
    " 'PCS', 'LSN', 'DUS', 12, 144, '8990001', '8990002', 14000, 160000,"
    " 1250, 0, 1500, 99, 1400, 40, 1100, 1050,"
    " 12.5, 3, 5, 50, 3, 30, 'GD2', 'GD2',"
    " 'Y', 'N', 'catatan', 1000, 11500, 900, '2024-01-02 03:04:05')";

// Each test gets a branch refilled by prepareBranch and the rights of an ordinary user of level
// 01. Tests that need another setting or right change it before openForm, and then read results
// from three places: the widgets, the form's working record and the tables.
class MasterBarangTest : public testsupport::MasterFormTest {
protected:
    MasterBarangTest() : MasterFormTest(kPrefix) {}

    void prepareBranch() override
    {
        db::Connection &c = *branch;
        // Settings and warehouses are inserted out of order, 02 before 01 and GD2 before GD1, so a
        // list that shows them sorted has sorted them itself. GD9, G09 and S09 are inactive and
        // exist to be refused by the field checks.
        c.exec(QStringLiteral(
            "DELETE FROM tm_setupall WHERE Groups IN ('Satuan', 'JenisBrg', 'GudangBrg')"
            " OR (Groups = 'Masking' AND SubGroups = 'KodeBrg');"
            "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
            " ('Satuan', '02', 'LSN'), ('Satuan', '01', 'PCS'), ('Satuan', '03', 'DUS'),"
            " ('JenisBrg', '01', 'JADI'), ('JenisBrg', '02', 'BAHAN'),"
            " ('GudangBrg', '02', 'RAK B'), ('GudangBrg', '01', 'RAK A'),"
            " ('Masking', 'KodeBrg', '&&-###');"
            "DELETE FROM tm_gudang;"
            "INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES"
            " ('GD2', 'Gudang Dua', 'Y'), ('GD1', 'Gudang Satu', 'Y'), ('GD9', 'Gudang Tutup', 'N');"
            "DELETE FROM tm_golongan;"
            "INSERT INTO tm_golongan (KodeGol, NamaGol, Aktif) VALUES"
            " ('G01', 'Sabun', 'Y'), ('G02', 'Kopi', 'Y'), ('G09', 'Lama', 'N');"
            "DELETE FROM tm_supplier;"
            "INSERT INTO tm_supplier (KodeSupp, NamaSupp, Aktif) VALUES"
            " ('S01', 'PT Wangi', 'Y'), ('S09', 'CV Tutup', 'N');"
            "DELETE FROM tm_barang;"
            "DELETE FROM tb_saldoawal;"));
        c.exec(QString::fromLatin1(kStoredItem));
        // The opening row differs from the item in name, group, unit and warehouse, so a test can
        // tell which of these a save rewrites and which it leaves.
        c.exec(QStringLiteral("INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGol, KodeGd, Satuan, Konv, SaldoAwal,"
                              " HargaAvg) VALUES ('BR-001', 'SABUN LAMA', 'G00', 'GD1', 'BIJI', 12, 7, 800)"));
        // The opening's price moved the item's costs; the item is stored
        // again with the costs it is tried with, apart from its opening's.
        c.exec(QStringLiteral("DELETE FROM tm_barang WHERE KodeBrg = 'BR-001'"));
        c.exec(QString::fromLatin1(kStoredItem));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // Set after the base class has done its own preparation. Level 01 may edit the area rows,
        // and SuperUser N keeps the cost subject to its hiding rule.
        dm().HakAkses = QStringLiteral("01");
        dm().SuperUser = QStringLiteral("N");
    }

    void TearDown() override
    {
        // A test that stops early may leave its trigger behind, and one that never made it has
        // none, hence IF EXISTS. It goes before the base class tears down, while the branch
        // connection is still in use.
        branch->exec(QStringLiteral("DROP TRIGGER IF EXISTS tb_saldoawal_refuse"));
        MasterFormTest::TearDown();
    }

    // Forms read the settings when they open, so fields(), dm() and the settings rows have to be
    // changed before this call.
    TFMasterBarang *openForm()
    {
        auto *form = host().open<TFMasterBarang>();
        showWindow(form->window());
        return form;
    }

    // Types a code and leaves the field, as the user does before editing.
    void enterCode(const QString &typed)
    {
        type(QStringLiteral("dbKode"), typed);
        press(Qt::Key_Return);
    }

    // Returns an invalid QVariant when the item has no row, which is how callers tell a missing
    // row from an empty column. Table and column names cannot be bound as parameters and are put
    // into the text; the code is bound.
    QVariant stored(const QString &table, const QString &column, const QString &kode)
    {
        db::Query q(*branch, QStringLiteral("SELECT %1 FROM %2 WHERE KodeBrg = :k").arg(column, table));
        q.bind(QStringLiteral("k"), kode);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }
    // A missing row, a null column and an empty text all read as an empty string here, so a test
    // that must tell them apart uses stored() or itemExists().
    QString storedText(const QString &column, const QString &kode = QStringLiteral("BR-001"))
    {
        return stored(QStringLiteral("tm_barang"), column, kode).toString();
    }
    db::Currency storedAmount(const QString &column, const QString &kode = QStringLiteral("BR-001"))
    {
        return db::values::toCurrency(stored(QStringLiteral("tm_barang"), column, kode));
    }
    // Reads the key column itself, so a valid value means that the row is there.
    bool itemExists(const QString &kode)
    {
        return stored(QStringLiteral("tm_barang"), QStringLiteral("KodeBrg"), kode).isValid();
    }

    // Takes only literals that parse, since the optional result is dereferenced without a check.
    static db::Currency money(const char *text) { return *db::Currency::parse(QString::fromLatin1(text)); }
    // Reads the form's working record and not the widget, so it gives the full value: a margin
    // shown as 24,63% is still 24.6261 here.
    static db::Currency record(TFMasterBarang *f, const char *field)
    {
        return f->dmdData.field(QString::fromLatin1(field)).asCurrency();
    }
    static QString recordText(TFMasterBarang *f, const char *field)
    {
        return f->dmdData.field(QString::fromLatin1(field)).asString();
    }

    // Keeps kind, text and order of the messages, so an equality check also proves that nothing
    // else was said.
    Said said() const
    {
        Said out;
        for (const ShownMessage &m : messages())
            out << qMakePair(m.kind, m.text);
        return out;
    }

};


// --- showing -------------------------------------------------------------------

TEST_F(MasterBarangTest, TheCodeFieldTakesTheMaskOfTheMaskingSettingsRow)
{
    TFMasterBarang *form = openForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Master Barang"));
    // The mask comes from the Masking row of the settings. With it the user types just the letters
    // and digits: br001 becomes BR-001, with the capitals and the hyphen supplied by the field.
    EXPECT_EQ(form->dbKode->pictureMask(), QStringLiteral("&&-###"));
    EXPECT_TRUE(form->dbKode->upperCaseInput());
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
    type(QStringLiteral("dbKode"), QStringLiteral("br001"));
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("BR-001"));
}

TEST_F(MasterBarangTest, AnEmptyMaskingRowMeansNoMask)
{
    // The row stays and its value is emptied, which must leave a free code field. Spaces and any
    // length of word then pass, but letters still turn into capitals.
    branch->exec(QStringLiteral("UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'Masking' AND SubGroups = 'KodeBrg'"));
    TFMasterBarang *form = openForm();
    type(QStringLiteral("dbKode"), QStringLiteral("kode bebas 1"));
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("KODE BEBAS 1"));
}

TEST_F(MasterBarangTest, ShowingFillsTheListsAndPreselectsTheirFirstEntries)
{
    TFMasterBarang *form = openForm();
    // The first entry is the one with the lowest SubGroups, not the one inserted first: RAK B was
    // inserted before RAK A and still comes second.
    EXPECT_EQ(form->dbJenisBrg->currentText(), QStringLiteral("JADI"));
    EXPECT_EQ(form->dbGudangBrg->currentText(), QStringLiteral("RAK A"));
    EXPECT_EQ(form->dbGudangBrg->itemText(1), QStringLiteral("RAK B"));
    EXPECT_EQ(form->dbSatuan->itemText(0), QStringLiteral("PCS"));
    // The larger units are optional, so their list opens with an empty entry, while the base
    // unit's list begins with a real unit.
    EXPECT_EQ(form->dbsatuan[0]->itemText(0), QString());
    EXPECT_TRUE(form->dbAktif->isChecked());
    EXPECT_EQ(form->dbKondisi->itemText(1), QStringLiteral("Bagus"));
    EXPECT_EQ(form->dbKondisi->itemText(2), QStringLiteral("Afkir"));
    // The empty working record.
    EXPECT_EQ(record(form, "PersenMinim"), db::Currency::fromInteger(10));
    // Checked for null first, because a null field could also read as 0 in the next line.
    EXPECT_FALSE(form->dmdData.field(QStringLiteral("RestockLokal")).isNull());
    EXPECT_EQ(form->dmdData.field(QStringLiteral("RestockLokal")).asInteger(), 0);
    EXPECT_EQ(form->dmdData.field(QStringLiteral("RestockImport")).asInteger(), 0);
    // A preselected list entry has to reach the working record too, or a save without touching the
    // list would store no location.
    EXPECT_EQ(recordText(form, "GudangBrg"), QStringLiteral("RAK A"));
    EXPECT_EQ(said(), Said());
}

TEST_F(MasterBarangTest, TheDivisionListOffersTheDivisionsOfThisBranchDatabase)
{
    const QString database = branch->params().database;
    // tm_cabang sits in the shared database, so its name is put into the statement. All three rows
    // point to this branch database, and :db is bound once for its three places.
    db::Query q(*branch, QStringLiteral(
        "INSERT INTO `%1`.tm_cabang (Cabang, Urut, DatabaseName, PecahDivisi, UrutDivisi) VALUES"
        " (:a, 1, :db, 'Ya', 2), (:b, 1, :db, 'Ya', 1), (:c, 1, :db, 'Tidak', 3)"
        " ON DUPLICATE KEY UPDATE DatabaseName = VALUES(DatabaseName)").arg(testsupport::sharedDatabase()));
    // The end of the branch database's name goes into the division names, which keeps these rows
    // apart from those other databases leave in the shared table.
    const QString suffix = database.right(6);
    q.bind(QStringLiteral("a"), QStringLiteral("DIVB") + suffix);
    q.bind(QStringLiteral("b"), QStringLiteral("DIVA") + suffix);
    q.bind(QStringLiteral("c"), QStringLiteral("NODIV") + suffix);
    q.bind(QStringLiteral("db"), database);
    q.exec();

    TFMasterBarang *form = openForm();
    // The empty entry comes first, then the divisions by UrutDivisi: DIVA has 1 and DIVB has 2,
    // although DIVB was inserted first.
    EXPECT_EQ(form->dbDivisi->itemText(0), QString());
    EXPECT_EQ(form->dbDivisi->itemText(1), QStringLiteral("DIVA") + suffix);
    EXPECT_EQ(form->dbDivisi->itemText(2), QStringLiteral("DIVB") + suffix);
    // This row belongs to the same database but has PecahDivisi 'Tidak', so it is not offered.
    EXPECT_EQ(form->dbDivisi->findText(QStringLiteral("NODIV") + suffix), -1);

    // A new item saved with a division keeps it in DivisiBrg.
    enterCode(QStringLiteral("dv100"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("BARANG DIVISI"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G01"));
    press(Qt::Key_Return);
    // Index 2 is DIVB, because index 0 is the empty entry.
    form->dbDivisi->setCurrentIndex(2);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(storedText(QStringLiteral("DivisiBrg"), QStringLiteral("DV-100")), QStringLiteral("DIVB") + suffix);
}

TEST_F(MasterBarangTest, HiddenGdMbarangHidesTheDefaultWarehousesButTheirValuesAreStillSaved)
{
    // Set before the form opens. The two fields disappear with their group box, while the supplier
    // and the active mark outside it stay visible.
    fields().HiddenGdMbarang = QStringLiteral("Y");
    TFMasterBarang *form = openForm();
    EXPECT_FALSE(form->gbDefault->isVisible());
    EXPECT_TRUE(form->dbKodeSupp->isVisible());
    EXPECT_TRUE(form->dbAktif->isVisible());

    // The answer is prepared before the key that brings up the question, here the Enter that
    // leaves the code field. The same order holds for the F9 below.
    answerYes();
    enterCode(QStringLiteral("br001"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("SABUN MANDI 90G"));
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg")), QStringLiteral("SABUN MANDI 90G"));
    // GD2 is the value that was loaded. The new-item default would be GD1, so this shows that the
    // hidden fields were saved as loaded and not filled in afresh.
    EXPECT_EQ(storedText(QStringLiteral("DefaultGdBeli")), QStringLiteral("GD2"));
    EXPECT_EQ(storedText(QStringLiteral("DefaultGdJual")), QStringLiteral("GD2"));
}

TEST_F(MasterBarangTest, HiddenGdMbarangOtherThanYShowsThem)
{
    // The setting is compared exactly: a small y does not hide the group box.
    fields().HiddenGdMbarang = QStringLiteral("y");
    TFMasterBarang *form = openForm();
    EXPECT_TRUE(form->gbDefault->isVisible());
}

// One setting, one kind of user and whether the average cost is then shown.
struct CostCase {
    const char *hidden;
    const char *superUser;
    bool shown;
};

class MasterBarangCostTest : public MasterBarangTest, public ::testing::WithParamInterface<CostCase> {};

// The cost and its label are hidden together, and only when the setting is exactly Y and the user
// is not a superuser. The production average has no such rule and stays visible in each case.
TEST_P(MasterBarangCostTest, HiddenHrgBeliHidesTheAverageCostFromOrdinaryUsers)
{
    fields().HiddenHrgBeli = QString::fromLatin1(GetParam().hidden);
    dm().SuperUser = QString::fromLatin1(GetParam().superUser);
    TFMasterBarang *form = openForm();
    EXPECT_EQ(form->dbHargaAvg->isVisible(), GetParam().shown);
    EXPECT_EQ(form->lblHargaAvg->isVisible(), GetParam().shown);
    EXPECT_TRUE(form->dbHargaAVGProd->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MasterBarang, MasterBarangCostTest,
                         ::testing::Values(CostCase{"Y", "N", false}, CostCase{"Y", "Y", true},
                                           CostCase{"N", "N", true}, CostCase{"y", "N", true}));

// An access level and whether it may edit the prices by area.
struct LevelCase {
    const char *level;
    bool editable;
};

class MasterBarangLevelTest : public MasterBarangTest, public ::testing::WithParamInterface<LevelCase> {};

// The price, margin and minimum price of each of the five areas are locked together. The default
// price and its margin stay open for any level, including the empty one.
TEST_P(MasterBarangLevelTest, OnlyLevels12And01ChangeTheAreaRows)
{
    dm().HakAkses = QString::fromLatin1(GetParam().level);
    TFMasterBarang *form = openForm();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(!form->dbHargaGrosirArea[k]->isReadOnly(), GetParam().editable) << k;
        EXPECT_EQ(!form->dbPersenGrosirArea[k]->isReadOnly(), GetParam().editable) << k;
        EXPECT_EQ(!form->dbHargaMinimArea[k]->isReadOnly(), GetParam().editable) << k;
    }
    EXPECT_FALSE(form->dbHargaGrosir->isReadOnly());
    EXPECT_FALSE(form->dbPersenGrosir->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(MasterBarang, MasterBarangLevelTest,
                         ::testing::Values(LevelCase{"12", true}, LevelCase{"01", true}, LevelCase{"02", false},
                                           LevelCase{"22", false}, LevelCase{"", false}));

TEST_F(MasterBarangTest, TheHiddenEntriesAreOnTheFormButNotShown)
{
    TFMasterBarang *form = openForm();
    EXPECT_FALSE(form->pnlTersembunyi->isVisible());
    EXPECT_FALSE(form->dbPersenMinim->isVisible());
    // The arrays count from 0 but the object names from 1, so dbsatuan[0] is dbsatuan1 and
    // dbKodeBrgBesar[2] is dbKodeBrg3. Helpers that find a field by name need the numbers starting
    // at 1.
    EXPECT_EQ(form->dbsatuan[0]->objectName(), QStringLiteral("dbsatuan1"));
    EXPECT_EQ(form->dbKodeBrgBesar[2]->objectName(), QStringLiteral("dbKodeBrg3"));
}

// --- new items -------------------------------------------------------------------

TEST_F(MasterBarangTest, ANewCodeStartsANewItemWithoutAQuestion)
{
    // BR-100 is not in the table, so leaving the code field asks nothing and fills the record with
    // the defaults of a new item.
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br100"));
    EXPECT_EQ(said(), Said());
    EXPECT_EQ(recordText(form, "KodeBrg"), QStringLiteral("BR-100"));
    EXPECT_EQ(form->dbSatuan->currentText(), QStringLiteral("PCS"));
    EXPECT_EQ(recordText(form, "Satuan"), QStringLiteral("PCS"));
    // GD1 is the lowest active warehouse code, although GD2 was inserted first. The default goes
    // into both fields, their name labels and the working record.
    EXPECT_EQ(form->dbDefaultGdBeli->text(), QStringLiteral("GD1"));
    EXPECT_EQ(form->dbDefaultGdJual->text(), QStringLiteral("GD1"));
    EXPECT_EQ(form->lblNamaGdBeli->text(), QStringLiteral("Gudang Satu"));
    EXPECT_EQ(form->lblNamaGdJual->text(), QStringLiteral("Gudang Satu"));
    EXPECT_EQ(recordText(form, "DefaultGdJual"), QStringLiteral("GD1"));
    EXPECT_EQ(record(form, "PersenMinim"), db::Currency::fromInteger(10));
    // After a code is entered the cost is a real 0 and no longer null, which is what the margin
    // rules need to answer 0 instead of leaving a margin unchanged.
    EXPECT_EQ(form->dmdData.field(QStringLiteral("HargaAvg")).value().isNull(), false);
    EXPECT_EQ(record(form, "HargaAvg"), db::Currency{});
    EXPECT_FALSE(form->dmdData.field(QStringLiteral("StockMin")).isNull());
    EXPECT_EQ(form->dmdData.field(QStringLiteral("StockMin")).asInteger(), 0);
    // The condition is not preselected, unlike the storage location checked in the next line.
    EXPECT_EQ(recordText(form, "Kondisi"), QString());
    EXPECT_EQ(recordText(form, "GudangBrg"), QStringLiteral("RAK A"));
    EXPECT_EQ(form->dbKodeGol->text(), QString());
    EXPECT_EQ(form->dbKodeSupp->text(), QString());
    // An empty loaded code is what marks the entries as a new item. It decides between the two
    // save questions and keeps a stored item from being overwritten.
    EXPECT_TRUE(form->loadedCode().isEmpty());
    // The working record is a table of at most one row; starting an item must replace that row and
    // not add another.
    EXPECT_LE(form->dmdData.recordCount(), 1);
}

TEST_F(MasterBarangTest, SavingANewItemInsertsItAndItsOpeningStockRow)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br100"));
    // The quotes and the backslash would break or change a statement built by pasting text
    // together, so the name must come back from both tables exactly as typed.
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("KOPI 'TUBRUK' \\ 200G"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G02"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->lblNamaGol->text(), QStringLiteral("Kopi"));
    // Amounts are typed with a decimal comma: 0,2 is stored as 0.2.
    type(QStringLiteral("dbBerat"), QStringLiteral("0,2"));
    type(QStringLiteral("dbHargaGrosir"), QStringLiteral("15000"));
    type(QStringLiteral("dbHargaMinim"), QStringLiteral("14000"));
    type(QStringLiteral("dbStockMin"), QStringLiteral("4"));
    type(QStringLiteral("dbKeterangan"), QString());
    // Index 1 is BAHAN, the second kind by SubGroups.
    form->dbJenisBrg->setCurrentIndex(1);
    form->dbAktif->setChecked(false);

    answerYes();
    press(Qt::Key_F9);
    // One question and nothing after it: a save that works is silent.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});

    const QString kode = QStringLiteral("BR-100");
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg"), kode), QStringLiteral("KOPI 'TUBRUK' \\ 200G"));
    EXPECT_EQ(storedText(QStringLiteral("KodeGol"), kode), QStringLiteral("G02"));
    EXPECT_EQ(storedText(QStringLiteral("Satuan"), kode), QStringLiteral("PCS"));
    EXPECT_EQ(storedText(QStringLiteral("GudangBrg"), kode), QStringLiteral("RAK A"));
    EXPECT_EQ(storedText(QStringLiteral("JenisBrg"), kode), QStringLiteral("BAHAN"));
    EXPECT_EQ(storedText(QStringLiteral("Aktif"), kode), QStringLiteral("N"));
    EXPECT_EQ(storedText(QStringLiteral("DefaultGdBeli"), kode), QStringLiteral("GD1"));
    EXPECT_EQ(storedText(QStringLiteral("DefaultGdJual"), kode), QStringLiteral("GD1"));
    EXPECT_EQ(storedAmount(QStringLiteral("Berat"), kode), money("0.2"));
    EXPECT_EQ(storedAmount(QStringLiteral("HargaGrosir"), kode), money("15000"));
    EXPECT_EQ(storedAmount(QStringLiteral("PersenGrosir"), kode), db::Currency{}); // no cost, no margin
    EXPECT_EQ(storedAmount(QStringLiteral("HargaMinim"), kode), money("14000"));
    EXPECT_EQ(storedAmount(QStringLiteral("PersenMinim"), kode), money("10"));
    // An area margin nobody touched reads back as 0, while the default minimum margin keeps the 10
    // it started with.
    EXPECT_EQ(storedAmount(QStringLiteral("PersenMinim3"), kode), db::Currency{});
    EXPECT_EQ(storedText(QStringLiteral("StockMin"), kode), QStringLiteral("4"));
    EXPECT_EQ(storedText(QStringLiteral("RestockLokal"), kode), QStringLiteral("0"));
    // The release date is filled by the save, as no entry on the form supplies it.
    EXPECT_TRUE(stored(QStringLiteral("tm_barang"), QStringLiteral("TglRelease"), kode).toDateTime().isValid());
    // A new item writes no barcode of a larger unit.
    EXPECT_TRUE(stored(QStringLiteral("tm_barang"), QStringLiteral("KodeBrg1"), kode).isNull());

    // The same save creates the opening-stock row: name, unit and group from the item, the default
    // warehouse, factor 1, and quantity and cost 0. It gives the item a row without moving any
    // stock.
    const QString saldo = QStringLiteral("tb_saldoawal");
    EXPECT_EQ(stored(saldo, QStringLiteral("NamaBrg"), kode).toString(), QStringLiteral("KOPI 'TUBRUK' \\ 200G"));
    EXPECT_EQ(stored(saldo, QStringLiteral("Satuan"), kode).toString(), QStringLiteral("PCS"));
    EXPECT_EQ(stored(saldo, QStringLiteral("KodeGol"), kode).toString(), QStringLiteral("G02"));
    EXPECT_EQ(stored(saldo, QStringLiteral("KodeGd"), kode).toString(), QStringLiteral("GD1"));
    EXPECT_EQ(stored(saldo, QStringLiteral("Konv"), kode).toDouble(), 1.0);
    EXPECT_EQ(stored(saldo, QStringLiteral("SaldoAwal"), kode).toDouble(), 0.0);
    EXPECT_EQ(db::values::toCurrency(stored(saldo, QStringLiteral("HargaAvg"), kode)), db::Currency{});

    // The form is empty again, ready for the next code.
    EXPECT_EQ(form->dbKode->text(), QString());
    EXPECT_EQ(form->dbKodeGol->text(), QString());
    EXPECT_EQ(form->lblNamaGol->text(), QString());
    EXPECT_EQ(form->dbNamaBrg->text(), QString());
    // Clearing the form brings the preselected list entries back, so the next item starts like the
    // first one.
    EXPECT_EQ(form->dbGudangBrg->currentText(), QStringLiteral("RAK A"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
}

TEST_F(MasterBarangTest, ASaveThatFailsHalfwayStoresNothingAndKeepsTheEntries)
{
    // The trigger refuses the second of the two inserts. The item row has been written by then, so
    // the test sees whether both are in one transaction.
    branch->exec(QStringLiteral(
        "CREATE TRIGGER tb_saldoawal_refuse BEFORE INSERT ON tb_saldoawal FOR EACH ROW"
        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'saldo awal ditolak'"));
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br500"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("GAGAL"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G01"));
    press(Qt::Key_Return);
    answerYes();
    press(Qt::Key_F9);
    // The question comes first and the error second; ASSERT stops here if they are missing, since
    // the next lines read the last message.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("saldo awal ditolak"))) << messages().last().text.toStdString();
    // The item row went with the refused opening-stock row.
    EXPECT_FALSE(itemExists(QStringLiteral("BR-500")));
    // The transaction must be closed after the failure, or the next save on the same connection
    // would run inside it.
    EXPECT_FALSE(dm().dbMydac.inTransaction());
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("BR-500"));
    EXPECT_EQ(form->dbNamaBrg->text(), QStringLiteral("GAGAL"));

    // Once the cause is gone the same entries save.
    branch->exec(QStringLiteral("DROP TRIGGER tb_saldoawal_refuse"));
    // The form still treats the entries as a new item and asks again; nothing has to be typed a
    // second time.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg"), QStringLiteral("BR-500")), QStringLiteral("GAGAL"));
}

// Answering No drops the entries and clears the form. That differs from a refusal for missing or
// duplicate data, where the entries stay.
TEST_F(MasterBarangTest, NoToSimpanDataBaruWritesNothingAndClearsTheForm)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br101"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("TIDAK JADI"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G01"));
    press(Qt::Key_Return);
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});
    EXPECT_FALSE(itemExists(QStringLiteral("BR-101")));
    EXPECT_FALSE(stored(QStringLiteral("tb_saldoawal"), QStringLiteral("KodeBrg"), QStringLiteral("BR-101")).isValid());
    EXPECT_EQ(form->dbKode->text(), QString());
    EXPECT_EQ(form->dbNamaBrg->text(), QString());
}

// One required entry left out. The location has its own flag because the form preselects one, so
// it has to be taken away on purpose.
struct MissingCase {
    const char *name;
    const char *nama;
    const char *gol;
    bool clearLocation;
};

class MasterBarangMissingTest : public MasterBarangTest, public ::testing::WithParamInterface<MissingCase> {};

// F9 checks for completeness before it asks to save, so the warning is the only message and no
// answer is prepared.
TEST_P(MasterBarangMissingTest, IncompleteEntriesAreRefused)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br102"));
    type(QStringLiteral("dbNamaBrg"), QString::fromLatin1(GetParam().nama));
    type(QStringLiteral("dbKodeGol"), QString::fromLatin1(GetParam().gol));
    focus(QStringLiteral("dbNamaBrg"));
    // Index -1 means no entry is chosen, the one way to an empty location while the list still has
    // rows.
    if (GetParam().clearLocation)
        form->dbGudangBrg->setCurrentIndex(-1);
    press(Qt::Key_F9);
    EXPECT_EQ(said(), Said{warning(QStringLiteral("Pengisian Data Tidak Lengkap uvo* ..!"))});
    EXPECT_FALSE(itemExists(QStringLiteral("BR-102")));
    // Nothing was thrown away.
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("BR-102"));
    EXPECT_EQ(form->dbNamaBrg->text(), QString::fromLatin1(GetParam().nama));
}

INSTANTIATE_TEST_SUITE_P(MasterBarang, MasterBarangMissingTest,
                         ::testing::Values(MissingCase{"name", "", "G01", false},
                                           MissingCase{"group", "NAMA", "", false},
                                           MissingCase{"storage location", "NAMA", "G01", true}),
                         [](const auto &testCase) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so "storage location" loses its space.
                             QString n = QString::fromLatin1(testCase.param.name);
                             n.remove(u' ');
                             return n.toStdString();
                         });

// With no code entered at all, F9 gives the same refusal as for the other required entries.
TEST_F(MasterBarangTest, AnEmptyCodeIsRefused)
{
    openForm();
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("TANPA KODE"));
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Pengisian Data Tidak Lengkap uvo* ..!")});
}

// --- loading and editing -----------------------------------------------------------

TEST_F(MasterBarangTest, AStoredCodeLoadsAfterYesWithRecomputedMargins)
{
    // The stored row has margins that do not fit its prices, so the values checked below tell a
    // recomputed margin from one merely loaded.
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    EXPECT_EQ(said(), (Said{{ui::MessageKind::Confirmation, QStringLiteral("Edit Barang BR-001..?")}}));
    EXPECT_EQ(form->loadedCode(), QStringLiteral("BR-001"));
    // After a load the cursor skips ahead to the name, as the code is settled.
    EXPECT_EQ(focusedName(), QStringLiteral("dbNamaBrg"));
    EXPECT_EQ(form->dbNamaBrg->text(), QStringLiteral("SABUN MANDI"));
    EXPECT_EQ(form->dbKodeGol->text(), QStringLiteral("G01"));
    EXPECT_EQ(form->lblNamaGol->text(), QStringLiteral("Sabun"));
    EXPECT_EQ(form->dbKodeSupp->text(), QStringLiteral("S01"));
    EXPECT_EQ(form->lblNamaSupp->text(), QStringLiteral("PT Wangi"));
    EXPECT_EQ(form->dbDefaultGdBeli->text(), QStringLiteral("GD2"));
    // The names behind the codes are not stored with the item; they are looked up during the load,
    // so each label has to be filled then.
    EXPECT_EQ(form->lblNamaGdJual->text(), QStringLiteral("Gudang Dua"));
    EXPECT_EQ(form->dbJenisBrg->currentText(), QStringLiteral("BAHAN"));
    EXPECT_EQ(form->dbGudangBrg->currentText(), QStringLiteral("RAK B"));
    EXPECT_EQ(form->dbKondisi->currentText(), QStringLiteral("Bagus"));
    EXPECT_EQ(form->dbSatuan->currentText(), QStringLiteral("PCS"));
    EXPECT_EQ(form->dbsatuan[0]->currentText(), QStringLiteral("LSN"));
    EXPECT_EQ(form->dbsatuan[1]->currentText(), QStringLiteral("DUS"));
    EXPECT_EQ(form->dbsatuan[2]->currentText(), QString());
    // The label beside a conversion factor shows the base unit: one LSN is 12 PCS.
    EXPECT_EQ(form->lblSatuanKonv[0]->text(), QStringLiteral("PCS"));
    EXPECT_FALSE(form->dbAktif->isChecked());
    // Shown as the formats say.
    EXPECT_EQ(form->dbHargaGrosir->text(), QStringLiteral("1.500"));
    // The default margin is shown with a percent sign and the retail margin without one. A point
    // separates thousands and a comma the decimals.
    EXPECT_EQ(form->dbPersenGrosir->text(), QStringLiteral("50,00%"));
    EXPECT_EQ(form->dbPersenRetail->text(), QStringLiteral("25,00"));
    EXPECT_EQ(form->dbBerat->text(), QStringLiteral("0,25"));
    EXPECT_EQ(form->dbHargaAVGProd->text(), QStringLiteral("900,00"));
    EXPECT_EQ(form->dbHargaSet[1]->text(), QStringLiteral("160.000"));
    // Retail and default margins recomputed from the cost; the others as stored.
    EXPECT_EQ(record(form, "PersenRetail"), money("25"));
    // The stored value was 99; with cost 1000 and price 1500 the margin is 500 * 100 / 1000 = 50.
    // The retail margin changes from 0 to 25 in the same way.
    EXPECT_EQ(record(form, "PersenGrosir"), money("50"));
    EXPECT_EQ(record(form, "PersenGrosir1"), money("40"));
    // Left as stored: the minimum price 1100 over the cost 1000 would give 10, but the minimum
    // margin is not derived from it.
    EXPECT_EQ(record(form, "PersenMinim"), money("12.5"));
    // Also as stored and not worked out again: twelve times the average cost would be 12000.
    EXPECT_EQ(record(form, "HargaAvg1"), money("11500"));
    EXPECT_EQ(recordText(form, "KodeBrg2"), QStringLiteral("8990002"));
    EXPECT_EQ(form->dmdData.field(QStringLiteral("Konv2")).asFloat(), 144.0);
    EXPECT_LE(form->dmdData.recordCount(), 1);
}

// The item is changed behind the form's back between loading and saving, so the test shows which
// columns the form writes and which it leaves to the database.
TEST_F(MasterBarangTest, SavingALoadedItemRewritesItsColumnsButNeverItsCosts)
{
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("SABUN MANDI 90G"));
    type(QStringLiteral("dbHargaMinim1"), QStringLiteral("1075"));
    form->dbAktif->setChecked(true);
    // The database routines change the cost while the form is open.
    branch->exec(QStringLiteral("UPDATE tm_barang SET HargaAvg = 1111, HargaAVGProd = 999 WHERE KodeBrg = 'BR-001'"));

    answerYes();
    press(Qt::Key_F9);
    // The second question is the one for an edit, because the form remembers the code it loaded.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Edit Barang BR-001..?"), QStringLiteral("Simpan Edit Data..?")}));
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg")), QStringLiteral("SABUN MANDI 90G"));
    EXPECT_EQ(storedAmount(QStringLiteral("HargaMinim1")), money("1075"));
    EXPECT_EQ(storedText(QStringLiteral("Aktif")), QStringLiteral("Y"));
    // The margin saved is the one the form worked out while the cost was still 1000. The new cost
    // of 1111 does not change it, although 1250 over 1111 would be about 12.5.
    EXPECT_EQ(storedAmount(QStringLiteral("PersenRetail")), money("25"));
    EXPECT_EQ(storedAmount(QStringLiteral("PersenGrosir")), money("50"));
    EXPECT_EQ(storedAmount(QStringLiteral("PersenGrosir1")), money("40"));
    EXPECT_EQ(storedAmount(QStringLiteral("HargaSet1")), money("14000"));
    EXPECT_EQ(stored(QStringLiteral("tm_barang"), QStringLiteral("Konv2"), QStringLiteral("BR-001")).toDouble(), 144.0);
    // Units, factors and notes were not touched on the form and must survive the rewrite of the
    // row.
    EXPECT_EQ(storedText(QStringLiteral("Satuan1")), QStringLiteral("LSN"));
    EXPECT_EQ(storedText(QStringLiteral("EditNamaBrg")), QStringLiteral("Y"));
    EXPECT_EQ(storedText(QStringLiteral("Keterangan")), QStringLiteral("catatan"));
    // Barcodes written back as loaded.
    EXPECT_EQ(storedText(QStringLiteral("KodeBrg1")), QStringLiteral("8990001"));
    EXPECT_EQ(storedText(QStringLiteral("KodeBrg2")), QStringLiteral("8990002"));
    // The costs are the database's.
    EXPECT_EQ(storedAmount(QStringLiteral("HargaAvg")), money("1111"));
    EXPECT_EQ(storedAmount(QStringLiteral("HargaAVGProd")), money("999"));
    // The larger unit's cost follows the database's average (1111 x 12).
    EXPECT_EQ(storedAmount(QStringLiteral("HargaAvg1")), money("13332"));
    // The release date belongs to the first save; an edit must not move it.
    EXPECT_EQ(stored(QStringLiteral("tm_barang"), QStringLiteral("TglRelease"), QStringLiteral("BR-001")).toDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
}

// The opening row follows the item in what describes it and keeps what was counted. The name, the
// unit and the group change from SABUN LAMA, BIJI and G00 to the item's own values.
TEST_F(MasterBarangTest, SavingRenamesTheOpeningStockRowAndChangesNoQuantity)
{
    openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("SABUN BARU"));
    answerYes();
    press(Qt::Key_F9);
    const QString saldo = QStringLiteral("tb_saldoawal");
    const QString kode = QStringLiteral("BR-001");
    EXPECT_EQ(stored(saldo, QStringLiteral("NamaBrg"), kode).toString(), QStringLiteral("SABUN BARU"));
    EXPECT_EQ(stored(saldo, QStringLiteral("Satuan"), kode).toString(), QStringLiteral("PCS"));
    EXPECT_EQ(stored(saldo, QStringLiteral("KodeGol"), kode).toString(), QStringLiteral("G01"));
    // The warehouse stays GD1 although the item's default is GD2, and quantity, factor and cost
    // stay too. Rewriting any of them would change the stock or its value.
    EXPECT_EQ(stored(saldo, QStringLiteral("KodeGd"), kode).toString(), QStringLiteral("GD1"));
    EXPECT_EQ(stored(saldo, QStringLiteral("SaldoAwal"), kode).toDouble(), 7.0);
    EXPECT_EQ(stored(saldo, QStringLiteral("Konv"), kode).toDouble(), 12.0);
    EXPECT_EQ(db::values::toCurrency(stored(saldo, QStringLiteral("HargaAvg"), kode)), money("800"));
}

TEST_F(MasterBarangTest, AnItemWithoutOpeningStockRowGetsOneWithItsCostOnItsFirstSave)
{
    // Makes an item that was stored without an opening row; the save must then insert one and not
    // just update.
    branch->exec(QStringLiteral("DELETE FROM tb_saldoawal WHERE KodeBrg = 'BR-001'"));
    openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    answerYes();
    press(Qt::Key_F9);
    const QString saldo = QStringLiteral("tb_saldoawal");
    const QString kode = QStringLiteral("BR-001");
    // The new row takes the item's own default warehouse and its average cost of 1000, with
    // quantity 0 so that no stock appears.
    EXPECT_EQ(stored(saldo, QStringLiteral("KodeGd"), kode).toString(), QStringLiteral("GD2"));
    EXPECT_EQ(db::values::toCurrency(stored(saldo, QStringLiteral("HargaAvg"), kode)), money("1000"));
    EXPECT_EQ(stored(saldo, QStringLiteral("SaldoAwal"), kode).toDouble(), 0.0);
}

// "No" to the load question leaves an empty form with the stored code in
// it; saving that must not replace the stored item with the empty entries.
TEST_F(MasterBarangTest, NoToTheLoadQuestionThenSaveLeavesTheStoredItemAlone)
{
    TFMasterBarang *form = openForm();
    // No empties the form but leaves the code in its field, so what is on the screen looks like a
    // new item under a code that is taken.
    answerNo();
    enterCode(QStringLiteral("br001"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Edit Barang BR-001..?")});
    EXPECT_EQ(form->dbKode->text(), QStringLiteral("BR-001"));
    EXPECT_EQ(form->dbNamaBrg->text(), QString());
    // The empty loaded code is what lets the save recognise that these entries did not come from
    // the stored item.
    EXPECT_TRUE(form->loadedCode().isEmpty());
    // Drops the load question, so that the check after F9 sees just what the save says.
    clearMessages();

    type(QStringLiteral("dbNamaBrg"), QStringLiteral("TIMPA"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G02"));
    press(Qt::Key_Return);
    // Name, group and location are now filled, so the refusal below can come only from the code
    // being taken.
    form->dbGudangBrg->setCurrentIndex(1);
    press(Qt::Key_F9);
    // The code is checked before the save question, so no answer is needed and none is prepared.
    EXPECT_EQ(said(), Said{warning(
                              QStringLiteral("Kode Barang BR-001 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"))});
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg")), QStringLiteral("SABUN MANDI"));
    EXPECT_EQ(storedText(QStringLiteral("KodeGol")), QStringLiteral("G01"));
    EXPECT_EQ(storedAmount(QStringLiteral("HargaGrosir")), money("1500"));
    EXPECT_EQ(stored(QStringLiteral("tb_saldoawal"), QStringLiteral("NamaBrg"), QStringLiteral("BR-001")).toString(),
              QStringLiteral("SABUN LAMA"));
    // The entries stay, so the user can give them another code.
    EXPECT_EQ(form->dbNamaBrg->text(), QStringLiteral("TIMPA"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));

    // Leaving the code again and answering Yes loads the stored item, which
    // can then be saved.
    answerYes();
    // The refusal left the cursor in the code field, so Enter leaves it again and brings back the
    // load question.
    press(Qt::Key_Return);
    EXPECT_EQ(form->loadedCode(), QStringLiteral("BR-001"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("SABUN MANDI 2"));
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg")), QStringLiteral("SABUN MANDI 2"));
    // Loaded along with the item this time, so the save writes the barcode back instead of losing
    // it.
    EXPECT_EQ(storedText(QStringLiteral("KodeBrg1")), QStringLiteral("8990001"));
}

// The code was free when it was entered and is taken when F9 is pressed. The check on leaving the
// field is therefore not enough, and the save has to look again.
TEST_F(MasterBarangTest, ACodeStoredBySomeoneElseWhileEnteringItIsNotOverwritten)
{
    openForm();
    enterCode(QStringLiteral("br200"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("PUNYA SAYA"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G01"));
    press(Qt::Key_Return);
    // Written through the test's own connection, as another desk would do it while this form is
    // open.
    branch->exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('BR-200', 'PUNYA DIA', 'G02')"));
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Kode Barang BR-200 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!")});
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg"), QStringLiteral("BR-200")), QStringLiteral("PUNYA DIA"));
}

// A loaded item may not take over another item's row. The form compares the code on the screen
// with the one it loaded, and here BR-002 is neither that code nor a free one.
TEST_F(MasterBarangTest, ALoadedItemSavedUnderAnotherStoredCodeIsRefused)
{
    branch->exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, GudangBrg) VALUES"
                                " ('BR-002', 'KOPI', 'G02', 'RAK A')"));
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    // The code is changed without leaving the field, and F9 pressed in it.
    type(QStringLiteral("dbKode"), QStringLiteral("br002"));
    press(Qt::Key_F9);
    // Only the last message is compared, as the first is the question asked when BR-001 was
    // loaded.
    EXPECT_EQ(messageTexts().last(), QStringLiteral("Kode Barang BR-002 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"));
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg"), QStringLiteral("BR-002")), QStringLiteral("KOPI"));
    // The entries of BR-001 stay on the form after the refusal.
    EXPECT_EQ(form->dbNamaBrg->text(), QStringLiteral("SABUN MANDI"));
}

// --- price and margin rules in the form ----------------------------------------------

TEST_F(MasterBarangTest, LeavingAMarginSetsThePriceAndLeavingAPriceSetsTheMargin)
{
    // A cost of 1003 makes the results uneven, so the rounding to whole units can be seen.
    branch->exec(QStringLiteral("UPDATE tm_barang SET HargaAvg = 1003 WHERE KodeBrg = 'BR-001'"));
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));

    // Leaving the field is what triggers the rule, hence the Tab after each entry.
    type(QStringLiteral("dbPersenGrosir"), QStringLiteral("50"));
    press(Qt::Key_Tab);
    EXPECT_EQ(record(form, "HargaGrosir"), money("1504")); // 1,504.5 to the even unit
    EXPECT_EQ(form->dbHargaGrosir->text(), QStringLiteral("1.504"));
    // The margin keeps the 50 that was typed; it is not worked out again from the rounded price,
    // which would give 49.9501.
    EXPECT_EQ(form->dbPersenGrosir->text(), QStringLiteral("50,00%"));

    type(QStringLiteral("dbHargaGrosir"), QStringLiteral("1250"));
    press(Qt::Key_Tab);
    // (1250 - 1003) * 100 / 1003 = 24.6261. The record keeps all four decimals although the field
    // shows two.
    EXPECT_EQ(record(form, "PersenGrosir"), money("24.6261"));

    // The area rows follow the same rule in both directions, each with its own price and margin
    // and the one average cost.
    type(QStringLiteral("dbPersenGrosir2"), QStringLiteral("50"));
    press(Qt::Key_Tab);
    EXPECT_EQ(record(form, "HargaGrosir2"), money("1504"));
    type(QStringLiteral("dbHargaGrosir3"), QStringLiteral("0"));
    press(Qt::Key_Tab);
    EXPECT_EQ(record(form, "PersenGrosir3"), money("-100"));

    // The minimum price has no rule.
    type(QStringLiteral("dbHargaMinim"), QStringLiteral("999"));
    press(Qt::Key_Tab);
    // Leaving the minimum price has changed neither the default margin nor the default price.
    EXPECT_EQ(record(form, "PersenGrosir"), money("24.6261"));
    EXPECT_EQ(record(form, "HargaGrosir"), money("1250"));
}

TEST_F(MasterBarangTest, APriceOfZeroOverACostOf2000GivesMinus100AndLoadingItShows0)
{
    // A price of 0 is a total loss when the user enters it, -100 percent, but counts as no price
    // when an item is loaded and then shows 0.
    branch->exec(QStringLiteral("UPDATE tm_barang SET HargaAvg = 2000 WHERE KodeBrg = 'BR-001'"));
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    type(QStringLiteral("dbHargaGrosir"), QStringLiteral("0"));
    press(Qt::Key_Tab);
    EXPECT_EQ(record(form, "PersenGrosir"), money("-100"));
    answerYes();
    press(Qt::Key_F9);
    // The -100 really is stored, so the 0 checked after the reload comes from recomputing and not
    // from the table.
    EXPECT_EQ(storedAmount(QStringLiteral("PersenGrosir")), money("-100"));

    answerYes();
    enterCode(QStringLiteral("br001"));
    EXPECT_EQ(record(form, "PersenGrosir"), db::Currency{});
}

// With no cost there is nothing to divide by, so any price gives margin 0.
TEST_F(MasterBarangTest, WithAZeroCostEveryMarginShownIs0AndAMarginGivesPrice0)
{
    branch->exec(QStringLiteral("UPDATE tm_barang SET HargaAvg = 0 WHERE KodeBrg = 'BR-001'"));
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    EXPECT_EQ(record(form, "PersenRetail"), db::Currency{});
    EXPECT_EQ(record(form, "PersenGrosir"), db::Currency{});
    type(QStringLiteral("dbHargaGrosir"), QStringLiteral("1500"));
    press(Qt::Key_Tab);
    EXPECT_EQ(record(form, "PersenGrosir"), db::Currency{});
    type(QStringLiteral("dbPersenGrosir"), QStringLiteral("30"));
    press(Qt::Key_Tab);
    // The typed price of 1500 is replaced by 0, since 30 percent on top of nothing is nothing.
    // Leaving a margin always wins over the price beside it.
    EXPECT_EQ(record(form, "HargaGrosir"), db::Currency{});
}

TEST_F(MasterBarangTest, LeavingTheCostRecomputesBothMarginsFromTheirPrices)
{
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    // Wrong margins are put straight into the record, without leaving a field that would correct
    // them. What follows can then come only from leaving the cost.
    form->dmdData.field(QStringLiteral("PersenRetail")).setValue(money("1"));
    form->dmdData.field(QStringLiteral("PersenGrosir")).setValue(money("1"));
    // The cost is not changed; passing through its field is enough to work out both margins again.
    focus(QStringLiteral("dbHargaAvg"));
    press(Qt::Key_Tab);
    EXPECT_EQ(record(form, "PersenRetail"), money("25"));
    EXPECT_EQ(record(form, "PersenGrosir"), money("50"));
}

TEST_F(MasterBarangTest, LockedAreaRowsAreNotRecomputedWhenPassedThrough)
{
    // Level 05 may not edit the area rows, and the changed cost no longer fits the stored price
    // and margin of the first one.
    dm().HakAkses = QStringLiteral("05");
    branch->exec(QStringLiteral("UPDATE tm_barang SET HargaAvg = 1003 WHERE KodeBrg = 'BR-001'"));
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    focus(QStringLiteral("dbPersenGrosir1"));
    press(Qt::Key_Tab);
    // A recomputed price would be 1003 * 1.4 = 1404.2, so 1404. The stored 1400 stays, because
    // tabbing through a locked field must not change an item.
    EXPECT_EQ(record(form, "HargaGrosir1"), money("1400"));
}

// --- field checks ----------------------------------------------------------------------

struct CheckCase {
    const char *field;
    const char *entry;
    const char *message; // empty: accepted
};

// Each case enters one code in one field and leaves it with Enter.
class MasterBarangCheckTest : public MasterBarangTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(MasterBarangCheckTest, EnterChecksTheCodeAgainstItsTable)
{
    TFMasterBarang *form = openForm();
    // A new code is entered first, so the check runs on a started item and no message is due to a
    // missing code.
    enterCode(QStringLiteral("br300"));
    const QString field = QString::fromLatin1(GetParam().field);
    // The unit is an editable list and not a plain text field; its text is set directly, which
    // allows a unit that is not in the list.
    if (field == u"dbSatuan") {
        focus(field);
        form->dbSatuan->setEditText(QString::fromLatin1(GetParam().entry));
    } else {
        type(field, QString::fromLatin1(GetParam().entry));
    }
    press(Qt::Key_Return);
    const QString message = QString::fromLatin1(GetParam().message);
    // An accepted code says nothing and lets the cursor move on. A refused one warns and holds the
    // cursor in the field, so the user can correct it at once.
    if (message.isEmpty()) {
        EXPECT_EQ(said(), Said());
        EXPECT_NE(focusedName(), field);
    } else {
        EXPECT_EQ(said(), Said{warning(message)});
        EXPECT_EQ(focusedName(), field);
    }
}

// Inactive codes such as G09, S09 and GD9 are refused with the same words as codes that do not
// exist. An empty supplier is accepted, since that entry is optional.
INSTANTIATE_TEST_SUITE_P(
    MasterBarang, MasterBarangCheckTest,
    ::testing::Values(CheckCase{"dbKodeGol", "G01", ""}, CheckCase{"dbKodeGol", "G77", "Kode Group Barang G77 Tidak Ada ..!"},
                      CheckCase{"dbKodeGol", "G09", "Kode Group Barang G09 Tidak Ada ..!"},
                      CheckCase{"dbKodeSupp", "S01", ""}, CheckCase{"dbKodeSupp", "S09", "Kode Supplier S09 Tidak Ada ..!"},
                      CheckCase{"dbKodeSupp", "", ""},
                      CheckCase{"dbDefaultGdBeli", "GD2", ""},
                      CheckCase{"dbDefaultGdBeli", "GD9", "Kode Gudang GD9 Tidak Ada ..!"},
                      CheckCase{"dbDefaultGdJual", "GDX", "Kode Gudang GDX Tidak Ada ..!"},
                      CheckCase{"dbSatuan", "DUS", ""}, CheckCase{"dbSatuan", "KG", "Kode Satuan KG Tidak Ada ..!"}),
    [](const auto &testCase) { return "Case" + std::to_string(testCase.index); });

// Passing the check does three things: it stores the code in the working record, fills the name
// label and moves the cursor on. After the supplier that is the active mark.
TEST_F(MasterBarangTest, APassedCheckStoresTheCodeAndShowsTheName)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br300"));
    type(QStringLiteral("dbDefaultGdJual"), QStringLiteral("GD2"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->lblNamaGdJual->text(), QStringLiteral("Gudang Dua"));
    EXPECT_EQ(recordText(form, "DefaultGdJual"), QStringLiteral("GD2"));
    type(QStringLiteral("dbKodeSupp"), QStringLiteral("S01"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->lblNamaSupp->text(), QStringLiteral("PT Wangi"));
    EXPECT_EQ(recordText(form, "KodeSupp"), QStringLiteral("S01"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbAktif"));
}

// --- keys and pick lists ----------------------------------------------------------------

TEST_F(MasterBarangTest, PickListsRefuseToOpenWithoutACode)
{
    openForm();
    // The cursor is put on the name first in each round, so finding it in the code field
    // afterwards shows that the refusal moved it. No dialog answer is prepared, as none may open.
    for (int key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        focus(QStringLiteral("dbNamaBrg"));
        clearMessages();
        press(key);
        EXPECT_EQ(said(), Said{warning(QStringLiteral("Isi Kode Barang Dulu ..!"))}) << key;
        EXPECT_EQ(focusedName(), QStringLiteral("dbKode")) << key;
    }
}

TEST_F(MasterBarangTest, F2PicksAnActiveGroupAndMovesToTheItemKind)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br400"));
    // Plays the user's part in the pick list: it checks which dialog came up, sets the chosen
    // row's fields and accepts. It uses EXPECT with an early return because ASSERT cannot be used
    // in a function that returns a value.
    answerDialog([](QDialog &d) {
        auto *list = dynamic_cast<masterdata::TFlistGolongan *>(&d);
        EXPECT_NE(list, nullptr);
        if (!list)
            return int(QDialog::Rejected);
        // The item master asks for active rows only, in line with the check that refuses an
        // inactive code typed by hand.
        EXPECT_TRUE(list->AktifSaja);
        list->KodeGol = QStringLiteral("G02");
        list->NamaGol = QStringLiteral("Kopi");
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(form->dbKodeGol->text(), QStringLiteral("G02"));
    EXPECT_EQ(recordText(form, "KodeGol"), QStringLiteral("G02"));
    EXPECT_EQ(form->lblNamaGol->text(), QStringLiteral("Kopi"));
    // A pick moves the cursor past the group to the next entry, as a checked code does.
    EXPECT_EQ(focusedName(), QStringLiteral("dbJenisBrg"));
}

TEST_F(MasterBarangTest, F5AndF6PickWarehousesAndF7ASupplier)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br401"));
    // Prepares the answer for one dialog, so it is called again before each key. The code is
    // captured by value because the inner function runs later, when the dialog opens.
    const auto pickWarehouse = [this](const QString &kode) {
        answerDialog([kode](QDialog &d) {
            auto *list = dynamic_cast<masterdata::TFlistGudang *>(&d);
            EXPECT_NE(list, nullptr);
            if (!list)
                return int(QDialog::Rejected);
            EXPECT_TRUE(list->AktifSaja);
            // Only the code is set here; the name in the label comes from the form's own lookup.
            list->KodeGd = kode;
            return int(QDialog::Accepted);
        });
    };
    pickWarehouse(QStringLiteral("GD2"));
    press(Qt::Key_F5);
    EXPECT_EQ(form->dbDefaultGdBeli->text(), QStringLiteral("GD2"));
    EXPECT_EQ(form->lblNamaGdBeli->text(), QStringLiteral("Gudang Dua"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbDefaultGdJual"));

    pickWarehouse(QStringLiteral("GD2"));
    press(Qt::Key_F6);
    EXPECT_EQ(recordText(form, "DefaultGdJual"), QStringLiteral("GD2"));
    // The keys follow the order of the fields: F5 leads to the sales warehouse, F6 to the supplier
    // and F7 to the active mark.
    EXPECT_EQ(focusedName(), QStringLiteral("dbKodeSupp"));

    answerDialog([](QDialog &d) {
        auto *list = dynamic_cast<masterdata::TFlistSupplier *>(&d);
        EXPECT_NE(list, nullptr);
        if (!list)
            return int(QDialog::Rejected);
        EXPECT_TRUE(list->AktifSaja);
        list->KodeSupp = QStringLiteral("S01");
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(form->lblNamaSupp->text(), QStringLiteral("PT Wangi"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbAktif"));

    // Nothing chosen leaves the field as it was.
    answerDialog([](QDialog &) { return int(QDialog::Rejected); });
    press(Qt::Key_F5);
    EXPECT_EQ(form->dbDefaultGdBeli->text(), QStringLiteral("GD2"));
}

// --- entries that must not change stored data silently ------------------------------

TEST_F(MasterBarangTest, ALoadClearsEveryEntryItDoesNotFill)
{
    // BR-002 has no kind, supplier, default warehouses or group.
    branch->exec(QStringLiteral("INSERT INTO tm_barang (KodeBrg, NamaBrg, GudangBrg, Satuan, Aktif) VALUES"
                                " ('BR-002', 'TANPA JENIS', 'RAK A', 'PCS', 'Y')"));
    // BR-001 fills each entry, and then BR-002, which has almost none, is entered over it.
    // Anything still showing from BR-001 would be saved into the wrong item.
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    ASSERT_EQ(form->dbJenisBrg->currentText(), QStringLiteral("BAHAN"));
    ASSERT_EQ(form->dbKodeSupp->text(), QStringLiteral("S01"));

    struct Case {
        const char *name;
        bool yes;
        const char *kind; // what the kind box shows afterwards
    };
    // The same rule holds for both answers. After Yes the kind is empty as stored; after No the
    // form is that of a new item, with the first kind preselected.
    for (const Case &c : {Case{"loaded", true, ""}, Case{"not loaded", false, "JADI"}}) {
        SCOPED_TRACE(c.name);
        answerYes();
        enterCode(QStringLiteral("br001"));
        c.yes ? answerYes() : answerNo();
        // Loading BR-001 has moved the cursor to the name, so it goes back to the code before the
        // next one is typed.
        form->dbKode->setFocus();
        enterCode(QStringLiteral("br002"));
        EXPECT_EQ(form->dbJenisBrg->currentText(), QString::fromUtf8(c.kind));
        for (QLineEdit *edit : {form->dbKodeSupp, form->dbDefaultGdBeli, form->dbDefaultGdJual, form->dbKodeGol})
            EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
        for (QLabel *label : {form->lblNamaSupp, form->lblNamaGdBeli, form->lblNamaGdJual, form->lblNamaGol})
            EXPECT_EQ(label->text(), QString()) << label->objectName().toStdString();
        // BR-001 is inactive, so a checked box here can come only from BR-002 or from the reset.
        EXPECT_EQ(form->dbAktif->isChecked(), true);
    }

    // The loaded item without a kind is saved without one.
    answerYes();
    enterCode(QStringLiteral("br001"));
    answerYes();
    form->dbKode->setFocus();
    enterCode(QStringLiteral("br002"));
    // BR-002 has no group and a save requires one, so it is filled in before F9.
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G02"));
    press(Qt::Key_Return);
    clearMessages();
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Edit Data..?")});
    // The kind stays empty; a preselected JADI written here would have changed the item without
    // anyone choosing it.
    EXPECT_EQ(storedText(QStringLiteral("JenisBrg"), QStringLiteral("BR-002")), QString());
    EXPECT_EQ(storedText(QStringLiteral("KodeSupp"), QStringLiteral("BR-002")), QString());
    EXPECT_EQ(storedText(QStringLiteral("DefaultGdBeli"), QStringLiteral("BR-002")), QString());
}

// When something is missing, the cursor goes to the first gap in the order name, group, location.
TEST_F(MasterBarangTest, TheIncompleteEntryRefusalFocusesTheFirstMissingEntry)
{
    struct Case {
        const char *name;
        const char *group;
        bool locations;
        const char *focused;
    };
    const Case cases[] = {
        {"", "G02", true, "dbNamaBrg"},
        {"KOPI", "", true, "dbKodeGol"},
        {"KOPI", "G02", false, "dbGudangBrg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focused);
        // Without settings rows the location list is empty and nothing is preselected. The rows
        // are not restored, so this case has to stay last.
        if (!c.locations)
            branch->exec(QStringLiteral("DELETE FROM tm_setupall WHERE Groups = 'GudangBrg'"));
        TFMasterBarang *form = openForm();
        enterCode(QStringLiteral("br100"));
        type(QStringLiteral("dbNamaBrg"), QString::fromUtf8(c.name));
        type(QStringLiteral("dbKodeGol"), QString::fromUtf8(c.group));
        if (*c.group)
            press(Qt::Key_Return);
        // The cursor is moved to a field that is none of the expected ones, so its final place
        // shows where the refusal put it.
        focus(QStringLiteral("dbHargaMinim"));
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(said(), Said{warning(QStringLiteral("Pengisian Data Tidak Lengkap uvo* ..!"))});
        EXPECT_EQ(focusedName(), QString::fromLatin1(c.focused));
        EXPECT_FALSE(itemExists(QStringLiteral("BR-100")));
        // Closes this form so that the next case opens a new one, which reads the settings again.
        form->closeForm();
        settle();
    }
}

TEST_F(MasterBarangTest, EachTextEntryHoldsNoMoreThanItsColumn)
{
    TFMasterBarang *form = openForm();
    // Pairs each entry with its column. Lists have their limit on the inner line edit, which
    // exists only while the list is editable.
    const std::pair<QLineEdit *, const char *> entries[] = {
        {form->dbKode, "KodeBrg"},
        {form->dbNamaBrg, "NamaBrg"},
        {form->dbKodeGol, "KodeGol"},
        {form->dbDefaultGdBeli, "DefaultGdBeli"},
        {form->dbDefaultGdJual, "DefaultGdJual"},
        {form->dbKodeSupp, "KodeSupp"},
        {form->dbKodeBrgBesar[0], "KodeBrg1"},
        {form->dbKodeBrgBesar[2], "KodeBrg3"},
        {form->dbKeterangan, "Keterangan"},
        {form->dbSatuan->lineEdit(), "Satuan"},
        {form->dbsatuan[1]->lineEdit(), "Satuan2"},
    };
    for (const auto &[edit, column] : entries) {
        ASSERT_TRUE(edit);
        // The expected limit is read from the schema and not written here, so a widened or
        // narrowed column makes the test fail until the form follows.
        db::Query q(*branch, QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS"
                                            " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tm_barang'"
                                            " AND COLUMN_NAME = :c"));
        q.bind(QStringLiteral("c"), QString::fromLatin1(column));
        q.open();
        ASSERT_FALSE(q.isEmpty()) << column;
        EXPECT_EQ(ui::lengthLimit(edit), int(q.field(0).asInteger())) << column;
    }
    enterCode(QStringLiteral("br100"));
    form->dbSatuan->setEditText(QString());
    type(QStringLiteral("dbSatuan"), QStringLiteral("KILOGRAMMES"));
    // The typed word has 11 letters and the column holds 10. The last letter is dropped and the
    // user is told, so the shortening is not silent.
    EXPECT_EQ(form->dbSatuan->currentText(), QStringLiteral("KILOGRAMME"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Satuan Terlalu Panjang, Maksimal 10 Karakter ..!")});
}

TEST_F(MasterBarangTest, TheItemTableDescriptionMatchesTheSchema)
{
    // Every column the item master reads and writes exists with the type it
    // is described with, and each text column with the size that limits its
    // entry and the refusal of a longer list value.
    const std::pair<db::FieldType, QStringList> types[] = {
        {db::FieldType::String, {QStringLiteral("varchar"), QStringLiteral("char")}},
        {db::FieldType::Currency, {QStringLiteral("decimal")}},
        {db::FieldType::Float, {QStringLiteral("double")}},
        {db::FieldType::Integer, {QStringLiteral("int")}},
        {db::FieldType::DateTime, {QStringLiteral("datetime")}},
    };
    // This description is what the form's limits and its statements rest on; a difference from the
    // real table would show up only when a value is cut or refused.
    const db::Table &table = masterdata::itemTable();
    EXPECT_EQ(table.name(), QStringLiteral("tm_barang"));
    EXPECT_EQ(table.keyNames(), QStringList{QStringLiteral("KodeBrg")});
    for (const db::Column &c : table.columns()) {
        db::Query q(*branch, QStringLiteral("SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS"
                                            " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tm_barang'"
                                            " AND COLUMN_NAME = :c"));
        q.bind(QStringLiteral("c"), c.name);
        q.open();
        ASSERT_FALSE(q.isEmpty()) << c.name.toStdString();
        const QString type = q.field(0).asString().toLower();
        // Stays false when the described type is not in the list above, so a column of a new kind
        // fails until it is added there.
        bool known = false;
        for (const auto &[fieldType, names] : types)
            if (fieldType == c.type)
                known = names.contains(type);
        EXPECT_TRUE(known) << c.name.toStdString() << " is " << type.toStdString();
        // Only text columns have a length to compare.
        if (c.type == db::FieldType::String) {
            EXPECT_EQ(c.size, int(q.field(1).asInteger())) << c.name.toStdString();
        }
    }
}

TEST_F(MasterBarangTest, AListValueLongerThanItsColumnIsRefusedNotStoredCut)
{
    // Adds a kind of 11 characters, where the column holds 10, and a location of 51, where it
    // holds 50. Each is just one too long.
    branch->exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES"
                                " ('JenisBrg', '03', 'BARANG JADI'), ('GudangBrg', '03', '%1')")
                     .arg(QString(51, u'R')));
    // The choice is a function of the form because each case opens its own form inside the loop.
    struct Case {
        const char *name;
        std::function<void(TFMasterBarang *)> choose;
        QString said;
        const char *focused;
    };
    const Case cases[] = {
        {"kind", [](TFMasterBarang *f) { f->dbJenisBrg->setCurrentText(QStringLiteral("BARANG JADI")); },
         QStringLiteral("Jenis Barang BARANG JADI Terlalu Panjang, Maksimal 10 Karakter ..!"), "dbJenisBrg"},
        {"location", [](TFMasterBarang *f) { f->dbGudangBrg->setCurrentText(QString(51, u'R')); },
         QStringLiteral("Gudang Barang ") + QString(51, u'R') + QStringLiteral(" Terlalu Panjang, Maksimal 50 Karakter ..!"),
         "dbGudangBrg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFMasterBarang *form = openForm();
        enterCode(QStringLiteral("br300"));
        type(QStringLiteral("dbNamaBrg"), QStringLiteral("PANJANG"));
        type(QStringLiteral("dbKodeGol"), QStringLiteral("G02"));
        press(Qt::Key_Return);
        // Chosen from the list and not typed, so no limit on typing can stop it; the save has to
        // check the length itself.
        c.choose(form);
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(said(), Said{warning(c.said)});
        // The value is neither stored nor cut short, and the cursor goes to the list that has to
        // be changed.
        EXPECT_FALSE(itemExists(QStringLiteral("BR-300")));
        EXPECT_EQ(focusedName(), QString::fromLatin1(c.focused));
        form->closeForm();
        settle();
    }
}

TEST_F(MasterBarangTest, AWarehouseCodeLongerThanTheDefaultColumnIsNeverADefault)
{
    // The lowest warehouse code does not fit the item's 5-character columns.
    branch->exec(QStringLiteral("INSERT INTO tm_gudang (KodeGd, NamaGd, Aktif) VALUES ('AGUDANG', 'Gudang A', 'Y')"));
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br200"));
    // The default stays empty; it is not cut to 5 characters, which would name a warehouse that
    // does not exist, and does not move on to GD1.
    EXPECT_EQ(form->dbDefaultGdBeli->text(), QString());
    EXPECT_EQ(recordText(form, "DefaultGdJual"), QString());

    answerDialog([](QDialog &d) {
        static_cast<masterdata::TFlistGudang &>(d).KodeGd = QStringLiteral("AGUDANG");
        return int(QDialog::Accepted);
    });
    // The pick list is the other way such a code could get in. It is refused there with a message,
    // and both the field and the record stay empty.
    press(Qt::Key_F5);
    EXPECT_EQ(said(), Said{warning(QStringLiteral("Kode Gudang AGUDANG Terlalu Panjang, Maksimal 5 Karakter ..!"))});
    EXPECT_EQ(form->dbDefaultGdBeli->text(), QString());
    EXPECT_EQ(recordText(form, "DefaultGdBeli"), QString());
}

TEST_F(MasterBarangTest, AmountFieldsTakeNumbersOnly)
{
    TFMasterBarang *form = openForm();
    enterCode(QStringLiteral("br100"));
    struct Case {
        const char *field;
        const char *typed;
        const char *shown; // while the field still has the focus
    };
    // Keys that do not belong in a number are dropped one by one while typing, so 12x5 becomes
    // 125. A leading minus and the decimal comma are accepted where shown.
    for (const Case &c : {Case{"dbHargaGrosir", "abc", ""}, Case{"dbHargaGrosir", "12x5", "125"},
                          Case{"dbPersenGrosir", "1o", "1"}, Case{"dbStockMin", "-4e", "-4"},
                          Case{"dbBerat", "0,2kg", "0,2"}}) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        auto *edit = widget<QLineEdit>(QString::fromLatin1(c.field));
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Emptied first, so that what the field shows comes from this case alone.
        edit->clear();
        type(QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    }
    // Letters never reach the record as 0: the last price typed stays.
    type(QStringLiteral("dbHargaGrosir"), QStringLiteral("1500"));
    // Moving to another field commits the price of 1500 to the record.
    focus(QStringLiteral("dbHargaMinim"));
    type(QStringLiteral("dbHargaGrosir"), QStringLiteral("x"));
    focus(QStringLiteral("dbHargaMinim"));
    // The lone letter was dropped, and leaving the field after it must not store 0 in place of the
    // price.
    EXPECT_EQ(record(form, "HargaGrosir"), money("1500"));
}

TEST_F(MasterBarangTest, F1PicksAnItemWhichIsThenLoadedAfterTheQuestion)
{
    TFMasterBarang *form = openForm();
    // Picking an item only supplies its code. It is then treated like a typed one, so the load
    // question still follows, and its answer is prepared after the dialog's.
    answerDialog([](QDialog &d) {
        auto *list = dynamic_cast<masterdata::TFlistBarang *>(&d);
        EXPECT_NE(list, nullptr);
        if (!list)
            return int(QDialog::Rejected);
        list->KodeBrg = QStringLiteral("BR-001");
        return int(QDialog::Accepted);
    });
    answerYes();
    press(Qt::Key_F1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Edit Barang BR-001..?")});
    EXPECT_EQ(form->dbNamaBrg->text(), QStringLiteral("SABUN MANDI"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbNamaBrg"));
}

TEST_F(MasterBarangTest, ModeBarcodeJumpsToTheNameWhenTheCodeReaches20Characters)
{
    // The usual mask has room for 6 characters, so it is removed to let 20 be typed.
    branch->exec(QStringLiteral("UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'Masking' AND SubGroups = 'KodeBrg'"));
    // This setting takes a small y, unlike HiddenGdMbarang, where only the capital counts.
    fields().ModeBarcode = QStringLiteral("y");
    TFMasterBarang *form = openForm();
    type(QStringLiteral("dbKode"), QStringLiteral("12345678901234567890"));
    // No Enter is pressed: the twentieth character itself leaves the field, and the code is
    // already in the working record.
    EXPECT_EQ(focusedName(), QStringLiteral("dbNamaBrg"));
    EXPECT_EQ(recordText(form, "KodeBrg"), QStringLiteral("12345678901234567890"));
}

TEST_F(MasterBarangTest, WithoutModeBarcodeA20CharacterCodeStaysInTheField)
{
    branch->exec(QStringLiteral("UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'Masking' AND SubGroups = 'KodeBrg'"));
    // The same 20 characters with the setting off, which shows that the jump comes from the
    // setting and not from a full field.
    fields().ModeBarcode = QStringLiteral("N");
    openForm();
    type(QStringLiteral("dbKode"), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
}

// --- deleting and closing -------------------------------------------------------------------

TEST_F(MasterBarangTest, DeletingRemovesTheItemAndItsOpeningStockAfterOk)
{
    TFMasterBarang *form = openForm();
    answerYes();
    enterCode(QStringLiteral("br001"));
    // The refusal is tried first on the same loaded item, so the second click also shows that
    // cancelling kept it loaded.
    answerNo(); // Cancel
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(messageTexts().last(), QStringLiteral("Yakin Hapus Master Barang 'BR-001'..?"));
    EXPECT_TRUE(itemExists(QStringLiteral("BR-001")));

    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_FALSE(itemExists(QStringLiteral("BR-001")));
    // The opening row goes with the item; left behind, it would belong to a code that no longer
    // exists.
    EXPECT_FALSE(stored(QStringLiteral("tb_saldoawal"), QStringLiteral("KodeBrg"), QStringLiteral("BR-001")).isValid());
    EXPECT_EQ(focusedName(), QStringLiteral("dbKode"));
    EXPECT_EQ(form->dbNamaBrg->text(), QString());
    // After a delete the form is reset as it is after a save, with the first location preselected.
    EXPECT_EQ(form->dbGudangBrg->currentText(), QStringLiteral("RAK A"));
}

// The session drops at the COMMIT of a save or a delete, after the server
// stored it or before: the form says what happened, never "cancelled" for
// an item that was stored.
TEST_F(MasterBarangTest, ASessionLostAtCommitIsReportedAsTheItemWasStored)
{
    db::Connection &c = dm().dbMydac;
    // Breaks the form's own connection at a commit; the second connection stays up, and the checks
    // below read the tables through it.
    testsupport::CommitDrop drop(c, *branch);
    // The flag tells whether the server keeps the commit before the session drops. Inside this
    // function the name stored means that flag and not the fixture's reader. Messages are cleared
    // so that errorShown covers just the step that follows.
    const auto dropAtNextCommit = [&](bool stored) {
        drop.atNextCommit(stored);
        clearMessages();
    };
    // Looks for an error among the messages, as the save and delete questions are recorded there
    // too.
    const auto errorShown = [&] {
        for (const ShownMessage &m : messages())
            if (m.kind == ui::MessageKind::Error)
                return true;
        return false;
    };

    TFMasterBarang *form = openForm();
    // An edit stored before the drop: saved, the form cleared as after any save.
    answerYes();
    enterCode(QStringLiteral("br001"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("SABUN BARU"));
    // Armed after the item is loaded, right before the save, so the commit it meets is the save's.
    dropAtNextCommit(true);
    answerYes();
    press(Qt::Key_F9);
    // The commit was kept, so the user must see a normal save. An error here would invite saving
    // the same item a second time.
    EXPECT_FALSE(errorShown()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg")), QStringLiteral("SABUN BARU"));
    EXPECT_EQ(form->dbNamaBrg->text(), QString());

    // An edit lost with the session: not saved, said so, the entries kept.
    answerYes();
    enterCode(QStringLiteral("br001"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("SABUN GAGAL"));
    dropAtNextCommit(false);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_TRUE(errorShown());
    // The commit was lost, so the message says the save was cancelled, and the table still holds
    // the name from the step before.
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("dibatalkan"))) << messages().last().text.toStdString();
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg")), QStringLiteral("SABUN BARU"));
    // The entries and the loaded item stay on the form, which is why the delete below can follow
    // without loading BR-001 again.
    EXPECT_EQ(form->dbNamaBrg->text(), QStringLiteral("SABUN GAGAL"));
    EXPECT_FALSE(c.inTransaction());

    // A delete lost with the session leaves the item; one stored before the drop removes it.
    dropAtNextCommit(false);
    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_TRUE(errorShown());
    // The item survives the lost commit and the form still has it, so the same button can be
    // pressed again.
    EXPECT_TRUE(itemExists(QStringLiteral("BR-001")));
    dropAtNextCommit(true);
    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_FALSE(errorShown()) << messageTexts().join(u'|').toStdString();
    // This time the delete was kept by the server before the drop, so the item is gone and no
    // error is shown.
    EXPECT_FALSE(itemExists(QStringLiteral("BR-001")));

    // A new item stored before the drop.
    enterCode(QStringLiteral("br600"));
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("BARU"));
    type(QStringLiteral("dbKodeGol"), QStringLiteral("G01"));
    press(Qt::Key_Return);
    // For a new item the commit covers two inserts, the item and its opening row. Reporting a
    // failure would send the user into the refusal for a code that already exists.
    dropAtNextCommit(true);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_FALSE(errorShown()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(storedText(QStringLiteral("NamaBrg"), QStringLiteral("BR-600")), QStringLiteral("BARU"));
}

TEST_F(MasterBarangTest, F10ClosesWithoutAQuestion)
{
    openForm();
    type(QStringLiteral("dbNamaBrg"), QStringLiteral("BELUM DISIMPAN"));
    press(Qt::Key_F10);
    // Lets the closing finish before the host is asked whether the form is still there.
    settle();
    EXPECT_EQ(host().find<TFMasterBarang>(), nullptr);
    // Unsaved entries are dropped without a word; closing asks nothing even when a name has been
    // typed.
    EXPECT_EQ(said(), Said());
}

TEST_F(MasterBarangTest, TheButtonsCarryTheirKeys)
{
    TFMasterBarang *form = openForm();
    // The ampersand marks the letter that works with Alt. The function key is only part of the
    // caption, so a changed key has to be changed here as well.
    EXPECT_EQ(form->btnKeluar->text(), QStringLiteral("F10 - &Keluar"));
    EXPECT_EQ(form->btnSimpan->text(), QStringLiteral("F9 - &Simpan"));
    EXPECT_EQ(form->btnHapus->text(), QStringLiteral("&Hapus"));
    EXPECT_EQ(form->btnCetak->text(), QStringLiteral("F8 - &Cetak"));
    EXPECT_EQ(form->btnExport->text(), QStringLiteral("F12 - &Export Excel"));
    EXPECT_EQ(form->btnImport->text(), QStringLiteral("F11 - &Import Excel"));
}

TEST_F(MasterBarangTest, TheMenuOpensTheFormByItsClassName)
{
    // The forms have to be registered before one can be opened by name, because the menu knows the
    // class only as text.
    masterdata::registerForms();
    ui::MdiForm *form = app::FormRegistry::openChild(QStringLiteral("TFMasterBarang"), host());
    ASSERT_NE(form, nullptr);
    EXPECT_NE(dynamic_cast<TFMasterBarang *>(form), nullptr);
}

} // namespace
