/*
 * Runs the backup and the restore of the branch database from two modal windows, with a third that
 * asks for the maintenance password. Both click handlers get their login from account(), which may
 * open the password window, then disable their button through DisabledWhileRunning and hand the
 * work to backupDatabase() or restoreDatabase(). A restore keeps its window responsive by
 * processing events from the progress callback. The same callback reports m_cancel back, which the
 * cancel button or closing the window sets.
 */
#include "admin/BackupForms.h"

#include "admin/BackupRestore.h"
#include "admin/Register.h"
#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/FormRegistry.h"
#include "app/MainFields.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace admin {

namespace {

// Enables the button again however the handler ends, and gives the focus
// back to where it was: disabling the focused widgets meanwhile moves it on,
// to "Keluar" at last, where the Enter that dismisses a refusal would
// otherwise close the form.
class DisabledWhileRunning {
public:
    // The focus is remembered before the button is disabled, since disabling may move it.
    explicit DisabledWhileRunning(QPushButton *button) : m_button(button), m_focused(QApplication::focusWidget())
    {
        m_button->setEnabled(false);
    }
    // m_focused is null if its widget was deleted meanwhile, and a disabled or hidden widget is
    // passed over because it cannot take the focus.
    ~DisabledWhileRunning()
    {
        m_button->setEnabled(true);
        if (m_focused && m_focused->isEnabled() && m_focused->isVisible())
            m_focused->setFocus(Qt::OtherFocusReason);
    }
    // A copy would enable the button again at its own end, while the handler still runs.
    DisabledWhileRunning(const DisabledWhileRunning &) = delete;
    DisabledWhileRunning &operator=(const DisabledWhileRunning &) = delete;

private:
    QPushButton *m_button;
    QPointer<QWidget> m_focused;
};

// The maintenance account; its password is asked for when this PC's
// secrets file does not hold it (a till's never does). Nothing when the
// question is left with "Batal".
std::optional<db::ConnectionParams> account()
{
    db::ConnectionParams maintenance = maintenanceAccount(app::Dmodul->dbMydac.params(), app::Dmodul->secrets());
    if (!maintenance.password.isEmpty())
        return maintenance;
    TFPasswordMaintenance question(maintenance.user);
    if (question.showModal() != QDialog::Accepted)
        return std::nullopt;
    maintenance.password = question.edtPassword->text();
    return maintenance;
}

} // namespace

TFPasswordMaintenance::TFPasswordMaintenance(const QString &user, QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FPasswordMaintenance"_s);
    setWindowTitle(u"Password Maintenance"_s);
    LblForm = ui::heading(this, u"LblForm"_s, u"Password akun %1"_s.arg(user));
    edtPassword = ui::make<QLineEdit>(this, u"edtPassword"_s);
    edtPassword->setEchoMode(QLineEdit::Password);
    btnOK = ui::button(this, u"F9 - &OK"_s, u"btnOK"_s, [this] { accept(); });
    btnBatal = ui::button(this, u"F10 - &Batal"_s, u"btnBatal"_s, [this] { reject(); });
    ui::FieldGrid fields;
    fields.row(u"Password"_s, edtPassword);
    ui::fitWidth(edtPassword, 30);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblForm);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnOK, btnBatal}));
    keys().bindButtons();
}

QString backupFolder()
{
    const QString base = app::runFolder();
    return base + u"/Backup"_s;
}

QString repairFolder()
{
    const QString base = app::programFolder();
    return base + u"/Repair"_s;
}

// m_opened is fixed here, so the file name keeps one time stamp while the description is typed.
TFBackUP::TFBackUP(QWidget *parent) : ui::ModalForm(parent), m_opened(ui::Clock::now())
{
    setObjectName(u"FBackUP"_s);
    setWindowTitle(u"Back UP"_s);
    LblForm = ui::heading(this, u"LblForm"_s, u"Backup database"_s);
    edtNamaFile = ui::make<QLineEdit>(this, u"edtNamaFile"_s);
    edtNamaFile->setReadOnly(true);
    edtKeterangan = ui::make<QLineEdit>(this, u"edtKeterangan"_s);
    btnBackup = ui::button(this, u"F9 - &Back Up"_s, u"btnBackup"_s, [this] { btnBackupClick(); });
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { reject(); });
    connect(edtKeterangan, &QLineEdit::textChanged, this, [this] { showFileName(); });

    ui::FieldGrid fields;
    fields.row(u"Nama File Backup"_s, edtNamaFile).row(u"Keterangan File"_s, edtKeterangan);
    ui::fitWidth(edtNamaFile, 50);
    ui::fitWidth(edtKeterangan, 40);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblForm);
    layout->addLayout(fields.layout());
    layout->addLayout(ui::buttonBar({btnBackup, btnKeluar}));
    keys().bindButtons();
    showFileName();
}

QString TFBackUP::backupFile() const
{
    // Opened on 5 March 2024 at 14:07:09 with the description "akhir bulan", this ends in
    // "20240305-140709 akhir bulan.sql"; with no description the space before ".sql" remains.
    return backupFolder() + u'/' + m_opened.toString(u"yyyyMMdd-HHmmss"_s) + u' ' + edtKeterangan->text().trimmed()
           + u".sql"_s;
}

void TFBackUP::showFileName()
{
    edtNamaFile->setText(QFileInfo(backupFile()).fileName());
}

void TFBackUP::btnBackupClick()
{
    const std::optional<db::ConnectionParams> maintenance = account();
    if (!maintenance)
        return;
    // Made after the password question, so leaving that question changes nothing on this form.
    DisabledWhileRunning running(btnBackup);
    // A missing folder would leave no file at all.
    QDir().mkpath(backupFolder());
    // A failure thrown here skips the message below, and `running` still enables the button.
    backupDatabase(objectsAccount(*maintenance), backupFile(), repairFolder());
    ui::Dialogs::information(u"Backup Selesai"_s);
}

TFRestore::TFRestore(QWidget *parent) : ui::ModalForm(parent)
{
    setObjectName(u"FRestore"_s);
    setWindowTitle(u"Restore"_s);
    LblForm = ui::heading(this, u"LblForm"_s, u"Restore database"_s);
    edtFile = ui::make<QLineEdit>(this, u"edtFile"_s);
    btnBrowse = ui::button(this, u"Browse"_s, u"btnBrowse"_s, [this] { btnBrowseClick(); });
    lblProgress = ui::make<QLabel>(this, u"lblProgress"_s);
    lblProgress->setText(u"Restoring Database : 0%"_s);
    lblProgress->setVisible(false);
    btnRestore = ui::button(this, u"F9 - &Restore"_s, u"btnRestore"_s, [this] { btnRestoreClick(); });
    btnBatal = ui::button(this, u"&Batal"_s, u"btnBatal"_s, [this] { m_cancel = true; });
    btnBatal->setVisible(false);
    btnKeluar = ui::button(this, u"F10 - &Keluar"_s, u"btnKeluar"_s, [this] { reject(); });
    // Typed text is not the file: only "Browse" chooses it.
    connect(edtFile, &QLineEdit::textEdited, this, [this] { m_chosen.clear(); });

    ui::FieldGrid fields;
    fields.row(u"Cari File Repair"_s, {edtFile, btnBrowse});
    ui::fitWidth(edtFile, 50);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblForm);
    layout->addLayout(fields.layout());
    layout->addWidget(lblProgress);
    layout->addLayout(ui::buttonBar({btnRestore, btnBatal, btnKeluar}));
    keys().bindButtons();
}

void TFRestore::reject()
{
    // Closing the window while a restore runs stops it instead.
    if (m_running) {
        // restoreDatabase() is still using this form through its callbacks, so the window stays
        // and the flag is read at the next progress report.
        m_cancel = true;
        return;
    }
    ui::ModalForm::reject();
}

void TFRestore::btnBrowseClick()
{
    const QString file = ui::Dialogs::openFileName(u"Cari File Repair"_s, backupFolder());
    if (file.isEmpty())
        return;
    m_chosen = file;
    edtFile->setText(file);
}

void TFRestore::btnRestoreClick()
{
    if (m_chosen.isEmpty()) {
        ui::Dialogs::warning(u"Pilih file backup dengan tombol Browse ..!"_s);
        return;
    }
    const QString database = app::Dmodul->dbMydac.params().database;
    if (!ui::Dialogs::confirm(u"Isi database %1 akan ditimpa dengan file %2. Lanjutkan restore..?"_s.arg(
            database, QFileInfo(m_chosen).fileName())))
        return;
    // Asked last, so a password is typed only for a restore that has a file and a yes.
    const std::optional<db::ConnectionParams> maintenance = account();
    if (!maintenance)
        return;

    // Declared before `restoring` and so destroyed after it: edtFile and the other widgets are
    // enabled again by the time the focus goes back, and a disabled one would be skipped.
    DisabledWhileRunning running(btnRestore);
    // Only "Batal" answers while the file loads; everything else waits.
    struct Running {
        TFRestore *form;
        // Runs on success, cancel and exception alike, so the form does not stay locked or go on
        // refusing to close.
        ~Running()
        {
            form->m_running = false;
            form->lblProgress->setVisible(false);
            form->btnBatal->setVisible(false);
            form->btnBatal->setEnabled(true);
            form->btnBrowse->setEnabled(true);
            form->btnKeluar->setEnabled(true);
            form->edtFile->setEnabled(true);
        }
    } restoring{this};
    m_running = true;
    // Clears what an earlier cancelled run left behind, which would stop this one at its first
    // report.
    m_cancel = false;
    btnBrowse->setEnabled(false);
    btnKeluar->setEnabled(false);
    edtFile->setEnabled(false);
    btnBatal->setVisible(true);
    lblProgress->setVisible(true);
    // The restore holds this thread, so clicks are delivered only here; without processEvents()
    // "Batal" could not set m_cancel.
    const auto show = [this](const QString &text) {
        lblProgress->setText(text);
        lblProgress->repaint();
        QCoreApplication::processEvents();
    };
    show(u"Persiapan restore database..."_s);
    // One login is turned into the three accounts restoreDatabase() takes: as given, through
    // loadAccount() and through objectsAccount().
    const RestoreAccounts accounts{*maintenance, loadAccount(*maintenance), objectsAccount(*maintenance)};
    restoreDatabase(
        accounts, m_chosen, repairFolder(),
        [this, &show](int percent) {
            // show() comes first, so a click it delivers counts at once: at 95 percent "Batal"
            // makes this same call return false, while from 96 on the button is turned off.
            show(u"Restoring Database : %1%"_s.arg(percent));
            // From here on the branch is being swapped: too late to stop.
            if (percent >= 96)
                btnBatal->setEnabled(false);
            return !m_cancel;
        },
        [](const QString &question) { return ui::Dialogs::confirm(question); });
    show(u"Restoring Database : 100%"_s);
    ui::Dialogs::information(u"Proses Restore Database %1 telah selesai!"_s.arg(database));
}

void registerBackupForms()
{
    // The password window is not registered, since account() opens it itself.
    app::FormRegistry::addModal<TFBackUP>(u"TFBackUP"_s);
    app::FormRegistry::addModal<TFRestore>(u"TFRestore"_s);
}

} // namespace admin
