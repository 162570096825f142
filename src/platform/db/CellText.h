#pragma once

// Cells as the server sends them (text), read without a detour through a
// QString or a QVariant, for code that reads many rows.

#include "platform/db/Currency.h"

#include <QByteArrayView>

#include <optional>

namespace db {

// An amount cell: most come as "-1234.5000" (an optional minus, digits and
// at most four decimals), read straight from the bytes; any other shape as
// Currency::parse reads it. No value for NULL or a text that is no number.
std::optional<Currency> amountCell(QByteArrayView cell);

// A whole-number cell (an optional minus and up to eighteen digits). No
// value for NULL or any other text.
std::optional<qint64> integerCell(QByteArrayView cell);

} // namespace db
