#pragma once

#include <QString>

#include <stdexcept>

namespace dataexport {

// A file that cannot be imported or written, with a message that can be
// shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace dataexport
