#pragma once

// Line value helpers both sides of trade use: a document's header amounts
// (discount, extra charge) shared out over part of its lines.

#include "platform/db/Currency.h"

namespace trade {

// `amount` x part / whole, rounded to four decimals; 0 when whole is 0.
db::Currency shareOf(db::Currency amount, db::Currency part, db::Currency whole);

} // namespace trade
