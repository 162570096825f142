#pragma once

// A timing probe for measuring start-up from outside (bench/LaunchBench.cpp).
// Only when the environment variable VELMORA_STARTUP_PROBE is set, it writes
// to stdout, on the monotonic clock in nanoseconds:
//
//   paint <ns>          at the main window's first paint event
//   painted <ns>        when that paint's pixels are on the display (its
//                       backing store flushed, then a round trip to the
//                       window system)
//   login-paint <ns>    at the login dialog's first paint event
//   login-ready <ns>    when the dialog's pixels are on the display
//
// Between the two it opens the login dialog the way Ctrl+L does, and after
// the last line it ends the process at once. Without the variable it does
// nothing at all.

namespace app {
class TFUtama;
}

namespace program {

void installStartupProbe(app::TFUtama &main);

} // namespace program
