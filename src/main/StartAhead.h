#pragma once

// Start-up work that needs no application, done on a thread of its own while
// the application connects to the display (the platform plugin, the X
// server, the input methods), instead of on the way to the first paint.

#include <functional>
#include <thread>

namespace program {

class StartAhead {
public:
    // Starts `work`; meant to be made before the application.
    explicit StartAhead(std::function<void()> work);
    // Returns once the work is done (at once when it is); before anything
    // that uses what it made.
    void wait();

private:
    std::jthread m_worker;
};

// The system's font configuration, which fontconfig otherwise parses when
// the main window measures its first label. Qt's font database calls
// FcInit() itself, which then finds it read.
void readFontConfiguration();

} // namespace program
