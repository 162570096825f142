// The production forms driven as a user drives them: a recipe typed and
// saved, a result loaded from it and rescaled by its batch count (with the
// bad inputs refused and the entries kept), saved and printed, and the two
// lists.

#include "production/HasilProduksi.h"
#include "production/MasterProduksi.h"
#include "production/ProductionLists.h"
#include "production/Recipe.h"
#include "production/ResultPrint.h"
#include "production/ResultStore.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/ui/DbGrid.h"

#include "support/FaultProxy.h"
#include "support/MasterFormTest.h"
#include "GridTyping.h"
#include "Recipes.h"
#include "support/Money.h"
#include "support/ProductionDocuments.h"
#include "support/TestDatabase.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace production;
using testsupport::rp;

namespace {

// Every test starts from the same four items, opening balances in warehouse GP, a fixed user and a
// fixed clock, so the stock, costs and document numbers expected below can be written out as
// literals. The forms are driven by keys through the inherited helpers, and the outcome is read
// back both from the widgets and from the tables.
class ProductionFormsTest : public GridTyping<testsupport::MasterFormTest> {
protected:
    ProductionFormsTest() : GridTyping(u"prodform"_s) {}

    void prepareBranch() override
    {
        // Automatic journals are switched off, and settings 253 and 890 are removed so the print
        // test sees what registerResultPrint writes. TEPUNG has a second unit, SAK, of 25 KG,
        // which makes a sack worth 25 x 10,000 = 250,000. ROTI has neither cost nor opening
        // balance, so its average after a save comes from the result alone.
        branch->exec(
            u"DELETE FROM tr_hasilproduksi_d; DELETE FROM tr_hasilproduksi_m; DELETE FROM tm_produk_d;"
            u"DELETE FROM tm_produk_m; DELETE FROM tjurnal_d; DELETE FROM tjurnal_m; DELETE FROM tm_posting;"
            u"DELETE FROM tb_saldoawal; DELETE FROM tm_stockbrg; DELETE FROM tm_barang;"
            u"DELETE FROM tm_setupall WHERE Groups IN ('Penjualan Rakitan', 'Template', 'AutoJurnal')"
            u" OR setupall_id IN (253, 890);"
            u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Aktif', 'N');"
            u"INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Satuan, Satuan1, Konv1, HargaAvg, HargaAVGProd, JenisBrg)"
            u" VALUES ('TEPUNG', 'Tepung', 'BB', 'KG', 'SAK', 25, 10000, 10000, 'Inventory'),"
            u" ('GULA', 'Gula', 'BB', 'KG', '', 0, 15000, 15000, 'Inventory'),"
            u" ('BR17', 'Bahan Lain', 'BB', 'PCS', '', 0, 500, 500, 'Inventory'),"
            u" ('ROTI', 'Roti Manis', 'BJ', 'PCS', '', 0, 0, 0, 'Inventory');"
            u"INSERT INTO tb_saldoawal (KodeBrg, NamaBrg, KodeGd, Satuan, Konv, SaldoAwal, HargaAvg) VALUES"
            u" ('TEPUNG', 'Tepung', 'GP', 'KG', 1, 1000, 10000), ('GULA', 'Gula', 'GP', 'KG', 1, 500, 15000),"
            u" ('BR17', 'Bahan Lain', 'GP', 'PCS', 1, 500, 500);"_s);
    }

    void SetUp() override
    {
        // The base runs first, as the user and clock set afterwards have to stand when the test
        // begins. The date ends up in the document numbers: 14 March 2025 gives 2503140001 for the
        // first result of the day.
        MasterFormTest::SetUp();
        dm().UserName = u"Admin"_s;
        setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 0)));
    }

    // The data module's connection, for the tests' direct calls to the storage functions. The lost
    // commit test puts its link on this same connection.
    db::Connection &conn() { return dm().dbMydac; }

    // A recipe through its save: 2.5 kg of flour and 1 kg of sugar make 50.
    void saveRecipeR1()
    {
        // A batch is worth 2.5 x 10,000 + 1 x 15,000 = 40,000, and later tests multiply that by
        // the batch count. ASSERT leaves only this helper: if the save fails, the calling test
        // runs on and stops at its own check of the lines loaded.
        ASSERT_EQ(storeRecipe(conn(), u"R1"_s, 50, {{u"TEPUNG"_s, u"KG"_s, 2.5, 10000}, {u"GULA"_s, u"KG"_s, 1, 15000}}),
                  app::DocumentSaveResult::Saved);
    }
};

TEST_F(ProductionFormsTest, ARecipeIsTypedAndSavedWithItsUnitsPrices)
{
    auto &form = open<TFMasterProduksi>();
    // R1 is not stored yet, so Return on its code puts the form into Buat. Return on the product
    // code below then fills in the name and group from the item master.
    type(u"dbKodeMaster"_s, u"R1"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(form.status(), TFMasterProduksi::Status::Buat);
    type(u"dbKodeProduk"_s, u"ROTI"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(widget<QLineEdit>(u"dbNamaProduk"_s)->text(), u"Roti Manis"_s);
    EXPECT_EQ(widget<QLineEdit>(u"dbKodeGol"_s)->text(), u"BJ"_s);

    auto *grid = widget<ui::DbGrid>(u"dbgDetil"_s);
    typeLine(grid, u"TEPUNG"_s);
    EXPECT_EQ(cell(grid, 0, u"Harga"_s), u"10.000,00"_s);
    // Choosing another unit reprices the line by that unit's factor: 10,000 a KG becomes 25 x
    // 10,000 = 250,000 a SAK. The quantity is not touched.
    chooseInCell(grid, u"Satuan"_s, u"SAK"_s);
    EXPECT_EQ(cell(grid, 0, u"Harga"_s), u"250.000,00"_s);
    typeLine(grid, u"GULA"_s);
    // Only sugar gets a quantity typed. The flour line is stored with 1 further down, which shows
    // that a new line starts at 1.
    typeCell(grid, u"Jml"_s, u"2"_s);

    // A yield of 0 is refused, the entries kept.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Pengisian Data Tidak Lengkap* ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_produk_m"_s), u"0"_s);
    clearMessages();
    type(u"dbJml"_s, u"50"_s);
    // The answer is set up before F9 because the question is asked while the key press is still
    // being handled.
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Simpan Data Baru No : R1 ..?"_s, u"Simpan/Update Data No : ROTI, Berhasil .."_s}));
    // Each line keeps the factor of its unit.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemBrg, ':', KodeBrg, ':', Satuan, ':', 0e0 + Jml, ':', 0e0 + Harga,"
                    u" ':', 0e0 + Konv) ORDER BY ItemBrg) FROM tm_produk_d WHERE KodeProduk = 'R1'"_s),
              u"1:TEPUNG:SAK:1:250000:25,2:GULA:KG:2:15000:1"_s);
    // The value is 1 x 250,000 + 2 x 15,000 = 280,000. Adding 0e0 turns a decimal column into a
    // floating-point number, so MySQL prints 50 without trailing zeros and the text does not
    // depend on the column's scale.
    EXPECT_EQ(value(u"SELECT CONCAT(KodeProduk, '|', 0e0 + Jml, '|', 0e0 + Nilai, '|', Aktif) FROM tm_produk_m"_s),
              u"ROTI|50|280000|Y"_s);
}

TEST_F(ProductionFormsTest, AResultFromARecipeFollowsItsBatchCountAndIsSaved)
{
    saveRecipeR1();
    // Both shared fields are set before the form opens. The warehouse reaches the lines: each line
    // loaded from the recipe is to carry GP, as the first one is checked to do.
    fields().StatusProduksi = u"BuatProduksi"_s;
    fields().KodeGD = u"GP"_s;
    auto &form = open<TFHasilProduksi>();
    // A new result shows no number field; its number first appears in the message that follows the
    // save.
    EXPECT_FALSE(widget<QLineEdit>(u"dbNoProduksi"_s)->isVisible());
    type(u"dbKodeMaster"_s, u"R1"_s);
    press(Qt::Key_Return);
    auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
    // Before a batch count is entered, the recipe stands as stored: its two lines and its own
    // yield of 50.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(widget<QLineEdit>(u"dbJmlProduksi"_s)->text(), u"50.00"_s);
    EXPECT_EQ(cell(grid, 0, u"KodeGd"_s), u"GP"_s);

    // Each count entered: the first line and the quantity produced
    // afterwards, or the refusal with the entries kept.
    const struct {
        QString count;
        // The state of cbProsesKomposisi for the step. Switched off, only the quantity produced
        // follows the count: with 2 entered the line stays at 10 while the product goes to 50 x 2
        // = 100.
        bool scale;
        QString line, produced, refusal;
    } steps[] = {
        {u"3"_s, true, u"7,5000"_s, u"150.00"_s, {}},
        {u"4"_s, true, u"10,0000"_s, u"200.00"_s, {}},
        {u"2"_s, false, u"10,0000"_s, u"100.00"_s, {}},
        {u"0"_s, true, u"10,0000"_s, u"100.00"_s, u"Jumlah Proses Produksi ROTI Harus Lebih Dari 0 ..!"_s},
        {u"-1"_s, true, u"10,0000"_s, u"100.00"_s, u"Jumlah Proses Produksi ROTI Harus Lebih Dari 0 ..!"_s},
        {u"x"_s, true, u"10,0000"_s, u"100.00"_s, u"Jml Masakan Kosong, Silahkan Isi Terlebih Dahulu!"_s},
        {u"3"_s, true, u"7,5000"_s, u"150.00"_s, {}},
    };
    // The steps run in one form, each starting from what the step before left, so their order
    // matters. Scaling starts from the recipe and not from the current line: 4 after 3 gives 2.5 x
    // 4 = 10, not 7.5 x 4. A refused step must repeat the line and product of the step before it.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.count.toStdString());
        clearMessages();
        // The box is set before the count is typed, since Return applies the count with the box as
        // it stands at that moment.
        widget<QCheckBox>(u"cbProsesKomposisi"_s)->setChecked(s.scale);
        type(u"dbJmlProses"_s, s.count);
        press(Qt::Key_Return);
        settle();
        // No refusal has to become an empty list here; a list holding one empty string would not
        // equal it.
        EXPECT_EQ(messageTexts(), s.refusal.isEmpty() ? QStringList() : QStringList{s.refusal});
        EXPECT_EQ(cell(grid, 0, u"Jml"_s), s.line);
        EXPECT_EQ(widget<QLineEdit>(u"dbJmlProduksi"_s)->text(), s.produced);
        EXPECT_EQ(widget<QLineEdit>(u"dbKodeMaster"_s)->text(), u"R1"_s);
    }
    // Left holding what is no count: the same refusal, the count applied
    // kept, and the entry keeps the focus.
    clearMessages();
    type(u"dbJmlProses"_s, u"x"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(messageTexts(), QStringList{u"Jml Masakan Kosong, Silahkan Isi Terlebih Dahulu!"_s});
    EXPECT_EQ(focusedName(), u"dbJmlProses"_s);
    // The text goes back to 3, the count of the loop's last step, and the header below agrees with
    // it. Entry and result therefore do not drift apart after a refusal.
    EXPECT_EQ(widget<QLineEdit>(u"dbJmlProses"_s)->text(), u"3"_s);
    EXPECT_EQ(form.result().header.JmlProsesProduksi, 3);
    clearMessages();
    // Left with a count typed, it is applied as Enter applies it; F9 with
    // what is no count refuses it and saves nothing.
    const auto leftWith = [&](const QString &count, const QString &line, const QString &produced) {
        // No message at all is expected here, so the messages have to be cleared before each call.
        // The composition box is still checked from the last step, which is why the line follows
        // the count as well.
        type(u"dbJmlProses"_s, count);
        press(Qt::Key_Tab);
        settle();
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(cell(grid, 0, u"Jml"_s), line);
        EXPECT_EQ(widget<QLineEdit>(u"dbJmlProduksi"_s)->text(), produced);
    };
    leftWith(u"4"_s, u"10,0000"_s, u"200.00"_s);
    type(u"dbJmlProses"_s, u"x"_s);
    // The key is pressed while the entry still has the focus and its text has not been applied, so
    // the save has to check the pending text itself. The count in force is still the valid 4;
    // saving with that would hide the bad entry.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Jml Masakan Kosong, Silahkan Isi Terlebih Dahulu!"_s});
    EXPECT_EQ(focusedName(), u"dbJmlProses"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_hasilproduksi_m"_s), u"0"_s);
    clearMessages();
    // Brings the count back to 3, on which the amounts and stored rows below rest.
    leftWith(u"3"_s, u"7,5000"_s, u"150.00"_s);
    // Enter in the read-only quantity produced changes nothing.
    focus(u"dbJmlProduksi"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(widget<QLineEdit>(u"dbJmlProduksi"_s)->text(), u"150.00"_s);

    // A hand-added line at its production cost; only BR17's cost is typed.
    typeLine(grid, u"BR17"_s);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Replaces the 500 of the item master. The quantity stays at the 1 a new line starts with, so
    // the line adds exactly 700 to the value.
    typeCell(grid, u"Harga"_s, u"700"_s);
    grid->view()->setCurrentIndex(grid->model()->index(0, 0));
    // Whether a cost can be typed is decided line by line, not for the whole column: the same
    // column is locked in row 0 and open in row 2.
    const QModelIndex materialCost = grid->model()->index(0, grid->model()->columnOf(u"Harga"_s));
    EXPECT_FALSE(materialCost.flags() & Qt::ItemIsEditable); // the material's average, not typed
    EXPECT_TRUE(grid->model()->index(2, materialCost.column()).flags() & Qt::ItemIsEditable);
    // The flags only keep the view from opening an editor. The model has to refuse a direct write
    // too, or the cost could still be changed from code.
    EXPECT_FALSE(grid->model()->setData(materialCost, u"1"_s, Qt::EditRole));
    EXPECT_EQ(cell(grid, 0, u"Harga"_s), u"10.000,00"_s);
    // 75,000 of flour, 45,000 of sugar and the typed 700 make 120,700, the Nilai stored below.
    EXPECT_EQ(form.result().header.Nilai, rp(7.5 * 10000 + 3 * 15000 + 700));

    clearMessages();
    answerYes(); // "Simpan Data Baru ..?"
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Simpan Data Baru ..?"_s, u"Simpan Data Baru No : HP 2503140001, Berhasil . "_s}));
    EXPECT_EQ(value(u"SELECT CONCAT(KodeMaster, '|', KodeProduk, '|', 0e0 + JmlProsesProduksi, '|', 0e0 + JmlProduksi,"
                    u" '|', 0e0 + Nilai, '|', KodeGD) FROM tr_hasilproduksi_m"_s),
              u"R1|ROTI|3|150|120700|GP"_s);
    // Each line also carries the code of the product it went into, the hand-added one included.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(ItemBrg, ':', KodeBrg, ':', 0e0 + Jml, ':', KodeProduk) ORDER BY ItemBrg)"
                    u" FROM tr_hasilproduksi_d"_s),
              u"1:TEPUNG:7.5:ROTI,2:GULA:3:ROTI,3:BR17:1:ROTI"_s);
    // A successful save empties the form for the next result, in contrast to the refusals above,
    // which keep the entries.
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// The answer to a new result's COMMIT is lost with the server out of reach:
// the outcome is unknown and the entries stay. F9 again, with the link
// back, finds the result stored and says so; it is stored once.
TEST_F(ProductionFormsTest, F9AgainAfterALostCommitTellsTheResultStoredBefore)
{
    saveRecipeR1();
    fields().StatusProduksi = u"BuatProduksi"_s;
    fields().KodeGD = u"GP"_s;
    // The recipe is stored before the link is put on the connection, so its own COMMIT stays out
    // of the trial.
    testsupport::LostCommit link(dm().dbMydac);
    open<TFHasilProduksi>();
    type(u"dbKodeMaster"_s, u"R1"_s);
    press(Qt::Key_Return);
    auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    answerYes(); // "Simpan Data Baru ..?"
    QString number;
    // The lambda checks the state the lost answer leaves behind: both lines are still entered, yet
    // a result already stands in the table. Its number is kept for the message the second F9 must
    // give. The ASSERT inside leaves only the lambda, not the test.
    const QStringList told = f9AgainAfterALostCommit(link, [&] {
        EXPECT_EQ(grid->model()->rowCount(), 2);
        number = value(u"SELECT GROUP_CONCAT(NoProduksi) FROM tr_hasilproduksi_m"_s);
        ASSERT_FALSE(number.isEmpty());
    });
    EXPECT_EQ(told, QStringList{testsupport::storedBeforeMessage(u"No Produksi : HP "_s + number)});
    // One header and two lines. A second save would show as 2/4.
    EXPECT_EQ(value(u"SELECT CONCAT((SELECT COUNT(*) FROM tr_hasilproduksi_m), '/',"
                    u" (SELECT COUNT(*) FROM tr_hasilproduksi_d))"_s),
              u"1/2"_s);
    // Once the earlier save is recognised, the form is emptied just as after an ordinary one.
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(ProductionFormsTest, AResultFromARecipeInALargerUnitTakesItsBaseUnitsAtTheirCost)
{
    // A recipe of 0.1 SAK of flour (25 KG a sack) and 1 KG of sugar for 10.
    ASSERT_EQ(storeRecipe(conn(), u"R3"_s, 10,
                          {{u"TEPUNG"_s, u"SAK"_s, 0.1, 250000, 25}, {u"GULA"_s, u"KG"_s, 1, 15000}}),
              app::DocumentSaveResult::Saved);

    fields().StatusProduksi = u"BuatProduksi"_s;
    fields().KodeGD = u"GP"_s;
    auto &form = open<TFHasilProduksi>();
    type(u"dbKodeMaster"_s, u"R3"_s);
    press(Qt::Key_Return);
    type(u"dbJmlProses"_s, u"2"_s);
    press(Qt::Key_Return);
    settle();
    auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, u"Satuan"_s), u"SAK"_s);
    EXPECT_EQ(cell(grid, 0, u"Harga"_s), u"250.000,00"_s);
    // Two batches take 0.2 SAK at 250,000, which is 50,000; with 2 KG of sugar at 15,000 the
    // result is worth 80,000. The cost is per sack, so multiplying by the factor again would count
    // it 25 times.
    EXPECT_EQ(cell(grid, 0, u"Total"_s), u"50.000,00"_s);
    EXPECT_EQ(form.result().header.Nilai, rp(80000));
    answerYes();
    press(Qt::Key_F9);
    // Lines are stored in the unit they were entered in, with the factor beside it. The base
    // quantity follows from both: 0.2 x 25 = 5 KG.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', 0e0 + Jml, ':', 0e0 + Konv) ORDER BY ItemBrg)"
                    u" FROM tr_hasilproduksi_d"_s),
              u"TEPUNG:0.2:25,GULA:2:1"_s);
    // Five kilos of flour out, twenty pieces in at 80,000.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT(KodeBrg, ':', 0e0 + StockAkhir) ORDER BY KodeBrg) FROM tm_stockbrg"
                    u" WHERE KodeGd='GP' AND KodeBrg IN ('TEPUNG', 'GULA', 'ROTI')"_s),
              u"GULA:498,ROTI:20,TEPUNG:995"_s);
    // 80,000 over 20 pieces. ROTI had no stock before, so no older cost is mixed into the average.
    EXPECT_EQ(value(u"SELECT 0e0 + HargaAvg FROM tm_barang WHERE KodeBrg='ROTI'"_s), u"4000"_s);
}

TEST_F(ProductionFormsTest, BadInputsAreRefusedInTheirTurnAndNothingIsSaved)
{
    saveRecipeR1();
    // R2 loses its only line: a recipe without lines.
    RecipeHeader r2;
    r2.KodeMaster = u"R2"_s;
    r2.KodeProduk = u"ROTI"_s;
    r2.TglBuat = QDate(2025, 3, 1);
    r2.Jml = 10;
    std::vector<RecipeLine> one(1);
    one[0].KodeBrg = u"GULA"_s;
    one[0].Jml = 1;
    // Stands in for the user's answer, as the storage functions are called here without a form.
    const app::Confirm yes = [](const QString &) { return true; };
    // Both outcomes are asserted because an R2 that was never stored would be refused with the
    // same message as an unknown code, and the test would pass for the wrong reason.
    ASSERT_EQ(saveRecipe(conn(), r2, one, yes).outcome, app::DocumentSaveResult::Saved);
    ASSERT_EQ(deleteRecipeLine(conn(), u"R2"_s, 1, yes).outcome, app::DocumentDeleteResult::Deleted);

    fields().StatusProduksi = u"BuatProduksi"_s;
    fields().KodeGD = u"GP"_s;
    open<TFHasilProduksi>();
    // R1 is loaded first so there are lines to lose; the refusals that follow must leave both in
    // place.
    type(u"dbKodeMaster"_s, u"R1"_s);
    press(Qt::Key_Return);
    auto *grid = widget<ui::DbGrid>(u"GridDetil"_s);
    const struct {
        QString code;
        QString message;
    } recipes[] = {
        {u"R2"_s, u"Jml Master Produksi Blm Diinput !"_s},
        {u"R'1"_s, u"Jml Master Produksi Blm Diinput !"_s},
        {u"TIDAKADA"_s, u"Jml Master Produksi Blm Diinput !"_s},
    };
    // The codes stand for a recipe without lines, a code with a quote in it and an unknown one.
    // The quote must take part in the comparison as plain text, so that code is simply not found
    // and gets the same message.
    for (const auto &r : recipes) {
        SCOPED_TRACE(r.code.toStdString());
        clearMessages();
        type(u"dbKodeMaster"_s, r.code);
        press(Qt::Key_Return);
        EXPECT_EQ(messageTexts(), QStringList{r.message});
        EXPECT_EQ(grid->model()->rowCount(), 2); // the lines loaded before stay
    }
    // A PC on the sales warehouse may not produce.
    fields().KodeGD = u"GD"_s;
    clearMessages();
    // The form was opened under GP and the warehouse changed afterwards, so the refusal shows that
    // it is read at the save. No answer is set up: the warehouse is refused before the question to
    // save is asked.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(),
              QStringList{u"Gudang Penjualan Tidak Bisa Melakukan Produksi!\nGudang PC ini : GD"
                          u" (KodeGD di configuration.ini), produksi dari PC dengan gudang produksi ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_hasilproduksi_m"_s), u"0"_s);
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

TEST_F(ProductionFormsTest, ThePrintSuppressesHeaderAndFooterBeyondItsRowsPerPage)
{
    registerResultPrint(conn());
    EXPECT_EQ(value(u"SELECT CONCAT(Groups, '|', SubGroups, '|', NilaiChar, '|', KetNilai) FROM tm_setupall"
                    u" WHERE setupall_id = 890"_s),
              u"Template|LapInvoiceHasilProd|Report|LapInvoiceHasilProduksi.rtm"_s);
    // The number of rows that still fit with header and footer. The cases below take the two sides
    // of the limit, 17 and 18.
    EXPECT_EQ(value(u"SELECT 0e0 + NilaiNum FROM tm_setupall WHERE setupall_id = 253"_s), u"17"_s);
    const struct {
        int lines;
        bool suppressed;
    } cases[] = {{17, false}, {18, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        ProductionResult r;
        r.header.TglProduksi = QDate(2025, 3, 14);
        r.header.KodeProduk = u"ROTI"_s;
        r.header.NamaProduk = u"Roti Manis"_s;
        // The lines are alike on purpose. The print must count 17 or 18 rows, so it may not merge
        // lines of the same item.
        for (int i = 0; i < c.lines; ++i) {
            ResultLine l;
            l.KodeBrg = u"GULA"_s;
            l.NamaBrg = u"Gula"_s;
            l.Satuan = u"KG"_s;
            l.KodeGd = u"GP"_s;
            l.Jml = 1;
            l.Harga = rp(15000);
            r.addLine(l);
        }
        r.header.JmlProduksi = 10;
        // An empty number means the result was not stored, and the print below would have nothing
        // to open.
        const QString number = testsupport::savedResult(conn(), r);
        ASSERT_FALSE(number.isEmpty());
        ResultPrint print(conn());
        print.open(number);
        EXPECT_EQ(print.rows(), c.lines);
        const report::Layout layout = print.layout(QString());
        // Both switches turn together: on at 17 lines, off at 18.
        EXPECT_EQ(layout.pageFooterOnFirstPage, !c.suppressed);
        EXPECT_EQ(layout.pageHeaderOnLastPage, !c.suppressed);
        const report::Document doc = report::Engine::paginate(layout, print.data());
        ASSERT_FALSE(doc.pages.empty());
        // The footer is missing from the first page only if it is suppressed and a further page
        // follows. On a single page the first page is also the last, so the footer stays.
        EXPECT_EQ(doc.pages.front().bandsOf(report::BandKind::PageFooter).empty(), c.suppressed && doc.pages.size() > 1);
        EXPECT_EQ(doc.pages.front().bandsOf(report::BandKind::PageHeader).front()->text(u"Nomor"_s),
                  u" : HP "_s + number);
        // The line's own unit, not the header's.
        EXPECT_EQ(doc.pages.front().bandsOf(report::BandKind::Detail).front()->text(u"Satuan"_s), u"KG"_s);
    }
    // The print mode shared with the kit sale names the button.
    branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Penjualan Rakitan', 'ModeCetak', 'lihat')"_s);
    // The fixture removed the rows of this group, so the caption can only come from the row just
    // put in.
    EXPECT_EQ(printButtonCaption(printMode(conn())), u"F8 - &Lihat"_s);
}

TEST_F(ProductionFormsTest, TheListsShowRecipesAndResultsOfTheirKind)
{
    saveRecipeR1();
    // R9 is like an ordinary recipe except for Aktif, so a difference in how the two rows are
    // shown comes from that alone.
    RecipeHeader inactive;
    inactive.KodeMaster = u"R9"_s;
    inactive.KodeProduk = u"ROTI"_s;
    inactive.TglBuat = QDate(2025, 3, 2);
    inactive.Jml = 5;
    inactive.Aktif = u"N"_s;
    std::vector<RecipeLine> one(1);
    one[0].KodeBrg = u"GULA"_s;
    one[0].Jml = 1;
    one[0].Harga = rp(15000);
    ASSERT_EQ(saveRecipe(conn(), inactive, one, [](const QString &) { return true; }).outcome,
              app::DocumentSaveResult::Saved);

    QStringList shown;
    // The handler is set up before showModal, which does not return until the dialog is closed. It
    // notes the rows as shown, then chooses by keys.
    answerDialog([&](QDialog &d) {
        auto *list = dynamic_cast<TFlistMasterProduksi *>(&d);
        auto *grid = list->Gridlist;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            shown << grid->model()->index(r, 0).data().toString() + u':'
                         + (grid->model()->rowStyleAt(r).background.isValid() ? u"apart"_s : u"plain"_s);
        // The view needs the focus for the keys. Down goes from the first row, R1, to R9, and
        // Return takes that row.
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_Down);
        QTest::keyClick(grid->view(), Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    TFlistMasterProduksi recipes;
    // The kind is set before the list is shown, as it decides which rows are listed.
    recipes.FilterJenis = kRecipeKind;
    recipes.showModal();
    EXPECT_EQ(shown, (QStringList{u"R1:plain"_s, u"R9:apart"_s}));
    EXPECT_EQ(recipes.KodePilih, u"R9"_s); // an inactive recipe can be chosen

    // A result of no quantity, as an older program stored it, has no unit cost.
    branch->exec(u"INSERT INTO tr_hasilproduksi_m (TransProd, NoProduksi, TglProduksi, KodeProduk, Nilai, JmlProduksi,"
                 u" JenisProduksi) VALUES ('HP', '2503140001', '2025-03-14', 'ROTI', 5000, 0, 'HJ'),"
                 u" ('HP', '2503140002', '2025-03-14', 'ROTI', 5000, 10, 'HJ'), ('HP', '2503140003', '2025-03-14',"
                 u" 'ROTI', 5000, 10, 'XX')"_s);
    shown.clear();
    answerDialog([&](QDialog &d) {
        auto *grid = dynamic_cast<TFlistHasilProduksi *>(&d)->Gridlist;
        // The unit cost is Nilai over JmlProduksi: 5,000 / 10 = 500,00. With a quantity of 0 the
        // cell stays empty rather than showing a division by zero.
        const int hpp = grid->model()->columnOf(u"HPP"_s);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            shown << grid->model()->index(r, 0).data().toString() + u':' + grid->model()->index(r, hpp).data().toString();
        return int(QDialog::Rejected);
    });
    TFlistHasilProduksi results;
    results.FilterJenis = kResultKind;
    results.showModal();
    // The third result, of kind XX, is left out, although it matches the second in everything else
    // but its number.
    EXPECT_EQ(shown, (QStringList{u"2503140001:"_s, u"2503140002:500,00"_s}));
}

} // namespace
