#include "platform/report/Barcode.h"

#include "platform/LateLibrary.h"
#include "platform/report/Error.h"

#include <zint.h>

#include <memory>

namespace report {

namespace {

// libzint is loaded by the first barcode drawn, not with the program.
#define VELMORA_ZINT_CALLS(X) X(ZBarcode_Create) X(ZBarcode_Delete) X(ZBarcode_Encode)

struct ZintLibrary {
    VELMORA_ZINT_CALLS(VELMORA_LATE_MEMBER)
};

ZintLibrary loadZint()
{
    // Never unloaded: the calls stay valid for the whole run.
    static QLibrary library(QStringLiteral(VELMORA_ZINT_SONAME));
    const QString what = QStringLiteral("libzint");
    const auto fail = [](const QString &message) { throw Error(message); };
    ZintLibrary calls;
    VELMORA_ZINT_CALLS(VELMORA_LATE_RESOLVE)
    return calls;
}

// A load that throws leaves the static unset, and the next barcode tries again.
const ZintLibrary &zint()
{
    static const ZintLibrary calls = loadZint();
    return calls;
}

} // namespace

BarcodeSymbol encodeBarcode(BarcodeType type, const QString &text)
{
    const ZintLibrary &z = zint();
    std::unique_ptr<zint_symbol, decltype(z.ZBarcode_Delete)> symbol(z.ZBarcode_Create(), z.ZBarcode_Delete);
    if (!symbol)
        throw Error(QStringLiteral("barcode: out of memory"));
    symbol->symbology = type == BarcodeType::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = text.toUtf8();
    const int rc = z.ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                   int(data.size()));
    if (rc >= ZINT_ERROR)
        throw Error(QStringLiteral("barcode \"%1\": %2").arg(text, QString::fromUtf8(symbol->errtxt)));
    BarcodeSymbol out;
    // The bars of a linear symbol are the same on every row; the first one
    // is enough.
    out.modules.reserve(symbol->width);
    for (int x = 0; x < symbol->width; ++x)
        out.modules += ((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? u'1' : u'0';
    out.humanText = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    return out;
}

} // namespace report
