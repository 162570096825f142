/*
 * Hands the given work to a thread at construction and joins it on demand. A second wait returns
 * at once, because a joined thread is no longer joinable.
 */
#include "main/StartAhead.h"

#include <fontconfig/fontconfig.h>

namespace program {

StartAhead::StartAhead(std::function<void()> work) : m_worker(std::move(work))
{
}

void StartAhead::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void readFontConfiguration()
{
    FcInit();
}

} // namespace program
