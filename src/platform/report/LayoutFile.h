#pragma once

#include "platform/report/Layout.h"

#include <QString>

namespace report {

// Our own layout text: one statement per line, documented with a complete
// example in docs/report-layouts.md. Throws report::Error naming the source
// and the line of the first fault. `folder` resolves image file names.
Layout parseLayout(const QString &text, const QString &sourceName, const QString &folder = {});

// The layout of `<folder>/<name>.rtm` when that file exists, else `builtIn`.
// A file that exists but does not read throws report::Error.
Layout loadLayout(const Layout &builtIn, const QString &folder, const QString &name);

} // namespace report
