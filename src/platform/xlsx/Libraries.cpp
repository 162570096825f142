#include "platform/xlsx/Libraries.h"

#include "platform/xlsx/Error.h"

namespace xlsx {

namespace {

WriterLibrary loadWriter()
{
    // Never unloaded: the calls stay valid for the whole run.
    static QLibrary library(QStringLiteral("xlsxwriter"), 4);
    const QString what = QStringLiteral("libxlsxwriter");
    const auto fail = [](const QString &message) { throw Error(message); };
    WriterLibrary calls;
    VELMORA_XLSXWRITER_CALLS(VELMORA_LATE_RESOLVE)
    return calls;
}

ZipLibrary loadZip()
{
    static QLibrary library(QStringLiteral("zip"), 4);
    const QString what = QStringLiteral("libzip");
    const auto fail = [](const QString &message) { throw Error(message); };
    ZipLibrary calls;
    VELMORA_ZIP_CALLS(VELMORA_LATE_RESOLVE)
    return calls;
}

} // namespace

// A load that throws leaves the static unset, and the next call tries again.
const WriterLibrary &writerLibrary()
{
    static const WriterLibrary calls = loadWriter();
    return calls;
}

const ZipLibrary &zipLibrary()
{
    static const ZipLibrary calls = loadZip();
    return calls;
}

} // namespace xlsx
