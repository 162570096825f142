#pragma once

// Backup and restore of a branch database with the server's own client
// programs, `mariadb-dump` and `mariadb`: each runs with an argument list
// (no shell), and the password reaches it in a temporary option file that
// only its owner can read, never on the command line.
//
// A restore is whole: the file must be a complete dump of a branch (only
// the statements such a dump holds, the dump program's closing line, the
// tables and routines a branch has, and what the backup's completion record
// says each table held); it is loaded into a database beside the branch
// (<branch>_pulih), and only when all of it is in does it take the branch's place: the tables in one
// RENAME, the routines, triggers, events and views created again, owned by
// the definer account. Anything that fails on the way puts the
// branch back as it was.

#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {
struct Secrets;
}

namespace admin {

class BackupError : public platform::Error {
public:
    using platform::Error::Error;
};

// A restore that did not go through; the message says how the branch was
// left.
class RestoreError : public BackupError {
public:
    enum class Outcome {
        Refused,    // the file is no complete dump: nothing was touched
        Cancelled,  // the user stopped it before the swap: nothing was touched
        RolledBack, // it failed: the branch is as it was
        Broken,     // it failed and the branch could not be put back (the message says where its tables are)
    };
    RestoreError(Outcome outcome, const QString &message) : BackupError(message), m_outcome(outcome) {}
    Outcome outcome() const { return m_outcome; }

private:
    Outcome m_outcome;
};

// The accounts a backup or restore logs in with, on the server, port (or
// socket) and database of the branch connection in use: the maintenance
// account of the secrets file (velmora_maint when it names none), and the
// load and objects accounts named after it ("_pulih", "_objek" added), all
// with its password (empty when the file holds none: the form asks).
db::ConnectionParams maintenanceAccount(const db::ConnectionParams &branch, const app::Secrets &secrets);
db::ConnectionParams loadAccount(const db::ConnectionParams &maintenance);
db::ConnectionParams objectsAccount(const db::ConnectionParams &maintenance);

// The account that owns the branch's routines, triggers, events and views;
// nobody logs in as it.
inline constexpr char kDefinerClause[] = "DEFINER=`velmora_definer`@`%`";

// The client program `name`: in `repairFolder` when it lies there, else on
// the PATH. Throws BackupError when it is found nowhere.
QString findClientTool(const QString &name, const QString &repairFolder);

// What a run of a client program was handed: the program and its arguments
// (the option file's path among them, never the password).
struct ToolRun {
    QString program;
    QStringList arguments;
};

// Writes the database of `account` (the objects account: a dump holds
// triggers and events only for an account that may create them) with its
// routines, events and triggers into `file`, then its completion record: the database and its company,
// and each table's row count and checksum, taken while the tables are held
// against writes for the dump. The file appears only when all of it is
// written. Throws BackupError with the tool's message when it fails.
ToolRun backupDatabase(const db::ConnectionParams &account, const QString &file, const QString &repairFolder);

// A line of a dump without its DEFINER clauses, so that the routine,
// trigger, event or view it creates belongs to the account that runs it;
// with `definer`, each clause names that one instead.
QByteArray withoutDefiners(const QByteArray &line, const QByteArray &definer = {});

// The accounts a restore works with: the load account runs the file's
// tables and rows into the scratch database, the only one it has rights on;
// the maintenance account checks the loaded copy and swaps the tables in;
// the objects account drops the branch's routines, triggers, events and
// views and creates the backup's, owned by the definer account.
struct RestoreAccounts {
    db::ConnectionParams maintenance;
    db::ConnectionParams load;
    db::ConnectionParams objects;
};

// Restores `file` (a dump as backupDatabase writes it, plain or zlib/gzip
// compressed, read as a stream) into the database of `accounts`. The file
// is read whole first and refused unless every statement is one such a
// dump holds; the loaded copy must hold what its completion record says
// before it takes the branch's place. `ask` answers the questions a file
// raises before anything is touched (a backup of another branch or
// company, a backup from before the record); without it they are answered
// no. `progress` gets the percentage of the file loaded so far and answers
// whether to go on; false before the swap cancels. Throws RestoreError.
void restoreDatabase(const RestoreAccounts &accounts, const QString &file, const QString &repairFolder,
                     const std::function<bool(int percent)> &progress = {},
                     const std::function<bool(const QString &question)> &ask = {});

// The two databases a restore of `branch` works in beside it.
QString restoreScratchDatabase(const QString &branch);
QString restoreOldDatabase(const QString &branch);

} // namespace admin
