/*
 * Locates the per-user file of database accounts, password keys and update server, then reads it
 * into one struct. A missing file comes back as a result with its path noted, while loose
 * permissions or a failed load throw, so a caller has to handle both outcomes.
 */
#include "app/Secrets.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace app {

QString secretsPath()
{
    const QString explicitPath = qEnvironmentVariable("VELMORA_SECRETS");
    // An empty variable counts as unset and falls through to the config folder. A path given here
    // is returned as it stands, whether or not the file exists.
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/velmora/secrets.ini");
}

Secrets loadSecrets(const QString &path)
{
    Secrets s;
    const QFileInfo info(path);
    if (!info.exists()) {
        s.missingFile = path;
        return s;
    }
    const QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther;
    // One shared bit is enough: mode 0640 sets ReadGroup and throws, 0600 passes. The test comes
    // before the load, so no value is taken from a refused file.
    if (info.permissions() & open)
        throw std::runtime_error("The file " + path.toStdString()
                                 + " holds passwords but others can read it; make it readable only by its owner "
                                   "(chmod 600).");
    ini::IniFile file;
    if (!file.load(path))
        throw std::runtime_error("The file " + path.toStdString() + " cannot be read.");
    const QString section = QStringLiteral("Velmora");
    s.HostedServer1 = file.readString(section, QStringLiteral("HostedServer1"), QString());
    s.HostedServer2 = file.readString(section, QStringLiteral("HostedServer2"), QString());
    // The fallback repeats the struct's initial 3307; the two have to change together.
    s.HostedPort = file.readInteger(section, QStringLiteral("HostedPort"), 3307);
    s.HostedUser = file.readString(section, QStringLiteral("HostedUser"), QString());
    s.HostedPassword = file.readString(section, QStringLiteral("HostedPassword"), QString());
    s.MaintenanceUser = file.readString(section, QStringLiteral("MaintenanceUser"), QString());
    s.MaintenancePassword = file.readString(section, QStringLiteral("MaintenancePassword"), QString());
    s.UserPasswordKey = file.readString(section, QStringLiteral("UserPasswordKey"), QString());
    s.ApprovalPasswordKey = file.readString(section, QStringLiteral("ApprovalPasswordKey"), QString());
    s.UpdateServer = file.readString(section, QStringLiteral("UpdateServer"), QString());
    return s;
}

} // namespace app
