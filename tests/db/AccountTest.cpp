#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

// The program's database account as scripts/db setup creates it, through
// scripts/db-account: the program's own statements run (the one DDL among
// them, the tax-invoice ranges' counter reset, on its table alone), changes
// to what db/ loads (tables, routines, triggers, events, the databases) are
// refused; an account of an older setup with ALL PRIVILEGES comes down to
// the same.
namespace {

using db::Connection;

// A quote and a backslash: the password must reach the server as typed.
const QString kPassword = QStringLiteral("Pw'1\\x");

QString suffix()
{
    return QString::number(QCoreApplication::applicationPid());
}

QString accountName()
{
    return QStringLiteral("t_acct_") + suffix();
}

struct StartingState {
    const char *name;
    bool olderSetup; // ALL PRIVILEGES on the branch, shared and one more database
};

void PrintTo(const StartingState &s, std::ostream *os)
{
    *os << s.name;
}

class AccountTest : public ::testing::TestWithParam<StartingState> {
protected:
    static void SetUpTestSuite()
    {
        branch = testsupport::createBranchDatabase(QStringLiteral("account"));
        shared = testsupport::sharedDatabase();
        extra = testsupport::createScratchDatabase(QStringLiteral("acctextra"));
        // The payroll database of another application, as the demo has it,
        // under a name of this program's: the demo's own is left alone.
        payroll = testsupport::createScratchDatabase(QStringLiteral("acctpayroll"));
        Connection admin(testsupport::serverParams());
        consolidation = testsupport::scalar(
            admin, QStringLiteral("SELECT NamaDatabase FROM `%1`.tb_basisdata WHERE Peran = 'konsolidasi'").arg(branch));
        admin.exec(QStringLiteral("CREATE TABLE `%1`.kept (a INT)").arg(extra));
        admin.exec(QStringLiteral("CREATE TABLE `%1`.tm_karyawan (NIK VARCHAR(20) NOT NULL PRIMARY KEY)").arg(payroll));
    }

    static void TearDownTestSuite()
    {
        Connection admin(testsupport::serverParams());
        dropAccount(admin);
        admin.exec(QStringLiteral("DROP PROCEDURE IF EXISTS `%1`.p_probe_%2").arg(shared, suffix()));
    }

    static void dropAccount(Connection &admin)
    {
        for (const char *host : {"127.0.0.1", "localhost"})
            admin.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(accountName(), QLatin1String(host)));
    }

    // Runs scripts/db-account as the test server's administrator; returns
    // its exit code and puts its output into `output`.
    static int runAccountScript(QString &output)
    {
        const testsupport::ScriptRun run = testsupport::runScript(
            QStringLiteral("db-account"),
            {QStringLiteral("--account"), accountName(), QStringLiteral("--account-host"), QStringLiteral("127.0.0.1"),
             QStringLiteral("--account-host"), QStringLiteral("localhost"), QStringLiteral("--branch"), branch,
             QStringLiteral("--shared"), shared, QStringLiteral("--payroll"), payroll},
            {{QStringLiteral("VELMORA_ACCOUNT_PASSWORD"), kPassword}});
        output = run.output;
        return run.exitCode;
    }

    static db::ConnectionParams accountParams()
    {
        db::ConnectionParams p = testsupport::paramsFor(branch);
        p.host = QStringLiteral("127.0.0.1");
        p.user = accountName();
        p.password = kPassword;
        return p;
    }

    static inline QString branch;
    static inline QString shared; // this program's own
    static inline QString extra;
    static inline QString payroll;
    static inline QString consolidation;
};

struct Probe {
    const char *what;
    const char *sql; // %1 branch, %2 shared, %3 the extra database, %4 this program's id, %5 the consolidation
                     // database, %6 the payroll database
    bool allowed;
};

// In order, on one connection: the temporary table lives across its probes,
// and the database is dropped last should the refusal fail.
const Probe kProbes[] = {
    {"draw a document number", "SELECT BuatNo('Tr_JualR','JR','2024-03-01','JR','07000001')", true},
    {"insert a sale", "INSERT INTO tr_jualr_m (TransRetail, NoJualR, TglJual) VALUES ('JR', '24000001', '2024-03-01')",
     true},
    {"update it", "UPDATE tr_jualr_m SET Nilai = 1500 WHERE TransRetail = 'JR' AND NoJualR = '24000001'", true},
    {"delete it", "DELETE FROM tr_jualr_m WHERE TransRetail = 'JR' AND NoJualR = '24000001'", true},
    {"create a temporary table", "CREATE TEMPORARY TABLE t_kerja (Kode VARCHAR(10))", true},
    {"fill it", "INSERT INTO t_kerja VALUES ('A1')", true},
    {"drop it", "DROP TEMPORARY TABLE t_kerja", true},
    {"clear the average-cost card before a session has its own",
     "DELETE FROM tr_kartuStock", true},
    {"replay an item's average-cost card into the session's card",
     "CALL tr_kartuStock('ITEM-NONE', '2099-01-01', '2099-01-01')", true},
    {"read the session's card", "SELECT COUNT(*) FROM tr_kartuStock", true},
    {"clear the session's card", "DELETE FROM tr_kartuStock", true},
    {"read the shared database", "SELECT COUNT(*) FROM `%2`.tm_cabang", true},
    {"write the shared database", "UPDATE `%2`.tm_cabang SET Cabang = Cabang WHERE FALSE", true},
    {"read a toll receipt's open amount through the view of the shared receipts",
     "SELECT GetSisaBeliMaklon('BM-NONE') Sisa", true},
    {"reset the tax-invoice ranges' counter", "ALTER TABLE tm_faktur AUTO_INCREMENT = 1", true},
    {"read the payroll database", "SELECT COUNT(*) FROM `%6`.tm_karyawan", true},
    {"write the payroll database", "UPDATE `%6`.tm_karyawan SET NIK = NIK WHERE FALSE", false},
    {"read the standard chart of the consolidation database", "SELECT COUNT(*) FROM `%5`.mperkiraan", true},
    {"write the standard chart", "UPDATE `%5`.mperkiraan SET Nama_perk = Nama_perk WHERE FALSE", false},
    {"create a table", "CREATE TABLE t_baru (a INT)", false},
    {"alter a table", "ALTER TABLE tm_barang ADD COLUMN t_probe INT", false},
    {"reset another table's counter", "ALTER TABLE tm_setupall AUTO_INCREMENT = 1", false},
    {"drop the tax-invoice ranges", "DROP TABLE tm_faktur", false},
    {"empty the tax-invoice ranges by truncating", "TRUNCATE TABLE tm_faktur", false},
    {"truncate a table", "TRUNCATE TABLE tm_setupall", false},
    {"drop a table", "DROP TABLE tm_barang", false},
    {"replace BuatNo", "CREATE OR REPLACE FUNCTION BuatNo(a INT) RETURNS VARCHAR(20) RETURN 'X'", false},
    {"create a procedure", "CREATE PROCEDURE p_probe() BEGIN END", false},
    {"create a trigger", "CREATE TRIGGER tr_probe BEFORE INSERT ON tr_jualr_m FOR EACH ROW SET NEW.Nilai = 0", false},
    {"create an event", "CREATE EVENT ev_probe ON SCHEDULE EVERY 1 DAY DO DELETE FROM tr_jualr_m", false},
    {"create a view", "CREATE VIEW v_probe AS SELECT 1", false},
    {"create a procedure in the shared database", "CREATE PROCEDURE `%2`.p_probe_%4() BEGIN END", false},
    {"drop a table of the shared database", "DROP TABLE IF EXISTS `%2`.t_probe_none", false},
    {"drop the extra database", "DROP DATABASE `%3`", false},
    {"drop the branch database", "DROP DATABASE `%1`", false},
};

bool isPrivilegeRefusal(const db::Error &e)
{
    // database, table, routine access denied; a privilege the account lacks
    return e.code() == 1044 || e.code() == 1142 || e.code() == 1370 || e.code() == 1227;
}

TEST_P(AccountTest, RunsTheProgramsStatementsAndNoSchemaChanges)
{
    {
        Connection admin(testsupport::serverParams());
        dropAccount(admin);
        if (GetParam().olderSetup) {
            for (const char *host : {"127.0.0.1", "localhost"}) {
                const QString who = QStringLiteral("'%1'@'%2'").arg(accountName(), QLatin1String(host));
                admin.exec(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'old'").arg(who));
                for (const QString &name : {branch, shared, extra})
                    admin.exec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO %2").arg(name, who));
            }
        }
    }

    QString output;
    ASSERT_EQ(runAccountScript(output), 0) << output.toStdString();

    Connection c(accountParams());
    for (const Probe &probe : kProbes) {
        SCOPED_TRACE(probe.what);
        const QString sql = QString::fromUtf8(probe.sql)
                                .replace(QStringLiteral("%1"), branch)
                                .replace(QStringLiteral("%2"), shared)
                                .replace(QStringLiteral("%3"), extra)
                                .replace(QStringLiteral("%4"), suffix())
                                .replace(QStringLiteral("%5"), consolidation)
                                .replace(QStringLiteral("%6"), payroll);
        if (probe.allowed) {
            EXPECT_NO_THROW(c.exec(sql));
            continue;
        }
        try {
            c.exec(sql);
            ADD_FAILURE() << "allowed: " << sql.toStdString();
        } catch (const db::Error &e) {
            EXPECT_TRUE(isPrivilegeRefusal(e)) << e.code() << " " << e.message().toStdString();
        }
    }

    // A database an older setup gave the account stays usable, narrowed.
    if (GetParam().olderSetup) {
        EXPECT_NO_THROW(c.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`.kept").arg(extra)));
    }
}

INSTANTIATE_TEST_SUITE_P(, AccountTest,
                         ::testing::Values(StartingState{"NewAccount", false},
                                           StartingState{"OlderAllPrivilegesAccount", true}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
