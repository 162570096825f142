#pragma once

// The data module: the two database connections, the shared query that many
// forms borrow, and the session of the logged-in user. Created once when the
// main window is first shown.

#include "app/MainFields.h"
#include "app/Secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QString>

#include <functional>

namespace app {

class TDmodul {
public:
    // `main` receives the settings of configuration.ini and the company data.
    TDmodul(MainFields &main, Secrets secrets);
    TDmodul(const TDmodul &) = delete;
    TDmodul &operator=(const TDmodul &) = delete;
    ~TDmodul();

    // The creation sequence: reads "<PathAplikasi>/configuration.ini" into
    // the fields, configures and opens the branch connection, loads the
    // company data. Throws db::Error at the first failing statement, or
    // before the first one when the secrets file was missing (the error names
    // the path looked at); what was done up to then stays (the caller shows
    // the error and goes on).
    void DataModuleCreate();

    // Clears the session (not IPAddress).
    void LockUser();

    // The main window's company fields from the company row (the table's
    // only row): all of them at start-up; after the row is saved its address
    // and town only, the name and the telephone following at the next start.
    // Nothing changes while the table has no row.
    enum class CompanyFields { All, AddressAndTown };
    void LoadCompanyRow(CompanyFields fields = CompanyFields::All);

    // Shows a start-up trace message when the program runs with "-log".
    // Works before the data module exists.
    static void Log(const QString &text);

    // Told the company name of the company row as soon as it is read, so
    // that the main window can set its caption and branding.
    std::function<void(const QString &)> companyNameLoaded;

    // The group's shared database: the name the shared connection opens and
    // statements of the branch connection reach its tables by. Taken from
    // setDefaultSharedDatabase() when the data module is created
    // ("dbmutasicabang" unless changed; each test program uses its own).
    QString sharedDatabase;
    // A table of the shared database for a statement: `name`.table.
    QString sharedTable(const QString &table) const;
    static void setDefaultSharedDatabase(const QString &name);
    // The branch's table of commit marks (db::Connection::setCommitMark),
    // which the branch connection writes.
    static QString commitMarkTable() { return QStringLiteral("tb_tandasimpan"); }
    static QString defaultSharedDatabase();

    MainFields &main() { return m_main; }
    const Secrets &secrets() const { return m_secrets; }

    db::Connection dbMydac;  // the branch connection
    db::Connection dbServer; // the shared database, opened on demand
    db::Query QryUmum;       // the shared query: whoever uses it replaces its statement
    db::Query qryLog;        // the audit-log query

    // Session.
    QString UserId;
    QString UserName;
    QString Password; // the user's password as decrypted at login
    QString HakAkses;
    QString SuperUser;
    bool SudahLogin = false;
    QString IPAddress;

    // Settings-file values kept here.
    QString DevMode;
    QString Proxy;
    QString host;
    int Port = 0;

private:
    MainFields &m_main;
    Secrets m_secrets;
};

// The main window's public fields and the data module, as every form reads
// them. The program points them at its main window and data module; tests
// point them at objects of their own.
extern MainFields *FUtama;
extern TDmodul *Dmodul;

// The main window's fields, or a set of empty ones where no main window is
// (a form opened by a test that set none).
MainFields &mainFields();

} // namespace app
