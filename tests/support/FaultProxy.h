#pragma once

// A TCP proxy on the loopback interface between a test's connections and
// the test server, which misbehaves on request the way a branch's network
// does: it passes the bytes on, delays them, cuts every link (both sides
// closed), drops them silently (nothing forwarded, the sockets stay open, as
// behind a firewall that lost its state), or refuses new connections. It
// runs in a thread of its own, so a test's statement can wait on it.
//
//   testsupport::FaultProxy proxy(testsupport::paramsFor(database));
//   db::Connection c(proxy.params());
//   c.connect();
//   proxy.drop();           // the next statement's answer never comes

#include "platform/db/Connection.h"

#include <memory>

namespace testsupport {

class FaultProxy {
public:
    // Listens on a free port of 127.0.0.1 and forwards to the server of
    // `server` (host and port; its socket path is not used).
    explicit FaultProxy(const db::ConnectionParams &server);
    ~FaultProxy();
    FaultProxy(const FaultProxy &) = delete;
    FaultProxy &operator=(const FaultProxy &) = delete;

    int port() const;
    // `server` reached through the proxy: its host and port, no socket.
    db::ConnectionParams params() const;

    // Forwards everything at once (the start).
    void pass();
    // Forwards every chunk `ms` milliseconds after it arrived.
    void delay(int ms);
    // Closes both sides of every link open now; new ones are forwarded.
    void cut();
    // Forwards nothing more, and leaves every socket open; new connections
    // are taken by the system but never answered.
    void drop();
    // New connections are refused; the links open now go on.
    void refuse();

    // How many links the proxy has taken so far.
    int accepted() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace testsupport
