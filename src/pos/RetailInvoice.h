#pragma once

// The graphic invoice of a stored cash-desk sale (layout "LapInvoiceRetail"),
// printed when the settings file's `ModeCetakInvoice` is anything but
// "dotmatrik": one row per sale line with the header's columns, the
// company's name and signature city, the amount in words, and the cash paid
// and the change as the layout's "Bayar" and "Kembali".
//
// The built-in layout is replaced by the file that the "Template" row
// "LapInvoiceRetail" names under the program folder; "&Design" edits and
// saves that file.

#include "output/StoredDocumentPrint.h"

#include <QString>

namespace pos {

class RetailInvoice : public output::StoredDocumentPrint {
public:
    static const QString kLayout; // "LapInvoiceRetail"

    explicit RetailInvoice(db::Connection &connection);

    // Reads the sale `transRetail`-`noJualR` as stored and fills the data.
    void open(const QString &transRetail, const QString &noJualR);
};

} // namespace pos
