/*
 * Shares a document amount over part of its lines and keeps a line's discount amount and percent
 * in step.
 */
#include "trade/LineValues.h"

namespace trade {

db::Currency shareOf(db::Currency amount, db::Currency part, db::Currency whole)
{
    if (whole.isZero() || amount.isZero())
        return {};
    if (part == whole)
        return amount;
    // Multiplied before it is divided, in long double: 100 x 1 / 3 gives 33.3333.
    return db::Currency::fromLongDouble(amount.toLongDouble() * part.toLongDouble() / whole.toLongDouble());
}

LineDiscount lineDiscount(db::Currency harga, db::Currency disc, double discPersen, bool diskonPersen)
{
    if (diskonPersen)
        return {(harga * (discPersen / 100.0)).rounded(0, db::RoundMode::HalfEven), discPersen};
    if (harga != db::Currency())
        return {disc, double(disc.ratio(harga) * 100.0L)};
    return {disc, discPersen};
}

} // namespace trade
