// The login dialog driven as a user drives it, over a branch database whose
// users are stored with AES_ENCRYPT and the key of the data module.

#include "app/Dmodul.h"
#include "app/Login.h"
#include "app/Secrets.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Edits.h"

#include "support/AppSession.h"
#include "support/FormTest.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>

#include <functional>
#include <memory>
#include <optional>

using app::TFLogin;

namespace {

// SetUp gives this key to the session and addUser encrypts with it. The two have to agree, or the
// stored passwords do not decrypt at login.
const QString kKey = QStringLiteral("KunciUji42");
// Stands for another PC. SetUp asserts that it differs from this machine's address, since the
// users bound to it would otherwise be let in.
const QString kElsewhere = QStringLiteral("10.9.8.7");

// The defaults describe an ordinary user who may log in from anywhere, so a test names only the
// fields it is about. Designated initialisers have to follow the order of declaration, so moving a
// field breaks the calls below.
struct User {
    QString id{};
    QString password{};
    QString level = QStringLiteral("02");
    // An asterisk admits any PC, another text only the PC with that address. nullopt is stored as
    // NULL.
    std::optional<QString> ipLogin = QStringLiteral("*");
    QString name = QStringLiteral("Pengguna");
    QString area = QStringLiteral("AREA 01");
    QString groupArea = QStringLiteral("BARAT");
    QString superUser = QStringLiteral("N");
    // Stored as it stands instead of the encrypted password (an SQL literal).
    const char *storedAs = nullptr;
    // The key the password is encrypted with; the session's when empty.
    QString key{};
};

// The equality lets a test compare whole lists, so that an additional audit row fails as well as a
// missing one. gtest finds PrintTo by the argument's type and uses it to show the texts in a
// failure.
struct AuditRow {
    QString log;
    QString user;
    QString ip;
    friend bool operator==(const AuditRow &, const AuditRow &) = default;
    friend void PrintTo(const AuditRow &r, std::ostream *out)
    {
        *out << '{' << r.log.toStdString() << ", " << r.user.toStdString() << ", " << r.ip.toStdString() << '}';
    }
};

// Two connections to one database are in use. branch() belongs to the fixture and serves for
// setting up and reading back, while the login itself works over the dbMydac of the session's data
// module. What one writes has to be committed before the other can see it.
class LoginTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        db::Connection &branch = branchDatabase(QStringLiteral("login"));
        branch.exec(QStringLiteral("DELETE FROM tuser; DELETE FROM userlog"));

        app::Secrets secrets;
        secrets.UserPasswordKey = kKey;
        // The data module comes with the session, so module() and fields() can be used only from
        // here on.
        session = std::make_unique<testsupport::AppSession>(branch.params(), secrets);
        // The count of wrong passwords outlives the dialog, so without the reset a test would
        // start with the attempts of the one before.
        TFLogin::resetWrongPasswordCountForTests();

        QString host;
        QString error;
        // The audit rows and the PC rule are checked against this address, so a test cannot go on
        // without it.
        ASSERT_TRUE(app::GetLocalHostAndIP(host, thisPc, error, &module().dbMydac)) << error.toStdString();
        ASSERT_NE(thisPc, kElsewhere);
        // A fixed day makes the work date predictable; the tests of the work date and of the
        // yearly chart count on it.
        setToday(QDate(2025, 3, 14));
    }

    void TearDown() override
    {
        // Released by hand because the member would otherwise live until the fixture object is
        // destroyed, which is after the base class tear-down.
        session.reset();
        FormTest::TearDown();
    }

    db::Connection &branch() { return branchDatabase(QStringLiteral("login")); }

    // Inserts one row of tuser over the fixture's connection. The values are bound as parameters;
    // only the password expression is put into the SQL text, because it can be a call, a literal
    // or NULL.
    void addUser(const User &u)
    {
        const QString stored =
            u.storedAs ? QString::fromLatin1(u.storedAs) : QStringLiteral("AES_ENCRYPT(:password, :key)");
        db::Query q(branch(), QStringLiteral(
            "INSERT INTO tuser (Userid, UserName, Password, HakAkses, SuperUser, Area, IpLogin, GroupArea) "
            "VALUES (:id, :name, %1, :level, :su, :area, :ip, :groupArea)").arg(stored));
        q.bind(QStringLiteral("id"), u.id);
        q.bind(QStringLiteral("name"), u.name);
        // The two parameters occur in the statement only when it contains the AES_ENCRYPT call, so
        // they are bound only then.
        if (!u.storedAs) {
            q.bind(QStringLiteral("password"), u.password);
            q.bind(QStringLiteral("key"), u.key.isEmpty() ? kKey : u.key);
        }
        q.bind(QStringLiteral("level"), u.level);
        q.bind(QStringLiteral("su"), u.superUser);
        q.bind(QStringLiteral("area"), u.area);
        // An empty QVariant is bound for nullopt, which gives the NULL that the missing-IpLogin
        // case needs.
        q.bind(QStringLiteral("ip"), u.ipLogin ? QVariant(*u.ipLogin) : QVariant());
        q.bind(QStringLiteral("groupArea"), u.groupArea);
        q.exec();
    }

    QString storedPassword(const QString &id)
    {
        // The server decrypts with the session's key, so a password that the login stored under
        // another key would not come back as its plain text.
        return testsupport::scalar(branch(), QStringLiteral("SELECT AES_DECRYPT(Password, :key) FROM tuser WHERE Userid = :id"),
                                   {{QStringLiteral("key"), kKey}, {QStringLiteral("id"), id}});
    }

    QList<AuditRow> auditRows()
    {
        // Rows with the same time are ordered by their text, so that the list has a fixed order.
        db::Query q(branch(), QStringLiteral("SELECT log, user, userip FROM userlog ORDER BY jamlog, log"));
        q.open();
        QList<AuditRow> rows;
        for (q.first(); !q.eof(); q.next())
            rows.append({q.field(0).asString(), q.field(1).asString(), q.field(2).asString()});
        return rows;
    }

    // Fills a box as a user does; an empty text empties it.
    void enter(const QString &name, const QString &text)
    {
        // With no text to type, the box is focused and cleared, so that nothing remains from an
        // earlier attempt in the same dialog.
        if (text.isEmpty()) {
            focus(name);
            widget<QLineEdit>(name)->clear();
        } else {
            type(name, text);
        }
    }

    // Fills both boxes anew and presses the login button. It returns nothing: the outcome shows in
    // the messages, in the session and in whether the dialog is still visible.
    void attempt(const QString &id, const QString &password)
    {
        enter(QStringLiteral("dbNama"), id);
        enter(QStringLiteral("dbPassword"), password);
        click(QStringLiteral("XPButton1"));
    }

    // Opens the dialog as File > Log In does and lets `play` act in it; a
    // dialog still open afterwards is closed as Keluar would.
    int openLogin(const std::function<void(TFLogin &)> &play)
    {
        TFLogin form;
        // Counts instead of closing the main window, so that a test can check the end of the
        // program and still go on.
        form.closeMainWindow = [this] { ++programEnds; };
        // play runs inside showModal, so the handler has to be registered before that call. The
        // Rejected returned here applies only to a dialog that is still open; after a successful
        // login showModal returns Accepted.
        answerDialog([&](QDialog &) {
            play(form);
            return QDialog::Rejected;
        });
        return form.showModal();
    }

    int login(const QString &id, const QString &password)
    {
        return openLogin([&](TFLogin &) { attempt(id, password); });
    }

    // The state a log-out leaves: empty session, LoginSukses as it was.
    void logOut()
    {
        // The messages are cleared too, so the next check sees only its own. The count of wrong
        // passwords stays.
        module().LockUser();
        clearMessages();
    }

    app::MainFields &fields() { return session->fields(); }
    app::TDmodul &module() { return session->dm(); }

    // Owned here, and replaced by the test that needs a session with other secrets.
    std::unique_ptr<testsupport::AppSession> session;
    QString thisPc;
    // Adds up over all the dialogs of one test.
    int programEnds = 0;
};

const QString kWrongPassword = QStringLiteral("Password salah ..!");
const QString kUnknownId = QStringLiteral("User Id tidak ada ..");
const QString kOtherPc = QStringLiteral("Maaf, Anda tidak diijinkan masuk ke Server. Hubungi Administrator");
const QString kThreeTimes = QStringLiteral("Anda Sudah Mencoba 3 Kali ..!");

TEST_F(LoginTest, OneAttemptDecidedByIdPasswordAndThePcsTheUserMayUse)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    addUser({.id = QStringLiteral("gudang"), .password = QStringLiteral("gd123"), .ipLogin = thisPc});
    addUser({.id = QStringLiteral("luar"), .password = QStringLiteral("luar1"), .ipLogin = kElsewhere});
    addUser({.id = QStringLiteral("kosong"), .password = QStringLiteral("kosong1"), .ipLogin = QString()});
    addUser({.id = QStringLiteral("nullip"), .password = QStringLiteral("nullip1"), .ipLogin = std::nullopt});
    addUser({.id = QStringLiteral("tanpapw"), .password = QString(), .ipLogin = kElsewhere});
    // Passwords that do not decrypt with the key: nothing stored yet (a new
    // or reset user), an empty value, another key's, bytes that are no
    // encrypted text.
    addUser({.id = QStringLiteral("baru"), .storedAs = "NULL"});
    addUser({.id = QStringLiteral("hampa"), .storedAs = "''"});
    addUser({.id = QStringLiteral("kuncilain"), .password = QStringLiteral("lain1"), .key = QStringLiteral("KunciLain7")});
    // Sixteen bytes are exactly one AES block, so it is the content and not the length that does
    // not fit.
    addUser({.id = QStringLiteral("sampah"), .storedAs = "UNHEX('00112233445566778899AABBCCDDEEFF')"});
    // Eleven characters are not a multiple of the AES block size, so AES_DECRYPT has nothing it
    // can decrypt.
    addUser({.id = QStringLiteral("teks"), .storedAs = "'bukan sandi'"});

    struct Case {
        const char *what;
        QString id;
        QString password;
        QStringList messages;
        bool loggedIn;
        int wrongPasswords;
        QList<AuditRow> audit;
    };
    const QString other = QStringLiteral("Login dari IP lain");
    // The count rises only where the password message is expected, so unknown ids and refused PCs
    // leave it at 0. An audit row is expected only together with the message about the other PC;
    // the user with an empty password is turned away with neither.
    const Case cases[] = {
        {"unknown id, not counted", QStringLiteral("siapa"), QStringLiteral("x"), {kUnknownId}, false, 0, {}},
        {"id pasted as SQL finds nobody", QStringLiteral("x' OR '1'='1"), QStringLiteral("Rahasia1"), {kUnknownId},
         false, 0, {}},
        {"wrong password counted", QStringLiteral("kasir1"), QStringLiteral("salah"), {kWrongPassword}, false, 1, {}},
        {"password in another case is wrong", QStringLiteral("kasir1"), QStringLiteral("rahasia1"), {kWrongPassword},
         false, 1, {}},
        {"IpLogin * lets in from any PC", QStringLiteral("kasir1"), QStringLiteral("Rahasia1"), {}, true, 0, {}},
        {"the id follows the column's collation", QStringLiteral("KASIR1"), QStringLiteral("Rahasia1"), {}, true, 0,
         {}},
        {"IpLogin of this PC", QStringLiteral("gudang"), QStringLiteral("gd123"), {}, true, 0, {}},
        {"IpLogin of another PC", QStringLiteral("luar"), QStringLiteral("luar1"), {kOtherPc}, false, 0,
         {{other, QStringLiteral("luar"), thisPc}}},
        {"empty IpLogin lets in from no PC", QStringLiteral("kosong"), QStringLiteral("kosong1"), {kOtherPc}, false,
         0, {{other, QStringLiteral("kosong"), thisPc}}},
        {"missing IpLogin lets in from no PC", QStringLiteral("nullip"), QStringLiteral("nullip1"), {kOtherPc}, false,
         0, {{other, QStringLiteral("nullip"), thisPc}}},
        {"another PC with an empty password ends silently", QStringLiteral("tanpapw"), QString(), {}, false, 0, {}},
        {"no password stored yet matches no empty one", QStringLiteral("baru"), QString(), {kWrongPassword}, false,
         1, {}},
        {"nor the text NULL", QStringLiteral("baru"), QStringLiteral("NULL"), {kWrongPassword}, false, 1, {}},
        {"an empty stored value matches no empty one", QStringLiteral("hampa"), QString(), {kWrongPassword}, false,
         1, {}},
        {"another key's password matches no empty one", QStringLiteral("kuncilain"), QString(), {kWrongPassword},
         false, 1, {}},
        {"nor the password itself", QStringLiteral("kuncilain"), QStringLiteral("lain1"), {kWrongPassword}, false, 1,
         {}},
        {"bytes that do not decrypt match no empty one", QStringLiteral("sampah"), QString(), {kWrongPassword},
         false, 1, {}},
        {"a plain stored text matches neither an empty one", QStringLiteral("teks"), QString(), {kWrongPassword},
         false, 1, {}},
        {"nor itself", QStringLiteral("teks"), QStringLiteral("bukan sandi"), {kWrongPassword}, false, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts at zero. The wrong passwords of the list would otherwise reach three,
        // and the next attempt would end the program instead of being judged.
        TFLogin::resetWrongPasswordCountForTests();
        branch().exec(QStringLiteral("DELETE FROM userlog"));
        module().LockUser();
        // Emptied so that finding this PC's address afterwards shows that this attempt set it.
        module().IPAddress.clear();
        fields().LoginSukses = false;
        clearMessages();

        QString focusAfter;
        const int result = openLogin([&](TFLogin &form) {
            attempt(c.id, c.password);
            // The focus is read while the dialog is still open. After a login the form is gone and
            // the name stays empty.
            if (form.isVisible())
                focusAfter = focusedName();
        });

        EXPECT_EQ(messageTexts(), c.messages);
        // openLogin answers Rejected for a dialog left open, so Accepted can come only from the
        // login itself.
        EXPECT_EQ(result, c.loggedIn ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(module().SudahLogin, c.loggedIn);
        EXPECT_EQ(fields().LoginSukses, c.loggedIn);
        EXPECT_EQ(TFLogin::wrongPasswordCount(), c.wrongPasswords);
        EXPECT_EQ(auditRows(), c.audit);
        // Both refusals lead back to the id box. The unknown id is left out, so nothing is laid
        // down for it.
        if (c.messages.contains(kWrongPassword) || c.messages.contains(kOtherPc)) {
            EXPECT_EQ(focusAfter, QStringLiteral("dbNama"));
        }
        // These are the attempts whose password was accepted: a login, a PC refused with an audit
        // row, and the silent ending, which has no message. For a wrong password or an unknown id
        // nothing is demanded of the address.
        if (c.loggedIn || !c.audit.isEmpty() || c.messages.isEmpty()) {
            EXPECT_EQ(module().IPAddress, thisPc);
        }
        if (!c.loggedIn) {
            EXPECT_TRUE(module().UserId.isEmpty());
        }
    }
    EXPECT_EQ(programEnds, 0);
}

TEST_F(LoginTest, WithoutAPasswordKeyNobodyLogsIn)
{
    const QString noKey = QStringLiteral("Kunci password user (UserPasswordKey) belum diisi di file rahasia, "
                                         "login ditolak ..!");
    // Stored with the empty key, so that only the missing key refuses them.
    addUser({.id = QStringLiteral("kasir1"), .storedAs = "AES_ENCRYPT('Rahasia1', '')"});
    addUser({.id = QStringLiteral("kosong"), .storedAs = "AES_ENCRYPT('', '')"});
    addUser({.id = QStringLiteral("baru"), .storedAs = "NULL"});
    // The old session is released first. Assigning the new one directly would build it while the
    // old one still exists.
    session.reset();
    session = std::make_unique<testsupport::AppSession>(branch().params(), app::Secrets{});

    struct Case {
        const char *id;
        const char *password;
    };
    // A matching password, an empty one, none stored and an unknown id all get the same message,
    // so the missing key decides before the id or the password matters.
    const Case cases[] = {{"kasir1", "Rahasia1"}, {"kosong", ""}, {"baru", ""}, {"siapa", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        clearMessages();
        fields().LoginSukses = false;
        EXPECT_EQ(login(QString::fromLatin1(c.id), QString::fromLatin1(c.password)), QDialog::Rejected);
        EXPECT_EQ(messageTexts(), QStringList{noKey});
        EXPECT_EQ(messages().front().kind, ui::MessageKind::Warning);
        EXPECT_FALSE(module().SudahLogin);
        EXPECT_FALSE(fields().LoginSukses);
    }
    // Refusals for a missing key are not counted as wrong passwords, so four of them do not end
    // the program.
    EXPECT_EQ(TFLogin::wrongPasswordCount(), 0);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(LoginTest, MessagesAreWarnings)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    login(QStringLiteral("siapa"), QStringLiteral("x"));
    login(QStringLiteral("kasir1"), QStringLiteral("x"));
    // Stops the test when a message is missing, as the loop below would pass over an empty list
    // without checking anything.
    ASSERT_EQ(messageTexts(), (QStringList{kUnknownId, kWrongPassword}));
    for (const testsupport::ShownMessage &m : messages())
        EXPECT_EQ(m.kind, ui::MessageKind::Warning) << m.text.toStdString();
}

TEST_F(LoginTest, AfterThreeWrongPasswordsOfAnyUsersTheFourthAttemptEndsTheProgram)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    addUser({.id = QStringLiteral("kasir2"), .password = QStringLiteral("Kedua2")});

    // Two wrong attempts in one dialog and a third in another, for a different user, show that the
    // count belongs neither to a dialog nor to an id.
    openLogin([&](TFLogin &) {
        attempt(QStringLiteral("kasir1"), QStringLiteral("salah1"));
        attempt(QStringLiteral("kasir1"), QStringLiteral("salah2"));
    });
    // A correct login in between does not reset the counter.
    EXPECT_EQ(login(QStringLiteral("kasir2"), QStringLiteral("Kedua2")), QDialog::Accepted);
    logOut();
    login(QStringLiteral("kasir2"), QStringLiteral("salah3"));
    EXPECT_EQ(TFLogin::wrongPasswordCount(), 3);
    EXPECT_EQ(programEnds, 0);
    fields().LoginSukses = false;
    clearMessages();

    bool closedByItself = false;
    const int result = openLogin([&](TFLogin &form) {
        // Id and password are correct here, so only the count of three can be the reason for the
        // refusal.
        attempt(QStringLiteral("kasir1"), QStringLiteral("Rahasia1"));
        // Has to be read inside the dialog, since openLogin closes a dialog that is still open
        // afterwards.
        closedByItself = !form.isVisible();
    });
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(messageTexts(), QStringList{kThreeTimes});
    EXPECT_EQ(messages().front().kind, ui::MessageKind::Warning);
    EXPECT_FALSE(module().SudahLogin);
    EXPECT_FALSE(fields().LoginSukses);
    EXPECT_TRUE(module().UserId.isEmpty());

    // Whoever tries next, with whatever id.
    clearMessages();
    // An unknown id gets the same answer and not the message about the id, so the count is looked
    // at first.
    login(QStringLiteral("siapa"), QString());
    EXPECT_EQ(messageTexts(), QStringList{kThreeTimes});
    EXPECT_EQ(programEnds, 2);
}

TEST_F(LoginTest, SessionAndPollsFollowTheUsersLevel)
{
    struct Case {
        QString id;
        QString level;
        bool approval;
        bool transfer;
    };
    // The last two columns are the polls that have to be on after the login: both for level 01,
    // only transfer for 03, only approval for 22, 30 and the row with 05, none for 02.
    const Case cases[] = {
        {QStringLiteral("adm01"), QStringLiteral("01"), true, true},
        {QStringLiteral("gdg03"), QStringLiteral("03"), false, true},
        {QStringLiteral("apv30"), QStringLiteral("30"), true, false},
        {QStringLiteral("apv22"), QStringLiteral("22"), true, false},
        {QStringLiteral("tirvas"), QStringLiteral("05"), true, false},
        {QStringLiteral("kasir"), QStringLiteral("02"), false, false},
    };
    for (const Case &c : cases)
        addUser({.id = c.id, .password = QStringLiteral("Pw-") + c.id, .level = c.level,
                 .name = QStringLiteral("Nama ") + c.id, .area = QStringLiteral("AREA 03"),
                 .groupArea = QStringLiteral("TIMUR"), .superUser = QStringLiteral("Y")});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        logOut();
        // Emptied so that the values found after the login must come from this user's row.
        fields().Area.clear();
        fields().GroupArea.clear();
        // A previous login's approval poll is switched off unless this level needs it.
        fields().ApprovalPollOn = true;
        // Approval starts on and transfer starts off, so the login has to switch the first off or
        // the second on where the level asks for it. Transfer is reset by hand because a login
        // does not switch it off, as the end of this test shows.
        fields().TransferPollOn = false;

        // Without a login the session fields below would say nothing about this level, so the test
        // stops here.
        ASSERT_EQ(login(c.id, QStringLiteral("Pw-") + c.id), QDialog::Accepted);
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(module().UserId, c.id);
        EXPECT_EQ(module().UserName, QStringLiteral("Nama ") + c.id);
        EXPECT_EQ(module().Password, QStringLiteral("Pw-") + c.id);
        EXPECT_EQ(module().HakAkses, c.level);
        EXPECT_EQ(module().SuperUser, QStringLiteral("Y"));
        EXPECT_EQ(module().IPAddress, thisPc);
        EXPECT_TRUE(module().SudahLogin);
        EXPECT_TRUE(fields().LoginSukses);
        EXPECT_EQ(fields().Area, QStringLiteral("AREA 03"));
        EXPECT_EQ(fields().GroupArea, QStringLiteral("TIMUR"));
        EXPECT_EQ(fields().ApprovalPollOn, c.approval);
        EXPECT_EQ(fields().TransferPollOn, c.transfer);
    }

    // Once on, the transfer poll stays on through later logins of other levels.
    logOut();
    ASSERT_EQ(login(QStringLiteral("gdg03"), QStringLiteral("Pw-gdg03")), QDialog::Accepted);
    logOut();
    ASSERT_EQ(login(QStringLiteral("kasir"), QStringLiteral("Pw-kasir")), QDialog::Accepted);
    // The approval poll follows the present login, the transfer poll does not.
    EXPECT_TRUE(fields().TransferPollOn);
    EXPECT_FALSE(fields().ApprovalPollOn);
}

TEST_F(LoginTest, LevelNinetyNineGetsANewSixLetterPasswordAtEachLogin)
{
    addUser({.id = QStringLiteral("otpjual"), .password = QStringLiteral("lama99"), .level = QStringLiteral("99")});
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});

    ASSERT_EQ(login(QStringLiteral("otpjual"), QStringLiteral("lama99")), QDialog::Accepted);
    EXPECT_EQ(module().Password, QStringLiteral("lama99")); // the one the user logged in with
    // Read straight from the table, because the login shows no message about the new password.
    const QString drawn = storedPassword(QStringLiteral("otpjual"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}$")).match(drawn).hasMatch()) << drawn.toStdString();
    // The other user's password must be unchanged, which shows that the update is limited to the
    // user who logged in.
    EXPECT_EQ(storedPassword(QStringLiteral("kasir1")), QStringLiteral("Rahasia1"));
    EXPECT_TRUE(messageTexts().isEmpty());

    logOut();
    // The old password was good for one login only; the second try with it counts as wrong.
    login(QStringLiteral("otpjual"), QStringLiteral("lama99"));
    EXPECT_EQ(messageTexts(), QStringList{kWrongPassword});
    EXPECT_FALSE(module().SudahLogin);

    logOut();
    ASSERT_EQ(login(QStringLiteral("otpjual"), drawn), QDialog::Accepted);
    EXPECT_EQ(module().Password, drawn);
    // Only the form is checked. A comparison with the previous password could fail by chance,
    // since a random draw may repeat it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}$"))
                    .match(storedPassword(QStringLiteral("otpjual")))
                    .hasMatch());
}

TEST_F(LoginTest, KeluarAndEscCloseWithNobodyLoggedIn)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    // As after a log-out: the previous login's flag is still set.
    fields().LoginSukses = true;
    // Both boxes hold correct data, so only the choice of the second button keeps the user out.
    int result = openLogin([&](TFLogin &) {
        enter(QStringLiteral("dbNama"), QStringLiteral("kasir1"));
        enter(QStringLiteral("dbPassword"), QStringLiteral("Rahasia1"));
        click(QStringLiteral("XPButton2"));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(fields().LoginSukses);
    EXPECT_FALSE(module().SudahLogin);
    EXPECT_TRUE(module().UserId.isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty());

    // Set again, so that the way out with Esc has to clear the flag by itself.
    fields().LoginSukses = true;
    bool closed = false;
    result = openLogin([&](TFLogin &form) {
        focus(QStringLiteral("dbPassword"));
        press(Qt::Key_Escape);
        // Read before openLogin rejects the dialog, otherwise it would be closed in any case.
        closed = !form.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(fields().LoginSukses);
    EXPECT_FALSE(module().SudahLogin);
}

TEST_F(LoginTest, TheWorkDateFollowsTheDatePickedAndIsTodayAtEachShowing)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    // An old date shows that opening the dialog replaces it with today.
    fields().TglKerja = QDate(2024, 12, 31);

    openLogin([&](TFLogin &form) {
        EXPECT_EQ(form.dbTanggal->value(), QDate(2025, 3, 14));
        EXPECT_EQ(fields().TglKerja, QDate(2025, 3, 14));
        EXPECT_EQ(form.dbTanggal->displayFormat(), QStringLiteral("dd/MM/yyyy"));

        // The work date changes as soon as a date is picked; no login is needed for it.
        form.dbTanggal->setDate(QDate(2025, 3, 10));
        EXPECT_EQ(fields().TglKerja, QDate(2025, 3, 10));
        // A failed attempt keeps the picked date.
        attempt(QStringLiteral("kasir1"), QStringLiteral("salah"));
        EXPECT_EQ(fields().TglKerja, QDate(2025, 3, 10));

        // Enter moves from box to box.
        focus(QStringLiteral("dbNama"));
        // The order of the boxes is id, password, date and then the login button, one Enter for
        // each step.
        press(Qt::Key_Return);
        EXPECT_EQ(focusedName(), QStringLiteral("dbPassword"));
        press(Qt::Key_Return);
        EXPECT_EQ(focusedName(), QStringLiteral("dbTanggal"));
        press(Qt::Key_Return);
        EXPECT_EQ(focusedName(), QStringLiteral("XPButton1"));
    });
    // The dialog was closed without a login, and the date picked in it still stays.
    EXPECT_EQ(fields().TglKerja, QDate(2025, 3, 10));

    // Shown again: today once more; a login keeps the date picked then.
    openLogin([&](TFLogin &form) {
        EXPECT_EQ(fields().TglKerja, QDate(2025, 3, 14));
        form.dbTanggal->setDate(QDate(2025, 3, 1));
        attempt(QStringLiteral("kasir1"), QStringLiteral("Rahasia1"));
    });
    EXPECT_TRUE(fields().LoginSukses);
    // The login keeps the date picked in this second dialog, not today and not the one picked
    // before.
    EXPECT_EQ(fields().TglKerja, QDate(2025, 3, 1));
}

TEST_F(LoginTest, PasswordBoxShowsHashes)
{
    openLogin([&](TFLogin &form) {
        EXPECT_EQ(form.dbPassword->echoMode(), QLineEdit::Password);
        // The echo mode leaves the choice of the masking character to the style. The hint is asked
        // for this very widget, and it comes back as a character code, hence the int.
        EXPECT_EQ(form.dbPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, form.dbPassword),
                  int(u'#'));
    });
}

TEST_F(LoginTest, ADatabaseErrorIsShownAndTheDialogStaysOpen)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    openLogin([&](TFLogin &form) {
        // Renamed only once the dialog is open, so that it is the login's own query that fails.
        module().dbMydac.exec(QStringLiteral("RENAME TABLE tuser TO tuser_hilang"));
        attempt(QStringLiteral("kasir1"), QStringLiteral("Rahasia1"));
        // Renamed back before any check, so that a failed expectation cannot leave the table
        // missing for later tests.
        module().dbMydac.exec(QStringLiteral("RENAME TABLE tuser_hilang TO tuser"));
        EXPECT_TRUE(form.isVisible());
    });
    QList<ui::MessageKind> kinds;
    for (const testsupport::ShownMessage &m : messages()) {
        kinds.append(m.kind);
        // Whatever the error text says, the password key must not appear in it.
        EXPECT_FALSE(m.text.contains(kKey));
    }
    EXPECT_EQ(kinds, QList<ui::MessageKind>{ui::MessageKind::Error});
    EXPECT_FALSE(module().SudahLogin);
    // An attempt that could not be judged is not counted as a wrong password.
    EXPECT_EQ(TFLogin::wrongPasswordCount(), 0);
}

// The database's journal routines write the logged-in user's name, which the
// login puts on the branch session as @UserName; a lost session gets it
// back on reconnecting, a log-out takes it away.
TEST_F(LoginTest, TheUsersNameIsOnTheBranchSessionAfterLoginAndEveryReconnect)
{
    // The apostrophe in the name shows that the value is quoted correctly on its way into the
    // session variable.
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1"), .name = QStringLiteral("Siti O'Neil")});
    ASSERT_EQ(login(QStringLiteral("kasir1"), QStringLiteral("Rahasia1")), QDialog::Accepted);
    db::Connection &branchSession = module().dbMydac;
    // A user variable is visible only in its own session, so it is read over the module's
    // connection and not over branch().
    EXPECT_EQ(testsupport::scalar(branchSession, QStringLiteral("SELECT @UserName")), QStringLiteral("Siti O'Neil"));

    const std::uint64_t before = branchSession.threadId();
    // The KILL comes from the fixture's connection, so the module's connection learns of the loss
    // only when it next talks to the server.
    branch().exec(QStringLiteral("KILL %1").arg(before));
    branchSession.ping();
    // A changed thread id proves that this is a new session. User variables start there as NULL,
    // so the name found below must have been set again.
    ASSERT_NE(branchSession.threadId(), before);
    EXPECT_EQ(testsupport::scalar(branchSession, QStringLiteral("SELECT @UserName")), QStringLiteral("Siti O'Neil"));

    logOut();
    // scalar gives the text <null> for an SQL NULL, so the variable is unset and not merely empty.
    EXPECT_EQ(testsupport::scalar(branchSession, QStringLiteral("SELECT @UserName")), QStringLiteral("<null>"));
}

// The "AutoJurnal" accounts against the chart of the year of the work date
// picked at login: what is missing or unknown is warned about, the login
// goes on.
TEST_F(LoginTest, TheLoginWarnsAboutAutoJurnalAccountsOutsideTheWorkingYearsChart)
{
    addUser({.id = QStringLiteral("kasir1"), .password = QStringLiteral("Rahasia1")});
    // The order counts: the problem lines of the warning are compared as one text, and the case
    // with the other year's chart expects them in this sequence.
    const char *required[] = {"Hpp", "Kas", "PendapatanDiskon", "PersediaanBarang", "PendapatanPenjualan",
                              "PendapatanLain", "BebanBarangRusak", "MasterSupplier", "MasterCustomer"};
    // Builds the expected line for one account. The year is 2025 throughout, because the dialog
    // opens with the fixed today and this test picks no other date.
    auto line = [](const char *sub, int year) {
        return QStringLiteral("Akun AutoJurnal '%1' belum diisi / tidak ada di perkiraan tahun %2").arg(QLatin1String(sub)).arg(year);
    };
    struct Case {
        const char *what;
        // Runs after the complete settings are in place, so a case describes only how it departs
        // from them.
        const char *change; // applied to the complete settings; nullptr: none
        QStringList lines;  // the warning's problem lines; empty: no warning
    };
    QStringList allOf2025;
    for (const char *sub : required)
        allOf2025.append(line(sub, 2025));
    const Case cases[] = {
        {"complete", nullptr, {}},
        {"a row removed", "DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Hpp'", {line("Hpp", 2025)}},
        {"a row emptied", "UPDATE tm_setupall SET NilaiChar = '' WHERE Groups = 'AutoJurnal' AND SubGroups = 'Kas'",
         {line("Kas", 2025)}},
        {"an unknown code", "UPDATE tm_setupall SET NilaiChar = '999999' WHERE Groups = 'AutoJurnal' AND SubGroups = 'MasterCustomer'",
         {line("MasterCustomer", 2025)}},
        {"an added account with an unknown code",
         "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'PPNKeluaran', '888')",
         {line("PPNKeluaran", 2025)}},
        {"an added account left empty falls back",
         "INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'PPNKeluaran', '')", {}},
        {"the chart of another year only", "UPDATE mperkiraan SET Tahun = 2024", allOf2025},
        {"switched off", "DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal' AND SubGroups = 'Hpp';"
                         " INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', 'Aktif', 'N')", {}},
        {"no automatic journal settings at all", "DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal'", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables, so that the change made by one does not reach the
        // next.
        branch().exec(QStringLiteral("DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal'; DELETE FROM mperkiraan"));
        int n = 0;
        for (const char *sub : required) {
            // The running number is padded to four digits, which gives 100001 for the first
            // account and 100009 for the ninth. The unknown codes in the cases, 999999 and 888,
            // therefore match none of them.
            const QString code = QStringLiteral("10%1").arg(++n, 4, 10, QLatin1Char('0'));
            // The chart row and the setting get the same code, which is what makes an account
            // count as known for the year 2025.
            branch().exec(QStringLiteral("INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk) VALUES (2025, '%1', '%2');"
                                         " INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar) VALUES ('AutoJurnal', '%2', '%1')")
                              .arg(code, QLatin1String(sub)));
        }
        if (c.change)
            branch().exec(QString::fromLatin1(c.change));
        logOut();
        // The login has to succeed in each case, whether it warns or not.
        ASSERT_EQ(login(QStringLiteral("kasir1"), QStringLiteral("Rahasia1")), QDialog::Accepted);
        if (c.lines.isEmpty()) {
            EXPECT_EQ(messageTexts(), QStringList());
        } else {
            // Several problems come as one message with a line for each, so exactly one message is
            // expected before front() is read.
            ASSERT_EQ(messages().size(), 1);
            EXPECT_EQ(messages().front().kind, ui::MessageKind::Warning);
            EXPECT_EQ(messageTexts().front(),
                      QStringLiteral("Setting AutoJurnal belum sesuai dengan perkiraan tahun 2025:\n") + c.lines.join(u'\n')
                          + QStringLiteral("\nJurnal otomatis dokumen yang memakai akun tersebut akan ditolak ..!"));
        }
    }
    // SetUp does not clear these two tables. Settings left here would make the logins of other
    // tests show a warning where they expect no message.
    branch().exec(QStringLiteral("DELETE FROM tm_setupall WHERE Groups = 'AutoJurnal'; DELETE FROM mperkiraan"));
}

} // namespace
