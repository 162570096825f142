/*
 * Checks how the data module turns a settings file and a secrets object into database connections,
 * and what its creation leaves in the main fields. Most tests write configuration.ini into a
 * temporary folder, build a TDmodul over fields that point there, call DataModuleCreate and
 * compare the results with rows seeded once for the suite. The audit test also publishes its
 * module through a global pointer, because the logging functions take no module argument. The last
 * test needs no database and covers loading the secrets file alone.
 */
#include "app/Dmodul.h"
#include "app/Secrets.h"
#include "app/Umum.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using app::MainFields;
using app::TDmodul;

namespace {

// The database is shared by the suite, while the folder and the fields are new for each test, as
// gtest builds a fresh fixture every time. Settings therefore cannot leak between tests, but
// changed rows can.
class DmodulTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = testsupport::createBranchDatabase(QStringLiteral("dmodul"));
        db::Connection c(testsupport::paramsFor(database));
        // The creation test compares these values one by one, for example the code lengths 3 and 5
        // and the product T01, so a change here must be made there too.
        c.exec(QStringLiteral(
            "INSERT INTO mKonfigurasi (idKonfigurasi, NmNeraca, AlamatKantor, KotaTdTgn, Telepon, PanjangKodePerk, "
            "PanjangSubKodePerk) VALUES (1, 'PT Maju Jaya', 'Jl. Merdeka 5', 'Semarang', '024-123', 3, 5);"
            "INSERT INTO tm_produk (produk_id, jns_produk) VALUES ('T01', 'TAB1')"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The module looks for configuration.ini in this folder, so the path must be set before
        // DataModuleCreate runs.
        fields.PathAplikasi = folder.path();
        app::FUtama = &fields;
    }

    // The hosted account points at the test server; DevMode files name it too.
    app::Secrets secrets(const QString &server2 = {}) const
    {
        const db::ConnectionParams p = testsupport::serverParams();
        app::Secrets s;
        // The .invalid domain is reserved and never resolves, so a creation that connects cannot
        // have used server 1.
        s.HostedServer1 = QStringLiteral("hosted-one.invalid");
        s.HostedServer2 = server2.isEmpty() ? p.host : server2;
        s.HostedPort = p.port;
        s.HostedUser = p.user;
        s.HostedPassword = p.password;
        return s;
    }

    void writeSettings(const QString &body)
    {
        // The file is closed, and so flushed, when f goes out of scope, before the caller creates
        // the module. Opening it write-only also truncates any earlier settings, which lets a test
        // write twice.
        QFile f(folder.path() + QStringLiteral("/configuration.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
    }

    static inline QString database;
    QTemporaryDir folder;
    MainFields fields;
};

TEST_F(DmodulTest, SettingsDefaultsDependOnWhetherTheFileExists)
{
    struct Case {
        const char *file; // nullptr: no settings file at all
        const char *KodeGD;
        const char *autojurnal;
        const char *printer;
    };
    // No file and a file without the keys give different defaults: autojurnal is Y in the first
    // case and N in the second. The third case shows that section and key names ignore case, that
    // blanks around the equals sign are dropped and that quotes are stripped, so "G2" is read as
    // G2.
    const Case cases[] = {
        {nullptr, "", "Y", ""},
        {"[KONFIGURASI]\ndatabase=%1\n", "GD", "N", "lpt1"},
        {"[konfigurasi]\nDATABASE = %1\nkodegd = \"G2\"\nAutoJurnal=Y\nprinter=/tmp/struk.txt\n", "G2", "Y",
         "/tmp/struk.txt"},
    };
    for (const Case &c : cases) {
        QFile::remove(folder.path() + QStringLiteral("/configuration.ini"));
        if (c.file)
            writeSettings(QString::fromLatin1(c.file).arg(database));
        // New fields for each case, so that a value read in one round cannot satisfy the next.
        MainFields main;
        main.PathAplikasi = folder.path();
        TDmodul dm(main, secrets());
        // The expectations below hold even when the connection fails, because the settings reach
        // the main fields before it is tried.
        try {
            dm.DataModuleCreate();
        } catch (const db::Error &) {
            // Without a file the branch database is "retail" of the test server; not ours.
        }
        EXPECT_EQ(main.KodeGD, QString::fromLatin1(c.KodeGD)) << (c.file ? c.file : "no file");
        EXPECT_EQ(main.autojurnal, QString::fromLatin1(c.autojurnal)) << (c.file ? c.file : "no file");
        EXPECT_EQ(main.printer, QString::fromLatin1(c.printer)) << (c.file ? c.file : "no file");
    }
}

TEST_F(DmodulTest, CreationLoadsTheCompanyOverTheHostedAccount)
{
    // Host, login, password and port are deliberately unusable. Without DevMode they must be
    // ignored, or the creation would fail.
    writeSettings(QStringLiteral("[KONFIGURASI]\ndatabase=%1\nhost=ignored.invalid\nlogin=nobody\npassword=x\n"
                                 "port=1\n").arg(database));
    TDmodul dm(fields, secrets());
    QString caption;
    dm.companyNameLoaded = [&caption](const QString &name) { caption = name; };
    // Set before the creation to show that the creation clears it, whereas the address given next
    // must survive.
    dm.UserId = QStringLiteral("someone");
    dm.IPAddress = QStringLiteral("10.0.0.7");
    dm.DataModuleCreate();
    EXPECT_TRUE(dm.dbMydac.isConnected());
    EXPECT_EQ(dm.dbMydac.params().user, testsupport::serverParams().user); // the file's login is replaced
    EXPECT_EQ(caption, QStringLiteral("PT Maju Jaya"));
    EXPECT_EQ(fields.NamaPerusahaan, QStringLiteral("PT Maju Jaya"));
    EXPECT_EQ(fields.KotaPerusahaan, QStringLiteral("Semarang"));
    EXPECT_EQ(fields.PanjangKodePerk, 3);
    EXPECT_EQ(fields.PanjangSubKodePerk, 5);
    EXPECT_EQ(fields.ProdukTabungan, QStringLiteral("T01"));
    EXPECT_TRUE(dm.UserId.isEmpty()); // the session starts empty
    // A second lock in a row must be harmless and leave the address as it was.
    dm.LockUser();
    dm.LockUser();
    EXPECT_EQ(dm.IPAddress, QStringLiteral("10.0.0.7"));
}

// The shared database is a setting: the shared connection opens it and
// statements name it as a quoted identifier, taken from the default in force
// when the data module is created.
TEST_F(DmodulTest, TheSharedDatabaseIsASettingStatementsQuote)
{
    writeSettings(QStringLiteral("[KONFIGURASI]\ndatabase=%1\n").arg(database));
    // The default is shared by the whole process, so it is put back at the end for the tests that
    // run later.
    const QString previous = TDmodul::defaultSharedDatabase();
    struct Case {
        const char *name;
        const char *table;
    };
    // A backtick inside a name is doubled within the quotes, so nama`aneh becomes `nama``aneh`.
    const Case cases[] = {
        {"dbmutasicabang", "`dbmutasicabang`.tm_cabang"},
        {"t_shared_42", "`t_shared_42`.tm_cabang"},
        {"nama`aneh", "`nama``aneh`.tm_cabang"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This has to precede the module's creation, which takes over the default in force at that
        // moment.
        TDmodul::setDefaultSharedDatabase(QString::fromLatin1(c.name));
        TDmodul dm(fields, secrets());
        dm.DataModuleCreate();
        EXPECT_EQ(dm.sharedTable(QStringLiteral("tm_cabang")), QString::fromLatin1(c.table));
        EXPECT_EQ(dm.dbServer.params().database, QString::fromLatin1(c.name));
    }
    TDmodul::setDefaultSharedDatabase(previous);
}

TEST_F(DmodulTest, DevModeGoesToTheFilesServerWithTheHostedLogin)
{
    const db::ConnectionParams p = testsupport::serverParams();
    // Lower-case "y" is off: the hosted server (unreachable here) is used.
    writeSettings(QStringLiteral("[KONFIGURASI]\nDevMode=y\nProxy=Y\ndatabase=%1\n").arg(database));
    {
        TDmodul dm(fields, secrets());
        EXPECT_THROW(dm.DataModuleCreate(), db::Error);
        EXPECT_EQ(dm.dbMydac.params().host, QStringLiteral("hosted-one.invalid")); // Proxy "Y": server 1
    }
    writeSettings(QStringLiteral("[KONFIGURASI]\nDevMode=Y\nhost=%1\nPort=%2\ndatabase=%3\n")
                      .arg(p.host)
                      .arg(p.port)
                      .arg(database));
    // Both hosted names are now unresolvable, so a successful creation proves that the host came
    // from the file.
    TDmodul dm(fields, secrets(QStringLiteral("hosted-two.invalid")));
    dm.DataModuleCreate();
    EXPECT_EQ(dm.dbMydac.params().host, p.host);
    EXPECT_EQ(dm.dbMydac.params().port, p.port);
    EXPECT_EQ(fields.NamaPerusahaan, QStringLiteral("PT Maju Jaya"));
}

TEST_F(DmodulTest, ANonNumericPortEndsTheCreation)
{
    // DevMode is off and the hosted server is reachable, so the bad port alone ends the creation,
    // although the file's port would not be used.
    writeSettings(QStringLiteral("[KONFIGURASI]\ndatabase=%1\nport=abc\n").arg(database));
    TDmodul dm(fields, secrets());
    EXPECT_THROW(dm.DataModuleCreate(), db::Error);
    EXPECT_EQ(dm.Port, 3307); // the integer key falls back to its default
}

TEST_F(DmodulTest, AuditRowsAndSharedQuery)
{
    writeSettings(QStringLiteral("[KONFIGURASI]\ndatabase=%1\n").arg(database));
    TDmodul dm(fields, secrets());
    dm.DataModuleCreate();
    // The logging functions and ExecSQL reach the connection and the session's user through this
    // pointer.
    app::Dmodul = &dm;
    // Must follow DataModuleCreate, which empties UserId.
    dm.UserId = QStringLiteral("kasir1");
    dm.IPAddress = QStringLiteral("192.168.1.20");
    app::WriteUserLog(QStringLiteral("Transaksi Simpan (NoJual='24000001')"));
    // The second argument is stored as the user in place of the session's UserId, as the second
    // row below shows.
    app::WriteUserLog2(QStringLiteral("Login"), QStringLiteral("Budi - kasir1"));
    app::ExecSQL(QStringLiteral("UPDATE mKonfigurasi SET Telepon = '024-999' WHERE idKonfigurasi = 1"));
    // Descending order puts "Transaksi ..." before "Login", which fixes the row each check reads.
    // The count covers the whole table, so another test leaving rows in userlog would break it.
    db::Query q(dm.dbMydac, QStringLiteral("SELECT * FROM userlog ORDER BY log DESC"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("log")).asString(), QStringLiteral("Transaksi Simpan (NoJual='24000001')"));
    EXPECT_EQ(q.field(QStringLiteral("user")).asString(), QStringLiteral("kasir1"));
    EXPECT_EQ(q.field(QStringLiteral("userip")).asString(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(q.field(QStringLiteral("userhost")).asString(), QStringLiteral("localhost"));
    EXPECT_TRUE(q.field(QStringLiteral("tgllog")).asDate().isValid());
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("user")).asString(), QStringLiteral("Budi - kasir1"));
    // Cleared while dm still exists, since the global would otherwise point at a destroyed local.
    app::Dmodul = nullptr;
}

TEST_F(DmodulTest, AMissingSecretsFileIsNamedBeforeAnyConnection)
{
    writeSettings(QStringLiteral("[KONFIGURASI]\ndatabase=%1\n").arg(database));
    const QString path = folder.path() + QStringLiteral("/nowhere/secrets.ini");
    // A missing file does not throw here. The path is kept in the result, and the creation reports
    // it later.
    const app::Secrets missing = app::loadSecrets(path);
    EXPECT_EQ(missing.missingFile, path);
    TDmodul dm(fields, missing);
    QString caption;
    dm.companyNameLoaded = [&caption](const QString &name) { caption = name; };
    try {
        dm.DataModuleCreate();
        ADD_FAILURE() << "the creation went on without an account";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("File rahasia %1 tidak ada, koneksi ke database tidak bisa dibuat ..!")
                                   .arg(path));
    }
    EXPECT_FALSE(dm.dbMydac.isConnected());
    EXPECT_TRUE(caption.isEmpty());
    EXPECT_EQ(fields.database, database) << "the settings file is read all the same";
}

TEST(Secrets, FileReadableByOthersIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/secrets.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The password holds a semicolon and an equals sign: only the first equals sign splits the
    // line, and the semicolon starts no comment. One key is in lower case to show that case is
    // ignored.
    f.write("[Velmora]\nHostedUser=velmora\nhostedpassword=Rahasia;123=\nUserPasswordKey=ABCDEFGHIJ\nHostedPort=3308\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const app::Secrets s = app::loadSecrets(path);
    EXPECT_EQ(s.HostedUser, QStringLiteral("velmora"));
    EXPECT_EQ(s.HostedPassword, QStringLiteral("Rahasia;123="));
    EXPECT_EQ(s.UserPasswordKey, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(s.HostedPort, 3308);
    EXPECT_TRUE(s.missingFile.isEmpty());

    // Only the read bit for others is added, so the same content that loaded above is now refused
    // because of its permissions.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_THROW(app::loadSecrets(path), std::runtime_error);
    EXPECT_TRUE(app::loadSecrets(dir.path() + QStringLiteral("/missing.ini")).HostedUser.isEmpty());
}

} // namespace
