// The backup and restore dialogs: the backup file's name and folder, the
// restore's confirmation naming the database it overwrites, a backup put
// back, a damaged one refused, and a file typed by hand instead of chosen.

#include "admin/BackupForms.h"

#include "app/MainFields.h"
#include "app/Secrets.h"

#include "support/MasterFormTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Drives the dialogs through the master-form harness: withMaintenance() rebuilds the session with
// chosen secrets, show() opens a dialog on a temporary program folder, and the tests then type,
// press keys and read back messages, files and rows. An answer or a chosen file is queued before
// the key or click that brings up the question.
class BackupFormsTest : public testsupport::MasterFormTest {
protected:
    BackupFormsTest() : MasterFormTest(u"bkpform"_s) {}

    // The session with the maintenance account in its secrets, as an
    // administrator's PC has it (`withPassword`), or only its name, as a
    // PC whose file lacks the password; the load and objects accounts
    // named after it, as scripts/db setup makes them.
    db::ConnectionParams withMaintenance(bool withPassword = true)
    {
        const QString database = branch->params().database;
        const db::ConnectionParams maintenance = testsupport::accountFor(database, u"maintenance"_s);
        testsupport::accountFor(database, u"load"_s);
        testsupport::accountFor(database, u"objects"_s);
        app::Secrets secrets;
        secrets.MaintenanceUser = maintenance.user;
        // Without this the secrets carry the user name alone, which is the state that makes the
        // backup dialog ask for the password.
        if (withPassword)
            secrets.MaintenancePassword = maintenance.password;
        // Ends the old session before the next one is built; a plain assignment would construct
        // the new session first and have both alive at once.
        session.reset();
        session = std::make_unique<testsupport::AppSession>(branch->params(), secrets);
        return maintenance;
    }

    // A backup of the branch written by the backup dialog.
    QString backupThroughTheForm()
    {
        // The fixed clock makes the file name predictable: 4 March 2026, 05:06:07 gives
        // "20260304-050607", and the blank before ".sql" is left by the empty description.
        setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        show<admin::TFBackUP>();
        press(Qt::Key_F9);
        // Closes the dialog and drops its closing message, so the caller can count the messages of
        // its own dialog from zero. The path returned is not checked here.
        form.reset();
        clearMessages();
        return run.filePath(u"Backup/20260304-050607 .sql"_s);
    }

    // Opens a dialog of type F and returns it as that type. The reference holds until `form` is
    // reset or the next show(), which replaces the dialog. The program folder is set before the
    // constructor runs, so that the dialog works under `run` from the start.
    template <class F>
    F &show()
    {
        fields().PathAplikasi = run.path();
        form = std::make_unique<F>();
        showWindow(form.get());
        return static_cast<F &>(*form);
    }

    // Writes under one fixed name, so a second call replaces the first file. The QFile closes on
    // return, which puts the bytes on disk before a dialog reads them. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    QString writeScript(const QByteArray &text)
    {
        const QString path = run.filePath(u"cadangan.sql"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // Declared before `form`, so it is destroyed after it and the folder outlives the dialog that
    // works in it.
    QTemporaryDir run;
    std::unique_ptr<QWidget> form;
};

TEST_F(BackupFormsTest, BackupWritesTheNamedFileIntoTheBackupFolder)
{
    withMaintenance();
    setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    auto &backup = show<admin::TFBackUP>();
    EXPECT_EQ(backup.edtNamaFile->text(), u"20260304-050607 .sql"_s); // an empty description leaves the blank
    // The outer blanks are trimmed and the inner one kept: "  akhir bulan " ends up as "akhir
    // bulan" between the time stamp and ".sql".
    type(u"edtKeterangan"_s, u"  akhir bulan "_s);
    EXPECT_EQ(backup.edtNamaFile->text(), u"20260304-050607 akhir bulan.sql"_s);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Backup Selesai"_s});
    QFile written(run.filePath(u"Backup/20260304-050607 akhir bulan.sql"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("CREATE TABLE `tm_faktur`"));
    EXPECT_TRUE(backup.btnBackup->isEnabled());
}

TEST_F(BackupFormsTest, RestoreAsksNamingTheDatabaseAndPutsTheBackupBack)
{
    withMaintenance();
    const QString file = backupThroughTheForm();
    // Counted before the DELETE, and required not to be zero, so that an emptied table and a
    // restored one can be told apart.
    const QString rows = value(u"SELECT COUNT(*) FROM tb_basisdata"_s);
    ASSERT_NE(rows, u"0"_s);
    branch->exec(u"DELETE FROM tb_basisdata"_s);
    auto &restore = show<admin::TFRestore>();
    const QString database = branch->params().database;

    chooseOpenFile(file);
    click(u"btnBrowse"_s);
    EXPECT_EQ(restore.edtFile->text(), file);
    // With "no" the table must stay empty, and the question itself is the one message recorded.
    answerNo();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tb_basisdata"_s), u"0"_s);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].text.contains(database)) << messages()[0].text.toStdString();

    clearMessages();
    answerYes();
    press(Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tb_basisdata"_s), rows);
    EXPECT_EQ(messageTexts().last(), u"Proses Restore Database %1 telah selesai!"_s.arg(database));
    EXPECT_FALSE(restore.lblProgress->isVisible());
    EXPECT_EQ(restore.lblProgress->text(), u"Restoring Database : 100%"_s);
    EXPECT_TRUE(restore.btnRestore->isEnabled());
    EXPECT_FALSE(restore.btnBatal->isVisible());
    EXPECT_TRUE(restore.btnKeluar->isEnabled());
}

TEST_F(BackupFormsTest, ADamagedBackupIsRefusedAndTheBranchStaysAsItWas)
{
    withMaintenance();
    QFile whole(backupThroughTheForm());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray text = whole.readAll();
    // Half of the bytes keeps a genuine beginning but loses the closing line, which is what the
    // refusal names.
    const QString file = writeScript(text.left(text.size() / 2));
    // Rows deleted after the backup was taken would return if the file were restored, so an
    // unchanged count shows that it was not.
    branch->exec(u"DELETE FROM tb_basisdata WHERE Peran = 'konsolidasi'"_s);
    const QString rows = value(u"SELECT COUNT(*) FROM tb_basisdata"_s);
    auto &restore = show<admin::TFRestore>();
    chooseOpenFile(file);
    click(u"btnBrowse"_s);
    QWidget *chosenWith = QApplication::focusWidget();
    // The focus check after the refusal proves something only if the focus starts on a widget
    // other than "Keluar".
    ASSERT_TRUE(chosenWith != nullptr && chosenWith != restore.btnKeluar);
    answerYes();
    press(Qt::Key_F9);
    // The focus is back where it was, not on "Keluar", where the Enter that
    // dismisses the message would close the form.
    EXPECT_EQ(QApplication::focusWidget(), chosenWith);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messageTexts().last(),
              u"File cadangan.sql bukan backup lengkap database dari program ini (baris penutup backup tidak ada, file "
              "terpotong). Database %1 tidak diubah ..!"_s.arg(branch->params().database));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tb_basisdata"_s), rows);
}

TEST_F(BackupFormsTest, APcWhoseSecretsLackTheMaintenancePasswordAsksForIt)
{
    const db::ConnectionParams maintenance = withMaintenance(false);
    setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    show<admin::TFBackUP>();
    // "Batal": nothing is written.
    answerDialog([](QDialog &) { return int(QDialog::Rejected); });
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_FALSE(QFile::exists(run.filePath(u"Backup/20260304-050607 .sql"_s)));
    QString asked;
    // Runs while the password dialog is open: it keeps the question's text for the check below,
    // types the password the secrets lack, and hands back the result that F9 gave the dialog.
    answerDialog([&](QDialog &dialog) {
        auto &question = static_cast<admin::TFPasswordMaintenance &>(dialog);
        asked = question.LblForm->text();
        EXPECT_EQ(question.edtPassword->echoMode(), QLineEdit::Password);
        type(u"edtPassword"_s, maintenance.password);
        press(Qt::Key_F9);
        return dialog.result();
    });
    press(Qt::Key_F9);
    EXPECT_TRUE(asked.contains(maintenance.user)) << asked.toStdString();
    EXPECT_EQ(messageTexts(), QStringList{u"Backup Selesai"_s});
    EXPECT_TRUE(QFile::exists(run.filePath(u"Backup/20260304-050607 .sql"_s)));
}

TEST_F(BackupFormsTest, AFileTypedByHandIsNotRestored)
{
    // The script would create a table if it ran, so the table's absence from information_schema
    // shows that the typed path was not used.
    const QString file = writeScript("CREATE TABLE t_dari_restore (a INT);\n");
    show<admin::TFRestore>();
    type(u"edtFile"_s, file);
    press(Qt::Key_F9);
    EXPECT_EQ(messageTexts(), QStringList{u"Pilih file backup dengan tombol Browse ..!"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                    "AND TABLE_NAME = 't_dari_restore'"_s),
              u"0"_s);
}

} // namespace
