#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace print {

// Text for the printers is Windows-1252, the code page the printouts were
// designed in. A character outside it becomes "?" (one per character, also
// for characters outside the Basic Multilingual Plane). The table is our own
// because Qt does not offer this code page on every build.
QByteArray toWindows1252(QStringView text);
// The reverse, for reading such bytes back; the five bytes the code page
// leaves undefined map to the control characters of the same number.
QString fromWindows1252(QByteArrayView bytes);

} // namespace print
