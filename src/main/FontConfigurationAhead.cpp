#include "main/FontConfigurationAhead.h"

#include <fontconfig/fontconfig.h>

namespace program {

// Qt's font database calls FcInit() itself, which finds the configuration
// this thread made current and reads nothing again.
FontConfigurationAhead::FontConfigurationAhead() : m_reader([] { FcInit(); })
{
}

void FontConfigurationAhead::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace program
