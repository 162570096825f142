#include "platform/db/ClientLibrary.h"

#include "platform/db/Error.h"

namespace db {

ClientLibrary loadClientLibrary()
{
    // Never unloaded: the calls stay valid for the whole run.
    static QLibrary library(QStringLiteral("mariadb"), 3);
    const auto fail = [](const QString &message) { throw Error(Error::NotConnected, message); };
    const QString what = QStringLiteral("klien database (libmariadb)");
    ClientLibrary calls;
    VELMORA_CLIENT_CALLS(VELMORA_LATE_RESOLVE)
    return calls;
}

} // namespace db
