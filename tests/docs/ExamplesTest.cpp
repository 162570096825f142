// The examples of docs/architecture.md, run: the master form from open to
// close, its registration for the menu, the report with filters, the
// header-plus-lines save and a shared table reached by its database's name.

#include "DokumenContoh.h"
#include "LapContoh.h"
#include "MasterContoh.h"
#include "Register.h"
#include "SharedContoh.h"

#include "app/FormRegistry.h"
#include "masterdata/ListBarang.h"
#include "masterdata/ListSupplier.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace contoh;

namespace {

// The example tables are the examples' own; the test makes them.
const QString kExampleTables =
    u"CREATE TABLE IF NOT EXISTS tm_contoh (Kode VARCHAR(10) NOT NULL PRIMARY KEY, Nama VARCHAR(50) NULL,"
    " Harga DECIMAL(19,4) NULL, KodeSupp VARCHAR(10) NULL);"
    "CREATE TABLE IF NOT EXISTS tr_contoh_m (NoDok VARCHAR(11) NOT NULL PRIMARY KEY, Tgl DATE NULL,"
    " Keterangan VARCHAR(50) NULL);"
    "CREATE TABLE IF NOT EXISTS tr_contoh_d (NoDok VARCHAR(11) NOT NULL, Item INT NOT NULL, KodeBrg VARCHAR(20) NULL,"
    " Jml DOUBLE NULL, PRIMARY KEY (NoDok, Item))"_s;

// The fixture puts the example tables beside the branch's own and starts with tm_contoh empty. The
// tests then drive a form as a user would, with the inherited steps open, type, press and the
// prepared answers, and read the tables back with value(), so that what was stored is checked and
// not just what the form shows.
class MasterContohTest : public testsupport::MasterFormTest {
protected:
    MasterContohTest() : MasterFormTest(u"mcontoh"_s) {}
    void prepareBranch() override
    {
        // The tables have to exist before the DELETE on the next line, which fails on a missing
        // table. IF NOT EXISTS lets this run again on a branch that has them already.
        branch->exec(kExampleTables);
        // The tm_cabang row lies in the shared database, where the branch's own tables are no
        // help, so it is found by DATABASE(), the name of the branch's database. A row left there
        // with 'Ya' would break the last test, which starts by expecting false.
        branch->exec(u"DELETE FROM tm_contoh; DELETE FROM `%1`.tm_cabang WHERE DatabaseName = DATABASE()"_s
                         .arg(testsupport::sharedDatabase()));
    }
};

TEST_F(MasterContohTest, SavesANewRecord)
{
    open<TFMasterContoh>();
    type(u"dbKode"_s, u"K1"_s);
    type(u"dbNama"_s, u"Satu"_s);
    // The answer is prepared before the key, because the question comes up while press() is still
    // running.
    answerYes();                                   // "Simpan Data..?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT Nama FROM tm_contoh WHERE Kode = 'K1'"_s), u"Satu"_s);
}

// Open, the first focus, a refusal, a save, a second save of the same key
// (an update), and close.
TEST_F(MasterContohTest, TheFormFromOpenToClose)
{
    TFMasterContoh &form = open<TFMasterContoh>();
    EXPECT_EQ(focusedName(), u"dbKode"_s);
    // The empty code is refused ahead of the save question, so no answer is prepared here. The
    // message list is compared whole, and a second message would fail the test too.
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Kode tidak boleh kosong ..!"_s});
    EXPECT_EQ(focusedName(), u"dbKode"_s);
    type(u"dbKode"_s, u"K2"_s);
    type(u"dbHarga"_s, u"1500"_s);
    // A declined save leaves the entries as they are: the F9 after answerYes() stores K2 and 1500
    // without their being typed again.
    answerNo();                                    // "Simpan Data..?"
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_contoh"_s), u"0"_s);
    answerYes();
    press(Qt::Key_F9);
    // Just the name is typed before the second save of K2. "Dua/1500" then shows that the row was
    // updated and kept the price of the first save; ROUND drops the four decimals of the column.
    type(u"dbNama"_s, u"Dua"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT CONCAT(Nama, '/', ROUND(Harga)) FROM tm_contoh WHERE Kode = 'K2'"_s), u"Dua/1500"_s);
    // From here on `form` must not be used, since the form goes away with the close. settle() lets
    // pending events run before the host is searched for it.
    form.closeForm();
    settle();
    EXPECT_TRUE(host().findChildren<TFMasterContoh *>().isEmpty());
}

// The field rows: Enter walks the entries in the order they were declared;
// F1 in the supplier entry, or its "...", opens the supplier list, whose
// choice fills the entry and its field; leaving it runs its hook.
TEST_F(MasterContohTest, FieldRowsWalkInOrderPickAndRunTheirLeaveHook)
{
    branch->exec(u"DELETE FROM tm_supplier; INSERT INTO tm_supplier (KodeSupp, NamaSupp, Aktif)"
                 " VALUES ('S1', 'Sumber Makmur', 'Y'), ('S2', 'Dua Saudara', 'Y')"_s);
    TFMasterContoh &form = open<TFMasterContoh>();
    // The list starts with the focus the form opened with, so three Enter keys give four names.
    QStringList walked{focusedName()};
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Return);
        walked << focusedName();
    }
    EXPECT_EQ(walked, (QStringList{u"dbKode"_s, u"dbNama"_s, u"dbHarga"_s, u"dbKodeSupp"_s}));

    // Prepares the choice for the next dialog; the key or click that opens it has to follow. The
    // code is captured by value because the handler runs after choose() has returned, and the cast
    // to a reference throws if some other dialog opens.
    const auto choose = [this](const QString &code) {
        answerDialog([code](QDialog &d) {
            dynamic_cast<masterdata::TFlistSupplier &>(d).KodeSupp = code;
            return int(QDialog::Accepted);
        });
    };
    choose(u"S1"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(form.dbKodeSupp->text(), u"S1"_s);
    // The choice fills the entry but leaves the focus in it, so the supplier's name is looked for
    // after Escape has moved the focus out.
    EXPECT_EQ(focusedName(), u"dbKodeSupp"_s);
    press(Qt::Key_Escape);                         // back to "Harga": the hook shows the name
    EXPECT_EQ(form.lblNamaSupp->text(), u"Sumber Makmur"_s);
    EXPECT_EQ(form.dmdData.field(u"KodeSupp"_s).asString(), u"S1"_s);

    choose(u"S2"_s);
    click(u"dbKodeSuppBtn"_s);
    // Typing into the code entry takes the focus out of the supplier entry, which is the leave
    // that changes the label from S1's name to S2's.
    type(u"dbKode"_s, u"K3"_s);
    EXPECT_EQ(form.lblNamaSupp->text(), u"Dua Saudara"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT KodeSupp FROM tm_contoh WHERE Kode = 'K3'"_s), u"S2"_s);
}

TEST_F(MasterContohTest, TheRegisteredFormsOpenByTheirClassNames)
{
    registerForms();
    ui::MdiForm *form = app::FormRegistry::openChild(u"TFMasterContoh"_s, host());
    ASSERT_NE(form, nullptr);
    // The object name is the class name without its leading T.
    EXPECT_EQ(form->objectName(), u"FMasterContoh"_s);
    EXPECT_TRUE(app::FormRegistry::isChild(u"TFLapContoh"_s));
    EXPECT_TRUE(app::FormRegistry::isChild(u"TFDokumenContoh"_s));
    // The registry is reached through static calls and outlives this test, so the three names are
    // taken out again and do not show up in tests that run later in the same process.
    app::FormRegistry::remove(u"TFMasterContoh"_s);
    app::FormRegistry::remove(u"TFLapContoh"_s);
    app::FormRegistry::remove(u"TFDokumenContoh"_s);
}

// The report's filters come from its one description: the period, the item
// range (a condition of the lines, F1 opens the item list) and the
// three-state "Batal" (unchecked: cancelled sales left out).
TEST_F(MasterContohTest, TheReportListsThePeriodTheItemRangeAndTheCancelledSales)
{
    // In March C1 and C2 sell 2 + 3 = 5 of A01 and 1 of B01. C3 lies in April, and C4 is cancelled
    // with 40 of B01, a quantity large enough to tell at once whether it was counted.
    branch->exec(u"DELETE FROM tr_jualr_d; DELETE FROM tr_jualr_m;"
                 "INSERT IGNORE INTO tm_barang (KodeBrg, NamaBrg) VALUES ('A01', 'Pensil'), ('B01', 'Buku');"
                 "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual, TglBatal) VALUES ('JR', 'C1', '2025-03-14', NULL),"
                 " ('JR', 'C2', '2025-03-20', NULL), ('JR', 'C3', '2025-04-02', NULL), ('JR', 'C4', '2025-03-21', '2025-03-21');"
                 "INSERT INTO tr_jualr_d (TransRetail, NoJualR, ItemJual, KodeBrg, Jml) VALUES"
                 " ('JR', 'C1', 1, 'A01', 2), ('JR', 'C1', 2, 'B01', 1), ('JR', 'C2', 1, 'A01', 3),"
                 " ('JR', 'C3', 1, 'A01', 7), ('JR', 'C4', 1, 'B01', 40)"_s);
    TFLapContoh &form = open<TFLapContoh>();
    // Reads the report afresh at each call as "code=quantity". Going through a double makes the
    // quantity read 5 whatever decimals the server sends.
    const auto rows = [&form] {
        QStringList out;
        for (int r = 0; r < form.QLap.recordCount(); ++r)
            out << form.QLap.cell(r, 0).toString() + u'=' + QString::number(form.QLap.cell(r, 1).toDouble());
        return out;
    };
    form.dtAwal->setValue(QDate(2025, 3, 1));
    form.dtAkhir->setValue(QDate(2025, 3, 31));
    press(Qt::Key_F3);
    EXPECT_EQ(rows(), (QStringList{u"A01=5"_s, u"B01=1"_s}));
    form.cbBatal->setCheckState(Qt::Checked);              // only the cancelled sales
    press(Qt::Key_F3);
    EXPECT_EQ(rows(), QStringList{u"B01=40"_s});
    form.cbBatal->setCheckState(Qt::PartiallyChecked);     // grey: every sale
    press(Qt::Key_F3);
    // B01 is now 41: the 1 of C1 and the 40 of the cancelled C4.
    EXPECT_EQ(rows(), (QStringList{u"A01=5"_s, u"B01=41"_s}));

    answerDialog([](QDialog &d) {                           // F1 in the first box: the item list
        dynamic_cast<masterdata::TFlistBarang &>(d).KodeBrg = u"B01"_s;
        return int(QDialog::Accepted);
    });
    focus(u"dbKodeBarang1"_s);
    press(Qt::Key_F1);
    EXPECT_EQ(form.dbKodeBarang1->text(), u"B01"_s);
    press(Qt::Key_F3);
    // The filters work together: "Batal" is still grey, so B01 keeps its cancelled 40 and A01
    // drops out.
    EXPECT_EQ(rows(), QStringList{u"B01=41"_s});
    type(u"dbKodeBarang1"_s, u"A%"_s);                     // the first box alone: a pattern
    press(Qt::Key_F3);
    EXPECT_EQ(rows(), QStringList{u"A01=5"_s});

    // The end now lies before the start of 1 March. The refusal also leaves QLap closed, so rows
    // of the former period do not stand under the new dates.
    form.dtAkhir->setValue(QDate(2025, 2, 1));
    press(Qt::Key_F3);
    EXPECT_EQ(messageTexts().last(), u"Tgl Awal <= Tgl Akhir"_s);
    EXPECT_FALSE(form.QLap.isActive());
}

TEST_F(MasterContohTest, TheDocumentSaveChecksFirstThenWritesHeaderAndLinesWhole)
{
    db::Connection &c = dm().dbMydac;
    // Says yes to whatever is asked, so a refusal in the table below comes from the checks and not
    // from the answer.
    const auto yes = [](const QString &) { return true; };
    using Result = app::DocumentSaveResult;
    struct Case {
        const char *name;
        DokumenHeaderRow header;
        std::vector<DokumenLineRow> lines;
        Result::Outcome outcome;
        QString message;
        Result::Focus focus;
        int line;
    };
    const Case cases[] = {
        {"no number", {{}, QDate(2025, 3, 14), {}}, {{u"A01"_s, 1}}, Result::Invalid, u"No Dokumen masih kosong ..!"_s,
         Result::Focus::Number, -1},
        {"no lines", {u"D1"_s, QDate(2025, 3, 14), {}}, {}, Result::Invalid, u"Detail Dokumen D1 masih kosong ..!"_s,
         Result::Focus::Grid, -1},
        {"a line without quantity", {u"D1"_s, QDate(2025, 3, 14), {}}, {{u"A01"_s, 1}, {u"B01"_s, 0}}, Result::Invalid,
         u"Baris 2 Dokumen D1 belum lengkap ..!"_s, Result::Focus::Grid, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const Result r = saveDokumen(c, k.header, k.lines, yes);
        EXPECT_EQ(r.outcome, k.outcome);
        EXPECT_EQ(r.message, k.message);
        EXPECT_EQ(r.focus, k.focus);
        EXPECT_EQ(r.line, k.line);
    }
    // The callback says no to exactly this question. Were its wording to change, the answer would
    // be yes and the outcome Saved, so the text is checked along with the refusal.
    EXPECT_EQ(saveDokumen(c, {u"D1"_s, QDate(2025, 3, 14), {}}, {{u"A01"_s, 1}},
                          [](const QString &q) { return q != u"Simpan Dokumen D1 ..?"; })
                  .outcome,
              Result::Declined);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_contoh_m"_s), u"0"_s);
    const Result first = saveDokumen(c, {u"D1"_s, QDate(2025, 3, 14), u"awal"_s}, {{u"A01"_s, 1}, {u"B01"_s, 2}}, yes);
    ASSERT_EQ(first.outcome, Result::Saved);
    EXPECT_TRUE(first.isNew);
    const Result again = saveDokumen(c, {u"D1"_s, QDate(2025, 3, 15), u"ubah"_s}, {{u"C01"_s, 4}}, yes);
    ASSERT_EQ(again.outcome, Result::Saved);
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(again.number, u"D1"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(Tgl, ' ', Keterangan, ' ', (SELECT GROUP_CONCAT(CONCAT(Item, ':', KodeBrg, ':', Jml))"
                    " FROM tr_contoh_d)) FROM tr_contoh_m"_s),
              u"2025-03-15 ubah 1:C01:4"_s);
}

// The document form: the header typed into its rows, the lines into the grid,
// F9 refuses with the focus on the entry or line at fault, then saves.
TEST_F(MasterContohTest, TheDocumentFormSavesWhatWasTypedAndFocusesWhatIsMissing)
{
    // The date is not typed in this test; the stored 2025-03-14 comes from the day set here.
    setToday(QDate(2025, 3, 14));
    auto &form = open<TFDokumenContoh>();
    EXPECT_EQ(focusedName(), u"dbNoDok"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"No Dokumen masih kosong ..!"_s);
    EXPECT_EQ(focusedName(), u"dbNoDok"_s);

    // Typed in lower case, the number comes back as D7 in the messages and in the table.
    type(u"dbNoDok"_s, u"d7"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), u"dbTgl"_s);
    press(Qt::Key_Return);
    type(u"dbKeterangan"_s, u"contoh"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Detail Dokumen D7 masih kosong ..!"_s);
    EXPECT_EQ(focusedName(), u"GridDetil"_s);

    QTableView *view = form.GridDetil->view();
    // The second line gets the quantity 0 on purpose, to be refused by the F9 that follows.
    for (const auto &[code, quantity] : {std::pair{u"A01"_s, u"2"_s}, std::pair{u"B01"_s, u"0"_s}}) {
        view->setFocus();
        press(Qt::Key_Insert); // a new line, its code cell current
        // The row is read after Insert, which makes the new line current; columns 1 and 2 are its
        // code and quantity.
        const int row = view->currentIndex().row();
        typeInCell(view, view->model()->index(row, 1), code);
        typeInCell(view, view->model()->index(row, 2), quantity);
    }
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Baris 2 Dokumen D7 belum lengkap ..!"_s);
    // recNo() counts from 0, so 1 is the line the message calls "Baris 2".
    EXPECT_EQ(form.dmdDetil.recNo(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tr_contoh_m WHERE NoDok = 'D7'"_s), u"0"_s);

    // Correcting the one quantity is enough, as the refusal kept header and lines. The answer is
    // prepared now because the refused attempts ended before the question.
    typeInCell(view, view->model()->index(1, 2), u"3"_s);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), u"Dokumen D7 tersimpan"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(Tgl, ' ', Keterangan, ' ', (SELECT GROUP_CONCAT(CONCAT(Item, ':', KodeBrg, ':', Jml)"
                    " ORDER BY Item) FROM tr_contoh_d WHERE NoDok = 'D7')) FROM tr_contoh_m WHERE NoDok = 'D7'"_s),
              u"2025-03-14 contoh 1:A01:2,2:B01:3"_s);
    EXPECT_EQ(form.dmdDetil.recordCount(), 0);
}

TEST_F(MasterContohTest, ASharedTableIsReachedByTheSharedDatabasesName)
{
    // prepareBranch() removed this database's row, and a branch without a row counts as not split.
    EXPECT_FALSE(branchSplitsDivisions());
    branch->exec(u"INSERT INTO `%1`.tm_cabang (Cabang, DatabaseName, PecahDivisi) VALUES ('C1', DATABASE(), 'Ya')"_s
                     .arg(testsupport::sharedDatabase()));
    EXPECT_TRUE(branchSplitsDivisions());
}

} // namespace
