#pragma once

// A small HTTP client for what the program asks of a web server: one GET,
// its body back. It runs its own event loop, so it belongs in a worker
// thread (the version check) or anywhere a short wait is acceptable.
//
//   const QByteArray body = net::fetchText(QUrl(u"http://updates.example/ver.txt"_s), 10000);

#include "platform/Error.h"

#include <QByteArray>
#include <QUrl>

namespace net {

// A request that brought no body: the client's message (refused, unknown
// host, an HTTP error status, no answer in time).
class Error : public platform::Error {
public:
    using platform::Error::Error;
};

// GET `url` and return the body. Throws net::Error when the request fails,
// when the server answers with an error status, when nothing arrives for
// `timeoutMs` milliseconds, and when the calling thread is told to quit
// (QThread::quit) while it waits.
QByteArray fetchText(const QUrl &url, int timeoutMs);

} // namespace net
