#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct st_mysql;
struct st_mysql_res;

namespace db {

// The mode of every session the program opens. Strict: a value too long,
// too large or unreadable for its column is refused with an error instead of
// being cut, clamped or zeroed with a warning. Zero dates and loosely
// grouped queries keep working, as the Parts rely on them (no NO_ZERO_DATE,
// NO_ZERO_IN_DATE or ONLY_FULL_GROUP_BY). Stored routines and triggers run
// in the mode they were created with (db/), not this one.
inline constexpr const char *kSessionSqlMode = "STRICT_TRANS_TABLES,STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION";

struct ConnectionParams {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3307;
    QString user;
    QString password;
    QString database;
    QString charset = QStringLiteral("utf8");
    QString socket;            // a local socket path, used instead of host and port when set
    int connectTimeoutSeconds = 10;
    // How long a statement waits for the server's answer before the user is
    // asked whether to go on waiting (see Connection::setAnswerWait).
    int answerPatienceSeconds = 10;
};

// Asked, on the thread that waits, once the server has not answered a
// statement for a while: `waitedSeconds` so far, and `answered` tells
// whether the answer has come meanwhile. Returns true to go on waiting (and
// be asked again after as long once more), false to give up: the session is
// then dropped and the statement fails as on a lost connection.
using AnswerWait = std::function<bool(int waitedSeconds, const std::function<bool()> &answered)>;

// Told on the thread that waits, once the server's answers have kept it
// waiting for more than half a second with hardly a pause between them (one
// slow statement, or a save's round trips one after another on a slow
// link): how long it has been waiting, again every quarter of a second
// until the answer comes. The screen's thread shows there that the program
// is at work.
using WaitProgress = std::function<void(int waitedMs)>;

// One session with the server. Owns the transaction state: whether a
// transaction is open is read from the status the server reports after every
// statement, so "Set autocommit=0", "START TRANSACTION;" and "COMMIT;" sent as
// plain statement text keep it true.
//
// Lost connections: outside a transaction the connection reconnects on the
// next ping() or when a read fails; inside one it never does so silently. The
// failing call throws Error::TransactionLost and every later statement throws
// the same until the caller rolls back (rollback() or "ROLLBACK" as a
// statement), which reconnects.
//
// A session lost at COMMIT is different: the server may have stored the
// transaction before the answer was lost. With commit marks on
// (setCommitMark) commit() looks the outcome up itself: it returns when the
// transaction was stored and throws Error::TransactionLost when it was not.
// Without marks it throws Error::CommitUnknown, and commit(isStored) looks
// the outcome up. Either way no transaction is left open and the next
// statement opens a new session.
//
// Waiting: no call waits for the server without a limit or a word. A
// statement's answer is awaited in slices; once it is overdue by
// answerPatienceSeconds the process's AnswerWait is asked (the screen's
// thread shows a dialog there; the user can go on waiting, since a long
// report or a year's recount legitimately takes minutes, or give up). The
// socket carries TCP keep-alives, so a link that died under a worker's
// statement ends in an error too, and connecting and the handshake are
// bounded by the connect timeout. A session the server closed while it sat
// idle (a restart, a KILL, its idle timeout) is noticed before the next
// statement and opened again, outside a transaction, without a word.
class Connection {
public:
    Connection();
    explicit Connection(ConnectionParams params);
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    const ConnectionParams &params() const { return m_params; }
    void setParams(const ConnectionParams &params);

    void connect();
    void disconnect();
    bool isConnected() const { return m_mysql != nullptr; }
    // The server's id of this session (for KILL and diagnosis).
    std::uint64_t threadId() const;
    // This end's IP address of the session's TCP socket: the address the
    // server sees this PC by. Empty when not connected over TCP.
    QString localAddress() const;
    // Whether the server takes no writes (@@read_only: a replica). Asked
    // once per session unless already known; a write it refuses throws
    // Error::readOnlyServer's message. What only a cache would store (a
    // report's write-back) is left out there.
    bool serverReadOnly();
    // Known from a statement of the caller's own, without asking.
    void noteServerReadOnly(bool readOnly) { m_readOnly = readOnly; }
    std::optional<bool> knownServerReadOnly() const { return m_readOnly; }

    // Checks that the session is alive and reconnects when it is not.
    // Throws when the server cannot be reached, or when the session was lost
    // inside a transaction.
    void ping();
    // The keep-alive of an idle session, for a timer of the screen's thread:
    // it never waits for the server beyond a healthy round trip. It sends a
    // ping; an answer that does not come at once is read by a later call or
    // before the next statement, and while it is overdue nothing more is
    // sent (the link is in doubt; a statement would wait with a word to the
    // user). A session the server closed is opened again as by ping(), and
    // throws as ping() when it cannot be; inside a transaction the loss is
    // noted for the transaction's owner, without a throw. Does nothing while
    // the connection is busy or not connected.
    void keepAlive();
    // True while a keep-alive's answer is overdue.
    bool linkInDoubt() const { return m_pingStatus != 0; }

    // The process's AnswerWait (empty: wait without asking). Returns the one
    // it replaces.
    static AnswerWait setAnswerWait(AnswerWait wait);
    // The process's WaitProgress (empty: none). Returns the one it replaces.
    static WaitProgress setWaitProgress(WaitProgress progress);

    bool inTransaction() const;
    // The statement text (or batch) that opened the transaction now open;
    // empty when none is. Code that finds a transaction open where none
    // should be names it in its log.
    QString transactionOpener() const { return inTransaction() ? m_transactionOpener : QString(); }
    // The rule for a transaction that someone else left open: it is never
    // committed or rolled back by work that did not open it. Code about to
    // begin its own (begin(), db::AutocommitBracket, a save that must not
    // commit another's rows) calls this first: while one is open it throws
    // Error::Usage with `refusal` and logs the statement that opened it;
    // nothing is sent. app::DocumentScript and the batch importer follow it
    // too.
    void refuseOpenTransaction(const QString &refusal = kOpenTransactionRefusal) const;
    static inline const QString kOpenTransactionRefusal = QStringLiteral("Transaksi sebelumnya masih berjalan");
    void begin();
    void commit();
    // Commits; when the answer to COMMIT is lost and no commit mark tells
    // the outcome, asks isStored() on a new session whether the
    // transaction's rows are there. Returns when they are; throws
    // Error::TransactionLost when they are not (nothing was stored), and
    // Error::CommitUnknown when the lookup fails too.
    void commit(const std::function<bool()> &isStored);
    // commit(), with `after` sent behind the COMMIT in the same batch (a
    // save bracket's "Set autocommit=1"): it runs once the COMMIT did.
    void commitThen(const QString &after);
    void rollback();

    // Commit marks: every commit() of a transaction also writes a new random
    // mark into `table` (columns Tanda CHAR(32) key and Waktu DATETIME) and
    // takes this connection's previous mark out, in the same batch as the
    // COMMIT. When the answer is lost, one look for the mark on a new session
    // tells whether the transaction was stored. Empty (the default): no marks.
    void setCommitMark(const QString &table) { m_commitMark = table; }
    const QString &commitMark() const { return m_commitMark; }

    // Test seam: called by commit() just before it sends COMMIT (tests drop
    // the session there). Empty in the program.
    void setBeforeCommitHook(std::function<void()> hook) { m_beforeCommit = std::move(hook); }
    // The text commit() is sending: "COMMIT", after the mark's statements
    // when marks are on (what is posted goes before it, in the same batch). A before-commit hook that stands for a server which
    // stored the transaction before the answer was lost sends it itself.
    const QString &commitText() const { return m_commitText; }
    // Seam for measurements: told every text as it is sent, one round trip
    // each (posted statements in the batch of the statement they went with;
    // the benchmarks replay a save's texts through a bare client). Empty in
    // the program.
    void setStatementHook(std::function<void(const QString &)> hook) { m_statementHook = std::move(hook); }

    // Round trips: how often this connection sent the server something and
    // waited for its answer (a statement text or batch, a ping, a session
    // opened: its connect, its login and its setup). What a save costs on a
    // slow link is this times the link's round trip; tests and benchmarks
    // read it.
    std::uint64_t roundTrips() const { return m_roundTrips; }
    // The same over every connection of the process.
    static std::uint64_t processRoundTrips();

    // Runs a statement, or several separated by ";" as one batch, and
    // returns the affected rows of the last one. The server stops a batch at
    // the first failing statement, whose error is thrown; the statements
    // before it stay done (roll back to undo them). Result sets are discarded.
    std::int64_t exec(const QString &sql);
    // The id generated by the last statement of the last exec(), or 0.
    std::int64_t lastInsertId() const { return m_lastInsertId; }

    // Posts a statement: it is not sent now but with whatever this
    // connection sends next (a statement, a read, the COMMIT), in the same
    // batch and round trip, so that a save's lines cost no wait each. Its
    // error is thrown there, naming this statement; the server stops the
    // batch at it, so nothing after it runs. For statements whose rows and
    // ids nobody reads, not for the transaction's own (begin, commit), and
    // only where what follows until the next statement needs no word from
    // the server: a question to the user, a file or another connection's
    // statement comes after finishPosted(). A rollback drops what it would
    // undo unsent.
    void post(const QString &sql);
    // The same for a read: `take` is given each result set of `sql` (freed
    // after the call) when the batch's answer comes; nothing when the
    // statement is dropped unsent. See Query::postOpen.
    void post(const QString &sql, std::function<void(st_mysql_res *)> take);
    // Sends what is posted, if anything, and reads its answer; throws the
    // error of a posted statement.
    void finishPosted();
    bool hasPosted() const { return !m_posted.empty(); }

    // Text escaped with the connection's character set, without quotes.
    QString escape(const QString &text) const;
    // A quoted text literal: 'It''s' style safety with the server's escaping.
    QString quote(const QString &text) const;
    // quote(text) written at the end of `out`, for statement builders.
    void appendQuoted(QString &out, const QString &text) const;
    // A value as an SQL literal: NULL, a quoted text, a number with "." as
    // decimal separator, a date 'yyyy-mm-dd' or date-time 'yyyy-mm-dd hh:mm:ss'.
    QString literal(const QVariant &value) const;
    // literal(value) appended to `out` (a statement being written).
    void appendLiteral(QString &out, const QVariant &value) const;

    // A user variable (@name) of the session: set now when connected, and on
    // every new session this connection opens, reconnects included, so that
    // server routines can read it. An empty value unsets it (NULL).
    void setSessionVariable(const QString &name, const QString &value);
    QString sessionVariable(const QString &name) const;

    // For the dataset classes of this layer.
    st_mysql *handle();
    // Sends one statement text (which may hold several statements) and leaves
    // its results pending on the handle. Throws on failure.
    void send(const QString &sql);
    // Throws the error pending on the handle, after noting a lost connection.
    [[noreturn]] void raise(const QString &sql);
    // Re-reads the server's transaction status after a statement or result.
    void noteStatus();
    // Reads and discards the remaining results of the last statement text;
    // throws the first error among them. Returns the affected rows of the last.
    std::int64_t drainResults(const QString &sql);
    // mysql_store_result and mysql_next_result, waiting as every statement
    // does.
    st_mysql_res *storeResult();
    int nextResult();

private:
    // A statement post()ed, waiting for the next batch.
    struct Posted {
        QString sql;
        std::function<void(st_mysql_res *)> take; // a read's result sets
    };

    void open();
    void close();
    // Waits until the socket is ready for what the client library waits for
    // (`status`: its MYSQL_WAIT_ bits) and returns what is ready. Asks the
    // AnswerWait once the wait is overdue; when the user gives up, the
    // socket is shut so that the library's call ends with a lost connection.
    int waitForServer(int status);
    // Runs a call of the library's non-blocking interface to its end:
    // `status` is what its start returned, `resume(ready)` its continuation.
    template <class Resume>
    void await(int status, Resume resume);
    // Refuses a statement while this connection is already waiting for one
    // (a timer or poll that ran while the user was asked whether to wait).
    void refuseWhileBusy() const;
    // The server closed the session while nothing was asked of it: an end
    // of file or its farewell is waiting on the socket.
    bool closedByServer() const;
    // A session found dead while idle: closed, and the loss noted when a
    // transaction was open.
    void dropDeadSession();
    // Reads the keep-alive's answer, waiting as a statement does.
    void finishPing();
    // escape() of a text holding a character the server escapes.
    QString escapeAlways(const QString &text) const;
    bool isRollbackStatement(const QString &sql) const;
    // What a rollback does with the posted statements: inside a transaction
    // they are dropped unsent (the rollback would undo them); outside one
    // they are sent, their errors dropped.
    void dropPosted();
    // Reads the answers of the posted statements sent before `sql` in one
    // batch (`failed`: the batch's first statement failed), up to the mark
    // that ends them; throws a posted statement's error naming it.
    void passPosted(const std::vector<Posted> &posted, bool failed);
    // commit() and commitThen(): `after` follows the COMMIT.
    void commitWith(const QString &after);
    void recoverAfterRollback();
    bool markStored(const QString &mark);
    // What send() does before sending: the connection opened, the posted
    // statements and their mark put before `sql`, the
    // statement hook told, the statement remembered; the text to send.
    QByteArray startStatement(const QString &sql);

    ConnectionParams m_params;
    st_mysql *m_mysql = nullptr;
    unsigned int m_serverStatus = 0;
    bool m_transactionLost = false;
    std::int64_t m_lastInsertId = 0;
    std::vector<Posted> m_posted; // post()ed, not sent yet
    bool m_postedOpener = false;  // a posted statement opens a transaction
    QString m_currentStatement;   // the text last sent
    QString m_transactionOpener;  // the text during which the open transaction began
    QString m_commitMark;         // the table of commit marks; empty: none
    QString m_lastMark;           // this connection's mark of its last stored commit
    QString m_commitText;
    std::function<void()> m_beforeCommit;
    std::function<void(const QString &)> m_statementHook;
    std::vector<std::pair<QString, QString>> m_sessionVariables;
    int m_pingStatus = 0;   // the keep-alive's ping awaits the socket (MYSQL_WAIT_ bits)
    int m_pingResult = 0;
    bool m_busy = false;    // inside waitForServer
    bool m_committing = false; // commit() sends its COMMIT
    bool m_gaveUp = false;  // the user stopped waiting: the session's error is that
    bool m_noAnswer = false; // the session was given up unanswered: no lookup on a new one now
    std::uint64_t m_roundTrips = 0;
    std::optional<bool> m_readOnly; // @@read_only of the session's server, once known
    // Counts one round trip of this connection (and of the process).
    void countRoundTrip(int n = 1);
};

} // namespace db
