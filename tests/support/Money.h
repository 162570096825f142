#pragma once

#include "platform/db/Currency.h"

namespace testsupport {

// An amount as tests write it: whole rupiah, or with decimals.
inline db::Currency rp(double value)
{
    return db::Currency::fromDouble(value);
}

} // namespace testsupport
