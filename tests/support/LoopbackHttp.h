#pragma once

// A web server on the loopback interface for tests of what fetches over
// HTTP: it answers every request with the bytes it was given, or with
// nothing (the connection stays open, silent). Serves from the test's own
// thread, so the test must let events run while the request waits (a fetch
// on this thread does; a worker thread's fetch needs a QSignalSpy::wait).

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

class LoopbackHttp {
public:
    LoopbackHttp()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // "http://127.0.0.1:port"
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // The whole answer as sent, status line included.
    void answerRaw(const QByteArray &bytes) { m_answer = bytes; m_silent = false; }
    // A complete HTTP answer with this status and body.
    void answer(int status, const QByteArray &body)
    {
        answerRaw("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    // Accepts and reads the request, never answers.
    void stayQuiet() { m_silent = true; }

    // The request lines received ("GET /path HTTP/1.1"), one per request.
    const QStringList &requests() const { return m_requests; }

    // A loopback URL that refuses connections: a port just freed.
    static QString refusingUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &received = m_pending[socket];
        received += socket->readAll();
        if (!received.contains("\r\n\r\n"))
            return;
        m_requests << QString::fromLatin1(received.left(received.indexOf("\r\n")));
        m_pending.remove(socket);
        if (m_silent)
            return;
        socket->write(m_answer);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_answer;
    bool m_silent = false;
    QStringList m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace testsupport
