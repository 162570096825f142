/*
 * Drives the approval dialogs with key presses and clicks and compares what they leave in the
 * branch database. Ticked privileges travel from the request dialog into the approval component
 * and from there into a tr_approval row, which is read back by its UID. The password editor is
 * checked against the PasswordAdmin rows of tm_setupall, encrypted on the server with a key that
 * the session shares. The last test joins two dialogs: a password changed in the editor must
 * decide in the password prompt. A handler for a dialog is registered before the dialog is shown,
 * because it runs while the dialog is open.
 */
#include "app/Approval.h"
#include "app/ApprovalComponent.h"
#include "app/PasswordApproval.h"
#include "app/PasswordNotaLimit.h"
#include "app/PengajuanApproval.h"
#include "platform/db/Connection.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

using app::TFPasswordApproval;
using app::TfPengajuanApproval;
using app::TPrivilege;
using namespace Qt::StringLiterals;

namespace {

// Encrypts the fixture rows and is also the session's approval key, so the editor can read what
// storePassword wrote.
const QString kKey = u"kuncidialog"_s;
// The SubGroups names of the password rows. The tests loop over this list both to store the old
// passwords and to build the expected ones.
const QStringList kRows = {u"JualGrosir"_s, u"PlafonLimit"_s,    u"PlafonLimitMO"_s, u"MasterPlafonLimit"_s,
                           u"HapusSO"_s,    u"EditPenjualan"_s,  u"EditPembelian"_s, u"MinGPM"_s,
                           u"JualDibawahHPP"_s, u"Reprint"_s,    u"JualTunai"_s};

class ApprovalDialogsTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        branch = &branchDatabase(u"apdialog"_s);
        // Each test starts without requests and without approval passwords and stores the rows it
        // needs itself.
        branch->exec(u"DELETE FROM tr_approval; DELETE FROM tm_setupall WHERE Groups = 'PasswordAdmin'"_s);
        app::Secrets secrets;
        secrets.ApprovalPasswordKey = kKey;
        session = std::make_unique<testsupport::AppSession>(branch->params(), secrets);
        session->dm().UserId = u"admin"_s;
        session->dm().HakAkses = u"22"_s;
    }
    void TearDown() override
    {
        // The session works on the branch database, so it goes before the base class tears down.
        session.reset();
        FormTest::TearDown();
    }

    // Passing another key stores a password that the session cannot decrypt; the editor test uses
    // this for JualTunai.
    void storePassword(const QString &row, const QString &password, const QString &key = kKey)
    {
        branch->exec(u"INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('PasswordAdmin', %1,"
                     " AES_ENCRYPT(%2, %3))"_s.arg(branch->quote(row), branch->quote(password), branch->quote(key)));
    }
    // Every row of the group as it decrypts under `key`, "row=password" in order.
    QString stored(const QString &key = kKey)
    {
        // Without the IFNULL a row that does not decrypt would vanish from the list, because
        // GROUP_CONCAT skips NULL. With it the row reads "JualTunai=<null>".
        return testsupport::scalar(*branch,
                                   u"SELECT GROUP_CONCAT(SubGroups, '=', IFNULL(AES_DECRYPT(NilaiChar, :k), '<null>')"
                                   " ORDER BY SubGroups SEPARATOR ' ') FROM tm_setupall WHERE Groups = 'PasswordAdmin'"_s,
                                   {{u"k"_s, key}});
    }

    db::Connection *branch = nullptr;
    std::unique_ptr<testsupport::AppSession> session;
};

// --- the privilege request dialog ----------------------------------------------

TEST_F(ApprovalDialogsTest, TheTickedBoxesBecomeTheRequestsPrivileges)
{
    struct Case {
        const char *name;
        QStringList ticked;
        bool closeBox;         // closed by its close box instead of "F9 - &Simpan"
        QString columns;       // the request's privilege columns, in table order
        QStringList messages;
    };
    // HapusSatuNota HapusBrg UbahTanggalTransaksi UbahTanggalJT UbahKodeBrg UbahJmlBrg UbahHargaBrg UbahKodeSales
    const Case cases[] = {
        {"note and sales code", {u"cbHapusNota"_s, u"cbUbahKodeSales"_s}, false,
         u"Ya Tidak Tidak Tidak Tidak Tidak Tidak Ya"_s, {}},
        {"dates", {u"cbUbahTglTransaksi"_s, u"cbUbahTglJT"_s}, false, u"Tidak Tidak Ya Ya Tidak Tidak Tidak Tidak"_s, {}},
        {"item, quantity, price, remove item",
         {u"cbUbahKodeBarang"_s, u"cbUbahJmlBarang"_s, u"cbUbahHargaBarang"_s, u"cbHapusBarang"_s}, false,
         u"Tidak Ya Tidak Tidak Ya Ya Ya Tidak"_s, {}},
        {"close box keeps the ticks", {u"cbUbahTglJT"_s}, true, u"Tidak Tidak Tidak Ya Tidak Tidak Tidak Tidak"_s, {}},
        {"nothing ticked", {}, false, u"Tidak Tidak Tidak Tidak Tidak Tidak Tidak Tidak"_s,
         {u"Mohon pilih jenis approval terlebih dahulu!"_s}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        // Declared before the component, which keeps a pointer to it, and therefore destroyed
        // after it.
        app::TArrayOfTApprovalTask tasks;
        app::TZoralApprovalComponent component;
        component.setObjectName(u"apEditPenjualan"_s);
        component.setConnection(branch);
        component.setApprovalType(app::TApprovalType::atEditPenjualan);
        component.TaskList = &tasks;
        app::TTransaction data;
        data.KodeCust = u"C01"_s;
        data.NamaCust = u"Toko Maju"_s;
        // A note number of its own for each case: JL-1 to JL-5.
        data.NoTransaksi = u"JL-%1"_s.arg(++n);
        component.SetTransaction(data);

        answerDialog([&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Form Pengajuan Approval"_s);
            for (const QString &box : c.ticked)
                widget<QCheckBox>(box)->setChecked(true);
            // Left open, the close-box case ends with a result other than Accepted, yet its tick
            // still counts: the request carries "Ya" for UbahTanggalJT. With nothing ticked, F9
            // brings the message and the dialog is not accepted.
            if (!c.closeBox)
                press(Qt::Key_F9);
            // Without a tick the dialog stays until its close box.
            EXPECT_EQ(d.result() == QDialog::Accepted, !c.closeBox && !c.ticked.isEmpty());
            return d.result();
        });
        const app::TPrivilegeSet set = TfPengajuanApproval::askPrivileges(component);
        // The set is both returned and kept in the component, and the request sent below is built
        // from the component.
        EXPECT_EQ(component.privileges(), set);
        EXPECT_EQ(messageTexts(), c.messages);

        app::TApproval &request = component.Approval();
        ASSERT_EQ(request.SendRequest(), app::TApproval::SendResult::Sent);
        EXPECT_EQ(testsupport::scalar(*branch, u"SELECT CONCAT_WS(' ', HapusSatuNota, HapusBrg, UbahTanggalTransaksi,"
                                               " UbahTanggalJT, UbahKodeBrg, UbahJmlBrg, UbahHargaBrg, UbahKodeSales)"
                                               " FROM tr_approval WHERE UID = :u"_s,
                                      {{u"u"_s, request.GetUID()}}),
                  c.columns);
        // Ends the request's checking before the component and the task list go out of scope with
        // this case.
        request.StopChecking();
    }
}

// --- the password editor ------------------------------------------------------------

TEST_F(ApprovalDialogsTest, TheEditorShowsAndWritesThePasswordsOfTheUsersLevel)
{
    struct Case {
        const char *user;
        const char *level;
        QString plafonShown;
        bool editBoxesShown;
        QStringList plafonWritten;
    };
    // User and level decide separately. The two edit boxes appear for admin in either spelling,
    // whatever the level. The level picks the plafon row: 22 shows and writes PlafonLimit, 01
    // shows PlafonLimitMO but writes both, 30 shows and writes PlafonLimitMO, and 16 shows it but
    // writes neither.
    const Case cases[] = {
        {"admin", "22", u"lama-PlafonLimit"_s, true, {u"PlafonLimit"_s}},
        {"Admin", "01", u"lama-PlafonLimitMO"_s, true, {u"PlafonLimit"_s, u"PlafonLimitMO"_s}},
        {"kasir", "30", u"lama-PlafonLimitMO"_s, false, {u"PlafonLimitMO"_s}},
        {"kasir", "16", u"lama-PlafonLimitMO"_s, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.level);
        branch->exec(u"DELETE FROM tm_setupall WHERE Groups = 'PasswordAdmin'"_s);
        for (const QString &row : kRows) {
            if (row == u"MinGPM")
                continue; // a missing row
            // JualTunai is stored under another key, so the editor has a row that exists but
            // cannot be read, next to MinGPM, which has no row.
            storePassword(row, u"lama-"_s + row, row == u"JualTunai" ? u"kunci-lain"_s : kKey);
        }
        session->dm().UserId = QString::fromUtf8(c.user);
        session->dm().HakAkses = QString::fromUtf8(c.level);
        clearMessages();

        answerDialog([&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Password Approval"_s);
            auto *form = dynamic_cast<TFPasswordApproval *>(&d);
            EXPECT_EQ(form->edPlafon->text(), c.plafonShown);
            EXPECT_EQ(form->edPlafon->echoMode(), QLineEdit::Password);
            EXPECT_EQ(form->edJualGrosir->text(), u"lama-JualGrosir"_s);
            EXPECT_EQ(form->edMinGPM->text(), u""_s);    // no row
            EXPECT_EQ(form->edJualTunai->text(), u""_s); // written under another key
            // The text is loaded even where the box is hidden, so an unchanged save by kasir keeps
            // the stored password.
            EXPECT_EQ(form->edEditPenjualan->text(), u"lama-EditPenjualan"_s);
            EXPECT_EQ(form->edEditPenjualan->isVisible(), c.editBoxesShown);
            EXPECT_EQ(form->edEditPembelian->isVisible(), c.editBoxesShown);
            type(u"edPlafon"_s, u"baru-plafon"_s);
            type(u"edHapusSO"_s, u"baru-so"_s);
            // Typed although the row is missing: the save must not create it, so MinGPM stays out
            // of the expected list.
            type(u"edMinGPM"_s, u"baru-minim"_s);
            press(Qt::Key_F9);
            press(Qt::Key_F10);
            return d.result();
        });
        TFPasswordApproval form;
        form.showModal();
        // The same message is expected for level 16, whose plafon entry is not written.
        EXPECT_EQ(messageTexts(), QStringList{u"Password berhasil diset"_s});

        QStringList expected;
        for (const QString &row : kRows) {
            QString value = u"lama-"_s + row;
            if (row == u"MinGPM")
                continue; // not created
            if (row == u"HapusSO")
                value = u"baru-so"_s;
            else if (c.plafonWritten.contains(row))
                value = u"baru-plafon"_s;
            else if (row == u"JualTunai")
                value = u"<null>"_s; // under another key: shown empty, left as stored
            expected << row + u"="_s + value;
        }
        // Sorting whole "row=password" texts gives the server's order by name here: "PlafonLimit="
        // comes before "PlafonLimitMO=" because '=' sorts before 'M'.
        expected.sort();
        EXPECT_EQ(stored(), expected.join(u' '));
        EXPECT_TRUE(stored(u"kunci-lain"_s).contains(u"JualTunai=lama-JualTunai"_s));
    }
}

// No empty password is stored: a box emptied by hand refuses the save, naming
// the password, and nothing is written.
TEST_F(ApprovalDialogsTest, AnEmptiedPasswordIsRefused)
{
    for (const QString &row : kRows)
        storePassword(row, u"lama-"_s + row);
    const QString before = stored();
    answerDialog([this](QDialog &d) {
        // A valid change is made first, so a save that wrote box by box until it met the empty one
        // would show up in the comparison at the end.
        type(u"edHapusSO"_s, u"baru-so"_s);
        // The box held a readable password and is emptied by hand. This differs from JualTunai in
        // the test above, whose box was empty from the start and did not stop the save.
        focus(u"edReprint"_s);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        click(u"btnSimpan"_s);
        EXPECT_EQ(focusedName(), u"edReprint"_s);
        return d.result();
    });
    TFPasswordApproval editor;
    editor.showModal();
    EXPECT_EQ(messageTexts(), QStringList{u"Password Cetak / Reprint belum diisi ..!"_s});
    EXPECT_EQ(stored(), before);
}

// Follows one password all the way: changed in the editor, checked as stored, then tried in the
// prompt, where the old text must fail and the new one must pass.
TEST_F(ApprovalDialogsTest, AChangedPasswordDecidesAndTheOldOneNoLonger)
{
    for (const QString &row : kRows)
        storePassword(row, u"lama-"_s + row);
    answerDialog([this](QDialog &d) {
        type(u"edReprint"_s, u"baru-reprint"_s);
        click(u"btnSimpan"_s);
        return d.result();
    });
    TFPasswordApproval editor;
    editor.showModal();

    // The stored text is the server's encryption under the approval key:
    // no other key reads it, and it is not the password itself.
    struct Key {
        QString key;
        QString reads;
    };
    // The same row is read under three keys, and only the session's key gives back the new
    // password.
    for (const Key &k : {Key{kKey, u"baru-reprint"_s}, Key{u"kuncilain"_s, u"<null>"_s}, Key{u""_s, u"<null>"_s}})
        EXPECT_EQ(testsupport::scalar(*branch, u"SELECT IFNULL(AES_DECRYPT(NilaiChar, :k), '<null>') FROM tm_setupall"
                                               " WHERE Groups = 'PasswordAdmin' AND SubGroups = 'Reprint'"_s,
                                      {{u"k"_s, k.key}}),
                  k.reads)
            << k.key.toStdString();
    EXPECT_EQ(testsupport::scalar(*branch, u"SELECT NilaiChar = 'baru-reprint' FROM tm_setupall"
                                           " WHERE Groups = 'PasswordAdmin' AND SubGroups = 'Reprint'"_s),
              u"0"_s);

    struct Case {
        QString typed;
        QString hasil;
        QStringList messages;
    };
    const Case cases[] = {
        {u"lama-Reprint"_s, u""_s, {u"Password salah ..!"_s}},
        {u"baru-reprint"_s, u"Y"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        clearMessages();
        // A new dialog for each case, so the result of the refused password cannot carry over to
        // the accepted one.
        app::TFPasswordNotaLimit dialog;
        // The mode has to match the changed row. The other rows still hold their "lama-"
        // passwords, so checking one of those would refuse "baru-reprint".
        dialog.setMode(app::TFPasswordNotaLimit::Mode::Reprint);
        answerDialog([this, &c](QDialog &d) {
            type(u"edPassword"_s, c.typed);
            click(u"btnBuka"_s);
            return d.result();
        });
        dialog.showModal();
        // Hasil() is "Y" after the right password and stays empty after a wrong one, which also
        // brings the message.
        EXPECT_EQ(dialog.Hasil(), c.hasil);
        EXPECT_EQ(messageTexts(), c.messages);
    }
}

} // namespace
