#pragma once

// The print of a production result: the graphic "INVOICE" on the report
// layer (half a letter sheet, the layout file of its "Template" row or the
// built-in LapInvoiceHasilProduksi), one row per material line. A result of
// more lines than the "JmlBrsCetakGrafik" row of the kit sale prints no
// page footer on its first page and no page header on its last. The print
// mode ("ModeCetak" of the kit sale: "Cetak", "Lihat" or none) is shared
// with the kit sale.

#include "output/DocumentNote.h"
#include "platform/report/Layout.h"

#include <QString>

namespace db {
class Connection;
}

namespace production {

inline const QString kResultLayout = QStringLiteral("LapInvoiceHasilProduksi");

// The settings rows the result form registers when it opens: its
// "Template" row (890), and the rows per page of the graphic print (253)
// when missing.
void registerResultPrint(db::Connection &connection);

// The print mode, first letter upper case ("Cetak", "Lihat", ...), and the
// print button's caption for it: empty when the mode allows no print.
QString printMode(db::Connection &connection);
QString printButtonCaption(const QString &mode);

class ResultPrint : public output::DocumentNote {
public:
    using DocumentNote::DocumentNote;

    // The rows of result `number` and the labels: the company, the value
    // in words, the two footer lines.
    void open(const QString &number);
    // The layout of the "Template" row, or the built-in one, with the page
    // rule of the rows per page applied.
    report::Layout layout(const QString &programFolder) const;
};

} // namespace production
