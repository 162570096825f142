#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A layout that cannot be printed: an expression that does not parse, a
// field or pipeline the data does not have, a layout file that does not read.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
