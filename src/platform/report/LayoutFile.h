#pragma once

#include "platform/report/Layout.h"

#include <QString>

namespace report {

// Our own layout text: one statement per line, documented with a complete
// example in docs/report-layouts.md. Throws report::Error naming the source
// and the line of the first fault. `folder` resolves image file names.
Layout parseLayout(const QString &text, const QString &sourceName, const QString &folder = {});

// The built-in layout `name`: the file `<name>.rtm` that the library of the
// report's area compiles into the program's resources, under
// `:/layouts/` (e.g. src/output/layouts/Barcode.rtm). The names of the
// built-in layouts are unique across the program. Throws report::Error when
// there is no such layout or it does not read.
Layout builtinLayout(const QString &name);

// Where the built-in layouts stand in the resources (`:/layouts`).
QString builtinLayoutFolder();

// The layout of `<folder>/<name>.rtm` when that file exists, else the
// built-in layout `name`. A file that exists but does not read throws
// report::Error.
Layout loadLayout(const QString &folder, const QString &name);

// The layout of `<folder>/<name>.rtm` when that file exists, else `builtIn`
// (for a file whose name differs from the built-in one's).
// A file that exists but does not read throws report::Error.
Layout loadLayout(const Layout &builtIn, const QString &folder, const QString &name);

// Where loadLayout looks for the layout of `name`.
QString layoutFilePath(const QString &folder, const QString &name);

// The layout as our text: parseLayout of it gives the same layout back.
// What the text cannot say is left out or cut short: names are single
// words, a value holds no line break, and an image needs the file it
// came from (Element::imageFile).
QString layoutToText(const Layout &layout);

// Writes layoutToText to `<folder>/<name>.rtm`, creating the folder, so
// that it replaces the built-in layout from then on. Throws report::Error.
void saveLayout(const Layout &layout, const QString &folder, const QString &name);

// Writes a layout text as it stands (comments and all) to `path`,
// creating its folder. Throws report::Error.
void saveLayoutText(const QString &path, const QString &text);

} // namespace report
