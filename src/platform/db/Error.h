#pragma once

#include "platform/Error.h"

#include <QString>

namespace db {

// A failure of the database layer. Server errors carry the server's error
// number and text unchanged, so that they can be shown to the user as they
// stand. The statement is kept for diagnosis but is never part of what(),
// because statements may carry keys or passwords.
class Error : public platform::Error {
public:
    // Our own error numbers, outside the ranges of the server (1000-4999)
    // and of the client library (2000-2999).
    enum Code {
        Usage = 9001,            // the layer was used wrongly (unknown field, wrong state)
        TransactionLost = 9002,  // the connection dropped while a transaction was open
        NotConnected = 9003,
        Overflow = 9004,         // an amount beyond what db::Currency holds
        CommitUnknown = 9005,    // the answer to COMMIT was lost: the transaction may or may not be stored
        TooLong = 9006,          // a text longer than its column, refused before it was sent (db::Table)
        NoAnswer = 9007,         // the server did not answer a statement and the user stopped waiting
    };

    Error(int code, const QString &message, const QString &sqlState = {}, const QString &statement = {});

    int code() const { return m_code; }
    const QString &sqlState() const { return m_sqlState; }
    const QString &statement() const { return m_statement; }

    // The client lost its connection to the server (gone away, lost, killed).
    bool isConnectionLost() const;

    static Error usage(const QString &message) { return Error(Usage, message); }

    // Connection failures in the program's words, saying what became of the
    // work and what to do; the client library's number stays in code() and
    // in the text, its English message is left out.
    // The server could not be reached at all (`where`: host and port):
    // nothing was sent.
    static Error connectFailed(int clientCode, const QString &where, const QString &sqlState = {});
    // The server refused the login of `user` (a wrong password, or an
    // account not allowed from this PC): nothing was sent.
    static Error loginRefused(int serverCode, const QString &user, const QString &sqlState = {});
    // The session was lost, or the user stopped waiting for it (NoAnswer),
    // while a statement outside a transaction ran: it may have been carried
    // out or not.
    static Error connectionLost(int clientCode, bool gaveUp, const QString &statement);
    // The session was lost inside a transaction (TransactionLost): nothing of
    // it is stored.
    static Error transactionLost(int clientCode, bool gaveUp, const QString &statement = {});
    // The server `where` (host and port) is read-only (a replica): it
    // refused a write, and the transaction it was part of stores nothing.
    // The server's number stays in code().
    static Error readOnlyServer(int serverCode, const QString &where, const QString &sqlState, const QString &statement);
    // The server's refusal of a write because it is read-only.
    static bool isReadOnlyRefusal(int serverCode, const QString &serverMessage);

private:
    int m_code;
    QString m_sqlState;
    QString m_statement;
};

} // namespace db
