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

#include <functional>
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

// A connection of the program (the data module's branch connection) that
// reaches its server through a FaultProxy from now on, and whose COMMIT can
// lose its answer as a branch's network loses it: the link goes at the
// COMMIT, after the server stored the transaction or before it got the
// COMMIT, and the server stays out of reach (new links refused), so that
// the connection cannot look up the commit's mark and the outcome is
// unknown, until pass(). The connection goes back to the server directly
// when this ends.
class LostCommit {
public:
    explicit LostCommit(db::Connection &connection);
    ~LostCommit();
    LostCommit(const LostCommit &) = delete;
    LostCommit &operator=(const LostCommit &) = delete;

    // The next COMMIT loses its answer; `beforeLoss` runs on the connection
    // first, inside the transaction (to read what the save wrote).
    void atNextCommit(bool storedFirst, std::function<void()> beforeLoss = {});
    // The link is back.
    void pass() { m_proxy.pass(); }

private:
    db::Connection &m_connection;
    db::ConnectionParams m_direct;
    FaultProxy m_proxy;
    bool m_armed = false;
    bool m_storedFirst = false;
    std::function<void()> m_beforeLoss;
};

} // namespace testsupport
