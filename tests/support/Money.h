#pragma once

#include "platform/db/Currency.h"

#include <QString>

#include <string_view>

namespace testsupport {

// An amount as tests write it: whole rupiah, or with decimals.
inline db::Currency rp(double value)
{
    return db::Currency::fromDouble(value);
}

// An amount written out to its four decimals ("1500000.0051"), read exactly.
inline db::Currency rp(std::string_view text)
{
    return *db::Currency::parse(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

} // namespace testsupport
