#pragma once

#include "platform/report/Layout.h"

#include <QString>

namespace report {

// A linear barcode as modules: '1' a bar module, '0' a space module, from
// left to right without quiet zones.
struct BarcodeSymbol {
    QString modules;
    QString humanText;   // what prints under the bars (EAN-13 with its check digit)
};

// Throws report::Error with the encoder's message when the text cannot be
// encoded in that symbology (letters in an EAN-13, a wrong length).
BarcodeSymbol encodeBarcode(BarcodeType type, const QString &text);

} // namespace report
