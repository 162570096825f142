/*
 * Brings up the program's data side: configuration.ini and the secrets decide where the two
 * connections go, then company data is read into the main window's fields. DataModuleCreate works
 * in a fixed order, settings, connection parameters, statements, and an exception leaves the
 * finished steps in place. The module writes through the MainFields reference it was given, while
 * Log and mainFields() go through the global FUtama. The start-up statements share QryUmum, so
 * each result is copied out before the next statement replaces it.
 */
#include "app/Dmodul.h"

#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace app {

MainFields *FUtama = nullptr;

MainFields &mainFields()
{
    // One object serves every call made without a main window, so a value written through the
    // returned reference is still there at the next call.
    static MainFields none;
    return FUtama ? *FUtama : none;
}
TDmodul *Dmodul = nullptr;

namespace {

const QString kSection = QStringLiteral("KONFIGURASI");

// A function-local static is built at first use, so the name can be set or read even while other
// globals are still being initialised.
QString &sharedDatabaseSetting()
{
    static QString name = u"dbmutasicabang"_s;
    return name;
}

// The keys of configuration.ini kept in the main window's fields, in the
// order they are read: default when the file lacks the key, and the value
// when there is no file at all.
struct SettingKey {
    // A file without "autojurnal" gives "N", but no file at all gives "Y"; "KodeGD" gives "GD" and
    // an empty text in the same two cases.
    const char *key;
    const char *missing;
    const char *noFile;
    // A pointer to member lets one loop fill all these fields; a new setting needs only a row in
    // the table below and a QString field in MainFields.
    QString MainFields::*field;
};

const SettingKey kSettings[] = {
    {"KodeGD", "GD", "", &MainFields::KodeGD},
    {"koneksiinternet", "Y", "", &MainFields::koneksiinternet},
    {"LapBeliExportField", "", "", &MainFields::LapBeliExportField},
    {"Pajak", "N", "", &MainFields::Pajak},
    {"AdmPeny", "adm", "", &MainFields::AdmPeny},
    {"PeringatanStock", "Y", "", &MainFields::PeringatanStock},
    {"LapStockMinim", "Y", "", &MainFields::LapStockMinim},
    {"NilaiPeny", "300000000", "", &MainFields::NilaiPeny},
    {"HargaPeny", "30", "", &MainFields::HargaPeny},
    {"printer", "lpt1", "", &MainFields::printer},
    {"autojurnal", "N", "Y", &MainFields::autojurnal},
    {"ModeCetakInvoice", "DotMatrik", "DotMatrik", &MainFields::ModeCetakInvoice},
    {"ModeBarcode", "N", "N", &MainFields::ModeBarcode},
    {"DiskonPersen", "N", "N", &MainFields::DiskonPersen},
    {"HiddenGdMbarang", "N", "N", &MainFields::HiddenGdMbarang},
    {"HiddenPersenMbarang", "N", "N", &MainFields::HiddenPersenMbarang},
    {"StrukSwalayan", "N", "N", &MainFields::StrukSwalayan},
    {"RubahHargaRetail", "N", "N", &MainFields::RubahHargaRetail},
    {"RawPrinter", "N", "", &MainFields::RawPrinter},
    {"StrukCetakDiskon", "Y", "Y", &MainFields::StrukCetakDiskon},
    {"ClosingModeCetak", "N", "N", &MainFields::ClosingModeCetak},
    {"HiddenHrgBeli", "N", "N", &MainFields::HiddenHrgBeli},
    {"ShowJenisPenjualan", "N", "N", &MainFields::ShowJenisPenjualan},
    {"AutojurnalSwalayan", "N", "N", &MainFields::AutojurnalSwalayan},
    {"JualStockMinus", "N", "N", &MainFields::JualStockMinus},
    {"InvoiceBesar", "Y", "", &MainFields::InvoiceBesar},
};

// Spaces around the number are accepted, so " 3307 " gives 3307; an empty text or "33x" throws. In
// DataModuleCreate that throw comes before either connection receives its parameters.
int toInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw db::Error(db::Error::Usage, QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

// The shared database's name is copied here, so a later setDefaultSharedDatabase() does not reach
// this object. Both queries are tied to dbMydac, which is declared before them and therefore built
// first and destroyed last. `main` is kept by reference and must outlive the module.
TDmodul::TDmodul(MainFields &main, Secrets secrets)
    : sharedDatabase(defaultSharedDatabase())
    , QryUmum(dbMydac)
    , qryLog(dbMydac)
    , m_main(main)
    , m_secrets(std::move(secrets))
{
    // A save whose answer to COMMIT is lost is looked up by its mark; the
    // shared database keeps a table of marks of its own.
    dbMydac.setCommitMark(commitMarkTable());
    dbServer.setCommitMark(commitMarkTable());
}

TDmodul::~TDmodul()
{
    // Destroying a module that is not the current one leaves the global pointer alone.
    if (Dmodul == this)
        Dmodul = nullptr;
}

void TDmodul::setDefaultSharedDatabase(const QString &name)
{
    sharedDatabaseSetting() = name;
}

QString TDmodul::defaultSharedDatabase()
{
    return sharedDatabaseSetting();
}

QString TDmodul::sharedTable(const QString &table) const
{
    // A copy, because replace() changes the string in place. A backtick inside the name is doubled
    // to stay part of it: a`b with table t gives `a``b`.t. The table name is appended as it is,
    // without quotes.
    QString name = sharedDatabase;
    return u'`' + name.replace(u'`', u"``"_s) + u"`."_s + table;
}

void TDmodul::Log(const QString &text)
{
    if (FUtama && FUtama->ModeLog == u"Ya")
        ui::Dialogs::message(text);
}

void TDmodul::LockUser()
{
    UserId.clear();
    UserName.clear();
    try {
        // The database session holds the user's name too, so it is emptied along with the fields;
        // a failure here must not keep the remaining fields from being cleared.
        dbMydac.setSessionVariable(QStringLiteral("UserName"), QString());
    } catch (const db::Error &) {
        // a lost session: the next one starts without the name anyway
    }
    Password.clear();
    HakAkses.clear();
    SuperUser.clear();
    SudahLogin = false;
}

void TDmodul::DataModuleCreate()
{
    ini::IniFile file;
    const bool haveFile = file.load(m_main.PathAplikasi + QStringLiteral("/configuration.ini"));
    db::ConnectionParams branch;
    branch.charset = QStringLiteral("utf8");

    if (haveFile) {
        Proxy = file.readString(kSection, QStringLiteral("Proxy"), QStringLiteral("N"));
        DevMode = file.readString(kSection, QStringLiteral("DevMode"), QStringLiteral("N"));
        host = file.readString(kSection, QStringLiteral("host"), QStringLiteral("localhost"));
        m_main.host = host;
        Port = file.readInteger(kSection, QStringLiteral("Port"), 3307);
        m_main.database = file.readString(kSection, QStringLiteral("database"), QStringLiteral("retail"));
        for (const SettingKey &k : kSettings)
            m_main.*k.field = file.readString(kSection, QString::fromLatin1(k.key), QString::fromLatin1(k.missing));
        branch.database = m_main.database;
        branch.host = host;
        branch.user = file.readString(kSection, QStringLiteral("login"), QStringLiteral("root"));
        branch.password = file.readString(kSection, QStringLiteral("password"), QString());
        branch.port = toInteger(file.readString(kSection, QStringLiteral("port"), QStringLiteral("3307")));
    } else {
        // With DevMode empty the override further down is not taken, so a PC without the file goes
        // to a hosted server.
        Proxy.clear();
        DevMode.clear();
        host.clear();
        Port = 0;
        m_main.host = QStringLiteral("localhost");
        m_main.database = QStringLiteral("retail");
        for (const SettingKey &k : kSettings)
            m_main.*k.field = QString::fromLatin1(k.noFile);
        branch.database = QStringLiteral("retail");
        branch.host = QStringLiteral("localhost");
        branch.user = QStringLiteral("root");
        branch.port = 3307;
    }
    m_main.Proxy = Proxy;
    m_main.DevMode = DevMode;

    // The hosted account always replaces the file's server, port and login;
    // a developer PC (DevMode "Y") keeps the login but goes to its own server.
    branch.host = isOn(Proxy) ? m_secrets.HostedServer1 : m_secrets.HostedServer2;
    branch.port = m_secrets.HostedPort;
    branch.user = m_secrets.HostedUser;
    branch.password = m_secrets.HostedPassword;
    // Must follow the hosted assignments, which would otherwise overwrite it. With DevMode on,
    // host and port come from the file while user and password stay the hosted ones.
    if (isOn(DevMode)) {
        branch.host = host;
        branch.port = Port;
    }
    dbMydac.disconnect();
    dbMydac.setParams(branch);

    // Copying the branch parameters carries over the login and character set. Host and port are
    // then set again, so the shared database is reached on HostedServer1 even when DevMode or
    // Proxy sent the branch elsewhere.
    db::ConnectionParams shared = branch;
    shared.host = m_secrets.HostedServer1;
    shared.port = m_secrets.HostedPort;
    shared.database = sharedDatabase;
    dbServer.setParams(shared);

    // Without the secrets file there is no account to connect with: the
    // client's own complaint would name a socket, not the file.
    if (!m_secrets.missingFile.isEmpty())
        throw db::Error(db::Error::NotConnected,
                        QStringLiteral("File rahasia %1 tidak ada, koneksi ke database tidak bisa dibuat ..!")
                            .arg(m_secrets.missingFile));

    if (haveFile) {
        QryUmum.open(QStringLiteral("select NmNeraca from mKonfigurasi where idKonfigurasi=1"));
        const QString name = QryUmum.field(QStringLiteral("NmNeraca")).asString();
        // The name is already copied and the query closed before the callback runs, so a callback
        // that borrows QryUmum disturbs nothing here.
        QryUmum.close();
        if (companyNameLoaded)
            companyNameLoaded(name);
    }

    try {
        dbMydac.connect();
    } catch (const db::Error &) {
        // Silent here: the next statement reports the connection's trouble.
    }
    // Comes after the connection attempt, so that the session variable is cleared on the
    // connection the program goes on with.
    LockUser();

    QryUmum.open(QStringLiteral("Select produk_id from tm_produk where jns_produk='TAB1'"));
    m_main.ProdukTabungan = QryUmum.field(QStringLiteral("produk_id")).asString();

    LoadCompanyRow();

    QryUmum.open(QStringLiteral("Select * from mKonfigurasi where idKonfigurasi=1"));
    m_main.PanjangKodePerk = int(QryUmum.field(QStringLiteral("PanjangKodePerk")).asInteger());
    m_main.PanjangSubKodePerk = int(QryUmum.field(QStringLiteral("PanjangSubKodePerk")).asInteger());
    QryUmum.close();
}

// An empty table skips the assignments and keeps the earlier values, but the query is closed
// either way. Rows are not filtered: the fields come from the one the query stands on after
// opening.
void TDmodul::LoadCompanyRow(CompanyFields fields)
{
    QryUmum.open(QStringLiteral("Select * from mkonfigurasi"));
    if (!QryUmum.isEmpty()) {
        if (fields == CompanyFields::All) {
            m_main.NamaPerusahaan = QryUmum.field(QStringLiteral("NmNeraca")).asString();
            m_main.TeleponPerusahaan = QryUmum.field(QStringLiteral("Telepon")).asString();
        }
        m_main.AlamatPerusahaan = QryUmum.field(QStringLiteral("AlamatKantor")).asString();
        m_main.KotaPerusahaan = QryUmum.field(QStringLiteral("KotaTdTgn")).asString();
    }
    QryUmum.close();
}

} // namespace app
