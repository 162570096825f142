/*
 * Opens the CUPS library at run time and gathers the functions printing needs into one table,
 * which callers reach through cups(). The first call fills the table under a mutex; a library or
 * symbol that cannot be found throws instead, so callers get a complete table or none.
 */
#include "platform/print/Cups.h"

#include "platform/print/RawJob.h"

#include <QLibrary>
#include <QMutex>

#include <optional>

namespace print {

namespace {

// Call is deduced from the table's member, so the pointer gets the type declared in cups.h.
// Nothing checks that the name fits that member: the two must be kept in step by hand.
template <typename Call>
void resolve(QLibrary &library, Call &call, const char *name)
{
    call = reinterpret_cast<Call>(library.resolve(name));
    if (!call)
        throw Error(QStringLiteral("The print system's library lacks %1: %2")
                        .arg(QString::fromLatin1(name), library.errorString()));
}

CupsCalls load()
{
    // Never unloaded: the calls stay valid for the whole run.
    static QLibrary library(QStringLiteral("cups"), 2);
    if (!library.isLoaded() && !library.load())
        throw Error(QStringLiteral("The print system's library (CUPS) cannot be loaded: %1")
                        .arg(library.errorString()));
    CupsCalls calls{};
    resolve(library, calls.lastErrorString, "cupsLastErrorString");
    resolve(library, calls.server, "cupsServer");
    resolve(library, calls.port, "ippPort");
    resolve(library, calls.encryption, "cupsEncryption");
    resolve(library, calls.connect, "httpConnect2");
    resolve(library, calls.close, "httpClose");
    resolve(library, calls.getNamedDest, "cupsGetNamedDest");
    resolve(library, calls.freeDests, "cupsFreeDests");
    resolve(library, calls.createJob, "cupsCreateJob");
    resolve(library, calls.startDocument, "cupsStartDocument");
    resolve(library, calls.writeRequestData, "cupsWriteRequestData");
    resolve(library, calls.finishDocument, "cupsFinishDocument");
    resolve(library, calls.cancelJob, "cupsCancelJob2");
    return calls;
}

} // namespace

const CupsCalls &cups()
{
    static QMutex mutex;
    static std::optional<CupsCalls> calls;
    // Held during the load too, so two first jobs cannot both fill the table.
    QMutexLocker lock(&mutex);
    // A failed load is tried again at the next job: the library may have
    // been installed meanwhile.
    if (!calls)
        calls = load();
    return *calls;
}

} // namespace print
