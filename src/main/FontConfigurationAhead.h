#pragma once

// The system's font configuration read ahead of the first text. Fontconfig
// parses its configuration files the first time anything asks for a font,
// which at start-up is the main window measuring its first label, some
// milliseconds before its first paint. Read on a thread of its own while the
// application connects to the display, it is there when that label asks.

#include <thread>

namespace program {

class FontConfigurationAhead {
public:
    // Starts reading; meant to be made before the application.
    FontConfigurationAhead();
    // Returns once the configuration is read (at once when it is), so that
    // the first text never reads it a second time beside the thread.
    void wait();

private:
    std::jthread m_reader;
};

} // namespace program
