#include "platform/db/ClientLibrary.h"

#include "platform/db/Error.h"

#include <QLibrary>

namespace db {

namespace {

ClientLibrary load()
{
    // Never unloaded: the calls stay valid for the whole run.
    static QLibrary library(QStringLiteral("mariadb"), 3);
    if (!library.isLoaded() && !library.load())
        throw Error(Error::NotConnected, QStringLiteral("Pustaka klien database (libmariadb) tidak dapat dimuat: %1").arg(library.errorString()));
    ClientLibrary calls;
#define VELMORA_CLIENT_RESOLVE(name)                                                                           \
    calls.name = reinterpret_cast<decltype(calls.name)>(library.resolve(#name));                               \
    if (!calls.name)                                                                                            \
        throw Error(Error::NotConnected, QStringLiteral("Pustaka klien database (libmariadb) tidak memiliki %1").arg(QLatin1StringView(#name)));
    VELMORA_CLIENT_CALLS(VELMORA_CLIENT_RESOLVE)
#undef VELMORA_CLIENT_RESOLVE
    return calls;
}

} // namespace

const ClientLibrary &clientLibrary()
{
    // A load that throws leaves the static unset, and the next call tries again.
    static const ClientLibrary calls = load();
    return calls;
}

} // namespace db
