#pragma once

// The graphic invoice of a stored kit sale (layout "LapInvoiceRakitan", half
// a letter sheet lying: 198.12 x 139.7 mm): one row per sale line with the
// header beside it, the company's name, address and phone, the amount in
// words, the down payment and what stays open, the two footer lines of "Set
// Cetak Invoice". An invoice longer than the rows per page of "Penjualan
// Rakitan"/"JmlBrsCetakGrafik" prints no footer on its first page and no
// header on its last.
//
// The built-in layout is replaced by the file the "Template" row
// "LapInvoiceRakitan" names under the program folder.

#include "output/StoredDocumentPrint.h"
#include "platform/report/Layout.h"

#include <QString>

namespace kits {

class KitInvoice : public output::StoredDocumentPrint {
public:
    static const QString kLayout; // "LapInvoiceRakitan"

    explicit KitInvoice(db::Connection &connection);

    // Reads the sale `code`-`number` as stored and fills the data.
    void open(const QString &code, const QString &number);

    // The template's layout (StoredDocumentPrint::layout) with the page
    // rule for `rowsPerPage`.
    report::Layout layout(const QString &programFolder, int rowsPerPage) const;
};

} // namespace kits
