#pragma once

// A C library loaded the first time one of its calls is needed rather than
// with the program, so that it (and what it brings: TLS, crypto) costs
// nothing before the main window's first paint. Its calls are held in a
// table whose members carry the library's own names and types:
//
//   #define MY_CALLS(X) X(zip_open) X(zip_fclose)
//   struct ZipCalls { MY_CALLS(VELMORA_LATE_MEMBER) };
//
//   ZipCalls load()            // called once, from a function-local static
//   {
//       static QLibrary library(QStringLiteral("zip"), 4);  // never unloaded
//       const auto fail = [](const QString &m) { throw MyError(m); };
//       const QString what = QStringLiteral("libzip");
//       ZipCalls calls;
//       MY_CALLS(VELMORA_LATE_RESOLVE)
//       return calls;
//   }

#include <QLibrary>
#include <QString>

namespace platform {

// The address of `name` in `library`, which is loaded here unless it is.
// `fail` receives the message for the user and throws; the next use tries
// again.
template <typename Fail>
QFunctionPointer lateCall(QLibrary &library, const char *name, const QString &what, const Fail &fail)
{
    if (!library.isLoaded() && !library.load())
        fail(QStringLiteral("Pustaka %1 tidak dapat dimuat: %2").arg(what, library.errorString()));
    const QFunctionPointer call = library.resolve(name);
    if (!call)
        fail(QStringLiteral("Pustaka %1 tidak memiliki %2").arg(what, QLatin1StringView(name)));
    return call;
}

} // namespace platform

#define VELMORA_LATE_MEMBER(name) decltype(&::name) name = nullptr;
#define VELMORA_LATE_RESOLVE(name)                                                                                  \
    calls.name = reinterpret_cast<decltype(calls.name)>(::platform::lateCall(library, #name, what, fail));
