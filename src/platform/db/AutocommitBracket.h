#pragma once

namespace db {

class Connection;

// The save bracket of the documents that send their statements one by one
// on the shared connection:
//
//   db::AutocommitBracket bracket(connection);  // "Set autocommit=0", posted
//   ... statements ...
//   bracket.commit();                            // "Commit; Set autocommit=1"
//
// bracket.rollback() ends it with "Rollback" and "Set autocommit=1" (a
// refusal found on the way: a posted journal, a stock shortage). Leaving the
// scope while it is still open (an exception, an early return) does the
// same, so every way out of a save closes the bracket and the connection is
// back in autocommit mode. The rollback of the destructor never throws;
// when it fails, the session is dropped (the server undoes what it held)
// and the error already on its way is the one the caller sees.
//
// It is a transaction as db::Transaction is; use db::Transaction for new
// code that needs no statement-by-statement bracket.
class AutocommitBracket {
public:
    // Throws when a transaction is already open on the connection.
    explicit AutocommitBracket(Connection &connection);
    AutocommitBracket(const AutocommitBracket &) = delete;
    AutocommitBracket &operator=(const AutocommitBracket &) = delete;
    ~AutocommitBracket();

    Connection &connection() const { return m_connection; }
    // True until commit() or rollback() closed it.
    bool isOpen() const { return m_open; }

    // "Commit", then "Set autocommit=1". When the commit fails, the bracket
    // stays open and the destructor rolls back.
    void commit();
    // "Rollback", then "Set autocommit=1". Throws when the rollback fails
    // (the session is dropped first, so nothing of the save survives).
    void rollback();

private:
    void restoreAutocommit();

    Connection &m_connection;
    bool m_open = false;
};

} // namespace db
