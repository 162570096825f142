// The code-list masters: item groups, warehouses and salesmen, one form
// family driven through its keys and buttons against a branch database.

#include "masterdata/MasterGolongan.h"
#include "masterdata/MasterGudang.h"
#include "masterdata/MasterKelompokBrg.h"
#include "masterdata/MasterRakitan.h"
#include "masterdata/MasterSales.h"
#include "masterdata/ListTemplate.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include <functional>

using namespace masterdata;

namespace {

// Drives one code form at a time through typed text, key presses and button clicks, then compares
// the form's boxes, grid, focus and messages with the rows in the branch database. Tests of
// behaviour the forms share run once per member of kMembers through the derived parameterised
// fixture, and tests of a single form use this class directly. Rows and settings are stored before
// the form opens, and answers and dialog handlers are set before the key or click that raises the
// question.
class MasterKodeTest : public testsupport::MasterFormTest {
protected:
    MasterKodeTest() : MasterFormTest(QStringLiteral("mkode")) {}

    // Empties the tables so that a COUNT(*) or a SELECT without WHERE speaks of the test's own
    // rows. Of the settings just the 'Masking' and 'Area' groups are cleared, since the code mask
    // and the area list are tested against rows the tests insert themselves.
    void prepareBranch() override
    {
        branch->exec(QStringLiteral("DELETE FROM tm_golongan; DELETE FROM tm_gudang; DELETE FROM tm_sales; "
                                    "DELETE FROM tm_barang; DELETE FROM tm_setupall WHERE Groups IN ('Masking','Area')"));
    }

    // Reads column 0, which holds the code, and sorts the result, so a comparison does not depend
    // on the order in which the grid lists its rows.
    QStringList gridCodes(TFMasterKode &form)
    {
        QStringList codes;
        for (int r = 0; r < form.QGrid.recordCount(); ++r)
            codes << form.QGrid.cell(r, 0).toString();
        codes.sort();
        return codes;
    }

    // Types a code and presses Enter, as a user loads a row.
    void enterCode(const QString &code)
    {
        type(QStringLiteral("dbKode"), code);
        // Return is what makes the form look the code up. Tests that call dbKode->setText()
        // instead skip this step and so get a typed code with no row loaded for it.
        press(Qt::Key_Return);
    }

};

// What differs between the members, as the tests need it.
struct Member {
    // Also becomes the last part of the generated test name, so it must be unique among the
    // members and hold just letters, digits or underscores.
    const char *name;
    // Takes the base fixture because MasterKodeFamilyTest is declared further down; the functions
    // in kMembers cast back to it.
    std::function<TFMasterKode &(MasterKodeTest &)> open;
    const char *table;
    // Must begin with the four letters "Kode": the tests cut them off with mid(4) to build the
    // name column, so "KodeGol" gives "Gol" and then NamaGol.
    const char *key;
    // The question texts are spelled out for one code, so a test that compares them has to work
    // with K01.
    const char *editQuestion;   // for code "K01"
    const char *deleteQuestion; // for code "K01"
    // True where entering an unknown code ticks cbAktif; where false, the box keeps the state it
    // had before.
    bool newStartsActive;
    const char *codeNoun; // as the overwrite refusal names the code
};

// Adds the current member to the fixture. The openers in kMembers are plain lambdas outside the
// class, so they reach the form opening of the base through the public openForm().
class MasterKodeFamilyTest : public MasterKodeTest, public ::testing::WithParamInterface<Member> {
public:
    // Runs the member's opener at each call, so a test keeps the returned reference instead of
    // calling this again for every access.
    TFMasterKode &form() { return GetParam().open(*this); }
    QString table() const { return QString::fromUtf8(GetParam().table); }
    QString key() const { return QString::fromUtf8(GetParam().key); }

    template <class F>
    F &openForm()
    {
        return open<F>();
    }
};

// The static_cast down to the family fixture is valid because the openers are called just from
// MasterKodeFamilyTest::form(), which passes itself. Calling one with a plain MasterKodeTest would
// be undefined behaviour.
const Member kMembers[] = {
    {"Golongan", [](MasterKodeTest &t) -> TFMasterKode & { return static_cast<MasterKodeFamilyTest &>(t).openForm<TFMasterGolongan>(); },
     "tm_golongan", "KodeGol", "Edit Group Barang K01..?", "Yakin Hapus Group Barang 'K01'..?", false, "Kode Group Barang"},
    {"Gudang", [](MasterKodeTest &t) -> TFMasterKode & { return static_cast<MasterKodeFamilyTest &>(t).openForm<TFMasterGudang>(); },
     "tm_gudang", "KodeGd", "Edit Gudang K01..?", "Yakin Hapus Gudang 'K01'..?", true, "Kode Gudang"},
    {"Sales", [](MasterKodeTest &t) -> TFMasterKode & { return static_cast<MasterKodeFamilyTest &>(t).openForm<TFMasterSales>(); },
     "tm_sales", "KodeSales", "Edit Sales K01..?", "Yakin Hapus Sales 'K01'..?", false, "Kode Sales"},
};

// Names the instances after the member instead of an index, so a failure reads ".../Gudang" and
// not ".../1".
INSTANTIATE_TEST_SUITE_P(Members, MasterKodeFamilyTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member> &member) { return std::string(member.param.name); });

TEST_P(MasterKodeFamilyTest, ANewCodeIsSavedAfterYesAndTheFormIsEmptiedAgain)
{
    TFMasterKode &f = form();
    EXPECT_EQ(f.dbKode->objectName(), focusedName());
    enterCode(QStringLiteral("K01"));
    type(QStringLiteral("dbNama"), QStringLiteral("Kode Satu"));
    type(QStringLiteral("dbKeterangan"), QStringLiteral("catatan"));
    // Ticked by hand because a new code starts active for warehouses alone, while the stored row
    // is expected to hold 'Y' for each member.
    f.cbAktif->setChecked(true);
    answerYes();
    press(Qt::Key_F9);

    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});
    // For the groups this becomes SELECT CONCAT_WS('|', KodeGol, NamaGol, Keterangan, Aktif) FROM
    // tm_golongan. CONCAT_WS leaves out NULL arguments, so a column saved as NULL would shorten
    // the text and fail the comparison.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', %1, Nama%2, Keterangan, Aktif) FROM %3")
                        .arg(key(), key().mid(4), table())),
              "K01|Kode Satu|catatan|Y");
    EXPECT_EQ(f.dbKode->text(), "");
    EXPECT_EQ(f.dbNama->text(), "");
    EXPECT_EQ(focusedName(), "dbKode");
    EXPECT_EQ(gridCodes(f), QStringList{QStringLiteral("K01")});
}

// Answering No ends the entry: nothing is stored and the boxes are emptied, unlike a save that
// fails in the database, which keeps what was typed.
TEST_P(MasterKodeFamilyTest, NoToTheNewRowQuestionWritesNothingAndClearsTheForm)
{
    TFMasterKode &f = form();
    enterCode(QStringLiteral("K01"));
    type(QStringLiteral("dbNama"), QStringLiteral("Kode Satu"));
    answerNo();
    press(Qt::Key_F9);

    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Data Baru..?")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())), "0");
    EXPECT_EQ(f.dbKode->text(), "");
    EXPECT_EQ(f.dbNama->text(), "");
}

TEST_P(MasterKodeFamilyTest, AStoredCodeLoadsAfterTheEditQuestionAndSavesAsAnEdit)
{
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Keterangan, Aktif) VALUES ('K01', 'Lama', 'ket', 'N')")
                     .arg(table(), key(), key().mid(4)));
    TFMasterKode &f = form();
    // Ticked before the load because the stored row holds 'N': if the load left the box alone, it
    // would still be ticked afterwards.
    f.cbAktif->setChecked(true);
    answerYes();
    enterCode(QStringLiteral("K01"));

    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(GetParam().editQuestion)});
    EXPECT_EQ(f.dbNama->text(), "Lama");
    EXPECT_EQ(f.dbKeterangan->text(), "ket");
    EXPECT_FALSE(f.cbAktif->isChecked());
    EXPECT_EQ(focusedName(), "dbNama");

    // Drops the edit question, so the list compared below holds the save question alone.
    clearMessages();
    type(QStringLiteral("dbNama"), QStringLiteral("Baru"));
    f.cbAktif->setChecked(true);
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Simpan Edit Data..?")});
    // "ket" was not typed in this test. It came into the form with the load and has to survive the
    // save unchanged.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', Nama%1, Keterangan, Aktif) FROM %2").arg(key().mid(4), table())),
              "Baru|ket|Y");
}

// After No the typed code stays in its box while the name remains empty, so the form shows a
// stored code without its row. The next test saves from that state.
TEST_P(MasterKodeFamilyTest, NoToTheEditQuestionLeavesTheRecordEmpty)
{
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Aktif) VALUES ('K01', 'Lama', 'Y')")
                     .arg(table(), key(), key().mid(4)));
    TFMasterKode &f = form();
    answerNo();
    enterCode(QStringLiteral("K01"));
    EXPECT_EQ(f.dbNama->text(), "");
    EXPECT_EQ(f.dbKode->text(), "K01");
}

TEST_P(MasterKodeFamilyTest, ASaveAfterNoToTheEditQuestionDoesNotOverwriteTheStoredRow)
{
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Keterangan, Aktif) VALUES ('K01', 'Lama', 'ket', 'Y')")
                     .arg(table(), key(), key().mid(4)));
    const QString noun = QString::fromUtf8(GetParam().codeNoun);
    struct Case {
        const char *name;
        std::function<void(TFMasterKode &)> reach; // leaves "K01" typed over a row not loaded
    };
    // Both ways end with K01 in the code box while the form has not loaded K01. The save must then
    // find the code already stored and refuse, whatever else was loaded before.
    const Case cases[] = {
        {"no to the question", [&](TFMasterKode &) {
             answerNo();
             enterCode(QStringLiteral("K01"));
         }},
        {"another row loaded, then the code typed over",
         [&](TFMasterKode &f) {
             branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Aktif) VALUES ('K02', 'Dua', 'Y')")
                              .arg(table(), key(), key().mid(4)));
             answerYes();
             enterCode(QStringLiteral("K02"));
             // setText() sends no Return, so the form still has K02 loaded while its box reads
             // K01.
             f.dbKode->setText(QStringLiteral("K01"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFMasterKode &f = form();
        c.reach(f);
        // Reaching the state raises an edit question of its own, which must not count as one of
        // the save's messages.
        clearMessages();
        type(QStringLiteral("dbNama"), QStringLiteral("Ditimpa"));
        // No answer is set for this key, and one message is expected: the refusal comes in place
        // of the save question, not after it.
        press(Qt::Key_F9);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages().front().kind, ui::MessageKind::Warning);
        EXPECT_EQ(messages().front().text, noun + QStringLiteral(" K01 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"));
        // The WHERE is needed since the second case has put K02 into the same table.
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', Nama%1, Keterangan, Aktif) FROM %2 WHERE %3='K01'")
                            .arg(key().mid(4), table(), key())),
                  "Lama|ket|Y");
        EXPECT_EQ(focusedName(), "dbKode");
        // Each pass closes its form, so the row loaded in one case does not carry over into the
        // next.
        f.closeForm();
        settle();
    }
}

TEST_P(MasterKodeFamilyTest, ANewCodeStartsActiveOnlyForWarehouses)
{
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        TFMasterKode &f = form();
        f.cbAktif->setChecked(before);
        // BARU0 and BARU1 are not stored, so both are taken as new codes.
        enterCode(QStringLiteral("BARU%1").arg(int(before)));
        // For groups and salesmen the box keeps its state: unticked stays unticked and ticked
        // stays ticked. For warehouses it ends ticked both times.
        EXPECT_EQ(f.cbAktif->isChecked(), GetParam().newStartsActive || before);
    }
}

TEST_P(MasterKodeFamilyTest, AMissingCodeOrNameIsRefused)
{
    struct Case {
        const char *code;
        const char *name;
    };
    // Code empty, name empty, then both empty: each alone is enough for the refusal.
    for (const Case &c : {Case{"", "Nama"}, Case{"K01", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.code);
        TFMasterKode &f = form();
        clearMessages();
        // Filled with setText() rather than Return, so no lookup takes place and the refusal is
        // the one message counted.
        f.dbKode->setText(QString::fromUtf8(c.code));
        f.dbNama->setText(QString::fromUtf8(c.name));
        click(QStringLiteral("btnSimpan"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages().front().kind, ui::MessageKind::Warning);
        EXPECT_EQ(messages().front().text, "Pengisian Data Tidak Lengkap* ..!");
        // Focus goes to the code box even where the code was given and the name was the empty one.
        EXPECT_EQ(focusedName(), "dbKode");
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())), "0");
    }
}

TEST_P(MasterKodeFamilyTest, DeleteAsksWithTheQuotedCodeAndOkDeletes)
{
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Aktif) VALUES ('K01', 'Lama', 'Y')")
                     .arg(table(), key(), key().mid(4)));
    TFMasterKode &f = form();
    // The code is typed without loading the row, so the delete works from the text in the box.
    f.dbKode->setText(QStringLiteral("K01"));
    answerNo(); // Cancel
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())), "1");

    answerYes(); // OK
    click(QStringLiteral("btnHapus"));
    // The messages are not cleared between the two clicks, so the same question stands here twice:
    // once cancelled, once confirmed.
    EXPECT_EQ(messageTexts(), (QStringList{QString::fromUtf8(GetParam().deleteQuestion),
                                           QString::fromUtf8(GetParam().deleteQuestion)}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())), "0");
    EXPECT_TRUE(gridCodes(f).isEmpty());
    EXPECT_EQ(focusedName(), "dbKode");
}

TEST_P(MasterKodeFamilyTest, AGridDoubleClickAsksAndLoadsTheRow)
{
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Keterangan, Aktif) VALUES ('K01', 'Satu', 'ket', 'Y')")
                     .arg(table(), key(), key().mid(4)));
    TFMasterKode &f = form();
    answerYes();
    f.DBGrid1->setFocus();
    // The dataset is put on the row before the signal, so its current record and the row number
    // that chosen() carries agree.
    f.QGrid.first();
    // Emitting the grid's signal stands in for the mouse double click.
    emit f.DBGrid1->chosen(0);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(GetParam().editQuestion)});
    EXPECT_EQ(f.dbKode->text(), "K01");
    EXPECT_EQ(f.dbNama->text(), "Satu");
    EXPECT_TRUE(f.cbAktif->isChecked());
    EXPECT_EQ(focusedName(), "dbNama");
}

TEST_P(MasterKodeFamilyTest, F1PicksACodeFromTheListAndLoadsIt)
{
    // Two rows are stored and the second is chosen, so a form that took the first row of the list
    // would show K00 and fail.
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Aktif) VALUES ('K00', 'Nol', 'Y'), ('K01', 'Satu', 'N')")
                     .arg(table(), key(), key().mid(4)));
    TFMasterKode &f = form();
    // The handler runs on the list that F1 opens and returns the dialog's result code. It must be
    // set before the key press.
    answerDialog([&](QDialog &dialog) {
        auto &list = static_cast<ListTemplate &>(dialog);
        EXPECT_TRUE(list.shownRows().locate(key(), QStringLiteral("K01")));
        list.GridlistDblClick();
        return int(QDialog::Accepted);
    });
    answerYes();
    press(Qt::Key_F1);
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(GetParam().editQuestion)});
    EXPECT_EQ(f.dbKode->text(), "K01");
    EXPECT_EQ(f.dbNama->text(), "Satu");
    EXPECT_EQ(focusedName(), "dbNama");

    // Nothing chosen leaves the form as it was.
    answerDialog([&](QDialog &) { return int(QDialog::Rejected); });
    // The load above moved the focus to dbNama, and F1 has to be pressed in the code box to open
    // the list again.
    f.dbKode->setFocus();
    press(Qt::Key_F1);
    EXPECT_EQ(f.dbKode->text(), "K01");
    EXPECT_EQ(f.dbNama->text(), "Satu");
}

TEST_P(MasterKodeFamilyTest, TheCodeMaskComesFromTheSettings)
{
    // The mask's subgroup is the key column's name, except that the salesmen's setting is written
    // "Kodesales" with a small s.
    const QString subgroup = QString::fromUtf8(GetParam().key) == u"KodeSales" ? QStringLiteral("Kodesales") : key();
    branch->exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Masking', '%1', '&&-###')")
                     .arg(subgroup));
    TFMasterKode &f = form();
    EXPECT_EQ(f.dbKode->pictureMask(), "&&-###");
}

TEST_P(MasterKodeFamilyTest, InactiveRowsArePaleYellowWithRedTextWhenHighlighted)
{
    branch->exec(QStringLiteral("INSERT INTO %1 (%2, Nama%3, Aktif) VALUES ('A1', 'Aktif', 'Y'), ('N1', 'Mati', 'N')")
                     .arg(table(), key(), key().mid(4)));
    TFMasterKode &f = form();
    ui::DatasetModel *model = f.DBGrid1->model();
    for (int r = 0; r < f.QGrid.recordCount(); ++r) {
        const bool inactive = f.QGrid.cell(r, 0).toString() == u"N1";
        const ui::RowStyle style = model->rowStyleAt(r);
        // An invalid QColor reports the name "#000000", so an active row without a background of
        // its own is turned into an empty string before comparing.
        EXPECT_EQ(style.background.isValid() ? style.background.name() : QString(), inactive ? "#ffffb3" : "");
        // Compared in both directions: the inactive row must have red text when highlighted, and
        // the active one must not.
        EXPECT_EQ(style.selectedForeground == QColor(Qt::red), inactive);
    }
}

TEST_P(MasterKodeFamilyTest, ADatabaseErrorOfTheSaveIsShownAndKeepsTheRecord)
{
    // SQLSTATE '45000' is the general state for errors raised by SQL code. It makes the INSERT
    // fail with this text, which the form should show as it stands.
    branch->exec(QStringLiteral("CREATE TRIGGER tolak_kode BEFORE INSERT ON %1 FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kode ditolak'")
                     .arg(table()));
    TFMasterKode &f = form();
    enterCode(QStringLiteral("K01"));
    type(QStringLiteral("dbNama"), QStringLiteral("Satu"));
    answerYes();
    press(Qt::Key_F9);
    // Dropped before the first assertion, because a failing ASSERT leaves the test at once and the
    // trigger would stay on the table for later tests.
    branch->exec(QStringLiteral("DROP TRIGGER tolak_kode"));
    // The save question and then the error.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().back().kind, ui::MessageKind::Error);
    EXPECT_EQ(messages().back().text, "kode ditolak");
    EXPECT_EQ(f.dbKode->text(), "K01");
    EXPECT_EQ(f.dbNama->text(), "Satu");
}

// Pins that a group can be deleted while an item refers to it: the item is left untouched and
// keeps the code G01, for which no group row exists any more.
TEST_F(MasterKodeTest, DeletingAGroupThatItemsStillUseSucceeds)
{
    branch->exec(QStringLiteral("INSERT INTO tm_golongan (KodeGol, NamaGol, Aktif) VALUES ('G01', 'Cat', 'Y');"
                                "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol) VALUES ('B1', 'Kuas', 'G01')"));
    TFMasterGolongan &f = open<TFMasterGolongan>();
    f.dbKode->setText(QStringLiteral("G01"));
    answerYes();
    click(QStringLiteral("btnHapus"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tm_golongan")), "0");
    EXPECT_EQ(value(QStringLiteral("SELECT KodeGol FROM tm_barang")), "G01");
}

TEST_F(MasterKodeTest, TheFamilyKeepsItsCaptionsAndButtons)
{
    struct Case {
        std::function<TFMasterKode &()> open;
        const char *caption;
        QStringList titles;
    };
    // The salesmen differ from the other two in both ways a grid can: an extra Area column, and
    // titles in mixed case instead of capitals.
    const Case cases[] = {
        {[this]() -> TFMasterKode & { return open<TFMasterGolongan>(); }, "Master Group Barang",
         {"KODE", "NAMA", "KETERANGAN", "AKTIF"}},
        {[this]() -> TFMasterKode & { return open<TFMasterGudang>(); }, "Master Gudang",
         {"KODE", "NAMA", "KETERANGAN", "AKTIF"}},
        {[this]() -> TFMasterKode & { return open<TFMasterSales>(); }, "Master Sales",
         {"Kode", "Nama", "Area", "Keterangan", "Aktif"}},
    };
    for (const Case &c : cases) {
        TFMasterKode &f = c.open();
        EXPECT_EQ(f.windowTitle(), c.caption);
        QStringList titles;
        for (const ui::Column &col : f.DBGrid1->columns())
            titles << col.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(f.btnKeluar->text(), "F10 - &Keluar");
        EXPECT_EQ(f.btnSimpan->text(), "F9 - &Simpan");
        EXPECT_EQ(f.btnHapus->text(), "&Hapus");
        EXPECT_EQ(f.btnCetak->text(), "F8 - &Cetak");
        EXPECT_TRUE(f.subWindow()->isMaximized());
    }
    // The import and export buttons are read through the group form's own type, not through
    // TFMasterKode.
    auto &g = open<TFMasterGolongan>();
    EXPECT_EQ(g.btnImport->text(), "F11 - &Import Excel");
    EXPECT_EQ(g.btnExport->text(), "F12 - &Export Excel");
}

TEST_F(MasterKodeTest, F10ClosesTheForm)
{
    TFMasterGudang &f = open<TFMasterGudang>();
    // A QPointer turns null when its object is destroyed. The form may be deleted or just closed
    // by F10, and asking f directly could touch a destroyed object.
    QPointer<TFMasterGudang> guard(&f);
    press(Qt::Key_F10);
    settle();
    EXPECT_TRUE(guard.isNull() || guard->isClosed());
}

TEST_F(MasterKodeTest, ASalesmanWithoutAreaIsInsertedAsNullAndUpdatedAsEmptyText)
{
    open<TFMasterSales>();
    enterCode(QStringLiteral("S01"));
    type(QStringLiteral("dbNama"), QStringLiteral("Budi"));
    answerYes();
    press(Qt::Key_F9);
    // value() returns "<null>" for SQL NULL, which keeps it apart from the empty text expected
    // after the edit.
    EXPECT_EQ(value(QStringLiteral("SELECT Area FROM tm_sales WHERE KodeSales='S01'")), "<null>");

    // Two answers are needed for the second save: this one for the edit question that Enter raises
    // on the stored code, the next for the save question.
    answerYes();
    enterCode(QStringLiteral("S01"));
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts().last(), "Simpan Edit Data..?");
    EXPECT_EQ(value(QStringLiteral("SELECT Area FROM tm_sales WHERE KodeSales='S01'")), "");
}

TEST_F(MasterKodeTest, TheAreaListOffersTheSettingsRowsOfTheUsersArea)
{
    branch->exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES "
                                "('Area', '1', 'UTARA'), ('Area', '2', 'SELATAN')"));
    struct Case {
        const char *userArea;
        QStringList offered;
    };
    // A user without an area is offered each stored area, a user of UTARA just that one. The blank
    // entry comes first in both cases, so an area can be left unset.
    for (const Case &c : {Case{"", {"", "UTARA", "SELATAN"}}, Case{"UTARA", {"", "UTARA"}}}) {
        SCOPED_TRACE(c.userArea);
        // Set before the form opens, so the form works under this user's area from the start.
        fields().Area = QString::fromUtf8(c.userArea);
        TFMasterSales &f = open<TFMasterSales>();
        // The entries are read after the popup has been opened once, as a user would find them.
        f.cbArea->showPopup();
        f.cbArea->hidePopup();
        QStringList offered;
        for (int i = 0; i < f.cbArea->count(); ++i)
            offered << f.cbArea->itemText(i);
        EXPECT_EQ(offered, c.offered);
        f.closeForm();
        settle();
    }
}

TEST_F(MasterKodeTest, ASalesmanIsSavedWithTheChosenArea)
{
    branch->exec(QStringLiteral("INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('Area', '1', 'UTARA')"));
    TFMasterSales &f = open<TFMasterSales>();
    enterCode(QStringLiteral("S01"));
    type(QStringLiteral("dbNama"), QStringLiteral("Budi"));
    f.cbArea->showPopup();
    f.cbArea->hidePopup();
    // ASSERT, because without the area chosen the save below would prove nothing.
    ASSERT_TRUE(f.cbArea->setCurrentKey(QStringLiteral("UTARA")));
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(QStringLiteral("SELECT Area FROM tm_sales WHERE KodeSales='S01'")), "UTARA");

    answerYes();
    // Loads the saved row again to see that the stored text selects the same entry in the list.
    enterCode(QStringLiteral("S01"));
    EXPECT_EQ(f.cbArea->currentKey().toString(), "UTARA");
}

TEST_F(MasterKodeTest, AUserWithAnAreaCannotOverwriteASalesmanOfAnotherArea)
{
    branch->exec(QStringLiteral("INSERT INTO tm_sales (KodeSales, NamaSales, Area, Aktif) VALUES "
                                "('S01', 'Utara', 'UTARA', 'Y'), ('S02', 'Selatan', 'SELATAN', 'Y')"));
    // The user's area narrows what the form shows and loads, but not the check for an existing
    // code at the save. The two halves of this test show one each.
    fields().Area = QStringLiteral("UTARA");
    TFMasterSales &f = open<TFMasterSales>();
    EXPECT_EQ(gridCodes(f), QStringList{QStringLiteral("S01")});

    // Another area's salesman loads as a new code, without the edit question...
    enterCode(QStringLiteral("S02"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(f.dbNama->text(), "");
    // ...and the save finds the code stored and refuses to overwrite it.
    type(QStringLiteral("dbNama"), QStringLiteral("Ditimpa"));
    press(Qt::Key_F9);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front().kind, ui::MessageKind::Warning);
    EXPECT_EQ(messages().front().text, "Kode Sales S02 Sudah Ada, Data Tersimpan Tidak Ditimpa ..!");
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', NamaSales, Area) FROM tm_sales WHERE KodeSales='S02'")),
              "Selatan|SELATAN");
    EXPECT_EQ(focusedName(), "dbKode");
}

TEST_F(MasterKodeTest, ReleasingTheMouseOverThePrintButtonExportsTheSalesmen)
{
    branch->exec(QStringLiteral("INSERT INTO tm_sales (KodeSales, NamaSales, Aktif) VALUES ('S01', 'Budi', 'Y')"));
    TFMasterSales &f = open<TFMasterSales>();
    const QPointF at(f.btnCetak->rect().center());
    // A release of the right button, without a press before it. A QPushButton makes a click out of
    // the left button alone, so the export has to hang on the release event itself.
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.btnCetak->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(f.btnCetak, &release);
    settle();
    ASSERT_EQ(openedFiles().size(), 1);
    EXPECT_TRUE(openedFiles().front().endsWith(QStringLiteral(".xlsx")));
}

// The descriptions the code-list and recipe forms write through hold what
// the tables hold: every column there with its size, the same key, the
// server's own numbering, and no column of the table left out.
TEST_F(MasterKodeTest, TheTableDescriptionsMatchTheSchema)
{
    // Covers descriptions used by forms outside this fixture too. A new description has to be
    // added to this list, or its columns are not compared with the server.
    for (const db::Table *table : {&Golongan(), &Gudang(), &Sales(), &KelompokM(), &KelompokD(), &RakitanM(), &RakitanD()})
        testsupport::expectDescriptionMatchesSchema(*branch, *table);
}

} // namespace
