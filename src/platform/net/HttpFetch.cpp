#include "platform/net/HttpFetch.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMutex>

namespace net {

namespace {

using Get = bool (*)(const QUrl *, int, QByteArray *, QString *);

// Where the module may lie: beside the program, then in the build folder
// it was built in (the tests run from folders of their own).
QStringList moduleFiles()
{
    const QString name = QStringLiteral("libvelmora_http.so");
    QStringList files;
    if (QCoreApplication::instance())
        files << QDir(QCoreApplication::applicationDirPath()).filePath(name);
    files << QDir(QStringLiteral(VELMORA_MODULE_DIR)).filePath(name);
    return files;
}

Get load()
{
    // Never unloaded: the call stays valid for the whole run. A failed load
    // is tried again at the next request.
    static QMutex mutex;
    static Get get = nullptr;
    QMutexLocker lock(&mutex);
    if (get)
        return get;
    static QLibrary library;
    QStringList problems;
    for (const QString &file : moduleFiles()) {
        library.setFileName(file);
        if (library.load()) {
            get = reinterpret_cast<Get>(library.resolve("velmora_http_get"));
            if (get)
                return get;
        }
        problems << library.errorString();
    }
    throw Error(QStringLiteral("Modul HTTP tidak dapat dimuat: %1").arg(problems.join(QStringLiteral("; "))));
}

} // namespace

QByteArray fetchText(const QUrl &url, int timeoutMs)
{
    const Get get = load();
    QByteArray body;
    QString error;
    if (!get(&url, timeoutMs, &body, &error))
        throw Error(error);
    return body;
}

} // namespace net
