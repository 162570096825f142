#include "app/Login.h"

#include "app/AutoJurnalCheck.h"
#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace app {

int TFLogin::s_wrongPasswords = 0;

namespace {

const QString kAnyPc = QStringLiteral("*");

bool needsApprovalPoll(const QString &level, const QString &userId)
{
    return level == u"01" || level == u"30" || level == u"22" || userId == u"tirvas";
}

bool needsTransferPoll(const QString &level)
{
    return level == u"01" || level == u"03";
}

} // namespace

TFLogin::TFLogin(QWidget *parent)
    : ui::ModalForm(parent)
    , QProses(std::make_unique<db::Query>(Dmodul->dbMydac))
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    closeMainWindow = [] { QApplication::quit(); };

    ui::FieldGrid fields;
    ui::FieldRows rows(this);
    rows.into(fields);
    dbNama = rows.add<QLineEdit>(u"Nama"_s, u"dbNama"_s);
    dbPassword = rows.add<QLineEdit>(u"Password"_s, u"dbPassword"_s);
    dbPassword->setEchoMode(QLineEdit::Password);
    // Users know the box by its "#" per character; the style sheet is the
    // one place Qt lets a single edit choose its mask character.
    dbPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }"));
    dbTanggal = rows.add<ui::DateEdit>(u"Tanggal"_s, u"dbTanggal"_s, {.changed = [this] { dbTanggalChange(); }});
    XPButton1 = ui::button(this, u"&Login"_s, u"XPButton1"_s, [this] { XPButton1Click(); });
    XPButton2 = ui::button(this, u"&Keluar"_s, u"XPButton2"_s, [this] { XPButton2Click(); });
    rows.follow({XPButton1, XPButton2});

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(XPButton1);
    buttons->addWidget(XPButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields.layout());
    layout->addLayout(buttons);

    keys().setEscapeCloses(true);
}

TFLogin::~TFLogin() = default;

int TFLogin::wrongPasswordCount()
{
    return s_wrongPasswords;
}

void TFLogin::resetWrongPasswordCountForTests()
{
    s_wrongPasswords = 0;
}

void TFLogin::showEvent(QShowEvent *event)
{
    ui::ModalForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFLogin::FormShow()
{
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    dbTanggal->setValue(ui::Clock::today());
    FUtama->TglKerja = dbTanggal->value();
    dbNama->setFocus();
}

void TFLogin::dbTanggalChange()
{
    FUtama->TglKerja = dbTanggal->value();
}

void TFLogin::XPButton2Click()
{
    reject();
}

void TFLogin::reject()
{
    // After a log-out LoginSukses still holds the previous login; closing here
    // must not let the main window apply rights for nobody.
    FUtama->LoginSukses = false;
    ui::ModalForm::reject();
}

void TFLogin::XPButton1Click()
{
    login(); // a database error is shown by the guard
}

void TFLogin::login()
{
    FUtama->TglKerja = dbTanggal->value();
    FUtama->LoginSukses = false;

    const QString typedId = dbNama->text();
    const QString typedPassword = dbPassword->text();

    // Without the key no stored password can be read, and a key-less
    // AES_DECRYPT would only match passwords stored without one.
    if (Dmodul->secrets().UserPasswordKey.isEmpty()) {
        ui::Dialogs::warning(QStringLiteral("Kunci password user (UserPasswordKey) belum diisi di file rahasia, "
                                            "login ditolak ..!"));
        return;
    }

    QProses->setSql(QStringLiteral(
        "SELECT UserId, GroupArea, UserName, AES_DECRYPT(Password, :Kunci) AS Password, HakAkses, Area, "
        "SuperUser, IpLogin FROM tuser WHERE UserId = :UserId"));
    QProses->bind(QStringLiteral("Kunci"), Dmodul->secrets().UserPasswordKey);
    QProses->bind(QStringLiteral("UserId"), typedId);
    QProses->open();
    const bool found = !QProses->isEmpty();
    auto column = [this](const char *name) { return QProses->field(QString::fromLatin1(name)).asString(); };
    const QString userId = found ? column("UserId") : QString();
    const QString userName = found ? column("UserName") : QString();
    // NULL: nothing stored yet (a new or reset user), or a value that does
    // not decrypt with this key. Such a password matches nothing, not even an
    // empty one typed.
    const bool decrypts = found && !QProses->field(QStringLiteral("Password")).isNull();
    const QString password = decrypts ? column("Password") : QString();
    const QString level = found ? column("HakAkses") : QString();
    const QString superUser = found ? column("SuperUser") : QString();
    const QString area = found ? column("Area") : QString();
    const QString groupArea = found ? column("GroupArea") : QString();
    const QString ipLogin = found ? column("IpLogin") : QString();
    // The statement carries the key: it does not stay in the query.
    QProses->clearSql();

    // Guessing ends the program, whoever tries next and whatever he types.
    if (s_wrongPasswords >= 3) {
        ui::Dialogs::warning(QStringLiteral("Anda Sudah Mencoba 3 Kali ..!"));
        if (closeMainWindow)
            closeMainWindow();
        reject();
        return;
    }
    if (!found) {
        ui::Dialogs::warning(QStringLiteral("User Id tidak ada .."));
        return;
    }
    if (!decrypts || typedPassword != password) {
        ui::Dialogs::warning(QStringLiteral("Password salah ..!"));
        dbNama->setFocus();
        ++s_wrongPasswords;
        return;
    }

    QString hostName;
    QString ip;
    QString error;
    if (!GetLocalHostAndIP(hostName, ip, error, &Dmodul->dbMydac)) {
        ui::Dialogs::error(QStringLiteral("Sorry, Invalid IP Detection [") + error
                           + QStringLiteral("]! Call Administrator."));
        return;
    }
    Dmodul->IPAddress = ip;

    if (ip != ipLogin && ipLogin != kAnyPc) {
        if (typedId.isEmpty() || typedPassword.isEmpty())
            return;
        ui::Dialogs::warning(QStringLiteral("Maaf, Anda tidak diijinkan masuk ke Server. Hubungi Administrator"));
        WriteUserLog2(QStringLiteral("Login dari IP lain"), typedId);
        dbNama->setFocus();
        return;
    }

    Dmodul->UserId = userId;
    Dmodul->UserName = userName;
    // the database's journal routines write it into the journals (@UserName)
    Dmodul->dbMydac.setSessionVariable(QStringLiteral("UserName"), userName);
    Dmodul->Password = password;
    Dmodul->HakAkses = level;
    Dmodul->SuperUser = superUser;
    FUtama->Area = area;
    FUtama->GroupArea = groupArea;
    Dmodul->SudahLogin = true;

    if (level == u"99") {
        // ExecSQL takes finished text; binding on the shared query keeps the
        // key and the id out of string building and out of any error text.
        db::Query &q = Dmodul->QryUmum;
        q.setSql(QStringLiteral(
            "UPDATE tuser SET Password = AES_ENCRYPT(GenerateRandomAlpha(6), :Kunci) WHERE UserID = :UserId"));
        q.bind(QStringLiteral("Kunci"), Dmodul->secrets().UserPasswordKey);
        q.bind(QStringLiteral("UserId"), userId);
        try {
            q.exec();
        } catch (const db::Error &) {
            // A one-time password that could not be redrawn would stay valid:
            // the login does not count.
            q.clearSql();
            Dmodul->LockUser();
            throw;
        }
        q.clearSql();
    }

    FUtama->LoginSukses = true;
    const QString journalAccounts = autoJurnalWarning(Dmodul->dbMydac, FUtama->TglKerja.year());
    if (!journalAccounts.isEmpty())
        ui::Dialogs::warning(journalAccounts);
    // The approval poll is decided anew at every login; the transfer poll,
    // once on, stays on for the rest of the run.
    FUtama->ApprovalPollOn = needsApprovalPoll(level, userId);
    if (needsTransferPoll(level))
        FUtama->TransferPollOn = true;
    accept();
}

} // namespace app
