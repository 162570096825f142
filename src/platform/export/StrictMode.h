#pragma once

#include <QString>

namespace db {
class Connection;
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
// work that goes on after a reconnect calls apply() again.
class StrictMode {
public:
    explicit StrictMode(db::Connection &connection);
    ~StrictMode();
    // Sets the strict mode on the connection's session (again).
    void apply();
    StrictMode(const StrictMode &) = delete;
    StrictMode &operator=(const StrictMode &) = delete;

private:
    db::Connection &m_connection;
    QString m_previous;
    QString m_strict;
};

} // namespace dataexport
