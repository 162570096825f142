#pragma once

// Line value helpers both sides of trade use: a document's header amounts
// (discount, extra charge) shared out over part of its lines.

#include "platform/db/Currency.h"

namespace trade {

// `amount` x part / whole, rounded to four decimals; 0 when whole is 0.
db::Currency shareOf(db::Currency amount, db::Currency part, db::Currency whole);

// A line's discount per unit and in percent of its price, by the
// "DiskonPersen" setting: on, the amount follows the percent (rounded to a
// whole amount); off, the percent follows the amount (kept when the price is 0).
struct LineDiscount {
    db::Currency disc;
    double discPersen = 0;
};
LineDiscount lineDiscount(db::Currency harga, db::Currency disc, double discPersen, bool diskonPersen);

} // namespace trade
