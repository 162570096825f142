/*
 * Asks the update server for its published version and compares it with the program's own. run()
 * does the fetch in the worker thread and queues the reply to report(), which runs in the thread
 * the object belongs to, because dialogs may only be shown there. The version, server and folder
 * texts are constant, so both threads read them without a lock; timeoutMs is read by the worker
 * and must be set before start().
 */
#include "app/UpdateThread.h"

#include "app/Dmodul.h"
#include "platform/net/HttpFetch.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QMetaObject>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

QList<int> versionParts(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(u"v "_s);
    QList<int> parts;
    for (const QString &part : plain.split(u'.')) {
        // The character test refuses signs and blanks that toInt would accept. toInt then reuses
        // the flag, so a number too large for an int also makes the text no version.
        bool digits = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        const int value = digits ? part.toInt(&digits) : 0;
        if (!digits)
            return {};
        parts << value;
    }
    return parts;
}

int compareVersions(const QList<int> &a, const QList<int> &b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Parts are compared as numbers, so 1.3.9 is older than 1.3.10, and 1.3 equals 1.3.0.
        const int x = a.value(i, 0);
        const int y = b.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

TUpdateThread::TUpdateThread(QString version, QString server, QString folder, QObject *parent)
    : QThread(parent)
    , m_version(std::move(version))
    , m_server(std::move(server))
    , m_folder(std::move(folder))
{
}

TUpdateThread::~TUpdateThread()
{
    quit(); // ends the request's wait
    // The thread must have ended before the object goes: run() reads its members, and destroying a
    // running QThread aborts the program.
    wait();
}

void TUpdateThread::run()
{
    QMetaObject::invokeMethod(this, [] { TDmodul::Log(u"Getting update information"_s); }, Qt::QueuedConnection);
    QString server = m_server.trimmed();
    // path() begins with a slash, so those at the end of the configured server are removed to
    // avoid a double one.
    while (server.endsWith(u'/'))
        server.chop(1);
    QString reply;
    try {
        reply = QString::fromUtf8(net::fetchText(QUrl(server + path()), timeoutMs));
    } catch (const net::Error &) {
        // An unreachable server counts as an empty reply.
    }
    QMetaObject::invokeMethod(this, [this, reply] { report(reply); }, Qt::QueuedConnection);
}

// Each outcome ends in checked(), including a failed fetch and a reply that is no version. A
// program newer than the published version says nothing and leaves ver.txt alone.
void TUpdateThread::report(const QString &reply)
{
    const QString published = reply.trimmed();
    if (published.isEmpty()) {
        ui::Dialogs::warning(u"Gagal cek update!"_s, u"Peringatan"_s);
        emit checked();
        return;
    }
    const QList<int> remote = versionParts(published);
    const QList<int> local = versionParts(m_version);
    if (remote.isEmpty() || local.isEmpty()) {
        emit checked(); // not a version: nothing to say
        return;
    }
    const int order = compareVersions(local, remote);
    if (order < 0) {
        ui::Dialogs::information(u"Peringatan, aplikasi belum update!\nVersi terbaru : "_s + published
                                     + u"\n\nSupaya update, mohon tutup dulu programnya, terus buka lagi ya."_s,
                                 u"Information"_s);
        if (closeForUpdate)
            closeForUpdate();
    } else if (order == 0) {
        // ver.txt holds the version that last reported itself: a new one
        // says once that it arrived.
        QFile file(m_folder + u"/ver.txt"_s);
        // Stays empty when ver.txt is missing or cannot be read, so the notice is shown then too.
        QString seen;
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            seen = QString::fromUtf8(file.readAll()).trimmed();
            file.close();
        }
        if (seen != m_version)
            ui::Dialogs::information(u"Ada pembaharuan aplikasi! versi sekarang : "_s + published, u"Information"_s);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            file.write((m_version + u'\n').toUtf8()); // a read-only folder: nothing is remembered
    }
    emit checked();
}

} // namespace app
