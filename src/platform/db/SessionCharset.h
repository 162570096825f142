#pragma once

#include <QByteArray>

namespace db {

struct ConnectionParams;

// The character set a session of these parameters speaks: "utf8" and an
// empty name mean utf8mb4, since the old three-byte set cannot hold every
// character users type.
QByteArray sessionCharset(const ConnectionParams &params);

} // namespace db
