// The level editor's save table, the user editor's insert and update rule
// and the password change, against the branch database.

#include "admin/LevelUser.h"
#include "admin/ListUser.h"
#include "admin/RubahPassword.h"
#include "admin/User.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiHost.h"

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using admin::TFLevelUser;
using admin::TFRubahPassword;
using admin::TFUser;

namespace {

// The same key encrypts the fixture passwords in resetUsers, decrypts them in userRow and goes to
// the session in SetUp. If these differed, the forms could not read the passwords that the tests
// store.
const QString kKey = u"KunciUser7"_s;

class UserFormsTest : public testsupport::MasterFormTest {
protected:
    UserFormsTest() : MasterFormTest(u"users"_s) {}

    // Four catalogue entries keep the level grid short; two users of two
    // levels; the rights of level 07.
    void prepareBranch() override
    {
        // The rows are chosen to tell outcomes apart. Level 07 has two rows with different
        // descriptions, so a test can see which row a description came from, and one of them is
        // withdrawn (status '0') rather than absent. userlog is emptied because auditRows reads
        // the whole table. The four tuserlevel rows are the "4" that the refused saves count
        // afterwards.
        branch->exec(u"UPDATE tmenu SET status_aktive = IF(menu_id IN ('FIL001','FIL002','FIL003','FIL004'), '1', '0');"
                     u"DELETE FROM tuserlevel; DELETE FROM userlog;"
                     u"INSERT INTO tuserlevel (userlevel_id, menu, ket_level, status) VALUES"
                     u" ('02', 'MST001', 'Kasir', '1'), ('03', 'MST001', 'Gudang', '1'),"
                     u" ('07', 'FIL002', 'Lama', '1'), ('07', 'FIL003', 'Kuno', '0')"_s);
        resetUsers();
    }

    void SetUp() override
    {
        // The base set-up has to come first, because the session built below takes its connection
        // parameters from `branch`.
        MasterFormTest::SetUp();
        // The session as the login leaves it, with the key of the secrets.
        app::Secrets secrets;
        secrets.UserPasswordKey = kKey;
        // The old session is released before the new one is constructed. A plain assignment would
        // build the second while the first still existed, since make_unique runs before the
        // pointer lets go of its old object.
        session.reset();
        session = std::make_unique<testsupport::AppSession>(branch->params(), secrets);
        // These values come back in the expectations. The id 'ani' ends the audit entries of the
        // level and user editors, the name 'Ani' that of the password change, and the password has
        // to equal the one resetUsers stores for ani, as the password form is tested with it as
        // the old password.
        dm().UserId = u"ani"_s;
        dm().UserName = u"Ani"_s;
        dm().Password = u"rahasia"_s;
        dm().HakAkses = u"02"_s;
    }

    void resetUsers()
    {
        // The table is rebuilt from nothing, so a test can call this again between cases that
        // change or add users. budi differs from ani in every column, so a value written to the
        // wrong row shows up in the comparison.
        branch->exec(u"DELETE FROM tuser"_s);
        db::Query q(*branch, u"INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin) VALUES"
                             u" ('ani', 'Ani', AES_ENCRYPT('rahasia', :k), '02', 'N', 'AREA 01', '*'),"
                             u" ('budi', 'Budi', AES_ENCRYPT('kunci9', :k), '03', 'Y', 'VENTOK 02', '10.0.0.5')"_s);
        // One bind serves both :k placeholders of the statement.
        q.bind(u"k"_s, kKey);
        q.exec();
    }

    // name|password|level|administrator|area|ip of a stored user, the
    // password decrypted with the session's key.
    QString userRow(const QString &id)
    {
        return value(u"SELECT CONCAT_WS('|', UserName, AES_DECRYPT(Password, :k), HakAkses, SuperUser, Area, IpLogin)"
                     u" FROM tuser WHERE Userid = :id"_s,
                     {{u"k"_s, kKey}, {u"id"_s, id}});
    }

    QString levelRows(const QString &level)
    {
        // Gives for example "FIL002:1:Lama,FIL003:0:Kuno", sorted by menu so that the order of
        // insertion does not matter. IFNULL keeps a row without a description in the list: CONCAT
        // would turn NULL and GROUP_CONCAT would skip it. A level without rows reads "<null>".
        return value(u"SELECT GROUP_CONCAT(CONCAT(menu, ':', status, ':', IFNULL(ket_level, '')) ORDER BY menu)"
                     u" FROM tuserlevel WHERE userlevel_id = :l"_s,
                     {{u"l"_s, level}});
    }

    QString auditRows()
    {
        // An aggregate over no rows is NULL, which is why the tests expect "<null>" and not an
        // empty string when nothing was logged.
        return value(u"SELECT GROUP_CONCAT(CONCAT(log, '/', user) SEPARATOR ' | ') FROM userlog"_s);
    }

    // What was said, as "kind: text" (without the window title).
    QStringList said() const
    {
        QStringList out;
        for (const testsupport::ShownMessage &m : messages()) {
            QString kind;
            switch (m.kind) {
            case ui::MessageKind::Information: kind = u"Information"_s; break;
            case ui::MessageKind::Warning: kind = u"Warning"_s; break;
            case ui::MessageKind::Confirmation: kind = u"Confirmation"_s; break;
            // A kind without a name of its own still adds an entry, so an unexpected message fails
            // the comparison instead of going unseen.
            default: kind = u"Other"_s; break;
            }
            out << kind + u": "_s + m.text;
        }
        return out;
    }

    void closeForms()
    {
        // A refused save leaves its entries in the form, so the table-driven user test closes the
        // forms after each case and the next one does not inherit them.
        for (ui::MdiForm *form : host().forms())
            form->closeForm();
        settle();
    }

    // --- the level grid -------------------------------------------------
    static QString ticks(TFLevelUser &f)
    {
        QStringList shown;
        // The rows are read from the dataset in its own order, so a comparison with ticks() checks
        // the order of the catalogue as well as the boxes.
        const int menu = f.DmdTampil.fieldIndex(u"menu_id"_s);
        const int ada = f.DmdTampil.fieldIndex(u"adamenu"_s);
        for (int r = 0; r < f.DmdTampil.recordCount(); ++r)
            shown << f.DmdTampil.cell(r, menu).toString() + u'=' + f.DmdTampil.cell(r, ada).toString();
        return shown.join(u' ');
    }

    // Ticks or clears the "Aktive" box of a catalogue entry with the space bar.
    void tick(TFLevelUser &f, const QString &menu, bool on)
    {
        // A failed ASSERT leaves just this helper, and the calling test carries on. locate() also
        // makes the entry the current record, which the lines below rely on: recNo() supplies the
        // grid row and field() the tick.
        ASSERT_TRUE(f.DmdTampil.locate(u"menu_id"_s, menu));
        QTableView *view = f.wwDBGrid1->view();
        view->setFocus();
        view->setCurrentIndex(f.wwDBGrid1->model()->index(f.DmdTampil.recNo(), 2));
        // Space toggles the box, so it is pressed only when the state has to change. For FIL001,
        // listed as N and wanted off, a key press would grant the right instead.
        if ((f.DmdTampil.field(u"adamenu"_s).asString() == u"Y") != on)
            press(Qt::Key_Space);
        EXPECT_EQ(f.DmdTampil.field(u"adamenu"_s).asString(), on ? u"Y"_s : u"N"_s) << menu.toStdString();
    }

    // Enter is what lists the catalogue for the typed level. The test of refused saves leaves it
    // out in one case to get a level that was typed but not listed.
    TFLevelUser &loadLevel(const QString &level)
    {
        auto &f = open<TFLevelUser>();
        type(u"dbUserlevel"_s, level);
        press(Qt::Key_Return);
        return f;
    }
};

// Level 05 has no rows beforehand, so whatever is stored afterwards comes from this save. An entry
// that is unticked and has no row must stay without one: FIL002 is cleared again and is missing
// from the result, and the three inserted rows leave three audit entries.
TEST_F(UserFormsTest, ANewLevelListsTheCatalogueUntickedAndSavesItsTicksAsGrantedRows)
{
    TFLevelUser &f = loadLevel(u"05"_s);
    EXPECT_EQ(ticks(f), u"FIL001=N FIL002=N FIL003=N FIL004=N"_s);
    EXPECT_EQ(f.dbKet_level->text(), u""_s);

    click(u"btnPilih"_s);
    EXPECT_EQ(ticks(f), u"FIL001=Y FIL002=Y FIL003=Y FIL004=Y"_s);
    EXPECT_EQ(f.btnPilih->text(), u"Tidak Semua"_s);
    tick(f, u"FIL002"_s, false);
    type(u"dbKet_level"_s, u"Gudang"_s);
    press(Qt::Key_F9);

    EXPECT_EQ(messageTexts(), QStringList{u"Proses Simpan Sudah Selesai"_s});
    EXPECT_EQ(levelRows(u"05"_s), u"FIL001:1:Gudang,FIL003:1:Gudang,FIL004:1:Gudang"_s);
    EXPECT_EQ(auditRows(), u"Buat setting level user (level=05)/ani | Buat setting level user (level=05)/ani | "
                           u"Buat setting level user (level=05)/ani"_s);
    EXPECT_EQ(focusedName(), u"dbUserlevel"_s);

    // The second click clears the grid although FIL002 was already cleared by hand and a save lies
    // in between, and the caption returns to its other wording.
    click(u"btnPilih"_s);
    EXPECT_EQ(ticks(f), u"FIL001=N FIL002=N FIL003=N FIL004=N"_s);
    EXPECT_EQ(f.btnPilih->text(), u"Pilih Semua"_s);
}

TEST_F(UserFormsTest, SavingALevelWritesEachRowByItsTickAndTheDescriptionIntoEverySavedRow)
{
    struct Case {
        QString menu;
        QString loaded; // the tick as listed
        bool tick;      // the tick as saved
    };
    // Stored for level 07: FIL002 granted, FIL003 withdrawn; FIL001 and
    // FIL004 have no row.
    const Case cases[] = {
        {u"FIL001"_s, u"N"_s, false}, // no row, not granted: no row
        {u"FIL002"_s, u"Y"_s, false}, // withdrawn: status '0', kept
        {u"FIL003"_s, u"N"_s, true},  // granted again: the same row, '1'
        {u"FIL004"_s, u"N"_s, true},  // granted for the first time: inserted
    };
    TFLevelUser &f = loadLevel(u"07"_s);
    QStringList listed;
    // The same table supplies the expected listing here and the ticks to set further down, so its
    // order has to be the order of the catalogue.
    for (const Case &c : cases)
        listed << c.menu + u'=' + c.loaded;
    EXPECT_EQ(ticks(f), listed.join(u' '));
    // The level's description, though the first entry of the catalogue is
    // not one of its rights.
    EXPECT_EQ(f.dbKet_level->text(), u"Lama"_s);

    for (const Case &c : cases)
        tick(f, c.menu, c.tick);
    type(u"dbKet_level"_s, u"Baru"_s);
    press(Qt::Key_F9);

    EXPECT_EQ(messageTexts(), QStringList{u"Proses Simpan Sudah Selesai"_s});
    EXPECT_EQ(levelRows(u"07"_s), u"FIL002:0:Baru,FIL003:1:Baru,FIL004:1:Baru"_s);
    // Three rows are written but two entries are expected: one "Update" for the two changed rows
    // together and one "Buat" for the inserted FIL004.
    EXPECT_EQ(auditRows(), u"Update setting level user (level=07)/ani | Buat setting level user (level=07)/ani"_s);
    // Other levels keep their rows.
    EXPECT_EQ(levelRows(u"02"_s), u"MST001:1:Kasir"_s);

    // Listed again, the withdrawn right shows unticked and a new tick
    // updates it back instead of inserting a second row.
    ASSERT_EQ(focusedName(), u"dbUserlevel"_s);
    // This Enter goes to whichever box has the focus, so the test stops beforehand unless the save
    // put the focus back on the level.
    press(Qt::Key_Return);
    EXPECT_EQ(ticks(f), u"FIL001=N FIL002=N FIL003=Y FIL004=Y"_s);
    tick(f, u"FIL002"_s, true);
    press(Qt::Key_F9);
    // A second row for FIL002 would show up here as a second FIL002 part in the list.
    EXPECT_EQ(levelRows(u"07"_s), u"FIL002:1:Baru,FIL003:1:Baru,FIL004:1:Baru"_s);
}

TEST_F(UserFormsTest, SavingWithoutALevelOrWithoutListingOneIsRefused)
{
    struct Case {
        QString level;
        bool listed;
    };
    // An empty and a blank level are refused even with the catalogue requested and the select-all
    // button clicked. Level 09 is a usable id, but without Enter there is no listing to save.
    for (const Case &c : {Case{u""_s, true}, Case{u"  "_s, true}, Case{u"09"_s, false}}) {
        SCOPED_TRACE(c.level.toStdString());
        auto &f = open<TFLevelUser>();
        type(u"dbUserlevel"_s, c.level);
        if (c.listed) {
            press(Qt::Key_Return);
            click(u"btnPilih"_s);
        }
        // Dropping what the listing step may have said leaves the warning of the save as the only
        // message to compare.
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(said(), QStringList{u"Warning: Pengisian data tidak boleh kosong ..!"_s});
        EXPECT_EQ(focusedName(), u"dbUserlevel"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tuserlevel"_s), u"4"_s);
        EXPECT_EQ(auditRows(), u"<null>"_s);
        f.closeForm();
        settle();
    }
}

TEST_F(UserFormsTest, DeletingALevelAsksFirstAndNoLeavesItsRights)
{
    TFLevelUser &f = loadLevel(u"07"_s);
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    answerNo();
    click(u"btnHapus"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Yakin data level 07 di hapus ..?"_s});
    EXPECT_EQ(levelRows(u"07"_s), u"FIL002:1:Lama,FIL003:0:Kuno"_s);
    EXPECT_EQ(f.DmdTampil.recordCount(), 4);

    answerYes();
    click(u"btnHapus"_s);
    EXPECT_EQ(levelRows(u"07"_s), u"<null>"_s);
    // The grid is emptied and not listed anew. A fresh listing of a level without rights would
    // show the four catalogue entries with N.
    EXPECT_EQ(f.DmdTampil.recordCount(), 0);
    EXPECT_EQ(auditRows(), u"Hapus setting level user (level=07)/ani"_s);
    EXPECT_EQ(focusedName(), u"dbUserlevel"_s);
}

// --- users -------------------------------------------------------------

TEST_F(UserFormsTest, ASaveUpdatesOnlyTheLoadedUserAndNeverOverwritesAnother)
{
    const QString ani = u"Ani|rahasia|02|N|AREA 01|*"_s;
    const QString budi = u"Budi|kunci9|03|Y|VENTOK 02|10.0.0.5"_s;
    // Each case separates the id that was loaded (`typed`, then Enter) from the id in the box when
    // saving (`savedAs`). An update needs both to be the same existing user and the question
    // answered with Yes; a free id is inserted; an existing id that was not loaded is refused.
    struct Case {
        const char *what;
        QString typed;      // entered in the user id, then Enter
        std::optional<bool> answer; // to "Edit User Id: ..?", when it is asked
        QString savedAs;    // the user id when saving
        bool toggleAdmin;   // the "Administrator" box clicked before saving
        QString message;
        QString ani, budi, saved; // the stored users afterwards
        QString audit;
    };
    // The apostrophe shows that a typed password reaches the table unchanged. The string ends with
    // a bar, so for the new user citra it grows to "Nama Baru|pw'baru||N||": level, area and ip
    // are empty strings, not NULL, or their bars would be missing.
    const QString renamed = u"Nama Baru|pw'baru|"_s;
    const Case cases[] = {
        {"the loaded user is updated", u"ani"_s, true, u"ani"_s, true, u"Proses Update Sudah Selesai"_s,
         renamed + u"02|Y|AREA 01|*"_s, budi, renamed + u"02|Y|AREA 01|*"_s, u"Update user (user=ani)/ani"_s},
        {"an administrator cleared is stored as N", u"budi"_s, true, u"budi"_s, true,
         u"Proses Update Sudah Selesai"_s, ani, renamed + u"03|N|VENTOK 02|10.0.0.5"_s,
         renamed + u"03|N|VENTOK 02|10.0.0.5"_s, u"Update user (user=budi)/ani"_s},
        {"a new id is inserted", u"citra"_s, std::nullopt, u"citra"_s, false, u"Proses Simpan Sudah Selesai"_s, ani, budi,
         renamed + u"|N||"_s, u"Buat user (userbaru=citra)/ani"_s},
        {"a loaded user saved under a new id is a new user", u"ani"_s, true, u"dewi"_s, false,
         u"Proses Simpan Sudah Selesai"_s, ani, budi, renamed + u"02|N|AREA 01|*"_s,
         u"Buat user (userbaru=dewi)/ani"_s},
        {"a loaded user saved under another user's id is refused", u"ani"_s, true, u"budi"_s, false,
         u"User Id budi Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s, ani, budi, budi, u"<null>"_s},
        {"No to the question does not let a save overwrite the user", u"budi"_s, false, u"budi"_s, false,
         u"User Id budi Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s, ani, budi, budi, u"<null>"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases rename, insert and change users, so both the users and the log start afresh;
        // otherwise the rows expected to be untouched would carry the changes of an earlier case.
        resetUsers();
        branch->exec(u"DELETE FROM userlog"_s);
        auto &f = open<TFUser>();
        type(u"dbUserId"_s, c.typed);
        if (c.answer)
            *c.answer ? answerYes() : answerNo();
        press(Qt::Key_Return);
        // The id is retyped without Enter, so the user loaded before stays the loaded one. That is
        // how ani comes to be saved as dewi or budi.
        type(u"dbUserId"_s, c.savedAs);
        type(u"dbNama"_s, u"Nama Baru"_s);
        type(u"dbPassword"_s, u"pw'baru"_s);
        // A click flips the loaded state: ani goes from N to Y, budi from Y to N.
        if (c.toggleAdmin)
            f.dbSuperUser->click();
        clearMessages();
        press(Qt::Key_F9);

        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_EQ(userRow(u"ani"_s), c.ani);
        EXPECT_EQ(userRow(u"budi"_s), c.budi);
        EXPECT_EQ(userRow(c.savedAs), c.saved);
        EXPECT_EQ(auditRows(), c.audit);
        EXPECT_EQ(focusedName(), u"dbUserId"_s);
        // Taken from the wording: the refusals begin "User Id ...", the successful saves "Proses
        // ...".
        const bool refused = c.message.startsWith(u"User Id");
        // A refusal leaves the entries for another try; a save empties them.
        EXPECT_EQ(f.dbUserId->text(), refused ? c.savedAs : QString());
        EXPECT_EQ(f.dbNama->text(), refused ? u"Nama Baru"_s : QString());
        // Comes out as unchecked in all six cases: the saves clear the box, and the refused cases
        // do not toggle it. After No, budi's stored Y must not have been loaded into it either.
        EXPECT_EQ(f.dbSuperUser->isChecked(), refused && c.toggleAdmin);
        closeForms();
    }
}

TEST_F(UserFormsTest, AUserPickedFromTheListIsLoadedAfterTheQuestion)
{
    TFUser &f = open<TFUser>();
    // The handler has to be registered before F1, since it drives the list while that is open. The
    // cast relies on F1 opening the user list and no other dialog.
    answerDialog([&](QDialog &dialog) {
        auto &list = static_cast<admin::TFlistUser &>(dialog);
        EXPECT_EQ(list.windowTitle(), u"List User"_s);
        EXPECT_EQ(list.shownRows().recordCount(), 2);
        type(u"dbcari"_s, u"bu"_s);
        press(Qt::Key_Return); // to the grid
        press(Qt::Key_Return); // chooses
        return int(QDialog::Accepted);
    });
    // Choosing in the list does not load the user directly. The same question as after a typed id
    // follows, and this answers it.
    answerYes();
    press(Qt::Key_F1);

    EXPECT_EQ(messageTexts(), QStringList{u"Edit User Id: budi..?"_s});
    EXPECT_EQ(f.dbUserId->text(), u"budi"_s);
    EXPECT_EQ(f.dbNama->text(), u"Budi"_s);
    EXPECT_EQ(f.dbPassword->text(), u"kunci9"_s);
    EXPECT_EQ(f.dbIp->text(), u"10.0.0.5"_s);
    EXPECT_EQ(f.cbHakakses->currentText(), u"03"_s);
    // The label comes from the level table, not from the user's row: level 03 is described as
    // 'Gudang' there.
    EXPECT_EQ(f.lblKet_level->text(), u"Gudang"_s);
    EXPECT_EQ(f.dbArea->currentText(), u"VENTOK 02"_s);
    EXPECT_TRUE(f.dbSuperUser->isChecked());
    EXPECT_EQ(f.loadedUserId(), u"budi"_s);
    EXPECT_EQ(focusedName(), u"dbNama"_s);
}

TEST_F(UserFormsTest, NoEmptyPasswordIsStoredAndAStoredOneChangesOnlyWhenTyped)
{
    // Eko's password was encrypted with another key: it does not decrypt.
    branch->exec(u"INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin) VALUES"
                 u" ('eko', 'Eko', AES_ENCRYPT('lama', 'KunciLain'), '02', 'N', 'AREA 01', '*')"_s);
    // Reads the encrypted bytes as hex text, so a password can be compared even where the
    // session's key does not decrypt it, as with eko.
    const auto stored = [&](const QString &id) {
        return value(u"SELECT HEX(Password) FROM tuser WHERE Userid = :id"_s, {{u"id"_s, id}});
    };
    const QString eko = stored(u"eko"_s);
    const QString budi = stored(u"budi"_s);

    TFUser &f = open<TFUser>();
    // Enter on a user id (answering Yes when the user exists), then the name
    // typed and F9: what was said.
    const auto saveAs = [&](const QString &id, bool exists, const QString &name) {
        type(u"dbUserId"_s, id);
        if (exists)
            answerYes();
        press(Qt::Key_Return);
        type(u"dbNama"_s, name);
        // Clears the "Edit User Id" question, so the caller gets just what the save said.
        clearMessages();
        press(Qt::Key_F9);
        return said();
    };
    const QStringList refused{u"Warning: Password belum diisi ..!"_s};
    const QStringList updated{u"Information: Proses Update Sudah Selesai"_s};

    // eko exists and is loaded, but the password box stays empty. Saving then would replace the
    // unreadable password with an empty one, so the save is refused and the row keeps its bytes
    // and its old name.
    EXPECT_EQ(saveAs(u"eko"_s, true, u"Eko Baru"_s), refused);
    EXPECT_EQ(f.dbPassword->text(), QString());
    EXPECT_EQ(stored(u"eko"_s), eko);
    EXPECT_EQ(userRow(u"eko"_s), u"Eko|02|N|AREA 01|*"_s); // the password does not decrypt: left out
    EXPECT_EQ(focusedName(), u"dbPassword"_s);
    EXPECT_EQ(f.dbNama->text(), u"Eko Baru"_s);

    // The refused entries are still there, so typing the password alone completes the save,
    // including the name typed before.
    type(u"dbPassword"_s, u"baru1"_s);
    clearMessages();
    press(Qt::Key_F9);
    EXPECT_EQ(said(), updated);
    EXPECT_EQ(userRow(u"eko"_s), u"Eko Baru|baru1|02|N|AREA 01|*"_s);

    // A new user without a password is refused as well.
    EXPECT_EQ(saveAs(u"fajar"_s, false, u"Fajar"_s), refused);
    EXPECT_EQ(userRow(u"fajar"_s), u"<none>"_s);

    // A loaded password left as it is stays stored as it was.
    EXPECT_EQ(saveAs(u"budi"_s, true, u"Budi Baru"_s), updated);
    EXPECT_EQ(stored(u"budi"_s), budi);
    EXPECT_EQ(userRow(u"budi"_s), u"Budi Baru|kunci9|03|Y|VENTOK 02|10.0.0.5"_s);
}

TEST_F(UserFormsTest, DeletingAUserAsksFirst)
{
    TFUser &f = open<TFUser>();
    // No Enter follows, so the deletion is shown to go by the typed id without the user being
    // loaded first.
    type(u"dbUserId"_s, u"budi"_s);
    answerNo();
    click(u"XPButton3"_s);
    EXPECT_EQ(userRow(u"budi"_s), u"Budi|kunci9|03|Y|VENTOK 02|10.0.0.5"_s);

    answerYes();
    click(u"XPButton3"_s);
    // The messages were not cleared in between: the first question was answered No, the second
    // Yes, and only the second is followed by the notice of deletion.
    EXPECT_EQ(messageTexts(), (QStringList{u"Data Akan Di Hapus ?"_s, u"Data Akan Di Hapus ?"_s, u"Data Sudah Terhapus"_s}));
    EXPECT_EQ(userRow(u"budi"_s), u"<none>"_s);
    EXPECT_EQ(auditRows(), u"Hapus user (user=budi)/ani"_s);
    EXPECT_EQ(f.dbUserId->text(), QString());
}

// --- password change -----------------------------------------------------

TEST_F(UserFormsTest, APasswordChangeIsRefusedUntilTheOldOneMatchesAndTheNewOnesAgree)
{
    struct Case {
        QString old, fresh, repeated;
        QString message;
        QString focus;
    };
    // The cases follow the order of the checks: the old password first, then empty new ones, then
    // whether the two agree. An empty repetition is reported as empty and not as different. The
    // focus goes to the box to correct, and to the first new password when the two differ.
    const Case cases[] = {
        {u"salah"_s, u"baru"_s, u"baru"_s, u"Password Lama tidak sama !"_s, u"dbPassLama"_s},
        {u""_s, u"baru"_s, u"baru"_s, u"Password Lama tidak sama !"_s, u"dbPassLama"_s},
        {u"rahasia"_s, u""_s, u"baru"_s, u"Password Baru tidak boleh kosong !"_s, u"dbPassBaru"_s},
        {u"rahasia"_s, u"baru"_s, u""_s, u"Password Baru tidak boleh kosong !"_s, u"dbPassBaru2"_s},
        {u"rahasia"_s, u"baru"_s, u"bar"_s, u"Password Baru tidak sama !"_s, u"dbPassBaru"_s},
    };
    // One form serves all the cases, which works because a refusal leaves it open, as the loop
    // checks each time.
    auto &f = open<TFRubahPassword>();
    EXPECT_EQ(f.dbUserName->text(), u"Ani"_s);
    EXPECT_EQ(f.dbUserId->text(), u"ani"_s);
    EXPECT_FALSE(f.dbUserId->isEnabled());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.focus.toStdString());
        for (const auto &[box, text] : {std::pair{u"dbPassLama"_s, c.old}, std::pair{u"dbPassBaru"_s, c.fresh},
                                        std::pair{u"dbPassBaru2"_s, c.repeated}}) {
            // Emptied explicitly, so that a case with an empty text does not keep what the
            // previous case typed.
            widget<QLineEdit>(box)->clear();
            type(box, text);
        }
        clearMessages();
        press(Qt::Key_F9);
        EXPECT_EQ(said(), QStringList{u"Warning: "_s + c.message});
        EXPECT_EQ(focusedName(), c.focus);
        EXPECT_FALSE(f.isClosed());
    }
    EXPECT_EQ(userRow(u"ani"_s), u"Ani|rahasia|02|N|AREA 01|*"_s);
    EXPECT_EQ(dm().Password, u"rahasia"_s);
    EXPECT_EQ(auditRows(), u"<null>"_s);
}

// The new password contains both kinds of quotes, which must arrive in the table and in the
// session unchanged. budi's row is compared as well, to show that the update is limited to the
// user of the session.
TEST_F(UserFormsTest, AChangedPasswordIsStoredEncryptedAndTakenIntoTheSession)
{
    open<TFRubahPassword>();
    type(u"dbUserName"_s, u"Ani Baru"_s);
    type(u"dbPassLama"_s, u"rahasia"_s);
    type(u"dbPassBaru"_s, u"b'aru\"1"_s);
    type(u"dbPassBaru2"_s, u"b'aru\"1"_s);
    press(Qt::Key_F9);
    settle();

    EXPECT_EQ(said(), QStringList{u"Confirmation: Password telah dirubah"_s});
    EXPECT_EQ(userRow(u"ani"_s), u"Ani Baru|b'aru\"1|02|N|AREA 01|*"_s);
    EXPECT_EQ(userRow(u"budi"_s), u"Budi|kunci9|03|Y|VENTOK 02|10.0.0.5"_s);
    EXPECT_EQ(dm().Password, u"b'aru\"1"_s);
    EXPECT_EQ(dm().UserId, u"ani"_s);
    EXPECT_EQ(dm().UserName, u"Ani"_s); // until the next login
    // Unlike the level and user editors, this entry carries the user name and not the id, and it
    // is the name from the session, not the newly typed one.
    EXPECT_EQ(auditRows(), u"Rubah Password/Ani"_s);
    EXPECT_TRUE(host().forms().isEmpty());
    // The key does not stay behind in the shared query.
    EXPECT_FALSE(dm().QryUmum.expandedSql().contains(kKey));
}

// --- the demo branch -------------------------------------------------------

TEST(UserDemoTest, TheDemoBranchHasACashDeskLevelWithFewerRightsAndAUserOfIt)
{
    const QString database = testsupport::createScratchDatabase(u"udemo"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database);
    // Stops here when the script failed, printing its output, as the queries below would say
    // nothing useful about a half-loaded database.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection demo(testsupport::paramsFor(database));
    // Every right the level is meant to have names an entry of the catalogue.
    EXPECT_EQ(testsupport::scalar(demo, u"SELECT GROUP_CONCAT(m.menu ORDER BY m.menu_id) FROM tuserlevel l"
                                        u" JOIN tmenu m ON m.menu_id = l.menu WHERE l.userlevel_id = '02'"
                                        u" AND l.status = '1' AND l.ket_level = 'Kasir'"_s),
              u"file1,login1,logout1,rubahpassword1,penjualan1,penjualanretail1,penjualanretailbuat1,"
              u"penjualanretailedit1,returjualretail1,returjualretailbuat1,returjualretailedit1,master1,barang1,"
              u"proses1,postingharian2"_s);
    // IFNULL makes a missing password visible. CONCAT_WS would skip the NULL, and the row would
    // look the same as one whose password had been left out of the query.
    EXPECT_EQ(testsupport::scalar(demo, u"SELECT CONCAT_WS('|', UserName, HakAkses, SuperUser, Area, IpLogin,"
                                        u" IFNULL(Password, 'no password')) FROM tuser WHERE Userid = 'kasir'"_s),
              u"Kasir Toko|02|N|AREA 01|*|no password"_s);
}

} // namespace
