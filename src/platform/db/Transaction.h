#pragma once

#include "platform/db/Error.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {

class Connection;

// How many times a save runs at most while the server keeps choosing it as
// a deadlock's victim.
constexpr int kDeadlockRuns = 6;

// True for the server's "Deadlock found" (1213): it rolled the whole
// transaction back, so the work can simply run again.
bool isDeadlock(const Error &error);
// The pause before run `run` + 1 of a deadlocked save: a little longer each
// time, with some chance in it so that two victims do not meet again.
void pauseAfterDeadlock(int run);

// Runs `attempt`, which opens and ends one whole transaction (a
// db::Transaction, an AutocommitBracket, a document script), again when the
// server ends it as a deadlock's victim: up to kDeadlockRuns runs, without a
// word to the user. Whatever it drew before (a document number) it keeps.
// Any other error, and the last deadlock, reach the caller.
template <typename Attempt>
decltype(auto) retryDeadlocks(Attempt &&attempt)
{
    for (int run = 1;; ++run) {
        try {
            return attempt();
        } catch (const Error &e) {
            if (!isDeadlock(e) || run >= kDeadlockRuns)
                throw;
        }
        pauseAfterDeadlock(run);
    }
}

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
    // ReadCommitted suits work that gathers from tables other sessions keep
    // writing (a consolidation reading its member companies): its
    // INSERT ... SELECT and CREATE ... SELECT take no shared locks on the rows
    // they read, so nobody's save waits for the gathering.
    enum class Isolation { RepeatableRead, ReadCommitted };

    explicit Transaction(Connection &connection, Isolation isolation = Isolation::RepeatableRead);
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

// A question a save puts to the user inside its transaction, put once
// however often a deadlock runs the save again: every later run gets the
// first answer, which `answer` keeps.
inline std::function<bool(const QString &)> askedOnce(const std::function<bool(const QString &)> &ask,
                                                      std::optional<bool> &answer)
{
    return [&ask, &answer](const QString &question) {
        if (!answer)
            answer = ask(question);
        return *answer;
    };
}

} // namespace db
