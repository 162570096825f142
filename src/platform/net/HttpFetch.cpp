#include "platform/net/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace net {

QByteArray fetchText(const QUrl &url, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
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
        throw Error(QStringLiteral("Permintaan ke %1 dibatalkan").arg(url.toDisplayString()));
    }
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
    return reply->readAll();
}

} // namespace net
