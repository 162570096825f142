// The HTTP client itself, built as a module of its own (velmora_http) that
// HttpFetch.cpp loads on the first request. Qt Network, and with it the
// proxy and Kerberos libraries, stays out of the program's start-up: the
// program asks a web server for one thing (the version check), seldom and
// well after its first window.
//
// The module's one entry point speaks plain types across the boundary: the
// body or the client's message comes back, no exception leaves the module.

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <memory>

extern "C" Q_DECL_EXPORT bool velmora_http_get(const QUrl *url, int timeoutMs, QByteArray *body, QString *error)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(*url);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop also ends when the thread is asked to quit: the program is
    // closing and nobody waits for the answer any more.
    if (!reply->isFinished()) {
        reply->abort();
        *error = QStringLiteral("Permintaan ke %1 dibatalkan").arg(url->toDisplayString());
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        *error = reply->errorString();
        return false;
    }
    *body = reply->readAll();
    return true;
}
