// The settings editor: the groups it lists, what a save writes (only what
// the user changed, so encrypted passwords keep their bytes; no date as
// NULL; new rows once), the refusal of an incomplete row and the deletes.

#include "admin/SetupAll.h"

#include "app/Dmodul.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"

#include "support/MasterFormTest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Positions of the grid's columns, used as model indexes. They must follow the column order of
// GridSetup. The enum is unscoped so that its values pass as int.
enum Col { SubGroups = 0, NilaiNum = 1, NilaiTgl = 2, NilaiChar = 3 };

class SetupAllTest : public testsupport::MasterFormTest {
protected:
    SetupAllTest() : MasterFormTest(u"asetupall"_s) {}

    // Each group has its part. Satuan has one row with Visible NULL and one with Y, Tersembunyi
    // only N, Campur one N and one NULL. The passwords get ids 100 + seq, 101 to 400. userlog is
    // emptied so that a test can read its one entry, or count none.
    void prepareBranch() override
    {
        // 300 encrypted passwords hold every byte value 0..255 between them.
        branch->exec(
            u"DELETE FROM tm_setupall; DELETE FROM userlog;"
            "INSERT INTO tm_setupall (setupall_id, Groups, SubGroups, NilaiNum, NilaiTgl, NilaiChar, KetNilai, Visible)"
            " VALUES (1, 'Satuan', 'PCS', 1, '2024-01-05', 'PCS', 'Pieces', NULL),"
            " (2, 'Satuan', 'BOX', 12, NULL, 'BOX', '', 'Y'),"
            " (3, 'Tersembunyi', 'A', 0, NULL, 'x', '', 'N'),"
            " (4, 'Campur', 'A', 0, NULL, 'x', '', 'N'), (5, 'Campur', 'B', 0, NULL, 'y', '', NULL);"
            "INSERT INTO tm_setupall (setupall_id, Groups, SubGroups, NilaiNum, NilaiChar)"
            " SELECT 100 + seq, 'PasswordAdmin', CONCAT('Uji', LPAD(seq, 3, '0')), 0,"
            " AES_ENCRYPT(CONCAT('Admin#', seq), 'kunci') FROM seq_1_to_300"_s);
    }

    void SetUp() override
    {
        MasterFormTest::SetUp();
        dm().UserId = u"adm"_s;
    }

    // The missing group is reported with EXPECT, since ASSERT returns without a value and cannot
    // be used in a function that returns a reference. The caller then gets the form with no group
    // chosen by this helper.
    admin::TFSetupAll &openGroup(const QString &group)
    {
        auto &form = open<admin::TFSetupAll>();
        const auto items = form.ListGroups->findItems(group, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1) << group.toStdString();
        if (!items.isEmpty())
            form.ListGroups->setCurrentItem(items.front());
        settle();
        return form;
    }

    // Opens the cell's editor as a click into it would.
    QWidget *editCell(admin::TFSetupAll &form, int row, int column)
    {
        QTableView *view = form.GridSetup->view();
        const QModelIndex cell = form.GridSetup->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        settle();
        // The open editor is found as the widget holding the focus. Its type depends on the
        // column, a line edit or a DateEdit, so callers cast it and check the result.
        return QApplication::focusWidget();
    }

    void typeInCell(admin::TFSetupAll &form, int row, int column, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(editCell(form, row, column));
        ASSERT_TRUE(edit);
        // Selecting everything makes the typed text replace the old value instead of adding to it.
        // commitEdit then moves the text from the editor into the row.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        form.GridSetup->commitEdit();
        settle();
    }

    int rowOf(admin::TFSetupAll &form, const QString &subgroup)
    {
        // Rows are found by subgroup, so the tests do not rely on the grid's sort order. A missing
        // name fails the test, and 0 is returned only to let it go on.
        for (int r = 0; r < form.mtSetup.recordCount(); ++r)
            if (form.mtSetup.cell(r, form.mtSetup.fieldIndex(u"SubGroups"_s)).toString() == subgroup)
                return r;
        ADD_FAILURE() << "no row " << subgroup.toStdString();
        return 0;
    }

    void save()
    {
        answerYes(); // "Setup All Akan Merubah Konfigurasi Awal Program, Yakin Simpan ..?"
        press(Qt::Key_F9);
    }

    QString passwordBytes()
    {
        // One digest over all rows: HEX keeps the binary values readable as text, and the fixed
        // order by id makes two calls comparable.
        return value(u"SELECT MD5(GROUP_CONCAT(HEX(NilaiChar) ORDER BY setupall_id)) FROM tm_setupall"
                     " WHERE Groups = 'PasswordAdmin'"_s);
    }
};

TEST_F(SetupAllTest, ListsTheGroupsWithAVisibleRowUnderItsCaptionAndTitle)
{
    auto &form = open<admin::TFSetupAll>();
    EXPECT_EQ(form.windowTitle(), u"Setup All"_s);
    EXPECT_EQ(form.findChild<QLabel *>(u"lblJudul"_s)->text(), u"Setup Awal Program"_s);
    QStringList groups;
    for (int i = 0; i < form.ListGroups->count(); ++i)
        groups << form.ListGroups->item(i)->text();
    // Campur is listed although its row A is hidden, because B has Visible NULL, which counts as
    // visible. Tersembunyi has nothing but an N row and is left out.
    EXPECT_EQ(groups, (QStringList{u"Campur"_s, u"PasswordAdmin"_s, u"Satuan"_s}));
}

// A save writes only what the user changed: every encrypted password keeps
// its bytes, also one that another PC changed while the editor was open.
TEST_F(SetupAllTest, SavingThePasswordGroupKeepsItsEncryptedBytes)
{
    auto &form = openGroup(u"PasswordAdmin"_s);
    ASSERT_EQ(form.mtSetup.recordCount(), 300);
    // Changes the row behind the open editor, which still holds the old password. The digest is
    // taken after this, so it already includes the new bytes, and a save that wrote the editor's
    // copy back would change it.
    branch->exec(u"UPDATE tm_setupall SET NilaiChar = AES_ENCRYPT('Baru#6', 'kunci') WHERE setupall_id = 106"_s);
    const QString before = passwordBytes();
    // Row 5, counted from 0, is id 101 + 5 = 106, the very row changed above. Only its number is
    // typed.
    typeInCell(form, 5, NilaiNum, u"7"_s);
    save();

    EXPECT_EQ(passwordBytes(), before);
    EXPECT_EQ(value(u"SELECT CONCAT(NilaiNum + 0, '/', AES_DECRYPT(NilaiChar, 'kunci')) FROM tm_setupall"
                    " WHERE setupall_id = 106"_s),
              u"7.0000/Baru#6"_s);
    EXPECT_EQ(value(u"SELECT CONCAT(log, '/', user) FROM userlog"_s), u"Edit setup konfigurasi/adm"_s);
}

TEST_F(SetupAllTest, RowsWithoutADateStoreNoneAndNewRowsAreInsertedOnce)
{
    auto &form = openGroup(u"Satuan"_s);
    // A stored date cleared in its cell, and a new row that never had one.
    auto *date = qobject_cast<ui::DateEdit *>(editCell(form, rowOf(form, u"PCS"_s), NilaiTgl));
    ASSERT_TRUE(date);
    date->clear();
    form.GridSetup->commitEdit();
    form.TambahBaris();
    const int added = form.mtSetup.recordCount() - 1;
    typeInCell(form, added, SubGroups, u"LUSIN"_s);
    typeInCell(form, added, NilaiChar, u"LUSIN"_s);
    save();
    save(); // the grid holds the new row's id now

    // IFNULL makes an empty date show as text, since CONCAT_WS leaves NULL out. LUSIN appears once
    // after two saves, with 0 for the number nobody typed, and BOX is unchanged.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('/', SubGroups, NilaiNum + 0, IFNULL(NilaiTgl, 'null'), NilaiChar)"
                    " ORDER BY SubGroups) FROM tm_setupall WHERE Groups = 'Satuan'"_s),
              u"BOX/12.0000/null/BOX,LUSIN/0.0000/null/LUSIN,PCS/1.0000/null/PCS"_s);
}

TEST_F(SetupAllTest, ARowWithoutSubgroupIsRefusedAndNothingIsWritten)
{
    auto &form = openGroup(u"Satuan"_s);
    form.TambahBaris();
    typeInCell(form, form.mtSetup.recordCount() - 1, NilaiChar, u"KODI"_s);
    // No answer is prepared, because the refusal must come before the save question; the list of
    // messages below holds the refusal alone.
    press(Qt::Key_F9);

    EXPECT_EQ(messageTexts(), (QStringList{u"Pengisian Data Tidak Lengkap ..!"_s}));
    EXPECT_EQ(focusedName(), u"GridSetup"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'Satuan'"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM userlog"_s), u"0"_s);
}

TEST_F(SetupAllTest, HapusDeletesTheRowAndThePopupOnlyDropsItFromTheGrid)
{
    auto &form = openGroup(u"Satuan"_s);
    // Both ways of deleting act on the current row, so it is set before each of them.
    form.mtSetup.moveTo(rowOf(form, u"PCS"_s));
    form.PopHapus->trigger();
    settle();
    EXPECT_EQ(form.mtSetup.recordCount(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tm_setupall WHERE Groups = 'Satuan'"_s), u"2"_s);

    form.mtSetup.moveTo(rowOf(form, u"BOX"_s));
    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(messageTexts(), (QStringList{u"Yakin Hapus Setup, Groups: 'Satuan' Sub Groups: 'BOX'..?"_s}));
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(SubGroups) FROM tm_setupall WHERE Groups = 'Satuan'"_s), u"PCS"_s);
    // The popup had left only BOX in the grid, and BOX is now deleted. The one row counted here is
    // PCS, still in the table and back in the grid after the delete.
    EXPECT_EQ(form.mtSetup.recordCount(), 1);
}

} // namespace
