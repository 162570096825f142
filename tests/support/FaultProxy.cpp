/*
 * Carries TCP bytes between local clients and one database server, using a single loop thread that
 * works on the listener, the links and their queues. The test's thread asks for a change by
 * altering fields under a mutex, raising a counter and writing a byte to a pipe that wakes the
 * loop, then waits until the loop reports that count as applied. Each turn of the loop takes on
 * the settings, polls, reads arrivals into time-stamped chunks and sends those that are due.
 * LostCommit puts such a proxy in front of an existing connection and breaks the link from its
 * before-commit hook.
 */
#include "support/FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

enum class Mode { Pass, Delay, Drop, Refuse };

struct Chunk {
    // Fixed when the chunk is read, so a later change of the delay does not move it.
    Clock::time_point due;
    std::string bytes;
    size_t sent = 0;
};

// One client's link: its socket, the server's, and what waits to go each way.
struct Link {
    int client = -1;
    int server = -1;
    std::deque<Chunk> toServer;
    std::deque<Chunk> toClient;
};

// The -1 left in both descriptors marks the link as dead for the erase at the end of a turn in
// run(), and makes a second call harmless: no descriptor number is closed twice.
void closeLink(Link &link)
{
    if (link.client >= 0)
        ::close(link.client);
    if (link.server >= 0)
        ::close(link.server);
    link.client = link.server = -1;
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

struct FaultProxy::State {
    db::ConnectionParams server;
    sockaddr_in serverAddress{};
    int port = 0;
    int listener = -1;
    // The loop polls and drains wake[0]; change() and the destructor write to wake[1].
    int wake[2] = {-1, -1};

    // Guards the settings, the two counters and `accepted`, which both threads use. `links` needs
    // no lock because the loop thread alone touches it.
    std::mutex mutex;
    std::condition_variable done;
    Mode mode = Mode::Pass;
    int delayMs = 0;
    bool cutWanted = false;
    bool stop = false;
    // With requested at 3 and applied at 2, one caller still waits in change() for the loop.
    long requested = 0; // changes asked for
    long applied = 0;   // changes the loop has taken on
    int accepted = 0;

    std::vector<Link> links;
    std::thread thread;

    void listen()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Lets the proxy bind its port again after refuse(), even while closed links of that port
        // linger in TIME_WAIT.
        const int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The port is 0 the first time, so the system picks a free one, which is read back below.
        // Later calls bind that same number, and clients keep their parameters.
        sockaddr_in a = loopback(port);
        if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 16) != 0)
            throw std::runtime_error("the fault proxy cannot listen");
        socklen_t length = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length);
        port = ntohs(a.sin_port);
        // A client may give up between poll() and accept(); on a blocking listener that accept()
        // would then stall the whole loop.
        setNonBlocking(listener);
    }

    void accept()
    {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
        // The upstream socket still blocks here, so the outcome is known before a link is
        // recorded. If the server cannot be reached the client is closed too, and the attempt is
        // not counted.
        if (::connect(upstream, reinterpret_cast<const sockaddr *>(&serverAddress), sizeof serverAddress) != 0) {
            ::close(upstream);
            ::close(client);
            return;
        }
        const int on = 1;
        for (int fd : {client, upstream}) {
            setNonBlocking(fd);
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
        links.push_back(Link{client, upstream, {}, {}});
        std::lock_guard lock(mutex);
        ++accepted;
    }

    // Reads what `from` has into `queue`; false when it closed.
    static bool take(int from, std::deque<Chunk> &queue, Clock::time_point due)
    {
        // One read per turn is enough: whatever exceeds the buffer stays in the socket, and the
        // next poll() reports it again.
        char buffer[65536];
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        queue.push_back(Chunk{due, std::string(buffer, size_t(n))});
        return true;
    }

    // Writes the chunks of `queue` that are due to `to`; false when it closed.
    static bool give(int to, std::deque<Chunk> &queue, Clock::time_point now)
    {
        // Only the front is looked at, which keeps the bytes in order. A chunk read after the
        // delay fell from 500 to 0 still waits behind an older one that is not yet due.
        while (!queue.empty() && queue.front().due <= now) {
            Chunk &c = queue.front();
            // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE and end the test
            // program instead of returning an error.
            const ssize_t n = ::send(to, c.bytes.data() + c.sent, c.bytes.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            c.sent += size_t(n);
            // The socket took only part: of 1000 bytes with 600 accepted, sent becomes 600 and the
            // next call offers the remaining 400.
            if (c.sent < c.bytes.size())
                return true;
            queue.pop_front();
        }
        return true;
    }

    void run()
    {
        for (;;) {
            Mode now;
            int delay;
            {
                std::lock_guard lock(mutex);
                if (stop)
                    break;
                now = mode;
                delay = mode == Mode::Delay ? delayMs : 0;
                if (cutWanted) {
                    for (Link &l : links)
                        closeLink(l);
                    links.clear();
                    cutWanted = false;
                }
                // With the listener closed the system itself rejects new connections, while the
                // links already open are served as before.
                if (now == Mode::Refuse && listener >= 0) {
                    ::close(listener);
                    listener = -1;
                } else if (now != Mode::Refuse && listener < 0) {
                    listen();
                }
                // Set after the links and the listener were dealt with, so a caller returning from
                // change() finds the change already in effect.
                applied = requested;
            }
            done.notify_all();

            const Clock::time_point start = Clock::now();
            std::vector<pollfd> fds;
            fds.push_back({wake[0], POLLIN, 0});
            // While dropping, the loop watches the wake pipe alone. Unread bytes stay in the
            // system's socket buffers and queued chunks stay in their deques, so a later pass()
            // still delivers them.
            const bool forwarding = now != Mode::Drop;
            if (forwarding && listener >= 0)
                fds.push_back({listener, POLLIN, 0});
            int timeout = 200;
            const size_t firstLink = fds.size();
            if (forwarding) {
                for (const Link &l : links) {
                    short toClient = POLLIN, toServer = POLLIN;
                    auto wants = [&](const std::deque<Chunk> &q, short &events) {
                        if (q.empty())
                            return;
                        // The cast cuts off fractions: 2.6 ms left becomes 2, and the added 1
                        // makes poll() wait 3, past the due time instead of just short of it.
                        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(q.front().due - start);
                        if (wait.count() <= 0)
                            events |= POLLOUT;
                        else
                            timeout = std::min(timeout, int(wait.count()) + 1);
                    };
                    wants(l.toClient, toClient);
                    wants(l.toServer, toServer);
                    fds.push_back({l.client, toClient, 0});
                    fds.push_back({l.server, toServer, 0});
                }
            }
            ::poll(fds.data(), fds.size(), timeout);
            if (fds[0].revents) {
                char b[64];
                // The read end is non-blocking, so this ends once the pipe is empty. The bytes
                // carry no meaning; the change itself is read from the fields at the top of the
                // loop.
                while (::read(wake[0], b, sizeof b) > 0) {
                }
            }
            if (!forwarding)
                continue;
            if (listener >= 0 && fds.size() > 1 && fds[1].fd == listener && (fds[1].revents & POLLIN))
                accept();
            const Clock::time_point t = Clock::now();
            // With no delay `due` equals `t`, so a chunk read in this turn is also sent in it.
            const Clock::time_point due = t + std::chrono::milliseconds(delay);
            // A link accepted just above has no poll entries yet. With firstLink 2 and two polled
            // links, fds holds 6 entries; the third link would need 6 and 7, so it waits for the
            // next turn.
            for (size_t i = 0; firstLink + 2 * i + 1 < fds.size() && i < links.size(); ++i) {
                Link &l = links[i];
                const pollfd &c = fds[firstLink + 2 * i];
                const pollfd &s = fds[firstLink + 2 * i + 1];
                bool alive = true;
                if (c.revents & (POLLIN | POLLHUP | POLLERR))
                    alive = take(l.client, l.toServer, due) && alive;
                if (s.revents & (POLLIN | POLLHUP | POLLERR))
                    alive = take(l.server, l.toClient, due) && alive;
                // Calling give() on the left of && runs it even when a side has just closed, so
                // bytes that are due still go out before closeLink().
                alive = give(l.server, l.toServer, t) && alive;
                alive = give(l.client, l.toClient, t) && alive;
                if (!alive)
                    closeLink(l);
            }
            // Erased only after the loop, because removing a link earlier would shift the indexes
            // that pair links with poll entries.
            std::erase_if(links, [](const Link &l) { return l.client < 0; });
        }
        for (Link &l : links)
            closeLink(l);
        if (listener >= 0)
            ::close(listener);
    }

    // Asks the loop for a change and waits until it has taken it on.
    template <class Change>
    void change(Change &&apply)
    {
        std::unique_lock lock(mutex);
        apply();
        const long mine = ++requested;
        const char b = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &b, 1);
        // Waiting releases the mutex, which the loop needs to take the change on. The test is >=
        // because one turn may take on several requests at once.
        done.wait(lock, [&] { return applied >= mine; });
    }
};

FaultProxy::FaultProxy(const db::ConnectionParams &server) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.server = server;
    s.serverAddress = loopback(server.port);
    // inet_pton() reads numeric addresses and resolves no names, so "localhost" is translated here
    // and any other host name ends in the exception.
    const QByteArray host = server.host == u"localhost" ? QByteArray("127.0.0.1") : server.host.toLatin1();
    if (::inet_pton(AF_INET, host.constData(), &s.serverAddress.sin_addr) != 1)
        throw std::runtime_error("the fault proxy needs the server's IPv4 address");
    if (::pipe(s.wake) != 0)
        throw std::runtime_error("the fault proxy cannot make its pipe");
    setNonBlocking(s.wake[0]);
    // Done before the thread starts, so the port is known when the constructor returns and a
    // failure to listen reaches the caller as an exception.
    s.listen();
    s.thread = std::thread([&s] { s.run(); });
}

FaultProxy::~FaultProxy()
{
    State &s = *m_state;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
    }
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(s.wake[1], &b, 1);
    // The loop still reads the pipe until it ends, so its descriptors are closed after the join.
    s.thread.join();
    ::close(s.wake[0]);
    ::close(s.wake[1]);
}

int FaultProxy::port() const
{
    return m_state->port;
}

db::ConnectionParams FaultProxy::params() const
{
    db::ConnectionParams p = m_state->server;
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_state->port;
    p.socket.clear();
    return p;
}

void FaultProxy::pass()
{
    m_state->change([s = m_state.get()] { s->mode = Mode::Pass; });
}

void FaultProxy::delay(int ms)
{
    m_state->change([s = m_state.get(), ms] {
        s->mode = Mode::Delay;
        s->delayMs = ms;
    });
}

void FaultProxy::cut()
{
    m_state->change([s = m_state.get()] {
        s->cutWanted = true;
        // A dropping loop accepts nobody, so Drop gives way to Pass for new links to be served.
        // Delay and Refuse stay in force.
        if (s->mode == Mode::Drop)
            s->mode = Mode::Pass;
    });
}

void FaultProxy::drop()
{
    m_state->change([s = m_state.get()] { s->mode = Mode::Drop; });
}

void FaultProxy::refuse()
{
    m_state->change([s = m_state.get()] { s->mode = Mode::Refuse; });
}

int FaultProxy::accepted() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->accepted;
}

LostCommit::LostCommit(db::Connection &connection)
    : m_connection(connection)
    , m_direct(connection.params())
    , m_proxy(connection.params())
{
    m_connection.disconnect();
    m_connection.setParams(m_proxy.params());
    m_connection.setBeforeCommitHook([this] {
        // Disarmed before anything else runs, so one request costs one commit, and a hook call
        // caused by the work below would return at once.
        if (!std::exchange(m_armed, false))
            return;
        if (m_beforeLoss)
            m_beforeLoss();
        // Sent while the link still stands, so the server gets the commit before the cut.
        // Otherwise the link goes before any COMMIT was sent.
        if (m_storedFirst)
            m_connection.exec(m_connection.commitText());
        // Both calls wait for the loop, so when the hook returns the old link is closed and a new
        // one is refused.
        m_proxy.cut();
        m_proxy.refuse();
    });
}

LostCommit::~LostCommit()
{
    // The hook captures `this`, so it must be gone before the object is. The direct parameters go
    // back only after the link through the proxy is given up.
    m_connection.setBeforeCommitHook({});
    m_connection.disconnect();
    m_connection.setParams(m_direct);
}

void LostCommit::atNextCommit(bool storedFirst, std::function<void()> beforeLoss)
{
    // One request is held, not a queue: a second call before the commit replaces the first.
    m_armed = true;
    m_storedFirst = storedFirst;
    m_beforeLoss = std::move(beforeLoss);
}

} // namespace testsupport
