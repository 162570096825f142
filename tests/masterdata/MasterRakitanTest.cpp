// Kit recipes: the recipe form's lines, value and save, its deletes by
// state, and the recipe picker's filters and choices.

#include "masterdata/MasterRakitan.h"
#include "masterdata/ListMasterRakitan.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListGudang.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QApplication>

#include <utility>

using namespace masterdata;

namespace {

// Fixture of the recipe form. A test enters a code, adds or changes lines through the grid's
// model, sets its answer and presses F9 or clicks a button, then compares the form with the header
// table tm_rakitan_m and the line table tm_rakitan_d.
class MasterRakitanTest : public testsupport::MasterFormTest {
protected:
    MasterRakitanTest() : MasterFormTest(QStringLiteral("mrakitan")) {}

    void prepareBranch() override
    {
        // The three prices of an item differ, so a line that took the wrong column shows another
        // figure. HargaGrosir, the price used when no setting is stored, gives 10000, 500 and
        // 2000, and the totals of the tests build on these.
        branch->exec(QStringLiteral(
            "DELETE FROM tm_rakitan_m; DELETE FROM tm_rakitan_d; DELETE FROM tm_barang;"
            "DELETE FROM tm_setupall WHERE Groups IN ('Masking','Set Harga Penjualan','Default List Filter');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg, Satuan, DefaultGdJual, HargaRetail, HargaGrosir, HargaAvg) VALUES "
            "('B1', 'Baut', 'PCS', 'GD1', 12000, 10000, 7000),"
            "('B2', 'Mur', 'PCS', 'GD2', 600, 500, 300),"
            "('B3', 'Ring', 'BOX', 'GD1', 2500, 2000, 1500)"));
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        // A fixed work date keeps the date of new recipes and the periods of the picker
        // independent of the day the tests run.
        fields().TglKerja = QDate(2025, 3, 14);
    }

    // This name hides the template of the base class, so the call inside has to be qualified.
    TFMasterRakitan &open() { return MasterFormTest::open<TFMasterRakitan>(); }

    // The stored lines of a recipe: "item:code:qty" in number order.
    QStringList storedLines(const QString &code)
    {
        db::Query q(*branch, QStringLiteral("SELECT CONCAT(ItemRakitan, ':', KodeBrg, ':', Jml) FROM tm_rakitan_d "
                                            "WHERE KodeRakitan=:k ORDER BY ItemRakitan"));
        q.bind(QStringLiteral("k"), code);
        q.open();
        QStringList lines;
        for (int r = 0; r < q.recordCount(); ++r)
            lines << q.cell(r, 0).toString();
        return lines;
    }

    void enterCode(const QString &code)
    {
        type(QStringLiteral("dbKodeRakitan"), code);
        press(Qt::Key_Return);
    }

    // Types an item code into the item cell of a new line, as Enter there
    // fills the line.
    void addLine(TFMasterRakitan &f, const QString &code)
    {
        f.TambahBaris();
        // recNo() is passed on as the model row, which relies on TambahBaris() leaving the new
        // line as the dataset's current record.
        setCell(f, f.dmdDetil.recNo(), 0, code);
    }

    // Writes through the grid's model, as a cell editor does when it commits. The columns used in
    // this file are 0 for the item code, 2 for the quantity, 5 for the discount and 7 for the
    // warehouse. A refused edit makes setData() return false and fails the test.
    void setCell(TFMasterRakitan &f, int row, int column, const QVariant &v)
    {
        ui::DatasetModel *model = f.dbgDetil->model();
        EXPECT_TRUE(model->setData(model->index(row, column), v)) << "column " << column;
    }

    // Keeps the order of the grid, unsorted, because the order of the lines decides the numbers
    // they are saved under.
    QStringList gridCodes(TFMasterRakitan &f)
    {
        QStringList codes;
        for (int r = 0; r < f.dmdDetil.recordCount(); ++r)
            codes << f.dmdDetil.cell(r, f.dmdDetil.fieldIndex(QStringLiteral("KodeBrg"))).toString();
        return codes;
    }

    // Stores a recipe directly, past the form. Line i has item Bi, quantity i and price 1000, so
    // two lines are worth 1 x 1000 + 2 x 1000 = 3000. Nilai is written as 0 all the same, so a
    // form that shows 3.000 must have added up the lines.
    void storeRecipe(const QString &code, const QString &date, const QString &aktif, int lines)
    {
        branch->exec(QStringLiteral("INSERT INTO tm_rakitan_m (KodeRakitan, TglRakitan, NamaRakitan, Aktif, Nilai) "
                                    "VALUES ('%1', '%2', 'Resep %1', '%3', 0)")
                         .arg(code, date, aktif));
        // With lines = 0 just the header is stored, as the picker tests do for C01.
        for (int i = 1; i <= lines; ++i)
            branch->exec(QStringLiteral("INSERT INTO tm_rakitan_d (KodeRakitan, ItemRakitan, KodeBrg, NamaBrg, KodeGd, "
                                        "Jml, Satuan, Harga, Disc) VALUES ('%1', %2, 'B%2', 'Barang %2', 'GD1', %2, "
                                        "'PCS', 1000, 0)")
                             .arg(code)
                             .arg(i));
    }

};

TEST(RakitanLineTotal, IsTheQuantityTimesThePriceLessTheDiscountPerUnit)
{
    struct Case {
        double jml;
        qint64 harga;
        double disc;
        qint64 total;
    };
    // The discount is an amount taken off each unit before multiplying: 3 x (10000 - 500) = 28500,
    // where taking it off once would give 29500. The other rows cover no discount, quantity zero,
    // a fractional quantity with 2.5 x 900 = 2250, and a discount equal to the price.
    for (const Case &c : {Case{3, 10000, 500, 28500}, Case{1, 10000, 0, 10000}, Case{0, 10000, 500, 0},
                          Case{2.5, 1000, 100, 2250}, Case{4, 500, 500, 0}}) {
        EXPECT_EQ(rakitanLineTotal(c.jml, db::Currency::fromInteger(c.harga), c.disc), db::Currency::fromInteger(c.total))
            << c.jml << " x (" << c.harga << " - " << c.disc << ")";
    }
}

TEST_F(MasterRakitanTest, ANewCodeStartsARecipeOfTheWorkDateActiveWithoutLines)
{
    TFMasterRakitan &f = open();
    EXPECT_EQ(focusedName(), "dbKodeRakitan");
    EXPECT_TRUE(f.subWindow()->isMaximized());
    // Typed in small letters on purpose; the form is expected to turn the code into R01.
    enterCode(QStringLiteral("r01"));
    EXPECT_EQ(f.dbKodeRakitan->text(), "R01");
    EXPECT_EQ(f.status(), TFMasterRakitan::Status::Buat);
    EXPECT_EQ(f.dbTglRakitan->value(), QDate(2025, 3, 14));
    EXPECT_TRUE(f.cbAktif->isChecked());
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    // A new code raises no question, unlike a stored one, which asks before it loads.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MasterRakitanTest, TheItemCellFillsTheLineAfterThePriceSource)
{
    struct Case {
        const char *setting; // nilaichar of "Set Harga Penjualan"/"MasterRakitan"
        const char *price;
    };
    for (const Case &c : {Case{"HargaRetail", "12000"}, Case{"HargaGrosir", "10000"}, Case{"", "10000"}}) {
        SCOPED_TRACE(c.setting);
        // Removes the setting of the previous pass, so at most one row decides the price source.
        branch->exec(QStringLiteral("DELETE FROM tm_setupall WHERE Groups='Set Harga Penjualan'"));
        // The empty case stores no row at all, so it tests the fallback: B1 then costs 10000, its
        // HargaGrosir.
        if (*c.setting)
            branch->exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) "
                                        "VALUES ('Set Harga Penjualan', 'MasterRakitan', '%1')")
                             .arg(QString::fromUtf8(c.setting)));
        TFMasterRakitan &f = open();
        enterCode(QStringLiteral("R01"));
        addLine(f, QStringLiteral("B1"));
        EXPECT_EQ(f.dmdDetil.field(QStringLiteral("NamaBrg")).asString(), "Baut");
        EXPECT_EQ(f.dmdDetil.field(QStringLiteral("Satuan")).asString(), "PCS");
        EXPECT_EQ(f.dmdDetil.field(QStringLiteral("KodeGd")).asString(), "GD1");
        EXPECT_EQ(f.dmdDetil.field(QStringLiteral("Jml")).asFloat(), 1.0);
        EXPECT_EQ(f.dmdDetil.field(QStringLiteral("Harga")).asCurrency().toSql(), c.price);
        // The next pass needs a new form, opened after its own setting has been stored.
        f.closeForm();
        settle();
    }
}

// An unknown code is not refused: the cell accepts it and the line stays, with quantity 1, a price
// of zero and no name or warehouse.
TEST_F(MasterRakitanTest, AnUnknownItemCodeGivesAnEmptyLineOfQuantityOne)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    addLine(f, QStringLiteral("XX"));
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("NamaBrg")).asString(), "");
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("KodeGd")).asString(), "");
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("Jml")).asFloat(), 1.0);
    EXPECT_TRUE(f.dmdDetil.field(QStringLiteral("Harga")).asCurrency().isZero());
}

TEST_F(MasterRakitanTest, TheValueIsTheSumOfTheLinesAndFollowsAQuantityChange)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    addLine(f, QStringLiteral("B1")); // 10.000
    addLine(f, QStringLiteral("B2")); // 500
    // 10000 + 500, shown with a dot between the thousands.
    EXPECT_EQ(f.dbNilai->text(), "10.500");

    // Quantity and discount are locked until F5 and F6 open them.
    f.dbgDetil->setFocus();
    ui::DatasetModel *model = f.dbgDetil->model();
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    // The label names what the key will do next: "On" while the column is locked, "Off" while it
    // is open.
    EXPECT_EQ(f.lblQuantity->text(), "- Set Quantity On");
    press(Qt::Key_F5);
    press(Qt::Key_F6);
    EXPECT_EQ(f.lblQuantity->text(), "- Set Quantity Off");
    EXPECT_EQ(f.lblDiskon->text(), "- Set Diskon Off");

    // Brings the first line to 3 x 10.000 = 30.000; the discount set next lowers it by 3 x 500.
    setCell(f, 0, 2, QStringLiteral("3"));
    setCell(f, 0, 5, QStringLiteral("500"));
    // 3 x (10.000 - 500) = 28.500, and the value moves by the difference.
    EXPECT_EQ(f.dmdDetil.cell(0, f.dmdDetil.fieldIndex(QStringLiteral("Total"))).value<db::Currency>().toSql(), "28500");
    // 28.500 for the first line plus 500 for the second.
    EXPECT_EQ(f.dbNilai->text(), "29.000");
    setCell(f, 1, 2, QStringLiteral("2"));
    // The second line is now 2 x 500 = 1.000, so the value rises by 500 from 29.000.
    EXPECT_EQ(f.dbNilai->text(), "29.500");

    press(Qt::Key_F5);
    EXPECT_EQ(f.lblQuantity->text(), "- Set Quantity On");
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(MasterRakitanTest, SavingANewRecipeNumbersItsLinesAndKeepsTheHeader)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    type(QStringLiteral("dbNamaRakitan"), QStringLiteral("Paket Baut"));
    addLine(f, QStringLiteral("B1"));
    addLine(f, QStringLiteral("B2"));
    addLine(f, QStringLiteral("B3"));
    answerYes();
    press(Qt::Key_F9);

    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Simpan Data Baru No : R01 ..?"),
                                           QStringLiteral("Simpan Data Baru No : R01, Berhasil ..")}));
    EXPECT_EQ(storedLines(QStringLiteral("R01")), (QStringList{"1:B1:1", "2:B2:1", "3:B3:1"}));
    // 10000 + 500 + 2000. Inside CONCAT_WS the server writes Nilai with its four decimals, while
    // tests that select the column alone compare with a plain number such as "4000".
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', TglRakitan, NamaRakitan, Aktif, Nilai) FROM tm_rakitan_m")),
              "2025-03-14|Paket Baut|Y|12500.0000");
    // A successful save empties the lines but leaves the name in its box, and the focus goes to
    // the date rather than back to the code.
    EXPECT_TRUE(f.dmdDetil.isEmpty());
    EXPECT_EQ(f.dbNamaRakitan->text(), "Paket Baut");
    EXPECT_EQ(focusedName(), "dbTglRakitan");
}

TEST_F(MasterRakitanTest, F4FillsTheLineFromTheItemPickList)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    // The handler fills the list's result fields itself instead of choosing a row. The name
    // differs from the stored 'Mur', so the line is seen to come from these fields and not from a
    // second lookup of the code.
    answerDialog([&](QDialog &dialog) {
        auto &list = static_cast<TFlistBarang &>(dialog);
        list.KodeBrg = QStringLiteral("B2");
        list.NamaBrg = QStringLiteral("Mur dari daftar");
        list.Satuan = QStringLiteral("PCS");
        list.DefaultGdJual = QStringLiteral("GD2");
        list.HargaGrosir = db::Currency::fromInteger(500);
        list.HargaRetail = db::Currency::fromInteger(600);
        return int(QDialog::Accepted);
    });
    f.dbgDetil->setFocus();
    press(Qt::Key_F4);
    ASSERT_EQ(f.dmdDetil.recordCount(), 1);
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("KodeBrg")).asString(), "B2");
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("NamaBrg")).asString(), "Mur dari daftar");
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("KodeGd")).asString(), "GD2");
    // HargaGrosir again, since no price setting is stored; the HargaRetail of the list would give
    // 600.
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("Harga")).asCurrency().toSql(), "500");
    EXPECT_EQ(f.dbNilai->text(), "500");
}

TEST_F(MasterRakitanTest, TheWarehouseCellPicksAnActiveWarehouse)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    addLine(f, QStringLiteral("B1"));
    answerDialog([&](QDialog &dialog) {
        auto &list = static_cast<TFlistGudang &>(dialog);
        // The form has to ask for active warehouses before it shows the list.
        EXPECT_TRUE(list.AktifSaja);
        // GD9 is not the default warehouse of any stored item, so finding it in the cell proves
        // that the choice was taken over.
        list.KodeGd = QStringLiteral("GD9");
        return int(QDialog::Accepted);
    });
    QTableView *view = f.dbgDetil->view();
    view->setFocus();
    // Return on the warehouse column opens the list instead of just moving on.
    view->setCurrentIndex(f.dbgDetil->model()->index(0, 7));
    press(Qt::Key_Return);
    EXPECT_EQ(f.dmdDetil.field(QStringLiteral("KodeGd")).asString(), "GD9");
}

TEST_F(MasterRakitanTest, AnItemCodeStillBeingTypedIsTakenByTheSave)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    f.TambahBaris();
    QTableView *view = f.dbgDetil->view();
    view->setFocus();
    const QModelIndex cell = f.dbgDetil->model()->index(0, 0);
    view->setCurrentIndex(cell);
    // Opens a real cell editor, because the test is about text that has been typed but not yet
    // committed to the model.
    view->edit(cell);
    settle();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The editor is found as the focused widget; without it the key clicks below would go to a
    // null pointer.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("B3"));
    answerYes();
    // F9 is pressed with the editor still open. The save has to commit the cell first, so that the
    // line is filled and stored with quantity 1.
    press(Qt::Key_F9);
    EXPECT_EQ(storedLines(QStringLiteral("R01")), QStringList{"1:B3:1"});
}

TEST_F(MasterRakitanTest, NoToTheSaveQuestionWritesNeitherHeaderNorLines)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    addLine(f, QStringLiteral("B1"));
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_rakitan_m")), "0");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_rakitan_d")), "0");
    // After No the lines stay in the grid, so the entry can go on. The code-list forms empty
    // themselves in the same situation.
    EXPECT_EQ(gridCodes(f), QStringList{QStringLiteral("B1")});
}

TEST_F(MasterRakitanTest, AnEmptyCodeOrNoLinesIsRefused)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    f.TambahBaris(); // a blank row is not a line
    // No answer is set, as the refusal comes before any save question.
    press(Qt::Key_F9);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().back().kind, ui::MessageKind::Warning);
    EXPECT_EQ(messages().back().text, "Rincian Barang Belum Diisi, Proses Simpan Tidak Dapat Dilanjutkan ..!");
    EXPECT_EQ(focusedName(), "dbgDetil");

    addLine(f, QStringLiteral("B1"));
    // The code is cleared after a valid line was added, so the empty code is the one reason left
    // to refuse.
    f.dbKodeRakitan->clear();
    click(QStringLiteral("btnSimpan"));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().back().text, "Pengisian Data Tidak Lengkap* ..!");
    EXPECT_EQ(focusedName(), "dbKodeRakitan");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_rakitan_m")), "0");
}

TEST_F(MasterRakitanTest, AStoredRecipeLoadsAfterTheEditQuestion)
{
    storeRecipe(QStringLiteral("R01"), QStringLiteral("2025-01-02"), QStringLiteral("N"), 2);
    TFMasterRakitan &f = open();
    answerYes();
    enterCode(QStringLiteral("R01"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Edit Master Rakitan R01..?")});
    EXPECT_EQ(f.status(), TFMasterRakitan::Status::Edit);
    EXPECT_EQ(f.dbTglRakitan->value(), QDate(2025, 1, 2));
    EXPECT_EQ(f.dbNamaRakitan->text(), "Resep R01");
    EXPECT_FALSE(f.cbAktif->isChecked());
    EXPECT_EQ(gridCodes(f), (QStringList{"B1", "B2"}));
    // 1 x 1000 + 2 x 1000, added up from the lines; the stored header says 0.
    EXPECT_EQ(f.dbNilai->text(), "3.000");
    EXPECT_EQ(focusedName(), "dbTglRakitan");
}

// Deleting a stored line and saving again treat the numbers differently: the delete takes effect
// in the database at once and leaves a gap, the later save numbers the remaining lines from 1.
TEST_F(MasterRakitanTest, ASavedRecipeKeepsNoLineBeyondItsNewCount)
{
    storeRecipe(QStringLiteral("R01"), QStringLiteral("2025-01-02"), QStringLiteral("Y"), 3);
    TFMasterRakitan &f = open();
    answerYes();
    enterCode(QStringLiteral("R01"));

    // The stored second line is deleted, then the recipe saved again.
    f.dmdDetil.moveTo(1);
    // Row 1 counts from zero and is the line stored as number 2, the one the question names.
    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(messageTexts().last(), "Yakin Hapus Detil MasterRakitan, Kode Rakitan : 'R01', No Item : 2..?");
    EXPECT_EQ(storedLines(QStringLiteral("R01")), (QStringList{"1:B1:1", "3:B3:3"}));
    // The delete also rewrites the header's value: 1 x 1000 + 3 x 1000 = 4000.
    EXPECT_EQ(value(QStringLiteral("SELECT Nilai FROM tm_rakitan_m")), "4000");
    EXPECT_EQ(gridCodes(f), (QStringList{"B1", "B3"}));
    EXPECT_EQ(focusedName(), "dbKodeRakitan");

    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), "Simpan Edit Data No : R01 ..?");
    EXPECT_EQ(storedLines(QStringLiteral("R01")), (QStringList{"1:B1:1", "2:B3:3"}));
    EXPECT_EQ(value(QStringLiteral("SELECT Nilai FROM tm_rakitan_m")), "4000");
}

TEST_F(MasterRakitanTest, ARecipeSavedWithFewerLinesLosesTheRest)
{
    storeRecipe(QStringLiteral("R01"), QStringLiteral("2025-01-02"), QStringLiteral("Y"), 3);
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R02")); // a new recipe of one line
    addLine(f, QStringLiteral("B2"));
    // The same lines saved under the stored code replace all three.
    f.dbKodeRakitan->setText(QStringLiteral("R01"));
    answerYes();
    press(Qt::Key_F9);
    // The save itself finds R01 stored and asks the edit question. A recipe may be replaced this
    // way after Yes, whereas the code-list forms refuse to overwrite a row they have not loaded.
    EXPECT_EQ(messageTexts().front(), "Simpan Edit Data No : R01 ..?");
    EXPECT_EQ(storedLines(QStringLiteral("R01")), QStringList{"1:B2:1"});
    EXPECT_EQ(value(QStringLiteral("SELECT Nilai FROM tm_rakitan_m WHERE KodeRakitan='R01'")), "500");
}

TEST_F(MasterRakitanTest, AFailingSaveLeavesNothingOfItAndNoOpenTransaction)
{
    storeRecipe(QStringLiteral("R01"), QStringLiteral("2025-01-02"), QStringLiteral("Y"), 1);
    // Refuses B3 alone, the last of the three lines to be saved, so the save fails part way and
    // has something to take back.
    branch->exec(QStringLiteral("CREATE TRIGGER tolak_baris BEFORE INSERT ON tm_rakitan_d FOR EACH ROW "
                                "BEGIN IF NEW.KodeBrg = 'B3' THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'baris ditolak'; END IF; END"));
    TFMasterRakitan &f = open();
    answerYes();
    enterCode(QStringLiteral("R01"));
    type(QStringLiteral("dbNamaRakitan"), QStringLiteral("Diubah"));
    addLine(f, QStringLiteral("B2"));
    addLine(f, QStringLiteral("B3"));
    answerYes();
    press(Qt::Key_F9);
    // Dropped before the checks; the same trigger name is used again below.
    branch->exec(QStringLiteral("DROP TRIGGER tolak_baris"));

    EXPECT_EQ(messages().back().kind, ui::MessageKind::Error);
    EXPECT_EQ(messages().back().text, "baris ditolak");
    // The changed name must be gone as well: header and lines belong to one transaction.
    EXPECT_EQ(value(QStringLiteral("SELECT NamaRakitan FROM tm_rakitan_m")), "Resep R01");
    EXPECT_EQ(storedLines(QStringLiteral("R01")), QStringList{"1:B1:1"});
    // Asked of the form's own connection. A transaction left open there would take the statements
    // that follow into it.
    EXPECT_FALSE(dm().dbMydac.inTransaction());

    // A new recipe that fails leaves no header either.
    branch->exec(QStringLiteral("CREATE TRIGGER tolak_baris BEFORE INSERT ON tm_rakitan_d FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'baris ditolak'"));
    enterCode(QStringLiteral("R09"));
    addLine(f, QStringLiteral("B1"));
    answerYes();
    press(Qt::Key_F9);
    branch->exec(QStringLiteral("DROP TRIGGER tolak_baris"));
    // The trigger now refuses each line, so a header written for R09 must be rolled back with it.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_rakitan_m WHERE KodeRakitan='R09'")), "0");
    EXPECT_FALSE(dm().dbMydac.inTransaction());
}

// Calls simpanRakitan() directly, without the form, so lines of any content can be handed to it.
// The error has to name the line, counted from 1, its item code, the column and the limit.
TEST_F(MasterRakitanTest, ALineValueItsColumnCannotHoldIsRefusedNamingTheLine)
{
    struct Case {
        const char *what;
        RakitanLine second;
        QString message;
    };
    // Each case exceeds one column and keeps the others within their size: 7 characters for a
    // limit of 5, 11 for 10, 21 for 20.
    const Case cases[] = {
        {"a warehouse code of 7", {QStringLiteral("B2"), QStringLiteral("Mur"), QStringLiteral("GUDANG1"), 1,
                                   QStringLiteral("PCS"), db::Currency::fromInteger(500), 0},
         QStringLiteral("Baris 2, Kode Barang B2: KodeGd Terlalu Panjang, Maksimal 5 Karakter ..!")},
        {"a unit of 11", {QStringLiteral("B2"), QStringLiteral("Mur"), QStringLiteral("GD2"), 1,
                          QStringLiteral("PCS-DUS-BOX"), db::Currency::fromInteger(500), 0},
         QStringLiteral("Baris 2, Kode Barang B2: Satuan Terlalu Panjang, Maksimal 10 Karakter ..!")},
        {"an item code of 21", {QStringLiteral("B2345678901234567890X"), QStringLiteral("Mur"), QStringLiteral("GD2"),
                                1, QStringLiteral("PCS"), db::Currency::fromInteger(500), 0},
         QStringLiteral("Baris 2, Kode Barang B2345678901234567890X: KodeBrg Terlalu Panjang, Maksimal 20 Karakter ..!")},
    };
    // A valid first line makes the faulty one number 2, and it must not remain stored when the
    // second is refused.
    const RakitanLine first{QStringLiteral("B1"), QStringLiteral("Baut"), QStringLiteral("GD1"), 2,
                            QStringLiteral("PCS"), db::Currency::fromInteger(12000), 0};
    RakitanHeader header;
    header.KodeRakitan = QStringLiteral("R01");
    header.TglRakitan = QDate(2025, 3, 14);
    header.Aktif = QStringLiteral("Y");
    for (const Case &c : cases) {
        try {
            simpanRakitan(*branch, header, {first, c.second}, false);
            // Reached just when no error was thrown. The checks after the catch then still show
            // what was stored.
            ADD_FAILURE() << c.what << ": stored";
        } catch (const db::Error &e) {
            // Compares the beginning of the message, ignoring case, so text after it or other
            // capitals in the column name do not matter.
            EXPECT_TRUE(e.message().startsWith(c.message, Qt::CaseInsensitive)) << c.what << ": " << e.what();
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_rakitan_m")), "0") << c.what;
        EXPECT_EQ(storedLines(QStringLiteral("R01")), QStringList()) << c.what;
        // The session's SQL mode must be the program's own again after the error, since the
        // connection goes on being used.
        EXPECT_EQ(value(QStringLiteral("SELECT @@SESSION.sql_mode")), db::kSessionSqlMode) << c.what;
        EXPECT_FALSE(branch->inTransaction());
    }
}

// The session drops at the COMMIT of a save or a line delete, after the
// server stored it or before: the form says what happened.
TEST_F(MasterRakitanTest, ASessionLostAtCommitIsReportedAsTheRecipeWasStored)
{
    db::Connection &c = dm().dbMydac;
    testsupport::CommitDrop drop(c, *branch);
    // stored says on which side of the COMMIT the session is lost: true after the server kept the
    // changes, false before. Clearing the messages lets each part look at its own.
    const auto dropAtNextCommit = [&](bool stored) {
        drop.atNextCommit(stored);
        clearMessages();
    };

    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    type(QStringLiteral("dbNamaRakitan"), QStringLiteral("Paket Baut"));
    addLine(f, QStringLiteral("B1"));
    addLine(f, QStringLiteral("B2"));
    // Armed last, after the lines are entered, so that the next commit is the one of the save.
    dropAtNextCommit(true);
    answerYes();
    press(Qt::Key_F9);
    // The same two messages as after an undisturbed save: the form has to find out that the recipe
    // was stored and not report the lost session as a failure.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Simpan Data Baru No : R01 ..?"),
                                           QStringLiteral("Simpan Data Baru No : R01, Berhasil ..")}));
    EXPECT_EQ(storedLines(QStringLiteral("R01")), (QStringList{"1:B1:1", "2:B2:1"}));

    // An edit lost with the session: not saved, and said so.
    answerYes();
    enterCode(QStringLiteral("R01"));
    type(QStringLiteral("dbNamaRakitan"), QStringLiteral("Diubah"));
    addLine(f, QStringLiteral("B3"));
    dropAtNextCommit(false);
    answerYes();
    press(Qt::Key_F9);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("dibatalkan"))) << messages().last().text.toStdString();
    // Name and lines are those of the first save; the edit was lost as a whole.
    EXPECT_EQ(value(QStringLiteral("SELECT NamaRakitan FROM tm_rakitan_m WHERE KodeRakitan='R01'")), "Paket Baut");
    EXPECT_EQ(storedLines(QStringLiteral("R01")), (QStringList{"1:B1:1", "2:B2:1"}));
    EXPECT_FALSE(c.inTransaction());

    // A line delete stored before the drop.
    answerYes();
    // Loads the recipe again, so the delete starts from the two stored lines and not from the
    // failed edit with B3 in it.
    enterCode(QStringLiteral("R01"));
    f.dmdDetil.moveTo(1);
    dropAtNextCommit(true);
    answerYes();
    click(QStringLiteral("btnHapus"));
    for (const testsupport::ShownMessage &m : messages())
        EXPECT_NE(m.kind, ui::MessageKind::Error) << m.text.toStdString();
    EXPECT_EQ(storedLines(QStringLiteral("R01")), QStringList{"1:B1:1"});
}

// Nothing is stored yet, so the delete takes the line out of the grid alone. Its question names
// the item code, where the one for a stored recipe names the recipe and line number.
TEST_F(MasterRakitanTest, DeleteInANewRecipeRemovesTheLineFromTheGrid)
{
    TFMasterRakitan &f = open();
    enterCode(QStringLiteral("R01"));
    addLine(f, QStringLiteral("B1"));
    addLine(f, QStringLiteral("B2"));
    f.dmdDetil.moveTo(0);
    answerNo(); // Cancel
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(gridCodes(f), (QStringList{"B1", "B2"}));
    answerYes(); // OK
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(messageTexts().last(), "Yakin Hapus Input Detil Master Rakitan, Kode Barang : 'B1'..?");
    EXPECT_EQ(gridCodes(f), QStringList{"B2"});
    // 10.500 less the 10.000 of the removed line.
    EXPECT_EQ(f.dbNilai->text(), "500");
}

// The same button works in two steps: while the recipe has lines it deletes the current one, and
// once none are left it deletes the header, with another question.
TEST_F(MasterRakitanTest, ARecipeWithoutStoredLinesIsDeletedWhole)
{
    storeRecipe(QStringLiteral("R01"), QStringLiteral("2025-01-02"), QStringLiteral("Y"), 1);
    TFMasterRakitan &f = open();
    answerYes();
    enterCode(QStringLiteral("R01"));
    answerYes();
    click(QStringLiteral("btnHapus")); // the last line
    answerYes();
    click(QStringLiteral("btnHapus")); // then the recipe
    EXPECT_EQ(messageTexts().last(), "Yakin Hapus Transaksi MasterRakitan, No MasterRakitan : 'R01'..?");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_rakitan_m")), "0");
    EXPECT_TRUE(f.dmdDetil.isEmpty());
}

TEST_F(MasterRakitanTest, NothingIsDeletedBeforeACodeIsLoaded)
{
    open();
    click(QStringLiteral("btnHapus"));
    // Not even a question is asked.
    EXPECT_TRUE(messages().isEmpty());
}

// --- the picker ---------------------------------------------------------

class ListMasterRakitanTest : public MasterRakitanTest {
protected:
    // The dates are laid around the work date 2025-03-14: A02 on the day, A01 in the month, B01 in
    // the year. C01 lies in March of the year before, so a month filter that ignored the year
    // would list it. A02 is the inactive one.
    void SetUp() override
    {
        MasterRakitanTest::SetUp();
        storeRecipe(QStringLiteral("A01"), QStringLiteral("2025-03-02"), QStringLiteral("Y"), 2);
        storeRecipe(QStringLiteral("A02"), QStringLiteral("2025-03-14"), QStringLiteral("N"), 1);
        storeRecipe(QStringLiteral("B01"), QStringLiteral("2025-04-01"), QStringLiteral("Y"), 1);
        storeRecipe(QStringLiteral("C01"), QStringLiteral("2024-03-20"), QStringLiteral("Y"), 0);
    }

    // Returns the codes in the order of the list, since the tests of sorting compare it.
    static QStringList listed(TFlistMasterRakitan &list)
    {
        QStringList codes;
        for (int r = 0; r < list.QList.recordCount(); ++r)
            codes << list.QList.cell(r, list.QList.fieldIndex(QStringLiteral("KodeRakitan"))).toString();
        return codes;
    }
};

TEST_F(ListMasterRakitanTest, TheFiltersListTheRecipesOfTheirPeriod)
{
    struct Case {
        TFlistMasterRakitan::Filter filter;
        bool aktifSaja;
        QStringList codes;
    };
    using F = TFlistMasterRakitan::Filter;
    const Case cases[] = {
        {F::Semua, false, {"A01", "A02", "B01", "C01"}},
        {F::Semua, true, {"A01", "B01", "C01"}},
        {F::Tahun, false, {"A01", "A02", "B01"}},
        {F::Bulan, false, {"A01", "A02"}},
        {F::Bulan, true, {"A01"}},
        {F::Tanggal, false, {"A02"}},
    };
    for (const Case &c : cases) {
        // Packs both values into one number for the trace: the filter in front, the last digit 1
        // when just active recipes are listed.
        SCOPED_TRACE(int(c.filter) * 10 + int(c.aktifSaja));
        TFlistMasterRakitan list;
        list.AktifSaja = c.aktifSaja;
        // The handler runs while showModal() shows the dialog, so the list is examined there and
        // Rejected then ends it.
        answerDialog([&](QDialog &) {
            list.setFilter(c.filter);
            EXPECT_EQ(listed(list), c.codes);
            return int(QDialog::Rejected);
        });
        list.showModal();
    }
}

TEST_F(ListMasterRakitanTest, TheDefaultFilterComesFromTheSettingsAndTheValuesFromTheWorkDate)
{
    branch->exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) "
                                "VALUES ('Default List Filter', 'ListMasterRakitan', 'BULAN')"));
    TFlistMasterRakitan list;
    answerDialog([&](QDialog &) {
        EXPECT_EQ(list.filter(), TFlistMasterRakitan::Filter::Bulan);
        EXPECT_EQ(list.edTahun->value(), 2025);
        EXPECT_EQ(list.edBulan->date(), QDate(2025, 3, 14));
        EXPECT_EQ(focusedName(), "dbcari");
        EXPECT_EQ(listed(list), (QStringList{"A01", "A02"}));
        // Another month rebuilds the list.
        list.edBulan->setDate(QDate(2025, 4, 1));
        EXPECT_EQ(listed(list), QStringList{"B01"});
        return int(QDialog::Rejected);
    });
    list.showModal();
}

// Before a work date is chosen the period is today's by the program's clock.
TEST_F(ListMasterRakitanTest, WithoutAWorkDateThePeriodIsTodayByTheClock)
{
    // An invalid date stands for no work date chosen.
    fields().TglKerja = QDate();
    setToday(QDate(2025, 4, 1));
    TFlistMasterRakitan list;
    answerDialog([&](QDialog &) {
        EXPECT_EQ(list.edTanggal->value(), QDate(2025, 4, 1));
        list.setFilter(TFlistMasterRakitan::Filter::Tanggal);
        // B01 is the one recipe dated 2025-04-01.
        EXPECT_EQ(listed(list), QStringList{"B01"});
        return int(QDialog::Rejected);
    });
    list.showModal();
}

TEST_F(ListMasterRakitanTest, EnterOnARecipeChoosesItAndADoubleClickOnALineChoosesTheLine)
{
    {
        TFlistMasterRakitan list;
        answerDialog([&](QDialog &) {
            // A beginning in small letters is enough to find B01.
            type(QStringLiteral("dbcari"), QStringLiteral("b0"));
            press(Qt::Key_Return); // to the list, on the recipe found
            EXPECT_EQ(focusedName(), "GridMaster");
            // The first Return moved from the search box to the list; this one chooses the recipe.
            press(Qt::Key_Return);
            return int(QDialog::Rejected);
        });
        list.showModal();
        // The choice is read from the dialog's fields after it closed. The handler returned
        // Rejected, so they do not depend on the result code.
        EXPECT_EQ(list.KodeRakitan, "B01");
        EXPECT_EQ(list.NamaRakitan, "Resep B01");
        EXPECT_FALSE(list.DariDetil);
    }
    {
        TFlistMasterRakitan list;
        answerDialog([&](QDialog &) {
            // Moving to another recipe has to bring its lines into QDetil: A01 has two.
            list.QList.locate(QStringLiteral("KodeRakitan"), QStringLiteral("A01"));
            settle();
            EXPECT_EQ(list.QDetil.recordCount(), 2);
            list.QDetil.moveTo(1);
            emit list.GridDetil->chosen(1);
            return int(QDialog::Rejected);
        });
        list.showModal();
        EXPECT_EQ(list.KodeRakitan, "A01");
        // The stored number of the line, counted from 1, while the row chosen in the grid was 1
        // counted from 0.
        EXPECT_EQ(list.ItemRakitan, 2);
        EXPECT_TRUE(list.DariDetil);
    }
}

TEST_F(ListMasterRakitanTest, EscInTheSearchBoxChoosesNothing)
{
    TFlistMasterRakitan list;
    // Filled beforehand, so the empty code at the end shows that Escape cleared it rather than
    // that nothing was ever set.
    list.KodeRakitan = QStringLiteral("A01");
    answerDialog([&](QDialog &) {
        press(Qt::Key_Escape);
        return int(QDialog::Accepted);
    });
    list.showModal();
    EXPECT_EQ(list.KodeRakitan, "");
}

TEST_F(ListMasterRakitanTest, ATitleClickOrdersByItsColumnAndASecondClickTurnsTheDirection)
{
    TFlistMasterRakitan list;
    answerDialog([&](QDialog &) {
        list.GridMasterTitleClick(QStringLiteral("TglRakitan"));
        // Ascending by date: C01 comes first because it is from 2024.
        EXPECT_EQ(listed(list), (QStringList{"C01", "A01", "A02", "B01"}));
        list.GridMasterTitleClick(QStringLiteral("TglRakitan"));
        EXPECT_EQ(listed(list), (QStringList{"B01", "A02", "A01", "C01"}));
        // Another column keeps the direction.
        list.GridMasterTitleClick(QStringLiteral("KodeRakitan"));
        // Descending by code, since the direction of the last click still holds.
        EXPECT_EQ(listed(list), (QStringList{"C01", "B01", "A02", "A01"}));
        // A filter returns to the order by code.
        list.setFilter(TFlistMasterRakitan::Filter::Tahun);
        // Ascending by code again, and without C01, which is from another year.
        EXPECT_EQ(listed(list), (QStringList{"A01", "A02", "B01"}));
        return int(QDialog::Rejected);
    });
    list.showModal();
}

TEST_F(ListMasterRakitanTest, TheFilterDialogMatchesAnyPartOfTheValue)
{
    struct Case {
        const char *column;
        const char *text;
        QStringList codes;
    };
    // Text is matched anywhere in the value, spaces included: "p a0" lies inside "Resep A01". The
    // words "or" and "and" join two parts, and "null" finds the rows whose column was never
    // filled, which for Keterangan is each recipe stored here.
    const Case cases[] = {
        {"NamaRakitan", "p a0", {"A01", "A02"}},
        {"NamaRakitan", "b01 or c01", {"B01", "C01"}},
        {"KodeRakitan", "A and 2", {"A02"}},
        {"Keterangan", "null", {"A01", "A02", "B01", "C01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // No default filter is stored, so the list starts with each recipe, C01 of 2024 included.
        TFlistMasterRakitan list;
        answerDialog([&](QDialog &) {
            // The filter dialog opens inside the picker, so its handler is set from within the
            // picker's and before the click that opens it.
            answerDialog([&](QDialog &filter) {
                auto *kolom = filter.findChild<QComboBox *>(QStringLiteral("cbKolom"));
                kolom->setCurrentIndex(kolom->findData(QString::fromUtf8(c.column)));
                filter.findChild<QLineEdit *>(QStringLiteral("edNilai"))->setText(QString::fromUtf8(c.text));
                return int(QDialog::Accepted);
            });
            list.btnFilterClick();
            EXPECT_EQ(listed(list), c.codes);
            return int(QDialog::Rejected);
        });
        list.showModal();
    }
}

TEST_F(ListMasterRakitanTest, F1OnTheRecipeFormPicksFromAllRecipesAndLoadsTheChoice)
{
    TFMasterRakitan &f = open();
    answerDialog([&](QDialog &dialog) {
        auto &list = static_cast<TFlistMasterRakitan &>(dialog);
        // The recipe form lists inactive recipes too, or A02 could not be picked for editing.
        EXPECT_FALSE(list.AktifSaja);
        EXPECT_TRUE(listed(list).contains(QStringLiteral("A02")));
        list.QList.locate(QStringLiteral("KodeRakitan"), QStringLiteral("A02"));
        list.GridMasterDblClick();
        return int(QDialog::Accepted);
    });
    // Meant for the edit question, which comes after the picker has closed, but set before F1
    // because the whole exchange runs within that key press.
    answerYes();
    f.dbKodeRakitan->setFocus();
    press(Qt::Key_F1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Edit Master Rakitan A02..?")});
    EXPECT_EQ(f.dbKodeRakitan->text(), "A02");
    EXPECT_EQ(f.status(), TFMasterRakitan::Status::Edit);
    EXPECT_EQ(gridCodes(f), QStringList{"B1"});
}

} // namespace
