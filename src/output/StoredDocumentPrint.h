#pragma once

// A stored document's graphic print (DocumentNote) whose layout is chosen
// by the setup table: the file the "Template" row of the layout's name
// names, or the built-in layout of that name. The print adds its own
// parameters.

#include "output/DocumentNote.h"
#include "platform/db/Currency.h"
#include "platform/report/Layout.h"

#include <QString>

namespace output {

class StoredDocumentPrint : public DocumentNote {
public:
    bool isEmpty() const { return m_rows.isEmpty(); }

    // The layout file the "Template" row names under `programFolder` when
    // it exists, else the built-in layout.
    report::Layout layout(const QString &programFolder) const;
    // Where "&Design" saves: the file the "Template" row names, whether it
    // exists yet or not.
    QString layoutPath(const QString &programFolder) const;

protected:
    StoredDocumentPrint(db::Connection &connection, QString layoutName);

    // The rows of `sql`, bound to the document's `:code` and `:number`;
    // the data starts anew over them, printed now.
    void openRows(const QString &sql, const QString &code, const QString &number);
    // The rows of a sale's invoice: the stored header of `master` beside each
    // of its lines of `detail` (item, name, unit, quantity, price, discount,
    // and Total = Jml x (Harga - Disc)), the two joined on the sale's
    // `codeColumn` and `numberColumn`, in the order of the lines (ItemJual).
    void openSaleLines(const QString &master, const QString &detail, const QString &codeColumn,
                       const QString &numberColumn, const QString &code, const QString &number);
    // The header's amount `field` (0 when the document has no row).
    db::Currency amount(const QString &field);

    const QString m_layoutName;
};

} // namespace output
