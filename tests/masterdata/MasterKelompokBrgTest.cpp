// Item clusters: the cluster list written row by row, the assignments of
// items kept until saved, the narrowing drop-down and the item search.

#include "masterdata/MasterKelompokBrg.h"

#include "app/Dmodul.h"
#include "app/MainFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>


using namespace masterdata;

namespace {

// Exercises a form with two ways of saving. Edits in the cluster grid reach tm_kelompok_m at once,
// while a cluster chosen for an item waits in pending() until F9 or btnSimpan is confirmed. The
// tests work through the real grid editors, keys and buttons, and then compare the datasets with
// the tables read by value(). Answers to questions are queued before the key or click that raises
// them.
class MasterKelompokBrgTest : public testsupport::MasterFormTest {
protected:
    MasterKelompokBrgTest() : MasterFormTest(QStringLiteral("mkelompok")) {}

    // Cluster 3 is inactive yet still has C1 assigned to it, while B1 to B3 have no assignment
    // row. The names overlap on purpose for the searches: Baja occurs in an active and an inactive
    // cluster, and Atap in a cluster and an item.
    void prepareBranch() override
    {
        branch->exec(QStringLiteral(
            "DELETE FROM tm_kelompok_m; DELETE FROM tm_kelompok_d; DELETE FROM tm_barang;"
            "INSERT INTO tm_kelompok_m (ID_KELOMPOK, NAMA_KELOMPOK, AKTIF) VALUES "
            "(1, 'Atap Baja', 'Ya'), (2, 'Pipa Besi', 'Ya'), (3, 'Baja Ringan Lama', 'Tidak');"
            "INSERT INTO tm_barang (KodeBrg, NamaBrg) VALUES ('B1', 'Genteng Metal'), ('B2', 'Pipa Galvanis'),"
            "('B3', 'Kanal C'), ('C1', 'Sekrup Atap');"
            "INSERT INTO tm_kelompok_d (KodeBrg, ID_Kelompok) VALUES ('C1', 3)"));
    }

    TfMasterKelompokBrg &open() { return MasterFormTest::open<TfMasterKelompokBrg>(); }

    // Looks through the rows currently in the dataset and gives -1 for an item that is not among
    // them, for example one that the search has filtered out.
    static int rowOf(TfMasterKelompokBrg &f, const QString &kode)
    {
        for (int r = 0; r < f.QDetail.recordCount(); ++r)
            if (f.QDetail.cell(r, f.QDetail.fieldIndex(QStringLiteral("KodeBrg"))).toString() == kode)
                return r;
        return -1;
    }

    // Keeps two situations apart: <hidden> means the item has no row at the moment, while an empty
    // string means the row is there but the field has no value.
    static QString shown(TfMasterKelompokBrg &f, const QString &kode, const QString &field)
    {
        const int r = rowOf(f, kode);
        return r < 0 ? QStringLiteral("<hidden>") : f.QDetail.cell(r, f.QDetail.fieldIndex(field)).toString();
    }

    // Opens the drop-down editor of an item's "Kelompok" cell.
    QComboBox *editKelompok(TfMasterKelompokBrg &f, const QString &kode)
    {
        QTableView *view = f.GridDetail->view();
        // Column 3 is the cell that opens the drop-down. The item has to be listed, as rowOf()
        // would otherwise give -1 and no valid cell.
        const QModelIndex cell = f.GridDetail->model()->index(rowOf(f, kode), 3);
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The editor is looked up by object name after the events have settled. The result is null
        // if no drop-down opened, which is why callers assert it before use.
        settle();
        return view->findChild<QComboBox *>(QStringLiteral("cbKelompok"));
    }

    static QStringList offered(QComboBox *combo)
    {
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        return names;
    }

    // Chooses a cluster in the cell's drop-down and leaves the cell.
    void choose(TfMasterKelompokBrg &f, const QString &kode, const QString &cluster)
    {
        QComboBox *combo = editKelompok(f, kode);
        // A fatal assertion in a helper leaves just the helper, so the calling test goes on and
        // fails at its own checks.
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(cluster));
        press(Qt::Key_Return);
    }

};

// Saving must insert a row the first time and change that row the second time, without adding
// another for the same item.
TEST_F(MasterKelompokBrgTest, AnAssignmentIsInsertedOnSaveAndAChangeUpdatesTheSameRow)
{
    TfMasterKelompokBrg &f = open();
    EXPECT_TRUE(f.subWindow()->isMaximized());
    EXPECT_EQ(shown(f, "B1", "ID_Kelompok"), "");

    choose(f, "B1", "Atap Baja");
    EXPECT_EQ(shown(f, "B1", "ID_Kelompok"), "1");
    // The grid already shows cluster 1 here, but the table has no row yet because nothing has been
    // saved.
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_d WHERE KodeBrg='B1'"), "0");
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), (QStringList{"Simpan sekarang?", "Proses simpan berhasil!"}));
    EXPECT_EQ(value("SELECT ID_Kelompok FROM tm_kelompok_d WHERE KodeBrg='B1'"), "1");

    choose(f, "B1", "Pipa Besi");
    answerYes();
    // The first save went through F9 and this one uses the button, so both routes are covered.
    click("btnSimpan");
    // GROUP_CONCAT reveals a duplicate: a second insert would give 1,2 where an update gives 2.
    EXPECT_EQ(value("SELECT GROUP_CONCAT(ID_Kelompok) FROM tm_kelompok_d WHERE KodeBrg='B1'"), "2");
    EXPECT_EQ(shown(f, "B1", "Kelompok"), "Pipa Besi");
    // A successful save must empty the pending list, or the next one would write the same
    // assignments again.
    EXPECT_TRUE(f.pending().isEmpty());
}

// Declining the question must not discard the work: the choice stays in pending() under the item
// code, with the cluster id as its value, ready for another save.
TEST_F(MasterKelompokBrgTest, CancelToTheSaveQuestionKeepsTheAssignmentsUnwritten)
{
    TfMasterKelompokBrg &f = open();
    choose(f, "B2", "Pipa Besi");
    answerNo(); // Cancel
    click("btnSimpan");
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_d WHERE KodeBrg='B2'"), "0");
    EXPECT_EQ(f.pending().value("B2").toInt(), 2);
}

// The name shown for an item and the list offered in the editor follow different rules. C1 still
// shows the inactive cluster 3, but the drop-down of B3 leaves that cluster out.
TEST_F(MasterKelompokBrgTest, AnInactiveClusterIsNotOfferedButItsItemsStillShowIt)
{
    TfMasterKelompokBrg &f = open();
    EXPECT_EQ(shown(f, "C1", "Kelompok"), "Baja Ringan Lama");
    EXPECT_EQ(shown(f, "C1", "ID_Kelompok"), "3");
    QComboBox *combo = editKelompok(f, "B3");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(offered(combo), (QStringList{"Atap Baja", "Pipa Besi"}));
}

// Matching ignores case and looks anywhere in the name. The letter A finds Pipa Besi through the
// end of Pipa, baja finds Atap Baja but not the inactive Baja Ringan Lama, and x leaves an empty
// list.
TEST_F(MasterKelompokBrgTest, TypingPartOfANameListsTheActiveClustersContainingIt)
{
    struct Case {
        const char *typed;
        QStringList names;
    };
    TfMasterKelompokBrg &f = open();
    for (const Case &c : {Case{"baja", {"Atap Baja"}}, Case{"A", {"Atap Baja", "Pipa Besi"}}, Case{"PIPA", {"Pipa Besi"}},
                          Case{"x", {}}}) {
        SCOPED_TRACE(c.typed);
        QComboBox *combo = editKelompok(f, "B3");
        ASSERT_NE(combo, nullptr);
        QTest::keyClicks(combo->lineEdit(), QString::fromUtf8(c.typed));
        settle();
        EXPECT_EQ(offered(combo), c.names);
        // All cases use the cell of B3, so the editor is closed each time to keep typed text from
        // carrying over into the next case.
        press(Qt::Key_Escape);
        f.GridDetail->view()->closePersistentEditor(f.GridDetail->view()->currentIndex());
        settle();
    }
}

// The whole name must match an active cluster, though case does not matter: pipa besi gives id 2.
// The name of an inactive cluster and an unknown name both leave the id empty. Each case has its
// own item, so an earlier result cannot hide a later one.
TEST_F(MasterKelompokBrgTest, ATypedNameIsConfirmedOnlyWhenAnActiveClusterHasIt)
{
    TfMasterKelompokBrg &f = open();
    struct Case {
        const char *kode;
        const char *typed;
        const char *id;
    };
    for (const Case &c : {Case{"B3", "pipa besi", "2"}, Case{"B1", "Baja Ringan Lama", ""}, Case{"B2", "Tidak Ada", ""}}) {
        SCOPED_TRACE(c.typed);
        QComboBox *combo = editKelompok(f, c.kode);
        ASSERT_NE(combo, nullptr);
        combo->setEditText(QString::fromUtf8(c.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(shown(f, c.kode, "ID_Kelompok"), c.id);
    }
}

// After F10 the test no longer touches f and relies on the message list and the table alone, as
// the form has been closed.
TEST_F(MasterKelompokBrgTest, ClosingTheFormLosesUnsavedAssignmentsWithoutAQuestion)
{
    TfMasterKelompokBrg &f = open();
    choose(f, "B1", "Atap Baja");
    press(Qt::Key_F10);
    settle();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_d WHERE KodeBrg='B1'"), "0");
}

TEST_F(MasterKelompokBrgTest, ClustersAreWrittenRowByRowAsTheyAreEdited)
{
    TfMasterKelompokBrg &f = open();
    ui::DatasetModel *model = f.GridMaster->model();
    f.TambahKelompok();
    // recNo() serves directly as the row index for the model and for cell(). It is taken while the
    // new row is current, so the later steps keep addressing that row.
    const int row = f.QMaster.recNo();
    // Not written while it has no name.
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_m"), "3");
    // Giving the row a name is what triggers the insert. The id is then present in the dataset,
    // and AKTIF is stored as Ya although the test never set it.
    ASSERT_TRUE(model->setData(model->index(row, 1), QStringLiteral("Kawat")));
    const QString id = f.QMaster.cell(row, f.QMaster.fieldIndex("ID_KELOMPOK")).toString();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(value("SELECT CONCAT_WS('|', NAMA_KELOMPOK, AKTIF) FROM tm_kelompok_m WHERE ID_KELOMPOK=" + id),
              "Kawat|Ya");

    // Column 2 is edited as a check box, and clearing it is stored as the word Tidak.
    ASSERT_TRUE(model->setData(model->index(row, 2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(value("SELECT AKTIF FROM tm_kelompok_m WHERE ID_KELOMPOK=" + id), "Tidak");
    // Row 0 is the seeded cluster 1, so this covers writing a change to a cluster that existed
    // before the form opened.
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Atap")));
    EXPECT_EQ(value("SELECT NAMA_KELOMPOK FROM tm_kelompok_m WHERE ID_KELOMPOK=1"), "Atap");
}

// Two presses must give one extra row, four in the dataset against three in the table. Its id
// stays null because an unnamed row has not been inserted.
TEST_F(MasterKelompokBrgTest, DownOnTheLastClusterStartsOneBlankRow)
{
    TfMasterKelompokBrg &f = open();
    f.GridMaster->setFocus();
    // Down starts a new row from the last record, so the cursor must be there before the key is
    // pressed.
    f.QMaster.last();
    press(Qt::Key_Down);
    press(Qt::Key_Down); // a blank row is not followed by another
    EXPECT_EQ(f.QMaster.recordCount(), 4);
    EXPECT_TRUE(f.QMaster.field("ID_KELOMPOK").isNull());
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_m"), "3");
}

// Deleting removes the cluster but leaves the assignment of C1 pointing at id 3. The question
// appears twice in the messages because the first click is cancelled and the second confirmed.
TEST_F(MasterKelompokBrgTest, DeletingAClusterAsksByNameAndKeepsItsItemsRows)
{
    TfMasterKelompokBrg &f = open();
    // btnHapus acts on the current record, so the cluster is located before the click.
    f.QMaster.locate("ID_KELOMPOK", 3);
    answerNo(); // Cancel
    click("btnHapus");
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_m WHERE ID_KELOMPOK=3"), "1");
    answerYes(); // OK
    click("btnHapus");
    EXPECT_EQ(messageTexts(), (QStringList{"Yakin Hapus Kelompok Brg 'Baja Ringan Lama'..?",
                                           "Yakin Hapus Kelompok Brg 'Baja Ringan Lama'..?"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM tm_kelompok_m WHERE ID_KELOMPOK=3"), "0");
    EXPECT_EQ(value("SELECT ID_Kelompok FROM tm_kelompok_d WHERE KodeBrg='C1'"), "3");
}

// The cases run in order on one form, and a column once clicked stays the search column, which is
// why the label reads KODEBRG at the end. ATAP finds C1 through its item name Sekrup Atap, not
// through a cluster name, and b in KodeBrg leaves out C1.
TEST_F(MasterKelompokBrgTest, TheSearchFiltersTheItemsByTheClickedColumn)
{
    TfMasterKelompokBrg &f = open();
    EXPECT_EQ(f.lblCari->text(), "NamaBrg");
    struct Case {
        const char *column; // empty: the search column at show
        const char *text;
        QStringList codes;
    };
    const Case cases[] = {
        {"", "ATAP", {"C1"}},
        {"", "pipa", {"B2"}},
        {"", "", {"B1", "B2", "B3", "C1"}},
        {"KodeBrg", "b", {"B1", "B2", "B3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        if (*c.column)
            f.GridDetailTitleClick(QString::fromUtf8(c.column));
        // An empty search is made by clearing the field, which must bring back all four items.
        if (*c.text)
            type("edCari", QString::fromUtf8(c.text));
        else
            f.edCari->clear();
        QStringList codes;
        for (int r = 0; r < f.QDetail.recordCount(); ++r)
            codes << f.QDetail.cell(r, 0).toString();
        // Sorting makes the comparison independent of the order in which the grid lists the items.
        codes.sort();
        EXPECT_EQ(codes, c.codes);
    }
    EXPECT_EQ(f.lblCari->text(), "KODEBRG");
}

// The search runs before printing, and the single row left afterwards shows that the export does
// not reset the filter on the grid.
TEST_F(MasterKelompokBrgTest, PrintExportsTheItemListAsFiltered)
{
    TfMasterKelompokBrg &f = open();
    type("edCari", "pipa");
    click("btnCetak");
    ASSERT_EQ(openedFiles().size(), 1);
    EXPECT_TRUE(openedFiles().front().endsWith(".xlsx"));
    EXPECT_EQ(f.QDetail.recordCount(), 1);
}

} // namespace
