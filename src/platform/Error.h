#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// What every layer of the platform throws: a failure with a message that can
// be shown to the user as it stands. Each layer derives its own error from it
// (db::Error carries the server's number too), so that one handler shows them
// all.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform
