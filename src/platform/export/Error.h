#pragma once

#include "platform/Error.h"

#include <QString>

namespace dataexport {

// A file that cannot be imported or written, with a message that can be
// shown to the user as it stands.
class Error : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace dataexport
