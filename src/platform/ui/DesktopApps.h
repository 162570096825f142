#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The desktop's applications for a file, as the freedesktop.org rules find
// them: the file's type by its name (and the type's aliases), the defaults
// and added associations of the `mimeapps.list` files, and the desktop
// entries (`*.desktop`) of the application folders that declare the type,
// less what a `mimeapps.list` removed and entries marked hidden. The
// folders are those of XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and
// XDG_DATA_DIRS (or their defaults).
// The names of the desktop entries found; empty when no application of
// this desktop opens the file, which the desktop's opener would then hand
// to a web browser or drop without a word.
QStringList applicationsFor(const QString &path);

} // namespace ui
