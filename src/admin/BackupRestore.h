#pragma once

// Backup and restore of a branch database with the server's own client
// programs, `mariadb-dump` and `mariadb`: each runs with an argument list
// (no shell), and the password reaches it in a temporary option file that
// only its owner can read, never on the command line.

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

// The account a backup or restore logs in with: the server, port (or
// socket) and database of the branch connection in use, and the
// maintenance account of the secrets file; without one, the connection's
// own account.
db::ConnectionParams maintenanceAccount(const db::ConnectionParams &branch, const app::Secrets &secrets);

// The client program `name`: in `repairFolder` when it lies there, else on
// the PATH. Throws BackupError when it is found nowhere.
QString findClientTool(const QString &name, const QString &repairFolder);

// What a run of a client program was handed: the program and its arguments
// (the option file's path among them, never the password).
struct ToolRun {
    QString program;
    QStringList arguments;
};

// Writes the database of `account` with its routines, events and triggers
// into `file`. Throws BackupError with the tool's message when it fails.
ToolRun backupDatabase(const db::ConnectionParams &account, const QString &file, const QString &repairFolder);

// The script a backup file holds: zlib-compressed files are decompressed,
// others are taken as they are. Throws BackupError when it cannot be read.
QByteArray readBackupFile(const QString &file);

// The script without its DEFINER clauses, so that routines, triggers, events
// and views belong to the account that restores them. Lines stay where they
// were.
QByteArray withoutDefiners(const QByteArray &script);

// Runs `script` (DEFINER clauses dropped) in the database of `account`.
// `progress` gets the percentage of the script handed over so far. A
// failing statement stops the restore (the statements before it stay done)
// and throws BackupError with the client's message, which names the line.
ToolRun restoreDatabase(const db::ConnectionParams &account, const QByteArray &script, const QString &repairFolder,
                        const std::function<void(int percent)> &progress = {});

} // namespace admin
