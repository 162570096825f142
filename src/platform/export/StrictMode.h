#pragma once

#include <QString>

#include <memory>

namespace db {
class Connection;
class Query;
}

namespace dataexport {

// Runs the statements of its lifetime under the server's strict mode, so that
// a value too long or out of range for its column is refused with an error
// instead of being cut or clamped with a warning. The session's own mode
// (the program's NO_ENGINE_SUBSTITUTION) is put back when it goes, also when
// an error ends the work:
//
//   StrictMode strict(connection);
//   ... inserts of values read from a file ...
//
// A connection that was lost meanwhile gets its own mode back on reconnect;
// work that goes on after a reconnect calls apply() again. The mode is read
// and the strict one set with the work's first statement (both posted), so
// the bracket costs no round trip of its own; restoreStatement() hands the statement
// that puts the mode back to a caller that sends it with its own last one
// (a COMMIT).
class StrictMode {
public:
    explicit StrictMode(db::Connection &connection);
    ~StrictMode();
    // Sets the strict mode on the connection's session (again).
    void apply();
    // The statement that puts the session's mode back, for a caller that
    // sends it itself after the work's statements (in their batch, or
    // after it); once it was sent, restored() tells so and the destructor
    // does nothing.
    QString restoreStatement() const;
    void restored() { m_restored = true; }
    StrictMode(const StrictMode &) = delete;
    StrictMode &operator=(const StrictMode &) = delete;

private:
    // The mode in force before (read now when its posted read has not
    // been answered yet); empty when it cannot be read.
    QString previous();

    db::Connection &m_connection;
    std::unique_ptr<db::Query> m_previous;
    bool m_restored = false;
};

} // namespace dataexport
