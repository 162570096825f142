#pragma once

#include <functional>

namespace db {

class Connection;

// Every write that must be whole goes through one of these:
//
//   db::Transaction tx(connection);   // START TRANSACTION
//   ... statements ...
//   tx.commit();                      // COMMIT
//
// Leaving the scope without commit() (an exception, an early return) rolls
// back. The rollback of the destructor never throws: when it fails too, the
// exception already on its way (the first error, the one worth showing) is
// the one the caller sees, and the connection starts afresh on its next use.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    Connection &connection() const { return m_connection; }
    // True until commit() or rollback() ended it.
    bool isOpen() const { return m_open; }

    void commit();
    // Commits; when the answer to COMMIT is lost, isStored() tells on a new
    // session whether the work is there (see Connection::commit).
    void commit(const std::function<bool()> &isStored);
    // Rolls back now; throws when the rollback fails.
    void rollback();

private:
    Connection &m_connection;
    bool m_open = false;
};

} // namespace db
