#include "platform/db/Connection.h"

#include "platform/db/ClientLibrary.h"
#include "platform/db/Currency.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/SessionCharset.h"
#include "platform/net/HostAddress.h"

#include <QDebug>
#include <QUuid>

#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <atomic>
#include <mutex>

namespace db {

namespace {

constexpr int kNoSuchTable = 1146;
constexpr int kAccessDenied = 1045;

// The session's mode (kSessionSqlMode) whatever the server's global mode is.
const QByteArray kSessionSetup = QByteArrayLiteral("SET SESSION sql_mode='") + kSessionSqlMode + "'";

QString manualEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0: out += QStringLiteral("\\0"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\'': out += QStringLiteral("\\'"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case 0x1a: out += QStringLiteral("\\Z"); break;
        default: out += c;
        }
    }
    return out;
}

bool needsEscape(QChar c)
{
    switch (c.unicode()) {
    case 0:
    case '\n':
    case '\r':
    case '\\':
    case '\'':
    case '"':
    case 0x1a:
        return true;
    default:
        return false;
    }
}

QByteArray variableStatement(const QString &name, const QString &value)
{
    const QString text = value.isEmpty() ? QStringLiteral("NULL") : u'\'' + manualEscape(value) + u'\'';
    return (QStringLiteral("SET @") + name + u'=' + text).toUtf8();
}

bool isVariableName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64 || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

// A double as QString::number(value, 'g', 15) writes it, the form the
// statements have always carried ("NULL" when it is not finite). Qt finds
// the 15 digits by a slow general method; a value whose shortest exact
// digits number 15 or fewer has those digits as its 15-digit rounding, so
// they are written here in Qt's decimal form (exponents -4 to 14). Every
// other value is left to Qt.
void appendNumber(QString &out, double value)
{
    if (!std::isfinite(value)) {
        out += QLatin1String("NULL");
        return;
    }
    if (value == 0) {
        out += u'0'; // Qt writes -0 without its sign too
        return;
    }
    // A whole number below 10^15 is its own digits (most prices and quantities).
    char text[32]; // "-d.dddddddddddddddde-308" at most
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const char *const end = std::to_chars(text, text + sizeof text, qint64(value)).ptr;
        out += QLatin1String(text, end - text);
        return;
    }
    const char *const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[20];
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.' && count < int(sizeof digits))
            digits[count++] = *p;
    }
    int exponent = 0;
    if (p + 1 < end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    if (count > 15 || exponent < -4 || exponent >= 15) {
        out += QString::number(value, 'g', 15);
        return;
    }
    const int point = exponent + 1; // digits before the decimal point
    if (negative)
        out += u'-';
    if (point <= 0) {
        out += QLatin1String("0.");
        for (int i = point; i < 0; ++i)
            out += u'0';
        out += QLatin1String(digits, count);
    } else if (point >= count) {
        out += QLatin1String(digits, count);
        for (int i = count; i < point; ++i)
            out += u'0';
    } else {
        out += QLatin1String(digits, point);
        out += u'.';
        out += QLatin1String(digits + point, count - point);
    }
}

std::mutex answerWaitMutex;
AnswerWait answerWait;
std::atomic<std::uint64_t> processTrips{0};
WaitProgress waitProgress;

// A thread's stretch of waiting for the server: waits that follow one
// another within kPauseMs make one (the thread did little between them).
constexpr int kProgressAfterMs = 500;
constexpr int kProgressEveryMs = 250;
constexpr int kPauseMs = 100;
thread_local std::chrono::steady_clock::time_point waitingSince;
thread_local std::chrono::steady_clock::time_point lastAnswer;

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// A statement's words read from its start, any case, white space between.
struct StatementWords {
    QStringView text;
    qsizetype at = 0;

    // The next word is `word` (a whole word unless `symbol`): it is read.
    bool take(QStringView word, bool symbol = false)
    {
        while (at < text.size() && text[at].isSpace())
            ++at;
        if (!text.sliced(at).startsWith(word, Qt::CaseInsensitive))
            return false;
        const qsizetype end = at + word.size();
        if (!symbol && end < text.size() && isWordCharacter(text[end]))
            return false;
        at = end;
        return true;
    }
};

bool containsWord(QStringView text, QStringView word)
{
    for (qsizetype i = text.indexOf(word, 0, Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(word, i + 1, Qt::CaseInsensitive)) {
        const qsizetype end = i + word.size();
        if ((i == 0 || !isWordCharacter(text[i - 1])) && (end == text.size() || !isWordCharacter(text[end])))
            return true;
    }
    return false;
}

// A statement text that opens a transaction and does not commit it: lost
// before its answer, nothing of it stays. "START TRANSACTION", "BEGIN" or
// "SET [SESSION] AUTOCOMMIT = 0" first, and no COMMIT in it. Read word by
// word: every save posts one ("Set autocommit=0"), and two patterns matched
// cost more than the rest of posting it.
bool opensTransactionOnly(const QString &sql)
{
    const auto opens = [&sql] {
        StatementWords words{sql};
        if (words.take(u"begin"))
            return true;
        if (words.take(u"start"))
            return words.take(u"transaction");
        if (!words.take(u"set"))
            return false;
        words.take(u"session");
        return words.take(u"autocommit") && words.take(u"=", true) && words.take(u"0", true);
    };
    return opens() && !containsWord(sql, u"commit");
}

// The statement after a batch's posted statements: its result set tells
// where their answers end and the caller's begin.
const QString kPostedMark = QStringLiteral("SELECT 1 AS velmora_posted");

bool isPostedMark(MYSQL_RES *result)
{
    if (clientLibrary().mysql_num_fields(result) != 1)
        return false;
    const MYSQL_FIELD *f = clientLibrary().mysql_fetch_field_direct(result, 0);
    return f && qstrcmp(f->name, "velmora_posted") == 0;
}

// The statements of a text in the order the server answers them, one entry
// each: true for a CALL (its routine's result sets come before its own
// answer), false for any other (one answer). Quotes and comments are read
// as the server reads them; empty statements are not counted.
std::vector<bool> answeredStatements(const QString &sql)
{
    std::vector<bool> out;
    const qsizetype n = sql.size();
    qsizetype begin = 0;
    const auto finish = [&](qsizetype end) {
        const QStringView s = QStringView(sql).mid(begin, end - begin).trimmed();
        if (!s.isEmpty())
            out.push_back(s.startsWith(u"call", Qt::CaseInsensitive) && (s.size() == 4 || !s[4].isLetterOrNumber()));
        begin = end + 1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            for (++i; i < n; ++i) {
                if (sql[i] == u'\\' && c != u'`')
                    ++i;
                else if (sql[i] == c && !(i + 1 < n && sql[i + 1] == c))
                    break;
                else if (sql[i] == c)
                    ++i;
            }
        } else if (c == u'#' || (c == u'-' && i + 2 < n && sql[i + 1] == u'-' && sql[i + 2].isSpace())) {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 1;
        } else if (c == u';') {
            finish(i);
        }
    }
    finish(n);
    return out;
}

// Probes of an idle TCP session: a link that died under a long statement is
// found within about a minute, and unacknowledged data gives up after as
// long, instead of the system's two hours.
void keepProbing(my_socket fd)
{
    const int on = 1, idle = 30, interval = 10, count = 3;
    const unsigned int unacknowledgedMs = 60000;
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0)
        return; // not a TCP socket
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledgedMs, sizeof unacknowledgedMs);
}

short pollEvents(int status)
{
    short events = 0;
    if (status & MYSQL_WAIT_READ)
        events |= POLLIN;
    if (status & MYSQL_WAIT_WRITE)
        events |= POLLOUT;
    if (status & MYSQL_WAIT_EXCEPT)
        events |= POLLPRI;
    return events;
}

// A save's statement texts and result sets come and go by tens or hundreds
// of kilobytes. By default the allocator hands the free top of its heap back
// to the system whenever it passes 128 KiB, and the next save maps it again
// (a system call, then a page fault per page); the process keeps up to this
// much free instead. Blocks up to the mapped size still come from the heap,
// as the allocator's own adjustment (which setting the threshold stops)
// would have let them.
void keepFreedMemory()
{
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
        return true;
    }();
    (void)kept;
}

// What of `status` the socket is ready for within `ms` (0: not yet).
int readyWithin(my_socket fd, int status, int ms)
{
    pollfd p{fd, pollEvents(status), 0};
    int n;
    do {
        n = ::poll(&p, 1, ms);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return 0;
    int ready = 0;
    if (p.revents & (POLLIN | POLLHUP | POLLERR))
        ready |= MYSQL_WAIT_READ;
    if (p.revents & (POLLOUT | POLLHUP | POLLERR))
        ready |= MYSQL_WAIT_WRITE;
    if (p.revents & POLLPRI)
        ready |= MYSQL_WAIT_EXCEPT;
    // Anything else (an invalid socket) is left to the library to find.
    return ready ? ready : status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT);
}

} // namespace

std::uint64_t Connection::processRoundTrips()
{
    return processTrips.load(std::memory_order_relaxed);
}

void Connection::countRoundTrip(int n)
{
    m_roundTrips += std::uint64_t(n);
    processTrips.fetch_add(std::uint64_t(n), std::memory_order_relaxed);
}

WaitProgress Connection::setWaitProgress(WaitProgress progress)
{
    std::lock_guard lock(answerWaitMutex);
    std::swap(waitProgress, progress);
    return progress;
}

AnswerWait Connection::setAnswerWait(AnswerWait wait)
{
    std::lock_guard lock(answerWaitMutex);
    std::swap(answerWait, wait);
    return wait;
}

QByteArray sessionCharset(const ConnectionParams &params)
{
    const QString n = params.charset.trimmed().toLower();
    if (n.isEmpty() || n == u"utf8" || n == u"utf8mb3")
        return "utf8mb4";
    return n.toLatin1();
}

Connection::Connection() = default;

Connection::Connection(ConnectionParams params) : m_params(std::move(params)) {}

Connection::~Connection()
{
    close();
}

void Connection::setParams(const ConnectionParams &params)
{
    m_params = params;
}

void Connection::connect()
{
    if (m_mysql)
        return;
    m_transactionLost = false;
    open();
}

void Connection::disconnect()
{
    m_transactionLost = false;
    m_posted.clear();
    m_postedOpener = false;
    close();
}

void Connection::open()
{
    keepFreedMemory();
    m_readOnly.reset(); // a new session may be on a server promoted meanwhile
    MYSQL *m = clientLibrary().mysql_init(nullptr);
    if (!m)
        throw Error(Error::NotConnected, QStringLiteral("Tidak cukup memori untuk koneksi database"));
    const unsigned int timeout = unsigned(std::max(1, m_params.connectTimeoutSeconds));
    clientLibrary().mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // The calls that still block (the handshake, the goodbye) wait no longer
    // than a connect; every statement waits through waitForServer, on the
    // library's non-blocking interface.
    clientLibrary().mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &timeout);
    clientLibrary().mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    clientLibrary().mysql_optionsv(m, MYSQL_OPT_NONBLOCK, 0);
    const QByteArray charset = sessionCharset(m_params);
    clientLibrary().mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, charset.constData());
    clientLibrary().mysql_optionsv(m, MYSQL_INIT_COMMAND, kSessionSetup.constData());
    std::vector<QByteArray> variables;
    variables.reserve(m_sessionVariables.size());
    for (const auto &[name, value] : m_sessionVariables) {
        variables.push_back(variableStatement(name, value));
        clientLibrary().mysql_optionsv(m, MYSQL_INIT_COMMAND, variables.back().constData());
    }

    const QByteArray host = m_params.host.toUtf8();
    const QByteArray user = m_params.user.toUtf8();
    const QByteArray password = m_params.password.toUtf8();
    const QByteArray database = m_params.database.toUtf8();
    const QByteArray socket = m_params.socket.toUtf8();
    const unsigned long flags = CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS;
    // The connect, the login, and each setup statement.
    countRoundTrip(2 + 1 + int(variables.size()));
    if (!clientLibrary().mysql_real_connect(m, socket.isEmpty() ? host.constData() : "localhost", user.constData(),
                            password.constData(), database.isEmpty() ? nullptr : database.constData(),
                            unsigned(m_params.port), socket.isEmpty() ? nullptr : socket.constData(), flags)) {
        const int code = int(clientLibrary().mysql_errno(m));
        // The client's own errors (2000-2999) are the link's; a refused
        // login names the account; the server's others (an unknown
        // database) are told as it words them.
        const QString sqlState = QString::fromLatin1(clientLibrary().mysql_sqlstate(m));
        Error e = code >= 2000 && code < 3000
                      ? Error::connectFailed(code,
                                             socket.isEmpty() ? QStringLiteral("di %1:%2").arg(m_params.host).arg(m_params.port)
                                                              : QStringLiteral("di komputer ini"),
                                             sqlState)
                  : code == kAccessDenied ? Error::loginRefused(code, m_params.user, sqlState)
                                          : Error(code, QString::fromUtf8(clientLibrary().mysql_error(m)), sqlState);
        clientLibrary().mysql_close(m);
        throw e;
    }
    m_mysql = m;
    m_noAnswer = false;
    keepProbing(clientLibrary().mysql_get_socket(m));
    noteStatus();
}

void Connection::setSessionVariable(const QString &name, const QString &value)
{
    if (!isVariableName(name))
        throw Error(Error::NotConnected, QStringLiteral("Nama variabel sesi tidak sah: ") + name);
    bool known = false;
    for (auto &[n, v] : m_sessionVariables) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            known = true;
        }
    }
    if (!known)
        m_sessionVariables.emplace_back(name, value);
    if (m_mysql)
        exec(QString::fromUtf8(variableStatement(name, value)));
}

QString Connection::sessionVariable(const QString &name) const
{
    for (const auto &[n, v] : m_sessionVariables) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

void Connection::close()
{
    if (m_pingStatus && m_mysql) {
        // The library's ping is half done: ended by shutting its socket.
        ::shutdown(clientLibrary().mysql_get_socket(m_mysql), SHUT_RDWR);
        while (m_pingStatus)
            m_pingStatus = clientLibrary().mysql_ping_cont(&m_pingResult, m_mysql, MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
    }
    m_pingStatus = 0;
    if (m_mysql) {
        clientLibrary().mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    m_serverStatus = 0;
}

std::uint64_t Connection::threadId() const
{
    return m_mysql ? clientLibrary().mysql_thread_id(m_mysql) : 0;
}

QString Connection::localAddress() const
{
    if (!m_mysql)
        return {};
    const my_socket fd = clientLibrary().mysql_get_socket(m_mysql);
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    return net::addressText(reinterpret_cast<const sockaddr *>(&address));
}

bool Connection::serverReadOnly()
{
    if (!m_readOnly) {
        Query q(*this, QStringLiteral("SELECT @@read_only"));
        q.open();
        m_readOnly = q.field(0).asInteger() != 0;
    }
    return *m_readOnly;
}

void Connection::noteStatus()
{
    if (!m_mysql)
        return;
    unsigned int status = 0;
    if (clientLibrary().mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status) == 0) {
        const bool was = inTransaction();
        m_serverStatus = status;
        if (!inTransaction())
            m_transactionOpener.clear();
        else if (!was)
            m_transactionOpener = m_currentStatement;
    }
}

bool Connection::inTransaction() const
{
    if (m_transactionLost || m_postedOpener)
        return true;
    if (!m_mysql)
        return false;
    return (m_serverStatus & SERVER_STATUS_IN_TRANS) || !(m_serverStatus & SERVER_STATUS_AUTOCOMMIT);
}

static Error transactionLostError(int clientCode, const QString &sql = {}, bool gaveUp = false)
{
    return Error::transactionLost(clientCode, gaveUp, sql);
}

void Connection::refuseWhileBusy() const
{
    if (m_busy)
        throw Error::usage(QStringLiteral("Koneksi database sedang menunggu jawaban server"));
}

int Connection::waitForServer(int status)
{
    const my_socket fd = clientLibrary().mysql_get_socket(m_mysql);
    const int patienceMs = std::max(1, m_params.answerPatienceSeconds) * 1000;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (start - lastAnswer > std::chrono::milliseconds(kPauseMs))
        waitingSince = start;
    struct Answered {
        ~Answered() { lastAnswer = Clock::now(); }
    } answered;
    auto since = [](Clock::time_point from) {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count());
    };
    auto waitedMs = [&] { return since(start); };
    WaitProgress progress;
    {
        std::lock_guard lock(answerWaitMutex);
        progress = waitProgress;
    }
    int askAtMs = patienceMs;
    int tellAtMs = std::max(0, kProgressAfterMs - since(waitingSince)); // from start
    for (;;) {
        const int until = progress ? std::min(askAtMs, tellAtMs) : askAtMs;
        if (const int ready = readyWithin(fd, status, std::max(0, until - waitedMs())))
            return ready;
        if (progress && waitedMs() >= tellAtMs && waitedMs() < askAtMs) {
            tellAtMs = waitedMs() + kProgressEveryMs;
            m_busy = true;
            try {
                progress(since(waitingSince));
            } catch (...) {
                m_busy = false;
                throw;
            }
            m_busy = false;
            continue;
        }
        AnswerWait ask;
        {
            std::lock_guard lock(answerWaitMutex);
            ask = answerWait;
        }
        askAtMs = waitedMs() + patienceMs;
        if (!ask)
            continue;
        bool goOn = true;
        m_busy = true;
        try {
            goOn = ask(waitedMs() / 1000, [fd, status] { return readyWithin(fd, status, 0) != 0; });
        } catch (...) {
            m_busy = false;
            throw;
        }
        m_busy = false;
        if (!goOn) {
            // The library's call now ends with a lost connection: the
            // session is given up as a dropped one is.
            m_gaveUp = true;
            ::shutdown(fd, SHUT_RDWR);
            return status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
        }
    }
}

template <class Resume>
void Connection::await(int status, Resume resume)
{
    while (status != 0)
        status = resume(waitForServer(status));
}

bool Connection::closedByServer() const
{
    pollfd p{clientLibrary().mysql_get_socket(m_mysql), POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0;
}

void Connection::dropDeadSession()
{
    const bool wasInTransaction = inTransaction();
    close();
    if (wasInTransaction) {
        m_transactionLost = true;
        // What was posted belongs to the lost transaction.
        m_posted.clear();
        m_postedOpener = false;
    }
}

void Connection::finishPing()
{
    if (!m_pingStatus)
        return;
    const int status = std::exchange(m_pingStatus, 0);
    await(status, [this](int ready) { return clientLibrary().mysql_ping_cont(&m_pingResult, m_mysql, ready); });
    if (m_pingResult == 0) {
        noteStatus();
        return;
    }
    const bool gaveUp = std::exchange(m_gaveUp, false);
    const bool wasInTransaction = inTransaction();
    dropDeadSession();
    m_noAnswer = gaveUp;
    if (gaveUp && !wasInTransaction)
        throw Error::connectionLost(0, true, {});
}

void Connection::ping()
{
    refuseWhileBusy();
    finishPosted();
    finishPing();
    if (m_transactionLost)
        throw transactionLostError(0);
    if (!m_mysql) {
        open();
        return;
    }
    int result = 0;
    countRoundTrip();
    await(clientLibrary().mysql_ping_start(&result, m_mysql), [&](int ready) { return clientLibrary().mysql_ping_cont(&result, m_mysql, ready); });
    if (result == 0) {
        noteStatus();
        return;
    }
    const int code = int(clientLibrary().mysql_errno(m_mysql));
    const bool gaveUp = std::exchange(m_gaveUp, false);
    const bool wasInTransaction = inTransaction();
    close();
    if (wasInTransaction) {
        m_transactionLost = true;
        throw transactionLostError(code, {}, gaveUp);
    }
    if (gaveUp)
        throw Error::connectionLost(code, true, {});
    open();
}

void Connection::keepAlive()
{
    if (!m_mysql || m_busy || !m_posted.empty() || m_transactionLost)
        return;
    if (!m_pingStatus) {
        if (closedByServer()) {
            const bool wasInTransaction = inTransaction();
            dropDeadSession();
            if (!wasInTransaction)
                open();
            return;
        }
        m_pingResult = 0;
        countRoundTrip();
        m_pingStatus = clientLibrary().mysql_ping_start(&m_pingResult, m_mysql);
    }
    // A healthy link answers within a fraction of this; one in doubt is
    // left to answer later.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    const my_socket fd = clientLibrary().mysql_get_socket(m_mysql);
    while (m_pingStatus) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        const int ready = readyWithin(fd, m_pingStatus, int(std::max<long long>(0, left)));
        if (!ready)
            return;
        m_pingStatus = clientLibrary().mysql_ping_cont(&m_pingResult, m_mysql, ready);
    }
    if (m_pingResult == 0) {
        noteStatus();
        return;
    }
    const bool wasInTransaction = inTransaction();
    dropDeadSession();
    if (!wasInTransaction)
        open();
}

void Connection::refuseOpenTransaction(const QString &refusal) const
{
    if (!inTransaction())
        return;
    qWarning().noquote() << "refused:" << refusal << "; a transaction is open, it began with:" << m_transactionOpener;
    throw Error::usage(refusal);
}

void Connection::begin()
{
    refuseOpenTransaction();
    exec(QStringLiteral("START TRANSACTION"));
}

void Connection::commit()
{
    commitWith({});
}

void Connection::commitThen(const QString &after)
{
    commitWith(after);
}

void Connection::commitWith(const QString &after)
{
    const QString sql = QStringLiteral("COMMIT");
    if (m_transactionLost) {
        m_posted.clear();
        throw transactionLostError(0, sql); // never sent: the server rolled the transaction back
    }
    QString mark;
    m_commitText = sql;
    // A read-only server (a replica) stores no mark; what its transactions
    // wrote were the session's own temporary tables.
    if (!m_commitMark.isEmpty() && inTransaction() && !m_readOnly.value_or(false)) {
        mark = QUuid::createUuid().toString(QUuid::Id128);
        QString marking;
        if (!m_lastMark.isEmpty())
            marking = QStringLiteral("DELETE FROM %1 WHERE Tanda='%2';\n").arg(m_commitMark, m_lastMark);
        marking += QStringLiteral("INSERT INTO %1 (Tanda, Waktu) VALUES ('%2', NOW());\n").arg(m_commitMark, mark);
        m_commitText = marking + sql;
    }
    // What is posted goes in the same batch, before the marks: a posted
    // statement's error is its own (named so), and stops the batch before
    // the COMMIT.
    const QString tail = after.isEmpty() ? QString() : QStringLiteral(";\n") + after;
    if (m_beforeCommit)
        m_beforeCommit();
    try {
        try {
            m_committing = true;
            struct Committed {
                bool &flag;
                ~Committed() { flag = false; }
            } committed{m_committing};
            exec(m_commitText + tail);
        } catch (const Error &e) {
            // A database without the marks' table commits as one without
            // marks, and so does a read-only server.
            const bool readOnly = m_readOnly.value_or(false);
            if (mark.isEmpty() || (e.code() != kNoSuchTable && !readOnly) || e.statement() != m_commitText + tail)
                throw;
            if (!readOnly)
                m_commitMark.clear();
            mark.clear();
            m_commitText = sql;
            exec(sql + tail);
        }
    } catch (const Error &e) {
        if (!e.isConnectionLost())
            throw;
        // The COMMIT may have been carried out before the session dropped.
        // Either way the server holds no transaction of ours any more.
        m_transactionLost = false;
        close();
        const Error unknown(Error::CommitUnknown,
                            QStringLiteral("Koneksi ke server database terputus saat transaksi disimpan; belum dapat "
                                           "dipastikan apakah data sudah tersimpan. Periksa datanya sebelum menyimpan "
                                           "ulang."),
                            QString(), sql);
        // After the user gave up on the server there is no asking it now.
        if (mark.isEmpty() || m_noAnswer)
            throw unknown;
        bool stored = false;
        try {
            stored = markStored(mark);
        } catch (const Error &) {
            throw unknown; // the server cannot be asked: the outcome stays unknown
        }
        if (!stored)
            throw transactionLostError(0, sql);
    }
    if (!mark.isEmpty())
        m_lastMark = mark;
}

bool Connection::markStored(const QString &mark)
{
    // A new session: what it sees is what the server kept.
    return exec(QStringLiteral("SELECT Tanda FROM %1 WHERE Tanda='%2'").arg(m_commitMark, mark)) > 0;
}

void Connection::commit(const std::function<bool()> &isStored)
{
    try {
        commit();
    } catch (const Error &e) {
        if (e.code() != Error::CommitUnknown || m_noAnswer)
            throw;
        bool stored = false;
        try {
            stored = isStored();
        } catch (const Error &) {
            throw e; // the server cannot be asked: the outcome stays unknown
        }
        if (!stored)
            throw transactionLostError(0, e.statement());
    }
}

void Connection::rollback()
{
    dropPosted();
    if (m_transactionLost) {
        recoverAfterRollback();
        return;
    }
    if (m_mysql)
        exec(QStringLiteral("ROLLBACK"));
}

bool Connection::isRollbackStatement(const QString &sql) const
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s.chop(1);
    return s.trimmed().compare(u"rollback", Qt::CaseInsensitive) == 0;
}

void Connection::recoverAfterRollback()
{
    // The server rolled the lost session back when it dropped it; start afresh.
    m_transactionLost = false;
    m_posted.clear();
    m_postedOpener = false;
    close();
    open();
}

st_mysql *Connection::handle()
{
    return m_mysql;
}

void Connection::send(const QString &sql)
{
    refuseWhileBusy();
    if (!m_posted.empty() && isRollbackStatement(sql))
        dropPosted();
    finishPing();
    // COMMIT goes on the session it belongs to, dead or not: commit() tells
    // what became of it.
    if (m_mysql && !m_transactionLost && !m_committing && closedByServer())
        dropDeadSession();
    if (m_transactionLost) {
        if (!isRollbackStatement(sql)) {
            m_posted.clear();
            throw transactionLostError(0, sql);
        }
        recoverAfterRollback();
    }
    const QByteArray text = startStatement(sql);
    std::vector<Posted> posted = std::exchange(m_posted, {});
    int result = 0;
    countRoundTrip();
    await(clientLibrary().mysql_real_query_start(&result, m_mysql, text.constData(), static_cast<unsigned long>(text.size())),
          [&](int ready) { return clientLibrary().mysql_real_query_cont(&result, m_mysql, ready); });
    if (posted.empty()) {
        if (result != 0)
            raise(sql);
        return;
    }
    // A lost batch that opened a transaction is told as a lost transaction.
    struct Opened {
        bool &flag;
        ~Opened() { flag = false; }
    } opened{m_postedOpener};
    passPosted(posted, result != 0);
    const int more = nextResult();
    if (more > 0)
        raise(sql);
    if (more < 0 && !sql.isEmpty())
        throw Error::usage(QStringLiteral("The batch ended before its statement: ") + sql);
}

void Connection::passPosted(const std::vector<Posted> &posted, bool failed)
{
    // Who answers next: each posted text's statements in order.
    std::vector<std::pair<size_t, bool>> order;
    for (size_t i = 0; i < posted.size(); ++i) {
        for (const bool isCall : answeredStatements(posted[i].sql))
            order.emplace_back(i, isCall);
    }
    size_t k = 0;
    for (bool first = true;; first = false) {
        const Posted &owner = posted[k < order.size() ? order[k].first : posted.size() - 1];
        if (first ? failed : false)
            raise(owner.sql);
        if (!first) {
            const int more = nextResult();
            if (more > 0)
                raise(owner.sql);
            if (more < 0)
                throw Error::usage(QStringLiteral("The posted statements' answers ended early"));
        }
        MYSQL_RES *result = storeResult();
        if (!result && clientLibrary().mysql_field_count(m_mysql) != 0)
            raise(owner.sql);
        noteStatus();
        if (result) {
            if (isPostedMark(result)) {
                clientLibrary().mysql_free_result(result);
                return;
            }
            if (owner.take)
                owner.take(result);
            else
                clientLibrary().mysql_free_result(result);
            if (k < order.size() && order[k].second)
                continue; // a CALL's rows: its own answer follows
        }
        ++k;
    }
}

QByteArray Connection::startStatement(const QString &sql)
{
    if (!m_mysql)
        open();
    QString text;
    if (!m_posted.empty()) {
        qsizetype size = kPostedMark.size() + 2 + sql.size();
        for (const Posted &p : m_posted)
            size += p.sql.size() + 2;
        text.reserve(size);
        for (const Posted &p : m_posted) {
            QStringView s = QStringView(p.sql).trimmed();
            text += s;
            if (!s.endsWith(u';'))
                text += u';';
            text += u'\n';
        }
        text += kPostedMark;
        if (!sql.isEmpty()) {
            text += QLatin1String(";\n");
            text += sql;
        }
    } else {
        text = sql;
    }
    if (m_statementHook)
        m_statementHook(text);
    m_currentStatement = text;
    m_lastInsertId = 0;
    return text.toUtf8();
}

void Connection::post(const QString &sql)
{
    post(sql, {});
}

void Connection::post(const QString &sql, std::function<void(st_mysql_res *)> take)
{
    refuseWhileBusy();
    if (m_transactionLost) {
        m_posted.clear();
        throw transactionLostError(0, sql);
    }
    if (opensTransactionOnly(sql))
        m_postedOpener = true;
    m_posted.push_back({sql, std::move(take)});
}

void Connection::finishPosted()
{
    if (m_posted.empty())
        return;
    send(QString());
    m_lastInsertId = 0;
}

void Connection::dropPosted()
{
    if (m_posted.empty())
        return;
    // Inside a transaction the rollback undoes them: they are not sent.
    if (inTransaction()) {
        m_posted.clear();
        m_postedOpener = false;
        return;
    }
    try {
        finishPosted();
    } catch (const Error &) {
    }
}

void Connection::raise(const QString &sql)
{
    const int code = int(clientLibrary().mysql_errno(m_mysql));
    Error error(code, QString::fromUtf8(clientLibrary().mysql_error(m_mysql)), QString::fromLatin1(clientLibrary().mysql_sqlstate(m_mysql)), sql);
    // Every write refused by a read-only server (a replica) is told the
    // same way, whichever form or routine sent it.
    if (Error::isReadOnlyRefusal(code, error.message())) {
        m_readOnly = true;
        error = Error::readOnlyServer(code, QStringLiteral("%1:%2").arg(m_params.host).arg(m_params.port),
                                      error.sqlState(), sql);
    }
    if (error.isConnectionLost()) {
        const bool gaveUp = std::exchange(m_gaveUp, false);
        // A text that only opened a transaction left nothing when its
        // session went: told as a transaction lost.
        const bool wasInTransaction = inTransaction() || opensTransactionOnly(sql);
        close();
        m_noAnswer = gaveUp;
        if (wasInTransaction) {
            m_transactionLost = true;
            throw transactionLostError(code, sql, gaveUp);
        }
        throw Error::connectionLost(code, gaveUp, sql);
    }
    // Some errors (a deadlock) end the transaction on the server: read the
    // state again so that inTransaction() stays true to it.
    int pinged = 0;
    countRoundTrip();
    await(clientLibrary().mysql_ping_start(&pinged, m_mysql), [&](int ready) { return clientLibrary().mysql_ping_cont(&pinged, m_mysql, ready); });
    if (pinged == 0)
        noteStatus();
    else
        m_gaveUp = false; // the statement's own error is told; the loss shows at the next one
    throw error;
}

std::int64_t Connection::drainResults(const QString &sql)
{
    std::int64_t affected = 0;
    for (;;) {
        MYSQL_RES *result = storeResult();
        if (result) {
            affected = std::int64_t(clientLibrary().mysql_num_rows(result));
            clientLibrary().mysql_free_result(result);
        } else if (clientLibrary().mysql_field_count(m_mysql) != 0) {
            raise(sql);
        } else {
            affected = std::int64_t(clientLibrary().mysql_affected_rows(m_mysql));
            if (const auto id = clientLibrary().mysql_insert_id(m_mysql))
                m_lastInsertId = std::int64_t(id);
        }
        noteStatus();
        const int more = nextResult();
        if (more < 0)
            break;
        if (more > 0)
            raise(sql);
    }
    return affected;
}

MYSQL_RES *Connection::storeResult()
{
    MYSQL_RES *result = nullptr;
    await(clientLibrary().mysql_store_result_start(&result, m_mysql),
          [&](int ready) { return clientLibrary().mysql_store_result_cont(&result, m_mysql, ready); });
    return result;
}

int Connection::nextResult()
{
    int more = 0;
    await(clientLibrary().mysql_next_result_start(&more, m_mysql),
          [&](int ready) { return clientLibrary().mysql_next_result_cont(&more, m_mysql, ready); });
    return more;
}

std::int64_t Connection::exec(const QString &sql)
{
    send(sql);
    return drainResults(sql);
}

QString Connection::escape(const QString &text) const
{
    // The server's escaping changes only these characters, whatever the
    // character set: a text without them (most codes, names and dates) is
    // its own escape.
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    return escapeAlways(text);
}

QString Connection::escapeAlways(const QString &text) const
{
    if (!m_mysql)
        return manualEscape(text);
    const QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = clientLibrary().mysql_real_escape_string(m_mysql, out.data(), in.constData(),
                                                     static_cast<unsigned long>(in.size()));
    out.truncate(qsizetype(n));
    return QString::fromUtf8(out);
}

QString Connection::quote(const QString &text) const
{
    QString out;
    appendQuoted(out, text);
    return out;
}

void Connection::appendQuoted(QString &out, const QString &text) const
{
    out += u'\'';
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        out += text;
    else
        out += escapeAlways(text);
    out += u'\'';
}

QString Connection::literal(const QVariant &value) const
{
    QString out;
    appendLiteral(out, value);
    return out;
}

void Connection::appendLiteral(QString &out, const QVariant &value) const
{
    // The kinds statements bind most, first (none of them is ever null).
    switch (value.typeId()) {
    case QMetaType::Double:
        appendNumber(out, *static_cast<const double *>(value.constData()));
        return;
    case QMetaType::QString:
        appendQuoted(out, *static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Int: {
        char text[16];
        const char *const end = std::to_chars(text, text + sizeof text, *static_cast<const int *>(value.constData())).ptr;
        out += QLatin1String(text, end - text);
        return;
    }
    default:
        break;
    }
    if (value.isNull()) {
        out += QLatin1String("NULL");
        return;
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        out += value.value<Currency>().toSql();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? u'1' : u'0';
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out += value.toString();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        appendNumber(out, value.toDouble());
        return;
    case QMetaType::QDate:
        if (value.toDate().isValid())
            appendQuoted(out, value.toDate().toString(u"yyyy-MM-dd"));
        else
            out += QLatin1String("NULL");
        return;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            appendQuoted(out, value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"));
        else
            out += QLatin1String("NULL");
        return;
    case QMetaType::QTime:
        if (value.toTime().isValid())
            appendQuoted(out, value.toTime().toString(u"HH:mm:ss"));
        else
            out += QLatin1String("NULL");
        return;
    case QMetaType::QByteArray:
        out += QLatin1String("X'") + QString::fromLatin1(value.toByteArray().toHex()) + u'\'';
        return;
    default:
        appendQuoted(out, value.toString());
    }
}

} // namespace db
