#pragma once

#include <QString>

#include <stdexcept>

namespace xlsx {

// A failure to write or read a workbook. The message names the file (and the
// sheet or cell where that helps) so that it can be shown to the user as it
// stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace xlsx
