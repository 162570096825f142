#include "platform/report/Barcode.h"

#include "platform/report/Error.h"

#include <zint.h>

#include <memory>

namespace report {

BarcodeSymbol encodeBarcode(BarcodeType type, const QString &text)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        throw Error(QStringLiteral("barcode: out of memory"));
    symbol->symbology = type == BarcodeType::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = text.toUtf8();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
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
