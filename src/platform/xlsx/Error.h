#pragma once

#include "platform/Error.h"

#include <QString>

namespace xlsx {

// A failure to write or read a workbook. The message names the file (and the
// sheet or cell where that helps) so that it can be shown to the user as it
// stands.
class Error : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace xlsx
