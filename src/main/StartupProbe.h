#pragma once

// A timing probe for measuring start-up from outside (bench/LaunchBench.cpp).
// Only when the environment variable VELMORA_STARTUP_PROBE is set, it writes
// to stdout, on the monotonic clock in nanoseconds:
//
//   painted <ns>        at the main window's first paint
//   login-ready <ns>    at the login dialog's first paint
//
// Between the two it opens the login dialog the way Ctrl+L does, and after
// the second line it ends the process at once. Without the variable it does
// nothing at all.

namespace app {
class TFUtama;
}

namespace program {

void installStartupProbe(app::TFUtama &main);

} // namespace program
