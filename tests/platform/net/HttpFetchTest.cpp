/*
 * Runs net::fetchText against a small loopback server and checks that a call ends either with the
 * body or with a net::Error that carries a message. The fetch() helper turns both endings into an
 * Outcome, so the tests can compare them as values. The cases go from plain answers through broken
 * ones to servers that refuse or stay silent, and end with a worker thread that is told to stop in
 * the middle of a wait.
 */
#include "platform/net/HttpFetch.h"

#include "support/LoopbackHttp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using testsupport::LoopbackHttp;

namespace {

// What a fetch gave: the body, or the error's message.
struct Outcome {
    // An empty body is still a success, so failure is nullopt and not an empty array.
    std::optional<QByteArray> body;
    QString error;
};

Outcome fetch(const QString &url, int timeoutMs = 5000)
{
    try {
        return {net::fetchText(QUrl(url), timeoutMs), {}};
    } catch (const net::Error &e) {
        return {std::nullopt, e.message()};
    }
}

TEST(HttpFetch, ReturnsTheBodyOrRaisesWithTheClientsMessage)
{
    struct Case {
        const char *name;
        std::function<void(LoopbackHttp &)> serve;
        std::optional<QByteArray> body;
    };
    const Case cases[] = {
        {"a body", [](LoopbackHttp &s) { s.answer(200, "v 1.3.59\r\n"); }, QByteArray("v 1.3.59\r\n")},
        {"an empty body", [](LoopbackHttp &s) { s.answer(200, ""); }, QByteArray()},
        {"not found", [](LoopbackHttp &s) { s.answer(404, "<html>Not Found</html>"); }, std::nullopt},
        {"server error", [](LoopbackHttp &s) { s.answer(500, "oops"); }, std::nullopt},
        {"not HTTP at all", [](LoopbackHttp &s) { s.answerRaw("\x01\x02garbage\r\n\r\n"); }, std::nullopt},
        {"closed without a word", [](LoopbackHttp &s) { s.answerRaw(""); }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps requests() free of the requests of the cases before it.
        LoopbackHttp server;
        c.serve(server);
        const Outcome got = fetch(server.url() + u"/korvath/ver.txt"_s);
        EXPECT_EQ(got.body, c.body) << got.error.toStdString();
        EXPECT_EQ(got.error.isEmpty(), c.body.has_value()) << got.error.toStdString();
        // The client may send again on a connection closed without an answer.
        QStringList requests = server.requests();
        requests.removeDuplicates();
        EXPECT_EQ(requests, QStringList{u"GET /korvath/ver.txt HTTP/1.1"_s});
    }
}

TEST(HttpFetch, FailsWithoutAServer)
{
    for (const QString &url : {LoopbackHttp::refusingUrl(), QString(), u"no-scheme"_s}) {
        SCOPED_TRACE(url.toStdString());
        const Outcome got = fetch(url);
        EXPECT_FALSE(got.body.has_value());
        EXPECT_FALSE(got.error.isEmpty());
    }
}

TEST(HttpFetch, AServerThatNeverAnswersEndsAtTheTimeOut)
{
    LoopbackHttp server;
    server.stayQuiet();
    const Outcome got = fetch(server.url(), 50);
    EXPECT_FALSE(got.body.has_value());
    EXPECT_FALSE(got.error.isEmpty());
    // The one request shows that the call was waiting for an answer when it ended, and had not
    // failed to connect.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpFetch, AWorkerTheProgramStopsGivesUpAtOnce)
{
    // The program closing stops its worker: the wait ends though the
    // server never answers and the time-out is far away.
    LoopbackHttp server;
    server.stayQuiet();
    Outcome got;
    // The worker writes got and this thread reads it only after wait() has returned, so the two
    // need no lock.
    std::unique_ptr<QThread> worker(QThread::create([&] { got = fetch(server.url(), 600000); }));
    worker->start();
    const QDeadlineTimer cap(10000); // only against a hang
    while (server.requests().isEmpty() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Stopping the worker before its request has arrived would test a fetch that is not yet
    // waiting, so the loop above comes first.
    const qsizetype seen = server.requests().size();
    worker->quit();
    // If the fetch did not notice quit(), this would block for its whole time-out of 600000 ms,
    // ten minutes.
    worker->wait();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(got.body.has_value());
    EXPECT_FALSE(got.error.isEmpty());
}

} // namespace
