#include "trade/LineValues.h"

namespace trade {

db::Currency shareOf(db::Currency amount, db::Currency part, db::Currency whole)
{
    if (whole.isZero() || amount.isZero())
        return {};
    if (part == whole)
        return amount;
    return db::Currency::fromLongDouble(amount.toLongDouble() * part.toLongDouble() / whole.toLongDouble());
}

} // namespace trade
