#pragma once

#include "platform/Error.h"

#include <QString>

namespace report {

// A layout that cannot be printed: an expression that does not parse, a
// field or pipeline the data does not have, a layout file that does not read.
class Error : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace report
