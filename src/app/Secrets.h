#pragma once

// Settings that must not stand in configuration.ini: the hosted database
// account, the password keys and the update server. They live in one file
// readable only by its owner (mode 0600), written by `scripts/db setup`.

#include <QString>

namespace app {

struct Secrets {
    QString HostedServer1;
    QString HostedServer2;
    int HostedPort = 3307;
    QString HostedUser;
    QString HostedPassword;
    // The account backup and restore log in with: only in an
    // administrator's file (empty: velmora_maint, its password asked for).
    QString MaintenanceUser;
    QString MaintenancePassword;
    QString UserPasswordKey;
    QString ApprovalPasswordKey;
    QString UpdateServer;
    // The path looked at when loadSecrets found no file there; empty when
    // the values came from a file (or were filled in by hand).
    QString missingFile;
};

// Where the file is: $VELMORA_SECRETS, else $XDG_CONFIG_HOME/velmora/secrets.ini,
// else ~/.config/velmora/secrets.ini.
QString secretsPath();

// Reads the file (section [Velmora], keys as the field names, compared
// ignoring case). A missing file gives empty values and its path in
// `missingFile`: the data module reports it before it connects. Throws
// std::runtime_error when the file can be read by others than its owner.
Secrets loadSecrets(const QString &path);

} // namespace app
